// What the document and the frame call of the main window's views. Each view implements its
// interface and registers with the document (CQuoDoc::SetTreeView and its twins) when its
// window is created, and unregisters before it is destroyed. Everything here runs on the UI
// thread. Until a view is built a placeholder stands in, or nothing is registered (the
// document then skips what it would have asked).
#pragma once

#include <cstdint>
#include <vector>

#include "doc/ChartViewSnapshot.h"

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
    // Deselects every row; the focus stays where it is.
    virtual void ClearSelection() = 0;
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

// The chart view and the chart tab view around it, as the document, the commands, the dialogs
// and the list call them. Chart kinds: 0 finance, 1 daily, 2 weekly, 3 monthly. UI thread only;
// the chart workers read a Snapshot taken when their run starts.
class IChartView {
public:
    virtual ~IChartView() = default;

    // ---- What is shown ----
    // The chart tab shown: 0 finance, 1-3 daily, weekly, monthly, 4 the multi-chart screen.
    // The document, the links and the workers read it as the kind.
    virtual int CurrentKind() const = 0;
    // Shows up to four list rows, the focused one at `focused`; rows after the first only while
    // Shift or Ctrl is held. No rows clears every pane.
    virtual void ShowStocks(int focused, const std::vector<CQuote*>& rows) = 0;
    // The shown stocks in slot order.
    virtual std::vector<CStock*> GetShownStocks() const = 0;
    virtual ChartViewSnapshot Snapshot() const = 0;
    // Several panes on screen (the multi-chart or the multi-stock screen).
    virtual bool IsMultiScreen() const = 0;

    // ---- Reloads ----
    // New bars of a period (1-4) were stored for the stock: the panes showing it read them.
    virtual void ReloadPeriod(int period, CStock* stock) = 0;
    // Every pane reads its stock again (RedrawAll and Refresh are the same).
    virtual void ReloadPanes() = 0;
    void RedrawAll() { ReloadPanes(); }
    void Refresh() { ReloadPanes(); }
    // The form's lists or calendar changed: with a stock shown the panes reload and start the
    // chart update they need.
    virtual void RelayoutMultiStock() = 0;
    // Starts the chart update when the first shown stock's chart of the current kind is missing
    // or thin and automatic chart update is on.
    virtual void UpdateIfChartMissing() = 0;

    // ---- Kind and arrangement ----
    // arrangement -1 the single chart, 0-4 the multi-chart layouts.
    virtual void SelectKind(int kind, int arrangement) = 0;
    virtual void SetArrangement(int arrangement) = 0;
    // The kind of multi-chart pane 0-3 (stored).
    virtual void SetMultiKind(int pane, int kind) = 0;

    // ---- Chart settings (each stored) ----
    virtual void SetChartArea2(int value) = 0;
    virtual void SetChartSignal(int value) = 0;
    // The volume-signal setting the view holds (non-zero: the marks are shown).
    virtual int SignalMode() const = 0;
    // The next event-mark mode; EventMode tells which it is.
    virtual void CycleChartEvent() = 0;
    virtual int EventMode() const = 0;
    virtual void SetChartBackColor(int value) = 0;
    virtual void SetChartShadow(int value) = 0;
    virtual void SetChartStripe(int value) = 0;
    // The chart dialogs, for kinds 1-3.
    virtual void RecolorKind(int kind) = 0;
    virtual void RecalculateKind(int kind) = 0;
    virtual void ReloadKind(int kind) = 0;

    // ---- The chart tab view and its chart bar ----
    // The tab strip comes with the chart tabs; until then these do nothing.
    virtual void SelectTab(int /*tab*/) {}
    virtual void NextTab() {}
    virtual void PrevTab() {}
    // The chart bar shows or drops the labels beside its pictures, as the stored `Bar` says.
    virtual void SetChartBarText() {}
    // The bar's overlay button of line type 0-6 is pressed (other values change nothing).
    virtual void CheckLineTypeButton(int /*lineType*/) {}
    // The bar's event button shows EventMode.
    virtual void CheckEventButton() {}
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
