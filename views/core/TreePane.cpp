/*
 * Flips the tree model's find-shown flag and reports the outcome, leaving the window work to the
 * caller.
 */
#include "views/core/TreePane.h"

#include "data/lists/Quote.h"
#include "doc/FolderTree.h"

ShowFindSteps ShowFind(CFolderTree& tree, const CQuote* currentRow) {
    ShowFindSteps steps;
    if (currentRow && !currentRow->HasFlag(RowFlag::kSummaryMask | RowFlag::kPlaceholder)) {
        steps.stock = currentRow->stock;
    }
    if (!tree.IsFindShown()) {
        tree.SetFindShown(true);
        steps.switchToFind = true;
    }
    // Set outside the switch test, so a repeat call without a usable stock still asks for focus.
    steps.focusFind = steps.stock == nullptr;
    return steps;
}

bool ShowTree(CFolderTree& tree) {
    if (!tree.IsFindShown()) return false;
    tree.SetFindShown(false);
    return true;
}
