// Fundamental indicators of one ordinary stock: the downloaded values, the user's overrides,
// and everything derived from them and the current quote, each with its display text.
//
// Units: per-share money in hundredths of a yen; the equity ratio in tenths of a percent;
// ratios "/10 000" are hundredths of a percent; PBR, PER, MIX and leverage in hundredths;
// money totals in millions of yen; the price is the stock's price in tenths of a yen.
// An override of -1 is not set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/common/Bill.h"
#include "data/common/TextsOnRead.h"

class CStock;

class CFundamental : public CBill {
public:
    // Value bits (valueBits).
    static constexpr int kEpsForecast = 0x1;       // EPS is a forecast
    static constexpr int kDividendForecast = 0x2;  // dividend is a forecast
    static constexpr int kShowZeroBps = 0x4;       // BPS is shown even when 0
    static constexpr int kShowZeroEquity = 0x8;    // equity ratio is shown even when 0

    // Correction marks.
    static constexpr int kCorrectionNone = 0;
    static constexpr int kCorrectionNo = 1;   // "無"
    static constexpr int kCorrectionYes = 2;  // "有"

    explicit CFundamental(CStock* owner = nullptr);
    ~CFundamental() override = default;
    CFundamental(const CFundamental&) = delete;
    CFundamental& operator=(const CFundamental&) = delete;

    void SetOwner(CStock* owner) { stock = owner; }

    // Setters of downloaded values. While the override is set its text stays.
    void SetEquityRatio(int value);
    void SetBps(int value);
    void SetEps(int value);
    void SetDividend(int value);
    void ParseDividend(const std::string& text);
    void SetShares(int64_t value);
    void SetTradingUnit(int value);
    void SetClosingMonth(int value);
    void SetQuarter(int value);
    void SetPeriodDate(int value);
    void SetSalesGrowth(int value);
    void SetProfitGrowth(int value);
    void SetProgress(int value);
    void ParseCorrection(const std::string& text);
    void SetMarketValue(int64_t value);  // markets 13 and 14 only (hundredths of a billion)

    // Setters of overrides; -1 removes the override.
    void SetUserEquityRatio(int value);
    void SetUserBps(int value);
    void SetUserEps(int value);
    void SetUserDividend(int value);

    // Effective values: the override when set, else the downloaded value.
    int EffectiveEquityRatio() const {
        return userEquityRatio != -1 ? userEquityRatio : equityRatio;
    }
    int EffectiveBps() const { return userBps != -1 ? userBps : bps; }
    int EffectiveEps() const { return userEps != -1 ? userEps : eps; }
    int EffectiveDividend() const { return userDividend != -1 ? userDividend : dividend; }

    // Computation.
    void Recalc();
    void UpdateNetAssets();
    void UpdateMarketValue();
    void UpdateSizeClass();
    void UpdateTheoreticalPrice();
    void UpdateBankruptcyRate(int effBps, int effEquityRatio, int effEps);
    void UpdateRatings();
    void UpdateRiskFlags(int effBps, int effEquityRatio, int effEps);
    void UpdateDividendGrade();    // after the risk flags, with a price
    void UpdateDifficultyGrade();  // with a price
    int SignalGrade(int value) const;

    // Predicates.
    int IsSpecialLargeCode() const;
    int LacksFinancials() const;
    int HasUserOverride() const;
    int IsAlarmExcluded() const;
    int IsFinancialSector() const;

    // ---- Fields, in storage order ----
    CStock* stock = nullptr;

    // Ratings (0-5, Syuueki also 6 = excluded), score points (-1 = none) and its grade.
    int wariyasu = 0, anzen = 0, syuueki = 0, seicho = 0;
    int score = -1, scoreGrade = 0;

    // Bankruptcy block: probability in 1/10 000, its rounded value, size reduction, grade,
    // and the six level values (0-6).
    int bankruptcyRate = 0, bankruptcyRounded = 0, sizeReduction = 0, bankruptcyGrade = 0;
    int pbrLevel = 0, marketValueLevel = 0, priceLevel = 0, equityLevel = 0, netAssetsLevel = 0,
        profitLevel = 0;

