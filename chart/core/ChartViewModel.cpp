/*
 * Decides which stock, chart kind and rectangle each chart pane gets, and drives the window
 * through its interface. A selection fills the stock slots; ReloadPanes then hands stocks and
 * positions to the panes, lays them out and marks them for painting. With at most one stock, the
 * arrangement and the per-pane kinds rule; with more, each pane shows one stock in the current
 * kind and the stored MultiLayout rules. Create has to run first to take over the stored settings,
 * which the setters compare with. Copies run under a scope object that changes this state for a
 * while and puts it back.
 */
#include "chart/core/ChartViewModel.h"

#include <algorithm>
#include <optional>

#include "data/common/Helpers.h"
#include "data/lists/Quote.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "data/store/ChartDB.h"
#include "platform/RecordLock.h"

namespace {

// Sheets of the asset and portfolio folders whose slots show the stock's totals.
constexpr uint32_t kSheetOpenTotals = 0x10000;  // 持株損益
constexpr uint32_t kSheetAllTotals = 0x20000;   // 通算損益
constexpr int kFolderWatch = 0;
constexpr int kFolderAssets = 5;
constexpr int kFolderPortfolio = 6;

// The kinds of the multi-chart panes when a stored one is out of range.
constexpr int kDefaultMultiKinds[4] = {3, 2, 1, 0};

// Covers the multi-pane arrangements only; kSingle lies outside this range, so callers that accept
// it test for it separately.
bool IsArrangement(int a) {
    return a >= 0 && a <= 4;
}

// Panes a multi-screen layout draws.
int PanesOfLayout(int layout) {
    // Meaningful for layouts 0-4 only: 0 and 1 give two panes, 2 and 3 give three, 4 gives four.
    // CopyPlan leaves before this call when the layout is kSingle.
    return layout <= 1 ? 2 : (layout <= 3 ? 3 : 4);
}

// A chart setting a copy variant holds for its copy.
struct TemporaryValue {
    ChartKey key;
    int value;
};

// The variant's temporary settings, in the order they are held (put back in reverse).
std::vector<TemporaryValue> TemporaryValues(ChartCopyVariant variant) {
    // A variant without a case holds no settings and differs only in its size mode. The event
    // setting is not listed here because turning events off also changes the model and reloads the
    // panes, which EventsOff does.
    switch (variant) {
        case ChartCopyVariant::kPlain:
            return {{ChartKey::kMonthlyColor, 19},
                    {ChartKey::kChartStripe, 0},
                    {ChartKey::kChartShadow, 0},
                    {ChartKey::kChartNoNumber, 1}};
        case ChartCopyVariant::kPublishPrice:
            return {{ChartKey::kMonthlyColor, 20},
                    {ChartKey::kChartBackColor, 0},
                    {ChartKey::kChartStripe, 0}};
        case ChartCopyVariant::kPublishTheory:
            return {{ChartKey::kChartBackColor, 0}, {ChartKey::kChartStripe, 0}};
        default:
            return {};
    }
}

bool TurnsEventsOff(ChartCopyVariant variant) {
    return variant == ChartCopyVariant::kPlain || variant == ChartCopyVariant::kPublishTheory;
}

}  // namespace

// Maps a key and the held modifiers to an action without carrying it out. A modifier that is not
// tested does not matter: Ctrl+Space still gives kFullChart, and Alt+Left still gives kPrevTab,
// while Ctrl+Left gives kPrevSheet.
ChartKeyAction ChartViewKeyAction(ChartViewKey key, const plat::KeysHeld& held) {
    switch (key) {
        case ChartViewKey::kTab:
            return held.shift ? ChartKeyAction::kFocusList : ChartKeyAction::kFocusForm;
        case ChartViewKey::kEnter:
            return held.ctrl || held.alt ? ChartKeyAction::kNone : ChartKeyAction::kUpdateSelected;
        case ChartViewKey::kSpace:
            return held.shift || held.alt ? ChartKeyAction::kNone : ChartKeyAction::kFullChart;
        case ChartViewKey::kPageUp:
        case ChartViewKey::kPageDown:
        case ChartViewKey::kEnd:
        case ChartViewKey::kHome:
        case ChartViewKey::kUp:
        case ChartViewKey::kDown:
            return held.ctrl || held.shift ? ChartKeyAction::kNone : ChartKeyAction::kToList;
        case ChartViewKey::kLeft:
            return held.ctrl ? ChartKeyAction::kPrevSheet : ChartKeyAction::kPrevTab;
        case ChartViewKey::kRight:
            return held.ctrl ? ChartKeyAction::kNextSheet : ChartKeyAction::kNextTab;
        case ChartViewKey::kOther:
            break;
    }
    return ChartKeyAction::kNone;
}

CChartViewModel::CChartViewModel(IChartViewWindow& window, IChartViewPeers& peers,
                                 CRegData& settings, plat::RecordLock* recordLock)
    : window_(window), peers_(peers), settings_(settings), recordLock_(recordLock) {}

