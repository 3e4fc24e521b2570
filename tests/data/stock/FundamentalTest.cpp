/*
 * Tests how a stock's fundamental record turns downloaded figures and user overrides into ratios,
 * ratings, risks and display texts. Most tests fill the record through its setters, put price and
 * volume on the owning stock, call Recalc and read the results; boundary tests instead overwrite
 * computed fields after Recalc and call a single update step. The figures are scaled ints:
 * per-share values in hundredths of a yen, prices in tenths of a yen, the equity ratio in tenths
 * of a percent. Computed texts are made when first read, so later tests change the record between
 * computation and reading, and the last two read records while a worker recomputes them under a
 * shared lock.
 */
#include "data/stock/Fundamental.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "data/lists/ListColumn.h"
#include "data/stock/Stock.h"
#include "platform/Clock.h"
#include "platform/RecordLock.h"
#include "support/ReadersBesideWriter.h"

namespace {

// Gives the tests a domestic stock and a clock that stands still. The record is reached through
// the stock that owns it, because Recalc takes price, volume, market, sector and quote time from
// there.
class FundamentalTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetClockForTest(&clock_);
        stock_.code = "7203";
        stock_.market = 1;
        stock_.sector = 17;
    }
    // The installed clock is a member of the fixture, so the pointer to it has to be withdrawn
    // before the fixture is destroyed.
    void TearDown() override { plat::SetClockForTest(nullptr); }

    // A sound mid-size stock: BPS 500.00, equity ratio 50.0 %, EPS 50.00, price 600.0,
    // 100 million shares, unit 100, volume 1 million.
    void SetUpHealthy() {
        // This fills in the inputs but computes nothing, so a test has to call Recalc itself
        // before it reads results. The dividend of 1800 is 18.00 yen.
        f_.SetShares(100000000);
        f_.SetTradingUnit(100);
        f_.SetBps(50000);
        f_.SetEquityRatio(500);
        f_.SetEps(5000);
        f_.SetDividend(1800);
        stock_.price = 6000;
        stock_.volume = 1000000;
        stock_.timeText = "12/14 15:00";
    }

    // The date decides results below: a listing on 2024-01-15 still counts as within the last
    // year, and a period ending 2024-03-31 is over while one ending 2025-03-31 is not.
    plat::FixedClock clock_{plat::MakeLocalTime(2025, 1, 15, 12, 0)};
    CStock stock_;
    // Members are initialised in the order they are declared, so this reference has to stay below
    // stock_.
    CFundamental& f_ = stock_.funda;
};

TEST_F(FundamentalTest, ConstructionState) {
    // In the user fields -1 stands for no override, since 0 is a value a user may enter. Risk
    // level 8 and the grades of 6 are the marks for a stock not evaluated, and Recalc returns to
    // them when there is no price.
    CFundamental f;
    EXPECT_EQ(f.userBps, -1);
    EXPECT_EQ(f.userEps, -1);
    EXPECT_EQ(f.userEquityRatio, -1);
    EXPECT_EQ(f.userDividend, -1);
    EXPECT_EQ(f.riskLevel, 8);
    EXPECT_EQ(f.dividendGrade, 6);
    EXPECT_EQ(f.difficultyGrade, 6);
    EXPECT_EQ(f.score, -1);
    EXPECT_EQ(f.Texts().bpsText, "---");
    EXPECT_EQ(f.Texts().netAssetsText, "---百万");
    EXPECT_EQ(stock_.funda.stock, &stock_);
}

TEST_F(FundamentalTest, IndicesAndForeignCodesAreLeftAlone) {
    // With this code the setters and Recalc leave the record as it was constructed: BPS stays 0,
    // the override stays -1 and no PBR is formed although a price is there.
    stock_.code = "1001";
    f_.SetBps(50000);
    f_.SetUserEps(100);
    stock_.price = 6000;
    f_.Recalc();
    EXPECT_EQ(f_.bps, 0);
    EXPECT_EQ(f_.userEps, -1);
    EXPECT_EQ(f_.pbr, 0);

    // A US stock keeps its market value in hundredths of a billion.
    stock_.code = "1100";
    stock_.market = 13;
    f_.SetMarketValue(123456);
    EXPECT_EQ(f_.marketValue, 123456);
    EXPECT_EQ(f_.Computed().marketValueText, "1,234.56B");
    // Back on market 1 the setter must not take effect, as the market value there comes from price
    // and shares. The earlier 123456 therefore stays.
    stock_.market = 1;
    f_.SetMarketValue(5);
    EXPECT_EQ(f_.marketValue, 123456);
}

TEST_F(FundamentalTest, SetterTexts) {
    f_.SetEquityRatio(505);
    EXPECT_EQ(f_.Texts().equityRatioText, "50.5%");
    f_.SetEquityRatio(-15);
    EXPECT_EQ(f_.Texts().equityRatioText, "-1.5%");
    // A zero equity ratio normally means that no figure is known. With kShowZeroEquity set it is
    // printed as a figure, and the plus or minus sign treats zero like a negative value.
    f_.SetEquityRatio(0);
    EXPECT_EQ(f_.Texts().equityRatioText, "---");
    f_.valueBits = CFundamental::kShowZeroEquity;
    f_.SetEquityRatio(0);
    EXPECT_EQ(f_.Texts().equityRatioText, "-0.0%");

    f_.valueBits = 0;
    f_.SetBps(123456);
    EXPECT_EQ(f_.Texts().bpsText, "1,234.56");
    // The whole part of -50 / 100 is 0 and carries no sign, so the minus has to be written
    // separately or -0.50 would show as 0.50.
    f_.SetBps(-50);
    EXPECT_EQ(f_.Texts().bpsText, "-0.50");
    f_.SetBps(0);
    EXPECT_EQ(f_.Texts().bpsText, "---");

    f_.SetEps(12345);
    EXPECT_EQ(f_.Texts().epsText, "+123.45");
    f_.valueBits = CFundamental::kEpsForecast;
    f_.SetEps(-5);
    EXPECT_EQ(f_.Texts().epsText, "予 -0.05");
    // With the forecast mark a zero EPS is a figure and is printed. Zero takes the plus sign here,
    // unlike the equity ratio's -0.0%.
    f_.SetEps(0);
    EXPECT_EQ(f_.Texts().epsText, "予 +0.00");

    f_.SetShares(1234567);
    EXPECT_EQ(f_.Texts().sharesText, "1,234,567");
    f_.SetTradingUnit(1000);
    EXPECT_EQ(f_.Texts().tradingUnitText, "1,000");
    f_.SetDividend(2550);
    EXPECT_EQ(f_.Texts().dividendText, "25.50");

    f_.SetPeriodDate(20240331);
    EXPECT_EQ(f_.periodDateText, "2024/03/31");
    f_.SetPeriodDate(21000101);  // out of range: ignored
    EXPECT_EQ(f_.periodDate, 20240331);
}

