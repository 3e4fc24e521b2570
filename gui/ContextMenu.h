// The context menus of the windows (the chart's, the stock list's and the folder tree's), built
// from the command table and run as the menu bar's items are: each item checked and greyed by
// its command's rule (the frame answers the menu's update events), the chosen command posted
// to the window's top-level frame once the menu has closed, so that a command that opens a
// dialog or rebuilds the window does not run inside the menu's own loop.
#pragma once

#include <wx/gdicmn.h>

class wxWindow;

// Shows context menu `menu` (201, 202, 203 or 205 of the command table) over `window` at `client`
// (window coordinates) and waits until it closes; returns the chosen command number, 0 when
// none was chosen.
int RunContextMenu(wxWindow* window, int menu, const wxPoint& client);