// The first four settings are taken as stored; only the pane kinds are checked. A stored 7 for
// pane 0 becomes 3, the default at the same position, and the stored value is not rewritten.
void CChartViewModel::Create() {
    area2Mode_ = settings_.GetChartArea2();
    signalStrip_ = settings_.GetChartSignal();
    eventMode_ = settings_.GetChartEvent();
    backColor_ = settings_.GetChartBackColor();
    for (int i = 0; i < 4; ++i) {
        const int kind = settings_.GetMultiKind(i);
        multiKinds_[i] = kind >= 0 && kind <= 3 ? kind : kDefaultMultiKinds[i];
    }
}

// ---- Slots ----

CStock* CChartViewModel::SlotStock(int slot) const {
    // Null stands both for an empty slot and for an index outside the slots, so callers can pass
    // focusIndex_ unchecked.
    return slot >= 0 && slot < kSlots ? stocks_[slot] : nullptr;
}

std::vector<CStock*> CChartViewModel::GetShownStocks() const {
    std::vector<CStock*> out;
    for (CStock* s : stocks_)
        if (s) out.push_back(s);
    return out;
}

// Fills the slots from the front with the selected rows, empties the rest, and reloads the panes
// only if a slot changed.
void CChartViewModel::ShowStocks(int focused, const std::vector<CQuote*>& rows) {
    focusIndex_ = focused;
    stockCount_ = 0;
    bool changed = false;
    for (CQuote* row : rows) {
        // A null row takes no slot, so slot numbers can lag behind row numbers.
        if (row == nullptr) continue;
        ShownPosition p;
        p.shares = row->shares;
        // Row prices are divided by 10 and the totals in PositionFor by 100, while the alarm's
        // base price is used as it is: all end in the same unit.
        p.buyPrice = DivRoundInt(row->buyPrice, 10, true);
        p.sellPrice = DivRoundInt(row->sellPrice, 10, true);
        p.buyDate = row->Texts().buyDateText;
        p.sellDate = row->Texts().sellDateText;
        // The flag is only ever raised, so one changed slot is enough for a reload and later
        // unchanged ones do not cancel it.
        if (SetShownStock(stockCount_, row->stock, p)) changed = true;
        ++stockCount_;
        if (stockCount_ == kSlots) break;
        // Further rows only while the user extends the selection.
        const plat::KeysHeld held = plat::KeyState().Held();
        // The keys are read again after each row. With three rows passed and neither key held, the
        // loop ends after the first and stockCount_ is 1.
        if (!held.shift && !held.ctrl) break;
    }
    // Slots beyond the new count are emptied, so stocks of an earlier, longer selection do not
    // stay in GetShownStocks.
    for (int i = stockCount_; i < kSlots; ++i)
        if (SetShownStock(i, nullptr, {})) changed = true;
    // A focused row that was not taken (a selection made without the keys) leaves the first
    // row in front, never an empty slot.
    if (stockCount_ > 0 && (focusIndex_ < 0 || focusIndex_ >= stockCount_)) focusIndex_ = 0;
    // Selecting the same rows again ends here, without a reload and without another update
    // request.
    if (!changed) return;
    ReloadPanes();
    UpdateIfChartMissing();
}

// Picks the position values for a newly filled slot from the open folder and its sheet: totals,
// the row's own values, or the watch price. The stock must not be null. In other cases the default
// position is returned.
ShownPosition CChartViewModel::PositionFor(CStock* stock, const ShownPosition& row) const {
    ShownPosition p;
    const int kind = peers_.FolderKind();
    const uint32_t sheet = kind >= 0 ? peers_.RememberedSheet(kind) : 0;
    // The peers are asked before the lock is taken, so their code does not run under it. The
    // optional keeps the lock until the return, so shares, prices and dates are read under one
    // lock; with no lock object the reads go ahead without it.
    std::optional<plat::SharedRecordLock> lock;
    if (recordLock_) lock.emplace(*recordLock_);
    if ((kind == kFolderAssets || kind == kFolderPortfolio) && sheet == kSheetOpenTotals) {
        p.shares = stock->Positions().openTotals.shares;
        p.buyPrice = DivRoundInt(stock->Positions().openTotals.avgBuy, 100, true);
        p.sellPrice = DivRoundInt(stock->Positions().openTotals.avgSell, 100, true);
        p.buyDate = "---";
        p.sellDate = "***";
    } else if ((kind == kFolderAssets || kind == kFolderPortfolio) && sheet == kSheetAllTotals) {
        p.shares = stock->Positions().allTotals.shares;
        p.buyPrice = DivRoundInt(stock->Positions().allTotals.avgBuy, 100, true);
        p.sellPrice = DivRoundInt(stock->Positions().allTotals.avgSell, 100, true);
        p.buyDate = "---";
        p.sellDate = "---";
    } else if (kind == kFolderPortfolio) {
        // Has to stay after the two totals branches: it matches each portfolio sheet and would
        // otherwise hide them.
        p = row;
    } else if (kind == kFolderWatch && stock->HasFlag(StockFlag::kWatch) &&
               stock->alarm.BasePrice() != 0) {
        p.buyPrice = stock->alarm.BasePrice();
        const std::string& date = stock->alarm.GetText(CAlarm::kTextBaseDate);
        // A date that starts with '-' is a placeholder such as "---"; the slot's date then keeps
        // its default. The shares also stay at their default in the watch folder.
        if (date.empty() || date[0] != '-') p.buyDate = date;
    }
    return p;
}

