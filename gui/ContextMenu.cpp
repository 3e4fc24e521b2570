#include "gui/ContextMenu.h"

#include <wx/event.h>
#include <wx/menu.h>
#include <wx/window.h>

#include "app/core/CommandTable.h"

int RunContextMenu(wxWindow* window, int menu, const wxPoint& client) {
    wxMenu popup;
    for (const cmd::ContextItem& item : cmd::ContextMenu(menu)) {
        if (item.separatorBefore && popup.GetMenuItemCount() > 0) popup.AppendSeparator();
        wxString label = wxString::FromUTF8(item.text);
        // The key is shown, not bound: the windows handle their keys themselves, and a key bound
        // to an item (Enter) would be GTK's inside the open menu.
        if (item.keyLabel != nullptr) label << wxS("    ") << wxString::FromUTF8(item.keyLabel);
        const cmd::Command* command = cmd::FindCommand(item.id);
        // A check mark set on an item created plain is refused by wx (and asserts).
        const wxItemKind kind =
            command != nullptr && command->checkable ? wxITEM_CHECK : wxITEM_NORMAL;
        popup.Append(cmd::MenuItemId(item.id), label, wxString(), kind);
    }
    // wxGTK sends a popup menu no update events of its own: ask the window's parents (the frame
    // answers) before it opens.
    popup.UpdateUI(window->GetEventHandler());
    const int chosen = window->GetPopupMenuSelectionFromUser(popup, client);
    if (chosen == wxID_NONE) return 0;
    const int id = chosen + cmd::kMenuIdOffset;
    if (wxWindow* top = wxGetTopLevelParent(window)) {
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(top);
        wxPostEvent(top->GetEventHandler(), command);
    }
    return id;
}
