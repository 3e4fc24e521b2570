#include "data/stock/Xbrl.h"

#include <gtest/gtest.h>

#include <climits>

#include <vector>

#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "data/universe/UserMarks.h"
#include "platform/Clock.h"
#include "platform/Hive.h"
#include "support/TestEnv.h"

namespace {

// tests/fixtures/xbrl/7000/K7203h.csv holds, after its two heading lines:
//   R1  year-end 2024/03 (quarter 4), dividend 20.5 yen
//   R2  quarter 1 2024/06, shares from equity 50 000 and BPS 500.00, dividend from the table
//   R3a quarter 2 filed 2024/10/15, R3b and R3c the same period filed 2024/10/31: only R3c
//       is read; its shares come from equity 115 and BPS 1.15
//   R4  quarter 3 without fiscal year or month, period from 2024/04/16
//   R5  quarter "7", closing month 13, no period start: the newest record
const std::string kFolder = testenv::FixturePath("xbrl");

class XbrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetClockForTest(&clock_);
        ResetUserMarksDirtyForTest();
        stock_.code = "7203";
        stock_.market = 1;
        stock_.sector = 17;
        stock_.price = 60000;
    }
    void TearDown() override { plat::SetClockForTest(nullptr); }

    plat::FixedClock clock_{plat::MakeLocalTime(2025, 6, 1, 12, 0)};
    CStock stock_;
};

TEST_F(XbrlTest, PathsAndFolder) {
    EXPECT_EQ(CXbrl::HistoryPath("/x", "7203"), "/x/7000/K7203h.csv");
    EXPECT_EQ(CXbrl::HistoryPath("/x", "../a"), "");
    EXPECT_EQ(CXbrl::Folder("", "/data"), "/data/xbrl");
    EXPECT_EQ(CXbrl::Folder("/nas/xbrl", "/data"), "/nas/xbrl");
}

// Without a configured folder the files lie in the data folder's "xbrl".
TEST(XbrlFolderTest, DefaultsToTheDataFolder) {
    testenv::TempHome home;
    CRegData reg;
    ASSERT_NE(reg.Open("MIREL"), 0);
    RegisterRegData(&reg);
    std::string data;
    ASSERT_NE(reg.GetSaveFolder(data, 260), 0);
    EXPECT_EQ(CXbrl::Folder(), data + "/xbrl");
    plat::Hive::Get(plat::HiveRoot::User)
        .SetString("SoftWare\\vantrel soft\\MIREL\\System", "XBRLNASFolder", "/nas/xbrl");
    EXPECT_EQ(CXbrl::Folder(), "/nas/xbrl");
    RegisterRegData(nullptr);
}

TEST_F(XbrlTest, DividendTable) {
    CDivList list(kFolder);
    // Rows with flag 0 or a code of another length are left out; the table ends at the first
    // line without four fields.
    ASSERT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(list.Lookup("7203", 202406, -1), 2600);
    EXPECT_EQ(list.Lookup("7203", 202410, -1), 2700);  // given as 20241031
    EXPECT_EQ(list.Lookup("7203", 202505, -1), -1);
    EXPECT_EQ(list.Lookup("", 202410, -1), 2700);
    EXPECT_EQ(list.Lookup("6758", 202406, -1), -1);
    EXPECT_TRUE(CDivList("/nonexistent").rows.empty());
}

