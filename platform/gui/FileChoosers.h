// The desktop's file and folder choosers as the data-folder commands and the time-series
// import ask for them: UTF-8 paths in and out, nothing remembered here (the callers store the
// folders they want to start from next time).
#pragma once

#include <wx/wx.h>

#include <functional>
#include <string>

// A folder chooser (existing folders only) with the title text, the initial folder
// preselected; false on cancel. GTK shows one text at the top of the window: the title,
// which says what to choose; the caption is shown where the toolkit has a place for it.
bool ChooseFolderWx(wxWindow* parent, const std::string& title, const std::string& caption,
                    const std::string& initial, std::string& chosen);

// An open-file chooser for one existing file of the pattern, starting in the folder; false
// on cancel.
bool ChooseFileWx(wxWindow* parent, const std::string& filterText, const std::string& pattern,
                  const std::string& initialFolder, std::string& path);

// The wait cursor on and off, nested as wxBeginBusyCursor nests.
void SetBusyCursorWx(bool busy);
