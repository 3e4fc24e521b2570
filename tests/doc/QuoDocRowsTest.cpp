// The document's row operations: what each adds or moves in the data, and how it is shown by
// the folder kind the tree shows (the list's calls in order, or the tree's selection); and the
// small services of the frame and the views.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/stock/Stock.h"
#include "doc/QuoDoc.h"
#include "tests/doc/QuoDocFakes.h"

using namespace quodoctest;

namespace {

class QuoDocRowsTest : public QuoDocFixture {
protected:
    void SetUp() override {
        QuoDocFixture::SetUp();
        doc_ = StartedDoc();
    }
    void Show(int kind, int folder) {
        tree_.kind = kind;
        tree_.number = folder;
        log_.clear();
    }
    CStock& Stock(const char* code) { return *doc_->Universe().FindStock(code, kNoRefresh); }
    CQuote Position(int shares = 100) {
        CQuote trade;
        trade.kind = FolioKind::kCashBuy;
        trade.buyPrice = 250000;
        trade.shares = shares;
        trade.buyYear = 2026, trade.buyMonth = 3, trade.buyDay = 2;
        return trade;
    }

    std::unique_ptr<CQuoDoc> doc_;
};

const CallLog kInsertShown = {"list.Suspend",   "list.InsertItem 7203", "list.Resume",
                              "list.SortItems", "list.SelectItem 7203", "list.UpdateRowCounts"};
const CallLog kInsertShownWithSums = {
    "list.Suspend",   "list.InsertItem 7203", "list.Resume",         "list.RefreshSummaryRows",
    "list.SortItems", "list.SelectItem 7203", "list.UpdateRowCounts"};

}  // namespace

// Where a new watch entry shows: refreshed in a market, alert or search list (the tree stays),
// inserted into the watch folder shown, else its folder is selected.
TEST_F(QuoDocRowsTest, AWatchEntryShowsByTheKindShown) {
    struct Case {
        const char* name;
        int kind, folder;
        CallLog calls;
    } cases[] = {
        {"market folder", 2, 0, {"list.RefreshItem 7203"}},
        {"index folder", 1, 3, {"list.RefreshItem 7203"}},
        {"alerts", 8, 0, {"list.RefreshItem 7203"}},
        {"search results", 9, 0, {"list.RefreshItem 7203"}},
        {"the target folder", 0, 2, kInsertShown},
        {"another watch folder", 0, 1, {"tree.SelectFolder 0 2", "list.SelectItem 7203"}},
        {"portfolio", 6, 2, {"tree.SelectFolder 0 2", "list.SelectItem 7203"}},
        {"assets", 5, 0, {"tree.SelectFolder 0 2", "list.SelectItem 7203"}},
        {"nothing selected", -1, -1, {"tree.SelectFolder 0 2", "list.SelectItem 7203"}},
    };
    size_t rows = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.kind, c.folder);
        doc_->AddWatchEntry(2, "7203", 0, 0, nullptr);
        EXPECT_EQ(log_, c.calls);
        ASSERT_EQ(doc_->WatchList().Rows().size(), ++rows);
    }
    EXPECT_TRUE(messages_.shown.empty());
}