// Overrides show their own text and give the downloaded text back when removed.
TEST_F(FundamentalTest, OverridesAndTheirTexts) {
    f_.SetBps(50000);
    f_.SetUserBps(60000);
    EXPECT_EQ(f_.Texts().bpsText, "*600.00");
    f_.SetBps(70000);  // the override's text stays
    EXPECT_EQ(f_.Texts().bpsText, "*600.00");
    EXPECT_EQ(f_.EffectiveBps(), 60000);
    // Passing -1 removes the override. The text returns as 700.00 and not 500.00, because the
    // download of 70000 was stored while the override was showing.
    f_.SetUserBps(-1);
    EXPECT_EQ(f_.Texts().bpsText, "700.00");
    EXPECT_EQ(f_.EffectiveBps(), 70000);

    // Negative overrides are valid apart from -1 itself, which means none. An override of exactly
    // -0.1 % or -0.01 yen can therefore not be expressed.
    f_.SetUserEquityRatio(-25);
    EXPECT_EQ(f_.Texts().equityRatioText, "*-2.5%");
    // The marks differ by field: BPS and equity ratio overrides get an asterisk, an EPS override
    // is shown as a forecast, and a dividend override has no mark.
    f_.SetUserEps(-500);
    EXPECT_EQ(f_.Texts().epsText, "予 -5.00");
    f_.SetUserDividend(1234);
    EXPECT_EQ(f_.Texts().dividendText, "12.34");
    EXPECT_EQ(f_.HasUserOverride(), 1);
    // The BPS override was already removed above, so these three are what is left. The result
    // turns to 0 once the last of them is gone.
    f_.SetUserEquityRatio(-1);
    f_.SetUserEps(-1);
    f_.SetUserDividend(-1);
    EXPECT_EQ(f_.HasUserOverride(), 0);
}

TEST_F(FundamentalTest, ClosingMonthQuarterAndGrowthTexts) {
    f_.SetClosingMonth(3);
    EXPECT_EQ(f_.Texts().closingMonthText, "3月");
    // An invalid month clears the stored one, whereas an invalid quarter below leaves the previous
    // quarter and its text in place.
    f_.SetClosingMonth(13);
    EXPECT_EQ(f_.closingMonth, 0);
    EXPECT_EQ(f_.Texts().closingMonthText, "---");

    f_.SetQuarter(2);
    EXPECT_EQ(f_.quarterText, "2Q");
    f_.SetQuarter(5);
    EXPECT_EQ(f_.quarter, 2);
    EXPECT_EQ(f_.quarterText, "2Q");

    // Values are tenths of a percent. Zero is written with a minus, -5 keeps its sign although its
    // whole part is 0, and large values get no thousands separator.
    struct Case {
        int value;
        const char* text;
    } cases[] = {{15, "+1.5%"}, {-5, "-0.5%"}, {-15, "-1.5%"}, {0, "-0.0%"}, {12345, "+1234.5%"}};
    for (const Case& c : cases) {
        f_.SetProgress(c.value);
        EXPECT_EQ(f_.progressText, c.text) << c.value;
    }
}

TEST_F(FundamentalTest, CorrectionMarkComparesTheFirstTwoBytes) {
    f_.ParseCorrection("有");
    EXPECT_EQ(f_.correction, 2);
    EXPECT_EQ(f_.correctionText, "有");
    f_.ParseCorrection("無");
    EXPECT_EQ(f_.correction, 1);
    EXPECT_EQ(f_.correctionText, "無");
    // Text that is neither mark sets the result to 0 and does not keep the one from the previous
    // call.
    f_.ParseCorrection("N/A");
    EXPECT_EQ(f_.correction, 0);
    EXPECT_EQ(f_.correctionText, "---");
}

// The example stock: BPS 500, equity ratio 50 %, price 600.
TEST_F(FundamentalTest, PerShareValuesLeverageAndPbr) {
    // An equity of 500 yen at 50 % means total assets of 1,000 yen a share, of which 500 are
    // liabilities. Leverage is 1,000 / 500 = 2.00 and PBR 600 / 500 = 1.20, both kept in
    // hundredths. Net assets are 500 yen x 100 million shares = 50,000 million yen.
    f_.SetShares(100000000);
    f_.SetBps(50000);
    f_.SetEquityRatio(500);
    stock_.price = 6000;
    f_.Recalc();
    EXPECT_EQ(f_.totalAssetsPerShare, 100000);
    EXPECT_EQ(f_.Computed().assetsPerShareText, "1,000");
    EXPECT_EQ(f_.liabilitiesPerShare, 50000);
    EXPECT_EQ(f_.Computed().liabilitiesPerShareText, "500");
    EXPECT_EQ(f_.leverage, 200);
    EXPECT_EQ(f_.Computed().leverageText, "2.00");
    EXPECT_EQ(f_.pbr, 120);
    EXPECT_EQ(f_.Computed().pbrText, "1.20");
    EXPECT_EQ(f_.netAssets, 50000);
}

TEST_F(FundamentalTest, PerOfALoss) {
    f_.SetShares(1000000);
    stock_.price = 10000;
    // The loss is 25.00 yen a share in each row, and 1,000.0 / -25.00 gives a PER of -40.00. A
    // userEps of -1 means that the loss is the downloaded figure.
    struct Case {
        int bits, userEps;
        const char* text;
    } cases[] = {
        {0, -1, "-40.00"},
        {CFundamental::kEpsForecast, -1, "予 -40.00"},
        {0, -2500, "予 -40.00"},  // an override is always shown as a forecast
    };
    for (const Case& c : cases) {
        f_.valueBits = c.bits;
        // In the row with an override the downloaded EPS is 0, so a PER of -40.00 can come from
        // nowhere but the override.
        f_.SetEps(c.userEps == -1 ? -2500 : 0);
        f_.SetUserEps(c.userEps);
        f_.Recalc();
        EXPECT_EQ(f_.per, -4000);
        EXPECT_EQ(f_.Computed().perText, c.text);
    }
}

