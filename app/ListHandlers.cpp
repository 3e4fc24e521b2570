// The stock list's handlers: watch-list and position entries of the selected rows, the delete
// key with the list focused (the tree's part is the tree's folder deletion), sticky notes,
// copies, column toggles and display styles. Their rules: app/core/ListCommands.cpp.
#include "app/CommandHandlers.h"

#include <wx/wx.h>

#include <vector>

#include "app/MainFrame.h"
#include "app/core/CommandActions.h"
#include "data/lists/DocFolio.h"
#include "data/lists/DocHist.h"
#include "data/lists/DocSelect.h"
#include "data/lists/Quote.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "dialogs/DlgAddSelect.h"
#include "doc/FolderTree.h"
#include "doc/QuoDoc.h"
#include "doc/TreeFolderOps.h"
#include "platform/Messages.h"
#include "platform/RecordLock.h"
#include "views/ListView.h"

using namespace cmd;

namespace {

// Removes rows from the view first and from the data of the given kind second, so the list does
// not go on showing rows the data has already dropped. Kind 0 is the watch list, 6 the portfolio
// and 7 the history; another kind would only clear the view.
void DeleteRows(CCommandHandlers& h, int kind, const std::vector<CQuote*>& rows) {
    CWinListView* list = h.List();
    if (list == nullptr || rows.empty()) return;
    list->SuspendDrawing();
    for (CQuote* row : rows) list->DeleteItem(row);
    list->ResumeDrawing();
    bool changed = false;
    {
        // The braces confine the record lock to the data change, so the refreshes below run after
        // it is released.
        plat::ExclusiveRecordLock lock(h.Doc().Universe().RecordLock());
        if (kind == 0)
            changed = h.Doc().WatchList().RemoveRows(rows);
        else if (kind == 6)
            changed = h.Doc().Portfolio().RemoveRows(rows);
        else if (kind == 7)
            changed = h.Doc().History().RemoveRows(rows);
    }
    // Summary rows are recomputed just for portfolio and history, and only when the data really
    // changed.
    if (changed && (kind == 6 || kind == 7)) list->RefreshSummaryRows();
    h.Refresh(true);
}

void WatchAdd(CCommandHandlers& h, int) {
    RunAddSelectDialog(&h.Frame(), h.Doc());
}

// Works in two ways. On the watch list itself the selected rows are deleted; on another kind the
// stocks behind the rows are taken off the watch list while the rows stay on show.
void WatchRemove(CCommandHandlers& h, int) {
    CWinListView* list = h.List();
    if (list == nullptr) return;
    const int kind = h.ShownKind();
    const std::vector<CQuote*> rows = list->Model().GetSelectedItems(true);
    if (kind == 0) {
        DeleteRows(h, 0, rows);
        return;
    }
    std::vector<CStock*> stocks;
    // Rows without a stock are passed over; if none has one, the command ends before the lock is
    // taken.
    for (CQuote* row : rows)
        if (row->stock != nullptr) stocks.push_back(row->stock);
    if (stocks.empty()) return;
    bool removed = false;
    {
        plat::ExclusiveRecordLock lock(h.Doc().Universe().RecordLock());
        removed = h.Doc().WatchList().RemoveStocks(stocks);
    }
    // Kinds 1 to 4 keep their rows but are redrawn, and only if a stock was actually removed.
    if (removed && kind >= 1 && kind <= 4) list->RefreshAllRows(true);
}

void PositionsRemove(CCommandHandlers& h, int id) {
    CWinListView* list = h.List();
    const int kind = id == kFolioRemove ? 6 : 7;
    // The command must match the kind on show, otherwise the selection would consist of rows that
    // belong to other data.
    if (list == nullptr || h.ShownKind() != kind) return;
    DeleteRows(h, kind, list->Model().GetSelectedItems(true));
}

// The focus decides what is deleted: rows or sticky notes with the list focused, the current
// folder with the tree focused, and nothing elsewhere.
void Delete(CCommandHandlers& h, int) {
    CWinListView* list = h.List();
    ITreeView* tree = h.Doc().TreeView();
    const CommandFocus focus = h.Focus();
    const int kind = h.ShownKind();
    if (focus == CommandFocus::kList && list != nullptr) {
        if (kind == 0 || kind == 6 || kind == 7) {
            DeleteRows(h, kind, list->Model().GetSelectedItems(true));
        } else if (kind == 8) {
            // On kind 8 the rows are not removed here: each one's stock loses its sticky note and
            // the row is repainted.
            const std::vector<CQuote*> rows = list->Model().GetSelectedItems(true);
            list->SuspendDrawing();
            for (CQuote* row : rows) {
                if (row->stock == nullptr) continue;
                {
                    // Locked per row and released before RefreshItem, so the lock is not held
                    // while the list is updated.
                    plat::ExclusiveRecordLock lock(h.Doc().Universe().RecordLock());
                    row->stock->ClearFusen(true);
                }
                list->RefreshItem(row);
            }
            list->ResumeDrawing();
        }
        return;
    }
    if (focus != CommandFocus::kTree || tree == nullptr) return;
    ITreeFolderOps* ops = h.TreeOps();
    const char* question = cmdact::FolderDeleteQuestion(tree->CurrentKind());
    // Folder numbers of 0 and below cannot be deleted, nor can kinds for which
    // FolderDeleteQuestion gives no text.
    if (ops == nullptr || question == nullptr || tree->CurrentFolderNumber() <= 0) return;
    // The question is asked only when the list holds rows; an empty list lets the folder go
    // without asking.
    if (list != nullptr && list->Model().GetRowCount() > 0 && !AskYes(question)) return;
    // The list is emptied before the folder goes, so it keeps no rows of a deleted folder.
    if (list != nullptr) list->ResetList(0);
    ops->DeleteCurrentFolder();
    h.Refresh(true);
}

void StickyNote(CCommandHandlers& h, int id) {
    CWinListView* list = h.List();
    CStock* stock = list ? list->GetCurrentStock() : nullptr;
    if (stock == nullptr) return;
    list->SuspendDrawing();
    cmdact::SetStickyNote(h.Doc(), *stock, id);
    // Refreshes by stock, whereas StickyStep below refreshes the one row it started from.
    list->RefreshStock(stock);
    list->ResumeDrawing();
}

void StickyStep(CCommandHandlers& h, int) {
    CWinListView* list = h.List();
    CQuote* row = list ? list->GetCurrentItem() : nullptr;
    if (row == nullptr || row->stock == nullptr) return;
    list->SuspendDrawing();
    {
        plat::ExclusiveRecordLock lock(h.Doc().Universe().RecordLock());
        row->stock->CycleFusen(true);
    }
    list->RefreshItem(row);
    list->ResumeDrawing();
}

void Copy(CCommandHandlers& h, int id) {
    CWinListView* list = h.List();
    if (list == nullptr) return;
    if (id == kCopyList)
        list->CopyList(wxGetKeyState(WXK_SHIFT));
    else
        list->CopySelected();
}

// Uses the visible list as a workspace: it loads the rows of the whole kind, sorts and copies
// them, then has the document show the original folder again. The kind and folder number are
// therefore read before the list is touched.
void CopyWholeKind(CCommandHandlers& h, int) {
    CWinListView* list = h.List();
    ITreeView* tree = h.Doc().TreeView();
    ITreeFolderOps* ops = h.TreeOps();
    // Folder 0 is accepted here, unlike in Delete; only negative numbers are refused.
    if (list == nullptr || tree == nullptr || tree->CurrentFolderNumber() < 0) return;
    const int kind = tree->CurrentKind();
    const int folder = tree->CurrentFolderNumber();
    const int folders = ops ? ops->FolderModel().FolderCount(kind) : 0;
    wxBusyCursor busy;
    std::vector<CStock*> stocks;
    std::vector<CQuote*> rows;
    // Kinds 0 and 2 fill stocks, kinds 5, 6 and 7 fill rows. A different kind returns while the
    // list is still untouched.
    switch (kind) {
        case 0:
            h.Doc().WatchList().GetFolderStocks(stocks, folders);
            break;
        case 2:
            h.Doc().Universe().GetAllStocks(stocks, 0);
            break;
        case 5:
            h.Doc().Portfolio().GetPositionStocks(rows);
            break;
        case 6:
            h.Doc().Portfolio().GetRowsByFolder(rows, folders);
            break;
        case 7:
            h.Doc().History().GetRows(rows, static_cast<uint32_t>(folders));
            break;
        default:
            return;
    }
    const size_t count = stocks.size() + rows.size();
    // Leaving before the reset keeps the current folder on show when there is nothing to copy.
    if (count == 0) return;
    list->ResetListSort();
    list->ResetList(static_cast<int>(count));
    list->SuspendDrawing();
    const uint32_t sheet = list->Model().Sheet();
    for (CStock* stock : stocks) list->AddStock(stock);
    for (CQuote* row : rows) {
        // Kind 5 adds holdings by stock: sheet 0x20000 takes each row that has a stock, the other
        // sheets only stocks with an open position.
        if (kind != 5)
            list->AddItem(row);
        else if (row->stock != nullptr && (sheet == 0x20000 || row->stock->HasOpenPosition()))
            list->AddHolding(row->stock);
    }
    list->ResumeDrawing();
    list->SortItems();
    list->UpdateRowCounts();
    list->CopyList(false);
    // The folder shows its own rows again (the tree's selection has not changed).
    h.Doc().ShowFolder(kind, folder);
}

void CopyType(CCommandHandlers& h, int) {
    // A stored value other than 0 becomes 0, and 0 becomes 1.
    h.Settings().SetCopyType(h.Settings().GetCopyType() != 0 ? 0 : 1);
}

void Properties(CCommandHandlers& h, int) {
    h.Frame().ShowProperties();
}

// Flips the column's bit in the mask it belongs to, then rebuilds the columns only if
// ColumnToggleRebuild says the current kind and sheet need it. Otherwise the new mask is kept
// without a rebuild here.
void ToggleColumn(CCommandHandlers& h, int id) {
    CWinListView* list = h.List();
    const ColumnToggle* toggle = FindColumnToggle(id);
    if (list == nullptr || toggle == nullptr) return;
    ListMasks& masks = list->Model().Masks();
    switch (toggle->mask) {
        case ColumnMask::kCommon:
            masks.ToggleCommonColumn(toggle->bit);
            break;
        case ColumnMask::kQuoteSheet:
            masks.ToggleQuoteColumn(toggle->bit);
            break;
        case ColumnMask::kTradeSheet:
            masks.ToggleTradeColumn(toggle->bit);
            break;
    }
    switch (cmdact::ColumnToggleRebuild(toggle->mask, h.ShownKind(), list->Model().Sheet())) {
        case cmdact::ColumnRebuild::kNone:
            break;
        case cmdact::ColumnRebuild::kKeepStock: {
            // The selection is read before the rebuild and set again after it, here by stock and
            // in the next case by the row itself.
            CStock* stock = list->GetCurrentStock();
            list->RebuildColumns(true);
            if (stock != nullptr) list->SelectStock(stock);
            break;
        }
        case cmdact::ColumnRebuild::kKeepRow: {
            CQuote* row = list->GetCurrentItem();
            list->RebuildColumns(true);
            if (row != nullptr) list->SelectItem(row);
            break;
        }
    }
}

void DisplayStyle(CCommandHandlers& h, int id) {
    CWinListView* list = h.List();
    if (list == nullptr) return;
    ListMasks& masks = list->Model().Masks();
    const bool colorScale = (masks.disp & ListDisp::kColorScale) != 0;
    switch (id) {
        case kStripes:  // the two background items act as radio items
            // Choosing the background that is already active returns before the list is restyled.
            if (!colorScale) return;
            masks.ToggleDrawStyle(ListDisp::kColorScale);
            break;
        case kColorScale:
            if (colorScale) return;
            masks.ToggleDrawStyle(ListDisp::kColorScale);
            break;
        case kBold:
            masks.ToggleDrawStyle(ListDisp::kBold);
            // The mask is read after the toggle, so the extract window gets the new state.
            h.Frame().SetExtractBold((masks.disp & ListDisp::kBold) != 0);
            break;
        case kInvertSignals:
            masks.ToggleDrawStyle(ListDisp::kInverted);
            break;
        case kAutoSort:
            masks.ToggleDrawStyle(ListDisp::kAutoSort);
            break;
        default:
            return;
    }
    list->ApplyDisplayStyles();
    list->Refresh(false);
}

void AutoColumnWidth(CCommandHandlers& h, int) {
    // Turning the option on sizes the columns at once; turning it off leaves the present widths
    // alone.
    const bool wasOn = h.Settings().GetAdjustColumn(1) != 0;
    h.Settings().SetAdjustColumn(wasOn ? 0 : 1);
    if (!wasOn)
        if (CWinListView* list = h.List()) list->AutoSizeColumns();
}

}  // namespace

