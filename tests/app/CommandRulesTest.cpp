#include "app/core/CommandRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/core/CommandTable.h"
#include "data/lists/Quote.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "doc/QuoDoc.h"
#include "support/NullListView.h"
#include "support/TestEnv.h"

namespace {

using Setup = std::function<void(CommandState&)>;
constexpr CommandStatus kOn{true, false};
constexpr CommandStatus kOff{false, false};
constexpr CommandStatus kChecked{true, true};

struct Case {
    const char* name;
    std::vector<int> commands;
    Setup setup;
    CommandStatus expected;
};

void Check(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        CommandState s;
        if (c.setup) c.setup(s);
        for (int id : c.commands) {
            EXPECT_EQ(CommandRule(id, s), c.expected)
                << c.name << ": " << id << " gave enabled " << CommandRule(id, s).enabled
                << " checked " << CommandRule(id, s).checked;
        }
    }
}

// A list with rows and a selection, the focus on it, a watch folder shown.
void ListWithSelection(CommandState& s) {
    s.shownKind = 0;
    s.currentFolder = 1;
    s.rowCount = 10;
    s.selectedCount = 2;
    s.focus = CommandFocus::kList;
}

const std::vector<int> kQuoteOnly = {32778, 32779, 32780};
const std::vector<int> kChartOnly = {32783, 32784, 32944, 33002};
const std::vector<int> kNeitherBusy = {32787, 32788, 32789, 32846, 32847, 32848,
                                       32849, 32850, 32851, 32852, 32853};

}  // namespace

TEST(CommandRules, UpdateCommandsFollowTheirOwnBusyFlag) {
    Check({
        {"idle", kQuoteOnly, nullptr, kOn},
        {"idle", kChartOnly, nullptr, kOn},
        {"idle", kNeitherBusy, nullptr, kOn},
        {"idle: nothing to cancel", {32781}, nullptr, kOff},
        {"quote busy", kQuoteOnly, [](auto& s) { s.quoteUpdating = true; }, kOff},
        {"quote busy: charts stay", kChartOnly, [](auto& s) { s.quoteUpdating = true; }, kOn},
        {"chart busy", kChartOnly, [](auto& s) { s.chartUpdating = true; }, kOff},
        {"chart busy: quotes stay", kQuoteOnly, [](auto& s) { s.chartUpdating = true; }, kOn},
        {"quote busy", kNeitherBusy, [](auto& s) { s.quoteUpdating = true; }, kOff},
        {"chart busy", kNeitherBusy, [](auto& s) { s.chartUpdating = true; }, kOff},
        {"quote busy: cancel", {32781}, [](auto& s) { s.quoteUpdating = true; }, kOn},
        {"chart busy: cancel", {32781}, [](auto& s) { s.chartUpdating = true; }, kOn},
    });
}

TEST(CommandRules, FolderUpdatesNeedRowsOrARootWithTwoWatchFolders) {
    Check({
        {"rows",
         {32777, 32782},
         [](auto& s) {
             s.rowCount = 1;
             s.currentFolder = 3;
         },
         kOn},
        {"empty sub-folder", {32777, 32782}, [](auto& s) { s.currentFolder = 3; }, kOff},
        {"empty root, one watch folder",
         {32777, 32782},
         [](auto& s) {
             s.shownKind = 0;
             s.currentFolder = 0;
             s.watchFolderCount = 1;
         },
         kOff},
        {"empty root, two watch folders",
         {32777, 32782},
         [](auto& s) {
             s.shownKind = 0;
             s.currentFolder = 0;
             s.watchFolderCount = 2;
         },
         kOn},
        {"no folder at all", {32777, 32782}, [](auto& s) { s.watchFolderCount = 5; }, kOff},
        {"rows, quote busy",
         {32777},
         [](auto& s) {
             s.rowCount = 5;
             s.quoteUpdating = true;
         },
         kOff},
        {"rows, quote busy: chart update stays",
         {32782},
         [](auto& s) {
             s.rowCount = 5;
             s.quoteUpdating = true;
         },
         kOn},
        {"rows, chart busy",
         {32782},
         [](auto& s) {
             s.rowCount = 5;
             s.chartUpdating = true;
         },
         kOff},
    });
}