// Puts a stock or null in a slot and tells whether the slot changed, which ShowStocks uses to
// decide on a reload. A slot number outside the range changes nothing.
bool CChartViewModel::SetShownStock(int slot, CStock* stock, const ShownPosition& row) {
    if (slot < 0 || slot >= kSlots) return false;
    ShownPosition& held = positions_[slot];
    // An empty slot that stays empty comes this way too; its held position and the passed one are
    // both default, so no change is reported.
    if (stock == stocks_[slot]) {
        // The same stock: only the portfolio's rows carry position values that may move.
        if (peers_.FolderKind() != kFolderPortfolio) return false;
        bool changed = false;
        if (held.shares != row.shares || held.buyPrice != row.buyPrice ||
            held.sellPrice != row.sellPrice) {
            held.shares = row.shares;
            held.buyPrice = row.buyPrice;
            held.sellPrice = row.sellPrice;
            changed = true;
        }
        if (held.buyDate != row.buyDate || held.sellDate != row.sellDate) {
            held.buyDate = row.buyDate;
            held.sellDate = row.sellDate;
            changed = true;
        }
        return changed;
    }
    stocks_[slot] = stock;
    // Cleared before it is filled, so an emptied slot keeps nothing of the stock that left it.
    held = ShownPosition{};
    if (stock) {
        held = PositionFor(stock, row);
        // The flag word is atomic: no lock.
        stock->SetFlags(StockFlag::kChartMark);
    }
    return true;
}

// ---- Screens and layout ----

bool CChartViewModel::IsPaneVisible(int pane) const {
    // Has to agree with ActiveLayout: the panes shown here are the ones LayoutPanes gives a
    // rectangle.
    if (pane < 0 || pane > 3) return false;
    // No stock is treated like one stock, so an empty view keeps the panes of its arrangement.
    if (stockCount_ <= 1) {
        switch (arrangement_) {
            case kSingle:
                return pane == currentKind_;
            case 0:
            case 1:
                return pane <= 1;
            case 2:
            case 3:
                return pane <= 2;
            case 4:
                return true;
            default:
                return false;
        }
    }
    if (stockCount_ == 2) return pane <= 1;
    // Three stocks in the 2x2 layout keep the fourth pane visible though its slot is empty;
    // ReloadPanes resets it and gives it no stock.
    if (stockCount_ == 3) return pane <= 2 || settings_.GetMultiLayout() == 4;
    return true;
}

// With one stock in the single arrangement, the pane number is itself the kind; in a multi
// arrangement, panes 0-3 take their own stored kinds. Several stocks share the current kind.
int CChartViewModel::PaneKind(int pane) const {
    if (stockCount_ > 1) return pane <= 3 ? currentKind_ : pane;
    if (arrangement_ != kSingle && pane >= 0 && pane <= 3) return multiKinds_[pane];
    return pane;
}

int CChartViewModel::ActiveLayout() const {
    if (stockCount_ <= 1) return IsArrangement(arrangement_) ? arrangement_ : kSingle;
    // The stored layout may have more or fewer panes than there are stocks, so only its direction
    // is kept. Layout 3 with two stocks becomes 1, layout 0 with three becomes 2, and layout 4
    // with two becomes 0. Four stocks take 2x2 whatever is stored.
    const int layout = settings_.GetMultiLayout();
    const bool across = layout == 1 || layout == 3;
    if (stockCount_ == 2) return across ? 1 : 0;
    if (stockCount_ == 3) return across ? 3 : (layout == 4 ? 4 : 2);
    return 4;
}

