/*
 * Runs the find pane's searches on the universe and hands their results to the list, each search
 * keeping its own result list between runs. RunFilter gathers the candidates, and
 * ConditionsChanged filters that same set again; both end in Filter. The screening record is read
 * by LoadRecord, changed by the presets and Screen, and written by SaveRecord.
 */
#include "views/core/FindSearch.h"

#include <algorithm>
#include <string>

#include "data/common/MessageBox.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "platform/RecordLock.h"

namespace {

// Only adds the mark; stocks outside the list keep theirs. Callers hold the record lock.
void Mark(const StockList& stocks) {
    for (CStock* s : stocks) s->SetFlags(StockFlag::kFound);
}

bool Holds(const StockList& stocks, const CStock* stock) {
    return std::find(stocks.begin(), stocks.end(), stock) != stocks.end();
}

}  // namespace

CFindSearch::CFindSearch(CDocCom& universe, IFindList& list) : universe_(universe), list_(list) {}

void CFindSearch::LoadRecord(CRegData& settings) {
    settings.GetFindView(record_);
}

int CFindSearch::SaveRecord(CRegData& settings, const ScreeningRanges& form) {
    // Must come before the write, since it puts the chosen type and the user's preset into
    // record_.
    presets_.Finish(form);
    return settings.SetFindView(record_);
}

void CFindSearch::SetReferenceStock(CStock* stock) {
    if (stock == reference_) return;
    // Null or an unsuitable stock leaves no reference.
    reference_ = IsReferenceStock(stock) ? stock : nullptr;
}

void CFindSearch::RefreshSimilar() {
    // The test keeps SearchSimilar from showing its message when there is no reference.
    if (reference_) SearchSimilar();
}

bool CFindSearch::SearchText(std::string_view text) {
    const std::string cut = CutFindText(text);
    // A text too short returns before textResults_ is cleared, so the earlier results stay.
    if (!SearchesText(cut)) return false;
    BusyScope busy(busy_);
    textResults_.clear();
    {
        plat::SharedRecordLock lock(universe_.RecordLock());
        universe_.SearchStocks(cut.c_str(), &textResults_, kRefresh);
        Mark(textResults_);
    }
    list_.ShowStockList(textResults_);
    return true;
}

void CFindSearch::SearchSimilar() {
    CStock* const reference = reference_;
    if (!reference) {
        MessageBoxOk(kNoReferenceMessage);
        return;
    }
    BusyScope busy(busy_);
    similarResults_.clear();
    {
        plat::SharedRecordLock lock(universe_.RecordLock());
        universe_.GetSimilarStocks(reference, similarResults_);
    }
    list_.ShowStockList(similarResults_);
    if (Holds(similarResults_, reference)) list_.SelectStock(reference);
}

void CFindSearch::RunFilter(const FindConditions& conditions) {
    BusyScope busy(busy_);
    candidates_.clear();
    {
        plat::SharedRecordLock lock(universe_.RecordLock());
        universe_.GetAllStocks(candidates_, kRefresh);
    }
    // Filter takes the record lock itself, so it is called after the block above has released it.
    Filter(conditions);
}

bool CFindSearch::ConditionsChanged(const FindConditions& conditions) {
    // Empty also when the last run gathered no stocks.
    if (candidates_.empty()) return false;
    BusyScope busy(busy_);
    Filter(conditions);
    return true;
}

void CFindSearch::Filter(const FindConditions& conditions) {
    {
        plat::SharedRecordLock lock(universe_.RecordLock());
        // FilterStocks empties filterResults_ itself, so no clear is needed here.
        FilterStocks(candidates_, conditions, filterResults_);
    }
    list_.ShowStockList(filterResults_);
}

void CFindSearch::Screen(const ScreeningRanges& form) {
    CStock* const reference = reference_;
    BusyScope busy(busy_);
    // Changes the current criteria only; the user's preset is stored by CFindPresets.
    record_.current = form;
    screenResults_.clear();
    {
        plat::SharedRecordLock lock(universe_.RecordLock());
        universe_.Screen(record_.current, screenResults_);
        Mark(screenResults_);
    }
    list_.ShowStockList(screenResults_);
    if (reference && Holds(screenResults_, reference)) list_.SelectStock(reference);
}
