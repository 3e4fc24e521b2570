// The tree pane's two faces: the folder tree and the find view take turns in one place. What
// switching decides, apart from the windows: whether the pane switches, which stock the find
// view gets, and where the focus goes. While the find view shows, the tree's folder navigation
// from the list is off (CFolderTree::SetFindShown).
#pragma once

class CFolderTree;
class CQuote;
class CStock;

struct ShowFindSteps {
    // The pane switches: show the find view, select the search results' root (kind 9) in the
    // tree, hide the tree, select tab 1. False when the find view showed already.
    bool switchToFind = false;
    // The stock handed to the find view, which then refreshes: the current row's, none for no
    // row, a summary row or a placeholder stock's row.
    CStock* stock = nullptr;
    // Without a stock the focus goes into the find view; with one it stays where it was.
    bool focusFind = false;
};

// Ctrl+F, tab 1, Ctrl+Tab. currentRow: the list's current row, or null.
ShowFindSteps ShowFind(CFolderTree& tree, const CQuote* currentRow);

// Esc, "閉じる", tab 0, Ctrl+Shift+Tab. True when the pane switches back: hide the find view,
// show the tree, select tab 0 and give the tree the focus; false (nothing) when the tree shows.
bool ShowTree(CFolderTree& tree);