// Divides an area among the panes of a layout. Integer division can leave pixels over: three rows
// in a height of 101 start at 0, 33 and 67 and are 33 high, so one pixel stays free before the
// last row and one below it. Panes the layout does not use keep an empty rectangle.
std::array<PaneRect, 4> CChartViewModel::LayoutRects(int layout, int x, int y, int w, int h) {
    std::array<PaneRect, 4> r{};
    switch (layout) {
        case 0:  // two stacked
            r[0] = {x, y, w, h / 2};
            r[1] = {x, y + h / 2, w, h / 2};
            break;
        case 1:  // two side by side
            r[0] = {x, y, w / 2, h};
            r[1] = {x + w / 2, y, w / 2, h};
            break;
        case 2:  // three rows
            r[0] = {x, y, w, h / 3};
            r[1] = {x, y + h / 3, w, h / 3};
            r[2] = {x, y + (2 * h) / 3, w, h / 3};
            break;
        case 3:  // three columns
            r[0] = {x, y, w / 3, h};
            r[1] = {x + w / 3, y, w / 3, h};
            r[2] = {x + (2 * w) / 3, y, w / 3, h};
            break;
        case 4:  // 2x2, column by column
            r[0] = {x, y, w / 2, h / 2};
            r[1] = {x, y + h / 2, w / 2, h / 2};
            r[2] = {x + w / 2, y, w / 2, h / 2};
            r[3] = {x + w / 2, y + h / 2, w / 2, h / 2};
            break;
        default:
            break;
    }
    return r;
}

void CChartViewModel::LayoutPanes(int x, int y, int w, int h) {
    const int layout = ActiveLayout();
    // Only the current kind's pane is moved; the others are hidden and keep their old rectangle
    // until a layout needs them.
    if (layout == kSingle) {
        if (currentKind_ >= 0 && currentKind_ < kPanes)
            window_.MovePane(currentKind_, {x, y, w, h});
        return;
    }
    const std::array<PaneRect, 4> rects = LayoutRects(layout, x, y, w, h);
    const int used = layout <= 1 ? 2 : (layout <= 3 ? 3 : 4);
    for (int i = 0; i < used; ++i) window_.MovePane(i, rects[i]);
}

void CChartViewModel::ShowPanes(int x, int y, int w, int h) {
    for (int i = 0; i < kPanes; ++i) window_.ShowPane(i, IsPaneVisible(i));
    LayoutPanes(x, y, w, h);
}

// Gives 0 when no pane is visible or none has a base width; UpdatePaneLayout and WheelPosition
// take 0 as no fixed size.
int CChartViewModel::LargestBaseWidth() const {
    int w = 0;
    for (int i = 0; i < kPanes; ++i)
        if (IsPaneVisible(i)) w = std::max(w, window_.BaseWidth(i));
    return w;
}

int CChartViewModel::LargestBaseHeight() const {
    int h = 0;
    for (int i = 0; i < kPanes; ++i)
        if (IsPaneVisible(i)) h = std::max(h, window_.BaseHeight(i));
    return h;
}

// Places the panes at their base size, centred, or else lets them fill the area. OnSize passes
// false for setScroll, so a resize leaves the scroll area alone; reloads pass true.
void CChartViewModel::UpdatePaneLayout(bool setScroll) {
    if (IsFixedSize()) {
        const int w = LargestBaseWidth();
        const int h = LargestBaseHeight();
        if (w != 0 && h != 0) {
            // An area 1000 wide and a chart 600 wide give a left edge of 200. When the chart is
            // wider than the area, the difference is negative and the edge stays at 0.
            areaLeft_ = std::max(0, (areaWidth_ - w) / 2);
            areaTop_ = std::max(0, (areaHeight_ - h) / 2);
            ShowPanes(areaLeft_, areaTop_, w, h);
            if (setScroll) window_.SetScrollArea(w, h);
            window_.ScrollToOrigin();
            return;
        }
    }
    // Reached in fill mode, and also in fixed-size mode while a base size is still 0. The panes
    // then follow the area, so the scroll area is set to nothing.
    areaLeft_ = 2;
    areaTop_ = 2;
    ShowPanes(2, 2, areaWidth_, areaHeight_);
    if (setScroll) window_.SetScrollArea(0, 0);
}

void CChartViewModel::OnSize(int width, int height) {
    // The full client size is kept for CopyPlan, while the panes get it less a margin of 2 on each
    // side.
    clientWidth_ = width;
    clientHeight_ = height;
    areaLeft_ = 2;
    areaTop_ = 2;
    areaWidth_ = width - 4;
    areaHeight_ = height - 4;
    UpdatePaneLayout(false);
    // At a fixed size the layout only moves the panes, so their contents are not painted anew
    // here.
    if (IsFixedSize()) return;
    for (int i = 0; i < 4; ++i)
        if (IsPaneVisible(i)) window_.InvalidatePane(i);
}

int CChartViewModel::WheelPosition(int pos, int page, int min, int delta) const {
    // One wheel notch is 120. A smaller delta divides to 0 and does not move the view.
    const int notches = delta / 120;
    int next;
    const int h = IsFixedSize() ? LargestBaseHeight() : 0;
    if (h != 0 && LargestBaseWidth() != 0) {
        // A notch scrolls a quarter of the base height. With height 800, page 400 and position
        // 300, a delta of 120 gives 100; a delta of -120 gives 500, cut to 800 - 400 = 400.
        next = pos - (h * notches) / 4;
        next = std::min(next, h - page);
    } else {
        next = std::min(pos, 0);
    }
    // The lower limit is applied last and so wins: a page of 900 over a height of 800 gives -100
    // above, which becomes 0 when min is 0.
    return std::max(next, min);
}

