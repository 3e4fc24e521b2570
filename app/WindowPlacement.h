// A top-level window's placement as the settings keep it: the normal rectangle (where a
// maximised or minimised window returns to) and the show command. wx reports only the current
// rectangle, so the normal one is tracked from the window's moves and sizes while it is normal.
#pragma once

#include <wx/toplevel.h>

#include "app/core/FrameLayout.h"

class CWindowPlacement {
public:
    explicit CWindowPlacement(wxTopLevelWindow* window);

    // Shows the window with the show command, at the stored normal rectangle unless that is
    // empty in width or height (then wherever and as large as the desktop puts it).
    void Apply(const frame::Rect& stored, int showCommand);
    frame::Rect NormalRect() const;
    // The show command to store: a minimised window as the normal one.
    int StoredShow() const;

private:
    void Track();

    wxTopLevelWindow* window_;
    wxRect normal_;
};
