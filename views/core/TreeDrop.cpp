/*
 * Decides what a drag onto the folder tree may do and carries out the drop. DragOverEffect checks
 * that the token belongs to the live drag and asks GetDropEffect for the rules; Drop runs the same
 * check again and then hands over to DropFolder, DropRows or DropDialogRows by the drag's source.
 * Row changes go to the document interface and folder moves to the tree. CTreeAutoScroll is
 * separate: it times the scrolling while the pointer stays near an edge.
 */
#include "views/core/TreeDrop.h"

#include "doc/FolderTree.h"

namespace {

// Kinds whose lists show stocks of the universe: their rows copy into a watch folder.
bool IsStockListKind(int kind) {
    return kind == FolderKind::kSignal || kind == FolderKind::kMarket ||
           kind == FolderKind::kRanking || kind == FolderKind::kMemo ||
           kind == FolderKind::kFusen || kind == FolderKind::kFound;
}

// The add dialogs take a single row, so only the first of several dragged rows reaches them, and
// null when there are none.
CQuote* FirstRow(const std::vector<CQuote*>& rows) {
    return rows.empty() ? nullptr : rows.front();
}

// The folder is looked up by kind and number on each call, so no pointer to it is kept during the
// drag.
CTreeFolder* DraggedFolder(const CFolderTree& tree, const LiveDrag& live) {
    return live.source == DragSource::kFolder ? tree.FindFolder(live.folderKind, live.folderNumber)
                                              : nullptr;
}

}  // namespace

int GetDropEffect(const CFolderTree& tree, const CTreeFolder* target, DragSource source,
                  const CTreeFolder* dragged, bool ctrl) {
    if (!target) return kDropNone;
    const int a = target->kind;
    const int b = tree.CurrentKind();
    switch (source) {
        case DragSource::kFolder:
            // A folder moves only within its own kind and not onto itself or the folder numbered
            // just before it: 4 onto 3 is refused, while 3 onto 4 passes this test.
            if (!CFolderTree::IsUserFolder(dragged) || a != dragged->kind || target == dragged ||
                target->number + 1 == dragged->number) {
                return kDropNone;
            }
            return kDropMove;
        // Both row sources share the rules below, which depend on the target's kind and the tree's
        // current kind.
        case DragSource::kListRows:
        case DragSource::kDialogRows:
            break;
        default:
            return kDropNone;
    }
    // Not onto the folder the rows are shown from, except in the accounts, whose root shows
    // the rows of every account.
    if (target == tree.Remembered(b) && b != FolderKind::kAccounts) return kDropNone;
    switch (a) {
        case FolderKind::kWatch:
            // Ctrl matters only here, between watch folders; the other pairs have one fixed
            // effect.
            if (b == FolderKind::kWatch) return ctrl ? kDropCopy : kDropMove;
            return IsStockListKind(b) ? kDropCopy : kDropNone;
        case FolderKind::kFolio:
            return b == FolderKind::kFolio ? kDropMove : kDropNone;
        case FolderKind::kAccounts:
            if (b == FolderKind::kFolio) return kDropCopy;
            return b == FolderKind::kAccounts ? kDropMove : kDropNone;
        case FolderKind::kFusen:
            // Accepted, and nothing is done with the rows.
            return kDropCopy;
        default:
            return kDropNone;
    }
}

int DragOverEffect(const CFolderTree& tree, const CTreeFolder* target, uint64_t droppedToken,
                   const LiveDrag& live, bool ctrl) {
    // Token 0 means no drag is live. It is tested separately because a dropped token of 0 would
    // otherwise match it.
    if (live.token == 0 || droppedToken != live.token) return kDropNone;
    return GetDropEffect(tree, target, live.source, DraggedFolder(tree, live), ctrl);
}

