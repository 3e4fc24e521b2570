#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "FetchFixture.h"
#include "data/DataFolder.h"
#include "data/common/Helpers.h"
#include "data/settings/RegData.h"
#include "data/store/ChartDB.h"
#include "doc/CalendarDateHolder.h"
#include "update/DocParse.h"
#include "update/HistoryPage.h"

namespace fetchtest {
namespace {

// A JSON number, blanks around it allowed: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool IsJsonNumber(std::string_view t) {
    size_t i = 0;
    auto digits = [&] {
        const size_t from = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        return i > from;
    };
    while (i < t.size() && t[i] == ' ') ++i;
    if (i < t.size() && t[i] == '-') ++i;
    if (i < t.size() && t[i] == '0') {
        ++i;
    } else if (!digits()) {
        return false;
    }
    if (i < t.size() && t[i] == '.' && (++i, !digits())) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (!digits()) return false;
    }
    while (i < t.size() && t[i] == ' ') ++i;
    return i == t.size();
}

// The rows a table reader takes from one page: dates padded, split notices dropped, the
// adjusted close giving divide and divrate, each table in its own units.
TEST(HistoryTables, RowsDatesUnitsAndSplitNotices) {
    pageparse::HistoryRows stock;
    EXPECT_EQ(pageparse::ParseStockHistoryTable(Fixture("history_stock.htm"), 1, stock), 3);
    const pageparse::HistoryRow& newest = stock.Newest(0);
    EXPECT_EQ(newest.date, "2024/01/10");
    EXPECT_EQ(newest.close, 2860);
    EXPECT_EQ(newest.volume, 15100200);
    EXPECT_EQ(newest.divrate, 100);
    const pageparse::HistoryRow& split = stock.Newest(1);  // the notice's slot went to this row
    EXPECT_EQ(split.date, "2024/01/09");
    EXPECT_EQ(split.close, 14251);  // whole yen, half up
    EXPECT_EQ(split.divide, 2850);
    EXPECT_EQ(split.divrate, 500);  // 14251 x 100 / 2850, rounded
    EXPECT_EQ(stock.Oldest(0).date, "2023/12/28");

    pageparse::HistoryRows monthly;
    EXPECT_EQ(pageparse::ParseStockHistoryTable(Fixture("history_stock_monthly.htm"), 3, monthly),
              2);
    EXPECT_EQ(monthly.Newest(0).date, "2024/05");
    EXPECT_EQ(monthly.Newest(1).date, "2024/12");
    EXPECT_EQ(monthly.Newest(0).divide, 0);  // no adjusted-close column
    EXPECT_EQ(monthly.Newest(0).divrate, 0);

    pageparse::HistoryRows index;
    EXPECT_EQ(pageparse::ParseIndexHistoryTable(Fixture("history_index.htm"), 1, index), 2);
    EXPECT_EQ(index.Newest(0).close, 3376318);  // hundredths
    EXPECT_EQ(index.Newest(0).volume, 0);

    pageparse::HistoryRows us;
    EXPECT_EQ(pageparse::ParseUsHistoryTable(Fixture("history_us.htm"), 1, us), 2);
    EXPECT_EQ(us.Newest(0).close, 18619);  // hundredths, cut
    EXPECT_EQ(us.Newest(1).divrate, 200);

    // Without the title or the table body a page gives nothing.
    pageparse::HistoryRows none;
    EXPECT_EQ(pageparse::ParseStockHistoryTable(
                  Replace(Fixture("history_stock.htm"), "<tbody>", "<tb>"), 1, none),
              0);
}

TEST(HistoryTables, TheBufferHoldsAtMost120Rows) {
    std::string page = "<title>t</title><tbody>";
    for (int i = 0; i < 130; ++i) {
        page += "<th class=\"HistoryContainer__tableHeader--small\">2024/1/9</th>";
        for (int v = 0; v < 5; ++v) page += "<span class=\"_StyledNumber__value_1arhg_9\">1</span>";
    }
    pageparse::HistoryRows rows;
    EXPECT_EQ(pageparse::ParseStockHistoryTable(page, 1, rows), 120);
    EXPECT_EQ(pageparse::ParseStockHistoryTable(page, 1, rows), 120);  // a full buffer stays
}

