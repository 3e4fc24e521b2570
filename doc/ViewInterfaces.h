// What the document and the frame call of the main window's views. Each view implements its
// interface and registers with the document (CQuoDoc::SetTreeView and its twins) when its
// window is created, and unregisters before it is destroyed. Everything here runs on the UI
// thread. Until a view is built a placeholder stands in, or nothing is registered (the
// document then skips what it would have asked).
#pragma once

#include <cstdint>
#include <vector>

class CQuote;
class CStock;

// The folder tree.
class ITreeView {
public:
    virtual ~ITreeView() = default;
    // Kind 0-9 of the current folder, -1 when none is selected.
    virtual int CurrentKind() const = 0;
    // Its number within the kind (0 the kind's root), -1 when none is selected.
    virtual int CurrentFolderNumber() const = 0;
    // Selects the folder, which fills the list.
    virtual void SelectFolder(int kind, int number) = 0;
    // Writes the folder files (only what changed unless forced); false when one could not be
    // written (the user has been told).
    virtual bool SaveTree(bool force) = 0;
    virtual bool HasFocus() const = 0;
};

// Row counts of the status bar (the list's UpdateRowCounts).
struct ListRowCounts {
    int total = 0;
    int selected = 0;  // selected rows that are not summary rows
    int rising = 0;
    int falling = 0;
    int unchanged = 0;
    int noTrade = 0;
};

// The stock list.
class IListView {
public:
    virtual ~IListView() = default;
    // Drawing is suspended between these (they nest).
    virtual void SuspendDrawing() = 0;
    virtual void ResumeDrawing() = 0;
    // Empties the list, ready for `rows` rows; ResetListSort forgets the sort state.
    virtual void ResetList(int rows) = 0;
    virtual void ResetListSort() = 0;
    // Appends a row; false when it could not be added.
    virtual bool AddItem(CQuote* row) = 0;
    // Inserts a row into the shown list; false when it was not inserted.
    virtual bool InsertItem(CQuote* row) = 0;
    virtual void DeleteItem(CQuote* row) = 0;
    virtual void SortItems() = 0;
    // Selects and focuses the first non-summary row holding the record.
    virtual void SelectItem(CQuote* row) = 0;
    virtual void RefreshItem(CQuote* row) = 0;
    virtual void RefreshAllRows(bool redraw) = 0;
    virtual void RefreshSummaryRows() = 0;
    virtual void UpdateRowCounts() = 0;
    virtual ListRowCounts RowCounts() const = 0;
    virtual int GetSelectedCount() const = 0;
    virtual CStock* GetCurrentStock() const = 0;
    virtual void AutoSizeColumns() = 0;
    virtual void TakeFocus() = 0;
    virtual bool HasFocus() const = 0;

    // Showing one stock (the time-series import).
    // The stock of the first non-summary row of that code, null when none.
    virtual CStock* FindStockByCode(const char* code) const = 0;
    // Appends a row of the list's own for the stock; null when none was added.
    virtual CQuote* AddStock(CStock* stock) = 0;
    // Selects and focuses the first non-summary row of the stock; 1 when it did, 0 when the list
    // holds no row of it.
    virtual int SelectStock(CStock* stock) = 0;

    // The folder display (the document fills the list by folder and sheet).
    // Appends a holding row for a stock with positions or a summary record; null when none.
    virtual CQuote* AddHolding(CStock* stock) = 0;
    // The focused row, null when none.
    virtual CQuote* GetCurrentItem() const = 0;
    // The header follows the sheet now chosen (redraw: repaint at once).
    virtual void RebuildColumns(bool redraw) = 0;
    // The sheet the pane remembers for folder kind 0-9.
    virtual uint32_t RememberedSheet(int kind) const = 0;
    // The pane's sheet tabs for the kind and the shown folder's number.
    virtual void FillTabs(int kind, int folder) = 0;
};

// A pane's tab strip (tree, list, form and chart tabs), sized by the frame's tab commands.
class ITabPane {
public:
    virtual ~ITabPane() = default;
    virtual void SetTabSize(int step) = 0;
};

// The chart view, as far as the shell calls it.
class IChartView {
public:
    virtual ~IChartView() = default;
    // The chart tab shown: 0 none, 1-3 daily, weekly, monthly, 4 the multi-chart screen, 5 and
    // above the other screens.
    virtual int CurrentKind() const = 0;
    virtual void ReloadPeriod(int period, CStock* stock) = 0;
    virtual void RedrawAll() = 0;
    // Every pane of the multi-chart screen (kind 4) reads its data again. The chart view
    // overrides it; until then the view is redrawn.
    virtual void ReloadPanes() { RedrawAll(); }
    // The form's calendar moved to another month: with a stock shown the panes reload and
    // start the chart updates they need.
    virtual void RelayoutMultiStock() {}
    // The chart tabs' next and previous tab (the form's and the list's Right and Left keys).
    virtual void NextTab() {}
    virtual void PrevTab() {}
};

// The stock form beside the list (its information page and its event page).
class IFormView {
public:
    virtual ~IFormView() = default;
    // The stock shown; null shows the empty form.
    virtual void SetStock(CStock* stock) = 0;
    virtual bool IsCalendarShown() const = 0;
    virtual void ShowCalendar(bool show) = 0;
    // Focuses the code entry and selects its whole text.
    virtual void FocusCodeEntry() = 0;
    // Focuses the memo box and selects its whole text.
    virtual void FocusMemo() = 0;
    // Repaints with the colour set now stored.
    virtual void RefreshColors() = 0;
    virtual bool HasFocus() const = 0;
};

// The open time-series import window.
class IImportDialog {
public:
    virtual ~IImportDialog() = default;
    virtual void SetStock(CStock* stock) = 0;
};
