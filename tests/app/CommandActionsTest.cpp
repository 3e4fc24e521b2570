// The command handlers' decisions without windows, and their edits of the watch list's
// notification values and of sticky notes over a started document.
#include "app/core/CommandActions.h"

#include <gtest/gtest.h>

#include "tests/doc/QuoDocFakes.h"
#include "data/lists/DocSelect.h"
#include "data/universe/UserMarks.h"

using namespace quodoctest;

// The input counts tenths of a yen, so 12345 is 1234.5 yen and gives 1235, while 12344 gives 1234.
// A half moves away from zero on both sides: 5 gives 1, and -15 gives -2 rather than -1.
TEST(CommandActions, WholeYenRoundsHalfAwayFromZero) {
    struct Case {
        int tenths, yen;
    };
    for (const Case& c : {Case{12345, 1235}, Case{12344, 1234}, Case{5, 1}, Case{4, 0}, Case{0, 0},
                          Case{-15, -2}, Case{-14, -1}})
        EXPECT_EQ(cmdact::WholeYen(c.tenths), c.yen) << c.tenths;
}

// One Esc leaves one mode, picked in a fixed order: the full chart first, then the properties,
// then the find view. With all three on the answer is still the single step kFullChart, so leaving
// everything takes one call per mode.
TEST(CommandActions, EscLeavesTheFirstModeThatIsOn) {
    using cmdact::LeaveStep;
    EXPECT_EQ(cmdact::LeaveModeStep(false, false, false), LeaveStep::kNone);
    EXPECT_EQ(cmdact::LeaveModeStep(true, true, true), LeaveStep::kFullChart);
    EXPECT_EQ(cmdact::LeaveModeStep(false, true, true), LeaveStep::kProperties);
    EXPECT_EQ(cmdact::LeaveModeStep(false, false, true), LeaveStep::kFind);
}