// The entry's targets, memo and base price; codes other than ordinary stocks keep targets in
// hundredths; the notification bits start clear.
TEST_F(QuoDocRowsTest, AWatchEntrySetsTargetsMemoAndBasePrice) {
    Show(2, 0);
    CStock& toyota = Stock("7203");
    toyota.price = 25004;  // 2500.4 yen
    toyota.alarm.SetSignal(AlarmBit::kNotifyMask | AlarmBit::kSeen);
    doc_->AddWatchEntry(0, "7203", 2400, 2700, "決算前");
    EXPECT_EQ(toyota.alarm.LowerTarget(), 2400);
    EXPECT_EQ(toyota.alarm.UpperTarget(), 2700);
    EXPECT_EQ(toyota.alarm.BasePrice(), 2500);
    EXPECT_NE(toyota.alarm.BaseYear(), 0) << "today";
    EXPECT_EQ(toyota.memo, "決算前");
    EXPECT_EQ(toyota.alarm.Signal() & (AlarmBit::kNotifyMask | AlarmBit::kSeen), 0);
    EXPECT_TRUE(IsWatchListDirty());

    // Zero targets leave the ones set; a base price set stays.
    toyota.price = 30000;
    doc_->AddWatchEntry(1, "7203", 0, 0, nullptr);
    EXPECT_EQ(toyota.alarm.LowerTarget(), 2400);
    EXPECT_EQ(toyota.alarm.UpperTarget(), 2700);
    EXPECT_EQ(toyota.alarm.BasePrice(), 2500);
    EXPECT_EQ(toyota.memo, "決算前");

    CStock& index = Stock("1001");
    index.price = 3850012;
    doc_->AddWatchEntry(0, "1001", 38000, 39000, nullptr);
    EXPECT_EQ(index.alarm.LowerTarget(), 3800000);
    EXPECT_EQ(index.alarm.UpperTarget(), 3900000);
    EXPECT_EQ(index.alarm.BasePrice(), 3850012);
}

// A null code does nothing; an unknown code is refused by the watch list (one message) and
// nothing is shown.
TEST_F(QuoDocRowsTest, AWatchEntryOfNoStockShowsNothing) {
    Show(0, 0);
    doc_->AddWatchEntry(0, nullptr, 0, 0, nullptr);
    EXPECT_TRUE(messages_.shown.empty());
    doc_->AddWatchEntry(0, "9999", 0, 0, nullptr);
    EXPECT_EQ(messages_.shown.size(), 1u);
    EXPECT_TRUE(log_.empty());
    EXPECT_TRUE(doc_->WatchList().Rows().empty());
}

// A position shows in the portfolio folder shown (with its sums), else the tree goes there; a
// row the list would not take is left at that.
TEST_F(QuoDocRowsTest, APositionShowsByTheKindShown) {
    struct Case {
        const char* name;
        int kind, folder;
        bool insertOk;
        CallLog calls;
    } cases[] = {
        {"the target folder", 6, 1, true, kInsertShownWithSums},
        {"refused by the list",
         6,
         1,
         false,
         {"list.Suspend", "list.InsertItem 7203", "list.Resume"}},
        {"another portfolio folder", 6, 0, true, {"tree.SelectFolder 6 1", "list.SelectItem 7203"}},
        {"a market folder", 2, 0, true, {"tree.SelectFolder 6 1", "list.SelectItem 7203"}},
    };
    size_t rows = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.kind, c.folder);
        list_.insertOk = c.insertOk;
        doc_->AddFolioEntry(1, "7203", Position());
        EXPECT_EQ(log_, c.calls);
        ASSERT_EQ(doc_->Portfolio().Rows().size(), ++rows);
        const CQuote& row = *doc_->Portfolio().Rows().back();
        EXPECT_EQ(row.folder, 1);
        EXPECT_EQ(row.shares, 100);
        EXPECT_EQ(row.buyPrice, 250000);
    }
    Show(6, 1);
    doc_->AddFolioEntry(1, nullptr, Position());
    doc_->AddFolioEntry(1, "9999", Position());
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(doc_->Portfolio().Rows().size(), rows);
}

