/*
 * Keeps the rows behind the stock list: fills, refreshes, selects, sorts and counts them. SetView
 * comes first, ResetList then rebuilds the header, and AddItem renders a record into cell texts
 * and colouring facts through FillRow. Later updates find their rows by record or stock and report
 * row indexes to repaint. Code that adds, removes or reorders rows must keep focus_ and anchor_ on
 * their rows and set stockRowsStale_, because all three depend on row positions. Filling and
 * refreshing run under the universe's shared record lock.
 */
#include "views/core/ListModel.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstring>
#include <string_view>
#include <unordered_set>

#include "data/lists/Quote.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/RecordLock.h"
#include "views/core/ListSort.h"

namespace {

using namespace ListCol;

// State bits of a stock being updated: queued, chart busy, and a third no worker sets.
constexpr uint32_t kUpdateStateBits = 0x70;
// A subset of the bits above: 0x10 alone gives update image 0, while 0x20 or 0x40 gives image 1.
constexpr uint32_t kUpdateBusyBits = 0x60;
// Rows that stand for no stock of their own to update.
constexpr uint32_t kNotCollected = RowFlag::kSummaryMask | RowFlag::kPlaceholder;

const std::string kNoText = "---";

// The first matching flag decides. Null means the row is no captioned total, and FirstCellText
// goes on to its other choices.
const char* SummaryCaption(uint32_t flags) {
    if (flags & RowFlag::kSumOpen) return "合計 【含み損益】";
    if (flags & RowFlag::kSumSettled) return "合計 【実現損益】";
    if (flags & RowFlag::kSumTotal) return "合計 【損益】";
    if (flags & RowFlag::kAllOpen) return "全体 【含み損益】";
    if (flags & RowFlag::kAllSettled) return "全体 【実現損益】";
    if (flags & RowFlag::kAllTotal) return "全体 【損益】";
    return nullptr;
}

int SignImage(int64_t v, int plus, int minus, int zero) {
    return v > 0 ? plus : (v < 0 ? minus : zero);
}

// The image of a stock row by the day's change.
int QuoteImage(const CStock& s) {
    if (s.HasFlag(StockFlag::kError)) return 4;
    // Each step passed moves one image further: a rise of 250 passes 100 and 200 and gives 9, a
    // fall of 250 gives 16. Rises use 7 to 13, falls 14 to 20.
    static const int kSteps[] = {100, 200, 300, 400, 500, 1000};
    if (s.change > 0) {
        int i = 0;
        while (i < 6 && s.changeRatio >= kSteps[i]) ++i;
        return 7 + i;
    }
    if (s.change < 0) {
        int i = 0;
        while (i < 6 && s.changeRatio <= -kSteps[i]) ++i;
        return 14 + i;
    }
    // An unchanged equity without volume gets its own image, apart from one that traded and closed
    // level.
    return s.volume <= 0 && s.IsEquity() ? 3 : 2;
}

// The ratio a stock row's cell scales by, in the units of the bands (1/100 000 for the stock's
// own ratios, the notification state's and the fundamentals' as they keep them).
int StockCellRatio(const CStock& s, int column) {
    // The stock's own ratios are kept in 1/10 000 and multiplied by ten: 250 becomes 2500, which
    // is 2.5 percent in both units. Alarm distances and fundamentals pass through as they are.
    // Columns not listed are coloured by the day's change.
    switch (column) {
        case Open:
            return s.gapRatio * 10;
        case High:
        case RatioH:
            return s.highPrevRatio * 10;
        case Low:
        case RatioL:
            return s.lowPrevRatio * 10;
        case RatioS:
            return s.openRatio * 10;
        case RatioT:
            return s.highRatio * 10;
        case RatioB:
            return s.lowRatio * 10;
        case Ask:
            return s.askRatio * 10;
        case Bid:
            return s.bidRatio * 10;
        case Basis:
        case BsRatio:
            return s.alarm.BaseDistance();
        case TargetSell:
        case SellRatio:
            return s.alarm.UpperDistance();
        case TargetBuy:
        case BuyRatio:
            return s.alarm.LowerDistance();
        case SpareUp:
            return s.funda.upperAlpha;
        case SpareMid:
            return s.funda.alpha;
        default:
            return s.changeRatio * 10;
    }
}

bool DateReached(int y, int m, int d, int today) {
    // Packing the parts as 20240507 makes dates compare as plain numbers, so today must be packed
    // the same way. A date with any part zero counts as unset and is not reached.
    return y != 0 && m != 0 && d != 0 && y * 10000 + m * 100 + d <= today;
}

bool CellInverted(const CQuote& r, const CStock* s, int column, int today) {
    // Without a stock the signal is 0, so the alarm columns stay normal and the date columns still
    // work from the row's record.
    const int signal = s ? s->alarm.Signal() : 0;
    switch (column) {
        case High:
        case RatioH:
            return signal & AlarmBit::kHighRatio;
        case Low:
        case RatioL:
            return signal & AlarmBit::kLowRatio;
        case RatioM:
            return signal & AlarmBit::kRangeRatio;
        case Volume:
            return signal & AlarmBit::kVolume;
        case BsRatio:
            return signal & AlarmBit::kBand;
        case TargetSell:
            return signal & AlarmBit::kUpperTarget;
        case TargetBuy:
            return signal & AlarmBit::kLowerTarget;
        case BuyDate:
            // A margin sale is checked by its buy date and a long position by its sell date. The
            // cell inverts on that day itself and stays so afterwards.
            return r.kind == FolioKind::kMarginSell &&
                   DateReached(r.buyYear, r.buyMonth, r.buyDay, today);
        case SellDate:
            return r.IsLongPosition() && DateReached(r.sellYear, r.sellMonth, r.sellDay, today);
        case Eat:
            // A limit of zero means none is set. The comparison is strict: a limit of 500 inverts
            // at a price of 501 but not at 500.
            return s && r.takeProfit != 0 && r.takeProfit < s->price;
        case Cut:
            return s && r.stopLoss != 0 && r.stopLoss > s->price;
        default:
            return false;
    }
}

bool RowBold(const CQuote& r) {
    const CStock* s = r.stock;
    if (r.IsSummary()) return true;
    // The tests run from special to general, because a holding row carries the stock-row flag as
    // well. A row of open holdings stays plain; one of all holdings is bold while shares are still
    // open.
    if (r.HasFlag(RowFlag::kHoldOpen | RowFlag::kHoldAll))
        return r.HasFlag(RowFlag::kHoldAll) && s && s->Positions().openTotals.shares > 0;
    if (r.HasFlag(RowFlag::kPosition | RowFlag::kHistory)) return false;
    if (r.HasFlag(RowFlag::kWatch)) return s && s->Positions().openTotals.shares >= 1;
    return s && (s->HasOpenPosition() || s->HasFlag(StockFlag::kWatch));
}

int StickyColor(const CStock* s) {
    if (!s) return 0;
    // When a stock carries several of these flags, the highest number wins.
    if (s->HasFlag(StockFlag::kFusen3)) return 3;
    if (s->HasFlag(StockFlag::kFusen2)) return 2;
    if (s->HasFlag(StockFlag::kFusen1)) return 1;
    return 0;
}

bool IsHistoryCash(const CQuote& r) {
    // A history row whose code is not four CP932 bytes long is treated as a cash movement, and its
    // first cell shows the memo instead of a stock name.
    return r.HasFlag(RowFlag::kHistory) && plat::Cp932Length(r.code) != 4;
}

bool Remembers(int kind) {
    // The range test also guards the memory arrays, which are indexed by kind. Kinds 1 and 3 sort
    // by the current state and leave no memory.
    return kind >= 0 && kind <= 9 && kind != 1 && kind != 3;
}

}  // namespace

