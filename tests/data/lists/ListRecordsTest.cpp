/*
 * Checks the line formats of the watch list, the portfolio and the history on strings alone: a
 * parser takes one tab-separated line and fills a record or returns false, and a formatter turns a
 * record back into a line. Current and older forms are both fed in and told apart through oldForm.
 * Records are often reused from one parse to the next, so a value left over from the line before
 * would show up as a failure.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/lists/ListRecords.h"

using namespace listfile;

TEST(ListRecords, WatchLinesOfBothFormsAndRefusedLines) {
    WatchRecord r;
    ASSERT_TRUE(ParseWatchLine("7203\t2\t900\t1500\t-1\t-1\t-1\t2024\t3\t15\t1235\t買い増し", r));
    EXPECT_FALSE(r.oldForm);
    EXPECT_EQ(r.code, "7203");
    EXPECT_EQ(r.folder, 2);
    EXPECT_EQ(r.lowerTarget, 900);
    EXPECT_EQ(r.upperTarget, 1500);
    // Packs the date into one number for a single comparison: 2024 * 10000 + 3 * 100 + 15 =
    // 20240315.
    EXPECT_EQ(r.year * 10000 + r.month * 100 + r.day, 20240315);
    EXPECT_EQ(r.basePrice, 1235);
    EXPECT_EQ(r.memo, "買い増し");

    // An older line: the code and seven numbers; the eighth field is the base price.
    ASSERT_TRUE(ParseWatchLine("6758\t0\t0\t0\t-1\t-1\t-1\t2100\tなし", r));
    EXPECT_TRUE(r.oldForm);
    EXPECT_EQ(r.basePrice, 2100);
    // r still held 2024-3-15 from the line before, so a zero sum shows that the older form, which
    // has no date, clears it.
    EXPECT_EQ(r.year + r.month + r.day, 0);
    EXPECT_EQ(r.memo, "なし");
    // ... also when its memo looks like a number.
    ASSERT_TRUE(ParseWatchLine("6758\t0\t0\t0\t-1\t-1\t-1\t2100\t2024", r));
    // The line has nine fields against twelve in the current form. The numeric memo sits where the
    // current form keeps the month and must not be taken for it.
    EXPECT_TRUE(r.oldForm);
    EXPECT_EQ(r.basePrice, 2100);
    EXPECT_EQ(r.memo, "2024");

    for (const char* bad : {
             "",                                                    // empty line
             "720\t0\t0\t0\t-1\t-1\t-1\t2024\t3\t15\t1235\tx",      // short code
             "72030\t0\t0\t0\t-1\t-1\t-1\t2024\t3\t15\t1235\tx",    // long code
             "7203\t0\t0\t0\t-1\t-1\tx",                            // too few fields
             "7203\tA\t0\t0\t-1\t-1\t-1\t2024\t3\t15\t1235\tx",     // not a number
             "7203\t0\t99999999999\t0\t-1\t-1\t-1\t1\t2\t3\t4\tx",  // out of range
         }) {
        EXPECT_FALSE(ParseWatchLine(bad, r)) << bad;
    }
}

// The prefix picks the base, as with %i of scanf: 0x10 is 16, 010 is octal 8, and a sign is
// allowed.
TEST(ListRecords, NumbersAreReadLikePercentI) {
    WatchRecord r;
    ASSERT_TRUE(ParseWatchLine("7203\t0x10\t010\t-5\t-1\t-1\t-1\t0\t0\t0\t+7\tm", r));
    EXPECT_EQ(r.folder, 16);
    EXPECT_EQ(r.lowerTarget, 8);
    EXPECT_EQ(r.upperTarget, -5);
    EXPECT_EQ(r.basePrice, 7);
    // The leading 0 makes 09 octal, where 9 is no digit. The whole line is refused instead of the
    // field being read as 0.
    EXPECT_FALSE(ParseWatchLine("7203\t09\t0\t0\t-1\t-1\t-1\t0\t0\t0\t0\tm", r));  // bad octal
}

TEST(ListRecords, MemoIsTheLastFieldCutOnAWholeCharacter) {
    std::string longMemo;
    for (int i = 0; i < 100; ++i) longMemo += "株";  // 200 CP932 bytes
    std::string memo = MemoField("7203\t1\t" + longMemo);
    // The limit is 127 CP932 bytes, as the portfolio memo below also shows. A 64th two-byte
    // character would need 128, so 63 remain, each taking three bytes in the UTF-8 result.
    EXPECT_EQ(memo.size(), 63u * 3);  // 63 characters = 126 bytes
    EXPECT_EQ(MemoField("no tab"), "");
    EXPECT_EQ(MemoText(""), "なし");
    // Tab, CR and LF each become one blank, so the CR LF pair leaves two. Otherwise a memo could
    // add a field or end the line early.
    EXPECT_EQ(MemoText("a\tb\r\nc"), "a b  c");
}

TEST(ListRecords, WatchLineWritesTheCurrentForm) {
    WatchRecord r;
    r.code = "7203";
    r.folder = 1;
    r.lowerTarget = 900;
    r.year = 2024, r.month = 1, r.day = 5;
    r.basePrice = 1000;
    // The upper target was never set and comes out as 0, the three fields after it as -1, and the
    // empty memo as なし.
    EXPECT_EQ(FormatWatchLine(r), "7203\t1\t900\t0\t-1\t-1\t-1\t2024\t1\t5\t1000\tなし");
    r.memo = "注目";
    EXPECT_EQ(FormatWatchLine(r), "7203\t1\t900\t0\t-1\t-1\t-1\t2024\t1\t5\t1000\t注目");
}

TEST(ListRecords, FolioLinesOfBothFormsWithPriceMarkers) {
    const std::string current =
        "7203\t2\t1\t12345\t0\t100\t10\t9\t10000\t1050\t0\tネット 証券\t0\t0\t10000\t0\t0\t未定\t"
        "0\t0\t2024\t3\t1\t0\t0\t0\t13000\t11000\tなし";
    FolioRecord r;
    ASSERT_TRUE(ParseFolioLine(current, r));
    EXPECT_FALSE(r.oldForm);
    EXPECT_EQ(r.kind, 1);
    // The seventh field is the price marker. With 10 the prices are already in tenths of a yen, so
    // 12345 is kept as it is and means 1234.5 yen.
    EXPECT_EQ(r.buyPrice, 12345);
    EXPECT_EQ(r.buyPlan, "ネット 証券");  // a plan name may hold a blank
    EXPECT_EQ(r.sellPlan, "未定");
    EXPECT_EQ(r.takeProfit, 13000);
    EXPECT_EQ(r.stopLoss, 11000);
    EXPECT_EQ(FormatFolioLine(r), current);
    // A plan name can never split the record it is written into.
    FolioRecord split = r;
    split.sellPlan = "a\tb\r\n";
    // The line is formatted in full before the parser overwrites split, so one record can serve as
    // source and target.
    ASSERT_TRUE(ParseFolioLine(FormatFolioLine(split), split));
    EXPECT_EQ(split.sellPlan, "a b  ");

    // Marker 1: whole yen, every price becomes tenths.
    ASSERT_TRUE(ParseFolioLine(
        "7203\t0\t4\t1234\t1300\t100\t1\t9\t10000\t1050\t0\t旧手数料\t0\t0\t10000\t0\t0\t旧手数料\t"
        "0\t0\t2024\t3\t1\t2024\t4\t1\t1400\t1100\tx",
        r));
    EXPECT_EQ(r.buyPrice, 12340);
    EXPECT_EQ(r.sellPrice, 13000);
    EXPECT_EQ(r.takeProfit, 14000);
    EXPECT_EQ(r.stopLoss, 11000);

    // A line longer than 259 bytes is still one record.
    std::string longMemo(200, 'm');
    // Cuts off the six UTF-8 bytes of なし but keeps the tab before them, so the long text becomes
    // the memo field.
    ASSERT_TRUE(ParseFolioLine(current.substr(0, current.size() - 6) + longMemo, r));
    // One-byte characters fill the limit of 127 exactly, where two-byte ones stop at 126.
    EXPECT_EQ(r.memo.size(), 127u);
}

// The older form has no kind field, so the kind follows from the prices: both set gives 4, only a
// buy price gives 1, and the rest gives 3, even when both are 0. A side with a price gets the date
// 2000-01-01, a side without one gets zeros.
TEST(ListRecords, OldFolioLinesDeriveTheirKind) {
    struct Case {
        int buy, sell, kind, buyDate, sellDate;
    } cases[] = {
        {1000, 1200, 4, 20000101, 20000101},
        {1000, 0, 1, 20000101, 0},
        {0, 1200, 3, 0, 20000101},
        {0, 0, 3, 0, 0},
    };
    for (const auto& c : cases) {
        std::string line = "7203\t3\t" + std::to_string(c.buy) + "\t" + std::to_string(c.sell) +
                           "\t100\t1\t0\t5000\t1050\t0\tA社\t1\t500\t5000\t1100\t0\tB社\t0\t0\t旧";
        FolioRecord r;
        ASSERT_TRUE(ParseFolioLine(line, r)) << line;
        EXPECT_TRUE(r.oldForm);
        EXPECT_EQ(r.folder, 3);
        EXPECT_EQ(r.kind, c.kind) << line;
        // The marker, here the sixth field, is 1, so whole yen become tenths: 1000 is stored as
        // 10000.
        EXPECT_EQ(r.buyPrice, c.buy * 10);
        EXPECT_EQ(r.sellPrice, c.sell * 10);
        EXPECT_EQ(r.buyYear * 10000 + r.buyMonth * 100 + r.buyDay, c.buyDate);
        EXPECT_EQ(r.sellYear * 10000 + r.sellMonth * 100 + r.sellDay, c.sellDate);
        EXPECT_EQ(r.sellGainsRate, 1050);
        // The 1100 of the sell side is kept apart in oldSellJotoZei and does not become the gains
        // rate.
        EXPECT_EQ(r.oldSellJotoZei, 1100);
        EXPECT_EQ(r.buyPlan, "A社");
        EXPECT_EQ(r.buyFixedFlag, 1);
        EXPECT_EQ(r.buyFixedFee, 500);
        EXPECT_EQ(r.sellPlan, "B社");
        EXPECT_EQ(r.memo, "旧");
    }
    FolioRecord r;
    // Refused in turn are a line with too few fields, a code of two characters, and a price of
    // 300000000 yen, which would be 3000000000 tenths and exceed the 32-bit maximum of 2147483647.
    EXPECT_FALSE(ParseFolioLine("7203\t3\t1000\t0\t100\t1\t0\t5000\tx", r));
    EXPECT_FALSE(
        ParseFolioLine("72\t3\t1000\t0\t100\t1\t0\t5000\t1050\t0\tA\t1\t500\t5000\t1100"
                       "\t0\tB\t0\t0\t旧",
                       r));
    // A whole-yen price that cannot be held in tenths is refused, not wrapped.
    EXPECT_FALSE(
        ParseFolioLine("7203\t3\t300000000\t0\t100\t1\t0\t5000\t1050\t0\tA\t1\t500\t5000"
                       "\t1100\t0\tB\t0\t0\t旧",
                       r));
}

TEST(ListRecords, HistoryLinesOfBothForms) {
    HistRecord r;
    ASSERT_TRUE(ParseHistLine("0\t1\t2024\t3\t1\t3\t1000000\t0\t入金", r));
    EXPECT_FALSE(r.oldForm);
    // A single 0 is accepted in place of a four-character code, while 00 is refused further down.
    EXPECT_EQ(r.code, "0");
    EXPECT_EQ(r.amount, 1000000);
    EXPECT_EQ(FormatHistLine(r), "0\t1\t2024\t3\t1\t3\t1000000\t0\t入金");

    ASSERT_TRUE(ParseHistLine("7203\t1\t2024\t3\t5\t2\t-300000\t300\tなし", r));
    EXPECT_EQ(r.shares, 300);
    EXPECT_EQ(r.amount, -300000);

    // An older line: seven numbers (code included) and a memo; no shares.
    ASSERT_TRUE(ParseHistLine("7203\t1\t2024\t3\t5\t7\t1500\t配当金", r));
    EXPECT_TRUE(r.oldForm);
    // r held 300 shares from the line before, so the older form has to set 0 itself.
    EXPECT_EQ(r.shares, 0);
    EXPECT_EQ(r.kind, 7);
    EXPECT_EQ(r.memo, "配当金");

    // In order: a code that is neither 0 nor four characters, too few fields, an amount that is
    // not a number, and an empty line.
    for (const char* bad : {"00\t1\t2024\t3\t5\t7\t1500\tx", "7203\t1\t2024\t3\t5\tx",
                            "7203\t1\t2024\t3\t5\t7\tx\t0\tm", ""}) {
        EXPECT_FALSE(ParseHistLine(bad, r)) << bad;
    }
}
