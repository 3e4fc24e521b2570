/*
 * Checks the cash history document through the rows it holds, the totals it derives and the
 * HLIST.DAT text it writes. Entries come in through AddEntry or Load and stay in that order in
 * Rows() and in the file, while the running principal and balance follow the dates and GetRows
 * lists the newest first. Several tests add or load entries out of date order so that the two
 * orders can't be mistaken for each other. Some also look at the neighbours an entry touches: the
 * stock's history flag and the portfolio's balance record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListDocsFixture.h"

namespace {

class DocHistTest : public ListDocsTest {
protected:
    // The entries of the shown account in date order (GetRows lists them newest first).
    std::vector<CQuote*> InDateOrder() {
        std::vector<CQuote*> rows;
        hist_.GetRows(rows, 0);
        // Reversing the newest-first list gives the oldest entry first, the direction in which the
        // running totals build up. The pointers still belong to hist_, so they are only good while
        // its rows stay.
        return {rows.rbegin(), rows.rend()};
    }
    // The March deposit goes in before the February one, so totals that followed the order of
    // adding would start at 1,000,000 instead of 500,000. Code "0" marks a cash entry without a
    // stock, and money leaving the account has a negative amount.
    void AddExample() {
        hist_.AddEntry(1, "0", 2024, 3, 1, HistKind::kDeposit, 1000000, 0, nullptr);
        hist_.AddEntry(1, "0", 2024, 2, 1, HistKind::kDeposit, 500000, 0, nullptr);
        hist_.AddEntry(1, "7203", 2024, 3, 5, HistKind::kPurchase, -300000, 300, "トヨタ");
    }
};

}  // namespace

// Only deposits move the principal here, while each amount moves the balance: 500,000 + 1,000,000
// gives 1,500,000 for both, then the purchase of 300,000 lowers the balance alone to 1,200,000.
TEST_F(DocHistTest, RunningPrincipalAndBalanceInDateOrder) {
    AddExample();
    struct Expect {
        int date;
        int64_t principal, balance;
    } expect[] = {
        {20240201, 500000, 500000},
        {20240301, 1500000, 1500000},
        {20240305, 1500000, 1200000},
    };
    const std::vector<CQuote*> dated = InDateOrder();
    ASSERT_EQ(dated.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const CQuote& r = *dated[i];
        EXPECT_EQ(r.buyYear * 10000 + r.buyMonth * 100 + r.buyDay, expect[i].date);
        EXPECT_EQ(r.principal, expect[i].principal) << i;
        EXPECT_EQ(r.balance, expect[i].balance) << i;
        EXPECT_EQ(r.Texts().accountText, "証券A");
    }
    EXPECT_EQ(hist_.Principal(), 1500000);
    EXPECT_EQ(hist_.Balance(), 1200000);
    // All entries are in account 1, so the overall total equals the shown balance.
    EXPECT_EQ(hist_.OverallTotal(), 1200000);
    EXPECT_TRUE(Stock("7203")->HasFlag(StockFlag::kHistory));
    EXPECT_EQ(dated[2]->Texts().balanceText, "+1,200,000");

    // Newest first; the deposits-and-withdrawals sheet leaves the purchase out.
    std::vector<CQuote*> rows;
    EXPECT_EQ(hist_.GetRows(rows, 0), 3);
    EXPECT_EQ(rows[0]->kind, HistKind::kPurchase);
    rows.clear();
    EXPECT_EQ(hist_.GetRows(rows, HistSheet::kDepositsWithdrawals), 2);
    EXPECT_EQ(rows[0]->amount, 1000000);
    EXPECT_EQ(rows[1]->amount, 500000);
}

TEST_F(DocHistTest, OtherAccountsCountOnlyInTheOverallTotal) {
    AddExample();
    hist_.AddEntry(2, "0", 2024, 1, 10, HistKind::kDeposit, 70000, 0, nullptr);
    hist_.AddEntry(3, "0", 2024, 1, 11, HistKind::kIncome, 30000, 0, nullptr);
    hist_.SetCurrentFolder(1);
    // Rows() keeps the order of adding: the example fills indexes 0 to 2, so the entries of
    // accounts 2 and 3 are at 3 and 4.
    const CQuote* other = hist_.Rows()[3].get();
    ASSERT_EQ(other->folder, 2);
    EXPECT_EQ(other->principal, 0);
    EXPECT_EQ(other->Texts().balanceText, "---");
    EXPECT_EQ(hist_.Rows()[4]->Texts().accountText, "ERR");  // folder 3 does not exist
    EXPECT_EQ(hist_.Balance(), 1200000);
    // 1,200,000 of account 1 plus 70,000 and 30,000. An entry counts here even if its folder has
    // no account, as with folder 3.
    EXPECT_EQ(hist_.OverallTotal(), 1300000);
    EXPECT_EQ(folio_.SummaryStock(CDocFolio::kBalance).Positions().allTotals.valuation, 1300000);
    std::vector<CQuote*> rows;
    EXPECT_EQ(hist_.GetRows(rows, 0), 3);
}

// The stock-less code "0" and the unknown ZZZZ both become placeholder rows, and loading them
// shows no message. The 9984 line has one field fewer, so its seventh field is followed by the
// memo; the share count becomes 0 and the next save writes it out. "なし" stands for an empty memo
// in both directions.
TEST_F(DocHistTest, CashEntriesOldLinesAndUnknownCodes) {
    WriteCp932("HLIST.DAT",
               "0\t1\t2024\t2\t1\t3\t500000\t0\tなし\n"
               "7203\t1\t2024\t3\t5\t2\t-300000\t300\t買い\n"
               "9984\t1\t2024\t3\t20\t7\t1500\t古い配当\n"  // older: no shares
               "ZZZZ\t2\t2024\t3\t21\t1\t90000\t100\tなし\n");
    ASSERT_EQ(hist_.Load(false), 4);
    EXPECT_TRUE(messages_.shown.empty());
    const auto& rows = hist_.Rows();
    EXPECT_EQ(rows[0]->code, "0");
    EXPECT_TRUE(rows[0]->HasFlag(RowFlag::kPlaceholder));
    EXPECT_FALSE(rows[0]->HasMemo());
    EXPECT_FALSE(rows[1]->HasFlag(RowFlag::kPlaceholder));
    EXPECT_EQ(rows[1]->Memo(), "買い");
    EXPECT_EQ(rows[2]->shares, 0);
    EXPECT_EQ(rows[2]->Memo(), "古い配当");
    EXPECT_TRUE(rows[3]->HasFlag(RowFlag::kPlaceholder));

    ASSERT_TRUE(hist_.Save(true));
    EXPECT_EQ(ReadUtf8("HLIST.DAT"),
              "0\t1\t2024\t2\t1\t3\t500000\t0\tなし\r\n"
              "7203\t1\t2024\t3\t5\t2\t-300000\t300\t買い\r\n"
              "9984\t1\t2024\t3\t20\t7\t1500\t0\t古い配当\r\n"
              "ZZZZ\t2\t2024\t3\t21\t1\t90000\t100\tなし\r\n");

    // Unlike a load, adding an unknown code by hand is refused with a message. "0000" isn't the
    // cash code "0".
    EXPECT_EQ(hist_.AddEntry(1, "0000", 2024, 3, 1, 1, 1, 0, nullptr), nullptr);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "該当する銘柄がありません");
}

TEST_F(DocHistTest, FolderChanges) {
    hist_.AddEntry(1, "0", 2024, 1, 1, HistKind::kDeposit, 100, 0, nullptr);
    hist_.AddEntry(2, "7203", 2024, 1, 2, HistKind::kPurchase, -50, 1, nullptr);
    hist_.AddEntry(3, "0", 2024, 1, 3, HistKind::kDeposit, 300, 0, nullptr);
    hist_.DeleteFolder(2);
    // The deleted folder held the stock's only entry, so its history flag goes too.
    EXPECT_FALSE(Stock("7203")->HasFlag(StockFlag::kHistory));
    ASSERT_EQ(hist_.Rows().size(), 2u);
    EXPECT_EQ(hist_.Rows()[1]->folder, 2);
    // Folder 3 has closed the gap and become 2, and the total is 100 + 300 without the deleted
    // -50.
    EXPECT_EQ(hist_.OverallTotal(), 400);
    // With two folders left, moving 1 to position 2 swaps them.
    hist_.MoveFolder(1, 2);
    EXPECT_EQ(hist_.Rows()[0]->folder, 2);
    EXPECT_EQ(hist_.Rows()[1]->folder, 1);
    EXPECT_TRUE(hist_.IsDirty());
}

// Folding a date into one int, as year * 10000 + month * 100 + day, would overflow for these
// years, so the fields have to be compared one by one. Dates aren't checked against the calendar
// either: 31 February 2024 is kept and sorts before December.
TEST_F(DocHistTest, DatesAtTheIntLimitsSortWithoutOverflow) {
    // A damaged file can hold any year; the order is still year, then month, then day.
    WriteCp932("HLIST.DAT",
               "0\t1\t2147483647\t1\t1\t3\t100\t0\tなし\n"
               "0\t1\t2024\t12\t1\t3\t200\t0\tなし\n"
               "0\t1\t-2147483648\t12\t31\t3\t300\t0\tなし\n"
               "0\t1\t2024\t2\t31\t3\t400\t0\tなし\n");
    ASSERT_EQ(hist_.Load(false), 4);
    std::vector<int> amounts, principals;
    for (const CQuote* r : InDateOrder()) {
        amounts.push_back(r->amount);
        principals.push_back(static_cast<int>(r->principal));
    }
    EXPECT_EQ(amounts, (std::vector<int>{300, 400, 200, 100}));
    EXPECT_EQ(principals, (std::vector<int>{300, 700, 900, 1000}));
}

TEST_F(DocHistTest, TheFileKeepsTheOrderOfLoadingAndAdding) {
    const std::string file =
        "0\t1\t2024\t3\t1\t3\t1000000\t0\tなし\r\n"
        "0\t1\t2024\t2\t1\t3\t500000\t0\tなし\r\n"
        "7203\t1\t2024\t3\t5\t2\t-300000\t300\tトヨタ\r\n";
    testenv::WriteFileBytes(Path("HLIST.DAT"), plat::Utf8ToCp932(file));
    ASSERT_EQ(hist_.Load(false), 3);
    // Added last, dated first.
    ASSERT_NE(hist_.AddEntry(2, "0", 2024, 1, 10, HistKind::kDeposit, 70000, 0, "初回"), nullptr);
    hist_.Recalc();

    std::vector<int> listed;
    for (const auto& r : hist_.Rows()) listed.push_back(r->amount);
    EXPECT_EQ(listed, (std::vector<int>{1000000, 500000, -300000, 70000}));
    // Running totals and the display follow the dates, newest first.
    std::vector<CQuote*> shown;
    hist_.GetRows(shown, 0);
    std::vector<int64_t> balances;
    for (const CQuote* r : shown) balances.push_back(r->balance);
    EXPECT_EQ(balances, (std::vector<int64_t>{1270000, 1570000, 570000, 70000}));

    ASSERT_TRUE(hist_.Save(true));
    EXPECT_EQ(ReadUtf8("HLIST.DAT"), file + "0\t2\t2024\t1\t10\t3\t70000\t0\t初回\r\n");
    // Read back, the same order again.
    ASSERT_EQ(hist_.Load(true), 4);
    ASSERT_TRUE(hist_.Save(true));
    EXPECT_EQ(ReadUtf8("HLIST.DAT"), file + "0\t2\t2024\t1\t10\t3\t70000\t0\t初回\r\n");
}