TEST(CommandRules, SelectedUpdatesNeedAFocusedListOrChartWithASelection) {
    Check({
        {"list focus", {32785, 32786, 33001}, ListWithSelection, kOn},
        {"chart focus",
         {32785, 32786, 33001},
         [](auto& s) {
             ListWithSelection(s);
             s.focus = CommandFocus::kChart;
         },
         kOn},
        {"tree focus",
         {32785, 32786, 33001},
         [](auto& s) {
             ListWithSelection(s);
             s.focus = CommandFocus::kTree;
         },
         kOff},
        {"form focus",
         {32785, 32786, 33001},
         [](auto& s) {
             ListWithSelection(s);
             s.focus = CommandFocus::kOther;
         },
         kOff},
        {"nothing selected",
         {32785, 32786, 33001},
         [](auto& s) {
             ListWithSelection(s);
             s.selectedCount = 0;
         },
         kOff},
        {"quote busy",
         {32785},
         [](auto& s) {
             ListWithSelection(s);
             s.quoteUpdating = true;
         },
         kOff},
        {"quote busy: chart ones stay",
         {32786, 33001},
         [](auto& s) {
             ListWithSelection(s);
             s.quoteUpdating = true;
         },
         kOn},
        {"chart busy",
         {32786, 33001},
         [](auto& s) {
             ListWithSelection(s);
             s.chartUpdating = true;
         },
         kOff},
    });
}

TEST(CommandRules, EditCommandsByShownKindAndSelection) {
    auto kind = [](int k, int selected) {
        return [k, selected](CommandState& s) {
            s.shownKind = k;
            s.currentFolder = 1;
            s.rowCount = 3;
            s.selectedCount = selected;
        };
    };
    Check({
        {"watch add outside 5-7", {32790}, kind(0, 0), kOn},
        {"watch add outside 5-7", {32790}, kind(9, 0), kOn},
        {"watch add with no folder", {32790}, nullptr, kOn},
        {"watch add in 5", {32790}, kind(5, 1), kOff},
        {"watch add in 6", {32790}, kind(6, 1), kOff},
        {"watch add in 7", {32790}, kind(7, 1), kOff},
        {"watch remove with a selection", {32791}, kind(2, 1), kOn},
        {"watch remove without", {32791}, kind(2, 0), kOff},
        {"watch remove in 6", {32791}, kind(6, 1), kOff},
        {"portfolio add", {32792}, kind(6, 0), kOn},
        {"portfolio add in accounts", {32792}, kind(7, 0), kOff},
        {"portfolio remove", {32793}, kind(6, 1), kOn},
        {"portfolio remove elsewhere", {32793}, kind(0, 1), kOff},
        {"portfolio remove unselected", {32793}, kind(6, 0), kOff},
        {"history remove", {32795}, kind(7, 1), kOn},
        {"history remove elsewhere", {32795}, kind(6, 1), kOff},
        {"history add always", {32794}, kind(5, 0), kOn},
        {"sticky step, one selected", {32990}, kind(2, 1), kOn},
        {"sticky step, two selected", {32990}, kind(2, 2), kOff},
        {"sticky step, none", {32990}, kind(2, 0), kOff},
        {"copy all in 0, 2, 5, 6, 7", {32797}, kind(5, 0), kOn},
        {"copy all in 1", {32797}, kind(1, 0), kOff},
        {"copy all in 8", {32797}, kind(8, 0), kOff},
        {"copy all without a folder",
         {32797},
         [](auto& s) {
             s.shownKind = 2;
             s.currentFolder = -1;
         },
         kOff},
    });
}