// One row whose six values all read text, under a header with the adjusted close.
std::string OneRowPage(const char* dateMarker, const std::string& text) {
    std::string page = "<title>t</title><tr><th>調整後終値</th></tr><tbody><th class=\"";
    page += dateMarker;
    page += "\">2024/1/9</th>";
    for (int v = 0; v < 6; ++v) {
        page += "<span class=\"_StyledNumber__value_1arhg_9\">" + text + "</span>";
    }
    return page;
}

// The readers take the page's plain numbers a faster way; whatever the text, they read what
// the shared number readers read.
TEST(HistoryTables, ValuesReadAsTheSharedNumberReadersReadThem) {
    const std::vector<std::string> texts = {
        "2,850",
        "14,250.5",
        "0.5",
        "1.45",
        "12.345",
        "1.239",
        "1.2.3",
        "1,,2",
        "5円",
        "9,999,999",
        "1234567890123456",
        "9999999999999999",
        "99999999999999.9",
        "-5",
        "+5",
        " 7",
        ".5",
        "1.",
        "0",
        "00012",
        "",
        "2147483647",
        "2147483648",
        "21474836.47",
        "21474836.475",
    };
    // Longer texts than a cell holds (16 bytes) come only in the chart JSON.
    const std::vector<std::string> jsonTexts = {"12345678901234567", "999999999999999999",
                                                "9999999999999999999", "99999999999999999.99"};
    for (const std::string& text : jsonTexts) {
        const std::string json =
            "{\"timestamp\":[1704758400],\"open\":[" + text + "],\"volume\":[" + text + "]}";
        EXPECT_EQ(pageparse::ParseChartJson(json, 1, true)[0].open, ParseHundredthsCut(text));
        EXPECT_EQ(pageparse::ParseChartJson(json, 1, false)[0].open,
                  ClampToInt(ParseIntegerPart64(text)));
        EXPECT_EQ(pageparse::ParseChartJson(json, 1, true)[0].volume, ParseIntegerPart64(text));
    }
    for (const std::string& text : texts) {
        ASSERT_LE(text.size(), 16u);
        pageparse::HistoryRows stock, index, us;
        ASSERT_EQ(pageparse::ParseStockHistoryTable(
                      OneRowPage("HistoryContainer__tableHeader--small", text), 1, stock),
                  1)
            << text;
        EXPECT_EQ(stock.Newest(0).open, ParseRounded(text)) << text;
        EXPECT_EQ(stock.Newest(0).volume, ParseIntegerPart64(text)) << text;
        EXPECT_EQ(stock.Newest(0).divide, ParseRounded(text)) << text;
        ASSERT_EQ(pageparse::ParseIndexHistoryTable(
                      OneRowPage("DomesticIndexHistoryContainer__cell", text), 1, index),
                  1);
        EXPECT_EQ(index.Newest(0).close, ParseHundredths(text)) << text;
        ASSERT_EQ(pageparse::ParseUsHistoryTable(OneRowPage("UsStocksHistoryContainer__cell", text),
                                                 1, us),
                  1);
        EXPECT_EQ(us.Newest(0).high, ParseHundredthsCut(text)) << text;
        EXPECT_EQ(us.Newest(0).volume, ParseIntegerPart64(text)) << text;

        if (text.find(',') != std::string::npos) continue;  // a comma ends a JSON value
        // In the chart JSON only a JSON number is a value: any other text makes the answer
        // unreadable, and it gives no bar.
        const std::string json =
            "{\"timestamp\":[1704758400],\"open\":[" + text + "],\"volume\":[" + text + "]}";
        for (bool hundredths : {false, true}) {
            const auto bars = pageparse::ParseChartJson(json, 1, hundredths);
            if (!text.empty() && !IsJsonNumber(text)) {  // "[]" is an array without values
                EXPECT_TRUE(bars.empty()) << "[" << text << "]";
                continue;
            }
            ASSERT_EQ(bars.size(), 1u) << text;
            const std::string trimmed = text == " 7" ? "7" : text;  // the array trims blanks
            EXPECT_EQ(bars[0].open, trimmed.empty() ? 0
                                    : hundredths    ? ParseHundredthsCut(trimmed)
                                                    : ClampToInt(ParseIntegerPart64(trimmed)))
                << text;
            EXPECT_EQ(bars[0].volume, ParseIntegerPart64(trimmed)) << text;
        }
    }
}