    // Risk flags (0-5) and their maximum.
    int riskBankruptcy = 0, riskPbr = 0, riskEquity = 0, riskSize = 0, riskProfit = 0,
        riskPayout = 0, riskMax = 0;

    // Theoretical-price block. From the downloaded data (hundredths of a yen; the prices are
    // whole yen x 100):
    int assetValue = 0, businessValue = 0, upperBusinessValue = 0;
    int theoreticalPrice = 0, upperLimitPrice = 0;
    // The same from the effective data (overrides where set):
    int assetValueUser = 0, businessValueUser = 0, upperBusinessValueUser = 0;
    int theoreticalPriceUser = 0, upperLimitPriceUser = 0;
    int discountRate = 0;                // level rate - 1 000, in 1/1 000 (0 or negative)
    int downloadedDiscountRate = 0;      // the same for the downloaded set when a user BPS is set
    int riskLevel = 8;                   // 0-8
    int valuationLevel = 0;              // 0-9
    int discountAmount = 0;              // hundredths of a yen, 0 or negative
    int64_t theoreticalMarketValue = 0;  // effective theoretical price x shares, millions

    int quarter = 0;     // 1-4
    int periodDate = 0;  // YYYYMMDD
    int correction = kCorrectionNone;
    int salesGrowth = 0, profitGrowth = 0, progress = 0;  // tenths of a percent

    // Alpha block: gaps of the theoretical and upper price to the price (whole yen) and their
    // ratios (tenths of a percent).
    int alphaGap = 0, upperAlphaGap = 0;
    int alpha = 0, upperAlpha = 0;
    int businessRatio = 0;  // business value / theoretical price, tenths of a percent

    int equityRatio = 0;
    int userEquityRatio = -1;
    int leverage = 0;
    int closingMonth = 0;
    int tradingUnit = 0;
    int unitAmount = 0;   // yen
    int volumeUnits = 0;  // volume / trading unit
    int64_t shares = 0;
    int turnoverValue = 0;   // millions of yen
    int scale = 0;           // size class 0-5
    int sizeRank = 0;        // 0-8
    int marketValue = 0;     // millions of yen; markets 13 and 14: hundredths of a billion
    int marketValueOku = 0;  // hundreds of millions of yen, rounded down coarsely
    int netAssets = 0;       // millions of yen
    int turnoverRatio = 0;   // volume / shares, 1/10 000
    int signalGrade = 0;     // 0-5
    int valueBits = 0;
    int totalAssetsPerShare = 0;  // effective BPS / effective equity ratio
    int liabilitiesPerShare = 0;
    int bps = 0;
    int userBps = -1;
    int pbr = 0;
    int eps = 0;
    int userEps = -1;
    int per = 0;
    int roe = 0, roa = 0;
    int mix = 0;
    int dividend = 0;
    int userDividend = -1;
    int dividendInUse = 0;  // the dividend the yield and payout use
    int dividendYield = 0;  // 1/10 000
    int payoutRatio = 0;    // 1/10 000
    int dividendToBps = 0;  // 1/10 000
    int yieldGrade = 0;     // 0-6
    int dividendIncreaseGrade = 0;
    int dividendGrade = 6;    // 0-6
    int difficultyGrade = 6;  // 0-6

    // Display texts of the values a stored quote sets and of the overrides (UTF-8). A text of
    // a downloaded value is made when first read, from the value its setter was given; an
    // override's text, and a dividend read from a page, are written with them. While an
    // override is set its text stays. Any thread may call Texts() where it may read the record.
    struct DataTexts {
        std::string equityRatioText = "---";
        std::string closingMonthText = "---";
        std::string tradingUnitText = "---";
        std::string sharesText = "---";
        std::string netAssetsText = "---百万";
        std::string bpsText = "---";
        std::string epsText = "---";
        std::string dividendText = "---";
    };
    const DataTexts& Texts() const;

    // Display texts of the values read from pages (UTF-8), written with them.
    std::string quarterText = "---";
    std::string periodDateText = "---";
    std::string correctionText = "---";
    std::string salesGrowthText = "---";
    std::string profitGrowthText = "---";
    std::string progressText = "---";