// The turnover ratio is scaled to a full day by the quote's hour before it is graded.
TEST_F(FundamentalTest, SignalGradeByQuoteHour) {
    f_.SetShares(10000000);
    f_.SetBps(100000);
    f_.SetEquityRatio(500);
    stock_.price = 30000;    // market value 30 000 (millions): size class 3
    stock_.volume = 300000;  // turnover ratio 300 (3.00 %)
    // The hour widens the day's volume so far to a full day: the values beside the rows are 300
    // times 2, 4, 1.6, 1.2 and 1. A quote text without an hour gets the grade that 300 has as it
    // stands.
    struct Case {
        const char* time;
        int grade;
    } cases[] = {
        {"12/14 10:15", 4},  // 600
        {"12/14 09:05", 5},  // 1 200
        {"12/14 12:30", 3},  // 480
        {"12/14 13:00", 3},  // 360
        {"12/14 15:00", 3},  // 300
        {"12/14 終値", 3},
    };
    for (const Case& c : cases) {
        stock_.timeText = c.time;
        f_.Recalc();
        EXPECT_EQ(f_.scale, 3);
        // The stored ratio and its text stay at the real 3.00 % whatever the hour. The scaled
        // value serves for the grade alone.
        EXPECT_EQ(f_.turnoverRatio, 300);
        EXPECT_EQ(f_.Computed().turnoverRatioText, "3.00%");
        EXPECT_EQ(f_.signalGrade, c.grade) << c.time;
    }
}

TEST_F(FundamentalTest, SignalGradeThresholds) {
    // The bounds for size classes 1, 3 and 5 are those of kSignal[0], [2] and [4] in the ladder
    // test, so the class is one more than the index. Classes 0 and 6 have no ladder and must give
    // 0 for a large value too, without reading past the table.
    struct Case {
        int scale, value, grade;
    } cases[] = {
        {1, 4000, 5}, {1, 3999, 4}, {1, 600, 1}, {1, 599, 0}, {3, 1000, 5}, {3, 150, 1},
        {3, 149, 0},  {5, 400, 5},  {5, 60, 1},  {5, 59, 0},  {0, 9999, 0}, {6, 9999, 0},
    };
    for (const Case& c : cases) {
        // The size class is written directly, because SignalGrade needs no other figure here and
        // Recalc would derive the class from the market value.
        f_.scale = c.scale;
        EXPECT_EQ(f_.SignalGrade(c.value), c.grade) << c.scale << " " << c.value;
    }
}

// Market value in 億 is kept coarse.
TEST_F(FundamentalTest, MarketValueInOkuIsRoundedDown) {
    f_.SetShares(1000000000);  // price in tenths x 10^9 / 10 = price x 10^8 yen
    // The exact value equals the price field, and the lower digits are dropped: 123456 becomes
    // 120000, 1234 becomes 1200 and 57 becomes 50, while the single digit 5 stays.
    struct Case {
        int price, oku;
    } cases[] = {{123456, 120000}, {12345, 12000}, {1234, 1200}, {57, 50}, {5, 5}};
    for (const Case& c : cases) {
        stock_.price = c.price;
        f_.Recalc();
        EXPECT_EQ(f_.marketValueOku, c.oku) << c.price;
    }
    // Products are formed in 64 bits: 10^10 shares at 10 000.0 yen.
    f_.SetShares(10000000000LL);
    // 10,000 yen x 10^10 shares is 10^14 yen, or 100,000,000 million, which fits an int although
    // the product before the division does not.
    stock_.price = 100000;
    f_.Recalc();
    EXPECT_EQ(f_.marketValue, 100000000);
    EXPECT_EQ(f_.Computed().marketValueText, "100,000,000百万");
    // And volume x 10 000 and volume x price.
    stock_.volume = 2000000000;
    // 2x10^9 x 10,000 / 10^10 gives a ratio of 2000, and 2x10^9 shares x 10,000 yen gives
    // 20,000,000 million yen. Both products are far beyond 32 bits.
    f_.Recalc();
    EXPECT_EQ(f_.turnoverRatio, 2000);
    EXPECT_EQ(f_.turnoverValue, 20000000);
}

// Figures no company reports but a financial-statement file or the quote store can hold: every
// product is held at the limits of its field instead of overflowing. (The stock is priced at
// 600.0 yen.)
TEST_F(FundamentalTest, AbsurdFiguresAreHeldAtTheLimits) {
    // In the BPS row 21,474,836 whole yen x 100 million shares gives net assets of 2,147,483,600
    // million, just within an int. Assets per share are held at INT_MAX, which equals the BPS, so
    // the liabilities come out as 0. In the last row 16,000,000 + 21,474,836 yen is 3,747,483,600
    // hundredths, past the int limit, so the price is held there.
    struct Case {
        const char* what;
        int64_t shares;
        int bps, equityRatio, eps;
        int netAssets, marketValue, liabilitiesPerShare, theoreticalPrice, upperLimitPrice;
        int64_t theoreticalMarketValue;
    } cases[] = {
        {"shares at the 64-bit limit", INT64_MAX, 50000, 500, 5000, INT_MAX, INT_MAX, 50000, 80000,
         125000, 92233720369},
        {"shares read as negative", INT64_MIN, 50000, 500, 5000, INT_MIN, INT_MIN, 50000, 80000,
         125000, -92233720369},
        // Assets per share of BPS / 0.1 % pass an int.
        {"BPS at the int limit on a tiny equity ratio", 100000000, INT_MAX, 1, 0, 2147483600, 60000,
         0, 1073741800, 1073741800, 5368700},
        // Asset value 16 000 000 yen and a business value held at 21 474 836 yen.
        {"theoretical price beyond an int", 100000000, 2000000000, 1000, INT_MAX, 2000000000, 60000,
         0, INT_MAX, INT_MAX, 18737400},
    };
    for (const Case& c : cases) {
        // A new stock for each row keeps results and overrides of the previous row out of this
        // one.
        CStock stock;
        stock.code = "7203";
        stock.market = 1;
        stock.sector = 17;
        CFundamental& f = stock.funda;
        f.SetShares(c.shares);
        f.SetEquityRatio(c.equityRatio);
        f.SetEps(c.eps);
        f.SetBps(c.bps);
        stock.price = 6000;
        f.Recalc();
        EXPECT_EQ(f.netAssets, c.netAssets) << c.what;
        EXPECT_EQ(f.marketValue, c.marketValue) << c.what;
        EXPECT_EQ(f.liabilitiesPerShare, c.liabilitiesPerShare) << c.what;
        EXPECT_EQ(f.theoreticalPrice, c.theoreticalPrice) << c.what;
        EXPECT_EQ(f.upperLimitPriceUser, c.upperLimitPrice) << c.what;
        EXPECT_EQ(f.theoreticalMarketValue, c.theoreticalMarketValue) << c.what;
    }
}