// The record choice, the quarter and month rules, the share count and the progress.
TEST_F(XbrlTest, ReadsTheHistoryRecordByRecord) {
    CXbrl x(kFolder, &stock_, nullptr);
    std::vector<CXbrl::Record> read;
    while (x.ReadRecord()) read.push_back(x.record);
    ASSERT_EQ(read.size(), 5u);

    const CXbrl::Record& r1 = read[0];
    EXPECT_EQ(r1.periodDate, 20240331);
    EXPECT_EQ(r1.quarter, 4);
    EXPECT_EQ(r1.periodYear, 2024);
    EXPECT_EQ(r1.periodMonth, 3);
    EXPECT_EQ(r1.salesGrowth, 32);   // next year's forecast growth 3.25 %
    EXPECT_EQ(r1.profitGrowth, 70);  // second forecast growth 7.0 %
    EXPECT_EQ(r1.profit, 1000);
    EXPECT_EQ(r1.forecastProfit, 1200);
    EXPECT_EQ(r1.shares, 100000000);
    EXPECT_EQ(r1.bps, 48000);
    EXPECT_EQ(r1.eps, 840);  // 70 % of the forecast 1 200 per share
    EXPECT_EQ(r1.epsActual, 700);
    EXPECT_EQ(r1.equityRatio, 449);
    EXPECT_EQ(r1.dividend, 2050);  // 20.5 yen, not cut to 20
    EXPECT_EQ(r1.progress, 0);
    EXPECT_EQ(r1.correction, 1);

    const CXbrl::Record& r2 = read[1];
    EXPECT_EQ(r2.periodDate, 20240630);
    EXPECT_EQ(r2.quarter, 1);
    EXPECT_EQ(r2.periodYear, 2025);
    EXPECT_EQ(r2.periodMonth, 3);
    EXPECT_EQ(r2.profit, 400);  // 100 in the first quarter, annualised
    EXPECT_EQ(r2.profitGrowth, -34);
    EXPECT_EQ(r2.salesGrowth, 20);
    EXPECT_EQ(r2.progress, -200);     // 400 against a forecast of 500
    EXPECT_EQ(r2.shares, 100000000);  // equity 50 000 / BPS 500.00
    EXPECT_EQ(r2.bps, 50000);
    EXPECT_EQ(r2.eps, 350);
    EXPECT_EQ(r2.equityRatio, 456);  // 45.67 %, truncated
    EXPECT_EQ(r2.dividend, 2600);    // from the dividend table
    EXPECT_EQ(r2.correction, 2);

    const CXbrl::Record& r3 = read[2];
    EXPECT_EQ(r3.periodDate, 20241031);
    EXPECT_EQ(r3.firstValue, 15);     // the second line of the latest filing
    EXPECT_EQ(r3.shares, 100000000);  // 115 / 1.15 read exactly
    EXPECT_EQ(r3.progress, -400);
    EXPECT_EQ(r3.dividend, 2700);

    const CXbrl::Record& r4 = read[3];
    EXPECT_EQ(r4.closingMonth, 0);
    EXPECT_EQ(r4.periodYear, 2025);
    EXPECT_EQ(r4.periodMonth, 4);  // a period starting on the 16th counts from the next month
    EXPECT_EQ(r4.profit, 666);
    EXPECT_EQ(r4.progress, -395);
    EXPECT_EQ(r4.dividend, 0);

    const CXbrl::Record& r5 = read[4];
    EXPECT_EQ(r5.quarter, 4);  // "7"
    EXPECT_EQ(r5.closingMonth, 0);
    EXPECT_EQ(r5.periodYear, 2025);
    EXPECT_EQ(r5.periodMonth, 3);  // from the period end and the quarter
    EXPECT_EQ(r5.forecast, 0);
    EXPECT_EQ(r5.eps, 910);
    EXPECT_EQ(r5.dividend, 3000);
    EXPECT_EQ(x.RecordCount(), 5);
    EXPECT_EQ(x.ReadRecord(), 0);
}