TEST(CommandRules, DeleteFollowsTheFocus) {
    static auto list = [](int k, int selected) {
        return [k, selected](CommandState& s) {
            s.focus = CommandFocus::kList;
            s.shownKind = k;
            s.currentFolder = 1;
            s.selectedCount = selected;
        };
    };
    auto tree = [](int k, int folder) {
        return [k, folder](CommandState& s) {
            s.focus = CommandFocus::kTree;
            s.shownKind = k;
            s.currentFolder = folder;
            s.selectedCount = 1;
        };
    };
    Check({
        {"list, kind 0", {32816}, list(0, 1), kOn},
        {"list, kind 6", {32816}, list(6, 1), kOn},
        {"list, kind 7", {32816}, list(7, 1), kOn},
        {"list, sticky notes", {32816}, list(8, 1), kOn},
        {"list, market kind", {32816}, list(2, 1), kOff},
        {"list, nothing selected", {32816}, list(0, 0), kOff},
        {"tree, watch sub-folder", {32816}, tree(0, 2), kOn},
        {"tree, account sub-folder", {32816}, tree(7, 1), kOn},
        {"tree, root", {32816}, tree(0, 0), kOff},
        {"tree, kind 1", {32816}, tree(1, 3), kOff},
        {"tree, kind 5", {32816}, tree(5, 3), kOff},
        {"tree, kind 8", {32816}, tree(8, 3), kOff},
        {"tree, kind 9", {32816}, tree(9, 3), kOff},
        {"tree, no folder", {32816}, tree(0, -1), kOff},
        {"elsewhere",
         {32816},
         [](auto& s) {
             list(0, 1)(s);
             s.focus = CommandFocus::kChart;
         },
         kOff},
    });
}

TEST(CommandRules, FolderCommandsAndRename) {
    auto at = [](int k, int folder, CommandFocus focus) {
        return [=](CommandState& s) {
            s.shownKind = k;
            s.currentFolder = folder;
            s.focus = focus;
        };
    };
    Check({
        {"create under a root", {32802}, at(6, 0, CommandFocus::kOther), kOn},
        {"create in kind 2", {32802}, at(2, 1, CommandFocus::kOther), kOff},
        {"create without folder", {32802}, at(0, -1, CommandFocus::kOther), kOff},
        {"delete, rename a sub-folder", {32803, 32804}, at(7, 2, CommandFocus::kOther), kOn},
        {"delete, rename a root", {32803, 32804}, at(0, 0, CommandFocus::kOther), kOff},
        {"delete, rename kind 3", {32803, 32804}, at(3, 2, CommandFocus::kOther), kOff},
        {"F2 in the tree on a sub-folder", {32868}, at(0, 1, CommandFocus::kTree), kOn},
        {"F2 in the tree on a root", {32868}, at(0, 0, CommandFocus::kTree), kOff},
        {"F2 in the tree on kind 4", {32868}, at(4, 1, CommandFocus::kTree), kOff},
        {"F2 elsewhere goes to the memo", {32868}, at(4, 0, CommandFocus::kOther), kOn},
        {"F3 and find", {32805, 32806}, nullptr, kOn},
    });
}