// A history entry shows in the account folder shown or the root; with another account the
// tree goes to the entry's; shown elsewhere, a buy or sell leaves the tree where it is while
// any other entry takes it to the account.
TEST_F(QuoDocRowsTest, AHistoryEntryShowsByTheKindShown) {
    const CallLog toAccount = {"tree.SelectFolder 7 2", "list.SelectItem 7203"};
    struct Case {
        const char* name;
        int kind, folder, entryKind;
        CallLog calls;
    } cases[] = {
        {"the account shown", 7, 2, HistKind::kDeposit, kInsertShownWithSums},
        {"the root shown", 7, 0, HistKind::kPurchase, kInsertShownWithSums},
        {"another account", 7, 1, HistKind::kSale, toAccount},
        {"a buy from the portfolio", 6, 0, HistKind::kPurchase, {}},
        {"a sell from the portfolio", 6, 0, HistKind::kSale, {}},
        {"a deposit from the portfolio", 6, 0, HistKind::kDeposit, toAccount},
        {"a dividend from a market", 2, 0, HistKind::kDividend, toAccount},
    };
    size_t rows = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.kind, c.folder);
        doc_->AddHistoryEntry(2, "7203", 2026, 3, 2, c.entryKind, 100000, 100, "メモ");
        EXPECT_EQ(log_, c.calls);
        ASSERT_EQ(doc_->History().Rows().size(), ++rows);
        EXPECT_EQ(doc_->History().Rows().back()->kind, c.entryKind);
        EXPECT_EQ(doc_->History().Rows().back()->folder, 2);
    }
    Show(7, 2);
    doc_->AddHistoryEntry(2, nullptr, 2026, 3, 2, HistKind::kDeposit, 1, 0, nullptr);
    EXPECT_TRUE(log_.empty());
}

// History rows move between accounts only while the accounts are shown: with an account shown
// the moved rows leave the list, with the root shown they stay and are refreshed. Rows already
// in the target and rows of other lists do not move.
TEST_F(QuoDocRowsTest, HistoryRowsMoveBetweenAccounts) {
    Show(2, 0);
    doc_->AddHistoryEntry(1, "7203", 2026, 3, 2, HistKind::kPurchase, 100000, 100, nullptr);
    doc_->AddHistoryEntry(1, "0", 2026, 3, 1, HistKind::kDeposit, 500000, 0, nullptr);
    CQuote* buy = doc_->History().Rows()[0].get();
    CQuote* deposit = doc_->History().Rows()[1].get();

    Show(6, 1);
    doc_->MoveHistoryRows(2, {buy, deposit});
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(buy->folder, 1);

    Show(7, 1);
    doc_->MoveHistoryRows(2, {buy, deposit});
    EXPECT_EQ(log_, (CallLog{"list.Suspend", "list.DeleteItem 7203", "list.DeleteItem 0",
                             "list.Resume", "list.RefreshSummaryRows"}));
    EXPECT_EQ(buy->folder, 2);
    EXPECT_EQ(deposit->folder, 2);

    Show(7, 0);
    doc_->MoveHistoryRows(3, {buy});
    EXPECT_EQ(log_, (CallLog{"list.Suspend", "list.RefreshAllRows redraw", "list.Resume",
                             "list.RefreshSummaryRows"}));
    EXPECT_EQ(buy->folder, 3);

    Show(7, 2);
    doc_->MoveHistoryRows(3, {buy});  // already there
    CQuote summary;
    summary.flags = RowFlag::kSumTotal;
    summary.folder = 2;
    doc_->MoveHistoryRows(3, {&summary});
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(summary.folder, 2);
}

// Portfolio rows move only while the portfolio is shown; the moved rows leave the list and the
// sums are redrawn. A summary row in the drop is neither moved nor taken out of the list.
TEST_F(QuoDocRowsTest, PortfolioRowsMoveBetweenFolders) {
    Show(2, 0);
    doc_->AddFolioEntry(1, "7203", Position());
    doc_->AddFolioEntry(1, "6758", Position());
    CQuote* toyota = doc_->Portfolio().Rows()[0].get();
    CQuote* sony = doc_->Portfolio().Rows()[1].get();
    CQuote summary;
    summary.flags = RowFlag::kSumOpen;
    summary.folder = 1;

    Show(7, 1);
    doc_->MoveFolioRows(2, {toyota});
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(toyota->folder, 1);

    Show(6, 1);
    doc_->MoveFolioRows(2, {toyota, &summary, sony});
    EXPECT_EQ(log_, (CallLog{"list.Suspend", "list.DeleteItem 7203", "list.DeleteItem 6758",
                             "list.Resume", "list.RefreshSummaryRows"}));
    EXPECT_EQ(toyota->folder, 2);
    EXPECT_EQ(sony->folder, 2);
    EXPECT_EQ(summary.folder, 1);

    Show(6, 2);
    doc_->MoveFolioRows(2, {toyota, sony});
    EXPECT_TRUE(log_.empty()) << "nothing moved";
}

