// The tool bar's button pictures, drawn as vectors so each size row gets a sharp one: a small
// sign per command above the button's text.
#pragma once

#include <wx/graphics.h>

// Draws the picture of a command into a square of `side` pixels at (x, y); faded when the
// button is disabled. Commands without a picture draw nothing.
void DrawToolPicture(wxGraphicsContext& gc, int command, double x, double y, double side,
                     bool disabled);
