// The UI font that every dialog and pane uses: face by the stored choice (0 "Yu Gothic UI",
// 1 "Meiryo UI", 2 "MS UI Gothic"; another value reads as 0), mapped to an installed face when
// that one is missing, at the height of the desktop's message font, normal weight.
#pragma once

#include <wx/font.h>

// The choice read once at start-up (Window\DefaultFont with its default); stored value kept.
// Reads the settings store (TheRegData()) with the flags of TheAppFlags() on its first call.
int UiFontChoice();
// Creates the application's UI font; false when it cannot be made.
bool CreateUiFont(int choice);
// The font made by CreateUiFont; before that the desktop's default GUI font.
const wxFont& TheUiFont();
// The UI font with its characters `pixels` high on this screen (wx's pixel size is the line
// height, so the height goes through points at the screen's font density).
wxFont UiFontOfCharHeight(int pixels);
// `font` at the largest whole point size whose line height on this screen is at most `pixels`,
// the size wxFont::SetPixelSize finds. It is searched from an estimate out of the font's own
// line height, so about two new sizes are measured instead of five (each size measured loads
// that size of the face), and each answer is kept for the run. With `lineHeight`, the line
// height of the font given back goes there (0 for an invalid font).
wxFont FontOfLineHeight(const wxFont& font, int pixels, int* lineHeight = nullptr);
// The face CreateUiFont picks for a choice on this desktop (empty: the default GUI font's).
wxString InstalledUiFace(int choice);