CListModel::CListModel(CDocCom& universe) : universe_(universe) {
    // Column -1 means unsorted and direction 1 is the starting direction. Kinds 5, 6 and 7 begin
    // with a date column instead.
    memoryColumn_.fill(-1);
    memoryDirection_.fill(1);
    memoryColumn_[5] = memoryColumn_[7] = Date;
    memoryColumn_[6] = BuyDate;
    today_ = plat::Clock().Now().Ymd();
}

CListModel::~CListModel() = default;

// Changes no rows or columns by itself; ResetList or RebuildColumns has to follow before the new
// view shows.
void CListModel::SetView(int kind, int folder, uint32_t sheet) {
    kind_ = kind;
    folder_ = folder;
    sheet_ = sheet;
    // Kept apart from sheet_ so that it outlives a switch to another kind; AddHolding reads it to
    // choose between open and all holdings.
    if (kind == 5) assetSheet_ = sheet;
}

// ---- Filling ----

void CListModel::ResetList(int count) {
    // The clearing empties the header too, so the columns have to be inserted after it. The date
    // is taken anew because rows filled next compare their dates with it.
    ClearList();
    today_ = plat::Clock().Now().Ymd();
    InsertColumns();
    if (count > 0) rows_.reserve(static_cast<size_t>(count));
}

void CListModel::InsertColumns() {
    header_ = BuildListHeader(kind_, sheet_, folder_, masks_);
}

bool CListModel::AddItem(CQuote* record) {
    if (!record) return false;
    ListRow row;
    row.record = record;
    // With this flag the row becomes the owner and deletes the record when it goes. Such a record
    // must come from new and have no other owner.
    if (record->HasFlag(RowFlag::kListOwned)) row.owned.reset(record);
    {
        // Only reading the record needs the lock; the row is appended after it is released.
        plat::SharedRecordLock lock(universe_.RecordLock());
        FillRow(row);
    }
    rows_.push_back(std::move(row));
    stockRowsStale_ = true;
    return true;
}

