/*
 * Builds the rows of the notified-stocks window and keeps them sorted. Update gathers the stocks
 * with a notify signal into hits_, Refill turns these into display rows, and Sort reorders the
 * rows by a column position. hits_ outlives a refill, so switching the display-once option can
 * bring back rows it had left out. The sort column and direction are shared by every model object,
 * and records are read for rows and sort keys under the shared record lock.
 */
#include "dialogs/core/ExtractModel.h"

#include <algorithm>
#include <string_view>

#include "data/lists/ListColumn.h"
#include "data/settings/RegData.h"
#include "data/stock/Alarm.h"
#include "data/stock/Stock.h"
#include "platform/RecordLock.h"
#include "views/core/ListHeader.h"

namespace extract {

namespace {

constexpr std::string_view kLastEquityCode = "9Y9Y";

// Collects the list columns flagged kNotified in table order, stopping when the array is full; a
// position in this window is an index into the result.
std::array<int, kColumnCount> MarkedColumns() {
    std::array<int, kColumnCount> out{};
    size_t n = 0;
    for (int c = 0; c < kListColumnCount && n < out.size(); ++c)
        if (kListColumns[c].flags & ListColumnMark::kNotified) out[n++] = c;
    return out;
}

// The value a position sorts by, largest first unless said.
int64_t SortValue(const CStock& s, int position) {
    switch (position) {
        case 1:
            return s.funda.signalGrade;
        case 2:
            return s.funda.score;
        case 3:
            return s.market;
        case 4:
            return s.sector;
        case 5:
            return s.price;
        case 6:
            return s.change;
        case 7:
            return s.changeRatio;
        case 8:
            return s.rangeRatio;
        case 9:
            return s.funda.turnoverRatio;
        default:
            return 0;
    }
}

int Sign(int64_t v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

}  // namespace

const std::array<int, kColumnCount>& Columns() {
    static const std::array<int, kColumnCount> columns = MarkedColumns();
    return columns;
}

// The default width is that of the column's sample text plus 28, handed to the settings along with
// the list column's own number, not the position.
int ColumnWidth(CRegData& settings, int position, const ITextMeasurer& measurer) {
    if (position < 0 || position >= kColumnCount) return 0;
    const int column = Columns()[static_cast<size_t>(position)];
    return settings.GetListViewWidth(column,
                                     measurer.TextWidth(kListColumns[column].widthSample) + 28);
}

// The sign of change picks the group and r the step within it: change > 0 with r = 250 gives 9,
// change < 0 with r = -250 gives 16. An unchanged stock gets 2, or 3 for an equity without volume.
int RowIcon(int change, int r, int volume, bool equity, int colorSet) {
    int icon = 0;
    if (change > 0) {
        icon = r < 100    ? 7
               : r < 200  ? 8
               : r < 300  ? 9
               : r < 400  ? 10
               : r < 500  ? 11
               : r < 1000 ? 12
                          : 13;
    } else if (change < 0) {
        icon = r > -100    ? 14
               : r > -200  ? 15
               : r > -300  ? 16
               : r > -400  ? 17
               : r > -500  ? 18
               : r > -1000 ? 19
                           : 20;
    } else {
        icon = volume <= 0 && equity ? 3 : 2;
    }
    // The second colour set lies 18 further on, so 9 becomes 27; icons 2 and 3 are shared by both
    // sets.
    if (colorSet == 1 && icon > 6) icon += 18;
    return icon;
}

// Reads the record, so Sort calls it under the lock; the key then stands on its own. Codes above
// kLastEquityCode in string order count as outside, for positions 5 and 6 alone.
SortKey MakeSortKey(const CStock& s, int position) {
    SortKey key;
    key.code = s.code;
    key.value = SortValue(s, position);
    key.outside = (position == 5 || position == 6) && key.code > kLastEquityCode;
    return key;
}

// Direction 1 means ascending for the code, market and sector, and largest first for the other
// positions. Sign reduces the 64-bit difference to -1, 0 or 1 instead of cutting it down to an
// int.
int CompareSortKeys(const SortKey& a, const SortKey& b, int position, int direction) {
    const int dir = direction < 0 ? -1 : 1;
    switch (position) {
        case 0:
            return dir * a.code.compare(b.code);
        case 3:
        case 4:
            return dir * Sign(a.value - b.value);
        case 5:
        case 6:
            // Outside rows go to the bottom whichever way the column is sorted, in ascending code
            // order among themselves, so dir is left out here.
            if (a.outside || b.outside) {
                if (a.outside != b.outside) return a.outside ? 1 : -1;
                return a.code.compare(b.code);
            }
            return dir * Sign(b.value - a.value);
        case 1:
        case 2:
        case 7:
        case 8:
        case 9:
            return dir * Sign(b.value - a.value);
        default:
            return 0;
    }
}

int CompareRows(const CStock& a, const CStock& b, int position, int direction) {
    return CompareSortKeys(MakeSortKey(a, position), MakeSortKey(b, position), position, direction);
}

}  // namespace extract

namespace {

// One state for every window of the program.
int gSortColumn = -1;
int gSortDirection = 1;

}  // namespace

CExtractModel::CExtractModel(CRegData& settings, plat::RecordLock& lock)
    : settings_(settings), lock_(lock) {}

void CExtractModel::LoadSettings() {
    displayOnce_ = settings_.GetOnceMode(1) != 0;
    popup_ = settings_.GetPopup(1) != 0;
    sound_ = settings_.GetAlarmSound(1) != 0;
}

int CExtractModel::SortColumn() {
    return gSortColumn;
}

int CExtractModel::SortDirection() {
    return gSortDirection;
}

void CExtractModel::SetSortState(int position, int direction) {
    gSortColumn = position;
    gSortDirection = direction < 0 ? -1 : 1;
}

// Mode 1 ignores both the display-once and the popup setting and shows the window even with no
// rows. In other modes an empty result or a disabled popup returns early, with the rows filled but
// unsorted; playSound is already decided by then. A shown window starts sorted by position 9,
// largest first.
CExtractModel::UpdateResult CExtractModel::Update(const std::vector<CStock*>& stocks, int mode) {
    hits_.clear();
    for (CStock* stock : stocks)
        if (stock != nullptr && (stock->alarm.Signal() & AlarmBit::kNotifyMask) != 0)
            hits_.push_back(stock);
    UpdateResult result;
    result.count = Refill(mode == 1 ? false : displayOnce_);
    result.playSound = result.count > 0 && sound_;
    if (mode != 1 && (result.count == 0 || !popup_)) return result;
    result.show = true;
    SetSortState(9, 1);
    Sort();
    return result;
}

int CExtractModel::Refill(bool skipSeen) {
    // The new rows follow the order of hits_, so the former sort no longer describes them.
    SetSortState(-1, 1);
    const int colorSet = settings_.GetColorSet();
    size_t n = 0;
    {
        plat::SharedRecordLock lock(lock_);
        for (CStock* stock : hits_) {
            const int signal = stock->alarm.Signal();
            // Tested again because a signal may have been cleared since Update gathered hits_, for
            // instance before SetDisplayOnce refills.
            if ((signal & AlarmBit::kNotifyMask) == 0) continue;
            if (skipSeen && (signal & AlarmBit::kSeen) != 0) continue;
            // Rows are reused from one refill to the next: their texts keep their buffers.
            if (n == rows_.size()) rows_.push_back(std::make_unique<ExtractRow>());
            FillRow(*rows_[n++], stock, colorSet);
        }
    }
    rows_.resize(n);
    status_ = std::to_string(n) + " 銘柄ヒットしました";
    return RowCount();
}

void CExtractModel::FillRow(ExtractRow& row, CStock* stock, int colorSet) {
    row.stock = stock;
    row.icon = extract::RowIcon(stock->change, stock->changeRatio, stock->volume, stock->IsEquity(),
                                colorSet);
    row.bold = stock->HasOpenPosition() || stock->HasFlag(StockFlag::kWatch);
    for (size_t i = 0; i < row.texts.size(); ++i)
        row.texts[i].assign(stock->GetColumnText(extract::Columns()[i]));
}

void CExtractModel::SetDisplayOnce(bool on) {
    displayOnce_ = on;
    settings_.SetOnceMode(on ? 1 : 0);
    Refill(on);
}

// A second click on the same column reverses it; another column starts with direction 1.
void CExtractModel::ColumnClick(int position) {
    if (position == gSortColumn)
        SetSortState(position, -gSortDirection);
    else
        SetSortState(position, 1);
    Sort();
}

void CExtractModel::Sort() {
    if (gSortColumn < 0) return;
    const int position = gSortColumn, direction = gSortDirection;
    // Each row's key read once, then sorted side by side: the records are not visited again.
    std::vector<std::pair<extract::SortKey, size_t>> keys;
    keys.reserve(rows_.size());
    {
        // The lock covers the reading of the keys; sorting and moving rows work on the model's own
        // data.
        plat::SharedRecordLock lock(lock_);
        for (size_t i = 0; i < rows_.size(); ++i)
            keys.emplace_back(extract::MakeSortKey(*rows_[i]->stock, position), i);
    }
    // Stable, so rows with equal keys keep the order they had before the click.
    std::stable_sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        return extract::CompareSortKeys(a.first, b.first, position, direction) < 0;
    });
    std::vector<std::unique_ptr<ExtractRow>> sorted;
    sorted.reserve(rows_.size());
    // Moves the pointers, so the ExtractRow objects stay where they are; each index occurs once in
    // keys, so no row is moved twice.
    for (const auto& key : keys) sorted.push_back(std::move(rows_[key.second]));
    rows_ = std::move(sorted);
}

// Marks the whole of hits_, including stocks without a row. A later Refill with skipSeen leaves
// them out as long as the mark stays.
void CExtractModel::MarkShown() {
    for (CStock* stock : hits_) stock->alarm.AddSignal(AlarmBit::kSeen);
}

CStock* CExtractModel::StockOf(int row) const {
    return row >= 0 && row < RowCount() ? rows_[static_cast<size_t>(row)]->stock : nullptr;
}
