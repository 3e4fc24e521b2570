// The time-series CSV import: the code of a file name, the line table, the bounded read, the
// grouping into weekly, monthly and yearly bars, the files rebuilt whole, and the import's
// steps over the real document with fakes of the list, the tree and the chart view.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/ChartCsvImport.h"
#include "data/stock/Stock.h"
#include "data/store/ChartDB.h"
#include "doc/QuoDoc.h"
#include "platform/FileCopy.h"
#include "support/NullChartView.h"
#include "tests/doc/QuoDocFakes.h"

namespace fs = std::filesystem;
using namespace quodoctest;
using testenv::ReadFileBytes;
using testenv::WriteFileBytes;

namespace {

std::string RunSqlite(const std::string& db, const std::string& sql) {
    FILE* p = popen(("sqlite3 '" + db + "' '" + sql + "' 2>&1").c_str(), "r");
    if (!p) return "<no sqlite3>";
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}

ChartBar Bar(const char* date, int o, int h, int l, int c, int64_t v) {
    return ChartBar{date, o, h, l, c, v};
}

}  // namespace

TEST(ChartCsvCode, TheFileNameUpToItsFirstDotOrUnderscoreAtMost15) {
    EXPECT_EQ(ChartCsvCode("7203_prices.csv"), "7203");
    EXPECT_EQ(ChartCsvCode("7203.csv"), "7203");
    EXPECT_EQ(ChartCsvCode("7203.T_history.csv"), "7203");
    EXPECT_EQ(ChartCsvCode("7203456789abcdef"), "7203456789abcde");  // 16 characters
    EXPECT_EQ(ChartCsvCode(""), "");
}

TEST(ChartCsvLine, TheLineTable) {
    struct Case {
        const char* name;
        const char* line;
        int scale;
        bool taken;
        ChartBar bar;
    } cases[] = {
        {"8 values take the close", "2024/3/1,100,110,90,105,12345", 1, true,
         Bar("2024/03/01", 100, 110, 90, 105, 12345)},
        {"9 values, adjusted close equal", "2024/03/01,100,110,90,105,1000,105", 1, true,
         Bar("2024/03/01", 100, 110, 90, 105, 1000)},
        {"adjusted close half the close halves the prices, not the volume",
         "2024/03/01,200,220,180,210,1000,105", 1, true,
         Bar("2024/03/01", 100, 110, 90, 105, 1000)},
        {"a ratio below 0.001 is not applied", "2024/03/01,1,2,1,1,10,5000", 1, true,
         Bar("2024/03/01", 1, 2, 1, 1, 10)},
        {"an adjusted close of 0 is none", "2024/03/01,10,20,5,15,10,0", 1, true,
         Bar("2024/03/01", 10, 20, 5, 15, 10)},
        {"rounding and the scale of other codes", "2024/03/01,1.234,1.235,1.2,1.226,7.9", 100, true,
         Bar("2024/03/01", 123, 124, 120, 123, 7)},
        {"blanks and a '+' as the scan reads them", "2024/ 3/ 1, +10, 11,9,10,+5\r", 1, true,
         Bar("2024/03/01", 10, 11, 9, 10, 5)},
        {"7 values", "2024/03/01,100,110,90,105", 1, false, {}},
        {"the header", "Date,Open,High,Low,Close,Volume,Adj Close", 1, false, {}},
        {"no real day", "2023/02/29,1,1,1,1,1", 1, false, {}},
        {"before 1900", "1899/12/31,1,1,1,1,1", 1, false, {}},
        {"a year that would not fit the date", "99999/01/01,1,1,1,1,1", 1, false, {}},
        {"NaN", "2024/03/01,nan,1,1,1,1", 1, false, {}},
        {"infinite volume", "2024/03/01,1,1,1,1,inf", 1, false, {}},
        {"an overflowing number", "2024/03/01,1e400,1,1,1,1", 1, false, {}},
        {"a price past the int", "2024/03/01,30000000,1,1,1,1", 100, false, {}},
        {"a volume past 2^63", "2024/03/01,1,1,1,1,1e19", 1, false, {}},
        {"a price of 0", "2024/03/01,0,1,1,1,1", 1, false, {}},
        {"a price that rounds to 0", "2024/03/01,1,1,0.4,1,1", 1, false, {}},
        {"a price below 0", "2024/03/01,1,1,1,-5,1", 1, false, {}},
        {"a price below the int", "2024/03/01,-2147483649,1,1,1,1", 1, false, {}},
        {"a price at the int's top", "2024/03/01,2147483647,2147483647,1,1,1", 1, true,
         Bar("2024/03/01", 2147483647, 2147483647, 1, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartBar bar;
        ASSERT_EQ(ParseChartCsvLine(c.line, c.scale, bar), c.taken);
        if (c.taken) {
            EXPECT_EQ(bar, c.bar);
        }
    }
}

class ChartCsvFile : public testenv::TempHomeTest {
protected:
    std::string Write(const std::string& text) {
        const std::string path = home_.Path("7203.csv");
        WriteFileBytes(path, text);
        return path;
    }
};

// At most 8000 readable lines (skipped ones uncounted), the file's first, oldest first after
// the reversal; a line over 255 bytes is cut and its rest never read as a line.
TEST_F(ChartCsvFile, ReadsAtMost8000LinesBoundedAndReversed) {
    std::string text = "header\r\n";
    int day = 0;
    auto date = [](int n) {
        int y = 2000, m = 1, d = 1;
        plat::AddDays(y, m, d, n);
        return std::to_string(y) + "/" + std::to_string(m) + "/" + std::to_string(d);
    };
    for (int i = 0; i < 8001; ++i) {
        // Newest first, as the service writes it.
        text += date(9000 - day++) + ",10,11,9,10," + std::to_string(i) + "\r\n";
        if (i % 1000 == 0) text += "2024/02/30,1,1,1,1,1\r\nnan,1\r\n";
    }
    std::vector<ChartBar> bars;
    ASSERT_EQ(ReadChartCsv(Write(text), 1, bars), CsvRead::kOk);
    ASSERT_EQ(bars.size(), 8000u);
    EXPECT_EQ(bars.front().volume, 7999);
    EXPECT_EQ(bars.back().volume, 0);
    EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end(), [](const ChartBar& a, const ChartBar& b) {
        return a.date < b.date;
    }));

    // 255 bytes of a readable line, then what would read as a line of its own.
    std::string line = "2024/03/01,10,11,9,10,1";
    line += std::string(255 - line.size(), ' ');
    text = "header\r\n" + line + "\n2024/03/04,1,1,1,1,1\r\n2024/03/05,20,21,19,20,2\r\n";
    ASSERT_EQ(ReadChartCsv(Write(text), 1, bars), CsvRead::kOk);
    EXPECT_EQ(bars.size(), 3u);
    text = "header\r\n" + line + "2024/03/04,1,1,1,1,1\r\n";  // the 256th byte on
    ASSERT_EQ(ReadChartCsv(Write(text), 1, bars), CsvRead::kOk);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].date, "2024/03/01");

    EXPECT_EQ(ReadChartCsv(home_.Path("missing.csv"), 1, bars), CsvRead::kOpenFailed);
}

