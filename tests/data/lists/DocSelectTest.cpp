/*
 * Checks the watch list document: rows that place a stock in a folder, and the state kept on the
 * stock itself, namely its watch flag, watch folder, memo and alarm targets. Adding, removing,
 * moving and renumbering rows must keep that stock state in step, because a stock can have several
 * rows but has only one watch folder. The other tests cover the SLIST.DAT round trip and the dirty
 * mark, which decides together with a completed load whether Save(false) writes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListDocsFixture.h"

namespace {

class DocSelectTest : public ListDocsTest {
protected:
    // code:folder of every row, in row order.
    std::string Layout() {
        std::string s;
        for (const auto& r : select_.Rows()) {
            if (!s.empty()) s += ' ';
            s += r->code + ":" + std::to_string(r->folder);
        }
        return s;
    }
};

}  // namespace

// Rows added by code are placed in the order of the stock records, so 7203 comes before 9984
// although it was added later. The base price is in whole yen, rounded from the price in tenths:
// 12345 is 1,234.5 yen and becomes 1235.
TEST_F(DocSelectTest, AddingKeepsRecordOrderAndSetsTheBasePrice) {
    CStock* toyota = Stock("7203");
    toyota->SetPrice(12345);  // 1 234.5 yen
    ASSERT_NE(select_.AddCode(0, "9984"), nullptr);
    ASSERT_NE(select_.AddCode(0, "7203"), nullptr);
    ASSERT_NE(select_.AddCode(0, "7203"), nullptr);  // twice in one folder: two rows
    EXPECT_EQ(Layout(), "7203:0 7203:0 9984:0");
    EXPECT_EQ(toyota->alarm.BasePrice(), 1235);
    EXPECT_EQ(toyota->alarm.BaseYear() * 10000 + toyota->alarm.BaseMonth() * 100 +
                  toyota->alarm.BaseDay(),
              20240315);
    EXPECT_TRUE(toyota->HasFlag(StockFlag::kWatch));
    EXPECT_EQ(toyota->watchFolder, 0);
    EXPECT_TRUE(IsWatchListDirty());

    EXPECT_EQ(select_.AddCode(0, "0000"), nullptr);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "該当する銘柄がありません");

    // This document was never loaded, so Save(false) would write nothing; true forces the write.
    // 9984 has no price set and is stored with base price 0.
    ASSERT_TRUE(select_.Save(true));
    EXPECT_EQ(ReadUtf8("SLIST.DAT"),
              "7203\t0\t0\t0\t-1\t-1\t-1\t2024\t3\t15\t1235\tなし\r\n"
              "7203\t0\t0\t0\t-1\t-1\t-1\t2024\t3\t15\t1235\tなし\r\n"
              "9984\t0\t0\t0\t-1\t-1\t-1\t2024\t3\t15\t0\tなし\r\n");
}

TEST_F(DocSelectTest, RemovingARowKeepsTheStockInItsOtherFolder) {
    CStock* sony = Stock("6758");
    CQuote* inOne = select_.AddStock(1, sony);
    select_.AddStock(3, sony);
    // The second row doesn't take over the watch folder; the stock stays with folder 1 until that
    // row is removed, then falls back to the row left in folder 3.
    EXPECT_EQ(sony->watchFolder, 1);
    ASSERT_TRUE(select_.RemoveRows({inOne}));
    EXPECT_TRUE(sony->HasFlag(StockFlag::kWatch));
    EXPECT_EQ(sony->watchFolder, 3);

    // Removes by stock rather than by row; with no row left, the flag is cleared and the folder
    // becomes -1.
    ASSERT_TRUE(select_.RemoveStocks({sony}));
    EXPECT_FALSE(sony->HasFlag(StockFlag::kWatch));
    EXPECT_EQ(sony->watchFolder, -1);
    EXPECT_TRUE(select_.Rows().empty());
}

TEST_F(DocSelectTest, FoldersRenumberOnDeleteAndMove) {
    struct Case {
        bool move;
        int a, b;
        const char* layout;
    } cases[] = {
        // Deleting folder 2 of 1..4: its rows go, folders 3 and 4 become 2 and 3.
        {false, 2, 0, "1301:1 6758:2 9984:3"},
        // Moving folder 1 to position 3: 1 becomes 3, 2 and 3 become 1 and 2, 4 stays.
        {true, 1, 3, "1301:3 6758:2 7203:1 9984:4"},
    };
    for (const auto& c : cases) {
        // Each case gets its own document, but the stock records are shared through the universe.
        CDocSelect doc;
        doc.SetUniverse(&universe_);
        const char* codes[] = {"1301", "7203", "6758", "9984"};
        // Folders 1 to 4 get 1301, 7203, 6758 and 9984. The rows are in code order, so the
        // expected layouts list 6758 before 7203, and renumbering a folder doesn't reorder them.
        for (int f = 1; f <= 4; ++f) doc.AddStock(f, Stock(codes[f - 1]));
        if (c.move) {
            doc.MoveFolder(c.a, c.b);
        } else {
            doc.DeleteFolder(c.a);
        }
        std::string layout;
        for (const auto& r : doc.Rows()) {
            if (!layout.empty()) layout += ' ';
            layout += r->code + ":" + std::to_string(r->folder);
        }
        EXPECT_EQ(layout, c.layout);
        // The stocks' own watch folders follow.
        for (const auto& r : doc.Rows()) EXPECT_EQ(r->stock->watchFolder, r->folder) << r->code;
        if (!c.move) {
            // 7203 was the only stock in the deleted folder 2.
            EXPECT_FALSE(Stock("7203")->HasFlag(StockFlag::kWatch));
        }
        // Puts the shared stocks back to unlisted, so that flags and folders left by one case
        // can't affect the next.
        for (const char* code : codes) Stock(code)->SetWatchListed(false, -1);
    }
}

// Loaded rows keep the order of the file, here 7203 before 6758, and are saved in that order. The
// older 9984 line has no base date: the field after the three -1 values is already the base price
// 7000, and the date is filled in at loading.
TEST_F(DocSelectTest, LoadsCurrentAndOlderLinesAndKeepsUnknownCodes) {
    Stock("6758")->SetMemoLine("前からのメモ");
    WriteCp932("SLIST.DAT",
               "7203\t1\t900\t1500\t-1\t-1\t-1\t2024\t1\t5\t1000\t決算待ち\n"
               "6758\t0\t0\t0\t-1\t-1\t-1\t2023\t12\t1\t2500\tなし\n"
               "9984\t2\t5000\t0\t-1\t-1\t-1\t7000\t古い行\n"  // older: eight fields
               "ABCD\t2\t0\t0\t-1\t-1\t-1\t2024\t2\t2\t10\tなし\n");
    EXPECT_EQ(select_.Load(false), 4);
    EXPECT_TRUE(messages_.shown.empty());

    CStock* toyota = Stock("7203");
    EXPECT_EQ(toyota->alarm.LowerTarget(), 900);
    EXPECT_EQ(toyota->alarm.UpperTarget(), 1500);
    EXPECT_EQ(toyota->alarm.BasePrice(), 1000);
    EXPECT_EQ(toyota->memo, "決算待ち");
    EXPECT_EQ(toyota->watchFolder, 1);
    // The memo belongs to the stock, so the save below writes this text in place of the "なし" that
    // was read.
    EXPECT_EQ(Stock("6758")->memo, "前からのメモ");  // "なし" leaves the memo alone
    CStock* softbank = Stock("9984");
    EXPECT_EQ(softbank->alarm.BasePrice(), 7000);
    EXPECT_EQ(softbank->alarm.BaseYear() * 10000 + softbank->alarm.BaseMonth() * 100 +
                  softbank->alarm.BaseDay(),
              20240315);
    EXPECT_EQ(softbank->alarm.LowerTarget(), 5000);
    CStock* unknown = Stock("ABCD");
    // Loading creates a record for the unknown code, which lets its line survive the save
    // unchanged.
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->displayName, "ABCD ERR");
    EXPECT_TRUE(select_.Rows()[3]->HasFlag(RowFlag::kPlaceholder));  // not sent to updates

    ASSERT_TRUE(select_.Save(true));
    EXPECT_EQ(ReadUtf8("SLIST.DAT"),
              "7203\t1\t900\t1500\t-1\t-1\t-1\t2024\t1\t5\t1000\t決算待ち\r\n"
              "6758\t0\t0\t0\t-1\t-1\t-1\t2023\t12\t1\t2500\t前からのメモ\r\n"
              "9984\t2\t5000\t0\t-1\t-1\t-1\t2024\t3\t15\t7000\t古い行\r\n"
              "ABCD\t2\t0\t0\t-1\t-1\t-1\t2024\t2\t2\t10\tなし\r\n");
}

TEST_F(DocSelectTest, SavesOnlyWhenLoadedAndDirty) {
    WriteCp932("SLIST.DAT", "7203\t0\t0\t0\t-1\t-1\t-1\t2024\t1\t5\t1000\tなし\n");
    const std::string before = testenv::ReadFileBytes(Path("SLIST.DAT"));
    ASSERT_TRUE(select_.Save(false));  // not loaded: nothing written
    select_.Load(false);
    // Cleared by hand so that the next check doesn't depend on how Load leaves the mark.
    ClearWatchListDirty();
    ASSERT_TRUE(select_.Save(false));  // not dirty
    // A save that writes leaves the previous file as SLIST.BAK, so its absence shows that neither
    // call wrote anything.
    EXPECT_FALSE(plat::PathExists(Path("SLIST.BAK")));
    SetWatchListDirty();  // as a quote worker does when a target is reached
    ASSERT_TRUE(select_.Save(false));
    EXPECT_EQ(testenv::ReadFileBytes(Path("SLIST.BAK")), before);
    // The mark was set without changing a row, so the new file has the same bytes as the old one.
    EXPECT_EQ(testenv::ReadFileBytes(Path("SLIST.DAT")), before);
}

TEST_F(DocSelectTest, MovedRowsAndTheStocksOfFolders) {
    CQuote* sony = select_.AddStock(2, Stock("6758"));
    select_.AddStock(0, Stock("9984"));
    select_.AddStock(1, Stock("1301"));
    ClearWatchListDirty();
    ASSERT_TRUE(select_.MoveRows(0, {sony}));
    EXPECT_TRUE(IsWatchListDirty());
    std::vector<CStock*> stocks;
    // The 2 is a number of folders, not a folder. Inside folder 0 the moved 6758 comes before
    // 9984, while 1301 is last because its folder comes later, despite its lower code.
    select_.GetFolderStocks(stocks, 2);  // folder 0, then folder 1
    ASSERT_EQ(stocks.size(), 3u);
    EXPECT_EQ(stocks[0]->code, "6758");
    EXPECT_EQ(stocks[1]->code, "9984");
    EXPECT_EQ(stocks[2]->code, "1301");
    // A query loads no stored quote: the document's start has (this fixture's has not).
    EXPECT_FALSE(stocks[0]->HasFlag(StockFlag::kQuoteLooked));
    std::vector<CQuote*> rows;
    // Here the first argument is a folder number: folder 0 now holds 6758 and 9984.
    EXPECT_EQ(select_.GetRows(0, rows), 2);
}
