// What the chart header reads out: title, market label, period and date, the change, prices and
// the trend icon.
#include <gtest/gtest.h>

#include <string>

#include "chart/core/ChartStock.h"
#include "chart/core/ChartTexts.h"

namespace {

// Builds a valid stock whose display name is the code, a space and the name, which is the form the
// title tests expect back when no ticker applies. The change fields are not set here; TrendIcons
// fills them in itself.
ChartStockCopy Stock(const char* code, int market, int sector, const char* name) {
    ChartStockCopy s;
    s.valid = true;
    s.code = code;
    s.market = market;
    s.sector = sector;
    s.displayName = std::string(code) + " " + name;
    return s;
}

// A ticker replaces the code in front of the name, and only when code and market both match: 1100
// is AA in market 13 but keeps its number in market 15. For the index codes the number is dropped,
// the space before the name stays, and the word for chart is appended.
TEST(ChartHeaderTexts, TitleTakesTheTickerOfUsStocksAtTheTablesEdges) {
    struct Case {
        const char* code;
        int market;
        const char* title;
    } const cases[] = {
        {"1100", 13, "AA アルコア"},       // first NYSE entry
        {"1143", 13, "GME アルコア"},      // last entry of the first table
        {"1144", 13, "1144 アルコア"},     // no entry: the display name
        {"1200", 14, "AAPL アルコア"},     // first entry of the second table
        {"1299", 14, "ZM アルコア"},       // last entry
        {"1099", 13, "1099 アルコア"},     // below the ticker codes
        {"1100", 15, "1100 アルコア"},     // world market: no ticker
        {"1005", 0, " アルコアチャート"},  // an index drawn as a chart of its own name
        {"1010", 0, " アルコアチャート"}, {"7203", 1, "7203 アルコア"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeaderTitle(Stock(c.code, c.market, 17, "アルコア")), c.title) << c.code;
}

// With line type 0 only the two index rows get a label, in brackets; an ordinary stock gets none.
// With the other line types tried, a market or sector outside its table empties the whole label
// instead of leaving half of it.
TEST(ChartHeaderTexts, MarketLabels) {
    struct Case {
        const char* code;
        int market, sector, lineType;
        const char* label;
    } const cases[] = {
        {"6758", 1, 16, 1, " 東P・電機 "},
        {"1002", 0, 38, 1, " 東P "},
        {"1005", 0, 38, 1, " 指数 "},
        {"1008", 0, 38, 1, " 指数 "},
        {"1010", 0, 38, 1, " 日本 "},
        {"1020", 0, 38, 1, " 通貨 "},
        {"1250", 14, 37, 2, " NAS・外企 "},
        {"1001", 0, 38, 0, " [指数] "},
        {"1009", 0, 38, 0, " [指数] "},
        {"6758", 1, 16, 0, ""},
        {"6758", 18, 16, 1, ""},  // market outside the table: no label
        {"6758", 1, 40, 1, ""},   // sector outside the table
        {"6758", -1, 16, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeaderMarketLabel(Stock(c.code, c.market, c.sector, "x"), c.lineType), c.label)
            << c.code << " market " << c.market << " sector " << c.sector;
}

TEST(ChartHeaderTexts, TermLabelAndChange) {
    EXPECT_EQ(HeaderTermLabel(1, "2026/12/15"), "[日足]2026/12/15");
    EXPECT_EQ(HeaderTermLabel(2, "2026/12/14"), "[週足]2026/12/14");
    // The monthly label cuts the day off the date, and the next line checks that an empty date
    // gives the bare prefix.
    EXPECT_EQ(HeaderTermLabel(3, "2026/12/01"), "[月足]2026/12");
    EXPECT_EQ(HeaderTermLabel(3, ""), "[月足]");
    // The ratio is in hundredths of a percent, so -123 reads as -1.23%. Zero carries a plus sign.
    EXPECT_EQ(HeaderChangeText(1, -123), "　前日比 -1.23%");
    EXPECT_EQ(HeaderChangeText(1, 0), "　前日比 +0.00%");
    EXPECT_EQ(HeaderChangeText(2, 5), "　前週比 +0.05%");
    // The smallest int, written as a subtraction because 2147483648 does not fit an int. Negating
    // it in int would overflow, so the formatter has to take its digits another way.
    EXPECT_EQ(HeaderChangeText(3, -2147483647 - 1), "　前月比 -21474836.48%");
}

// Indexes 1001 and 1003 and the US stock use hundredths even with volume. Index 1002 does so only
// while it has a close and no volume: a close of 250000 with volume 0 gives hundredths, but volume
// 10 gives whole yen.
TEST(ChartHeaderTexts, PricesInWholeYenOrHundredths) {
    struct Case {
        const char* name;
        const char* code;
        int market, close;
        int64_t volume;
        bool hundredths;
        const char* text;  // of 1234567
    } const cases[] = {
        {"ordinary stock", "7203", 1, 2500, 1000, false, "1,234,567"},
        {"ordinary stock on a day without trades", "7203", 1, 2500, 0, false, "1,234,567"},
        {"index 1001", "1001", 0, 3800000, 0, true, "12,345.67"},
        {"index 1003 with volume", "1003", 0, 3800000, 10, true, "12,345.67"},
        {"US stock", "1200", 14, 15000, 500, true, "12,345.67"},
        {"other index without volume", "1002", 0, 250000, 0, true, "12,345.67"},
        {"other index with volume", "1002", 0, 250000, 10, false, "1,234,567"},
        {"other index, no close", "1002", 0, 0, 0, false, "1,234,567"},
    };
    for (const Case& c : cases) {
        const bool h = HeaderPricesInHundredths(Stock(c.code, c.market, 1, "x"), c.close, c.volume);
        EXPECT_EQ(h, c.hundredths) << c.name;
        EXPECT_EQ(HeaderPriceText(1234567, h), c.text) << c.name;
    }
    // The whole part is zero here, so the minus sign cannot come from it and must be written
    // separately.
    EXPECT_EQ(HeaderPriceText(-5, true), "-0.05");
}

// Rises run from 406 to 412 and falls from 413 to 419 in these cases, and 404 means unchanged. The
// second colour set adds 14 to both, as 412 becomes 426, but leaves 404 alone. A ratio of 99 gives
// 406 and 150 gives 407, one icon further.
TEST(ChartHeaderTexts, TrendIcons) {
    struct Case {
        const char* name;
        int change, ratio, colorSet, icon;
    } const cases[] = {
        {"unchanged", 0, 0, 0, 404},
        {"unchanged, second set", 0, 0, 1, 404},
        {"+0.99 %", 10, 99, 0, 406},
        {"+10 %", 10, 1000, 0, 412},
        {"+10 %, second set", 10, 1000, 1, 426},
        {"-0.5 %", -10, -50, 0, 413},
        {"-10 %", -10, -1000, 0, 419},
        {"-10 %, second set", -10, -1000, 1, 433},
        {"colour set 2 is not the second set", 10, 150, 2, 407},
    };
    for (const Case& c : cases) {
        ChartStockCopy s = Stock("7203", 1, 17, "x");
        s.change = c.change;
        s.changeRatio = c.ratio;
        EXPECT_EQ(HeaderTrendIcon(s, c.colorSet), c.icon) << c.name;
    }
}

}  // namespace