// Only a regular file is read, and only so much of it: a pipe (a writer that never stops
// writing) and a link to an endless device are refused at once; a file with a line far longer
// than any line gives what came before it, and nothing of what lies beyond the bound.
TEST_F(ChartCsvFile, OnlyARegularFileAndABoundedPartOfIt) {
    std::vector<ChartBar> bars;
    const std::string fifo = home_.Path("1301.csv");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        while (!stop && fd >= 0) {
            if (write(fd, "2024/03/01,1,1,1,1,1\n", 21) < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (fd >= 0) close(fd);
    });
    EXPECT_EQ(ReadChartCsv(fifo, 1, bars), CsvRead::kOpenFailed);
    stop = true;
    writer.join();

    const std::string zero = home_.Path("6758.csv");
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    EXPECT_EQ(ReadChartCsv(zero, 1, bars), CsvRead::kOpenFailed);

    std::string text = "header\r\n2024/03/01,10,11,9,10,1\r\n";
    text += std::string(kChartCsvMaxBytes, 'x');
    text += "\r\n2024/03/04,20,21,19,20,2\r\n";
    ASSERT_EQ(ReadChartCsv(Write(text), 1, bars), CsvRead::kOk);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].date, "2024/03/01");
}

TEST(ChartWeek, MondayStartsTheWeekAndJanuaryBeforeItIsWeek0) {
    EXPECT_EQ(ChartWeekNumber(2023, 1, 1), 0);  // a Sunday
    EXPECT_EQ(ChartWeekNumber(2023, 1, 2), 1);  // the first Monday
    EXPECT_EQ(ChartWeekNumber(2023, 1, 8), 1);
    EXPECT_EQ(ChartWeekNumber(2024, 1, 1), 1);  // a Monday
    EXPECT_EQ(ChartWeekNumber(2024, 12, 31), 53);
}

