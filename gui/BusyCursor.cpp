/*
 * Pairs wxWidgets' busy-cursor begin and end calls through a stack of flags held in the returned
 * closure.
 */
#include "gui/BusyCursor.h"

#include <wx/toplevel.h>
#include <wx/utils.h>

#include <vector>

BusyHook BusyCursorHook(wxWindow* window) {
    return [window, began = std::vector<bool>()](bool busy) mutable {
        wxASSERT(wxIsMainThread());
        if (busy) {
            const wxWindow* top = wxGetTopLevelParent(window);
            // A false is pushed too, so the matching end skips wxEndBusyCursor even if the window
            // has shown since.
            began.push_back(top != nullptr && top->IsShown());
            if (began.back()) wxBeginBusyCursor();
        } else if (!began.empty()) {
            if (began.back()) wxEndBusyCursor();
            began.pop_back();
        }
    };
}
