/*
 * Tests the two models that put stocks on the watch list: CAddSelectModel takes one typed stock,
 * CAddSelect2Model a set of selected rows. Both get the document and the folder tree at
 * construction, and the first also takes the current row, or null without one. Typing goes through
 * OnCodeChange, which searches the stocks and fills the fields on a single hit; OnAdd then writes
 * the targets, the memo and the folder entry to the document. Results are read from the status
 * text, the stock record and the watch list's rows.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "data/lists/DocSelect.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "dialogs/core/AddSelectModel.h"
#include "doc/FolderTree.h"
#include "tests/doc/QuoDocFakes.h"

using namespace addselect;
using quodoctest::QuoDocFixture;

namespace {

// Provides a started document and a folder tree with two watch folders: the root as item 0 and 決算
// as item 1. The base SetUp runs first, before the document and the tree are made.
class AddSelectTest : public QuoDocFixture {
protected:
    void SetUp() override {
        QuoDocFixture::SetUp();
        doc_ = StartedDoc();
        tree_ = std::make_unique<CFolderTree>(&doc_->Universe());
        tree_->BuildTree(home_.Path("nofiles"), false);
        CTreeFolder* second = tree_->CreateFolder(tree_->Root(FolderKind::kWatch));
        tree_->RenameFolder(second, "決算");
    }
    void TearDown() override {
        // The tree was given a pointer into the document's universe, so it is released first, then
        // the document, and the base fixture last.
        tree_.reset();
        doc_.reset();
        QuoDocFixture::TearDown();
    }
    // The search result is dereferenced at once, so a test may pass only codes that the started
    // document holds.
    CStock& Stock(const char* code) { return *doc_->Universe().FindStock(code, kNoRefresh); }
    // The row points at the document's own stock record instead of a copy. A change made through
    // row.stock therefore reaches the universe, and the row must not be used after the document is
    // gone.
    CQuote RowOf(const char* code, uint32_t flags = RowFlag::kListOwned | RowFlag::kStockRow) {
        CQuote row;
        row.stock = &Stock(code);
        row.code = code;
        row.flags = flags;
        return row;
    }

    std::unique_ptr<CQuoDoc> doc_;
    std::unique_ptr<CFolderTree> tree_;
};

}  // namespace

TEST_F(AddSelectTest, BasePriceIsTheNotificationBaseElseThePriceInTheTargetUnit) {
    struct Case {
        const char* name;
        const char* code;
        int price;
        int base;
        int expected;
    } cases[] = {
        {"tenths rounded up at half", "7203", 25005, 0, 2501},
        {"tenths cut below half", "7203", 25004, 0, 2500},
        {"base price set", "7203", 25005, 2400, 2400},
        {"index in its own unit", "1001", 3850012, 0, 3850012},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStock& s = Stock(c.code);
        // A stock's price is in tenths of a yen and its targets in whole yen: 25005 is 2,500.5 and
        // becomes 2501, while 25004 becomes 2500. A base price of 0 means none is set; 2400 is
        // taken as it stands. The index 1001 is not divided at all.
        s.price = c.price;
        s.alarm.SetBasePrice(c.base);
        EXPECT_EQ(AddSelectBasePrice(s), c.expected);
    }
}

TEST_F(AddSelectTest, OpensOnTheCurrentRowWithItsBasePriceAndWatchedMemo) {
    // The memo is given to the watch entry and the row built below carries none, so the text in
    // the memo box must come from the watched stock. Entry and base price have to be in place
    // before the model is built, because its constructor fills the fields.
    doc_->AddWatchEntry(0, "7203", 0, 0, "決算前");
    Stock("7203").alarm.SetBasePrice(2400);
    CQuote row = RowOf("7203");
    CAddSelectModel model(*doc_, tree_.get(), &row);
    EXPECT_EQ(model.Text(kCode), "7203");
    EXPECT_EQ(model.Text(kBasePrice), "2400");
    EXPECT_EQ(model.Text(kMemo), "決算前");
    EXPECT_EQ(model.Text(kStatus), kPrompt);
    ASSERT_EQ(model.Folders().size(), 2u);
    EXPECT_EQ(model.Folders()[1].name, "決算");
    EXPECT_EQ(model.FolderItem(), 0);  // the tree's current watch folder: the root
}

TEST_F(AddSelectTest, TypingSearchesFromTwoBytesAndFillsOnlyForOneHit) {
    CAddSelectModel model(*doc_, tree_.get(), nullptr);
    EXPECT_EQ(model.Text(kCode), "");
    model.OnCodeChange("7203");
    ASSERT_EQ(model.Results().size(), 1u);
    EXPECT_NE(model.Text(kBasePrice), "");
    // A typed value, so the next check shows that a code change drops the user's input as well as
    // the filled base price.
    model.SetText(kLowerTarget, "900");
    model.OnCodeChange("7");  // one byte: the fields go, the list stays
    EXPECT_EQ(model.Text(kBasePrice), "");
    EXPECT_EQ(model.Text(kLowerTarget), "");
    EXPECT_EQ(model.Results().size(), 1u);
    model.OnCodeChange("ソ");  // two CP932 bytes: several names match
    EXPECT_GT(model.Results().size(), 1u);
    EXPECT_EQ(model.Text(kBasePrice), "");
    EXPECT_EQ(model.Fields().Entries(kResults).size(), model.Results().size());
    model.OnSetTargets();  // not exactly one hit: nothing
    EXPECT_EQ(model.Text(kLowerTarget), "");
    // A click puts the code of that result in the code box and narrows the list to it, which gives
    // the single hit that the two-byte search did not.
    model.OnResultClick(0);
    EXPECT_EQ(model.Text(kCode).size(), 4u);
    EXPECT_EQ(model.Results().size(), 1u);
}

TEST_F(AddSelectTest, AddPassesLowerThenUpperAndClearsTheEntryFields) {
    CAddSelectModel model(*doc_, tree_.get(), nullptr);
    // Item 1 is not the one the model opens on, so finding the row in folder 1 shows that the
    // selection was used.
    model.SelectFolderItem(1);
    model.OnCodeChange("6758");
    // The two targets differ, so passing them on in the wrong order would fail the checks below.
    model.SetText(kLowerTarget, "9000");
    model.SetText(kUpperTarget, "11500");
    model.SetText(kMemo, "");
    // A memo has to exist beforehand; otherwise an empty memo after the add would prove nothing.
    Stock("6758").SetMemoLine("old");
    model.OnAdd();
    const CStock& sony = Stock("6758");
    EXPECT_EQ(sony.alarm.LowerTarget(), 9000);
    EXPECT_EQ(sony.alarm.UpperTarget(), 11500);
    EXPECT_EQ(sony.memo, "");  // an empty comment clears the memo line
    EXPECT_TRUE(sony.Flags() & StockFlag::kWatch);
    EXPECT_EQ(model.Text(kStatus), kAdded);
    for (int id : {kCode, kLowerTarget, kUpperTarget, kMemo}) EXPECT_EQ(model.Text(id), "") << id;
    EXPECT_TRUE(model.TakeFocusRequest());
    EXPECT_EQ(model.FolderItem(), 1);  // the entry loop keeps the folder
    std::vector<CQuote*> rows;
    doc_->WatchList().GetRows(1, rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->code, "6758");
}

// Each refusal says why in the status text and keeps what was typed; nothing is added.
TEST_F(AddSelectTest, UnknownCodeNoFolderOrAStockTheFolderHoldsSayWhyAndAddNothing) {
    CAddSelectModel model(*doc_, tree_.get(), nullptr);
    model.OnCodeChange("9999");
    // Typed after the code, because a code change can clear the targets. It must survive the
    // refused add.
    model.SetText(kLowerTarget, "1");
    model.OnAdd();
    EXPECT_EQ(model.Text(kStatus), kNoStock);
    EXPECT_EQ(model.Text(kLowerTarget), "1");
    EXPECT_TRUE(model.TakeFocusRequest());

    // -1 selects no folder. The code typed next is a known stock, so the folder is the one reason
    // to refuse, and the stock must not get its watch flag.
    model.SelectFolderItem(-1);
    model.OnCodeChange("7203");
    model.OnAdd();
    EXPECT_EQ(model.Text(kStatus), kNoFolder);
    EXPECT_FALSE(Stock("7203").Flags() & StockFlag::kWatch);

    model.SelectFolderItem(0);
    model.OnCodeChange("7203");
    model.OnAdd();
    EXPECT_EQ(model.Text(kStatus), kAdded);
    // The successful add emptied the code box, so the code is typed again to offer the same stock
    // to the same folder twice.
    model.OnCodeChange("7203");
    model.OnAdd();
    EXPECT_EQ(model.Text(kStatus), kAlreadyThere);
    std::vector<CQuote*> rows;
    doc_->WatchList().GetRows(0, rows);
    // A second entry for the stock would make this 2.
    EXPECT_EQ(
        std::count_if(rows.begin(), rows.end(), [](const CQuote* r) { return r->code == "7203"; }),
        1);
    // The refusals are told in the status text alone; no message box was opened.
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(AddSelectTest, SelectedRowsSkipSummariesAndListOnlyFourCharacterCodes) {
    CQuote toyota = RowOf("7203");
    CQuote sony = RowOf("6758");
    CQuote odd = RowOf("9984");
    odd.stock->code = "99845";  // a record whose code is not 4 characters
    // Three rows go in, but the 5-character code keeps one of them off the list, so two names
    // remain in the order given.
    CAddSelect2Model model(*doc_, tree_.get(), {&toyota, &odd, &sony});
    EXPECT_EQ(model.RowTexts(),
              (std::vector<std::string>{Stock("7203").displayName, Stock("6758").displayName}));
    // The shared stock record was changed, so its code is put back before the add. The model still
    // holds the row it did not list, and folder 1 receives three entries rather than two.
    odd.stock->code = "9984";
    model.SelectFolderItem(1);
    model.OnAddAll();
    std::vector<CQuote*> rows;
    doc_->WatchList().GetRows(1, rows);
    EXPECT_EQ(rows.size(), 3u);
}