// Both callers pass kListOwned; without it the released record would have no owner and leak. The
// returned pointer is valid as long as its row exists.
CQuote* CListModel::AddOwned(CStock* stock, uint32_t flags) {
    if (!stock) return nullptr;
    auto record = std::make_unique<CQuote>();
    record->stock = stock;
    record->code = stock->code;
    record->flags = flags | (stock->IsSummaryRecord() ? RowFlag::kSummaryRecord : 0);
    CQuote* raw = record.release();  // the row owns it from here (flag 0x1)
    AddItem(raw);
    return raw;
}

CQuote* CListModel::AddStock(CStock* stock) {
    return AddOwned(stock, RowFlag::kListOwned | RowFlag::kStockRow);
}

CQuote* CListModel::AddHolding(CStock* stock) {
    // The flag chosen here later tells FillRow which totals give the row's ratio and RowBold
    // whether the row can be bold.
    const uint32_t hold =
        assetSheet_ == ListSheet::kHolding ? RowFlag::kHoldOpen : RowFlag::kHoldAll;
    return AddOwned(stock, RowFlag::kListOwned | RowFlag::kStockRow | hold);
}

int CListModel::RowImage(const CQuote& r) const {
    const CStock* s = r.stock;
    const bool summary = r.IsSummary();
    // A running update takes precedence over the profit and quote images, except on totals.
    if (!summary && s && (s->Flags() & kUpdateStateBits))
        return (s->Flags() & kUpdateBusyBits) ? 1 : 0;
    int image = -1;
    if (kind_ == 5) {
        // The holding sheet judges by the profit on open positions, other sheets by the profit
        // over all. Images 23, 24 and 6 mark a stock still held, 21, 22 and 5 a closed one or a
        // total.
        const bool open = sheet_ == ListSheet::kHolding;
        const int64_t profit =
            !s ? 0 : (open ? s->Positions().openTotals.profit : s->Positions().allTotals.profit);
        if (summary)
            image = SignImage(profit, 21, 22, 5);
        else if (open || (s && s->HasOpenPosition()))
            image = SignImage(profit, 23, 24, 6);
        else
            image = SignImage(profit, 21, 22, 5);
    } else if (kind_ == 6) {
        if (summary || r.kind == FolioKind::kSettled)
            image = SignImage(r.netProfit, 21, 22, 5);
        else
            image = SignImage(r.netProfit, 23, 24, 6);
    } else if (kind_ == 7) {
        if (summary)
            image = SignImage(r.amount, 21, 22, 5);
        else
            image = r.kind == HistKind::kPurchase ? 22 : (r.kind == HistKind::kSale ? 21 : 5);
    } else if (s) {
        image = QuoteImage(*s);
    }
    // Colour set 1 has its own copies 18 places further on, so 7 becomes 25 and 24 becomes 42.
    // Images up to 6 are common to both sets.
    if (image > 6 && colorSet_ == 1) image += 18;
    return image;
}

std::string_view ListRowTexts::operator[](size_t i) const {
    assert(i < count_);
    // Each text starts where the one before it ends. For "AB", "" and "C" the ends are 2, 2 and 3,
    // so the second text is empty. The view points into the block and is invalid after the next
    // Assign.
    const uint32_t begin = i == 0 ? 0 : Ends()[i - 1];
    return std::string_view(Chars() + begin, Ends()[i] - begin);
}

void ListRowTexts::Assign(const std::string_view* texts, size_t count) {
    size_t chars = 0;
    for (size_t i = 0; i < count; ++i) chars += texts[i].size();
    if (count == 0) {
        block_.reset();
        count_ = 0;
        return;
    }
    assert(chars <= UINT32_MAX && count <= UINT32_MAX);
    // One allocation holds the end offsets followed by the characters. The offsets come first
    // because the block's start is aligned for uint32_t, while the end of the characters may not
    // be.
    auto block = std::make_unique_for_overwrite<char[]>(count * sizeof(uint32_t) + chars);
    auto* ends = reinterpret_cast<uint32_t*>(block.get());
    char* out = block.get() + count * sizeof(uint32_t);
    uint32_t end = 0;
    for (size_t i = 0; i < count; ++i) {
        // An empty view may have a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!texts[i].empty()) std::memcpy(out + end, texts[i].data(), texts[i].size());
        end += static_cast<uint32_t>(texts[i].size());
        ends[i] = end;
    }
    block_ = std::move(block);  // after the copy: a text may lie in the old block
    count_ = static_cast<uint32_t>(count);
}

// A text of another length shifts all that follow, so the whole block is rebuilt. The row must
// have been filled before, as this cannot add a cell.
void ListRowTexts::Set(size_t i, std::string_view text) {
    assert(i < count_);
    std::vector<std::string_view> texts(count_);
    for (size_t k = 0; k < count_; ++k) texts[k] = k == i ? text : (*this)[k];
    Assign(texts.data(), texts.size());
}

