// The monthly-report file: rows in both percent modes and where their reading ends, the header
// and its message, which stocks read a file, the latest report month, the reading under another
// decimal point, the monthly chart's ratios from it, and the record lock of its one write.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <locale>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "chart/core/Graph.h"
#include "chart/core/GraphReportRow.h"
#include "data/DataFolder.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "platform/Cp932.h"
#include "platform/RecordLock.h"
#include "support/ChartFixture.h"
#include "support/TestEnv.h"
#include "tests/chart/ChartTestSettings.h"

namespace {

namespace fs = std::filesystem;

// A good header in the percent mode given (0: the figures are changes).
std::vector<std::string> Header(int mode) {
    return {"月次売上高,トヨタ自動車,連結,2024,前年同月比", " 年, 月, 回, 売上高, 受注高",
            std::to_string(mode) + ", 0, 0, 0, end", " year, month, n, p1, p2"};
}

std::vector<std::string> Lines(std::vector<std::string> head,
                               const std::vector<std::string>& rows) {
    head.insert(head.end(), rows.begin(), rows.end());
    return head;
}

// The figures of one month: (first, second); -10000 is none.
using Figures = std::pair<int, int>;
using MonthFigures = std::map<std::string, Figures>;  // "YYYY/MM"

class GraphReportTest : public testenv::TempHomeTest {
protected:
    void SetUp() override {
        ASSERT_EQ(reg_.Open(kProductKey), 1);
        settings_ = std::make_unique<TestChartSettings>(reg_);
        testenv::SetChartTestStock(stock_, 25000);
        stock_.funda.tradingUnit = 100;
    }

    // A daily chart of 120 slots, five bars a month from 2023/01 (the oldest slots empty), as
    // loaded for the stock (read under the lock, when given).
    std::unique_ptr<CGraph> DailyChart(plat::RecordLock* lock = nullptr) {
        auto g = std::make_unique<CGraph>(nullptr, settings_.get());
        g->SetRecordLock(lock);
        g->ResetGraph(1);
        g->barCount = kGraphSlots;
        g->stock = &stock_;
        g->CopyStock();
        for (int i = 10; i < kGraphSlots; ++i) {
            const int n = i - 10;
            g->barDate[i] = MonthOf(n / 5) + "/0" + std::to_string(n % 5 + 1);
            g->barClose[i] = 1000 + i;
        }
        g->loadedBars = kGraphSlots - 10;
        return g;
    }
    // The n-th month from 2023/01 as "YYYY/MM".
    static std::string MonthOf(int n) {
        char text[16];
        std::snprintf(text, sizeof text, "%04d/%02d", 2023 + n / 12, n % 12 + 1);
        return text;
    }
    static std::string FilePath(const std::string& code) {
        return TheDataFolder().FilePath("getuji/g" + code + ".csv");
    }
    // The file as CP932 lines ending in CRLF.
    static void WriteFile(const std::string& code, const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        testenv::WriteFileBytes(FilePath(code), plat::Utf8ToCp932(text));
    }
    // Every slot holds the figures of its month, -10000 where none is expected.
    static void ExpectFigures(const CGraph& g, const MonthFigures& expected) {
        for (int i = 0; i < g.barCount; ++i) {
            Figures want{-10000, -10000};
            if (const auto found = expected.find(g.barDate[i].substr(0, 7));
                !g.barDate[i].empty() && found != expected.end())
                want = found->second;
            EXPECT_EQ(Figures(g.reportValues[0][i], g.reportValues[1][i]), want)
                << "slot " << i << " " << g.barDate[i];
        }
    }