int Drop(CFolderTree& tree, IDropDocument& doc, CTreeFolder* target, uint64_t droppedToken,
         const LiveDrag& live, bool ctrl) {
    // Worked out afresh, so a drop does not rely on an earlier drag-over answer for a tree that
    // may have changed since.
    const int effect = DragOverEffect(tree, target, droppedToken, live, ctrl);
    if (effect == kDropNone) return kDropNone;
    switch (live.source) {
        case DragSource::kFolder:
            DropFolder(tree, target, DraggedFolder(tree, live));
            break;
        case DragSource::kListRows:
            DropRows(tree, doc, target, live.rows, ctrl);
            break;
        case DragSource::kDialogRows:
            DropDialogRows(doc, target, live.rows);
            break;
        case DragSource::kNone:
            return kDropNone;
    }
    // This is the effect that was allowed, not proof of a change: DropFolder's result is not
    // looked at, and a kFusen target reports a copy although DropRows does nothing for it.
    return effect;
}

void DropRows(const CFolderTree& tree, IDropDocument& doc, const CTreeFolder* target,
              const std::vector<CQuote*>& rows, bool ctrl) {
    if (!target) return;
    const int n = target->number;
    const int b = tree.CurrentKind();
    switch (target->kind) {
        case FolderKind::kWatch:
            // The pairs of kinds must stay in step with GetDropEffect, or the pointer would
            // promise one thing and the drop do another. The test for the folder the rows are
            // shown from is made only there.
            if (b == FolderKind::kWatch && !ctrl) {
                doc.MoveWatchRows(n, rows);
            } else if (b == FolderKind::kWatch || IsStockListKind(b)) {
                doc.AddItemsToWatchFolder(n, rows);
            }
            break;
        case FolderKind::kFolio:
            if (b == FolderKind::kFolio) doc.MoveFolioRows(n, rows);
            break;
        case FolderKind::kAccounts:
            // Folio rows open a dialog for the first row, while rows already in the accounts are
            // moved together.
            if (b == FolderKind::kFolio) {
                doc.DoAddHistDialog(n, FirstRow(rows));
            } else if (b == FolderKind::kAccounts) {
                doc.MoveHistoryRows(n, rows);
            }
            break;
        default:
            break;
    }
}

// Unlike DropRows, this picks the action by the target's kind alone; the current kind was already
// weighed in GetDropEffect.
void DropDialogRows(IDropDocument& doc, const CTreeFolder* target,
                    const std::vector<CQuote*>& rows) {
    if (!target) return;
    const int n = target->number;
    switch (target->kind) {
        case FolderKind::kWatch:
            doc.AddItemsToWatchFolder(n, rows);
            break;
        case FolderKind::kFolio:
            doc.DoAddFolioDialog(n, FirstRow(rows));
            break;
        case FolderKind::kAccounts:
            doc.DoAddHistDialog(n, FirstRow(rows));
            break;
        default:
            break;
    }
}

bool DropFolder(CFolderTree& tree, CTreeFolder* target, CTreeFolder* dragged) {
    // Tested again for direct callers, but the rules on the same folder and the one just before it
    // are left to GetDropEffect.
    if (!target || !dragged || target->kind != dragged->kind || !IsUserFolderKind(target->kind)) {
        return false;
    }
    return tree.MoveFolder(dragged, target);
}

CTreeAutoScroll::Lines CTreeAutoScroll::Step(int x, int y, int width, int height) {
    const bool inClient = x >= 0 && y >= 0 && x < width && y < height;
    const int left = kBand, top = kBand, right = width - kBand, bottom = height - kBand;
    const bool inInner = x >= left && y >= top && x < right && y < bottom;
    // Leaving the edge band forgets the time, so coming back starts a new wait instead of
    // scrolling at once.
    if (!inClient || inInner) {
        last_.reset();
        return {};
    }
    const TimePoint now = clock_();
    Lines lines;
    // The first call in the band only records the time and returns no lines. Later calls scroll
    // once kStep has passed, and in a corner they set both dx and dy.
    if (last_) {
        // Returning without touching last_ matters: if each early call restarted the wait,
        // frequent pointer moves would hold off scrolling for good.
        if (now - *last_ < kStep) return {};
        if (x < left) {
            lines.dx = -1;
        } else if (x >= right) {
            lines.dx = 1;
        }
        if (y < top) {
            lines.dy = -1;
        } else if (y >= bottom) {
            lines.dy = 1;
        }
    }
    last_ = now;
    return lines;
}