std::string CListModel::FirstCellText(const CQuote& r) {
    // Captions come first so that a total shows its title even when its record has a stock.
    if (const char* caption = SummaryCaption(r.flags)) return caption;
    if (IsHistoryCash(r)) return "---- " + r.Memo();
    if (r.stock) return r.stock->displayName;
    return r.code;
}

// Touches cell 0 and the image; the other cells keep their texts and colours.
void CListModel::FillFirstCell(ListRow& row) const {
    const CQuote& r = *row.record;
    row.texts.Set(0, FirstCellText(r));
    FillRowImage(row);
}

void CListModel::FillRowImage(ListRow& row) const {
    const CQuote& r = *row.record;
    row.image = RowImage(r);
    // Records that the image is an update icon, which is how OnUpdateState later knows that it has
    // to be taken away.
    row.updateImage = !r.IsSummary() && r.stock && (r.stock->Flags() & kUpdateStateBits);
}

// The caller holds the record lock. Texts and cells run parallel to the header's positions, so
// every row has to be filled again after the header changes.
void CListModel::FillRow(ListRow& row) const {
    const CQuote& r = *row.record;
    const CStock* s = r.stock;
    const size_t n = header_.columns.size();
    row.cells.resize(n);
    row.summary = r.IsSummary();
    row.bold = RowBold(r);
    row.sticky = StickyColor(s);
    // With an empty header there is no cell 0 to hold the first text, so the row gets just its
    // marks and image.
    if (n == 0) {
        row.texts.Assign({});
        FillRowImage(row);
        return;
    }
    // The views collected below point at this local string, so it has to live until Assign has
    // copied the characters.
    const std::string first = FirstCellText(r);
    FillRowImage(row);

    // Which record gives the texts: the row's own on the trade and history sheets of kinds 5
    // to 7, the stock's everywhere else.
    const bool rowTexts =
        kind_ >= 5 && kind_ <= 7 && sheet_ != ListSheet::kHolding && sheet_ != ListSheet::kTotal;
    // The row-level ratio of holding, portfolio and history rows.
    ListCellFacts rowFacts;
    // Holding, position, history and summary rows colour all their cells alike; an ordinary stock
    // row gets a ratio for each column.
    bool perColumn = false;
    if (row.summary) {
        rowFacts.scale = ListCellScale::kNeutral;
    } else if (r.HasFlag(RowFlag::kHoldOpen | RowFlag::kHoldAll)) {
        rowFacts.ratio = !s                              ? 0
                         : r.HasFlag(RowFlag::kHoldOpen) ? s->Positions().openTotals.profitRatio
                                                         : s->Positions().allTotals.profitRatio;
        rowFacts.scale = ListCellScale::kRatio;
    } else if (r.HasFlag(RowFlag::kPosition)) {
        rowFacts.ratio = r.netRatio;
        rowFacts.scale = ListCellScale::kRatio;
    } else if (r.HasFlag(RowFlag::kHistory)) {
        if ((r.kind == HistKind::kSale || r.kind == HistKind::kPurchase) && r.amount != 0) {
            // The amount supplies just a direction: 1000 or -1000 whatever its size, so a large
            // trade is not coloured more strongly than a small one.
            rowFacts.ratio = r.amount > 0 ? 1000 : -1000;
            rowFacts.scale = ListCellScale::kRatio;
        }
    } else if (!s) {
        rowFacts.scale = ListCellScale::kNoStock;
    } else {
        perColumn = true;
    }

    // One buffer is reused for all rows to save an allocation per row; assign clears what the
    // previous row left in it.
    std::vector<std::string_view>& texts = fillTexts_;
    texts.assign(n, std::string_view());
    texts[0] = first;
    for (size_t i = 0; i < n; ++i) {
        const int column = header_.columns[i];
        // Position 0 already holds the first text, which differs from the column's own text on
        // totals and cash rows.
        if (i > 0) {
            if (column == Dummy)
                texts[i] = {};
            else if (rowTexts)
                texts[i] = r.GetColumnText(column);
            else
                texts[i] = s ? s->GetColumnText(column) : kNoText.c_str();
        }
        ListCellFacts& f = row.cells[i];
        f = rowFacts;
        if (perColumn) {
            f.ratio = StockCellRatio(*s, column);
            f.scale = ListCellScale::kRatio;
        }
        // A ratio of exactly zero has no direction to colour, so it is drawn as neutral.
        if (f.scale == ListCellScale::kRatio && f.ratio == 0) f.scale = ListCellScale::kNeutral;
        f.inverted = !row.summary && CellInverted(r, s, column, today_);
    }
    row.texts.Assign(texts.data(), texts.size());
}

int CListModel::RefreshAllRows() {
    today_ = plat::Clock().Now().Ymd();
    // Held across the whole loop, so no record can be written halfway through and the rows agree
    // with each other.
    plat::SharedRecordLock lock(universe_.RecordLock());
    for (ListRow& row : rows_) FillRow(row);
    return -1;
}