TEST_F(FundamentalTest, FullRecalcOfAHealthyStock) {
    SetUpHealthy();
    f_.Recalc();
    // 600 yen x 100 million shares is 60,000 million yen. The size rank below follows from it:
    // 60,000 lies between the kSizeRank bounds 50,000 and 200,000, which gives 4.
    EXPECT_EQ(f_.marketValue, 60000);
    EXPECT_EQ(f_.Computed().marketValueText, "60,000百万");
    EXPECT_EQ(f_.marketValueOku, 600);
    EXPECT_EQ(f_.netAssets, 50000);
    EXPECT_EQ(f_.Computed().turnoverValueText, "600百万");
    EXPECT_EQ(f_.scale, 4);
    EXPECT_EQ(f_.sizeRank, 4);
    EXPECT_EQ(f_.Computed().unitAmountText, "60,000");
    EXPECT_EQ(f_.Computed().volumeUnitsText, "10,000");
    EXPECT_EQ(f_.Computed().turnoverRatioText, "1.00%");
    // One million of 100 million shares is a ratio of 100. A quote of 15:00 counts as a full day,
    // and for size class 4 the bound 100 gives grade 2.
    EXPECT_EQ(f_.signalGrade, 2);
    // PER is 600 / 50 = 12, ROE 50 / 500 = 10 %, and ROA 50 / 1,000 = 5 % on the total assets. The
    // mix is PER x PBR, 12 x 1.20 = 14.40.
    EXPECT_EQ(f_.Computed().perText, "+12.00");
    EXPECT_EQ(f_.Computed().roeText, "+10.00%");
    EXPECT_EQ(f_.Computed().roaText, "+5.00%");
    EXPECT_EQ(f_.Computed().mixText, "14.40");

    // Theoretical price: asset value 350 + business value 450; PBR 1.20 gives no discount.
    EXPECT_EQ(f_.theoreticalPriceUser, 80000);
    EXPECT_EQ(f_.theoreticalPrice, 80000);
    // The upper limit agrees with the asset value plus twice the business value, 350 + 2 x 450 =
    // 1,250. The business share is 450 / 800 = 56.25 %, shown rounded as 56.3 %.
    EXPECT_EQ(f_.upperLimitPriceUser, 125000);
    EXPECT_EQ(f_.Computed().theoreticalPriceText, "800");
    EXPECT_EQ(f_.Computed().assetValueText, "350");
    EXPECT_EQ(f_.Computed().businessValueText, "450");
    EXPECT_EQ(f_.Computed().upperLimitPriceText, "1,250");
    EXPECT_EQ(f_.Computed().businessRatioText, "56.3%");
    EXPECT_EQ(f_.discountRate, 0);
    EXPECT_EQ(f_.Computed().discountRateText, "0.0%");
    EXPECT_EQ(f_.riskLevel, 0);
    EXPECT_EQ(f_.valuationLevel, 4);
    // Alpha is how far the theoretical price lies above the market price, in tenths of a percent:
    // 800 / 600 is 33.3 % more, and the upper limit 1,250 / 600 is 108.3 % more. The gap is the
    // plain difference, 800 - 600.
    EXPECT_EQ(f_.alpha, 333);
    EXPECT_EQ(f_.Computed().alphaText, "+33.3%");
    EXPECT_EQ(f_.Computed().upperAlphaText, "+108.3%");
    EXPECT_EQ(f_.Computed().alphaGapText, "+200");

    // Ratings 3, 4, 3, 3 and scale 4: 3 + 7 + 3 + 3 + 7 points.
    EXPECT_EQ(f_.wariyasu, 3);
    EXPECT_EQ(f_.anzen, 4);
    EXPECT_EQ(f_.syuueki, 3);
    EXPECT_EQ(f_.seicho, 3);
    EXPECT_EQ(f_.score, 23);
    EXPECT_EQ(f_.scoreGrade, 3);
    EXPECT_EQ(f_.Computed().scoreText, "23");

    EXPECT_EQ(f_.bankruptcyRate, 0);
    EXPECT_EQ(f_.sizeReduction, 10);
    EXPECT_EQ(f_.Computed().bankruptcyText, "0.00%");
    // 18 yen on a price of 600 is a yield of 3.00 %, on an EPS of 50 a payout of 36 % and on a BPS
    // of 500 a share of 3.60 %. The yield of 300 stands exactly on the bound of grade 4.
    EXPECT_EQ(f_.Computed().yieldText, "3.00%");
    EXPECT_EQ(f_.yieldGrade, 4);
    EXPECT_EQ(f_.Computed().payoutText, "+36.00%");
    EXPECT_EQ(f_.dividendToBps, 360);
    EXPECT_EQ(f_.riskMax, 0);
    EXPECT_EQ(f_.dividendGrade, 4);
    EXPECT_EQ(f_.difficultyGrade, 0);
    EXPECT_EQ(f_.IsAlarmExcluded(), 0);
}

TEST_F(FundamentalTest, WithoutAPriceTheEvaluationIsCleared) {
    SetUpHealthy();
    // The first computation leaves real results behind, so the checks below show that the second
    // one clears them and does not merely find them unset.
    f_.Recalc();
    stock_.price = 0;
    f_.Recalc();
    EXPECT_EQ(f_.Computed().yieldText, "---");
    EXPECT_EQ(f_.Computed().alphaText, "---");
    EXPECT_EQ(f_.Computed().bankruptcyText, "---");
    EXPECT_EQ(f_.dividendGrade, 6);
    EXPECT_EQ(f_.difficultyGrade, 6);
    EXPECT_EQ(f_.riskLevel, 8);
    EXPECT_EQ(f_.Computed().payoutText, "+36.00%");  // the payout needs no price
}