// Watch rows dropped on another folder move there and, with the watch list shown, leave the
// list; rows already in the target folder and summary rows stay as they are.
TEST_F(QuoDocRowsTest, WatchRowsMoveBetweenFolders) {
    Show(2, 0);
    doc_->AddWatchEntry(1, "7203", 0, 0, nullptr);
    doc_->AddWatchEntry(1, "6758", 0, 0, nullptr);
    doc_->AddWatchEntry(2, "9984", 0, 0, nullptr);
    auto row = [&](const char* code) {
        for (const auto& r : doc_->WatchList().Rows())
            if (r->code == code) return r.get();
        return static_cast<CQuote*>(nullptr);
    };
    CQuote summary;
    summary.flags = RowFlag::kSumTotal;
    summary.folder = 0;

    Show(0, 2);
    ClearWatchListDirty();
    doc_->MoveWatchRows(2, {row("9984"), &summary});
    EXPECT_TRUE(log_.empty());
    EXPECT_FALSE(IsWatchListDirty()) << "dropping rows on their own folder changes nothing";
    EXPECT_EQ(summary.folder, 0);

    Show(0, 1);
    doc_->MoveWatchRows(2, {row("7203"), row("9984"), row("6758")});
    EXPECT_EQ(log_, (CallLog{"list.Suspend", "list.DeleteItem 7203", "list.DeleteItem 6758",
                             "list.Resume"}));
    EXPECT_EQ(row("7203")->folder, 2);
    EXPECT_EQ(row("6758")->folder, 2);
    EXPECT_TRUE(IsWatchListDirty());

    Show(2, 0);  // a copy from elsewhere: moved, nothing to take out of the list
    doc_->MoveWatchRows(3, {row("7203")});
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(row("7203")->folder, 3);
}

// The stocks of the dropped rows (summary rows skipped) join the folder: the watch folder
// shown is filled again; a market list redraws every row; other lists only recount. Nothing
// added, nothing shown.
TEST_F(QuoDocRowsTest, ItemsAddedToAWatchFolderShowByTheKindShown) {
    CQuote toyota, sony, summary;
    toyota.stock = &Stock("7203"), toyota.code = "7203";
    sony.stock = &Stock("6758"), sony.code = "6758";
    summary.flags = RowFlag::kAllTotal;
    summary.stock = &Stock("9984");

    // Each case adds to a folder of its own; `shown` tells whether the tree shows it.
    struct Case {
        const char* name;
        int kind;
        bool shown;
        CallLog calls;
    } cases[] = {
        {"the target folder",
         0,
         true,
         {"list.ResetListSort", "list.ResetList 2", "list.Suspend", "list.AddItem 6758",
          "list.AddItem 7203", "list.Resume", "list.SortItems", "list.UpdateRowCounts"}},
        {"another watch folder", 0, false, {"list.UpdateRowCounts"}},
        {"a market folder", 3, false, {"list.RefreshAllRows redraw", "list.UpdateRowCounts"}},
        {"the portfolio", 6, false, {"list.UpdateRowCounts"}},
        {"search results", 9, false, {"list.UpdateRowCounts"}},
    };
    int folder = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++folder;
        Show(c.kind, c.shown ? folder : 1);
        const size_t before = doc_->WatchList().Rows().size();
        doc_->AddItemsToWatchFolder(folder, {&toyota, &summary, &sony});
        EXPECT_EQ(log_, c.calls);
        EXPECT_EQ(doc_->WatchList().Rows().size(), before + 2);
    }
    EXPECT_FALSE(Stock("9984").HasFlag(StockFlag::kWatch));

    Show(0, 4);
    doc_->AddItemsToWatchFolder(4, {&summary});
    doc_->AddItemsToWatchFolder(4, {});
    EXPECT_TRUE(log_.empty());
}