void CListModel::RebuildColumns() {
    // The header must be new before the rows are filled, since FillRow takes its columns from it.
    // Rows, selection and order stay as they are.
    InsertColumns();
    RefreshAllRows();
}

ListRefresh CListModel::RefreshItem(CQuote* record) {
    ListRefresh out;
    if (!record) return out;
    // In kinds 0, 6 and 7 every row of the stock is filled again. Elsewhere the first match ends
    // the search and its kind is reported as the result.
    const bool all = kind_ == 0 || kind_ == 6 || kind_ == 7;
    plat::SharedRecordLock lock(universe_.RecordLock());
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].record->stock != record->stock) continue;
        FillRow(rows_[i]);
        out.rows.push_back(static_cast<int>(i));
        if (!all) {
            out.result = kind_;
            break;
        }
    }
    return out;
}

ListRefresh CListModel::RefreshStock(CStock* stock) {
    ListRefresh out;
    if (!stock) return out;
    // Unlike RefreshItem, kind 0 stops at the first match here, and totals are passed over.
    const bool all = kind_ == 6 || kind_ == 7;
    plat::SharedRecordLock lock(universe_.RecordLock());
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].summary || rows_[i].record->stock != stock) continue;
        FillRow(rows_[i]);
        out.rows.push_back(static_cast<int>(i));
        if (!all) break;
    }
    return out;
}

ListRefresh CListModel::RefreshSummaryRows() {
    ListRefresh out;
    // The other kinds are left at once, without taking the lock.
    if (kind_ < 5 || kind_ > 7) return out;
    plat::SharedRecordLock lock(universe_.RecordLock());
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (!rows_[i].record->IsSummary()) continue;
        FillRow(rows_[i]);
        out.rows.push_back(static_cast<int>(i));
    }
    return out;
}

void CListModel::RefreshColors(int colorSet) {
    SetColorSet(colorSet);
    RefreshAllRows();
}

// The row must be valid. An owned record is deleted along with it.
void CListModel::EraseRow(int row) {
    rows_.erase(rows_.begin() + row);
    stockRowsStale_ = true;
    // Keeps both positions on their rows: with the focus on 5, erasing row 3 moves it to 4 and
    // erasing row 5 clears it.
    const auto shift = [row, this](int& index) {
        if (index == row)
            index = -1;
        else if (index > row)
            --index;
    };
    shift(focus_);
    shift(anchor_);
}

bool CListModel::DeleteItem(CQuote* record) {
    const int row = FindRow(record);
    if (row < 0) return false;
    // Whoever shows the record lets go of it before it dies.
    if (listener_) listener_->RowDeleted(record);
    // If the row owned the record, the pointer passed in is dead after this line and must not be
    // used again.
    EraseRow(row);
    UpdateRowCounts();
    return true;
}

void CListModel::ClearList() {
    // Told first: nothing that shows a row may hold its record while it is deleted.
    if (listener_) listener_->RowsCleared();
    // Deletes the owned records. The sort state and its memory by kind are not touched, so a
    // refilled list can be sorted as before.
    rows_.clear();
    stockRowsStale_ = true;
    header_ = ListHeader();
    focus_ = anchor_ = -1;
    counts_ = ListRowCounts();
}

// ---- Update messages ----

std::vector<int> CListModel::OnUpdateState() {
    std::vector<int> changed;
    for (size_t i = 0; i < rows_.size(); ++i) {
        ListRow& row = rows_[i];
        const CStock* s = row.record->stock;
        if (row.summary || !s) continue;
        // Three cases follow: an update is under way, one has just ended and its icon must go, or
        // neither, which leaves the row out of the result.
        const uint32_t state = s->Flags() & kUpdateStateBits;
        if (state) {
            const int image = (state & kUpdateBusyBits) ? 1 : 0;
            // Sent once per stock of an update: only the rows whose icon moves are repainted.
            if (row.updateImage && row.image == image) continue;
            row.image = image;
            row.updateImage = true;
        } else if (row.updateImage) {
            // The state bits are clear by now, so RowImage returns the ordinary image again.
            row.image = RowImage(*row.record);
            row.updateImage = false;
        } else {
            continue;
        }
        changed.push_back(static_cast<int>(i));
    }
    return changed;
}

const std::vector<int>& CListModel::RowsOfStock(const CStock* stock) {
    // The index is rebuilt at the first lookup after rows have changed, so a burst of messages
    // costs one pass over the list, not one each. The returned reference holds until the next
    // rebuild.
    if (stockRowsStale_) {
        stockRows_.clear();
        for (size_t i = 0; i < rows_.size(); ++i) {
            const ListRow& row = rows_[i];
            if (!row.summary && row.record->stock)
                stockRows_[row.record->stock].push_back(static_cast<int>(i));
        }
        stockRowsStale_ = false;
    }
    // Static, so that a stock without rows can still be answered by reference.
    static const std::vector<int> kNone;
    const auto it = stockRows_.find(stock);
    return it == stockRows_.end() ? kNone : it->second;
}

