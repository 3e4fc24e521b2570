// What a context menu showed when it opened, read inside the menu's own loop: each item's
// command with its check and enable state; then a key is pressed inside the menu (Esc unless a
// test chooses another), which closes it or picks an item as a user's key would.
#pragma once

#include <wx/menu.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <map>

#include "app/core/CommandTable.h"

namespace guitest {

struct MenuItemState {
    bool checked = false;
    bool enabled = false;
};

class MenuRecorder {
public:
    // Records the menus that open from `window` (and its children's events it sees).
    void Listen(wxWindow& window) {
        window.Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
            ++opened;
            shown.clear();
            if (wxMenu* menu = event.GetMenu()) {
                for (wxMenuItem* item : menu->GetMenuItems()) {
                    if (item->IsSeparator()) continue;
                    shown[item->GetId() + cmd::kMenuIdOffset] = {
                        item->IsCheckable() && item->IsChecked(), item->IsEnabled()};
                }
            }
            const int k = key;
            wxTheApp->CallAfter([k] { wxUIActionSimulator().Char(k); });
            event.Skip();
        });
    }

    int opened = 0;                      // menus opened so far
    int key = WXK_ESCAPE;                // pressed inside the next menu
    std::map<int, MenuItemState> shown;  // the last menu's items by command
};

}  // namespace guitest