// The weekly, monthly and yearly grouping, in files the sqlite3 program reads.
TEST_F(ChartCsvFile, StoreChartBarsGroupsThePeriods) {
    const std::string data = home_.Path("data");
    fs::create_directories(data);
    const std::vector<ChartBar> daily = {
        Bar("2024/12/26", 10, 12, 9, 11, 3000000000),  // Thu
        Bar("2024/12/27", 11, 15, 0, 14, 3000000000),  // Fri: a zero low
        Bar("2024/12/30", 14, 16, 13, 15, 1),          // Mon, the week over New Year
        Bar("2025/01/02", 15, 17, 12, 16, 2),          // Thu
        Bar("2025/01/06", 16, 18, 15, 17, 3),          // Mon
    };
    ASSERT_EQ(StoreChartBars(data, "7203", daily), 4);
    auto rows = [&](int period) {
        return RunSqlite(ChartDbPathIn(data, period, "7203"),
                         "SELECT dt,open,high,low,close,volume FROM chart ORDER BY dt");
    };
    EXPECT_EQ(rows(kChartDaily),
              "2024/12/26|10|12|9|11|3000000000\n2024/12/27|11|15|0|14|3000000000\n"
              "2024/12/30|14|16|13|15|1\n2025/01/02|15|17|12|16|2\n2025/01/06|16|18|15|17|3\n");
    EXPECT_EQ(rows(kChartWeekly),
              "2024/12/27|10|15|0|14|6000000000\n2024/12/30|14|16|13|15|1\n"
              "2025/01/02|15|17|12|16|2\n2025/01/06|16|18|15|17|3\n");
    EXPECT_EQ(rows(kChartMonthly), "2024/12/30|10|16|0|15|6000000001\n2025/01/06|15|18|12|17|5\n");
    EXPECT_EQ(rows(kChartYearly), "2024/01/01|10|16|0|15|6000000001\n2025/01/01|15|18|12|17|5\n");
    EXPECT_EQ(RunSqlite(ChartDbPathIn(data, kChartWeekly, "7203"), "PRAGMA integrity_check"),
              "ok\n");

    // A rebuild replaces the old bars; a period that cannot be built keeps its file.
    ASSERT_EQ(StoreChartBars(data, "7203", {Bar("2025/02/03", 1, 1, 1, 1, 1)}), 4);
    EXPECT_EQ(rows(kChartDaily), "2025/02/03|1|1|1|1|1\n");
    plat::SetCopyFaultForTest(plat::CopyFault::Rename);
    EXPECT_EQ(StoreChartBars(data, "7203", daily), 0);
    plat::SetCopyFaultForTest(plat::CopyFault::None);
    EXPECT_EQ(rows(kChartDaily), "2025/02/03|1|1|1|1|1\n");
    EXPECT_EQ(rows(kChartYearly), "2025/01/01|1|1|1|1|1\n");
    for (const auto& e : fs::recursive_directory_iterator(data + "/stock_chart")) {
        if (e.is_regular_file()) {
            EXPECT_EQ(e.path().extension(), ".db") << e.path() << " left behind";
        }
    }
    EXPECT_EQ(StoreChartBars(data, "../x", daily), 0);
}

namespace {

// The list fake with the operations that show one stock.
class StockList : public FakeList {
public:
    using FakeList::FakeList;
    CStock* FindStockByCode(const char* code) const override {
        return shown != nullptr && shown->code == code ? shown : nullptr;
    }
    CQuote* AddStock(CStock* s) override {
        log.push_back("AddStock " + s->code);
        shown = s;
        return nullptr;
    }
    int SelectStock(CStock* s) override {
        log.push_back("SelectStock " + s->code);
        return 0;
    }
    CStock* shown = nullptr;
    std::vector<std::string> log;
};

class FakeChart : public NullChartView {
public:
    int CurrentKind() const override { return kind; }
    void ReloadPeriod(int period, CStock* s) override {
        calls.push_back("ReloadPeriod " + std::to_string(period) + " " + s->code);
    }
    void ReloadPanes() override { calls.push_back("ReloadPanes"); }
    int kind = 1;
    std::vector<std::string> calls;
};

class Chooser : public IChartCsvShell {
public:
    bool ChooseCsvFile(const std::string& initial, std::string& path) override {
        initials.push_back(initial);
        path = file;
        return !file.empty();
    }
    void SetBusy(bool) override {}
    std::string file;
    std::vector<std::string> initials;
};

class ChartCsvImportTest : public QuoDocFixture {
protected:
    void SetUp() override {
        QuoDocFixture::SetUp();
        ASSERT_TRUE(doc_.OnNewDocument());
        doc_.SetListView(&list_);
        doc_.SetTreeView(&tree_);
        doc_.SetChartView(&chart_);
        csvFolder_ = home_.Path("csv");
        fs::create_directories(csvFolder_);
        messages_.shown.clear();
    }
    std::string Name() { return doc_.Universe().FindStock("7203", kNoRefresh)->name; }
    std::string Daily() { return ChartDbPathIn(AppData(), kChartDaily, "7203"); }