// A column's mask decides which lists it can affect. A common column rebuilds kinds 0 and 2 on the
// sheets tried but not kinds 5, 6 and 7. A quote or trade column counts only where its own sort of
// sheet is shown, and the trade sheet is rebuilt around the row, not the stock.
TEST(CommandActions, AColumnToggleRebuildsOnlyTheSheetShown) {
    using cmd::ColumnMask;
    using cmdact::ColumnRebuild;
    struct Case {
        const char* name;
        ColumnMask mask;
        int kind;
        uint32_t sheet;
        ColumnRebuild rebuild;
    };
    const Case cases[] = {
        {"common, market list", ColumnMask::kCommon, 2, 0x1, ColumnRebuild::kKeepStock},
        {"common, watch list other sheet", ColumnMask::kCommon, 0, 0x8, ColumnRebuild::kKeepStock},
        {"common, asset kind", ColumnMask::kCommon, 5, 0x20000, ColumnRebuild::kNone},
        {"common, portfolio", ColumnMask::kCommon, 6, 0x1000, ColumnRebuild::kNone},
        {"common, history", ColumnMask::kCommon, 7, 0x1000, ColumnRebuild::kNone},
        {"quote column, quote sheet", ColumnMask::kQuoteSheet, 0, 0x1, ColumnRebuild::kKeepStock},
        {"quote column, trade sheet", ColumnMask::kQuoteSheet, 6, 0x1000, ColumnRebuild::kNone},
        {"trade column, trade sheet", ColumnMask::kTradeSheet, 6, 0x1000, ColumnRebuild::kKeepRow},
        {"trade column, quote sheet", ColumnMask::kTradeSheet, 0, 0x1, ColumnRebuild::kNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cmdact::ColumnToggleRebuild(c.mask, c.kind, c.sheet), c.rebuild) << c.name;
}

TEST(CommandActions, FolderQuestionsAndFontsByValue) {
    EXPECT_STREQ(cmdact::FolderDeleteQuestion(0),
                 "フォルダ内の注目銘柄は解除されます\nよろしいですか？");
    EXPECT_STREQ(cmdact::FolderDeleteQuestion(6),
                 "フォルダ内のポートフォリオは削除されます\nよろしいですか？");
    EXPECT_STREQ(cmdact::FolderDeleteQuestion(7),
                 "フォルダ内の取引履歴は削除されます\nよろしいですか？");
    // Kinds without a question answer with a null pointer, not an empty text, so a caller has to
    // test the result before showing it.
    for (int kind : {-1, 1, 2, 5, 8, 9}) EXPECT_EQ(cmdact::FolderDeleteQuestion(kind), nullptr);
    EXPECT_EQ(cmdact::FontOfCommand(cmd::kFontYuGothic), 0);
    EXPECT_EQ(cmdact::FontOfCommand(cmd::kFontMeiryo), 1);
    EXPECT_EQ(cmdact::FontOfCommand(cmd::kFontMsGothic), 2);
    // Font numbers start at 0, so a command that is no font command has to answer -1 to be told
    // apart from the first face.
    EXPECT_EQ(cmdact::FontOfCommand(cmd::kBold), -1);
}

namespace {

class CommandEditsTest : public QuoDocFixture {
protected:
    void SetUp() override {
        QuoDocFixture::SetUp();
        doc_ = StartedDoc();
    }
    // The lookup result is dereferenced at once, so the code passed in must be one the started
    // document's universe holds.
    CStock& Stock(const char* code) { return *doc_->Universe().FindStock(code, kNoRefresh); }
    std::unique_ptr<CQuoDoc> doc_;
};

}  // namespace

TEST_F(CommandEditsTest, BasePricesOfTheWatchListTakeTheCurrentPriceInWholeYen) {
    // Nothing has been added to the watch list yet, and the edit reports that with false.
    EXPECT_FALSE(cmdact::EditWatchAlarms(*doc_, cmdact::WatchAlarmEdit::kBaseToPrice));

    doc_->AddWatchEntry(0, "7203", 0, 0, nullptr);
    CStock& toyota = Stock("7203");
    toyota.price = 12345;  // 1234.5 yen
    // The flag and the dirty mark are both cleared just before the edit, so finding them set
    // afterwards proves that the edit set them and not the preparation above.
    toyota.ClearFlags(StockFlag::kQuoteValid);
    ClearWatchListDirty();
    ASSERT_TRUE(cmdact::EditWatchAlarms(*doc_, cmdact::WatchAlarmEdit::kBaseToPrice));
    EXPECT_EQ(toyota.alarm.BasePrice(), 1235);
    EXPECT_NE(toyota.alarm.BaseYear(), 0);  // today
    EXPECT_TRUE(toyota.HasFlag(StockFlag::kQuoteValid));
    EXPECT_TRUE(IsWatchListDirty());

    ASSERT_TRUE(cmdact::EditWatchAlarms(*doc_, cmdact::WatchAlarmEdit::kResetBase));
    EXPECT_EQ(toyota.alarm.BasePrice(), 0);

    // Both targets get non-zero values first; otherwise the zeros expected after the reset would
    // prove nothing.
    toyota.alarm.SetUpperTarget(1500);
    toyota.alarm.SetLowerTarget(1000);
    ASSERT_TRUE(cmdact::EditWatchAlarms(*doc_, cmdact::WatchAlarmEdit::kResetTargets));
    EXPECT_EQ(toyota.alarm.UpperTarget(), 0);
    EXPECT_EQ(toyota.alarm.LowerTarget(), 0);
}

// The steps run on one stock without clearing it in between, so each colour has to replace the one
// the step before left.
TEST_F(CommandEditsTest, StickyNotesReplaceTheColourAndAlwaysMarkTheNotesChanged) {
    CStock& stock = Stock("7203");
    struct Step {
        int command;
        int colour;
    };
    for (const Step& s : {Step{cmd::kFusenRed, 1}, Step{cmd::kFusenBlue, 3},
                          Step{cmd::kFusenGreen, 2}, Step{cmd::kFusenNone, 0}}) {
        // The mark is reset inside the loop, so each command has to set it anew rather than profit
        // from an earlier step.
        ResetUserMarksDirtyForTest();
        cmdact::SetStickyNote(*doc_, stock, s.command);
        EXPECT_EQ(stock.FusenColor(), s.colour) << s.command;
        EXPECT_TRUE(IsUserMarksDirty(UserMarkFile::Fusen)) << s.command;
    }
    // A stock without a note, cleared again: the notes are still written at the next save.
    ResetUserMarksDirtyForTest();
    cmdact::SetStickyNote(*doc_, stock, cmd::kFusenNone);
    EXPECT_TRUE(IsUserMarksDirty(UserMarkFile::Fusen));
    // The whole mask is compared with 0, which shows that no part of a former colour stays behind
    // in the stock's flags.
    EXPECT_EQ(stock.Flags() & StockFlag::kFusenMask, 0u);
}