TEST(CommandRules, CopyNeedsTheListFocused) {
    Check({
        {"list focus", {32796, 32798}, ListWithSelection, kOn},
        {"form focus",
         {32796, 32798},
         [](auto& s) {
             ListWithSelection(s);
             s.focus = CommandFocus::kOther;
         },
         kOff},
        {"chart focus",
         {32796, 32798},
         [](auto& s) {
             ListWithSelection(s);
             s.focus = CommandFocus::kChart;
         },
         kOff},
        {"rows but no selection: copy list only",
         {32796},
         [](auto& s) {
             ListWithSelection(s);
             s.selectedCount = 0;
         },
         kOn},
        {"rows but no selection",
         {32798},
         [](auto& s) {
             ListWithSelection(s);
             s.selectedCount = 0;
         },
         kOff},
        {"empty list", {32796}, [](auto& s) { s.focus = CommandFocus::kList; }, kOff},
        {"chart copy with chart focus",
         {32800},
         [](auto& s) { s.focus = CommandFocus::kChart; },
         kOn},
        {"chart copy elsewhere", {32800}, ListWithSelection, kOff},
        {"HTML copy on", {32799}, [](auto& s) { s.copyType = 2; }, kChecked},
        {"HTML copy off", {32799}, [](auto& s) { s.copyType = 0; }, kOn},
    });
}

TEST(CommandRules, StickyNotesCheckTheCurrentStocksColour) {
    auto colour = [](int c) {
        return [c](CommandState& s) {
            s.hasCurrentStock = true;
            s.currentFusen = c;
        };
    };
    Check({
        {"no stock", {32991, 32992, 32993, 32994}, nullptr, kOff},
        {"red", {32991}, colour(1), kChecked},
        {"red: others", {32992, 32993, 32994}, colour(1), kOn},
        {"green", {32992}, colour(2), kChecked},
        {"blue", {32993}, colour(3), kChecked},
        {"none", {32994}, colour(0), kChecked},
        {"none: others", {32991, 32992, 32993}, colour(0), kOn},
    });
}

TEST(CommandRules, EscAndThePropertiesWindow) {
    Check({
        {"Esc with nothing to leave", {32899}, nullptr, kOff},
        {"Esc in full-chart mode", {32899}, [](auto& s) { s.fullChart = true; }, kOn},
        {"Esc with properties", {32899}, [](auto& s) { s.propertiesVisible = true; }, kOn},
        {"Esc with the find view", {32899}, [](auto& s) { s.findShown = true; }, kOn},
        {"properties shown",
         {32869, 32900, 32901, 32914},
         [](auto& s) { s.propertiesVisible = true; },
         kOff},
        {"properties hidden", {32869, 32900, 32901, 32914}, nullptr, kOn},
        {"full chart checked", {32903}, [](auto& s) { s.fullChart = true; }, kChecked},
    });
}

TEST(CommandRules, ViewChecksFollowSettingsAndTheFontInUse) {
    auto layout = [](int v) { return [v](CommandState& s) { s.layout = v; }; };
    auto font = [](int v) { return [v](CommandState& s) { s.fontInUse = v; }; };
    Check({
        {"wide", {32807}, layout(0), kChecked},
        {"compact", {32808}, layout(1), kChecked},
        {"classic", {32809}, layout(2), kChecked},
        {"dual", {32810}, layout(3), kChecked},
        {"chart wide", {32976}, layout(4), kChecked},
        {"chart wide: others", {32807, 32808, 32809, 32810}, layout(4), kOn},
        {"colour set 0", {32824}, [](auto& s) { s.colorSet = 0; }, kChecked},
        {"colour set 1", {32825}, [](auto& s) { s.colorSet = 1; }, kChecked},
        {"colour set 1: other", {32824}, [](auto& s) { s.colorSet = 1; }, kOn},
        {"splash", {32813}, [](auto& s) { s.splash = 1; }, kChecked},
        {"no splash", {32813}, [](auto& s) { s.splash = 0; }, kOn},
        {"calendar", {32811}, [](auto& s) { s.calendarShown = true; }, kChecked},
        // The check stays on the face chosen at start whatever the store now holds.
        {"font in use 0 after choosing 2", {32956}, [](auto& s) { s.fontInUse = 0; }, kChecked},
        {"font in use 0: MS UI Gothic unchecked", {32815}, font(0), kOn},
        {"font in use 1", {32814}, font(1), kChecked},
        {"font in use 2", {32815}, font(2), kChecked},
        {"Meiryo on an old system", {32814}, [](auto& s) { s.systemAbove5 = false; }, kOff},
        {"tool bar size 3", {33005}, [](auto& s) { s.toolBarSize = 3; }, kChecked},
        {"tool bar hidden", {33008}, [](auto& s) { s.toolBarSize = 0; }, kChecked},
        {"tool bar hidden: auto", {33003}, [](auto& s) { s.toolBarSize = 0; }, kOn},
        {"tab size 5", {33013}, [](auto& s) { s.tabSize = 5; }, kChecked},
        {"status bar", {59393}, [](auto& s) { s.statusBarShown = true; }, kChecked},
        {"no status bar", {59393}, [](auto& s) { s.statusBarShown = false; }, kOn},
    });
}