    // Display texts of the computed figures (UTF-8).
    struct ComputedTexts {
        std::string scoreText = "---";
        std::string bankruptcyText = "---";
        std::string assetValueText = "---", businessValueText = "---", upperLimitPriceText = "---",
                    theoreticalPriceText = "---", businessRatioText = "---",
                    discountRateText = "---";
        std::string alphaText = "---", upperAlphaText = "---", alphaGapText = "---",
                    upperAlphaGapText = "---";
        std::string leverageText = "---";
        std::string unitAmountText = "---";
        std::string volumeUnitsText = "---";
        std::string turnoverValueText = "---百万";
        std::string marketValueText = "---百万";  // markets 13 and 14: SetMarketValue's
        std::string turnoverRatioText = "---";
        std::string assetsPerShareText = "---";
        std::string liabilitiesPerShareText = "---";
        std::string pbrText = "---";
        std::string perText = "---";
        std::string roeText = "---";
        std::string roaText = "---";
        std::string mixText = "---";
        std::string yieldText = "---";
        std::string payoutText = "---";
    };
    // The computed figures' texts, each as the computation that last wrote its figure left it.
    // They are made when first read, not when computed: a start computes every stock's figures
    // for the folder queries, sorts and rankings, but a text is read only for the rows a list
    // paints, a copy or an export. Any thread may call this where it may read the record (the
    // shared lock, or alone with the records); the texts stay as given until the record is next
    // written.
    const ComputedTexts& Computed() const;

private:
    bool IsEquity() const;
    int Price() const;
    int Volume() const;
    int Market() const;
    int Sector() const;
    bool CodeIs(std::string_view code) const;
    bool IsMainMarket() const;
    int TodayYmd() const;
    bool PeriodBeforeToday() const;
    int64_t ScaleByQuoteHour(int64_t ratio) const;
    // The EPS in use is a forecast or the user's: its texts read "予 " first.
    bool IsForecast() const;
    void WriteEquityRatioText();
    void WriteBpsText();
    void WriteEpsText();
    void WriteDividendText();
    void ClearRiskFlags();
    void ClearBankruptcy();

    // ---- The computed texts ----
    // One per text of ComputedTexts, then the flags their texts read.
    enum ComputedText : uint8_t {
        kScore,
        kBankruptcy,
        kAssetValue,
        kBusinessValue,
        kUpperLimitPrice,
        kTheoreticalPrice,
        kBusinessRatio,
        kDiscountRate,
        kAlpha,
        kUpperAlpha,
        kAlphaGap,
        kUpperAlphaGap,
        kLeverage,
        kUnitAmount,
        kVolumeUnits,
        kTurnoverValue,
        kMarketValue,
        kTurnoverRatio,
        kAssetsPerShare,
        kLiabilitiesPerShare,
        kPbr,
        kPer,
        kRoe,
        kRoa,
        kMix,
        kYield,
        kPayout,
        kComputedTextCount,
        kPerForecast = 32,  // "予 " before the PER
        kPerNegative,       // the PER's sign is the negative EPS's
        kRoeRoaForecast,    // "予 " before the ROE and the ROA
        kTheoryForecast,    // "予 " before the business value and the theoretical price
    };
    static_assert(kComputedTextCount <= 32);
    // The text of t from the figures, as its computation writes it.
    std::string ComputedTextOf(ComputedText t, bool shown) const;
    static std::string& ComputedSlot(ComputedTexts& texts, ComputedText t);

    TextsOnRead<ComputedTexts> computed_;

    // ---- The data texts ----
    // One per text of DataTexts, then the flags their texts read.
    enum DataText : uint8_t {
        kEquityRatioText,
        kClosingMonthText,
        kTradingUnitText,
        kSharesText,
        kNetAssetsText,
        kBpsText,
        kEpsText,
        kDividendText,
        kDataTextCount,
        kEpsForecastMark = 32,  // "予 " before the EPS
    };
    // Text t to be made at the next read from the value given, when shown.
    void MarkDataText(DataText t, bool shown, int64_t value);
    // Text t to write now.
    std::string& WriteDataText(DataText t);
    std::string DataTextOf(DataText t, bool shown) const;
    static std::string& DataSlot(DataTexts& texts, DataText t);

    TextsOnRead<DataTexts> dataTexts_;
    int64_t dataTextValue_[kDataTextCount] = {};  // the value each pending text is made from
};