// The trading dialogs start with the given row unless it is a summary row (or, for the
// portfolio, a row of a stock not in the universe).
TEST(QuoDocDialogs, ASummaryRowIsNotPreselected) {
    struct Case {
        const char* name;
        uint32_t flags;
        bool folio, hist;
    } cases[] = {
        {"position", RowFlag::kPosition, true, true},
        {"history entry", RowFlag::kHistory, true, true},
        {"watch row", RowFlag::kStockRow | RowFlag::kWatch, true, true},
        {"sum of the folder", RowFlag::kSumOpen, false, false},
        {"overall sum", RowFlag::kAllTotal, false, false},
        {"summary record", RowFlag::kSummaryRecord, false, false},
        {"cash entry (placeholder)", RowFlag::kHistory | RowFlag::kPlaceholder, false, true},
    };
    for (const Case& c : cases) {
        CQuote row;
        row.flags = c.flags;
        EXPECT_EQ(FolioDialogPreselection(&row) == &row, c.folio) << c.name;
        EXPECT_EQ(HistDialogPreselection(&row) == &row, c.hist) << c.name;
    }
    EXPECT_EQ(FolioDialogPreselection(nullptr), nullptr);
    EXPECT_EQ(HistDialogPreselection(nullptr), nullptr);
}

// The properties window closes only when it is shown, and the list takes the focus.
TEST_F(QuoDocRowsTest, PropertiesCloseOnlyWhenShown) {
    Show(0, 0);
    doc_->CloseProperties();
    EXPECT_FALSE(doc_->IsPropertiesVisible());
    EXPECT_TRUE(log_.empty());

    frame_.propertiesVisible = true;
    EXPECT_TRUE(doc_->IsPropertiesVisible());
    doc_->CloseProperties();
    EXPECT_EQ(log_, (CallLog{"frame.HideProperties", "list.TakeFocus"}));
    EXPECT_FALSE(doc_->IsPropertiesVisible());

    doc_->SetFrame(nullptr);
    EXPECT_FALSE(doc_->IsPropertiesVisible());
    doc_->CloseProperties();
}

// The tab size reaches every tab pane registered; the import window hears of every new stock
// while it is open.
TEST_F(QuoDocRowsTest, TabSizesAndTheImportWindowReachWhatIsRegistered) {
    FakeTabs tree, list, chart;
    doc_->SetTabPane(CQuoDoc::TabPane::kTree, &tree);
    doc_->SetTabPane(CQuoDoc::TabPane::kList, &list);
    doc_->SetTabPane(CQuoDoc::TabPane::kChart, &chart);
    doc_->SetTabButtonSize(3);
    EXPECT_EQ(tree.step, 3);
    EXPECT_EQ(list.step, 3);
    EXPECT_EQ(chart.step, 3);
    doc_->SetTabPane(CQuoDoc::TabPane::kList, nullptr);
    doc_->SetTabButtonSize(1);
    EXPECT_EQ(tree.step, 1);
    EXPECT_EQ(list.step, 3);

    doc_->NotifyImportDialogStock(&Stock("7203"));  // not open: nothing
    FakeImportDialog import;
    doc_->SetImportDialog(&import);
    doc_->NotifyImportDialogStock(&Stock("6758"));
    EXPECT_EQ(import.stock, &Stock("6758"));
    EXPECT_EQ(import.calls, 1);
}

// Without a tree or a list registered the rows are still added; nothing is shown.
TEST_F(QuoDocRowsTest, WithoutViewsTheDataStillChanges) {
    doc_->SetTreeView(nullptr);
    doc_->SetListView(nullptr);
    doc_->AddWatchEntry(0, "7203", 0, 0, nullptr);
    doc_->AddFolioEntry(0, "7203", Position());
    doc_->AddHistoryEntry(0, "0", 2026, 3, 2, HistKind::kDeposit, 1000, 0, nullptr);
    CQuote row;
    row.stock = &Stock("6758");
    doc_->AddItemsToWatchFolder(1, {&row});
    EXPECT_EQ(doc_->WatchList().Rows().size(), 2u);
    EXPECT_EQ(doc_->Portfolio().Rows().size(), 1u);
    EXPECT_EQ(doc_->History().Rows().size(), 1u);
    EXPECT_TRUE(log_.empty());
}