// The adjusted-close header counts wherever the page holds it: the reader looks just before
// the table body first, then at the rest, also across the edge between the two.
TEST(HistoryTables, TheAdjustedCloseHeaderCountsAnywhereInThePage) {
    const std::string row =
        "<th class=\"HistoryContainer__tableHeader--small\">2024/1/9</th>"
        "<span class=\"_StyledNumber__value_1arhg_9\">2</span>"
        "<span class=\"_StyledNumber__value_1arhg_9\">2</span>"
        "<span class=\"_StyledNumber__value_1arhg_9\">2</span>"
        "<span class=\"_StyledNumber__value_1arhg_9\">2</span>"
        "<span class=\"_StyledNumber__value_1arhg_9\">9</span>"
        "<span class=\"_StyledNumber__value_1arhg_9\">1</span>";
    auto divideOf = [](const std::string& page) {
        pageparse::HistoryRows rows;
        EXPECT_EQ(pageparse::ParseStockHistoryTable(page, 1, rows), 1);
        return rows.Newest(0).divide;
    };
    EXPECT_EQ(divideOf("<title>t</title><tbody>" + row), 0);
    EXPECT_EQ(divideOf("<title>t</title><tbody>" + row + std::string(9000, 'x') + "調整後終値"), 1);
    // The header's distance before the body's end, from well inside the first look to well
    // before it: "調整後終値" is 15 bytes, the first look spans 4096 bytes.
    for (size_t gap = 4040; gap < 4120; ++gap) {
        const std::string page = "<title>t</title>" + std::string(9000, 'x') + "調整後終値" +
                                 std::string(gap, 'x') + "<tbody>" + row;
        EXPECT_EQ(divideOf(page), 1) << gap;
    }
}

TEST(HistoryTables, DateKeys) {
    struct Case {
        const char* date;
        int period;
        bool key;
    } const cases[] = {
        {"2024/01/09", 1, true},  {"2024/05", 3, true},     {"2024/05", 1, false},
        {"2024/01/09", 3, false}, {"1899/12/31", 2, false}, {"2024/13/01", 1, false},
        {"2024/01/32", 1, false}, {"", 1, false},           {"2999/12/31", 2, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pageparse::IsHistoryDateKey(c.date, c.period), c.key)
            << c.date << " " << c.period;
    }
}

class HistoryFetchTest : public FetchTest {
protected:
    std::string TempFolder() { return TheDataFolder().FilePath("data/temp"); }
    size_t TempFiles() {
        size_t n = 0;
        std::error_code ec;
        for (auto it = std::filesystem::directory_iterator(TempFolder(), ec);
             !ec && it != std::filesystem::directory_iterator(); ++it) {
            ++n;
        }
        return n;
    }
    CalendarDateHolder calendar_;
};