// PBR 0.45: the level rate 800 discounts the values by 20 %.
TEST_F(FundamentalTest, Pbr45DiscountsTwentyPercent) {
    f_.SetShares(10000000);
    f_.SetBps(10000);
    f_.SetEquityRatio(500);
    f_.SetEps(1000);
    stock_.price = 450;
    f_.Recalc();
    EXPECT_EQ(f_.pbr, 45);
    // The rate is the level rate less the full 1000: 800 - 1000 = -200, in tenths of a percent.
    EXPECT_EQ(f_.discountRate, -200);
    EXPECT_EQ(f_.riskLevel, 2);
    EXPECT_EQ(f_.Computed().discountRateText, "-20.0%");
    // Asset value 70.00 and business value 90.00 become 56.00 and 72.00.
    EXPECT_EQ(f_.theoreticalPriceUser, 12800);
    // The amount is the discounted price less the undiscounted one, in hundredths of a yen: 128.00
    // - 160.00 = -32.00, so a discount is negative.
    EXPECT_EQ(f_.discountAmount, 12800 - 16000);
    EXPECT_EQ(f_.valuationLevel, 1);
}

// PBR level 5 (500) and price level 4 (100), every other level 0: 600, grade 5.
TEST_F(FundamentalTest, BankruptcyProbabilityAndRecentListing) {
    f_.SetShares(100000000);
    f_.SetBps(50000);
    f_.SetEquityRatio(500);
    f_.SetEps(5000);
    // The price is 15.0 yen, which on a BPS of 500 yen is a PBR of 0.03. That lies below the
    // lowest kPbrLevel bound, and 150 lies between the kPriceLevel bounds 100 and 200.
    stock_.price = 150;
    f_.Recalc();
    EXPECT_EQ(f_.pbrLevel, 5);
    EXPECT_EQ(f_.priceLevel, 4);
    EXPECT_EQ(f_.equityLevel, 0);
    EXPECT_EQ(f_.netAssetsLevel, 0);
    EXPECT_EQ(f_.profitLevel, 0);
    EXPECT_EQ(f_.bankruptcyRounded, 600);
    EXPECT_EQ(f_.bankruptcyRate, 600);
    EXPECT_EQ(f_.bankruptcyGrade, 5);
    EXPECT_EQ(f_.Computed().bankruptcyText, "6.00%");
    EXPECT_EQ(f_.riskBankruptcy, 5);

    // Listed within the last year (up to the same date a year ago): not evaluated.
    for (int listed : {20240801, 20240115}) {
        stock_.listingDate = listed;
        f_.Recalc();
        EXPECT_EQ(f_.bankruptcyRate, 0) << listed;
        EXPECT_EQ(f_.riskBankruptcy, 0) << listed;
    }
    // One day earlier the year is over and the rate of 600 returns, with price and figures
    // unchanged.
    stock_.listingDate = 20240114;
    f_.Recalc();
    EXPECT_EQ(f_.bankruptcyRate, 600);
}

// A user dividend from before the latest period gives way to the downloaded one; a period
// date of 0 is unknown and never makes it stale.
TEST_F(FundamentalTest, StaleUserDividend) {
    SetUpHealthy();
    f_.SetDividend(3000);
    f_.SetUserDividend(5000);
    // The fixture's clock decides which period is over. A period end of 2024-03-31 has passed, so
    // the downloaded 30.00 is used; one of 2025-03-31 lies ahead and the user's 50.00 stays in
    // use.
    struct Case {
        int periodDate;
        int inUse;
    } cases[] = {{20240331, 3000}, {0, 5000}, {20250331, 5000}};
    for (const Case& c : cases) {
        f_.periodDate = c.periodDate;
        f_.Recalc();
        EXPECT_EQ(f_.dividendInUse, c.inUse) << c.periodDate;
    }
}

TEST_F(FundamentalTest, ParseDividendReplacesAStaleOverride) {
    SetUpHealthy();
    // ParseDividend reads its text as a dividend while this bit is set, so the bit has to be there
    // before the calls below.
    f_.valueBits = CFundamental::kDividendForecast;
    f_.SetUserDividend(5000);

    // Period unknown: the override stays and keeps its text.
    f_.ParseDividend("35.00");
    EXPECT_EQ(f_.dividend, 3500);
    EXPECT_EQ(f_.userDividend, 5000);
    EXPECT_EQ(f_.Texts().dividendText, "50.00");
    EXPECT_FALSE(stock_.HasFlag(StockFlag::kDividendReplaced));

    // Now the period is known and already past on the test clock, so the next download overwrites
    // the override itself, and the flag on the stock records that this happened.
    f_.SetPeriodDate(20240331);
    // The thousands separator has to be skipped in parsing: 1,035.00 is stored as 103500
    // hundredths. Its text then carries the forecast mark like a downloaded figure, although
    // userDividend holds the same value.
    f_.ParseDividend("1,035.00");
    EXPECT_EQ(f_.dividend, 103500);
    EXPECT_EQ(f_.userDividend, 103500);
    EXPECT_EQ(f_.Texts().dividendText, "予 1,035.00");
    EXPECT_TRUE(stock_.HasFlag(StockFlag::kDividendReplaced));

    // Without the forecast bit the text is not a dividend.
    f_.valueBits = 0;
    f_.ParseDividend("1.00");
    EXPECT_EQ(f_.dividend, 103500);

    // A figure below one yen keeps its sign.
    f_.valueBits = CFundamental::kDividendForecast;
    // With the override left in place its own text would stay on show and hide the sign that is
    // checked here.
    f_.SetUserDividend(-1);
    f_.ParseDividend("-0.50");
    EXPECT_EQ(f_.Texts().dividendText, "予 -0.50");
}

TEST_F(FundamentalTest, WariyasuBoundaries) {
    SetUpHealthy();
    f_.Recalc();
    // With net assets of 1000 the rating follows alpha through the ladder, in tenths of a percent.
    // At 999 the rating drops to 1 at alpha -500 and 0 at -501. Below 200 even an alpha of 5000
    // gives 0.
    struct Case {
        int netAssets, alpha, rating;
    } cases[] = {
        {1000, 1000, 5}, {1000, 999, 4},  {1000, 500, 4},  {1000, 499, 3},  {1000, 0, 3},
        {1000, -1, 2},   {1000, -500, 2}, {1000, -501, 1}, {1000, -900, 1}, {1000, -901, 0},
        {999, -500, 1},  {999, -501, 0},  {200, 5000, 1},  {199, 5000, 0},
    };
    for (const Case& c : cases) {
        // Both fields are results of Recalc, so they are overwritten after it and UpdateRatings is
        // called alone. Another Recalc would replace them.
        f_.netAssets = c.netAssets;
        f_.alpha = c.alpha;
        f_.UpdateRatings();
        EXPECT_EQ(f_.wariyasu, c.rating) << c.netAssets << " " << c.alpha;
    }
}