// Gives each pane its content again from the slots, then lays the panes out and paints them. Code
// that changes slots, kinds or arrangement has to set its fields before it calls this.
void CChartViewModel::ReloadPanes() {
    if (stockCount_ == 0) {
        for (int i = 0; i < kPanes; ++i) window_.ResetPane(i, PaneKind(i));
    } else if (stockCount_ == 1) {
        CStock* stock = SlotStock(focusIndex_);
        // SlotStock answers null for an index outside the slots, but positions_ needs a real one
        // even when no stock is found, hence the clamping.
        const ShownPosition& pos = positions_[Clamped(focusIndex_)];
        for (int i = 0; i < kPanes; ++i) {
            if (IsPaneVisible(i) && stock)
                window_.ShowStock(i, PaneKind(i), stock, pos);
            else
                window_.ResetPane(i, PaneKind(i));
        }
    } else {
        for (int i = 0; i < kSlots; ++i) {
            // Slot and pane numbers are the same here. Each pane is reset first, so one that gets
            // no stock does not go on showing an earlier one.
            window_.ResetPane(i, currentKind_);
            if (IsPaneVisible(i) && stocks_[i])
                window_.ShowStock(i, currentKind_, stocks_[i], positions_[i]);
        }
    }
    UpdatePaneLayout(true);
    for (int i = 0; i < kPanes; ++i) window_.InvalidatePane(i);
}

void CChartViewModel::RelayoutMultiStock() {
    if (stockCount_ == 0) return;
    // The new layout is not passed in: ActiveLayout and IsPaneVisible read MultiLayout from the
    // settings again during the reload.
    ReloadPanes();
    UpdateIfChartMissing();
}

// Looks at the first slot and the current kind only, whatever the other slots or panes show.
bool CChartViewModel::ChartMissing() const {
    // The finance kind has no chart file: always missing.
    if (currentKind_ < 1 || currentKind_ > 3 || !stocks_[0]) return true;
    const char* code = stocks_[0]->code.c_str();
    // The rows are counted only when the file exists; a file with fewer than kChartThinRows rows
    // counts as missing.
    return !ChartDbExists(currentKind_, code) ||
           CountChartDbRows(currentKind_, code) < kChartThinRows;
}

// Asks the peers for an update at most once per call, and not at all while AutoChart is 0. Callers
// reload the panes first, so the view already shows what is at hand.
void CChartViewModel::UpdateIfChartMissing() {
    if (stockCount_ <= 0 || !stocks_[0]) return;
    if (settings_.GetAutoChart() == 0) return;
    if (ChartMissing()) peers_.StartChartUpdate();
}

// ---- Messages ----

void CChartViewModel::ReloadPeriod(int period, CStock* stock) {
    // Loads one stock's chart again for a period and leaves the panes of other stocks and kinds as
    // they are. A stock that is not on show changes nothing.
    if (stock == nullptr) return;
    if (stockCount_ >= 2) {
        int slot = -1;
        // The search does not stop at a match, so if a stock stood in two slots, the later one
        // would be used.
        for (int i = 0; i < stockCount_ && i < kSlots; ++i)
            if (stocks_[i] == stock) slot = i;
        if (slot < 0) return;
        // The multi-stock screen shows every stock in the current kind, whatever the period.
        if (IsPaneVisible(slot))
            window_.LoadStock(slot, currentKind_, stock, positions_[slot]);
        else
            window_.ResetPane(slot, currentKind_);
        UpdatePaneLayout(true);
        if (IsPaneVisible(slot)) window_.InvalidatePane(slot);
        return;
    }
    // Only the focused stock counts here, since with one stock every pane shows that one.
    if (stockCount_ == 0 || SlotStock(focusIndex_) != stock || period < 0 || period > 3) return;
    const ShownPosition& pos = positions_[Clamped(focusIndex_)];
    if (arrangement_ == kSingle) {
        if (IsKindShown(period))
            window_.LoadStock(period, period, stock, pos);
        else
            window_.ResetPane(period, period);
    } else {
        for (int i = 0; i < 4; ++i) {
            // Two panes may be set to the same kind, so the loop goes on after a match. A hidden
            // pane of that kind is reset rather than loaded.
            if (multiKinds_[i] != period) continue;
            if (IsPaneVisible(i))
                window_.LoadStock(i, period, stock, pos);
            else
                window_.ResetPane(i, period);
        }
    }
    UpdatePaneLayout(true);
    InvalidateKind(period);
}

// ---- Kinds ----

