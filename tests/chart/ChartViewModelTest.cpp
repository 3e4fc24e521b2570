// The chart view's decisions apart from its window: which panes show and where, what each one
// shows for the three screens, the list's rows taken with and without the extending keys, the
// slots' position values by folder and sheet, kind and arrangement changes, the reload of new
// bars, the settings' guards, the copy the chart workers read, and the chart tabs that drive
// the model (their wraps, the stored tab) with what the model passes on to its tab view.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chart/core/ChartTabs.h"
#include "chart/core/ChartViewModel.h"
#include "data/DataFolder.h"
#include "data/lists/Quote.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "data/store/ChartDB.h"
#include "platform/Hive.h"
#include "platform/KeyState.h"
#include "support/ChartFixture.h"
#include "support/TestEnv.h"

namespace {

// Panes as the view's window holds them: a pane that shows a stock reports 960 x 600.
class FakeWindow : public IChartViewWindow {
public:
    // What the model last told one pane, kept so tests can compare the end state instead of the
    // calls. The events count runs the other way: a test sets it and EventCount hands it to the
    // model.
    struct Pane {
        int kind = -1;
        CStock* stock = nullptr;
        ShownPosition position;
        bool shown = false;
        PaneRect rect;
        int events = 0;
    };
    // Dropping the stock also makes BaseWidth and BaseHeight answer 0 for this pane, so a reset
    // pane counts as one without a base size. Its position, rectangle and visibility stay as they
    // were.
    void ResetPane(int pane, int kind) override {
        panes[pane].kind = kind;
        panes[pane].stock = nullptr;
        log.push_back("reset " + std::to_string(pane) + " " + std::to_string(kind));
    }
    // Records the pane's content and, when loadSettings is set, a snapshot of the settings at the
    // moment of the call. The snapshot is needed because a copy variant changes the overlay again
    // before the test can look at it.
    void ShowStock(int pane, int kind, CStock* stock, const ShownPosition& p) override {
        Take(pane, kind, stock, p);
        if (loadSettings) loads.push_back(ChartSettingsSnapshot(*loadSettings));
        log.push_back("show " + std::to_string(pane) + " " + std::to_string(kind) + " " +
                      stock->code);
    }
    // Leaves a pane in the same state as ShowStock but logs another word, so a test can tell a
    // reload of new bars from a stock being shown. It takes no settings snapshot.
    void LoadStock(int pane, int kind, CStock* stock, const ShownPosition& p) override {
        Take(pane, kind, stock, p);
        log.push_back("load " + std::to_string(pane) + " " + std::to_string(kind) + " " +
                      stock->code);
    }
    // Showing and moving panes is not logged. An empty log therefore means that nothing was
    // loaded, reset, recoloured or recalculated, while the layout may still have been applied.
    void ShowPane(int pane, bool show) override { panes[pane].shown = show; }
    void MovePane(int pane, const PaneRect& rect) override { panes[pane].rect = rect; }
    // The 0 of an empty pane is what makes the model fall back to the fitted layout in size mode
    // 0, and what leaves a multi-screen copy at base size without a plan.
    int BaseWidth(int pane) const override { return panes[pane].stock ? 960 : 0; }
    int BaseHeight(int pane) const override { return panes[pane].stock ? 600 : 0; }
    void InvalidatePane(int pane) override { invalidated.push_back(pane); }
    void ApplyColorScheme(int pane) override { log.push_back("colour " + std::to_string(pane)); }
    void ApplyColorSchemeOf(int pane, int kind) override {
        log.push_back("colour " + std::to_string(pane) + " of " + std::to_string(kind));
    }
    void RecalculateSeries(int pane, int kind) override {
        log.push_back("recalc " + std::to_string(pane) + " " + std::to_string(kind));
    }
    int EventCount(int pane) const override { return panes[pane].events; }
    void SetScrollArea(int w, int h) override { scroll = {w, h}; }
    void ScrollToOrigin() override { ++scrolledHome; }
    // The client is the pane's rectangle moved to the origin, with no frame taken off. A fitted
    // single chart's copy plan therefore has exactly the size of the last MovePane.
    PaneRect PaneClient(int pane) const override {
        return {0, 0, panes[pane].rect.w, panes[pane].rect.h};
    }
    void SetRedraw(bool on) override { log.push_back(on ? "redraw on" : "redraw off"); }

    std::vector<int> Shown() const {
        std::vector<int> out;
        for (int i = 0; i < 6; ++i)
            if (panes[i].shown) out.push_back(i);
        return out;
    }
    // Forgets the calls but keeps the panes, the scroll area and the loads, so a test can look at
    // one step's calls while the state built up before stays in place.
    void Clear() {
        log.clear();
        invalidated.clear();
    }

    std::array<Pane, 6> panes;
    std::vector<std::string> log;
    std::vector<int> invalidated;
    // Starts at a pair that no test expects, so a check for (0, 0) also proves that the model
    // called SetScrollArea.
    std::pair<int, int> scroll{-1, -1};
    int scrolledHome = 0;
    // With a source: the settings each ShowStock saw.
    const IChartSettings* loadSettings = nullptr;
    std::vector<ChartSettingsSnapshot> loads;

private:
    // Shared by ShowStock and LoadStock. The stock is kept as a plain pointer, so it must outlive
    // its use here; the fixture's stocks_ owns it.
    void Take(int pane, int kind, CStock* stock, const ShownPosition& p) {
        panes[pane].kind = kind;
        panes[pane].stock = stock;
        panes[pane].position = p;
    }
};

// The model's surroundings as plain values. A test sets the folder kind and the sheet remembered
// for it, and reads how many chart updates were asked for; no update is run.
class FakePeers : public IChartViewPeers {
public:
    int FolderKind() const override { return folderKind; }
    // Looks the kind up without inserting it, since the method is const. A folder with no sheet
    // set reads as sheet 0.
    uint32_t RememberedSheet(int kind) const override {
        auto it = sheets.find(kind);
        return it == sheets.end() ? 0 : it->second;
    }
    void StartChartUpdate() override { ++updates; }
    int folderKind = 0;
    std::map<int, uint32_t> sheets;
    int updates = 0;
};

// Builds a model over the fake window and peers, with five stocks and a list row for each. Tests
// drive it mostly through Show and then read window_, peers_ and settings_. The rows hold plain
// pointers into stocks_, and rows_ holds plain pointers into quotes_, so neither owner may drop an
// element while the model can still use it.
class ChartViewModelTest : public testenv::TempHomeTest {
protected:
    void SetUp() override {
        testenv::TempHomeTest::SetUp();
        // No automatic chart update unless a test asks for it.
        settings_.SetAutoChart(0);
        // Five rows, one more than the four stocks a view takes, so the cut can be tested. The
        // get() pointers are taken before the moves; moving a unique_ptr leaves its object where
        // it is, so they stay valid. Indices 0 to 4 follow this order: Stock(1) is 6758.
        for (const char* code : {"7203", "6758", "9984", "1001", "8306"}) {
            auto s = std::make_unique<CStock>();
            s->code = code;
            auto row = std::make_unique<CQuote>();
            row->stock = s.get();
            row->code = code;
            rows_.push_back(row.get());
            stocks_.push_back(std::move(s));
            quotes_.push_back(std::move(row));
        }
        model_.Create();
        model_.OnSize(1004, 704);  // a pane area of 1000 x 700 at (2, 2)
    }
    // The first n rows in list order. n must lie in 0 to 5, as the iterator range is not checked.
    std::vector<CQuote*> Rows(int n) { return {rows_.begin(), rows_.begin() + n}; }
    // Selects the first n rows with the focus on row 0. Extending holds Shift only, and just for
    // this call: scope ends before keys does, so the replaced key state is gone by the time keys
    // is destroyed. Without it the model takes the first row whatever n is.
    void Show(int n, bool extending) {
        plat::FixedKeyState keys({extending, false, false});
        plat::ScopedKeyState scope(keys);
        model_.ShowStocks(0, Rows(n));
    }
    CStock* Stock(int i) { return stocks_[i].get(); }