TEST_F(FundamentalTest, AnzenBoundaries) {
    SetUpHealthy();
    f_.Recalc();
    // The sector selects the group of bounds and the market the column within it: sector 17 starts
    // at 100 on market 1 and at 200 on market 5, sector 22 at 33 and at 40. Equity is in tenths of
    // a percent, so 667 is 66.7 %.
    struct Case {
        int market, sector, equity, rating;
    } cases[] = {
        {1, 17, 667, 5}, {1, 17, 666, 4}, {1, 17, 333, 3}, {1, 17, 332, 2}, {1, 17, 99, 1},
        {5, 17, 800, 5}, {5, 17, 799, 4}, {5, 17, 199, 1}, {1, 22, 90, 5},  {1, 22, 49, 2},
        {1, 22, 32, 1},  {5, 22, 39, 1},  {5, 22, 40, 2},
    };
    for (const Case& c : cases) {
        stock_.market = c.market;
        stock_.sector = c.sector;
        f_.SetUserEquityRatio(c.equity);
        // 1000 is the smallest value tried that leaves the ladder in force. At 999 below, the
        // rating is reduced to 0 or 1.
        f_.netAssets = 1000;
        f_.UpdateRatings();
        EXPECT_EQ(f_.anzen, c.rating) << c.market << " " << c.sector << " " << c.equity;
    }
    // Small net assets: one point at most.
    stock_.market = 1;
    stock_.sector = 17;
    f_.netAssets = 999;
    f_.SetUserEquityRatio(100);
    f_.UpdateRatings();
    EXPECT_EQ(f_.anzen, 1);
    f_.SetUserEquityRatio(99);
    f_.UpdateRatings();
    EXPECT_EQ(f_.anzen, 0);
}

// Score points 1, 2, 3, 7, 10 per rating; grades at 1, 11, 21, 31, 41.
TEST_F(FundamentalTest, ScoreAndGradeBoundaries) {
    SetUpHealthy();
    f_.Recalc();
    // Net assets this large keep the limits for small companies out of the ratings, and the market
    // value puts the ROE on the longer kSeicho ladder, which reaches 5 at 1600.
    f_.netAssets = 50000;
    f_.marketValue = 60000;
    // Rows stand on both sides of a grade bound: 41 and 40 points, then 11 and 10. In the third
    // and fourth rows the ROE alone differs, 400 against 399, which lowers that rating from 2 to 1
    // and the score by one point.
    struct Case {
        int alpha, equity, businessRatio, roe, scale;
        int score, grade;
        // Scores of one digit are padded with a blank to two characters, as in the last row.
        const char* text;
    } cases[] = {
        // 10 + 10 + 10 + 10 + 1
        {1000, 667, 800, 1600, 1, 41, 5, "41"},
        // 10 + 10 + 10 + 7 + 3
        {1000, 667, 800, 1200, 3, 40, 4, "40"},
        // 3 + 2 + 2 + 2 + 2 (wariyasu 3, anzen 2, syuueki 2, seicho 2, scale 2)
        {0, 100, 200, 400, 2, 11, 2, "11"},
        // 3 + 2 + 2 + 1 + 2
        {0, 100, 200, 399, 2, 10, 1, "10"},
        // 1 + 1 + 1 + 1 + 0
        {-900, 99, 199, 0, 0, 4, 1, " 4"},
    };
    for (const Case& c : cases) {
        f_.alpha = c.alpha;
        f_.SetUserEquityRatio(c.equity);
        f_.businessRatio = c.businessRatio;
        f_.roe = c.roe;
        f_.scale = c.scale;
        f_.UpdateRatings();
        EXPECT_EQ(f_.score, c.score) << c.text;
        EXPECT_EQ(f_.scoreGrade, c.grade) << c.text;
        EXPECT_EQ(f_.Computed().scoreText, c.text);
    }
}

TEST_F(FundamentalTest, SyuuekiExcludesALossAndAddsNoPoints) {
    SetUpHealthy();
    f_.SetUserEps(-100);
    f_.Recalc();
    f_.netAssets = 1000;
    // With a profit, 199 would give syuueki 1 and one point. The loss replaces that rating by 6,
    // which stands for excluded and must not be looked up among the points. The score of 2 is then
    // anzen 1 plus seicho 1.
    f_.businessRatio = 199;
    f_.alpha = -901;            // wariyasu 0
    f_.SetUserEquityRatio(99);  // anzen 1
    f_.roe = 0;                 // seicho 1 (market value 60 000)
    f_.scale = 0;
    f_.UpdateRatings();
    EXPECT_EQ(f_.syuueki, 6);
    EXPECT_EQ(f_.score, 2);
}

TEST_F(FundamentalTest, SmallNetAssetsWithAProfitClearPayoutAndProfitRisks) {
    SetUpHealthy();
    f_.Recalc();
    // These three figures would each raise a risk by themselves: a payout of 120 %, a dividend of
    // 7 % of the BPS and an ROA of -3 %, which is below the lowest kRiskProfit bound of -200.
    f_.payoutRatio = 12000;
    f_.dividendToBps = 700;
    f_.roa = -300;
    f_.netAssets = 400;
    // The arguments repeat the BPS, equity ratio and EPS of the healthy stock. With its profit and
    // net assets of 400, the payout and profit risks are cleared while the size risk stays at 5.
    f_.UpdateRiskFlags(50000, 500, 5000);
    EXPECT_EQ(f_.riskPayout, 0);
    EXPECT_EQ(f_.riskProfit, 0);
    EXPECT_EQ(f_.riskSize, 5);
    // Nothing but the net assets changes, and at 600 both risks stand at their full 5 again.
    f_.netAssets = 600;
    f_.UpdateRiskFlags(50000, 500, 5000);
    EXPECT_EQ(f_.riskPayout, 5);
    EXPECT_EQ(f_.riskProfit, 5);
}

