// The tree pane in named states, for the screenshot program and for looking at the tree while
// it is built: the pane is created on a parent for a document whose universe is loaded, its
// folders built from the data folder's files with a few user folders added, and can be
// captured from the screen (the tree control paints only to its window).
//
// States: "tree" (the folders with the watch list's first folder selected) and
// "tree-find-tab" (the find view shown, tab "銘柄検索" selected).
#pragma once

#include <string>
#include <vector>

#include <wx/image.h>

class CQuoDoc;
class CWinTreeButton;
class wxWindow;

const std::vector<std::string>& TreePreviewStates();

// Puts a built pane (the program's own too) into the state: a few user folders added when
// there are none, the first watch folder selected, the find view shown for "tree-find-tab".
// False for an unknown state.
bool ApplyTreePreview(CWinTreeButton* pane, const std::string& state);

// A pane on parent, built from the data folder's files, in the state; null for an unknown
// state.
CWinTreeButton* BuildTreePreview(wxWindow* parent, CQuoDoc& doc, const std::string& state);

// The pane as the screen shows it (the pane is shown, laid out and on top).
wxImage CaptureTreePane(CWinTreeButton* pane);