std::vector<int> CChartViewModel::PanesOfKind(int kind) const {
    // Lists the visible panes that show a kind, in pane order. With several stocks it is all
    // visible panes or none, since they share the current kind; in the single arrangement it is at
    // most one. An unknown kind gives an empty list, so callers' loops do nothing.
    std::vector<int> panes;
    if (kind < 0 || kind > 3) return panes;
    if (stockCount_ > 1) {
        if (kind == currentKind_)
            for (int i = 0; i < kPanes; ++i)
                if (IsPaneVisible(i)) panes.push_back(i);
    } else if (arrangement_ == kSingle) {
        if (kind == currentKind_) panes.push_back(kind);
    } else {
        for (int i = 0; i < 4; ++i)
            if (IsPaneVisible(i) && multiKinds_[i] == kind) panes.push_back(i);
    }
    return panes;
}

void CChartViewModel::InvalidateKind(int kind) {
    for (int pane : PanesOfKind(kind)) window_.InvalidatePane(pane);
}

ChartViewSnapshot CChartViewModel::Snapshot() const {
    ChartViewSnapshot s;
    s.tab = CurrentKind();
    s.currentKind = currentKind_;
    s.arrangement = arrangement_;
    for (int i = 0; i < 4; ++i) {
        // These are the kinds set for the multi arrangements, filled in even while a single chart
        // or several stocks are shown; they then do not tell what the panes draw.
        s.paneKinds[i] = multiKinds_[i];
        s.paneVisible[i] = IsPaneVisible(i);
    }
    s.shownStocks = stockCount_;
    return s;
}

void CChartViewModel::SelectKind(int kind, int arrangement) {
    // Both values are checked before either is stored, so a bad pair leaves the view as it was.
    if (kind < 0 || kind > 3 || (arrangement != kSingle && !IsArrangement(arrangement))) return;
    if (kind == currentKind_) {
        if (arrangement == arrangement_) return;
        arrangement_ = arrangement;
        // With several stocks the layout comes from MultiLayout, so the new arrangement is only
        // remembered until one stock is shown again.
        if (stockCount_ > 1) return;
    } else if (arrangement == arrangement_) {
        currentKind_ = kind;
        if (arrangement != kSingle) return;
    } else {
        currentKind_ = kind;
        arrangement_ = arrangement;
    }
    ReloadPanes();
    UpdateIfChartMissing();
}

void CChartViewModel::SetArrangement(int arrangement) {
    if (arrangement == arrangement_) return;
    if (arrangement != kSingle && !IsArrangement(arrangement)) return;
    arrangement_ = arrangement;
    // The arrangement does not affect the panes of several stocks, so no reload is needed for
    // them.
    if (stockCount_ > 1) return;
    ReloadPanes();
    UpdateIfChartMissing();
}

void CChartViewModel::SetMultiKind(int pane, int kind) {
    if (pane < 0 || pane > 3 || kind < 0 || kind > 3) return;
    // Choosing the same kind again neither reloads the pane nor writes the setting.
    if (multiKinds_[pane] == kind) return;
    multiKinds_[pane] = kind;
    if (CStock* stock = SlotStock(focusIndex_))
        window_.ShowStock(pane, kind, stock, positions_[Clamped(focusIndex_)]);
    else
        window_.ResetPane(pane, kind);
    if (IsPaneVisible(pane)) window_.InvalidatePane(pane);
    settings_.SetMultiKind(pane, kind);
}

// ---- Settings ----

void CChartViewModel::SetChartArea2(int value) {
    if (value == area2Mode_) return;
    area2Mode_ = value;
    // Stored before the reload, so a pane that reads the setting while it loads gets the new
    // value.
    settings_.SetChartArea2(value);
    ReloadPanes();
}

void CChartViewModel::SetChartSignal(int value) {
    if (value == signalStrip_) return;
    signalStrip_ = value;
    settings_.SetChartSignal(value);
    ReloadPanes();
}

void CChartViewModel::CycleChartEvent() {
    const bool hasEvents =
        currentKind_ >= 0 && currentKind_ < kPanes && window_.EventCount(currentKind_) > 0;
    // With events in the current kind's pane the modes go 0, 1, 2 and back to 0. Without events it
    // is an on-off switch: 0 becomes 1, and both 1 and 2 become 0.
    const int next = hasEvents ? (eventMode_ + 1) % 3 : (eventMode_ == 0 ? 1 : 0);
    if (next == eventMode_) return;
    eventMode_ = next;
    settings_.SetChartEvent(next);
    ReloadPanes();
}

void CChartViewModel::SetChartBackColor(int value) {
    if (value < 0 || value > 3 || value == backColor_) return;
    backColor_ = value;
    settings_.SetChartBackColor(value);
    // The colours are applied to the charts already loaded, so a redraw is enough and nothing is
    // reloaded.
    for (int i = 0; i <= 4; ++i) window_.ApplyColorScheme(i);
    Redraw();
}

// The model keeps no copy of this value or of the stripe, so the setting is written and the panes
// redrawn even when it is unchanged.
void CChartViewModel::SetChartShadow(int value) {
    settings_.SetChartShadow(value);
    Redraw();
}