void RegisterListHandlers(CCommandHandlers& h, CommandHandlerTable& table) {
    const CommandArea& area = ListCommandArea();
    table.Add(area, kWatchAdd, With(h, WatchAdd));
    table.Add(area, kWatchRemove, With(h, WatchRemove));
    table.Add(area, {kFolioRemove, kHistRemove}, With(h, PositionsRemove));
    table.Add(area, kDelete, With(h, Delete));
    table.Add(area, {kFusenRed, kFusenGreen, kFusenBlue, kFusenNone}, With(h, StickyNote));
    table.Add(area, kFusenStep, With(h, StickyStep));
    table.Add(area, {kCopyList, kCopySelected}, With(h, Copy));
    table.Add(area, kCopyAll, With(h, CopyWholeKind));
    table.Add(area, kCopyHtml, With(h, CopyType));
    table.Add(area, kProperties, With(h, Properties));
    // The column commands come from the same kind of table entry that ToggleColumn looks up by id,
    // so one handler serves them all.
    for (const ColumnToggle& toggle : ColumnToggles())
        table.Add(area, toggle.id, With(h, ToggleColumn));
    table.Add(area, {kStripes, kColorScale, kBold, kInvertSignals, kAutoSort},
              With(h, DisplayStyle));
    table.Add(area, kAutoColumnWidth, With(h, AutoColumnWidth));
}