TEST(CommandRules, ListChecksFollowMasksAndStyles) {
    auto disp = [](uint32_t bits) { return [bits](CommandState& s) { s.masks.disp = bits; }; };
    Check({
        {"auto width", {33014}, [](auto& s) { s.adjustColumn = 1; }, kChecked},
        {"no auto width", {33014}, [](auto& s) { s.adjustColumn = 0; }, kOn},
        {"stripes when bit 1 clear", {32826}, disp(0), kChecked},
        {"colour scale when bit 1 clear", {32827}, disp(0), kOn},
        {"stripes when bit 1 set", {32826}, disp(1), kOn},
        {"colour scale when bit 1 set", {32827}, disp(1), kChecked},
        {"bold, inverted, auto sort", {32930, 32855, 32904}, disp(0x62), kChecked},
        {"none of them", {32930, 32855, 32904}, disp(0x1), kOn},
        {"common column on", {32894}, [](auto& s) { s.masks.stock = 32; }, kChecked},
        {"common column off", {32938}, [](auto& s) { s.masks.stock = 32; }, kOn},
        {"sheet-1 column 0x10000", {32940}, [](auto& s) { s.masks.trade = 0x10000; }, kChecked},
        {"sheet-1 column in another mask",
         {32940},
         [](auto& s) {
             s.masks.trade = 0;
             s.masks.portfolio = 0x10000;
         },
         kOn},
        {"trade column 0x10000000",
         {32870},
         [](auto& s) { s.masks.portfolio = 0x10000000; },
         kChecked},
    });
}

TEST(CommandRules, ChartChecksAndLineTypesAsStored) {
    Check({
        {"hist data", {32897}, [](auto& s) { s.histData = 1; }, kChecked},
        {"finance data", {32898}, [](auto& s) { s.financeData = 1; }, kChecked},
        {"label auto", {32941}, [](auto& s) { s.labelAuto = 1; }, kChecked},
        {"chart number", {32915}, [](auto& s) { s.chartNumber = 1; }, kChecked},
        {"bs number", {32916}, [](auto& s) { s.bsNumber = 1; }, kChecked},
        {"bar text", {32939}, [](auto& s) { s.chartBarText = 1; }, kChecked},
        {"all off",
         {32897, 32898, 32941, 32915, 32916, 32939},
         [](auto& s) {
             s.histData = s.financeData = s.labelAuto = s.chartNumber = s.bsNumber =
                 s.chartBarText = 0;
         },
         kOn},
        {"signal", {32948}, [](auto& s) { s.chartSignal = 1; }, kChecked},
        {"event", {32949}, [](auto& s) { s.chartEvent = 2; }, kChecked},
        {"line type 0", {32910}, [](auto& s) { s.lineType = 0; }, kChecked},
        {"line type 3", {32937}, [](auto& s) { s.lineType = 3; }, kChecked},
        {"line type 6", {32964}, [](auto& s) { s.lineType = 6; }, kChecked},
        {"line type 7 checks none",
         {32910, 32911, 32958, 32937, 32912, 32918, 32964},
         [](auto& s) { s.lineType = 7; },
         kOn},
        {"line type -1 checks none",
         {32910, 32911, 32958, 32937, 32912, 32918, 32964},
         [](auto& s) { s.lineType = -1; },
         kOn},
        {"data display", {32896}, nullptr, kOn},
    });
}