// Pages of a 60-bar term are requested with the site's history query (from, to, the period's
// time frame, page) for each period; an empty page 2 ends the reading, the bars of page 1 are
// stored and no temporary file stays.
TEST_F(HistoryFetchTest, TheQueriesThePagesAndTheStoredBars) {
    TheRegData().SetChartViewType(1);
    TheRegData().SetTerm(1, 60);
    CStock& s = AddStock("7203", 1);
    auto chart = Make<CDocParseChart>(1, &calendar_);
    calendar_.Set(2024, 1, 10);
    const std::string page1 = Fixture("history_stock.htm");
    const std::string empty = "<html><head><title>t</title></head><body><tbody></tbody></html>";
    fetch_->hook = [&](const std::string& url) -> std::optional<std::string> {
        return url.find("page=1") != std::string::npos ? page1 : empty;
    };
    EXPECT_TRUE(chart->FetchHistory(1, &s, false));
    const std::string base = std::string(kBase) + "/quote/7203.t/history?";
    EXPECT_EQ(fetch_->requests,
              (std::vector<std::string>{base + "from=20220101&to=20240110&timeFrame=d&page=1",
                                        base + "from=20220101&to=20240110&timeFrame=d&page=2",
                                        base + "from=20220101&to=20240110&timeFrame=d&page=3"}));
    int close = 0, divide = 0, divrate = 0;
    ASSERT_TRUE(ReadBar(kChartDaily, "7203", "2024/01/09", close, nullptr, &divide, &divrate));
    EXPECT_EQ(close, 14251);
    EXPECT_EQ(divrate, 500);
    EXPECT_EQ(CountBars(kChartDaily, "7203"), 3);
    EXPECT_EQ(TempFiles(), 0u);

    fetch_->requests.clear();
    chart->FetchHistory(3, &s, false);
    EXPECT_EQ(fetch_->requests.front(), base + "from=20141201&to=20241231&timeFrame=m&page=1");
    fetch_->requests.clear();
    calendar_.Clear();  // today by the clock: 2024/01/10
    chart->FetchHistory(2, &s, false);
    EXPECT_EQ(fetch_->requests.front(), base + "from=20140101&to=20240110&timeFrame=w&page=1");
}

TEST_F(HistoryFetchTest, AFailedPageOrWriteEndsTheFetchAndLeavesNoPage) {
    TheRegData().SetChartViewType(1);
    TheRegData().SetTerm(1, 60);
    CStock& s = AddStock("7203", 1);
    auto chart = Make<CDocParseChart>(2, nullptr);
    const std::string page = Fixture("history_stock.htm");
    // Page 2 fails to download.
    fetch_->hook = [&](const std::string& url) -> std::optional<std::string> {
        return url.find("page=2") != std::string::npos ? std::string() : page;
    };
    EXPECT_FALSE(chart->FetchHistory(1, &s, false));
    EXPECT_EQ(TempFiles(), 0u);
    EXPECT_EQ(CountBars(kChartDaily, "7203"), 0);
    // Page 2 cannot be written: a folder stands in its file's place.
    fetch_->hook = [&](const std::string&) -> std::optional<std::string> { return page; };
    const std::string blocked = HistoryTempPath("7203", 1, 2, 2);
    std::filesystem::create_directories(blocked + "/x");
    EXPECT_FALSE(chart->FetchHistory(1, &s, false));
    EXPECT_EQ(TempFiles(), 1u);  // only the blocking folder
    EXPECT_EQ(CountBars(kChartDaily, "7203"), 0);
}

// A history page that names another stock is refused with the stock's error, and nothing of it
// is stored; the index pages name none, and a US page names its ticker.
TEST_F(HistoryFetchTest, APageOfAnotherStockIsRefused) {
    TheRegData().SetChartViewType(1);
    TheRegData().SetTerm(1, 20);
    CStock& s = AddStock("6758", 1);
    auto chart = Make<CDocParseChart>(1, nullptr);
    fetch_->hook = [&](const std::string&) -> std::optional<std::string> {
        return Fixture("history_stock.htm");  // 【7203】
    };
    EXPECT_FALSE(chart->FetchHistory(1, &s, false));
    EXPECT_EQ(s.errorCode, StockError::kNoSuchStock);
    EXPECT_EQ(CountBars(kChartDaily, "6758"), 0);
    EXPECT_EQ(TempFiles(), 0u);

    EXPECT_EQ(pageparse::HistoryPageSubject(Fixture("history_stock.htm")), "7203");
    EXPECT_EQ(pageparse::HistoryPageSubject(Fixture("history_us.htm")), "AAPL");
    EXPECT_EQ(pageparse::HistoryPageSubject(Fixture("history_index.htm")), "");
    EXPECT_EQ(pageparse::HistoryPageSubject("<p>【7203】</p>"), "") << "only the title counts";
}

