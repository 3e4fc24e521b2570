/*
 * Each chooser blocks in a modal wxWidgets dialog and writes the caller's string only after OK, so
 * a cancel leaves its old value.
 */
#include "platform/gui/FileChoosers.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/utils.h>

bool ChooseFolderWx(wxWindow* parent, const std::string& title, const std::string& caption,
                    const std::string& initial, std::string& chosen) {
    wxDirDialog dialog(parent, wxString::FromUTF8(title), wxString::FromUTF8(initial),
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    // The GTK chooser takes the message as its window title and has no second text.
    (void)caption;
    if (dialog.ShowModal() != wxID_OK) return false;
    chosen = dialog.GetPath().utf8_string();
    return true;
}

bool ChooseFileWx(wxWindow* parent, const std::string& filterText, const std::string& pattern,
                  const std::string& initialFolder, std::string& path) {
    // The wildcard is a description and a pattern joined by a bar: "Text" and "*.csv" give
    // "Text|*.csv", so a bar inside filterText would break the pairing.
    wxFileDialog dialog(parent, wxString::FromAscii(wxFileSelectorPromptStr),
                        wxString::FromUTF8(initialFolder), wxEmptyString,
                        wxString::FromUTF8(filterText + "|" + pattern),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return false;
    path = dialog.GetPath().utf8_string();
    return true;
}

void SetBusyCursorWx(bool busy) {
    if (busy) {
        wxBeginBusyCursor();
    } else if (wxIsBusy()) {
        // Reached only while a begin is outstanding, so a stray off does nothing; after two ons,
        // one off keeps the wait cursor.
        wxEndBusyCursor();
    }
}