std::vector<int> CListModel::OnStockStored(CStock* stock, bool quote, bool chart) {
    std::vector<int> changed;
    if (!stock || !(quote || chart)) return changed;
    plat::SharedRecordLock lock(universe_.RecordLock());
    for (const int i : RowsOfStock(stock)) {
        ListRow& row = rows_[static_cast<size_t>(i)];
        // FillRow can change a row's summary mark without making the index stale, so the row is
        // tested again.
        if (row.summary || row.record->stock != stock) continue;
        if (quote) {
            // A position is valued at the new price before its row shows it.
            if (stock->HasFlag(StockFlag::kPortfolio) && !row.record->HasFlag(RowFlag::kHistory))
                row.record->Update();
            // A new quote changes the whole row, a chart alone just the first cell and the image.
            // Totals are left to RefreshSummaryRows.
            FillRow(row);
        } else if (!row.texts.empty()) {
            FillFirstCell(row);
        }
        changed.push_back(static_cast<int>(i));
    }
    return changed;
}

// ---- Rows ----

int CListModel::FindRow(const CQuote* record) const {
    if (!record) return -1;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].record == record) return static_cast<int>(i);
    return -1;
}

// A position outside the row gives an empty text. The view points into the row's block, so it must
// not be kept across a refill or a deletion.
std::string_view CListModel::CellText(int row, int position) const {
    if (!ValidRow(row)) return {};
    const auto& texts = rows_[static_cast<size_t>(row)].texts;
    return position >= 0 && static_cast<size_t>(position) < texts.size()
               ? texts[static_cast<size_t>(position)]
               : std::string_view();
}

int CListModel::GetRowCount() const {
    return static_cast<int>(
        std::count_if(rows_.begin(), rows_.end(), [](const ListRow& r) { return !r.summary; }));
}

int CListModel::GetSelectedCount() const {
    return static_cast<int>(std::count_if(
        rows_.begin(), rows_.end(), [](const ListRow& r) { return r.selected && !r.summary; }));
}

int CListModel::UpdateRowCounts() {
    counts_ = ListRowCounts();
    plat::SharedRecordLock lock(universe_.RecordLock());
    for (const ListRow& row : rows_) {
        if (row.summary) continue;
        const CQuote& r = *row.record;
        const CStock* s = r.stock;
        int64_t sign = 0;
        if (kind_ == 5) {
            if (s)
                sign = sheet_ == ListSheet::kHolding ? s->Positions().openTotals.profit
                                                     : s->Positions().allTotals.profit;
        } else if (kind_ == 6) {
            sign = r.netProfit;
        } else if (kind_ == 7) {
            // In the history list the counters are reused: purchases count as rising, sales as
            // falling and the rest as unchanged.
            sign = r.kind == HistKind::kPurchase ? 1 : (r.kind == HistKind::kSale ? -1 : 0);
        } else {
            if (!s) continue;  // a row without stock is not counted at all
            ++counts_.total;
            // Tested before the sign of the change, so a stock without a price lands here even if
            // its change is not zero.
            if (s->price == 0 || (s->change == 0 && s->volume <= 0 && s->IsEquity()))
                ++counts_.noTrade;
            else if (s->change > 0)
                ++counts_.rising;
            else if (s->change < 0)
                ++counts_.falling;
            else
                ++counts_.unchanged;
            // The row has been counted already; going on would count it a second time below.
            continue;
        }
        ++counts_.total;
        if (sign > 0)
            ++counts_.rising;
        else if (sign < 0)
            ++counts_.falling;
        else
            ++counts_.unchanged;
    }
    counts_.selected = GetSelectedCount();
    return -1;
}

// ---- Selection ----

bool CListModel::IsSelected(int row) const {
    return ValidRow(row) && rows_[static_cast<size_t>(row)].selected;
}

void CListModel::SetFocusedRow(int row) {
    focus_ = ValidRow(row) ? row : -1;
}

void CListModel::SetSelected(int row, bool on) {
    if (ValidRow(row)) rows_[static_cast<size_t>(row)].selected = on;
}

// The anchor moves along, so a following SelectRangeTo extends from this row. An invalid row
// leaves nothing selected or focused.
void CListModel::SelectOnly(int row) {
    ClearSelection();
    SetSelected(row, true);
    SetFocusedRow(row);
    SetAnchorRow(row);
}

void CListModel::SelectRangeTo(int row, bool keep) {
    if (!ValidRow(row)) return;
    if (!keep) ClearSelection();
    // The anchor stays while the other end moves: from anchor 3, going to 6 selects 3 to 6, and
    // then going to 1 without keep selects 1 to 3. Without an anchor the row becomes one.
    const int from = ValidRow(anchor_) ? anchor_ : row;
    for (int i = std::min(from, row); i <= std::max(from, row); ++i) SetSelected(i, true);
    focus_ = row;
    if (!ValidRow(anchor_)) anchor_ = row;
}