TEST(CommandRules, LinksNeedAUsableCurrentRow) {
    auto row = [](uint32_t flags, size_t codeLength) {
        return [=](CommandState& s) {
            s.hasCurrentRow = true;
            s.currentRowFlags = flags;
            s.currentRowCodeLength = codeLength;
        };
    };
    const std::vector<int> links = {32864, 32883, 32931, 32874, 32875, 32832, 32871,
                                    32865, 32917, 32872, 32892, 32873, 32863, 32902};
    Check({
        {"stock row", links, row(RowFlag::kStockRow | RowFlag::kListOwned, 4), kOn},
        {"no row", links, nullptr, kOff},
        {"summary row", links, row(RowFlag::kSumOpen, 4), kOff},
        {"summary record row", links, row(RowFlag::kSummaryRecord | RowFlag::kHoldOpen, 4), kOff},
        {"placeholder", links, row(RowFlag::kPosition | RowFlag::kPlaceholder, 4), kOff},
        {"history row of a stock", links, row(RowFlag::kHistory, 4), kOn},
        {"history cash entry", links, row(RowFlag::kHistory, 1), kOff},
        {"position with an odd code", links, row(RowFlag::kPosition, 5), kOn},
    });
}

TEST(CommandRules, AlwaysEnabledCommands) {
    Check({
        {"notifications, calculators, help",
         {32927, 32845, 32854, 32857, 32928, 32929, 32866, 32867, 32817, 32818,
          32819, 32886, 32887, 32888, 32889, 32885, 32890, 32891, 57664, 57665},
         [](auto& s) {
             s.quoteUpdating = s.chartUpdating = true;
             s.propertiesVisible = true;
         },
         kOn},
        {"unknown command", {12345}, nullptr, kOn},
    });
}

// ---- The gatherer ----

namespace {

class Engine : public IUpdateEngine {
public:
    bool IsQuoteUpdating() const override { return quote; }
    bool IsChartUpdating() const override { return chart; }
    void CancelUpdate() override {}
    bool WaitForWorkers(std::chrono::milliseconds) override { return true; }
    void UpdateWatchList() override {}
    void UpdateAllStocks() override {}
    void FetchAgain(int) override {}
    int FetchLatestVersion() override { return 0; }
    bool quote = false, chart = false;
};

class Tree : public ITreeView {
public:
    int CurrentKind() const override { return kind; }
    int CurrentFolderNumber() const override { return number; }
    void SelectFolder(int, int) override {}
    bool SaveTree(bool) override { return true; }
    bool HasFocus() const override { return focus; }
    int kind = -1, number = -1;
    bool focus = false;
};

class List : public NullListView {
public:
    ListRowCounts RowCounts() const override { return counts; }
    int GetSelectedCount() const override { return counts.selected; }
    CStock* GetCurrentStock() const override { return stock; }
    bool HasFocus() const override { return focus; }
    ListRowCounts counts;
    CStock* stock = nullptr;
    bool focus = false;
};

class GatherTest : public testenv::TempHomeTest {
protected:
    void SetUp() override {
        ASSERT_NE(reg_.Open(kProductKey), 0);
        doc_ = std::make_unique<CQuoDoc>(reg_);
        doc_->SetUpdateEngine(&engine_);
    }
    void TearDown() override {
        doc_->SetTreeView(nullptr);
        doc_->SetListView(nullptr);
    }
    CRegData reg_;
    Engine engine_;
    std::unique_ptr<CQuoDoc> doc_;
};

}  // namespace