    CQuoDoc doc_;
    StockList list_{log_};
    FakeChart chart_;
    Chooser chooser_;
    std::string csvFolder_;
};

}  // namespace

// The whole import: the stock from the file name shown alone in the search results, the
// question with its name, the four files, the chart told, the folder remembered.
TEST_F(ChartCsvImportTest, ImportsTheFileOfAListedStock) {
    chooser_.file = csvFolder_ + "/7203_prices.csv";
    WriteFileBytes(chooser_.file,
                   "Date,Open\r\n2024/03/04,10,11,9,10,5,5\r\n2024/03/01,1,2,1,2,1\r\n");
    ImportChartCsv(doc_, chooser_);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "銘柄: " + Name() + "\nこのファイルを読み込みますか？");
    EXPECT_EQ(log_.front(), "tree.SelectFolder 9 0");
    EXPECT_EQ(list_.log, (std::vector<std::string>{"AddStock 7203", "SelectStock 7203"}));
    EXPECT_EQ(RunSqlite(Daily(), "SELECT dt,close FROM chart ORDER BY dt"),
              "2024/03/01|2\n2024/03/04|5\n");
    EXPECT_EQ(chart_.calls, (std::vector<std::string>{"ReloadPeriod 1 7203"}));
    std::string folder;
    TheRegData().GetChartCSVFolder(folder, 260, "");
    EXPECT_EQ(folder, csvFolder_);

    // Shown already: the list is left alone; the multi-chart screen reloads every pane.
    log_.clear();
    list_.log.clear();
    chart_.kind = 4;
    chart_.calls.clear();
    ImportChartCsv(doc_, chooser_);
    EXPECT_EQ(log_, (std::vector<std::string>{"list.AutoSizeColumns"}));
    EXPECT_EQ(list_.log, (std::vector<std::string>{"SelectStock 7203"}));
    EXPECT_EQ(chart_.calls, (std::vector<std::string>{"ReloadPanes"}));
    EXPECT_EQ(chooser_.initials.back(), csvFolder_);
}

// What ends the import before anything is written: a code not among the domestic stocks (an
// index, a cut name), No, a header-only file; cancelling asks nothing.
TEST_F(ChartCsvImportTest, EndsBeforeWritingAnything) {
    ASSERT_EQ(StoreChartBars(AppData(), "7203", {Bar("2020/01/06", 1, 1, 1, 1, 1)}), 4);
    const std::string before = ReadFileBytes(Daily());
    struct Case {
        const char* name;
        const char* file;
        const char* text;
        int answer;
        std::vector<std::string> shown;
    } cases[] = {
        {"an index",
         "1001.csv",
         "h\n2024/03/01,1,1,1,1,1\n",
         plat::kIdYes,
         {"銘柄コード 1001 がリストにありません。"}},
        {"unknown",
         "72031234567890123.csv",
         "h\n",
         plat::kIdYes,
         {"銘柄コード 720312345678901 がリストにありません。"}},
        {"No",
         "7203.csv",
         "h\n2024/03/01,1,1,1,1,1\n",
         plat::kIdNo,
         {"銘柄: " + Name() + "\nこのファイルを読み込みますか？"}},
        {"header only",
         "7203.csv",
         "Date,Open,High,Low,Close,Volume\r\n",
         plat::kIdYes,
         {"銘柄: " + Name() + "\nこのファイルを読み込みますか？", kChartCsvNoData}},
        {"cancelled", "", "", plat::kIdYes, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.shown.clear();
        messages_.answer = c.answer;
        chart_.calls.clear();
        chooser_.file = *c.file ? csvFolder_ + "/" + c.file : "";
        if (*c.file) WriteFileBytes(chooser_.file, c.text);
        ImportChartCsv(doc_, chooser_);
        std::vector<std::string> shown;
        for (const auto& m : messages_.shown) shown.push_back(m.text);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(ReadFileBytes(Daily()), before);
        EXPECT_TRUE(chart_.calls.empty());
    }
}