TEST_F(XbrlTest, ClosingAppliesTheNewestRecord) {
    stock_.funda.SetClosingMonth(3);
    {
        CXbrl x(kFolder, &stock_, nullptr);
        ASSERT_EQ(x.ReadRecord(), 1);  // the caller stops after the oldest record
    }
    const CFundamental& f = stock_.funda;
    EXPECT_EQ(f.periodDate, 20250510);
    EXPECT_EQ(f.userBps, 52000);
    EXPECT_EQ(f.userEps, 910);
    EXPECT_EQ(f.userEquityRatio, 460);
    EXPECT_EQ(f.userDividend, 3000);
    EXPECT_EQ(f.Texts().epsText, "予 +9.10");
    EXPECT_EQ(f.Texts().equityRatioText, "*46.0%");
    EXPECT_EQ(f.shares, 100000000);
    EXPECT_EQ(f.quarter, 4);
    EXPECT_EQ(f.correctionText, "無");
    EXPECT_EQ(f.profitGrowthText, "+8.0%");
    EXPECT_EQ(f.closingMonth, 3);  // an unknown month does not erase the known one
    EXPECT_EQ(f.pbr, 1154);        // recomputed with the new BPS
    EXPECT_TRUE(stock_.HasFlag(StockFlag::kHasZaimu));
    EXPECT_TRUE(stock_.HasFlag(StockFlag::kQuoteValid));
    EXPECT_TRUE(IsUserMarksDirty(UserMarkFile::Funda));

    // A record no newer than the stock's changes nothing.
    stock_.funda.SetUserBps(1);
    { CXbrl again(kFolder, &stock_, nullptr); }
    EXPECT_EQ(stock_.funda.userBps, 1);
}

TEST_F(XbrlTest, FilesThatYieldNothing) {
    struct Case {
        const char* code;
        int records;
    } cases[] = {
        {"7267", 0},  // line 1 names 7203
        {"7201", 1},  // a short line ends the reading
        {"9999", 0},  // no file
    };
    for (const Case& c : cases) {
        CStock s;
        s.code = c.code;
        s.price = 1000;
        {
            CXbrl x(kFolder, &s, nullptr);
            int n = 0;
            while (x.ReadRecord()) ++n;
            EXPECT_EQ(n, c.records) << c.code;
        }
        EXPECT_EQ(s.funda.userBps, c.records ? 48000 : -1) << c.code;
    }
}

// Numbers of any length in a file give bounded figures, never an overflowing product.
TEST_F(XbrlTest, OverlongNumbersStayBounded) {
    testenv::TempHome home;
    const std::string huge = "99999999999999999999";
    std::string fields[59];
    for (std::string& f : fields) f = "0";
    fields[1] = "1";
    fields[2] = "2025";
    fields[3] = "3";
    fields[4] = "20240630";
    fields[5] = "20240401";
    fields[6] = "20240630";
    fields[11] = fields[13] = fields[20] = fields[34] = fields[36] = huge;
    fields[38] = huge;  // equity for the share count
    fields[40] = "0.01";
    fields[42] = "N/A";
    std::string line;
    for (const std::string& f : fields) line += (line.empty() ? "" : ",") + f;
    testenv::WriteFileBytes(home.Path("xbrl/7000/K7203h.csv"), "7203,x\nhead\n" + line + "\n");

    stock_.funda.SetPeriodDate(20991230);  // the figures are only read, not applied
    CXbrl x(home.Path("xbrl"), &stock_, nullptr);
    ASSERT_EQ(x.ReadRecord(), 1);
    EXPECT_EQ(x.record.netAssets, 10000000000);
    EXPECT_EQ(x.record.shares, 1000000000000000000);  // 10^10 millions / 0.01 yen
    EXPECT_EQ(x.record.profit, 40000000000);          // the bound, annualised
}

// A fiscal year no filing holds: the period's month index stays within an int, and the
// closing month is kept.
TEST_F(XbrlTest, AbsurdFiscalYearIsHeldAtTheLimit) {
    testenv::TempHome home;
    std::string fields[59];
    for (std::string& f : fields) f = "0";
    fields[1] = "4";
    fields[2] = "99999999999";
    fields[3] = "3";
    fields[4] = "20250331";
    std::string line;
    for (const std::string& f : fields) line += (line.empty() ? "" : ",") + f;
    testenv::WriteFileBytes(home.Path("xbrl/7000/K7203h.csv"), "7203,x\nhead\n" + line + "\n");

    stock_.funda.SetPeriodDate(20991230);  // the figures are only read, not applied
    CXbrl x(home.Path("xbrl"), &stock_, nullptr);
    ASSERT_EQ(x.ReadRecord(), 1);
    EXPECT_EQ(x.record.fiscalYear, INT_MAX);
    EXPECT_EQ(x.record.periodYear, (INT_MAX - 11) / 12);
    EXPECT_EQ(x.record.periodMonth, 3);
}

}  // namespace