void CChartViewModel::SetChartStripe(int value) {
    if (value < 0 || value > 2) return;
    settings_.SetChartStripe(value);
    Redraw();
}

void CChartViewModel::Redraw() {
    // Without stocks all panes are painted, hidden ones too. Otherwise the loop over the kinds
    // reaches each visible pane once, because a pane shows one kind at a time.
    if (stockCount_ == 0) {
        for (int i = 0; i < kPanes; ++i) window_.InvalidatePane(i);
        return;
    }
    for (int k = 0; k <= 3; ++k) InvalidateKind(k);
}

void CChartViewModel::RecolorKind(int kind) {
    if (kind < 1 || kind > 3) return;
    // The colours are applied even with no stock shown; only the repaint waits for one.
    for (int pane : PanesOfKind(kind)) window_.ApplyColorSchemeOf(pane, kind);
    if (stockCount_ > 0) InvalidateKind(kind);
}

void CChartViewModel::RecalculateKind(int kind) {
    if (kind < 1 || kind > 3) return;
    // Works on the series already loaded and does not read the chart again, unlike ReloadKind.
    for (int pane : PanesOfKind(kind)) window_.RecalculateSeries(pane, kind);
    if (stockCount_ > 0) InvalidateKind(kind);
}

void CChartViewModel::ReloadKind(int kind) {
    if (kind < 1 || kind > 3) return;
    // The kind serves only as a range check: all panes are reloaded, not just those of that kind.
    ReloadPanes();
}

// ---- Copies ----

ChartCopyPlan CChartViewModel::CopyPlan() const {
    // Works out the picture size and each pane's place in it for a copy, with the origin at 0, 0
    // rather than at the view's margins. An empty plan means there is nothing to copy.
    ChartCopyPlan plan;
    if (!IsMultiScreen()) {
        if (currentKind_ < 0 || currentKind_ >= kPanes) return plan;
        const PaneRect client = window_.PaneClient(currentKind_);
        plan.width = client.w;
        plan.height = client.h;
        // Returns a fresh plan, so a width without a height does not get out half filled.
        if (plan.IsEmpty()) return {};
        plan.panes.push_back({currentKind_, {0, 0, plan.width, plan.height}});
        return plan;
    }
    // The layout the screen shows: a single stock's arrangement, or the stocks' MultiLayout.
    const int layout = ActiveLayout();
    if (layout == kSingle) return plan;
    // Shift turns the 2x2 layout into one column of four. The key is read when the plan is made,
    // and other layouts ignore it.
    const bool stacked = layout == 4 && plat::KeyState().Held().shift;
    if (sizeMode_ != 0) {
        plan.width = clientWidth_;
        plan.height = clientHeight_;
    } else {
        // The base size: pane 1's chart, times the panes across and down.
        const int w0 = window_.BaseWidth(1), h0 = window_.BaseHeight(1);
        // Both tables are indexed by layout. With a base size of 400 x 300, layout 3 gives 1200 x
        // 300, layout 4 gives 800 x 600, and its stacked form 400 x 1200.
        static constexpr int kAcross[5] = {1, 2, 1, 3, 2};
        static constexpr int kDown[5] = {2, 1, 3, 1, 2};
        plan.width = stacked ? w0 : w0 * kAcross[layout];
        plan.height = stacked ? 4 * h0 : h0 * kDown[layout];
    }
    if (plan.IsEmpty()) return {};
    const int w = plan.width, h = plan.height;
    std::array<PaneRect, 4> rects = LayoutRects(layout, 0, 0, w, h);
    // Multiplying before dividing spreads the rounding over the rows: a height of 1202 starts them
    // at 0, 300, 601 and 901.
    if (stacked)
        for (int i = 0; i < 4; ++i) rects[i] = {0, (i * h) / 4, w, h / 4};
    for (int i = 0; i < PanesOfLayout(layout); ++i) plan.panes.push_back({i, rects[i]});
    return plan;
}

namespace {

// The state a copy variant changes, each part put back (in reverse) only when it was changed,
// whatever ends the copy. The window's calls are made after the fields are back, and a failing
// one does not keep the others from running: the next paint draws what they could not.
class CopyVariantScope {
public:
    // Changes nothing yet. Each step below is a separate call that notes what the destructor has
    // to undo.
    CopyVariantScope(CChartViewModel& model, CChartSettingsOverlay& overlay,
                     IChartViewWindow& window)
        : model_(model), overlay_(overlay), window_(window) {}
    // A copy would undo the same changes a second time.
    CopyVariantScope(const CopyVariantScope&) = delete;
    CopyVariantScope& operator=(const CopyVariantScope&) = delete;