TEST_F(HistoryFetchTest, DelistedStocksOnlyInDeveloperModeAndOthersRefused) {
    TheRegData().SetChartViewType(1);
    TheRegData().SetTerm(1, 20);
    CStock& delisted = AddStock("7203", 16);
    auto chart = Make<CDocParseChart>(1, nullptr);
    fetch_->hook = [&](const std::string&) -> std::optional<std::string> {
        return Fixture("history_stock.htm");
    };
    EXPECT_FALSE(chart->FetchHistory(1, &delisted, false));
    EXPECT_TRUE(fetch_->requests.empty());
    EXPECT_TRUE(chart->FetchHistory(1, &delisted, true));
    CStock& index = AddStock("1004", 0);  // an index without history pages
    EXPECT_FALSE(chart->FetchHistoryPages(1, &index));
    EXPECT_EQ(fetch_->requests.size(), 1u);
}

// A stock listed twice has two chart fetchers at once: their pages never share a file.
TEST_F(HistoryFetchTest, TwoFetchersOfOneStockAtOnce) {
    TheRegData().SetChartViewType(1);
    TheRegData().SetTerm(1, 40);
    CStock& s = AddStock("7203", 1);
    auto one = Make<CDocParseChart>(1, nullptr);
    FakeFetch* fetchOne = fetch_;
    auto two = Make<CDocParseChart>(2, nullptr);
    const std::string page = Fixture("history_stock.htm");
    for (FakeFetch* f : {fetchOne, fetch_}) {
        f->hook = [page](const std::string&) -> std::optional<std::string> { return page; };
    }
    bool a = false, b = false;
    std::thread t1([&] { a = one->FetchHistory(1, &s, false); });
    std::thread t2([&] { b = two->FetchHistory(1, &s, false); });
    t1.join();
    t2.join();
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
    EXPECT_NE(HistoryTempPath("7203", 1, 1, 1), HistoryTempPath("7203", 1, 1, 2));
    EXPECT_EQ(CountBars(kChartDaily, "7203"), 3);
    EXPECT_EQ(TempFiles(), 0u);
}

TEST(ChartJson, WeeklyBarsFoldWithinSixDaysAndANullCloseReadsZero) {
    testenv::ScopedEnv tz("TZ", "Asia/Tokyo");
    tzset();
    const std::string body = Fixture("chart_dji_weekly.json");
    // The last bar lies three days after the one before: folded.
    auto bars = pageparse::ParseChartJson(body, 2, true);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].date, "2024/01/01");
    EXPECT_EQ(bars[1].date, "2024/01/08");
    EXPECT_EQ(bars[1].open, 3770005);
    EXPECT_EQ(bars[1].high, 3810025);
    EXPECT_EQ(bars[1].low, 3725000);
    EXPECT_EQ(bars[1].close, 0);  // the folded bar's null close
    EXPECT_EQ(bars[1].volume, 1600000000);
    // Seven days on is the next week.
    const std::string nextWeek = Replace(body, "1704898800", "1705244400");
    EXPECT_EQ(pageparse::ParseChartJson(nextWeek, 2, true).size(), 3u);
    // Daily bars are not folded across days; the same month folds on monthly bars.
    EXPECT_EQ(pageparse::ParseChartJson(body, 1, true).size(), 3u);
    EXPECT_EQ(pageparse::ParseChartJson(body, 3, true).size(), 2u);
    // Whole units without hundredths; arrays shorter than the timestamps read 0.
    const std::string shortArrays =
        Replace(body, "\"low\":[37100.00,37300.40,37250.00]", "\"low\":[37100.00]");
    bars = pageparse::ParseChartJson(shortArrays, 1, false);
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[0].open, 37566);
    EXPECT_EQ(bars[2].low, 0);
    EXPECT_TRUE(pageparse::ParseChartJson("{\"timestamp\":[]}", 1, true).empty());
    // A price beyond every range is held at the limit.
    bars =
        pageparse::ParseChartJson(Replace(body, "37566.22", "373150000000000000000000"), 1, true);
    EXPECT_EQ(bars[0].open, 2147483647);
}

