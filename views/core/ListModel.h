// The stock list's model: its rows over row records (CQuote), the header of the shown folder
// kind and sheet, each row's cell texts and image filled once per fill, the selection, focus and
// anchor, the sort state and the per-kind sort memory, the status-bar counts, and the decisions
// the list window acts on (the rows the chart shows, the next item across folders, what a
// refresh repaints). The window (views/ListView) shows it and forwards input; it never formats
// a cell or reads a record itself.
//
// Rows: one per record, in list order. A record whose row flag 0x1 is set was made by the list
// (AddStock, AddHolding) and is owned by its row: it dies with the row (DeleteItem, ClearList,
// the model's end). Every other record belongs to its document, which outlives the row.
// Summary rows (row flags 0x17700) may carry the selection mark (the window paints it), but
// are never returned as selected items, collected, dragged, shown in the chart or counted.
//
// Selection: the model keeps the selection marks, the focused row and the anchor of range
// selections, because the current item, the selected items, the drag rows and the chart's rows
// are all answers about them; the window turns keys and clicks into these calls.
//
// Threads: UI thread only. The cells are filled from the stock records: the fill entry points
// (AddItem, AddStock, AddHolding, the Refresh operations, RebuildColumns, RefreshColors,
// OnUpdateState, OnStockStored) and SortItems/HeaderClick take the universe's record lock
// shared themselves for their duration, so call them without holding it (a thread holds at
// most one record lock). Painting and copying read only the filled texts and facts and take no
// lock. CollectStocks takes the lock exclusively, and only around the load of a record whose
// stored quote was never looked up (which writes it).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "doc/ViewInterfaces.h"
#include "views/core/ListHeader.h"

class CDocCom;
class CQuote;
class CStock;

// How a cell's background scales (colour-scale style).
enum class ListCellScale : uint8_t {
    kRatio,    // by the cell's ratio
    kNeutral,  // the neutral gradient: a zero ratio, a summary row, a history row of no trade
    kNoStock,  // a stock row without stock
};

// What a cell's painting needs beyond its text, taken from the records when the row is filled.
struct ListCellFacts {
    int ratio = 0;  // for the colour scale
    ListCellScale scale = ListCellScale::kNeutral;
    bool inverted = false;  // the notification condition of the cell holds
};

// The texts of a row's cells, in header order, in one block: their ends, then their characters.
// A row of a large folder holds a dozen short texts; a string object for each took four times
// the room of the characters.
class ListRowTexts {
public:
    ListRowTexts() = default;
    ListRowTexts(std::initializer_list<std::string_view> texts) { Assign(texts); }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    std::string_view operator[](size_t i) const;
    // Replaces every text.
    void Assign(std::initializer_list<std::string_view> texts) {
        Assign(texts.begin(), texts.size());
    }
    void Assign(const std::string_view* texts, size_t count);
    // Replaces text i (< size()).
    void Set(size_t i, std::string_view text);

private:
    const uint32_t* Ends() const { return reinterpret_cast<const uint32_t*>(block_.get()); }
    const char* Chars() const { return block_.get() + count_ * sizeof(uint32_t); }

    std::unique_ptr<char[]> block_;
    uint32_t count_ = 0;
};

struct ListRow {
    CQuote* record = nullptr;
    std::unique_ptr<CQuote> owned;     // the record, when the row owns it (row flag 0x1)
    ListRowTexts texts;                // one per header column, in header order
    std::vector<ListCellFacts> cells;  // one per header column, in header order
    int image = -1;                    // row image (after the colour-set shift)
    bool updateImage = false;          // the image is the queued or busy one of an update
    int sticky = 0;                    // sticky-note colour 0 none, 1 red, 2 green, 3 blue
    bool bold = false;                 // drawn bold when the bold style is on
    bool summary = false;
    bool selected = false;
};

// The rows the chart view shows for the focused row: up to four, in list order.
struct ListChartRows {
    std::vector<CQuote*> rows;
    int focused = -1;  // 0-based position of the focused row among them; -1 when empty
};

// What the properties dialog's next/previous buttons (and the keys at the list's ends) do.
struct ListStep {
    enum Action { kNone, kSelectRow, kNextFolder, kPrevFolder };
    Action action = kNone;
    int row = -1;  // kSelectRow: the row to select
};

// Rows a refresh refilled, which the window repaints.
struct ListRefresh {
    int result = -1;
    std::vector<int> rows;
};