    CRegData reg_;
    std::unique_ptr<TestChartSettings> settings_;
    CStock stock_;
};

TEST_F(GraphReportTest, RowsGoOnEveryBarOfTheirMonthUntilARowEndsTheReading) {
    struct Case {
        const char* name;
        int mode;
        std::vector<std::string> rows;
        MonthFigures figures;
        int latestMonth;  // the stock's latest report month after the load (7 before it)
    } const cases[] = {
        {"changes: 100 added", 0, {" 2023, 4, 1, +12.5%, -2.0%"}, {{"2023/04", {11250, 9800}}}, 4},
        {"figures as they are",
         1,
         {"2023,4,1,105.3%,98.76%", "2023, 5, 2, 1500%, 0.004%"},
         {{"2023/04", {10530, 9876}}, {"2023/05", {99999, -10000}}},
         5},
        {"0 and below leave the slot; a later row overwrites",
         1,
         {"2023, 6, 1, 110%, 90%", "2023, 7, 1, -3%, 0%", "2023, 6, 2, 120%, 0%"},
         {{"2023/06", {12000, 9000}}},
         7},
        {"the second '%' may be missing",
         0,
         {"2023, 8, 1, 1.5%, -0.5"},
         {{"2023/08", {10150, 9950}}},
         8},
        {"a short row ends the reading",
         0,
         {"2023, 3, 1, 1%, 2%", "2023, 4, 1, 3%", "2023, 5, 1, 4%, 5%"},
         {{"2023/03", {10100, 10200}}},
         3},
        {"a first figure without '%' ends the reading",
         0,
         {"2023, 3, 1, 1%, 2%", "2023, 4, 1, 3, 4%", "2023, 5, 1, 4%, 5%"},
         {{"2023/03", {10100, 10200}}},
         3},
        {"an empty line ends the reading", 0, {"", "2023, 3, 1, 1%, 2%"}, {}, 7},
        {"the newest month by year, not by order",
         1,
         {"2024, 1, 1, 101%, 102%", "2024, 2, 1, 103%, 104%", "2023, 12, 1, 105%, 106%"},
         {{"2024/01", {10100, 10200}}, {"2024/02", {10300, 10400}}, {"2023/12", {10500, 10600}}},
         2},
        {"a month that is no month stores nothing and is not the latest",
         1,
         {"2023, 2, 1, 101%, 102%", "2023, 123, 1, 103%, 104%", "2024, 13, 1, 105%, 106%"},
         {{"2023/02", {10100, 10200}}},
         2},
        {"blanks, tabs and signs",
         1,
         {"\t2023,\t9,  +1,  +101.25 %, 99.99%%"},
         {{"2023/09", {10125, 9999}}},
         9},
        {"a blank before a comma ends the reading", 1, {"2023 , 10, 1, 101%, 102%"}, {}, 7},
        {"no rows", 0, {}, {}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("7203", Lines(Header(c.mode), c.rows));
        stock_.MutableReport().latestReportMonth = 7;
        auto g = DailyChart();
        EXPECT_EQ(g->LoadMonthlyReportFile(), 1);
        ExpectFigures(*g, c.figures);
        EXPECT_EQ(stock_.Report().latestReportMonth, c.latestMonth);
        EXPECT_EQ(g->TakeLoadMessage(), "");
    }
}

// The usual numbers are read without from_chars; every other form must still read as it does.
TEST_F(GraphReportTest, NumbersOfEveryFormReadAsFromCharsReadsThem) {
    struct Case {
        const char* row;
        Figures figures;  // April 2023's
    } const cases[] = {
        {"2023, 4, 1, 105.3%, 98.76%", {10530, 9876}},
        {"2023, 0000000004, 1, 101%, 102%", {10100, 10200}},       // ten digits
        {"2023, 4, 1, 1.05e2%, 1E1%", {10500, 1000}},              // exponents
        {"2023, 4, 1, 5.%, .5%", {500, 50}},                       // a point at either end
        {"2023, 4, 1, 1.234567890123456789%, 0.105%", {123, 10}},  // beyond 2^53; 10.4999...
        {"2023, 4, 1, 9007199254740993%, 1e300%", {99999, 99999}},
        {"2023, 4, 1, 100.0000000000000000000000001%, -0.0%", {10000, -10000}},
        {"2023, 4, 1, inf%, 101%", {99999, 10100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        WriteFile("7203", Lines(Header(1), {c.row}));
        auto g = DailyChart();
        EXPECT_EQ(g->LoadMonthlyReportFile(), 1);
        ExpectFigures(*g, {{"2023/04", c.figures}});
    }
}

// The quick reader of the usual row must read what the row format reads from the line, or
// decline. The line it gets is not cut: it runs on to the next line, or holds a NUL, where the
// format's line ends.
struct RowReading {
    bool read = false;
    ReportRow row;
    size_t end = 0;  // the quick reader's: the offset after the second figure
};

RowReading ReadQuickly(const std::string& text) {
    RowReading r;
    const char* const end = ReadUsualReportRow(text.c_str(), r.row);
    r.read = end != nullptr;
    r.end = r.read ? static_cast<size_t>(end - text.c_str()) : 0;
    return r;
}

// The line as the file reader cuts it: up to its LF (or the end), less a CR at its end, and
// then up to its first NUL.
std::string CutLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line.substr(0, line.find('\0'));
}

// Checks the invariant on one text; true when the quick reader read it.
bool QuickReadsAsTheFormat(const std::string& text) {
    const RowReading quick = ReadQuickly(text);
    if (!quick.read) return false;
    const std::string line = CutLine(text);
    EXPECT_LE(quick.end, line.size()) << "read past the line";
    ReportRow format;
    EXPECT_TRUE(ReadReportRow(line.c_str(), format));
    EXPECT_EQ(quick.row.year, format.year);
    EXPECT_EQ(quick.row.month, format.month);
    for (int i = 0; i < 2; ++i) {  // bit for bit: -0.0 is not 0.0
        EXPECT_EQ(std::memcmp(&quick.row.figures[i], &format.figures[i], sizeof(double)), 0)
            << quick.row.figures[i] << " " << format.figures[i];
    }
    return true;
}

TEST(ReportRowReaders, TheQuickReaderReadsAsTheRowFormatOrDeclines) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        bool quick;  // the quick reader takes it
    } const cases[] = {
        {"2017, 1, 1, -12.5%, -9.9%\r\n2017, 2", true},
        {"2023,4,1,1.5%,-0.25", true},
        {"\t2023,\t9,  1,  +101.25 %, 99.99%%", true},
        {"0017, 04, 0, 5.%, .5%", true},
        {"2023, 4, 1, -0.0%, 0%", true},
        {"2023, 4, 123456789, 123456789012345%, 0.00000000000001%", true},  // 9 and 15 digits
        {"2023, 4, 1, 1.5%, 2% trailing text, 9%", true},
        {"2023, 4, 1, 1.5%, 2\0e3"s, true},
        {"2023, 4, 1, 1.5%, 2\r\ne3", true},
        // Left to the format.
        {"+2023, 4, 1, 1%, 2%", false},
        {"2023, 4, -1, 1%, 2%", false},
        {"2023, 4, 1234567890, 1%, 2%", false},
        {"2023, 4, 1, 1234567890123456%, 2%", false},
        {"2023, 4, 1, 9007199254740993%, 2%", false},
        {"2023, 4, 1, 1.05e2%, 2%", false},
        {"2023, 4, 1, 1%, 1E1%", false},
        {"2023, 4, 1, inf%, 2%", false},
        {"2023, 4, 1, +-1.5%, 2%", false},
        {"2023, 4, 1, -+1.5%, 2%", false},
        {"2023, 4, 1, .%, 2%", false},
        {"2023,\v4, 1, 1%, 2%", false},
        {"2023,\r4, 1, 1%, 2%", false},
        {"2023 , 4, 1, 1%, 2%", false},
        {"2023, 4, 1, 1.5 ,% 2%", false},
        {"2023, 4, 1, 1.5%; 2%", false},
        // Cut where the format's line ends.
        {"2023, 4,\n1, 1.5%, 2%", false},
        {"2023, 4, 1, 1.5%,\r\n 2%", false},
        {"2023, 4, 1, 1.5\n%, 2%", false},
        {"2023, 4, 1\0, 1.5%, 2%"s, false},
        {"2023, 4, 1, 1.5%, \0"
         "2%"s,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(QuickReadsAsTheFormat(c.text), c.quick);
    }
}

// Usual rows with characters replaced, put in and taken out at random: whatever the quick reader
// takes, the format reads the same.
TEST(ReportRowReaders, MangledRowsReadQuicklyOnlyAsTheFormatReadsThem) {
    const char kAlphabet[] = "0123456789  \t,,..++--%%eEx\r\n\v\0";
    const std::string alphabet(kAlphabet, sizeof kAlphabet - 1);
    const std::string usual[] = {"2017, 1, 1, -12.5%, -9.9%\r\n", "2023,12,120,+105.25%,98.7%\n",
                                 " 2024, 3, 7, 0.5 %, 100%"};
    std::mt19937 rng(20261217);
    const auto pick = [&](size_t n) {
        return std::uniform_int_distribution<size_t>(0, n - 1)(rng);
    };
    int taken = 0;
    constexpr int kRows = 30000;
    for (int i = 0; i < kRows; ++i) {
        std::string text = usual[pick(std::size(usual))];
        for (size_t edits = 1 + pick(3); edits > 0; --edits) {
            const size_t at = pick(text.size());
            const char c = alphabet[pick(alphabet.size())];
            switch (pick(3)) {
                case 0:
                    text[at] = c;
                    break;
                case 1:
                    text.insert(text.begin() + static_cast<ptrdiff_t>(at), c);
                    break;
                default:
                    text.erase(at, 1);
                    break;
            }
        }
        SCOPED_TRACE(testing::PrintToString(text));
        taken += QuickReadsAsTheFormat(text);
        if (HasFailure()) break;
    }
    EXPECT_GT(taken, kRows / 10) << "the quick reader took too few rows to show anything";
}

TEST_F(GraphReportTest, AMalformedHeaderIsReportedWithLineOnesFirstText) {
    const std::string kanji15 = "月次売上高推移表トヨタ自動車株";  // 30 bytes in CP932
    const std::string longText(5000, 'x');
    const std::vector<std::string> good = Header(0);
    const auto with = [&](size_t index, const std::string& line) {
        std::vector<std::string> lines = good;
        lines[index] = line;
        return lines;
    };
    const std::string bad = "月次情報ファイル不正";
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string message;  // empty: the header is good
    } const cases[] = {
        {"an empty file", {}, bad},
        {"three lines", {good[0], good[1], good[2]}, bad + "月次売上高"},
        {"a row in place of line 4",
         {good[0], good[1], good[2], "2023, 4, 1, 1%"},
         bad + "月次売上高"},
        {"line 1 short of a field", with(0, "月次売上高,トヨタ,連結,2024"), bad + "月次売上高"},
        {"line 1 without a first text", with(0, ",トヨタ,連結,2024,x"), bad},
        {"line 1's year not a number", with(0, "題,a,b,c,d"), bad + "題"},
        {"line 3's mode not a number", with(2, "x, 0, 0, 0, end"), bad + "月次売上高"},
        {"line 3 with a decimal mode", with(2, "0.5, 0, 0, 0, end"), bad + "月次売上高"},
        {"line 4 short of a field", with(3, " a, b, c, d"), bad + "月次売上高"},
        // The sixteenth character would end at byte 32.
        {"a title cut at a whole character", with(0, kanji15 + "式会社,a,b,1"), bad + kanji15},
        {"a title of 5,000 bytes", with(0, longText + ",a,b,1"), bad + std::string(31, 'x')},
        {"good, with 5,000-byte texts", with(1, longText + ", b, c, d, " + longText), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = c.lines;
        if (lines.size() == 4) lines.push_back("2023, 4, 1, 1%, 2%");
        WriteFile("7203", lines);
        stock_.MutableReport().latestReportMonth = 7;
        auto g = DailyChart();
        const int read = g->LoadMonthlyReportFile();
        if (c.message.empty()) {
            EXPECT_EQ(read, 1);
            ExpectFigures(*g, {{"2023/04", {10100, 10200}}});
            EXPECT_EQ(stock_.Report().latestReportMonth, 4);
        } else {
            EXPECT_EQ(read, 0);
            ExpectFigures(*g, {});
            EXPECT_EQ(stock_.Report().latestReportMonth, 7);
        }
        EXPECT_EQ(g->TakeLoadMessage(), c.message);
        EXPECT_EQ(g->TakeLoadMessage(), "");  // taken once
    }
}

// A row that is nearly the usual one reads as the row format reads it: in full, or partly (the
// reading ends there).
TEST_F(GraphReportTest, NearlyUsualRowsReadAsTheRowFormatReadsThem) {
    struct Case {
        const char* row;
        bool read;        // false: the row ends the reading
        Figures figures;  // April 2023's
    } const cases[] = {
        {"2023, 4, 1, +1.5%, -0.25%", true, {10150, 9975}},
        {"2023,4,1,1.5%,-0.25%", true, {10150, 9975}},
        {"2023, 4, 1, 1.5 %, -0.25 %", true, {10150, 9975}},
        {"2023, 4, 1, 1.5%, -0.25% trailing text", true, {10150, 9975}},
        {"2023, 4, 1, 1.5%, -0.25%, 9%", true, {10150, 9975}},
        {"2023, 4, 1, 1.5%, -0.25", true, {10150, 9975}},     // no last '%'
        {"+2023, +4, +1, +1.5%, +2%", true, {10150, 10200}},  // '+' before the integers
        {"2023, 4, -1, 1.5%, 2%", true, {10150, 10200}},      // a negative count
        {"2023, 4, 1, +-1.5%, 2%", false, {}},                // two signs
        {"2023, 4, 1, 1.5%, +-2%", false, {}},
        {"2023, 4, +-1, 1.5%, 2%", false, {}},
        {"2023, 4, 1, 1.5%; 2%", false, {}},  // no comma after the first '%'
        {"2023, 4, 1, 1.5, 2%", false, {}},   // no first '%'
        {"2023, 4 1, 1.5%, 2%", false, {}},
        {"2023, 4, 1, %, 2%", false, {}},
        {"2023, 4, 1, 1.5%, %", false, {}},
        {"2023, 4, 1, 1.5%,", false, {}},
        {"2023, 4, 1234567890, 1.5%, 2%", true, {10150, 10200}},  // left to from_chars
        {"2023, 4, 12345678901, 1.5%, 2%", false, {}},            // beyond an int
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // A later row shows whether the reading went on.
        WriteFile("7203", Lines(Header(0), {c.row, "2023, 5, 2, 3%, 4%"}));
        auto g = DailyChart();
        EXPECT_EQ(g->LoadMonthlyReportFile(), 1);
        MonthFigures want;
        if (c.read) {
            want["2023/04"] = c.figures;
            want["2023/05"] = {10300, 10400};
        }
        ExpectFigures(*g, want);
    }
}

// A line that is not CP932 reads as an empty line: it yields no field. A line that is, read
// with Japanese text where a format takes text, counts its fields as its UTF-8 text would.
TEST_F(GraphReportTest, ALineThatDoesNotDecodeReadsAsEmpty) {
    const auto cp932 = [](const std::string& utf8) { return plat::Utf8ToCp932(utf8); };
    const std::vector<std::string> good = Header(0);
    const std::string bad = "月次情報ファイル不正";
    const std::string row = "2023, 4, 1, 1%, 2%";
    const std::string lead = "\x83", unassigned = "\x85\x40";  // no trail; no character
    struct Case {
        const char* name;
        std::vector<std::string> lines;  // CP932 bytes
        std::string message;             // empty: the header is good
        MonthFigures figures;
    } const cases[] = {
        {"line 1 with a lead byte at its end",
         {cp932(good[0]) + lead, good[1], cp932(good[2]), good[3], row},
         bad,
         {}},
        {"line 1 with an unassigned pair after its first text",
         {cp932("月次売上高,ト") + unassigned + cp932("ヨタ,連結,2024,x"), cp932(good[1]),
          cp932(good[2]), good[3], row},
         bad,
         {}},
        {"line 2 with an unassigned pair",
         {cp932(good[0]), cp932(" 年, 月, 回, 売上高, ") + unassigned, cp932(good[2]), good[3],
          row},
         bad + "月次売上高",
         {}},
        {"line 4 of half-width kana and kanji",
         {cp932(good[0]), cp932(good[1]), cp932(good[2]), cp932(" ﾈﾝ, 月, 回, ｳﾘｱｹﾞ, 受注"), row},
         "",
         {{"2023/04", {10100, 10200}}}},
        {"a row with text after its figures",
         {cp932(good[0]), cp932(good[1]), cp932(good[2]), good[3], cp932(row + " 注記ｱﾘ"),
          "2023, 5, 2, 3%, 4%"},
         "",
         {{"2023/04", {10100, 10200}}, {"2023/05", {10300, 10400}}}},
        {"a row that does not decode ends the reading",
         {cp932(good[0]), cp932(good[1]), cp932(good[2]), good[3], row,
          "2023, 5, 2, 3%, 4% " + lead, "2023, 6, 3, 5%, 6%"},
         "",
         {{"2023/04", {10100, 10200}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        for (const std::string& line : c.lines) bytes += line + "\r\n";
        testenv::WriteFileBytes(FilePath("7203"), bytes);
        auto g = DailyChart();
        EXPECT_EQ(g->LoadMonthlyReportFile(), c.message.empty() ? 1 : 0);
        ExpectFigures(*g, c.figures);
        EXPECT_EQ(g->TakeLoadMessage(), c.message);
    }
}

// A file of any size is read whole, also one larger than the reader's first read.
TEST_F(GraphReportTest, ALargeFileIsReadToItsLastRow) {
    for (const size_t size : {65535, 65536, 65537, 200000}) {
        SCOPED_TRACE(size);
        std::string text = plat::Utf8ToCp932(Lines(Header(1), {})[0]) + "\r\n";
        for (const std::string& line : {Header(1)[1], Header(1)[2], Header(1)[3]})
            text += plat::Utf8ToCp932(line) + "\r\n";
        const std::string filler = "1990, 1, 1, 1%, 2%\r\n", last = "2023, 4, 1, 101%, 102%\r\n";
        const size_t rows = (size - text.size() - last.size()) / filler.size();
        // The first row's leading blanks make up the size.
        text += std::string(size - text.size() - last.size() - rows * filler.size(), ' ');
        for (size_t i = 0; i < rows; ++i) text += filler;
        text += last;
        ASSERT_EQ(text.size(), size);
        testenv::WriteFileBytes(FilePath("7203"), text);
        stock_.MutableReport().latestReportMonth = 7;
        auto g = DailyChart();
        EXPECT_EQ(g->LoadMonthlyReportFile(), 1);
        ExpectFigures(*g, {{"2023/04", {10100, 10200}}});
        EXPECT_EQ(stock_.Report().latestReportMonth, 4);
    }
}

TEST_F(GraphReportTest, OnlyRegularStocksAndTheNikkeiIndexReadAFile) {
    struct Case {
        const char* code;
        int sector;
        bool reads;
    } const cases[] = {
        {"7203", 1, true},  {"7203", 33, true},  {"7203", 0, false}, {"7203", 34, false},
        {"1001", 38, true}, {"1003", 38, false}, {"1321", 0, false}, {"130A", 17, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " sector " + std::to_string(c.sector));
        stock_.code = c.code;
        stock_.sector = c.sector;
        stock_.MutableReport().latestReportMonth = 0;
        WriteFile(c.code, Lines(Header(1), {"2023, 4, 1, 101%, 102%"}));
        auto g = DailyChart();
        EXPECT_EQ(g->LoadMonthlyReportFile(), c.reads ? 1 : 0);
        ExpectFigures(*g, c.reads ? MonthFigures{{"2023/04", {10100, 10200}}} : MonthFigures{});
        EXPECT_EQ(stock_.Report().latestReportMonth, c.reads ? 4 : 0);
    }
}

TEST_F(GraphReportTest, NoFileReadsNothingAndSaysNothing) {
    const fs::path getuji = TheDataFolder().FilePath("getuji");
    stock_.MutableReport().latestReportMonth = 7;
    auto g = DailyChart();
    g->reportValues[0][100] = 123;  // a previous load's figure is cleared
    EXPECT_EQ(g->LoadMonthlyReportFile(), 0);
    ExpectFigures(*g, {});
    EXPECT_EQ(g->TakeLoadMessage(), "");
    EXPECT_FALSE(fs::exists(getuji));  // never made

    fs::create_directories(FilePath("7203"));  // a folder in the file's place
    EXPECT_EQ(g->LoadMonthlyReportFile(), 0);
    EXPECT_EQ(g->TakeLoadMessage(), "");
    EXPECT_EQ(stock_.Report().latestReportMonth, 7);
}

// A locale whose numbers use a decimal comma, as some users' locales do.
class CommaDecimal : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(GraphReportTest, TheProcessLocaleDoesNotChangeTheNumbers) {
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    WriteFile("7203", Lines(Header(0), {" 2023, 4, 1, +12.5%, -2.0%", "2023, 5, 1, 1,5%, 2%"}));
    auto g = DailyChart();
    const int read = g->LoadMonthlyReportFile();
    std::locale::global(previous);
    EXPECT_EQ(read, 1);
    // "1,5%" is a 1 followed by a comma: the row has no fifth field and ends the reading.
    ExpectFigures(*g, {{"2023/04", {11250, 9800}}});
}

TEST_F(GraphReportTest, AMonthlyChartTakesItsRatioMonthsFromTheFile) {
    auto bars = [] {
        testenv::ChartSeriesShape shape;
        shape.period = 3;
        shape.count = 60;
        shape.end = "2026/12/01";
        return testenv::GenerateChartBars(shape);
    }();
    ASSERT_TRUE(testenv::WriteChartFileIn(TheDataFolder().Path(), 3, "7203", bars));
    // Reports up to November: the newest bar, December, has none yet.
    std::vector<std::string> rows;
    for (int month = 1; month <= 11; ++month)
        rows.push_back("2026, " + std::to_string(month) + ", 1, 1.0%, 2.0%");
    WriteFile("7203", Lines(Header(0), rows));
    stock_.MutableReport().latestReportMonth = 0;
    auto g = std::make_unique<CGraph>(nullptr, settings_.get());
    ASSERT_EQ(g->LoadFromChartDb(3, &stock_), 1);
    ASSERT_EQ(g->SetPosition(3, &stock_, 0, 0, 0, nullptr, nullptr), 1);
    EXPECT_EQ(stock_.Report().latestReportMonth, 11);
    const int n = g->barCount;
    EXPECT_EQ(g->barDate[n - 2].substr(0, 7), "2026/11");
    EXPECT_EQ(g->reportValues[0][n - 2], 10100);
    EXPECT_EQ(g->reportValues[0][n - 1], -10000);
    const auto ratio = [&](int current, int older) {
        return static_cast<int>((int64_t{g->barClose[current]} * 1000 + g->barClose[older] / 2) /
                                g->barClose[older]);
    };
    // One month on for the newest slot without a report: December from twelve bars back, then
    // November from its own bar.
    EXPECT_EQ(stock_.Report().reportMonthly[5][11], ratio(n - 13, n - 25));
    EXPECT_EQ(stock_.Report().reportMonthly[5][10], ratio(n - 2, n - 14));
    EXPECT_EQ(stock_.Report().reportMonthly[6][10], ratio(n - 2, n - 26));
}

// The report month is written under the exclusive record lock while a worker applies quotes
// to the same record and a list reads it for a paint.
TEST_F(GraphReportTest, TheLatestMonthIsWrittenUnderTheRecordLock) {
    WriteFile("7203", Lines(Header(1), {"2023, 4, 1, 101%, 102%"}));
    plat::RecordLock lock;
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        int price = 1000;
        while (!stop.load(std::memory_order_relaxed)) {
            plat::ExclusiveRecordLock held(lock);
            stock_.price = ++price;
        }
    });
    std::thread reader([&] {
        int seen = 0;
        while (!stop.load(std::memory_order_relaxed)) {
            plat::SharedRecordLock held(lock);
            seen += stock_.Report().latestReportMonth;
        }
        EXPECT_GE(seen, 0);
    });
    for (int i = 0; i < 50; ++i) {
        auto g = DailyChart(&lock);
        EXPECT_EQ(g->LoadMonthlyReportFile(), 1);
    }
    stop = true;
    worker.join();
    reader.join();
    plat::SharedRecordLock held(lock);
    EXPECT_EQ(stock_.Report().latestReportMonth, 4);
}

}  // namespace