TEST_F(HistoryFetchTest, AWorldIndexReadsItsChartJson) {
    // The chart files of the data folder, so that a fetch is judged by what it stored.
    const auto RemoveChartFiles = [] {
        std::string path;
        ASSERT_TRUE(GetChartDbPath(kChartWeekly, "1050", path));
        std::filesystem::remove(path);
    };
    CStock& s = AddStock("1050", 15);
    auto chart = Make<CDocParseChart>(3, &calendar_);
    calendar_.Set(2024, 2, 10);
    fetch_->hook = [&](const std::string&) -> std::optional<std::string> {
        return Fixture("chart_dji_weekly.json");
    };
    EXPECT_TRUE(chart->FetchHistory(2, &s, false));
    // period2: 2024/02/29 00:00 JST; period1 1820 days before.
    const long long period2 = 1709132400;
    EXPECT_EQ(fetch_->requests.back(),
              std::string(kBase) + "/v8/finance/chart/%5EDJI?interval=1wk&period1=" +
                  std::to_string(period2 - 1820LL * 86400) + "&period2=" + std::to_string(period2));
    int close = 0;
    ASSERT_TRUE(ReadBar(kChartWeekly, "1050", "2024/01/01", close));
    EXPECT_EQ(close, 3746611);
    EXPECT_EQ(CountBars(kChartWeekly, "1050"), 2);
    // A failed download is a network error on the stock.
    fetch_->hook = [](const std::string&) -> std::optional<std::string> { return std::string(); };
    EXPECT_FALSE(chart->FetchHistory(2, &s, false));
    EXPECT_EQ(s.errorCode, StockError::kNetwork);

    // The same answer spaced and broken into lines is read the same.
    std::string spaced = Fixture("chart_dji_weekly.json");
    spaced = ReplaceAll(ReplaceAll(ReplaceAll(spaced, "\":", "\" : "), ",", ",\n  "), "[", "[ ");
    fetch_->hook = [&](const std::string&) -> std::optional<std::string> { return spaced; };
    RemoveChartFiles();
    EXPECT_TRUE(chart->FetchHistory(2, &s, false));
    ASSERT_TRUE(ReadBar(kChartWeekly, "1050", "2024/01/01", close));
    EXPECT_EQ(close, 3746611);
    EXPECT_EQ(CountBars(kChartWeekly, "1050"), 2);
    // An answer that is not a chart, or not whole, is the chart's error and stores nothing.
    const struct {
        const char* name;
        std::string body;
    } unreadable[] = {
        {"empty object", "{}"},
        {"no bars", "{\"chart\":{\"result\":[{\"timestamp\":[]}]}}"},
        {"cut", Fixture("chart_dji_weekly.json").substr(0, 200)},
        {"an error page", "<html>503</html>"},
    };
    for (const auto& c : unreadable) {
        SCOPED_TRACE(c.name);
        RemoveChartFiles();
        fetch_->hook = [&](const std::string&) -> std::optional<std::string> { return c.body; };
        EXPECT_FALSE(chart->FetchHistory(2, &s, false));
        EXPECT_EQ(s.errorCode, StockError::kChart);
        EXPECT_EQ(CountBars(kChartWeekly, "1050"), 0);
    }
}

TEST(CalendarDate, EmptyMeansTodaySetAndClearFromAnyThread) {
    plat::FixedClock clock(plat::MakeLocalTime(2024, 3, 5));
    plat::SetClockForTest(&clock);
    CalendarDateHolder holder;
    EXPECT_FALSE(holder.Get());
    EXPECT_EQ(holder.ReferenceDate(), (CalendarDate{2024, 3, 5}));
    std::thread writer([&] {
        for (int i = 1; i <= 1000; ++i) holder.Set(2020, 1 + i % 12, 1 + i % 28);
        holder.Set(2023, 11, 30);
    });
    for (int i = 0; i < 1000; ++i) {
        const CalendarDate d = holder.ReferenceDate();
        EXPECT_TRUE(d.year == 2024 || (d.month >= 1 && d.month <= 12)) << d.year;
    }
    writer.join();
    EXPECT_EQ(holder.Get(), (CalendarDate{2023, 11, 30}));
    holder.Clear();
    EXPECT_EQ(holder.ReferenceDate(), (CalendarDate{2024, 3, 5}));
    plat::SetClockForTest(nullptr);
}

}  // namespace
}  // namespace fetchtest