// Told when rows go, so that the window can clear what shows them: the properties dialog
// (closed and handed null), the chart and the stock form.
class IListModelListener {
public:
    virtual ~IListModelListener() = default;
    // Every row went (ClearList).
    virtual void RowsCleared() = 0;
    // One row went; record is still valid during the call.
    virtual void RowDeleted(CQuote* record) = 0;
};

class CListModel {
public:
    explicit CListModel(CDocCom& universe);
    ~CListModel();
    CListModel(const CListModel&) = delete;
    CListModel& operator=(const CListModel&) = delete;

    void SetListener(IListModelListener* listener) { listener_ = listener; }

    // ---- Settings ----
    ListMasks& Masks() { return masks_; }
    const ListMasks& Masks() const { return masks_; }
    CListColumnWidths& Widths() { return widths_; }
    const CListColumnWidths& Widths() const { return widths_; }
    // Window\ListView ColorSet: 0 gains green, 1 gains red (shifts the row images).
    void SetColorSet(int colorSet) { colorSet_ = colorSet == 1 ? 1 : 0; }
    int ColorSet() const { return colorSet_; }
    // "Today" of the date conditions (YYYYMMDD); ResetList reads the clock.
    void SetToday(int ymd) { today_ = ymd; }

    // ---- The shown folder and sheet ----
    // The folder kind (0-9), its folder number, and the sheet; the header follows at the next
    // InsertColumns (ResetList, RebuildColumns).
    void SetView(int kind, int folder, uint32_t sheet);
    int Kind() const { return kind_; }
    int Folder() const { return folder_; }
    uint32_t Sheet() const { return sheet_; }
    // The asset kind's current sheet, which decides a holding row's flags (AddHolding).
    void SetAssetSheet(uint32_t sheet) { assetSheet_ = sheet; }
    const ListHeader& Header() const { return header_; }

    // ---- Filling ----
    // ClearList, the header for the shown kind and sheet, and room for count rows.
    void ResetList(int count);
    void InsertColumns();
    // A row for the record at the end; false for a null record.
    bool AddItem(CQuote* record);
    // A row record of the list for the stock (row flags 0x3, 0x10003 for a summary record).
    CQuote* AddStock(CStock* stock);
    // A holding row of the asset folder: 0x13 on the asset sheet 0x10000, else 0x23 (0x10000
    // more for a summary record).
    CQuote* AddHolding(CStock* stock);
    // Refills every row; -1.
    int RefreshAllRows();
    // The header again for the shown sheet, then every row refilled.
    void RebuildColumns();
    // The rows of the record's stock: all of them in kinds 0, 6 and 7, else the first; result:
    // the kind after that first refill outside those kinds, else -1.
    ListRefresh RefreshItem(CQuote* record);
    // The non-summary rows of the stock: all in kinds 6 and 7, else the first.
    ListRefresh RefreshStock(CStock* stock);
    // In kinds 5 to 7, every summary row.
    ListRefresh RefreshSummaryRows();
    // The colour set changed: every row refilled with the new images.
    void RefreshColors(int colorSet);
    // Deletes the record's row (and the record when the row owns it), recounts; false when no
    // row holds it.
    bool DeleteItem(CQuote* record);
    // Deletes every row (and the records they own); the header goes too.
    void ClearList();
    bool Clear() {
        ClearList();
        return true;
    }

    // ---- Update messages of the workers ----
    // The queued and busy images of the rows whose stock is being updated, and the own image
    // back on a row whose stock lost its update marks (a stopped update); only images. The
    // rows whose image changed.
    std::vector<int> OnUpdateState();
    // A stock's quote (quote) or chart (chart) was stored: its non-summary rows are refilled
    // (a portfolio position's values recomputed first), or only their first cell for a chart.
    std::vector<int> OnStockStored(CStock* stock, bool quote, bool chart);

    // ---- Rows ----
    int RowCount() const { return static_cast<int>(rows_.size()); }  // summary rows included
    const ListRow& Row(int row) const { return rows_[static_cast<size_t>(row)]; }
    // The row holding exactly the record, -1 when none.
    int FindRow(const CQuote* record) const;
    std::string_view CellText(int row, int headerPosition) const;

    // Rows less summary rows.
    int GetRowCount() const;
    int GetSelectedCount() const;
    int UpdateRowCounts();
    const ListRowCounts& RowCounts() const { return counts_; }