    ~CopyVariantScope() {
        // The held settings go back first, so the reload further down reads the user's own values.
        // Going backwards matters for a key held twice: the oldest value is restored last and
        // stays.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            overlay_.Restore(it->first, it->second);
        if (copyingSet_) model_.SetCopying(false);
        if (sizeMode_) {
            model_.SetSizeMode(*sizeMode_);
            Try([&] { RelayoutForSizeMode(); });
        }
        if (eventMode_) {
            model_.SetEventModeOnly(*eventMode_);
            // The model's mode and the overlay's value belong together; both are back before the
            // reload reads either.
            overlay_.Restore(ChartKey::kChartEvent, heldEvent_);
            Try([&] { model_.ReloadPanes(); });
        }
        if (redrawOff_) {
            // Redrawing comes back on last, so the layouts and reloads above do not show on the
            // screen. Each pane then needs its own repaint for what it missed.
            Try([&] { window_.SetRedraw(true); });
            for (int i = 0; i < CChartViewModel::kPanes; ++i)
                Try([&] { window_.InvalidatePane(i); });
        }
    }

    void RedrawOff() {
        window_.SetRedraw(false);
        redrawOff_ = true;
    }
    void SetCopying() {
        model_.SetCopying(true);
        copyingSet_ = true;
    }
    void SetSizeMode(int mode) {
        if (model_.SizeMode() == mode) return;
        // The old mode is noted before the change, so it is put back even if the relayout below
        // throws.
        sizeMode_ = model_.SizeMode();
        model_.SetSizeMode(mode);
        RelayoutForSizeMode();
    }
    void EventsOff() {
        // With events already off, two reloads are saved: one here and one in the destructor.
        if (model_.EventMode() == 0) return;
        eventMode_ = model_.EventMode();
        heldEvent_ = overlay_.Held(ChartKey::kChartEvent);
        model_.SetEventModeOnly(0);
        overlay_.Set(ChartKey::kChartEvent, 0);
        model_.ReloadPanes();
    }
    void Hold(ChartKey key, int value) {
        // The earlier value has to be read before Set replaces it. If the list cannot grow, the
        // exception comes before the setting is touched.
        saved_.emplace_back(key, overlay_.Held(key));
        overlay_.Set(key, value);
    }

private:
    template <typename F>
    static void Try(F&& f) {
        // These calls run in a destructor, where an exception that got out would end the program.
        try {
            f();
        } catch (...) {
        }
    }
    void RelayoutForSizeMode() {
        model_.UpdatePaneLayout(true);
        if (!model_.IsMultiScreen()) {
            const int kind = model_.ViewKind();
            if (kind >= 0 && kind < CChartViewModel::kPanes) window_.InvalidatePane(kind);
        }
    }

    CChartViewModel& model_;
    CChartSettingsOverlay& overlay_;
    IChartViewWindow& window_;
    bool redrawOff_ = false;
    bool copyingSet_ = false;
    // An empty optional means nothing was changed. A plain number could not say that, because 0 is
    // a real mode.
    std::optional<int> sizeMode_;
    std::optional<int> eventMode_;
    std::optional<int> heldEvent_;
    std::vector<std::pair<ChartKey, std::optional<int>>> saved_;
};

}  // namespace

// Runs the copy while the variant's state is in force. The scope undoes it when this method ends,
// also when the copy throws; the exception then goes on to the caller.
void CChartViewModel::CopyVariant(ChartCopyVariant variant, CChartSettingsOverlay& overlay,
                                  const std::function<void()>& copy) {
    CopyVariantScope scope(*this, overlay, window_);
    scope.RedrawOff();
    scope.SetCopying();
    // CopyPlan reads this mode, so for the variant's size to count the plan has to be made inside
    // the callback.
    scope.SetSizeMode(variant == ChartCopyVariant::kBaseSize ? 0 : 1);
    // The panes reload without the marks before the other values are held: what a load takes
    // (the colour tables) reads the user's own background.
    if (TurnsEventsOff(variant)) scope.EventsOff();
    for (const TemporaryValue& t : TemporaryValues(variant)) scope.Hold(t.key, t.value);
    // An empty function would throw when called; here the state is just changed and put back.
    if (copy) copy();
}

// ---- The tab view ----

void CChartViewModel::SelectTab(int tab) {
    // With no tab view set, this call and the ones below do nothing, so callers need no check of
    // their own.
    if (tabs_) tabs_->SelectTab(tab);
}
void CChartViewModel::NextTab() {
    if (tabs_) tabs_->NextTab();
}
void CChartViewModel::PrevTab() {
    if (tabs_) tabs_->PrevTab();
}
void CChartViewModel::SetChartBarText() {
    if (tabs_) tabs_->SetChartBarText();
}
void CChartViewModel::CheckLineTypeButton(int lineType) {
    // The line type is passed on unchecked; its range is left to the tab view.
    if (tabs_) tabs_->CheckLineTypeButton(lineType);
}
void CChartViewModel::CheckEventButton() {
    if (tabs_) tabs_->CheckEventButton();
}