    CRegData& settings_ = TheRegData();
    FakeWindow window_;
    FakePeers peers_;
    // Built from references to the three members above it. Members are initialised in declaration
    // order, so window_, peers_ and settings_ must stay declared before the model.
    CChartViewModel model_{window_, peers_, settings_, nullptr};
    std::vector<std::unique_ptr<CStock>> stocks_;
    std::vector<std::unique_ptr<CQuote>> quotes_;
    std::vector<CQuote*> rows_;
};

// Runs the layout cases one after another on the same model, so each case starts from the screen
// the previous one left. With one stock or none the arrangement picks the layout. With two or
// three stocks MultiLayout picks it, and four stocks give 2x2 whatever either says.
TEST_F(ChartViewModelTest, PanesShowAndLieByScreen) {
    struct Case {
        const char* name;
        int stocks, arrangement, multiLayout;
        std::vector<int> visible;
        std::vector<PaneRect> rects;  // panes 0.. in order, inside (2, 2, 1000, 700)
    };
    // The area is 1000 x 700 at (2, 2) and sizes are whole numbers. Three rows get 700 / 3 = 233
    // each, at 2, 235 and 468, which leaves one line free at the bottom. The single daily case
    // lists no rectangles; its pane is checked after the loop.
    const Case cases[] = {
        {"single daily", 1, -1, 4, {1}, {}},
        {"two stacked", 1, 0, 4, {0, 1}, {{2, 2, 1000, 350}, {2, 352, 1000, 350}}},
        {"two side by side", 1, 1, 4, {0, 1}, {{2, 2, 500, 700}, {502, 2, 500, 700}}},
        {"three rows: a remainder left at the bottom",
         1,
         2,
         4,
         {0, 1, 2},
         {{2, 2, 1000, 233}, {2, 235, 1000, 233}, {2, 468, 1000, 233}}},
        {"three columns",
         0,
         3,
         4,
         {0, 1, 2},
         {{2, 2, 333, 700}, {335, 2, 333, 700}, {668, 2, 333, 700}}},
        {"2x2 fills column by column: pane 1 is bottom left",
         1,
         4,
         4,
         {0, 1, 2, 3},
         {{2, 2, 500, 350}, {2, 352, 500, 350}, {502, 2, 500, 350}, {502, 352, 500, 350}}},
        {"two stocks, MultiLayout 3: side by side",
         2,
         -1,
         3,
         {0, 1},
         {{2, 2, 500, 700}, {502, 2, 500, 700}}},
        {"two stocks, MultiLayout 2: stacked",
         2,
         4,
         2,
         {0, 1},
         {{2, 2, 1000, 350}, {2, 352, 1000, 350}}},
        {"three stocks, MultiLayout 4: 2x2 with an empty fourth",
         3,
         -1,
         4,
         {0, 1, 2, 3},
         {{2, 2, 500, 350}, {2, 352, 500, 350}, {502, 2, 500, 350}, {502, 352, 500, 350}}},
        {"three stocks, MultiLayout 1: columns",
         3,
         -1,
         1,
         {0, 1, 2},
         {{2, 2, 333, 700}, {335, 2, 333, 700}, {668, 2, 333, 700}}},
        {"three stocks, MultiLayout 0: rows",
         3,
         -1,
         0,
         {0, 1, 2},
         {{2, 2, 1000, 233}, {2, 235, 1000, 233}, {2, 468, 1000, 233}}},
        {"four stocks: 2x2",
         4,
         2,
         0,
         {0, 1, 2, 3},
         {{2, 2, 500, 350}, {2, 352, 500, 350}, {502, 2, 500, 350}, {502, 352, 500, 350}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings_.SetMultiLayout(c.multiLayout);
        model_.SetArrangement(c.arrangement);
        Show(c.stocks, true);
        // Two neighbouring cases select the same two rows and differ in MultiLayout. Selecting the
        // same rows again reloads nothing, and an arrangement set while two stocks are shown does
        // not touch the panes, so the reload is needed to bring the new layout in.
        model_.ReloadPanes();
        EXPECT_EQ(window_.Shown(), c.visible);
        // Checks all six panes, so a pane left visible from an earlier case fails here even where
        // the case lists no rectangle for it.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(model_.IsPaneVisible(i), window_.panes[i].shown) << i;
        for (size_t i = 0; i < c.rects.size(); ++i)
            EXPECT_EQ(window_.panes[i].rect, c.rects[i]) << i;
        EXPECT_EQ(model_.IsMultiScreen(), c.arrangement != -1 || c.stocks > 1);
        EXPECT_EQ(window_.scroll, std::make_pair(0, 0));  // fitted: no scrolling
    }
    // The single chart fills the area with the pane of its kind.
    model_.SetArrangement(-1);
    // On the single screen the pane's index is the kind, so the daily chart, kind 1, is in pane 1.
    Show(1, false);
    EXPECT_EQ(window_.panes[1].rect, (PaneRect{2, 2, 1000, 700}));
}

// The width inside the border is 101 - 4 = 97 and 97 / 3 = 32, so the columns start at 2, 34 and
// 66 and end at 98, one short of the area's edge at 99. No stock is selected: the fitted layout
// doesn't need one.
TEST_F(ChartViewModelTest, ThreeColumnsOfANarrowViewLeaveTheLastColumnEmpty) {
    model_.OnSize(101, 50);
    model_.SetArrangement(3);
    EXPECT_EQ(window_.panes[0].rect, (PaneRect{2, 2, 32, 46}));
    EXPECT_EQ(window_.panes[1].rect, (PaneRect{34, 2, 32, 46}));
    EXPECT_EQ(window_.panes[2].rect, (PaneRect{66, 2, 32, 46}));
}

// Size mode 0 keeps the pane at its base size of 960 x 600 and centres it in the area, with each
// offset held at 0 or above. The scroll area stays 960 x 600 for every view size in the table.
TEST_F(ChartViewModelTest, FixedSizeCentresThePaneAndNeverPlacesItAboveTheOrigin) {
    Show(1, false);
    model_.SetSizeMode(0);
    struct Case {
        int cx, cy;
        PaneRect pane;
    };
    // The offset is half of the spare room: (1196 - 960) / 2 = 118 and (896 - 600) / 2 = 148. A
    // 964 x 604 view has an area of exactly 960 x 600, so both offsets are 0.
    const Case cases[] = {
        {1200, 900, {118, 148, 960, 600}},  // area 1196 x 896
        {964, 604, {0, 0, 960, 600}},
        {500, 300, {0, 0, 960, 600}},  // smaller than the chart: at (0, 0), scrollable
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cx);
        model_.OnSize(c.cx, c.cy);
        model_.UpdatePaneLayout(true);
        EXPECT_EQ(window_.panes[1].rect, c.pane);
        EXPECT_EQ(window_.scroll, std::make_pair(960, 600));
    }
    // An empty pane has no base size: fitted after all.
    model_.ShowStocks(-1, {});
    // Size mode is still 0 here; the fallback comes from the missing base size alone. The last
    // view was 500 x 300, which less the border gives 496 x 296.
    EXPECT_EQ(window_.panes[1].rect, (PaneRect{2, 2, 496, 296}));
    EXPECT_EQ(window_.scroll, std::make_pair(0, 0));
}

// The arguments used are the current position, the visible page and the wheel's turn, where 120 is
// one notch and a negative turn moves down. A step is 600 / 4 = 150 and the furthest position is
// 600 - 296 = 304.
TEST_F(ChartViewModelTest, TheWheelScrollsOnlyTheFixedSizeChart) {
    Show(1, false);
    model_.SetSizeMode(0);
    model_.OnSize(500, 300);
    // One notch down moves a quarter of the chart's height, within the scroll range.
    EXPECT_EQ(model_.WheelPosition(0, 296, 0, -120), 150);
    // 250 + 150 = 400 lies beyond the range and is cut to 304. In the next line two notches up
    // from 100 give 100 - 300, which is cut to 0.
    EXPECT_EQ(model_.WheelPosition(250, 296, 0, -120), 304);  // H - page
    EXPECT_EQ(model_.WheelPosition(100, 296, 0, 240), 0);
    EXPECT_EQ(model_.WheelPosition(100, 296, 0, 60), 100);  // less than a notch
    model_.SetSizeMode(1);
    // In the fitted mode there is nothing to scroll, so the answer is 0 and not the position
    // passed in.
    EXPECT_EQ(model_.WheelPosition(100, 296, 0, -120), 0);
}

TEST_F(ChartViewModelTest, RowsAfterTheFirstAreTakenOnlyWhileTheSelectionIsExtended) {
    struct Case {
        const char* name;
        int rows;
        plat::KeysHeld held;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"five rows with Shift: four", 5, {true, false, false}, {"7203", "6758", "9984", "1001"}},
        {"two rows with Ctrl", 2, {false, true, false}, {"7203", "6758"}},
        {"two rows, no key: the first", 2, {}, {"7203"}},
        {"Alt does not extend", 3, {false, false, true}, {"7203"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::FixedKeyState keys(c.held);
        plat::ScopedKeyState scope(keys);
        // The focus is on the last row passed. In most cases that row isn't taken: with five rows
        // and Shift the focus is 4 but only slots 0 to 3 exist, so the index has to be brought
        // back into range.
        model_.ShowStocks(c.rows - 1, Rows(c.rows));
        std::vector<std::string> codes;
        for (CStock* s : model_.GetShownStocks()) codes.push_back(s->code);
        EXPECT_EQ(codes, c.shown);
        EXPECT_EQ(model_.StockCount(), static_cast<int>(c.shown.size()));
        // A focused row that was not taken leaves the first in front.
        EXPECT_LT(model_.FocusIndex(), model_.StockCount());
        for (CStock* s : model_.GetShownStocks()) EXPECT_TRUE(s->HasFlag(StockFlag::kChartMark));
    }
    // The list's clear empties every pane.
    window_.Clear();
    model_.ShowStocks(-1, {});
    EXPECT_EQ(model_.StockCount(), 0);
    EXPECT_TRUE(model_.GetShownStocks().empty());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(window_.panes[i].stock, nullptr);
}

// Callers may repeat a selection freely. The second Show must not even switch the redraw off and
// on, since that would be logged too.
TEST_F(ChartViewModelTest, TheSameRowsAgainReloadNothing) {
    Show(2, true);
    window_.Clear();
    Show(2, true);
    EXPECT_TRUE(window_.log.empty());
}

// The row's own position is passed in each case, yet it is used only for the portfolio's sheet
// 0x1000. Elsewhere the model builds the position from the stock's totals or its base price, or
// leaves it empty.
TEST_F(ChartViewModelTest, ASlotTakesItsPositionByFolderAndSheet) {
    CStock& s = *Stock(0);
    s.MutablePositions().openTotals.shares = 300;
    s.MutablePositions().openTotals.avgBuy = 123456;  // hundredths: 1234.56 → 1235
    s.MutablePositions().openTotals.avgSell = 0;
    s.MutablePositions().allTotals.shares = 500;
    // Both of these round to 1000: 1000.49 goes down and 999.50 goes up. The pair pins rounding to
    // the nearest whole, where cutting off would give 999 for the second.
    s.MutablePositions().allTotals.avgBuy = 100049;
    s.MutablePositions().allTotals.avgSell = 99950;
    s.SetFlags(StockFlag::kWatch);
    s.alarm.SetBasePrice(1500);
    s.alarm.SetBaseDate(2026, 3, 4);
    ShownPosition row;
    row.shares = 100;
    row.buyPrice = 980;
    row.sellPrice = 1010;
    row.buyDate = "2026/01/05";
    row.sellDate = "2026/02/06";
    struct Case {
        const char* name;
        int folder;
        uint32_t sheet;
        ShownPosition want;
    };
    const Case cases[] = {
        {"assets, open totals", 5, 0x10000, {300, 1235, 0, "---", "***"}},
        {"portfolio, all totals", 6, 0x20000, {500, 1000, 1000, "---", "---"}},
        {"portfolio, its own sheet: the row", 6, 0x1000, row},
        {"assets, another sheet: none", 5, 0x10, {}},
        {"watch list: the base price and date",
         0,
         0,
         {0, 1500, 0, s.alarm.GetText(CAlarm::kTextBaseDate), ""}},
        {"history: none", 7, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peers_.folderKind = c.folder;
        peers_.sheets[c.folder] = c.sheet;
        // Empties the slot first. Setting the stock that is already there would count as no change
        // in most folders and keep the previous case's position.
        model_.SetShownStock(0, nullptr, {});
        EXPECT_TRUE(model_.SetShownStock(0, &s, row));
        EXPECT_EQ(model_.SlotPosition(0), c.want);
    }
    // A base date without a day ("-" first) is no date.
    s.alarm.SetBasePrice(0);
    peers_.folderKind = 0;
    model_.SetShownStock(0, nullptr, {});
    model_.SetShownStock(0, &s, row);
    EXPECT_EQ(model_.SlotPosition(0), ShownPosition{});
    // The slots are 0 to 3. An index beyond them is refused with false.
    EXPECT_FALSE(model_.SetShownStock(4, &s, row));
}

// SetShownStock returns whether the slot changed. For the stock already in the slot, a new
// position counts as a change only while the portfolio folder is open.
TEST_F(ChartViewModelTest, TheSameStockRefreshesItsPositionOnlyInThePortfolio) {
    CStock& s = *Stock(0);
    ShownPosition row{100, 980, 1010, "2026/01/05", "---"};
    peers_.folderKind = 6;
    peers_.sheets[6] = 0x1000;
    ASSERT_TRUE(model_.SetShownStock(0, &s, row));
    EXPECT_FALSE(model_.SetShownStock(0, &s, row));
    ShownPosition moved = row;
    moved.shares = 200;
    EXPECT_TRUE(model_.SetShownStock(0, &s, moved));
    EXPECT_EQ(model_.SlotPosition(0).shares, 200);
    // A difference in the dates alone is enough; the shares are the same as in the call before.
    moved.sellDate = "2026/02/07";
    EXPECT_TRUE(model_.SetShownStock(0, &s, moved));
    EXPECT_EQ(model_.SlotPosition(0).sellDate, "2026/02/07");
    peers_.folderKind = 0;
    moved.shares = 900;
    // Outside the portfolio the same stock is left alone altogether, so the 900 shares are dropped
    // and the slot keeps 200.
    EXPECT_FALSE(model_.SetShownStock(0, &s, moved));
    EXPECT_EQ(model_.SlotPosition(0).shares, 200);
}

// The steps share one model and build on each other, so their order matters: a step's expected
// kind and arrangement may be what an earlier step stored. The tab is 4 whenever an arrangement is
// set or two stocks are shown, otherwise it is the kind.
TEST_F(ChartViewModelTest, KindAndArrangementChanges) {
    struct Step {
        const char* name;
        int stocks;
        int kind, arrangement;  // SelectKind; kind -1: SetArrangement(arrangement)
        int wantKind, wantArrangement, wantTab;
        bool reloads;
    };
    // A refused call changes nothing at all. SelectKind(5, -1) carries a valid arrangement, but
    // the bad kind rejects the whole call, so arrangement 1 from two steps before remains.
    const Step steps[] = {
        {"same kind, same arrangement: nothing", 1, 1, -1, 1, -1, 1, false},
        {"weekly", 1, 2, -1, 2, -1, 2, true},
        {"the multi tab keeps the kind", 1, 2, 4, 2, 4, 4, true},
        {"a kind on the multi screen changes nothing else", 1, 3, 4, 3, 4, 4, false},
        {"back to the single monthly", 1, 3, -1, 3, -1, 3, true},
        {"an arrangement with two stocks is stored, not shown", 2, -1, 1, 3, 1, 4, false},
        {"an arrangement out of range is ignored", 1, -1, 7, 3, 1, 4, false},
        {"a kind out of range is ignored", 1, 5, -1, 3, 1, 4, false},
        {"SetArrangement with one stock reloads", 1, -1, -1, 3, -1, 3, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Show(s.stocks, true);
        // Changing the number of stocks makes Show reload by itself. Clearing after it leaves only
        // what the step's own call did.
        window_.Clear();
        if (s.kind < 0)
            model_.SetArrangement(s.arrangement);
        else
            model_.SelectKind(s.kind, s.arrangement);
        EXPECT_EQ(model_.ViewKind(), s.wantKind);
        EXPECT_EQ(model_.Arrangement(), s.wantArrangement);
        EXPECT_EQ(model_.CurrentKind(), s.wantTab);
        EXPECT_EQ(!window_.log.empty(), s.reloads);
    }
}

TEST_F(ChartViewModelTest, MultiChartPanesShowTheirKinds) {
    // Stored kinds out of range read as the pane's default.
    settings_.SetMultiKind(0, 9);
    settings_.SetMultiKind(1, 1);
    // The kinds were written behind the model's back; Create reads them in again.
    model_.Create();
    EXPECT_EQ(model_.MultiKind(0), 3);
    EXPECT_EQ(model_.MultiKind(1), 1);
    Show(1, false);
    model_.SetArrangement(4);
    EXPECT_EQ(window_.panes[0].kind, 3);
    EXPECT_EQ(window_.panes[1].kind, 1);
    EXPECT_EQ(window_.panes[3].kind, 0);
    EXPECT_EQ(window_.panes[3].stock, Stock(0));

    window_.Clear();
    model_.SetMultiKind(3, 2);
    // Only the pane whose kind changed is shown again, with its stock kept; the other three panes
    // are not reloaded.
    EXPECT_EQ(window_.log, (std::vector<std::string>{"show 3 2 7203"}));
    EXPECT_EQ(window_.invalidated, (std::vector<int>{3}));
    EXPECT_EQ(settings_.GetMultiKind(3), 2);
    window_.Clear();
    model_.SetMultiKind(3, 2);  // unchanged
    model_.SetMultiKind(4, 1);  // no such pane
    model_.SetMultiKind(0, 4);  // no such kind
    EXPECT_TRUE(window_.log.empty());
    // Panes of a kind: the visible multi panes whose kind it is.
    EXPECT_EQ(model_.PanesOfKind(2), (std::vector<int>{3}));
    // After the changes above the four panes hold kinds 3, 1, 1 and 2. Pane 1 was stored as 1 and
    // pane 2 has 1 by default, so both are found, in pane order.
    EXPECT_EQ(model_.PanesOfKind(1), (std::vector<int>{1, 2}));
    EXPECT_TRUE(model_.PanesOfKind(4).empty());
}

// ReloadPeriod gets the period whose bars arrived and their stock. A visible pane showing them is
// loaded again, and on the single-stock screens a hidden pane of that period is reset, so it
// doesn't keep the old bars for later.
TEST_F(ChartViewModelTest, NewBarsReloadThePanesThatShowTheStock) {
    struct Case {
        const char* name;
        int stocks, arrangement, period, stock;
        std::vector<std::string> log;
    };
    // In the log the numbers are the pane and then the kind. With the 2x2 kinds 3, 2, 1, 0, period
    // 2 is found in pane 1. With two panes only kinds 3 and 2 are visible, so period 0 belongs to
    // the hidden pane 3 and becomes "reset 3 0".
    const Case cases[] = {
        {"single, the kind shown", 1, -1, 1, 0, {"load 1 1 7203"}},
        {"single, another kind: reset", 1, -1, 2, 0, {"reset 2 2"}},
        {"single, another stock: nothing", 1, -1, 1, 1, {}},
        {"single, period 4: nothing", 1, -1, 4, 0, {}},
        // Multi kinds 3, 2, 1, 0 in the 2x2 arrangement.
        {"multi chart: the panes of the period", 1, 4, 2, 0, {"load 1 2 7203"}},
        {"multi chart, two panes: a hidden pane's kind is reset", 1, 0, 0, 0, {"reset 3 0"}},
        // Two or more stocks: that stock's pane in the current kind, whatever the period.
        {"multi stock: the stock's pane", 3, -1, 3, 1, {"load 1 1 6758"}},
        {"multi stock, a stock not shown", 2, -1, 1, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Goes back to the daily kind with the case's arrangement before the stocks are shown, as
        // the expected lines depend on both.
        model_.SelectKind(1, c.arrangement);
        Show(c.stocks, true);
        window_.Clear();
        model_.ReloadPeriod(c.period, Stock(c.stock));
        EXPECT_EQ(window_.log, c.log);
    }
}

// A setter acts only on a value in range that differs from the one held. Then it stores the value
// and refreshes the panes; otherwise neither the hive nor the window is touched.
TEST_F(ChartViewModelTest, SettingsAreStoredOnceAndGuarded) {
    Show(1, false);
    window_.Clear();
    model_.SetChartArea2(0);  // held already
    model_.SetChartSignal(1);
    EXPECT_TRUE(window_.log.empty());
    model_.SetChartArea2(2);
    EXPECT_EQ(settings_.GetChartArea2(), 2);
    EXPECT_FALSE(window_.log.empty());

    window_.Clear();
    model_.SetChartBackColor(4);  // out of range
    model_.SetChartBackColor(0);  // held already
    // Out of range, so the stored stripe must still be the default 1 afterwards. A value that was
    // stored but not drawn would pass the window checks and fail that one.
    model_.SetChartStripe(3);
    EXPECT_TRUE(window_.log.empty());
    EXPECT_TRUE(window_.invalidated.empty());
    EXPECT_EQ(settings_.GetChartStripe(), 1);
    model_.SetChartBackColor(2);
    EXPECT_EQ(settings_.GetChartBackColor(), 2);
    EXPECT_EQ(model_.BackColor(), 2);
    // The colours are applied to panes 0 to 4 even though just one is visible, so a pane that
    // appears later already has them. Only the visible pane is repainted.
    EXPECT_EQ(window_.log, (std::vector<std::string>{"colour 0", "colour 1", "colour 2", "colour 3",
                                                     "colour 4"}));
    EXPECT_EQ(window_.invalidated, (std::vector<int>{1}));  // the daily chart
    window_.Clear();
    model_.SetChartStripe(2);
    model_.SetChartShadow(0);
    EXPECT_EQ(settings_.GetChartStripe(), 2);
    EXPECT_EQ(settings_.GetChartShadow(), 0);
    // One entry for the stripe and one for the shadow, both for the daily pane.
    EXPECT_EQ(window_.invalidated, (std::vector<int>{1, 1}));

    // Per-kind operations of the chart dialogs: kinds 1-3 only.
    window_.Clear();
    model_.RecolorKind(1);
    model_.RecalculateKind(2);  // not shown: nothing to recompute
    model_.RecolorKind(0);
    EXPECT_EQ(window_.log, (std::vector<std::string>{"colour 1 of 1"}));
}

// With events in the shown pane the mode goes 0, 1, 2 and back to 0. Without events it only
// switches between off and on: from 0 to 1, and from 1 or 2 back to 0.
TEST_F(ChartViewModelTest, EventMarksCycleThroughThreeModesOnlyWithEvents) {
    struct Case {
        int events, from, want;
    };
    const Case cases[] = {{3, 0, 1}, {3, 1, 2}, {3, 2, 0}, {0, 0, 1}, {0, 1, 0}, {0, 2, 0}};
    Show(1, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.events) + " events from " + std::to_string(c.from));
        settings_.SetChartEvent(c.from);
        // The model keeps its own copy of the mode, so a value written straight to the settings
        // takes effect only after Create.
        model_.Create();
        window_.panes[1].events = c.events;
        model_.CycleChartEvent();
        EXPECT_EQ(model_.EventMode(), c.want);
        EXPECT_EQ(settings_.GetChartEvent(), c.want);
    }
}

// The snapshot answers two separate questions: whether a period belongs to the screen, and whether
// its bars have to be downloaded. The second is the narrower one on the multi chart.
TEST_F(ChartViewModelTest, TheWorkersCopyDownloadsWhatTheViewShows) {
    settings_.SetDailyMode(1);
    settings_.SetWeeklyMode(1);
    settings_.SetMonthlyMode(1);
    struct Case {
        const char* name;
        int stocks, kind, arrangement;
        std::vector<int> shown;   // periods 0-4 shown
        std::vector<int> wanted;  // periods 0-4 shown and downloaded (no chart files)
        int tab;
    };
    // The multi chart counts periods 0 to 3 as shown whatever its number of panes, but wants only
    // those in visible panes: two panes with kinds 3 and 2 want {2, 3}. Finance is shown there and
    // still not wanted. With two stocks only their common kind counts, although the tab is 4.
    const Case cases[] = {
        {"single daily", 1, 1, -1, {1}, {1}, 1},
        {"single finance: nothing to download", 1, 0, -1, {0}, {}, 0},
        // Multi kinds 3, 2, 1, 0: two stacked panes show monthly and weekly.
        {"multi chart, two panes", 1, 1, 0, {0, 1, 2, 3}, {2, 3}, 4},
        {"multi chart, 2x2", 1, 1, 4, {0, 1, 2, 3}, {1, 2, 3}, 4},
        {"the multi tab with two stocks downloads their kind", 2, 2, 4, {2}, {2}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model_.SelectKind(c.kind, c.arrangement);
        Show(c.stocks, true);
        ChartViewSnapshot snap = model_.Snapshot();
        EXPECT_EQ(snap.tab, c.tab);
        EXPECT_EQ(model_.CurrentKind(), c.tab);
        std::vector<int> shown, wanted;
        // Goes up to 4, one past the kinds, to prove that the multi tab's number is not taken for
        // a period.
        for (int period = 0; period <= 4; ++period) {
            if (snap.IsKindShown(period)) shown.push_back(period);
            // The view's run asks both, as the workers do.
            if (snap.IsKindShown(period) && snap.NeedChartDownload(period, *Stock(0)))
                wanted.push_back(period);
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(wanted, c.wanted);
    }
}

// Each new selection checks the shown kind's chart file once. The update counter only grows, so
// every expected value includes the updates before it.
TEST_F(ChartViewModelTest, AMissingChartStartsTheChartUpdate) {
    settings_.SetAutoChart(1);
    Show(1, false);
    EXPECT_EQ(peers_.updates, 1);  // no daily file
    testenv::ChartSeriesShape shape;
    shape.count = 5;
    // The file must exist before 6758 is selected, since the check is made on selection. Its kind
    // is 1, the daily chart that is on the screen.
    ASSERT_TRUE(testenv::WriteChartFileIn(TheDataFolder().Path(), 1, "6758",
                                          testenv::GenerateChartBars(shape)));
    model_.ShowStocks(0, {rows_[1]});
    EXPECT_EQ(peers_.updates, 1);  // five rows are enough
    // The finance kind has no chart file: every selection starts the update.
    model_.SelectKind(0, -1);
    EXPECT_EQ(peers_.updates, 2);
    model_.ShowStocks(0, {rows_[2]});
    EXPECT_EQ(peers_.updates, 3);
    // Takes effect without Create: the model asks for this setting at the time of the selection.
    settings_.SetAutoChart(0);
    model_.ShowStocks(0, {rows_[3]});
    EXPECT_EQ(peers_.updates, 3);
}

// The plan gives the size of the picture and the panes to draw with their places in it. It follows
// the same choice of arrangement as the screen but starts at (0, 0), without the view's border.
TEST_F(ChartViewModelTest, TheCopyPlanFollowsScreenSizeModeAndShift) {
    using P = ChartCopyPlan::Pane;
    struct Case {
        const char* name;
        int stocks, arrangement, multiLayout, sizeMode;
        bool shift;
        int width, height;
        std::vector<P> panes;
    };
    // Fitted multi screens divide the whole 1004 x 704 client, not the bordered area, so a quarter
    // is 502 x 352. Cut thirds need care: the width is 1004 / 3 = 334, but the third column starts
    // at 2 * 1004 / 3 = 669, so one column between 668 and 669 stays free.
    const Case cases[] = {
        {"single chart: the pane's client",
         1,
         -1,
         4,
         1,
         false,
         1000,
         700,
         {{1, {0, 0, 1000, 700}}}},
        {"single chart at its base size", 1, -1, 4, 0, false, 960, 600, {{1, {0, 0, 960, 600}}}},
        {"Shift does nothing to the single chart",
         1,
         -1,
         4,
         1,
         true,
         1000,
         700,
         {{1, {0, 0, 1000, 700}}}},
        {"four stocks fitted: the view's client",
         4,
         -1,
         4,
         1,
         false,
         1004,
         704,
         {{0, {0, 0, 502, 352}},
          {1, {0, 352, 502, 352}},
          {2, {502, 0, 502, 352}},
          {3, {502, 352, 502, 352}}}},
        {"four stocks fitted with Shift: a quarter of the height each",
         4,
         -1,
         4,
         1,
         true,
         1004,
         704,
         {{0, {0, 0, 1004, 176}},
          {1, {0, 176, 1004, 176}},
          {2, {0, 352, 1004, 176}},
          {3, {0, 528, 1004, 176}}}},
        {"four stocks at the base size",
         4,
         -1,
         4,
         0,
         false,
         1920,
         1200,
         {{0, {0, 0, 960, 600}},
          {1, {0, 600, 960, 600}},
          {2, {960, 0, 960, 600}},
          {3, {960, 600, 960, 600}}}},
        {"four stocks at the base size with Shift",
         4,
         -1,
         4,
         0,
         true,
         960,
         2400,
         {{0, {0, 0, 960, 600}},
          {1, {0, 600, 960, 600}},
          {2, {0, 1200, 960, 600}},
          {3, {0, 1800, 960, 600}}}},
        {"two stocks, MultiLayout 3: side by side",
         2,
         -1,
         3,
         0,
         false,
         1920,
         600,
         {{0, {0, 0, 960, 600}}, {1, {960, 0, 960, 600}}}},
        {"two stocks, MultiLayout 0: stacked; Shift stacks only 2x2",
         2,
         -1,
         0,
         0,
         true,
         960,
         1200,
         {{0, {0, 0, 960, 600}}, {1, {0, 600, 960, 600}}}},
        {"one stock side by side follows its arrangement, not MultiLayout",
         1,
         1,
         0,
         0,
         false,
         1920,
         600,
         {{0, {0, 0, 960, 600}}, {1, {960, 0, 960, 600}}}},
        {"three rows",
         1,
         2,
         4,
         0,
         false,
         960,
         1800,
         {{0, {0, 0, 960, 600}}, {1, {0, 600, 960, 600}}, {2, {0, 1200, 960, 600}}}},
        {"three columns fitted: truncated thirds",
         1,
         3,
         4,
         1,
         false,
         1004,
         704,
         {{0, {0, 0, 334, 704}}, {1, {334, 0, 334, 704}}, {2, {669, 0, 334, 704}}}},
        {"three stocks, MultiLayout 4: 2x2 with the empty fourth",
         3,
         -1,
         4,
         0,
         false,
         1920,
         1200,
         {{0, {0, 0, 960, 600}},
          {1, {0, 600, 960, 600}},
          {2, {960, 0, 960, 600}},
          {3, {960, 600, 960, 600}}}},
        {"no stock on a multi screen: pane 1 has no base size", 0, 4, 4, 0, false, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings_.SetMultiLayout(c.multiLayout);
        model_.SetArrangement(c.arrangement);
        if (c.stocks == 0)
            model_.ShowStocks(-1, {});
        else
            Show(c.stocks, true);
        model_.SetSizeMode(c.sizeMode);
        // The single chart's plan is read from its pane, so the pane must already lie where the
        // case's size mode puts it.
        model_.UpdatePaneLayout(true);
        // Show used its own key state, which ended with that call. Shift has to be held again
        // here, because CopyPlan reads the keys when it is called.
        plat::FixedKeyState keys({c.shift, false, false});
        plat::ScopedKeyState scope(keys);
        const ChartCopyPlan plan = model_.CopyPlan();
        EXPECT_EQ(plan.width, c.width);
        EXPECT_EQ(plan.height, c.height);
        EXPECT_EQ(plan.panes, c.panes);
        // Back to the fitted mode, so the next case selects its stocks from the same starting
        // point.
        model_.SetSizeMode(1);
    }
    // A view without a client area copies nothing.
    model_.SetArrangement(-1);
    Show(1, false);
    // The border takes 4 from each dimension, so a 3 x 3 view has no room left for a pane.
    model_.OnSize(3, 3);
    EXPECT_TRUE(model_.CopyPlan().IsEmpty());
    EXPECT_TRUE(model_.CopyPlan().panes.empty());
}

// The hive's Window\ChartView values, to see that no copy writes them.
std::map<std::string, std::vector<uint8_t>> StoredChartViewValues() {
    const char* key = "SoftWare\\vantrel soft\\MIREL\\Window\\ChartView";
    plat::Hive& hive = plat::Hive::Get(plat::HiveRoot::User);
    std::map<std::string, std::vector<uint8_t>> values;
    // Keeps the raw bytes by name, so comparing two maps shows a changed, an added and a removed
    // value alike. A name whose value can't be read is left out.
    for (const std::string& name : hive.ValueNames(key))
        if (auto v = hive.QueryValue(key, name)) values[name] = v->data;
    return values;
}

// CopyVariant changes the size mode, the event marks and some overlay values, calls the copy
// function, and puts everything back. The test looks at the state inside the call and again after
// it, for each variant, both when the call returns and when it throws.
TEST_F(ChartViewModelTest, EveryCopyVariantPutsBackWhatItChangedAndWritesNoSetting) {
    using V = ChartCopyVariant;
    using K = ChartKey;
    struct Case {
        const char* name;
        V variant;
        int sizeModeDuring;
        bool eventsOff;
        std::map<K, int> held;  // the temporary values the copy sees
    };
    // Only the base size variant changes the size mode. The three variants for public services
    // hold no value here. Publishing prices leaves the event marks on, while the plain and the
    // theory variants switch them off.
    const Case cases[] = {
        {"base size", V::kBaseSize, 0, false, {}},
        {"Instagram", V::kInstagram, 1, false, {}},
        {"Twitter", V::kTwitter, 1, false, {}},
        {"YouTube", V::kYouTube, 1, false, {}},
        {"without frame and texts",
         V::kPlain,
         1,
         true,
         {{K::kMonthlyColor, 19},
          {K::kChartStripe, 0},
          {K::kChartShadow, 0},
          {K::kChartNoNumber, 1},
          {K::kChartEvent, 0}}},
        {"publishing, prices",
         V::kPublishPrice,
         1,
         false,
         {{K::kMonthlyColor, 20}, {K::kChartBackColor, 0}, {K::kChartStripe, 0}}},
        {"publishing, theory",
         V::kPublishTheory,
         1,
         true,
         {{K::kChartBackColor, 0}, {K::kChartStripe, 0}, {K::kChartEvent, 0}}},
    };
    // The user's own values, all different from the temporary ones.
    settings_.SetMonthlyColor(7);
    settings_.SetChartBackColor(2);
    settings_.SetChartStripe(2);
    settings_.SetChartShadow(1);
    settings_.SetChartNoNumber(0);
    settings_.SetChartEvent(2);
    // Loads the stored event mode 2 into the model, which the checks below expect outside the
    // copies.
    model_.Create();
    Show(1, false);
    CChartSettingsStore store(settings_);
    // The overlay answers with a held value where there is one and with the store's value
    // otherwise. All temporary values go here, which is how a copy avoids writing to the hive.
    CChartSettingsOverlay overlay(store);
    overlay.Set(K::kChartStripe, 1);  // a value another part of the view holds stays held
    // A first read stores a missing value's default: read them all before looking.
    (void)ChartSettingsSnapshot(store);
    const auto stored = StoredChartViewValues();
    // The second round ends each copy with an exception, so the values must be put back while the
    // stack unwinds and not just on a normal return. Both rounds share the checks after the call.
    for (const bool throws : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (throws ? ", the draw throws" : ""));
            window_.Clear();
            // The checks inside the function would be skipped silently if it were never called;
            // this flag makes that a failure.
            bool ran = false;
            auto copy = [&] {
                ran = true;
                EXPECT_TRUE(model_.IsCopying());
                EXPECT_EQ(model_.SizeMode(), c.sizeModeDuring);
                EXPECT_EQ(model_.EventMode(), c.eventsOff ? 0 : 2);
                for (int k = 0; k < kChartKeyCount; ++k) {
                    const K key = static_cast<K>(k);
                    auto it = c.held.find(key);
                    // The order of the choice is the rule under test: the variant's own value
                    // wins, then the stripe held at 1 from outside, then the stored value. The
                    // plain variant therefore sees stripe 0, and the base size variant sees 1
                    // although 2 is stored.
                    const int want = it != c.held.end()       ? it->second
                                     : key == K::kChartStripe ? 1
                                                              : store.Value(key);
                    EXPECT_EQ(overlay.Value(key), want) << ChartKeyName(key);
                }
                EXPECT_EQ(StoredChartViewValues(), stored);  // held, never stored
                if (throws) throw std::runtime_error("a pane's draw failed");
            };
            if (throws)
                EXPECT_THROW(model_.CopyVariant(c.variant, overlay, copy), std::runtime_error);
            else
                model_.CopyVariant(c.variant, overlay, copy);
            EXPECT_TRUE(ran);
            EXPECT_FALSE(model_.IsCopying());
            EXPECT_EQ(model_.SizeMode(), 1);
            EXPECT_EQ(model_.EventMode(), 2);
            for (int k = 0; k < kChartKeyCount; ++k) {
                const K key = static_cast<K>(k);
                // Putting back means returning to what was held before, not just releasing. The
                // stripe must be held at 1 again even after a variant held it at 0, and no other
                // key may stay held.
                EXPECT_EQ(overlay.Held(key),
                          key == K::kChartStripe ? std::optional<int>(1) : std::nullopt)
                    << ChartKeyName(key);
            }
            EXPECT_EQ(StoredChartViewValues(), stored);
            // The redraw went off first and came back last, with every pane invalidated.
            ASSERT_FALSE(window_.log.empty());
            EXPECT_EQ(window_.log.front(), "redraw off");
            EXPECT_EQ(window_.log.back(), "redraw on");
            ASSERT_GE(window_.invalidated.size(), 6u);
            // Looks at the last six entries only, since a variant may have invalidated panes
            // earlier on the way.
            EXPECT_EQ(std::vector<int>(window_.invalidated.end() - 6, window_.invalidated.end()),
                      (std::vector<int>{0, 1, 2, 3, 4, 5}));
            // The marks' variants reload the panes without them and again with them.
            int reloads = 0;
            // rfind with position 0 matches only at the start of the line, so this counts the
            // lines that begin with "show ". One pane is visible, so one reload adds one line.
            for (const std::string& line : window_.log) reloads += line.rfind("show ", 0) == 0;
            EXPECT_EQ(reloads, c.eventsOff ? 2 : 0);
            // Matters most for the base size variant, which had the pane at 960 x 600: the fitted
            // layout and the empty scroll area must be back.
            EXPECT_EQ(window_.panes[1].rect, (PaneRect{2, 2, 1000, 700}));
            EXPECT_EQ(window_.scroll, std::make_pair(0, 0));
        }
    }
}

TEST_F(ChartViewModelTest, TheMarksVariantsReloadBeforeTheirOtherValuesAreHeld) {
    settings_.SetChartBackColor(3);
    settings_.SetChartEvent(1);
    model_.Create();
    Show(1, false);
    CChartSettingsStore store(settings_);
    CChartSettingsOverlay overlay(store);
    window_.loadSettings = &overlay;
    // These are the two variants that switch the marks off. CopyVariant is given an empty function
    // because the settings seen by the two loads are all that counts.
    for (ChartCopyVariant v : {ChartCopyVariant::kPlain, ChartCopyVariant::kPublishTheory}) {
        window_.loads.clear();
        model_.CopyVariant(v, overlay, [] {});
        ASSERT_EQ(window_.loads.size(), 2u);
        // Without the marks, on the user's own background and stripes.
        EXPECT_EQ(window_.loads[0].ChartEvent(), 0);
        EXPECT_EQ(window_.loads[0].ChartBackColor(), 3);
        // Both variants hold stripe 0 during the copy, so seeing the default 1 proves that the
        // load came before that hold.
        EXPECT_EQ(window_.loads[0].ChartStripe(), 1);
        // Back with the marks.
        EXPECT_EQ(window_.loads[1].ChartEvent(), 1);
        // The theory variant holds background 0, so the 3 seen here shows that its values were
        // released before the marks were loaded again.
        EXPECT_EQ(window_.loads[1].ChartBackColor(), 3);
    }
    // With the marks off already, nothing reloads.
    settings_.SetChartEvent(0);
    // Makes the model read the marks as off. There is then no difference between the copy and the
    // screen, and a reload would only cost time.
    model_.Create();
    window_.loads.clear();
    model_.CopyVariant(ChartCopyVariant::kPlain, overlay, [] {});
    EXPECT_TRUE(window_.loads.empty());
}

TEST_F(ChartViewModelTest, TheBaseSizeCopyOfA900By500PaneIs960By600) {
    model_.OnSize(904, 504);
    Show(1, false);
    CChartSettingsStore store(settings_);
    CChartSettingsOverlay overlay(store);
    EXPECT_EQ(model_.CopyPlan().width, 900);
    EXPECT_EQ(model_.CopyPlan().height, 500);
    ChartCopyPlan during;
    // The plan has to be taken inside the call, since the base size is in force only while the
    // function runs. The 960 x 600 is what the fake window reports for a pane with a stock.
    model_.CopyVariant(ChartCopyVariant::kBaseSize, overlay, [&] { during = model_.CopyPlan(); });
    EXPECT_EQ(during.width, 960);
    EXPECT_EQ(during.height, 600);
    // Back at the view's size.
    EXPECT_EQ(window_.panes[1].rect, (PaneRect{2, 2, 900, 500}));
    EXPECT_EQ(model_.CopyPlan().width, 900);
}

// The action is a plain function of the key and the held modifiers, so no model or window is
// needed. Ctrl stops Enter and Shift stops Space, but not the other way round, and Ctrl turns Left
// and Right from tabs to sheets.
TEST(ChartViewKeys, KeysActByTheirModifiers) {
    using K = ChartViewKey;
    using A = ChartKeyAction;
    struct Case {
        K key;
        plat::KeysHeld held;
        A want;
    };
    const Case cases[] = {
        {K::kTab, {}, A::kFocusForm},
        {K::kTab, {true, false, false}, A::kFocusList},
        {K::kEnter, {}, A::kUpdateSelected},
        {K::kEnter, {true, false, false}, A::kUpdateSelected},
        {K::kEnter, {false, true, false}, A::kNone},
        {K::kSpace, {}, A::kFullChart},
        {K::kSpace, {false, true, false}, A::kFullChart},
        {K::kSpace, {true, false, false}, A::kNone},
        {K::kPageDown, {}, A::kToList},
        {K::kUp, {false, true, false}, A::kNone},
        {K::kLeft, {}, A::kPrevTab},
        {K::kLeft, {false, true, false}, A::kPrevSheet},
        {K::kRight, {}, A::kNextTab},
        {K::kRight, {false, true, false}, A::kNextSheet},
        {K::kOther, {}, A::kNone},
    };
    for (const Case& c : cases) EXPECT_EQ(ChartViewKeyAction(c.key, c.held), c.want);
}

}  // namespace

// ---- The chart tabs over the model ----

class ChartTabsTest : public ChartViewModelTest {
protected:
    void SetUp() override {
        ChartViewModelTest::SetUp();
        // One stock is needed for the arrangement to show. With two or more, the current tab would
        // be 4 whatever kind a tab chose.
        Show(1, false);
    }
    // The tab logic as the tab view makes it: the strip's marks are recorded.
    std::unique_ptr<CChartTabs> MakeTabs() {
        // Earlier marks are dropped, so marked_ holds only those of the object made here. The
        // callback keeps this fixture's address, so the tabs must not outlive the fixture.
        marked_.clear();
        return std::make_unique<CChartTabs>(model_, settings_,
                                            [this](int tab) { marked_.push_back(tab); });
    }
    std::vector<int> marked_;
};

// Tab numbers 0 to 3 are chart kinds on the single screen, and 4 is the multi screen, which keeps
// the kind that was set before. Next and Prev run in a circle over these five.
TEST_F(ChartTabsTest, TabsSelectWrapAndIgnoreWhatIsOutOfRange) {
    enum Op { kNext, kPrev, kClick2, kSelect7 };
    struct Case {
        const char* name;
        int storedType;  // -100: none stored
        int multiLayout;
        std::vector<Op> ops;
        int wantTab, wantKind, wantArrangement;
        std::vector<int> wantMarked;
    };
    // From finance, Prev lands on tab 4 with MultiLayout 2, so the kind stays 0 and the
    // arrangement becomes 2; the marks are 0 for the stored tab and then 4. A stored tab that
    // can't be used marks nothing and leaves the model's daily chart.
    const Case cases[] = {
        {"a fresh profile opens on the monthly tab", -100, 4, {}, 3, 3, -1, {3}},
        {"stored 4 opens the multi tab in MultiLayout", 4, 1, {}, 4, 1, 1, {4}},
        {"MultiLayout out of range: the 2 x 2 screen", 4, 9, {}, 4, 1, 4, {4}},
        {"stored 5 changes nothing: the daily chart, tab 1", 5, 4, {}, 1, 1, -1, {}},
        {"stored -1 changes nothing", -1, 4, {}, 1, 1, -1, {}},
        {"next from daily is weekly", 1, 4, {kNext}, 2, 2, -1, {1, 2}},
        {"next from the multi tab wraps to finance", 4, 0, {kNext}, 0, 0, -1, {4, 0}},
        {"prev from finance wraps to the multi tab", 0, 2, {kPrev}, 4, 0, 2, {0, 4}},
        {"prev from the multi tab is monthly, single again", 4, 3, {kPrev}, 3, 3, -1, {4, 3}},
        {"a click applies its tab without marking the strip", 3, 4, {kClick2}, 2, 2, -1, {3}},
        {"SelectTab(7) changes nothing", 2, 4, {kSelect7}, 2, 2, -1, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The model lives through all cases. It is set back to the single daily chart because the
        // cases with an unusable stored tab expect to find exactly that.
        model_.SelectKind(1, CChartViewModel::kSingle);
        auto& hive = plat::Hive::Get(plat::HiveRoot::User);
        // A missing value is a case of its own, so it is deleted; every number that could be
        // written would be a stored tab.
        if (c.storedType == -100)
            hive.DeleteValue("SoftWare\\vantrel soft\\MIREL\\Window\\ChartView", "Type");
        else
            settings_.SetChartViewType(c.storedType);
        // Must be written before InitialUpdate, as the multi tab takes its arrangement from it.
        settings_.SetMultiLayout(c.multiLayout);
        auto tabs = MakeTabs();
        tabs->InitialUpdate();
        for (Op op : c.ops) {
            if (op == kNext) tabs->NextTab();
            if (op == kPrev) tabs->PrevTab();
            if (op == kClick2) tabs->ApplyTab(2);
            if (op == kSelect7) tabs->SelectTab(7);
        }
        EXPECT_EQ(tabs->Current(), c.wantTab);
        EXPECT_EQ(model_.ViewKind(), c.wantKind);
        EXPECT_EQ(model_.Arrangement(), c.wantArrangement);
        // The model's own tab number has to agree with the tabs, whether the change came from the
        // stored tab, a key or a click.
        EXPECT_EQ(model_.CurrentKind(), c.wantTab == 4 ? 4 : c.wantKind);
        EXPECT_EQ(marked_, c.wantMarked);
    }
}

TEST_F(ChartTabsTest, TheTabIsStoredOnlyOnceTheStoredOneWasApplied) {
    settings_.SetChartViewType(2);
    {
        // A view that never had its first update keeps the user's tab.
        auto tabs = MakeTabs();
        // Store does nothing before InitialUpdate. Otherwise closing a view that was never opened
        // fully would replace the stored tab 2.
        tabs->Store();
        EXPECT_EQ(settings_.GetChartViewType(3), 2);
    }
    auto tabs = MakeTabs();
    tabs->InitialUpdate();
    tabs->PrevTab();
    tabs->Store();
    EXPECT_EQ(settings_.GetChartViewType(3), 1);
    // An unusable stored tab is replaced by the tab shown.
    settings_.SetChartViewType(9);
    // A new object, because the first one has already applied its stored tab. InitialUpdate
    // ignores the 9 and keeps the daily chart on the screen, and from then on Store may write, so
    // it writes 1.
    auto again = MakeTabs();
    again->InitialUpdate();
    again->Store();
    EXPECT_EQ(settings_.GetChartViewType(3), 1);
}

// The model passes what it is asked about tabs and the bar on to its tab view, and without one
// does nothing.
TEST_F(ChartTabsTest, TheModelForwardsToItsTabView) {
    // Turns each call into a line with its argument, so one comparison covers which calls arrived,
    // in what order and with what value.
    struct Recorder : IChartTabView {
        void SelectTab(int tab) override { log.push_back("select " + std::to_string(tab)); }
        void NextTab() override { log.push_back("next"); }
        void PrevTab() override { log.push_back("prev"); }
        void SetChartBarText() override { log.push_back("labels"); }
        void CheckLineTypeButton(int t) override { log.push_back("line " + std::to_string(t)); }
        void CheckEventButton() override { log.push_back("event"); }
        std::vector<std::string> log;
    } recorder;
    IChartView& view = model_;
    auto askAll = [&view] {
        view.SelectTab(2);
        view.NextTab();
        view.PrevTab();
        view.SetChartBarText();
        view.CheckLineTypeButton(4);
        view.CheckEventButton();
    };
    // No tab view is set yet. The request for tab 2 must neither fail nor change the model, so the
    // kind stays 1.
    askAll();
    EXPECT_EQ(model_.ViewKind(), 1);
    model_.SetTabView(&recorder);
    askAll();
    // Holds one round of six lines: the round before SetTabView isn't kept and delivered later.
    EXPECT_EQ(recorder.log,
              (std::vector<std::string>{"select 2", "next", "prev", "labels", "line 4", "event"}));
    // The recorder is local and dies with this function, while the model belongs to the fixture
    // and lives on. The pointer is taken back so that the model doesn't keep the address of a
    // destroyed object.
    model_.SetTabView(nullptr);
}