void CListModel::SelectAll() {
    // Totals are marked as well; the counts, GetSelectedItems and ChartRows leave them out.
    for (ListRow& r : rows_) r.selected = true;
}

void CListModel::ClearSelection() {
    for (ListRow& r : rows_) r.selected = false;
}

int CListModel::CurrentRow() const {
    int only = -1, count = 0;
    // Stops at the second selected row, since one alone overrides the focus. With none or several
    // selected the focus decides, and it may be -1.
    for (size_t i = 0; i < rows_.size() && count < 2; ++i) {
        if (rows_[i].selected) {
            only = static_cast<int>(i);
            ++count;
        }
    }
    return count == 1 ? only : focus_;
}

CQuote* CListModel::GetCurrentItem() const {
    const int row = CurrentRow();
    return ValidRow(row) ? rows_[static_cast<size_t>(row)].record : nullptr;
}

CStock* CListModel::GetCurrentStock() const {
    const CQuote* r = GetCurrentItem();
    return r ? r->stock : nullptr;
}

std::vector<CQuote*> CListModel::GetSelectedItems(bool focusedFirst) const {
    std::vector<CQuote*> out;
    CQuote* focused = nullptr;
    for (size_t i = 0; i < rows_.size(); ++i) {
        const ListRow& r = rows_[i];
        const bool isFocus = static_cast<int>(i) == focus_;
        // The focused row is included even when it is not selected. With focusedFirst it is held
        // back and put in front, while the rest keep list order.
        if (r.summary || !(r.selected || isFocus)) continue;
        if (focusedFirst && isFocus)
            focused = r.record;
        else
            out.push_back(r.record);
    }
    if (focused) out.insert(out.begin(), focused);
    return out;
}

std::vector<CStock*> CListModel::CollectStocks() {
    std::vector<CStock*> out;
    std::unordered_set<const CStock*> seen;
    for (const ListRow& row : rows_) {
        CStock* s = row.record->stock;
        // The insertion is tested last, so a total or placeholder does not mark its stock as seen
        // and hide a later ordinary row.
        if (!s || row.record->HasFlag(kNotCollected) || !seen.insert(s).second) continue;
        if (!s->HasFlag(StockFlag::kQuoteLooked)) {
            // A record added after the start: its first load writes it.
            plat::ExclusiveRecordLock lock(universe_.RecordLock());
            universe_.Refresh(s);
        }
        out.push_back(s);
    }
    return out;
}

int CListModel::SelectItem(const CQuote* record) {
    // Takes the mark from the focused row alone; other selected rows keep theirs. The anchor stays
    // where it was if the record is not found.
    if (ValidRow(focus_)) rows_[static_cast<size_t>(focus_)].selected = false;
    focus_ = -1;
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].summary || rows_[i].record != record) continue;
        rows_[i].selected = true;
        focus_ = anchor_ = static_cast<int>(i);
        return focus_;
    }
    return -1;
}

int CListModel::SelectStock(const CStock* stock) {
    if (ValidRow(focus_)) rows_[static_cast<size_t>(focus_)].selected = false;
    focus_ = -1;
    // The old focus is already gone here, so a null stock clears it and reports 0. Success is 1,
    // not the row number SelectItem returns.
    if (!stock) return 0;
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].summary || rows_[i].record->stock != stock) continue;
        rows_[i].selected = true;
        focus_ = anchor_ = static_cast<int>(i);
        return 1;
    }
    return 0;
}

CStock* CListModel::FindStockByCode(const char* code) const {
    if (!code) return nullptr;
    for (const ListRow& row : rows_) {
        CStock* s = row.record->stock;
        if (!row.summary && s && s->code == code) return s;
    }
    return nullptr;
}

// Changes nothing in the model: the step tells the caller what to do. At the end of a ranking the
// step keeps its default action, because rankings do not lead on to another folder.
ListStep CListModel::SelectNextItem() const {
    ListStep step;
    const int row = CurrentRow();
    if (!ValidRow(row)) return step;
    if (row == RowCount() - 1) {
        if (kind_ != FolderKind::kRanking) step.action = ListStep::kNextFolder;
    } else {
        step.action = ListStep::kSelectRow;
        step.row = row + 1;
    }
    return step;
}

ListStep CListModel::SelectPrevItem() const {
    ListStep step;
    const int row = CurrentRow();
    if (!ValidRow(row)) return step;
    if (row == 0) {
        if (kind_ != FolderKind::kRanking) step.action = ListStep::kPrevFolder;
    } else {
        step.action = ListStep::kSelectRow;
        step.row = row - 1;
    }
    return step;
}