    // ---- Selection ----
    int FocusedRow() const { return focus_; }
    int AnchorRow() const { return anchor_; }
    bool IsSelected(int row) const;
    // Focus (and anchor) to the row, -1 for none; the selection is left alone.
    void SetFocusedRow(int row);
    void SetAnchorRow(int row) { anchor_ = ValidRow(row) ? row : -1; }
    void SetSelected(int row, bool on);
    // Only this row selected, focused and the anchor.
    void SelectOnly(int row);
    // The rows from the anchor to row selected (others kept with keep), focus to row.
    void SelectRangeTo(int row, bool keep);
    void SelectAll();
    void ClearSelection();

    // The record of the only selected row, else of the focused row; null when none.
    CQuote* GetCurrentItem() const;
    CStock* GetCurrentStock() const;
    int CurrentRow() const;
    // The records of the selected or focused non-summary rows in list order; with
    // focusedFirst the focused row's record moves to the head (the drag's order).
    std::vector<CQuote*> GetSelectedItems(bool focusedFirst) const;
    // Each stock of the rows that are neither summary rows nor placeholders, once; a stock
    // whose stored quote was never looked up is loaded first (CDocCom::Refresh).
    std::vector<CStock*> CollectStocks();
    // Focus and selection to the first non-summary row holding exactly the record (the
    // previous focus and selection cleared); its row, or -1.
    int SelectItem(const CQuote* record);
    // The same for the stock; 1 when found, 0 when not.
    int SelectStock(const CStock* stock);
    // The stock of the first non-summary row whose stock code is code.
    CStock* FindStockByCode(const char* code) const;
    // The properties dialog's buttons: the row after (before) the current one, or the next
    // (previous) folder at the list's end (nothing in the ranking kind, 3).
    ListStep SelectNextItem() const;
    ListStep SelectPrevItem() const;
    // Down on the last row (Up on the first) asks the tree for the next (previous) folder,
    // except in the ranking kind.
    bool DownAsksNextFolder() const;
    bool UpAsksPrevFolder() const;
    // The rows the chart shows for the focused row: the selected or focused non-summary rows,
    // at most four that hold the focused one.
    ListChartRows ChartRows() const;

    // ---- Sorting ----
    // Kinds 0, 2 and 4 to 9 take their remembered sort; then the rows are sorted by the sort
    // state (kinds 1 and 3 keep the state, which ResetListSort clears).
    void SortItems();
    void ResetListSort();
    // A click on a header position: the same column reverses, another sorts from direction 1;
    // the rows are sorted and kinds 0, 2 and 4 to 9 remember the sort. False for a position
    // outside the header (the state kept, nothing sorted).
    bool HeaderClick(int headerPosition);
    int SortColumn() const { return sortColumn_; }
    int SortDirection() const { return sortDirection_; }
    int RememberedSortColumn(int kind) const;
    int RememberedSortDirection(int kind) const;

private:
    bool ValidRow(int row) const { return row >= 0 && row < RowCount(); }
    CQuote* AddOwned(CStock* stock, uint32_t flags);
    // Fill a row's cells; the caller holds the shared lock.
    void FillRow(ListRow& row) const;
    void FillFirstCell(ListRow& row) const;
    void FillRowImage(ListRow& row) const;
    static std::string FirstCellText(const CQuote& record);
    int RowImage(const CQuote& record) const;
    void SortByState();
    void EraseRow(int row);

    CDocCom& universe_;
    IListModelListener* listener_ = nullptr;
    mutable std::vector<std::string_view> fillTexts_;  // FillRow's, kept for the next row
    ListMasks masks_;
    CListColumnWidths widths_;
    int colorSet_ = 0;
    int today_ = 0;
    int kind_ = 0;
    int folder_ = 0;
    uint32_t sheet_ = 0x1;
    uint32_t assetSheet_ = 0x10000;
    ListHeader header_;
    std::vector<ListRow> rows_;
    // The rows of each stock, for the workers' per-stock messages: built at the first look-up
    // after rows_ gained, lost or reordered rows (each of those places marks it stale).
    const std::vector<int>& RowsOfStock(const CStock* stock);
    std::unordered_map<const CStock*, std::vector<int>> stockRows_;
    bool stockRowsStale_ = true;
    int focus_ = -1;
    int anchor_ = -1;
    ListRowCounts counts_;
    int sortColumn_ = -1;
    int sortDirection_ = 1;
    std::array<int, 10> memoryColumn_;
    std::array<int, 10> memoryDirection_;
};