TEST_F(GatherTest, AbsentViewsContributeNothing) {
    engine_.chart = true;
    CommandState s;
    s.rowCount = 99;  // overwritten: the gatherer starts from a fresh state
    GatherCommandState(s, *doc_, {}, nullptr);
    EXPECT_TRUE(s.chartUpdating);
    EXPECT_FALSE(s.quoteUpdating);
    EXPECT_EQ(s.focus, CommandFocus::kOther);
    EXPECT_EQ(s.shownKind, -1);
    EXPECT_EQ(s.currentFolder, -1);
    EXPECT_EQ(s.rowCount, 0);
    EXPECT_FALSE(s.hasCurrentRow);
    EXPECT_FALSE(CommandRule(cmd::kDelete, s).enabled);
    EXPECT_FALSE(CommandRule(cmd::kLinkQuote, s).enabled);
}

TEST_F(GatherTest, ViewsProbesAndSettingsFillTheState) {
    Tree tree;
    tree.kind = 6;
    tree.number = 2;
    tree.focus = true;
    List list;
    list.counts.total = 40;
    list.counts.selected = 3;
    CStock stock;
    stock.code = "7203";
    stock.SetFlags(StockFlag::kFusen2);
    list.stock = &stock;
    doc_->SetTreeView(&tree);
    doc_->SetListView(&list);
    ListMasks masks;
    masks.disp = 0x41;

    CommandStateProbes probes;
    probes.watchFolderCount = [] { return 4; };
    probes.currentRow = [](uint32_t& flags, size_t& length) {
        flags = RowFlag::kPosition;
        length = 4;
        return true;
    };
    probes.listMasks = [&] { return &masks; };
    probes.fullChart = [] { return true; };
    probes.toolBarSize = [] { return 0; };
    probes.fontInUse = 2;
    reg_.SetLineType(7);
    reg_.SetLayout(3);

    CommandState s;
    GatherCommandState(s, *doc_, probes, &reg_);
    EXPECT_EQ(s.focus, CommandFocus::kTree);
    EXPECT_EQ(s.shownKind, 6);
    EXPECT_EQ(s.currentFolder, 2);
    EXPECT_EQ(s.watchFolderCount, 4);
    EXPECT_EQ(s.rowCount, 40);
    EXPECT_EQ(s.selectedCount, 3);
    EXPECT_TRUE(s.hasCurrentStock);
    EXPECT_EQ(s.currentFusen, 2);
    EXPECT_TRUE(s.hasCurrentRow);
    EXPECT_EQ(s.currentRowFlags, RowFlag::kPosition);
    EXPECT_EQ(s.masks.disp, 0x41u);
    EXPECT_TRUE(s.fullChart);
    EXPECT_EQ(s.toolBarSize, 0);
    EXPECT_EQ(s.fontInUse, 2);
    EXPECT_EQ(s.lineType, 7);
    EXPECT_EQ(s.layout, 3);
    EXPECT_TRUE(CommandRule(cmd::kDelete, s).enabled);  // tree focus on a portfolio sub-folder
    EXPECT_TRUE(CommandRule(cmd::kFusenGreen, s).checked);
    EXPECT_TRUE(CommandRule(cmd::kLayoutDual, s).checked);

    // Without settings the check-only fields keep their defaults; the enabled states agree.
    CommandState bare;
    GatherCommandState(bare, *doc_, probes, nullptr);
    EXPECT_EQ(bare.layout, 0);
    for (const auto& c : cmd::CommandTable()) {
        EXPECT_EQ(CommandRule(c.id, bare).enabled, CommandRule(c.id, s).enabled) << c.id;
    }

    // Probes win over the views' own answers (the chart view has no focus query; the list's
    // status counts may lag behind its rows).
    probes.focus = [] { return CommandFocus::kChart; };
    probes.rowCount = [] { return 0; };
    GatherCommandState(s, *doc_, probes, nullptr);
    EXPECT_EQ(s.focus, CommandFocus::kChart);
    EXPECT_EQ(s.rowCount, 0);
}