// Mirrors the case in which SelectNextItem answers kNextFolder, so the two conditions have to
// change together.
bool CListModel::DownAsksNextFolder() const {
    const int row = CurrentRow();
    return kind_ != FolderKind::kRanking && ValidRow(row) && row == RowCount() - 1;
}

bool CListModel::UpAsksPrevFolder() const {
    const int row = CurrentRow();
    return kind_ != FolderKind::kRanking && ValidRow(row) && row == 0;
}

ListChartRows CListModel::ChartRows() const {
    ListChartRows out;
    int focusAt = -1;
    for (size_t i = 0; i < rows_.size(); ++i) {
        const ListRow& r = rows_[i];
        const bool isFocus = static_cast<int>(i) == focus_;
        if (r.summary || !(r.selected || isFocus)) continue;
        // An index into the collected rows, not into the list, because totals and unselected rows
        // are skipped.
        if (isFocus) focusAt = static_cast<int>(out.rows.size());
        out.rows.push_back(r.record);
    }
    const int n = static_cast<int>(out.rows.size());
    if (n == 0) return out;
    if (focusAt < 0) {
        // The focus is on a summary row or nowhere: the first four, the first in front.
        if (n > 4) out.rows.resize(4);
        out.focused = 0;
        return out;
    }
    if (n <= 4) {
        out.focused = focusAt;
        return out;
    }
    // Of ten rows with the focus at 5, four follow, so rows 5 to 8 are shown with the focus at 0.
    // With the focus at 8, one follows, so rows 6 to 9 are shown with the focus at 2.
    const int after = n - 1 - focusAt;
    if (after > 3) {
        // The focused row and the three after it.
        out.rows.erase(out.rows.begin(), out.rows.begin() + focusAt);
        // More than three rows follow the focus, so this shortens the list and does not pad it
        // with null records.
        out.rows.resize(4);
        out.focused = 0;
    } else {
        // The last four, which hold the focused row.
        out.rows.erase(out.rows.begin(), out.rows.end() - 4);
        out.focused = 3 - after;
    }
    return out;
}

// ---- Sorting ----

void CListModel::SortItems() {
    // Kinds 1 and 3 skip this and are sorted by whatever column and direction are current.
    if (Remembers(kind_)) {
        sortColumn_ = memoryColumn_[static_cast<size_t>(kind_)];
        sortDirection_ = memoryDirection_[static_cast<size_t>(kind_)];
    }
    SortByState();
}

void CListModel::ResetListSort() {
    // The rows keep their present order, and the memory is not cleared, so SortItems brings a
    // remembered column back.
    sortColumn_ = -1;
    sortDirection_ = 1;
}

bool CListModel::HeaderClick(int position) {
    const int column = header_.ColumnAt(position);
    if (column < 0) return false;
    // A second click on the same column reverses it; another column starts again at direction 1.
    // The memory is written after the sort for the kinds that have one.
    if (column == sortColumn_) {
        sortDirection_ = -sortDirection_;
    } else {
        sortDirection_ = 1;
        sortColumn_ = column;
    }
    SortByState();
    if (Remembers(kind_)) {
        memoryColumn_[static_cast<size_t>(kind_)] = sortColumn_;
        memoryDirection_[static_cast<size_t>(kind_)] = sortDirection_;
    }
    return true;
}

int CListModel::RememberedSortColumn(int kind) const {
    return kind >= 0 && kind <= 9 ? memoryColumn_[static_cast<size_t>(kind)] : -1;
}

int CListModel::RememberedSortDirection(int kind) const {
    return kind >= 0 && kind <= 9 ? memoryDirection_[static_cast<size_t>(kind)] : 1;
}

void CListModel::SortByState() {
    if (rows_.size() < 2 || sortColumn_ < 0) return;
    std::vector<const CQuote*> records;
    records.reserve(rows_.size());
    // Collected before any row is moved, and in row order, so the indexes in order refer to rows_.
    for (const ListRow& r : rows_) records.push_back(r.record);
    std::vector<size_t> order;
    {
        plat::SharedRecordLock lock(universe_.RecordLock());
        order = SortOrder(records, sortColumn_, sortDirection_);
    }
    std::vector<ListRow> sorted;
    sorted.reserve(rows_.size());
    std::vector<int> newIndex(rows_.size());
    for (size_t i = 0; i < order.size(); ++i) {
        // Inverts the order: for {2, 0, 1} old row 2 comes first, so newIndex is {1, 2, 0} and a
        // focus on row 0 moves to 1. The order must name each row once, or rows would be lost.
        newIndex[order[i]] = static_cast<int>(i);
        sorted.push_back(std::move(rows_[order[i]]));
    }
    rows_ = std::move(sorted);
    stockRowsStale_ = true;
    // Selection marks travel inside the rows, but the focus and the anchor are positions and have
    // to be translated.
    if (focus_ >= 0) focus_ = newIndex[static_cast<size_t>(focus_)];
    if (anchor_ >= 0) anchor_ = newIndex[static_cast<size_t>(anchor_)];
}
