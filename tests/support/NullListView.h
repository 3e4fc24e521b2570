// A list view that shows nothing and answers with nothing: fakes derive from it and override
// only what their test asks of the list.
#pragma once

#include "doc/ViewInterfaces.h"

// Answers list calls without a window or any stored rows: pointers come back null, numbers 0 or
// -1, and the drawing, sorting and selection calls return at once. The object keeps no state, so
// calls may come in any order and none changes a later answer.
class NullListView : public IListView {
public:
    CStock* FindStockByCode(const char*) const override { return nullptr; }
    CQuote* AddStock(CStock*) override { return nullptr; }
    int SelectStock(CStock*) override { return -1; }
    CQuote* AddHolding(CStock*) override { return nullptr; }
    CQuote* GetCurrentItem() const override { return nullptr; }
    void RebuildColumns(bool) override {}
    uint32_t RememberedSheet(int) const override { return 0; }
    void FillTabs(int, int) override {}
    void SuspendDrawing() override {}
    void ResumeDrawing() override {}
    void ResetList(int) override {}
    void ResetListSort() override {}
    // Reports success although nothing is stored, so the caller takes its normal path;
    // GetCurrentItem still gives null and GetSelectedCount still gives 0 afterwards.
    bool AddItem(CQuote*) override { return true; }
    bool InsertItem(CQuote*) override { return true; }
    void DeleteItem(CQuote*) override {}
    void SortItems() override {}
    void SelectItem(CQuote*) override {}
    void ClearSelection() override {}
    void RefreshItem(CQuote*) override {}
    void RefreshAllRows(bool) override {}
    void RefreshSummaryRows() override {}
    void UpdateRowCounts() override {}
    ListRowCounts RowCounts() const override { return {}; }
    int GetSelectedCount() const override { return 0; }
    CStock* GetCurrentStock() const override { return nullptr; }
    void AutoSizeColumns() override {}
    void TakeFocus() override {}
    bool HasFocus() const override { return false; }
};
