// The find pane's four searches, apart from its window: the text search, the similar search
// around a reference stock, the filter of every stock by the ten lists, and the screening by
// the nine ranges; and the screening record with its presets, loaded from and written to the
// settings store.
//
// Each search fills the list through IFindList. The text search, the filter and the screening
// mark what they found (StockFlag::kFound), so that the tree's "検索結果" folder lists it
// again; the similar search marks nothing and leaves the last marks as they were.
//
// The reference stock follows the list's current row (SetReferenceStock, which never fills the
// list); a search keeps the reference it started with in a local, since showing the results and
// selecting a row hand the list's rows back to SetReferenceStock meanwhile.
//
// Threads: UI thread only. The queries run under the record lock held shared; the list is
// filled and messages are shown after it is let go.
#pragma once

#include <functional>
#include <string_view>

#include "data/universe/DocCom.h"
#include "data/universe/Screening.h"
#include "doc/BusyScope.h"
#include "views/core/FindFilter.h"
#include "views/core/FindPresets.h"

class CRegData;

// A similar search without a stock that may be its reference.
constexpr const char* kNoReferenceMessage = "有効な銘柄が選択されていません";

// Where the results go: the document's stock list.
class IFindList {
public:
    virtual ~IFindList() = default;
    // The list holds these stocks (CQuoDoc::ShowStockList: sorted, no row selected).
    virtual void ShowStockList(const StockList& stocks) = 0;
    // Selects the stock's row when the list shows it.
    virtual void SelectStock(CStock* stock) = 0;
};

class CFindSearch {
public:
    CFindSearch(CDocCom& universe, IFindList& list);
    CFindSearch(const CFindSearch&) = delete;
    CFindSearch& operator=(const CFindSearch&) = delete;

    // The busy cursor around the searches (the window passes wxBeginBusyCursor and its end).
    void SetBusyHook(BusyHook hook) { busy_ = std::move(hook); }

    // ---- Record and presets ----
    // Reads Window\FindView into the record (its values are the defaults).
    void LoadRecord(CRegData& settings);
    // The pane goes: the preset and, under "ユーザー設定", the form's values are kept, and the
    // whole record is written to Window\FindView. 0 when it could not be written.
    int SaveRecord(CRegData& settings, const ScreeningRanges& form);
    CScreening& Record() { return record_; }
    CFindPresets& Presets() { return presets_; }

    // ---- Reference stock ----
    // Nothing when the stock is the reference already; otherwise the reference is cleared and
    // the stock becomes it only when it may (IsReferenceStock).
    void SetReferenceStock(CStock* stock);
    CStock* ReferenceStock() const { return reference_; }
    // The similar search, when there is a reference (the find pane being shown).
    void RefreshSimilar();

    // ---- Searches ----
    // A change of the text field: with 2 bytes or more, the stocks whose code or name match,
    // marked and shown. False when the text searches nothing (the list stays).
    bool SearchText(std::string_view text);
    // The similar-search button: without a reference the user is told (kNoReferenceMessage).
    // The stocks of the reference's ratings are shown and the reference's row selected.
    void SearchSimilar();
    // The filter button: every stock becomes a candidate (the marks cleared), then Filter.
    void RunFilter(const FindConditions& conditions);
    // A list changed: the candidates are filtered again once a filter has run. False, nothing
    // done, before.
    bool ConditionsChanged(const FindConditions& conditions);
    // The screening button: the form's switches and bounds become the record's current
    // criteria; the stocks within every range switched on are marked and shown, the
    // reference's row selected.
    void Screen(const ScreeningRanges& form);

    const StockList& TextResults() const { return textResults_; }
    const StockList& SimilarResults() const { return similarResults_; }
    const StockList& Candidates() const { return candidates_; }
    const StockList& FilterResults() const { return filterResults_; }
    const StockList& ScreenResults() const { return screenResults_; }

private:
    void Filter(const FindConditions& conditions);
    void Busy(bool on) {
        if (busy_) busy_(on);
    }

    CDocCom& universe_;
    IFindList& list_;
    BusyHook busy_;
    StockList textResults_, similarResults_, candidates_, filterResults_, screenResults_;
    CScreening record_;
    CFindPresets presets_{record_};
    CStock* reference_ = nullptr;
};