TEST_F(FundamentalTest, DividendGrade) {
    SetUpHealthy();
    f_.Recalc();
    // Risks are taken off the grade: 4 - 2 - 1 leaves 1, and 2 - 3 stops at 0. Sixteen increases
    // reach step 6 of their ladder and are capped at 5 as well. A stock with neither yield nor
    // increases gets 6, the mark for not graded.
    struct Case {
        int yieldGrade, increases, riskPbr, riskMax, riskBankruptcy, grade;
    } cases[] = {
        {6, 0, 0, 0, 0, 5},  // capped at 5
        {6, 0, 0, 0, 5, 6},  // any bankruptcy risk: out
        {4, 0, 2, 1, 0, 1}, {2, 0, 3, 0, 0, 0}, {0, 16, 0, 0, 0, 5},
        {0, 4, 0, 0, 0, 3}, {0, 0, 0, 0, 0, 6},
    };
    for (const Case& c : cases) {
        f_.yieldGrade = c.yieldGrade;
        // The count of increases lives in the stock's chart data and not in the record under test,
        // so it is set through the stock.
        stock_.MutableChart().dividendIncreaseCount = c.increases;
        f_.riskPbr = c.riskPbr;
        f_.riskMax = c.riskMax;
        f_.riskBankruptcy = c.riskBankruptcy;
        f_.UpdateDividendGrade();
        EXPECT_EQ(f_.dividendGrade, c.grade) << c.yieldGrade << " " << c.increases;
    }
}

TEST_F(FundamentalTest, LacksFinancials) {
    EXPECT_EQ(f_.LacksFinancials(), 1);  // no shares
    f_.SetShares(1000);
    EXPECT_EQ(f_.LacksFinancials(), 1);  // no BPS and no EPS
    f_.SetUserEps(0);
    EXPECT_EQ(f_.LacksFinancials(), 0);  // an override of 0 is known
    // Shares and the EPS override are still set, so the result of 1 comes from the code alone.
    stock_.code = "8697";
    EXPECT_EQ(f_.LacksFinancials(), 1);
}

// Every computed text, in one list to compare.
std::vector<std::string> AllComputedTexts(const CFundamental& f) {
    const CFundamental::ComputedTexts& x = f.Computed();
    // The order matters to the test below, which finds the PER at index 21. A text inserted ahead
    // of perText shifts that index.
    return {x.scoreText,
            x.bankruptcyText,
            x.assetValueText,
            x.businessValueText,
            x.upperLimitPriceText,
            x.theoreticalPriceText,
            x.businessRatioText,
            x.discountRateText,
            x.alphaText,
            x.upperAlphaText,
            x.alphaGapText,
            x.upperAlphaGapText,
            x.leverageText,
            x.unitAmountText,
            x.volumeUnitsText,
            x.turnoverValueText,
            x.marketValueText,
            x.turnoverRatioText,
            x.assetsPerShareText,
            x.liabilitiesPerShareText,
            x.pbrText,
            x.perText,
            x.roeText,
            x.roaText,
            x.mixText,
            x.yieldText,
            x.payoutText};
}

// The texts are made when first read, from the figures and marks the computation left: what is
// written to the record after it, and before the read, changes none of them.
TEST_F(FundamentalTest, ComputedTextsAreTheLastComputationsWhenReadLater) {
    SetUpHealthy();
    f_.Recalc();
    const std::vector<std::string> computed = AllComputedTexts(f_);
    ASSERT_EQ(computed[21], "+12.00");  // the PER, as FullRecalcOfAHealthyStock reads it

    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain function pointer, so a change can work on
        // nothing but the stock handed to it.
        void (*change)(CStock&);
    } cases[] = {
        {"a user EPS (the forecast mark)", [](CStock& s) { s.funda.SetUserEps(-700); }},
        {"a forecast EPS", [](CStock& s) { s.funda.valueBits |= CFundamental::kEpsForecast; }},
        {"a new price and volume",
         [](CStock& s) {
             s.price = 9000;
             s.volume = 5;
         }},
        {"new BPS, equity ratio and dividend",
         [](CStock& s) {
             s.funda.SetBps(1000);
             s.funda.SetEquityRatio(10);
             s.funda.SetDividend(0);
         }},
        {"new shares and unit",
         [](CStock& s) {
             s.funda.SetShares(0);
             s.funda.SetTradingUnit(0);
         }},
    };
    for (const Case& c : cases) {
        // The texts of f_ have already been read and made. A new stock with the same figures is
        // needed so that the change falls between the computation and the first read.
        CStock stock;
        stock.code = stock_.code;
        stock.market = stock_.market;
        stock.sector = stock_.sector;
        CFundamental& f = stock.funda;
        f.SetShares(100000000);
        f.SetTradingUnit(100);
        f.SetBps(50000);
        f.SetEquityRatio(500);
        f.SetEps(5000);
        f.SetDividend(1800);
        stock.price = 6000;
        stock.volume = 1000000;
        stock.timeText = "12/14 15:00";
        f.Recalc();
        c.change(stock);
        EXPECT_EQ(AllComputedTexts(f), computed) << c.what;

        // The next computation's texts replace them, read or not.
        f.Recalc();
        // The first new computation is read, the following one is not, and the one after that must
        // still show the same texts. This covers replacing texts that were made and texts that
        // were never asked for.
        const std::vector<std::string> again = AllComputedTexts(f);
        f.Recalc();
        f.Recalc();
        EXPECT_EQ(AllComputedTexts(f), again) << c.what;
        // Proves that the change matters: if the texts came out the same anyway, the comparison
        // before the second Recalc would show nothing.
        EXPECT_NE(again, computed) << c.what;
    }
}

TEST_F(FundamentalTest, ComputedTextsWithoutFiguresAndTheUsMarketValue) {
    // No figures: the computation's texts for none, "0.0%" for a discount rate without a price.
    f_.SetShares(1000);
    // An EPS override makes the PER a forecast, so its mark has to appear even though there is no
    // price to divide.
    f_.SetUserEps(100);
    stock_.price = 0;
    f_.Recalc();
    const CFundamental::ComputedTexts& x = f_.Computed();
    EXPECT_EQ(x.marketValueText, "---百万");
    EXPECT_EQ(x.turnoverValueText, "---百万");
    EXPECT_EQ(x.discountRateText, "0.0%");
    EXPECT_EQ(x.alphaText, "---");
    EXPECT_EQ(x.pbrText, "---");
    EXPECT_EQ(x.perText, "予 +0.00");  // a user EPS with no price: the sign is the EPS's
    EXPECT_EQ(x.yieldText, "---");

    // A market value of markets 13 and 14 is the setter's, in place of a text computed before
    // and not yet read, and the computation leaves it.
    SetUpHealthy();
    f_.Recalc();
    stock_.market = 13;
    f_.SetMarketValue(123456);
    EXPECT_EQ(f_.Computed().marketValueText, "1,234.56B");
    // Shares and price would give 60,000 million yen on market 1. On market 13 the computation
    // must not put that in place of the value that was set.
    f_.Recalc();
    EXPECT_EQ(f_.Computed().marketValueText, "1,234.56B");
    f_.SetMarketValue(0);
    EXPECT_EQ(f_.Computed().marketValueText, "---");
}

// Under threads: a worker computes while two list paints read. The first reader of a record
// after its computation makes its texts; every reader sees the texts of the figures it reads
// under the same lock (ThreadSanitizer build: -L core).
TEST(FundamentalThreadsTest, ReadersMakeTheTextsOfTheFiguresTheyRead) {
    constexpr int kStocks = 300;
    std::vector<std::unique_ptr<CStock>> stocks;
    for (int i = 0; i < kStocks; ++i) {
        auto s = std::make_unique<CStock>();
        s->code = std::to_string(1300 + i);
        s->market = 1;
        s->sector = 17;
        s->funda.SetBps(50000);
        s->funda.SetEquityRatio(500);
        s->funda.SetEps(5000);
        s->funda.SetShares(100000000);
        s->price = 6000;
        // The records are computed before the threads start, so that a reader arriving ahead of
        // the worker already finds one of the two accepted states.
        s->funda.Recalc();
        stocks.push_back(std::move(s));
    }
    plat::RecordLock lock;
    const auto write = [&] {
        for (int round = 0; round < 8; ++round)
            for (auto& s : stocks) {
                // The lock is taken for one record at a time, which lets readers in between
                // records. Price and Recalc stay under the same hold, since a reader between them
                // would see a new price beside old figures.
                plat::ExclusiveRecordLock writing(lock);
                // Rounds run from 0 to 7, so the last one is odd and leaves the price at 6000. The
                // final check for +12.00 relies on that.
                s->price = round % 2 == 0 ? 9000 : 6000;
                s->funda.Recalc();
            }
    };
    const auto read = [&] {
        int mismatched = 0;
        for (const auto& s : stocks) {
            // Shared holds do not exclude each other, so two readers can ask for the texts of one
            // record at the same moment.
            plat::SharedRecordLock reading(lock);
            // The texts are copied while the lock is held, because the worker may replace them as
            // soon as it is released.
            const std::string per = s->GetColumnText(ListCol::PER);
            const std::string pbr = s->funda.Computed().pbrText;
            // The number and both texts must belong to the same computation: 600 / 50 = 12.00 with
            // 600 / 500 = 1.20, or 900 / 50 = 18.00 with 900 / 500 = 1.80. A mixture counts as a
            // mismatch.
            const bool before = s->funda.per == 1200 && per == "+12.00" && pbr == "1.20";
            const bool after = s->funda.per == 1800 && per == "+18.00" && pbr == "1.80";
            mismatched += before || after ? 0 : 1;
        }
        return mismatched;
    };
    EXPECT_EQ(testenv::MismatchesBesideAWriter(write, read), 0);
    for (const auto& s : stocks) EXPECT_STREQ(s->GetColumnText(ListCol::PER), "+12.00");
}

// Every list column of records a worker recomputes in two states (price, volume and a user's
// loss, which turn every computed text and its marks), read by two paints at once: the two
// readers make the texts of one record together, and each reads all its columns as one state
// leaves them (ThreadSanitizer build: -L core).
TEST(FundamentalThreadsTest, EveryColumnReadsOneStateBesideAWriter) {
    // This test does not use the fixture, so it installs a fixed clock itself. The expected
    // columns and those read later are then computed for the same moment.
    plat::FixedClock clock{plat::MakeLocalTime(2025, 1, 15, 12, 0)};
    plat::SetClockForTest(&clock);
    const auto setUp = [](CStock& s, int i) {
        s.code = std::to_string(1300 + i);
        s.market = 1;
        s.sector = 17;
        s.funda.SetShares(100000000);
        s.funda.SetTradingUnit(100);
        s.funda.SetBps(50000);
        s.funda.SetEquityRatio(500);
        s.funda.SetEps(5000);
        s.funda.SetDividend(1800);
        s.timeText = "10:30";
    };
    // Both states write price, volume and override, so a switch leaves nothing of the other
    // behind. In state 0 the -1 removes the loss of 7.00 yen that state 1 enters.
    const auto putState = [](CStock& s, int state) {
        s.price = state == 0 ? 6000 : 9000;
        s.volume = state == 0 ? 1000000 : 0;
        s.funda.SetUserEps(state == 0 ? -1 : -700);
        s.funda.Recalc();
    };
    const auto columns = [](const CStock& s) {
        std::vector<std::string> texts;
        for (int c = 0; c < kListColumnCount; ++c) texts.emplace_back(s.GetColumnText(c));
        return texts;
    };
    constexpr int kStocks = 40;
    std::vector<std::unique_ptr<CStock>> stocks;
    // Indexed by state first and then by stock, and filled on one thread before the worker and the
    // readers start.
    std::vector<std::vector<std::string>> expected[2];
    for (int i = 0; i < kStocks; ++i) {
        auto s = std::make_unique<CStock>();
        setUp(*s, i);
        // State 1 comes first so that the records are left in state 0, from which the worker's
        // first round makes a real change.
        for (int state : {1, 0}) {
            putState(*s, state);
            expected[state].push_back(columns(*s));
        }
        stocks.push_back(std::move(s));
    }
    // If both states gave the same columns, a mixture of them could not be told from a correct
    // read.
    ASSERT_NE(expected[0][0], expected[1][0]);

    plat::RecordLock lock;
    const auto write = [&] {
        for (int round = 1; round <= 4; ++round)
            for (auto& s : stocks) {
                plat::ExclusiveRecordLock writing(lock);
                // Rounds 1 to 4 put states 1, 0, 1 and 0, so the records end in state 0, which the
                // last loop checks.
                putState(*s, round % 2);
            }
    };
    const auto paint = [&] {
        int mismatched = 0;
        for (size_t i = 0; i < stocks.size(); ++i) {
            plat::SharedRecordLock reading(lock);
            const std::vector<std::string> texts = columns(*stocks[i]);
            // The row is compared as a whole with either state. Columns taken partly from one and
            // partly from the other match neither and count as one mismatch.
            mismatched += texts == expected[0][i] || texts == expected[1][i] ? 0 : 1;
        }
        return mismatched;
    };
    EXPECT_EQ(testenv::MismatchesBesideAWriter(write, paint), 0);
    for (size_t i = 0; i < stocks.size(); ++i) EXPECT_EQ(columns(*stocks[i]), expected[0][i]);
    plat::SetClockForTest(nullptr);
}

}  // namespace
