#include "data/stock/Fundamental.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "data/common/Helpers.h"
#include "data/common/NumberTexts.h"
#include "data/stock/FundamentalLadders.h"
#include "data/stock/Markets.h"
#include "data/stock/Stock.h"
#include "platform/Clock.h"
#include "platform/RecordLock.h"

namespace {

int64_t Abs64(int64_t v) {
    return v < 0 ? -v : v;
}

// Rounds a whole-yen value given in hundredths.
int Yen(int hundredths) {
    return DivRoundInt(hundredths, 100, 1);
}

// The sum of two values in hundredths, rounded to whole yen each, in hundredths again: a
// theoretical price. Held at the int limits for figures no company reports.
int YenSum(int a, int b) {
    return ClampToInt((int64_t{Yen(a)} + Yen(b)) * 100);
}

constexpr const char* kMillion = "百万";
constexpr const char* kForecast = "予 ";

}  // namespace

CFundamental::CFundamental(CStock* owner) : stock(owner) {}

// ---- Access to the owning record ----

bool CFundamental::IsEquity() const {
    return stock != nullptr && stock->IsEquity();
}
int CFundamental::Price() const {
    return stock ? stock->price : 0;
}
int CFundamental::Volume() const {
    return stock ? stock->volume : 0;
}
int CFundamental::Market() const {
    return stock ? stock->market : 0;
}
int CFundamental::Sector() const {
    return stock ? stock->sector : 0;
}
bool CFundamental::CodeIs(std::string_view code) const {
    // Inlined with the fixed codes' lengths known: a length check and one short comparison.
    return stock != nullptr && stock->code.size() == code.size() &&
           std::memcmp(stock->code.data(), code.data(), code.size()) == 0;
}
int CFundamental::TodayYmd() const {
    return plat::Clock().Now().Ymd();
}

// A period date of 0 is unknown, not in the past: it never makes a user value stale.
bool CFundamental::PeriodBeforeToday() const {
    return periodDate > 0 && periodDate < TodayYmd();
}

int CFundamental::IsFinancialSector() const {
    int s = Sector();
    return s >= 22 && s <= 25;
}

bool CFundamental::IsMainMarket() const {
    return ::IsMainMarket(Market());
}

// ---- Setters of downloaded values ----

void CFundamental::WriteEquityRatioText() {
    const int v = equityRatio;
    MarkDataText(kEquityRatioText, v != 0 || (valueBits & kShowZeroEquity), v);
}

void CFundamental::SetEquityRatio(int value) {
    if (!IsEquity()) return;
    equityRatio = value;
    if (userEquityRatio == -1) WriteEquityRatioText();
}

void CFundamental::WriteBpsText() {
    const int v = bps;
    MarkDataText(kBpsText, v != 0 || (valueBits & kShowZeroBps), v);
}

void CFundamental::SetBps(int value) {
    if (!IsEquity()) return;
    bps = value;
    if (userBps == -1) WriteBpsText();
    UpdateNetAssets();
}

void CFundamental::WriteEpsText() {
    const int v = eps;
    const bool forecast = (valueBits & kEpsForecast) != 0;
    dataTexts_.SetFlag(kEpsForecastMark, forecast);
    MarkDataText(kEpsText, v != 0 || forecast, v);
}

void CFundamental::SetEps(int value) {
    if (!IsEquity()) return;
    eps = value;
    if (userEps == -1) WriteEpsText();
}

void CFundamental::WriteDividendText() {
    const int v = dividend;
    MarkDataText(kDividendText, v != 0 || (valueBits & kDividendForecast), v);
}

void CFundamental::SetDividend(int value) {
    if (!IsEquity()) return;
    dividend = value;
    if (userDividend == -1) WriteDividendText();
}

void CFundamental::ParseDividend(const std::string& text) {
    if (!IsEquity() || !(valueBits & kDividendForecast)) return;
    // Commas and points are dropped from the first 16 characters; the digits that follow
    // are the dividend in hundredths.
    std::string digits;
    for (size_t i = 0; i < text.size() && i < 16; ++i)
        if (text[i] != ',' && text[i] != '.') digits += text[i];
    int64_t v = 0;
    bool negative = false;
    size_t i = 0;
    if (i < digits.size() && (digits[i] == '-' || digits[i] == '+')) negative = digits[i++] == '-';
    for (; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i)
        v = std::min<int64_t>(v * 10 + (digits[i] - '0'), INT32_MAX);
    int value = static_cast<int>(negative ? -v : v);
    dividend = value;
    if (userDividend != -1 && userDividend != value && PeriodBeforeToday()) {
        SetUserDividend(value);
        if (stock) stock->SetFlags(StockFlag::kDividendReplaced);
    }
    // A user dividend still in force keeps its own text, so the column shows the value in use.
    if (userDividend != -1 && userDividend != value) return;
    WriteDataText(kDividendText) = value == 0 ? "---" : kForecast + FixedPointText(value, 2);
}

void CFundamental::SetShares(int64_t value) {
    if (!IsEquity()) return;
    shares = value;
    MarkDataText(kSharesText, value != 0, value);
}

void CFundamental::SetTradingUnit(int value) {
    if (!IsEquity()) return;
    tradingUnit = value;
    MarkDataText(kTradingUnitText, value != 0, value);
}

void CFundamental::SetClosingMonth(int value) {
    if (!IsEquity()) return;
    closingMonth = value >= 1 && value <= 12 ? value : 0;
    MarkDataText(kClosingMonthText, closingMonth != 0, closingMonth);
}

void CFundamental::SetQuarter(int value) {
    if (!IsEquity() || value < 1 || value > 4 || value == quarter) return;
    quarter = value;
    quarterText = std::to_string(value) + "Q";
}

void CFundamental::SetPeriodDate(int value) {
    if (!IsEquity() || value < 19000102 || value > 20991230 || value == periodDate) return;
    periodDate = value;
    periodDateText = DateText(value / 10000, value / 100 % 100, value % 100);
}

void CFundamental::SetSalesGrowth(int value) {
    if (!IsEquity() || value == salesGrowth) return;
    salesGrowth = value;
    salesGrowthText = NumberText(value, NumberForms::kGrowth);
}

void CFundamental::SetProfitGrowth(int value) {
    if (!IsEquity() || value == profitGrowth) return;
    profitGrowth = value;
    profitGrowthText = NumberText(value, NumberForms::kGrowth);
}

void CFundamental::SetProgress(int value) {
    if (!IsEquity() || value == progress) return;
    progress = value;
    progressText = NumberText(value, NumberForms::kGrowth);
}

void CFundamental::ParseCorrection(const std::string& text) {
    if (!IsEquity()) return;
    std::string_view head = std::string_view(text).substr(0, 2);
    if (head == std::string_view(correctionText).substr(0, 2)) return;
    static const std::string kNo = "無", kYes = "有";
    if (head.size() == 2 && head == std::string_view(kNo).substr(0, 2)) {
        correction = kCorrectionNo;
        correctionText = kNo;
    } else if (head.size() == 2 && head == std::string_view(kYes).substr(0, 2)) {
        correction = kCorrectionYes;
        correctionText = kYes;
    } else {
        correction = kCorrectionNone;
        correctionText = "---";
    }
}

void CFundamental::SetMarketValue(int64_t value) {
    if (!IsUsMarket(Market())) return;
    marketValue = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
    // Written now, in place of a text the computation left to make (markets 13 and 14 have no
    // computed market value).
    computed_.WriteNow(kMarketValue).marketValueText =
        marketValue == 0 ? "---" : FixedPointText(marketValue, 2) + "B";
}

// ---- Setters of overrides ----

void CFundamental::SetUserEquityRatio(int value) {
    if (!IsEquity()) return;
    userEquityRatio = value;
    if (value == -1)
        WriteEquityRatioText();
    else
        WriteDataText(kEquityRatioText) =
            "*" + NumberText(value, NumberForms::kGroupedTenthsPercent);
}

void CFundamental::SetUserBps(int value) {
    if (!IsEquity()) return;
    userBps = value;
    if (value == -1)
        WriteBpsText();
    else
        WriteDataText(kBpsText) = "*" + FixedPointText(value, 2);
    UpdateNetAssets();
}

void CFundamental::SetUserEps(int value) {
    if (!IsEquity()) return;
    userEps = value;
    if (value == -1)
        WriteEpsText();
    else
        WriteDataText(kEpsText) = kForecast + NumberText(value, NumberForms::kSignedHundredths);
}

void CFundamental::SetUserDividend(int value) {
    if (!IsEquity()) return;
    userDividend = value;
    if (value == -1)
        WriteDividendText();
    else
        WriteDataText(kDividendText) = FixedPointText(value, 2);
}

// ---- Computation ----

void CFundamental::UpdateNetAssets() {
    if (IsUsMarket(Market())) return;
    if (shares != 0) {
        // The share count comes from a file and can be any 64-bit number.
        netAssets = ClampToInt(
            DivRound64(SaturatingMul(DivRoundInt(EffectiveBps(), 100, 1), shares), 1000000, 1));
        MarkDataText(kNetAssetsText, true, netAssets);
    } else {
        netAssets = 0;
        MarkDataText(kNetAssetsText, false, 0);
    }
}

void CFundamental::UpdateMarketValue() {
    if (IsUsMarket(Market())) return;
    int price = Price();
    if (shares != 0 && price != 0) {
        const int64_t yen = SaturatingMul(price, shares) / 10;
        marketValue = ClampToInt(DivRound64(yen, 1000000, 1));
        computed_.Mark(kMarketValue, true);
        int oku = ClampToInt(DivRound64(yen, 100000000, 1));
        // Coarse steps keep the figure readable: 57 -> 50, 1 234 -> 1 200, 12 345 -> 12 000.
        if (oku >= 100000)
            oku -= oku % 10000;
        else if (oku >= 10000)
            oku -= oku % 1000;
        else if (oku >= 100)
            oku -= oku % 100;
        else if (oku >= 10)
            oku -= oku % 10;
        marketValueOku = oku;
    } else {
        marketValue = 0;
        marketValueOku = 0;
        computed_.Mark(kMarketValue, false);
    }
    int volume = Volume();
    if (volume != 0 && price != 0) {
        turnoverValue = DivRound(static_cast<int64_t>(volume) * price / 10, 1000000, 1);
        computed_.Mark(kTurnoverValue, true);
    } else {
        turnoverValue = 0;
        computed_.Mark(kTurnoverValue, false);
    }
}

void CFundamental::UpdateSizeClass() {
    scale = 0;
    sizeRank = 0;
    if (!IsEquity() || Sector() == 35 || Market() >= StockMarket::kDelisted) return;
    const int a = marketValue, b = netAssets;
    if (a >= 200000 || b >= 200000)
        scale = (a >= 500000 && b >= 500000) ? 5 : 4;
    else if (a > 19999)
        scale = (a >= 50000 && b >= 50000) ? 4 : 3;
    else if (b > 19999)
        scale = 3;
    else if (a > 4999)
        scale = (a > 9999 && b > 9999) ? 3 : 2;
    else if (b > 4999)
        scale = 2;
    else if (a >= 1000)
        scale = (a >= 2000 && b >= 2000) ? 2 : 1;
    else if (b >= 1000)
        scale = a >= 500 ? 1 : 0;
    else if (a >= 500)
        scale = 1;

    sizeRank = Grade(FundaLadder::kSizeRank, a);
}

int CFundamental::SignalGrade(int value) const {
    if (scale < 1 || scale > 5) return 0;
    return Grade(FundaLadder::kSignal[static_cast<size_t>(scale - 1)], value);
}

// The quote time's hour scales the turnover ratio up to a full day's pace.
int64_t CFundamental::ScaleByQuoteHour(int64_t ratio) const {
    if (!stock) return ratio;
    std::string_view t(stock->timeText);
    size_t colon = t.find(':');
    if (colon == std::string_view::npos || colon < 2) return ratio;
    std::string_view hour = t.substr(colon - 2, 2);
    if (hour == "09") return ratio * 4;
    if (hour == "10" || hour == "11") return ratio * 2;
    if (hour == "12") return ratio * 8 / 5;
    if (hour == "13") return ratio * 6 / 5;
    return ratio;
}

bool CFundamental::IsForecast() const {
    return userEps != -1 || (valueBits & kEpsForecast);
}

void CFundamental::Recalc() {
    plat::AssertRecordsWritable();
    if (!IsEquity()) return;
    const int price = Price();
    const int volume = Volume();
    const int effBps = EffectiveBps();
    const int effEq = EffectiveEquityRatio();
    const int effEps = EffectiveEps();

    // Market and turnover values first: the size class and every ratio below build on them.
    UpdateMarketValue();
    UpdateSizeClass();

    // The price of one trading unit, in yen.
    if (tradingUnit != 0 && price != 0) {
        unitAmount = ClampToInt(static_cast<int64_t>(tradingUnit) * price / 10);
        computed_.Mark(kUnitAmount, true);
    } else {
        unitAmount = 0;
        computed_.Mark(kUnitAmount, false);
    }

    // The day's volume counted in trading units.
    volumeUnits = DivRound(volume, tradingUnit, 1);
    computed_.Mark(kVolumeUnits, tradingUnit != 0 && volume != 0 && volumeUnits != 0);

    // The part of all shares traded today, in hundredths of a percent.
    turnoverRatio = DivRound(static_cast<int64_t>(volume) * 10000, shares, 1);
    computed_.Mark(kTurnoverRatio, turnoverRatio != 0);

    // The signal grade rates the turnover, at a full day's pace, against the size class.
    signalGrade = 0;
    if (turnoverRatio != 0) signalGrade = SignalGrade(ClampToInt(ScaleByQuoteHour(turnoverRatio)));

    // Total assets and liabilities per share, from the BPS and the equity ratio.
    if (effEq >= 1 && effBps >= 1) {
        totalAssetsPerShare = ClampToInt(DivRound64(static_cast<int64_t>(effBps) * 1000, effEq, 1));
        liabilitiesPerShare = ClampToInt(int64_t{totalAssetsPerShare} - effBps);
        computed_.Mark(kAssetsPerShare, true);
        computed_.Mark(kLiabilitiesPerShare, true);
    } else {
        totalAssetsPerShare = 0;
        liabilitiesPerShare = 0;
        computed_.Mark(kAssetsPerShare, false);
        computed_.Mark(kLiabilitiesPerShare, false);
    }

    // Leverage (assets to equity) and PBR; a PBR that rounds to 0 stays at 0.01, so that it
    // still reads as known.
    if (totalAssetsPerShare >= 1 && effBps >= 1) {
        leverage = DivRound(static_cast<int64_t>(totalAssetsPerShare) * 100, effBps, 1);
        computed_.Mark(kLeverage, true);
    } else {
        leverage = 0;
        computed_.Mark(kLeverage, false);
    }
    if (effBps >= 1) {
        pbr = DivRound(static_cast<int64_t>(price) * 1000, effBps, 1);
        if (pbr == 0) pbr = 1;
        computed_.Mark(kPbr, true);
    } else {
        pbr = 0;
        computed_.Mark(kPbr, false);
    }

    // PER from the effective EPS, marked when that EPS is a forecast or the user's.
    if (effEps != 0) {
        per = DivRound(static_cast<int64_t>(price) * 1000, Abs64(effEps), 1);
        if (effEps < 0) per = -per;
        // The sign is the EPS's, whatever the price's.
        computed_.SetFlag(kPerForecast, IsForecast());
        computed_.SetFlag(kPerNegative, effEps < 0);
        computed_.Mark(kPer, true);
    } else {
        per = 0;
        computed_.Mark(kPer, false);
    }

    // ROE and ROA; left out without earnings or assets, and for a profitable company of under
    // 500 million yen of net assets.
    if (effEps == 0 || totalAssetsPerShare < 1 || (netAssets < 500 && effEps > 0)) {
        roe = roa = 0;
        computed_.Mark(kRoe, false);
        computed_.Mark(kRoa, false);
    } else {
        roe = DivRound(static_cast<int64_t>(effEps) * 10000, effBps, 1);
        roa = DivRound(static_cast<int64_t>(effEps) * 10000, totalAssetsPerShare, 1);
        computed_.SetFlag(kRoeRoaForecast, IsForecast());
        computed_.Mark(kRoe, true);
        computed_.Mark(kRoa, true);
    }

    // MIX, PER times PBR: only with positive earnings and book value.
    if (effEps >= 1 && effBps >= 1) {
        mix = DivRound(static_cast<int64_t>(per) * pbr, 100, 1);
        computed_.Mark(kMix, true);
    } else {
        mix = 0;
        computed_.Mark(kMix, false);
    }

    // Theoretical prices, the bankruptcy probability and the ratings; the risk flags below read
    // the bankruptcy probability.
    UpdateTheoreticalPrice();
    UpdateRatings();

    // The dividend in use: a user dividend older than the latest period gives way.
    dividendInUse = dividend;
    if (userDividend != -1 && userDividend != dividend && !PeriodBeforeToday())
        dividendInUse = userDividend;

    // Dividend yield with its grade, and the difficulty grade; without a price the grades take
    // their values for no data.
    if (price != 0) {
        dividendYield = DivRound(static_cast<int64_t>(dividendInUse) * 1000, price, 1);
        computed_.Mark(kYield, true);
        yieldGrade = Grade(FundaLadder::kYieldGrade, dividendYield);
        UpdateDifficultyGrade();
    } else {
        dividendYield = 0;
        computed_.Mark(kYield, false);
        ClearRiskFlags();
        yieldGrade = 0;
        dividendIncreaseGrade = 0;
        dividendGrade = 6;
        difficultyGrade = 6;
    }

    // Payout ratio (dividend to EPS) and dividend to BPS, in hundredths of a percent.
    if (dividendInUse > 0) {
        if (effEps >= 1) {
            payoutRatio = DivRound(static_cast<int64_t>(dividendInUse) * 10000, effEps, 1);
            computed_.Mark(kPayout, true);
        } else {
            payoutRatio = 0;
            computed_.Mark(kPayout, false);
        }
        dividendToBps =
            effBps >= 1 ? DivRound(static_cast<int64_t>(dividendInUse) * 10000, effBps, 1) : 0;
    } else {
        payoutRatio = 0;
        dividendToBps = 0;
        computed_.Mark(kPayout, false);
    }

    // Risk flags, then the dividend grade that they lower.
    UpdateRiskFlags(effBps, effEq, effEps);
    riskMax = std::max({riskEquity, riskSize, riskProfit, riskPayout});
    if (price != 0) UpdateDividendGrade();

    // The benefit column follows the record's benefit flag.
    if (stock) stock->benefitText = stock->benefit ? "あり" : "---";
}

// ---- The data texts ----

void CFundamental::MarkDataText(DataText t, bool shown, int64_t value) {
    dataTexts_.Mark(t, shown);
    dataTextValue_[t] = value;
}

std::string& CFundamental::WriteDataText(DataText t) {
    return DataSlot(dataTexts_.WriteNow(t), t);
}

const CFundamental::DataTexts& CFundamental::Texts() const {
    return dataTexts_.Get([this](DataTexts& texts, int i, bool shown) {
        const auto t = static_cast<DataText>(i);
        DataSlot(texts, t) = DataTextOf(t, shown);
    });
}

std::string& CFundamental::DataSlot(DataTexts& x, DataText t) {
    switch (t) {
        case kEquityRatioText:
            return x.equityRatioText;
        case kClosingMonthText:
            return x.closingMonthText;
        case kTradingUnitText:
            return x.tradingUnitText;
        case kSharesText:
            return x.sharesText;
        case kNetAssetsText:
            return x.netAssetsText;
        case kBpsText:
            return x.bpsText;
        case kEpsText:
            return x.epsText;
        default:
            return x.dividendText;
    }
}

std::string CFundamental::DataTextOf(DataText t, bool shown) const {
    if (!shown) return t == kNetAssetsText ? std::string("---") + kMillion : "---";
    const int64_t v = dataTextValue_[t];
    const int value = static_cast<int>(v);  // all but the share count are ints
    switch (t) {
        case kEquityRatioText:
            return NumberText(value, NumberForms::kEquityRatio);
        case kClosingMonthText:
            return std::to_string(value) + "月";
        case kTradingUnitText:
            return SignedThousandsText(value);
        case kSharesText:
            return SignedThousandsText(v);
        case kNetAssetsText:
            return SignedThousandsText(value) + kMillion;
        case kBpsText:
            return NumberText(value, NumberForms::kBps);
        case kEpsText:
            return (dataTexts_.Has(kEpsForecastMark) ? std::string(kForecast) : std::string()) +
                   NumberText(value, NumberForms::kSignedHundredths);
        default:
            return FixedPointText(value, 2);
    }
}

// ---- The computed texts ----

const CFundamental::ComputedTexts& CFundamental::Computed() const {
    return computed_.Get([this](ComputedTexts& texts, int i, bool shown) {
        const auto t = static_cast<ComputedText>(i);
        ComputedSlot(texts, t) = ComputedTextOf(t, shown);
    });
}

std::string& CFundamental::ComputedSlot(ComputedTexts& x, ComputedText t) {
    switch (t) {
        case kScore:
            return x.scoreText;
        case kBankruptcy:
            return x.bankruptcyText;
        case kAssetValue:
            return x.assetValueText;
        case kBusinessValue:
            return x.businessValueText;
        case kUpperLimitPrice:
            return x.upperLimitPriceText;
        case kTheoreticalPrice:
            return x.theoreticalPriceText;
        case kBusinessRatio:
            return x.businessRatioText;
        case kDiscountRate:
            return x.discountRateText;
        case kAlpha:
            return x.alphaText;
        case kUpperAlpha:
            return x.upperAlphaText;
        case kAlphaGap:
            return x.alphaGapText;
        case kUpperAlphaGap:
            return x.upperAlphaGapText;
        case kLeverage:
            return x.leverageText;
        case kUnitAmount:
            return x.unitAmountText;
        case kVolumeUnits:
            return x.volumeUnitsText;
        case kTurnoverValue:
            return x.turnoverValueText;
        case kMarketValue:
            return x.marketValueText;
        case kTurnoverRatio:
            return x.turnoverRatioText;
        case kAssetsPerShare:
            return x.assetsPerShareText;
        case kLiabilitiesPerShare:
            return x.liabilitiesPerShareText;
        case kPbr:
            return x.pbrText;
        case kPer:
            return x.perText;
        case kRoe:
            return x.roeText;
        case kRoa:
            return x.roaText;
        case kMix:
            return x.mixText;
        case kYield:
            return x.yieldText;
        default:
            return x.payoutText;
    }
}

std::string CFundamental::ComputedTextOf(ComputedText t, bool shown) const {
    if (!shown) return t == kTurnoverValue || t == kMarketValue ? "---百万" : "---";
    const auto forecast = [this](ComputedText flag) {
        return computed_.Has(flag) ? std::string(kForecast) : std::string();
    };
    switch (t) {
        case kScore:
            return (score < 10 ? " " : "") + std::to_string(score);
        case kBankruptcy:
            return NumberText(bankruptcyRate, NumberForms::kPlainRatio);
        case kAssetValue:
            return SignedThousandsText(Yen(assetValueUser));
        case kBusinessValue:
            return forecast(kTheoryForecast) + SignedThousandsText(Yen(businessValueUser));
        case kUpperLimitPrice:
            return SignedThousandsText(Yen(upperLimitPriceUser));
        case kTheoreticalPrice:
            return forecast(kTheoryForecast) + SignedThousandsText(Yen(theoreticalPriceUser));
        case kBusinessRatio:
            return NumberText(businessRatio, NumberForms::kGroupedTenthsPercent);
        case kDiscountRate:
            return NumberText(discountRate, NumberForms::kTenthsPercent);
        case kAlpha:
            return NumberText(alpha, NumberForms::kSignedTenthsPercent);
        case kUpperAlpha:
            return NumberText(upperAlpha, NumberForms::kSignedGroupedTenthsPercent);
        case kAlphaGap:
            return NumberText(alphaGap, NumberForms::kGap);
        case kUpperAlphaGap:
            return NumberText(upperAlphaGap, NumberForms::kGap);
        case kLeverage:
            return FixedPointText(Abs64(leverage), 2);
        case kUnitAmount:
            return SignedThousandsText(unitAmount);
        case kVolumeUnits:
            return SignedThousandsText(volumeUnits);
        case kTurnoverValue:
            return SignedThousandsText(turnoverValue) + kMillion;
        case kMarketValue:
            return SignedThousandsText(marketValue) + kMillion;
        case kTurnoverRatio:
            return NumberText(turnoverRatio, NumberForms::kRatio);
        case kAssetsPerShare:
            return NumberText(totalAssetsPerShare, NumberForms::kPerShareYen);
        case kLiabilitiesPerShare:
            return NumberText(liabilitiesPerShare, NumberForms::kPerShareYen);
        case kPbr:
            return FixedPointText(pbr, 2);
        case kPer:
            // The sign is the EPS's, whatever the price's.
            return forecast(kPerForecast) + NumberText(per, NumberForms::kSignedHundredths,
                                                       computed_.Has(kPerNegative) ? -1 : 1);
        case kRoe:
            return forecast(kRoeRoaForecast) + NumberText(roe, NumberForms::kRatioFromZero);
        case kRoa:
            return forecast(kRoeRoaForecast) + NumberText(roa, NumberForms::kRatioFromZero);
        case kMix:
            return FixedPointText(mix, 2);
        case kYield:
            return NumberText(dividendYield, NumberForms::kYield);
        default:
            return NumberText(payoutRatio, NumberForms::kRatioFromZero);
    }
}

void CFundamental::ClearRiskFlags() {
    riskBankruptcy = riskPbr = riskEquity = riskSize = riskProfit = riskPayout = riskMax = 0;
}

void CFundamental::UpdateDividendGrade() {
    dividendGrade = 6;
    if (LacksFinancials()) {
        ClearRiskFlags();
        dividendIncreaseGrade = 0;
        return;
    }
    const int n = stock ? stock->Chart().dividendIncreaseCount : 0;
    dividendIncreaseGrade = Grade(FundaLadder::kDividendIncreaseGrade, n);
    if (yieldGrade > 0 || dividendIncreaseGrade != 0) {
        int g = std::max(yieldGrade, dividendIncreaseGrade);
        if (g > 0 && riskPbr > 0) g = std::max(0, g - riskPbr);
        if (g > 0 && riskMax != 0) g = std::max(0, g - riskMax);
        if (g > 5) g = 5;
        if (riskBankruptcy > 0) g = 6;
        dividendGrade = g;
    }
}

void CFundamental::UpdateDifficultyGrade() {
    if (LacksFinancials()) {
        difficultyGrade = 6;
        return;
    }
    int points = 0;
    if (Price() <= 999) ++points;
    if (pbr < 50 || pbr > 199) ++points;
    if (per < 51 || per > 2999) ++points;
    if (!IsFinancialSector()) {
        if (equityRatio < 250) ++points;
        if (roa < 100 || roa > 1499) ++points;
    } else {
        if (equityRatio < 50) ++points;
        if (roe < 200 || roe > 2999) ++points;
    }
    if (dividendYield < 101) ++points;
    if (netAssets < 10000) ++points;
    if (marketValue < 20000) ++points;
    difficultyGrade = points <= 1 ? 0 : points >= 6 ? 5 : points - 1;
}

void CFundamental::UpdateTheoreticalPrice() {
    // The theoretical prices' texts and the alphas' texts, each group marked at once.
    constexpr auto bit = [](ComputedText t) { return uint32_t{1} << t; };
    constexpr uint32_t kPriceTexts =
        bit(kAssetValue) | bit(kBusinessValue) | bit(kUpperLimitPrice) | bit(kTheoreticalPrice);
    constexpr uint32_t kAlphaTexts =
        bit(kAlpha) | bit(kUpperAlpha) | bit(kAlphaGap) | bit(kUpperAlphaGap);
    discountAmount = discountRate = downloadedDiscountRate = businessRatio = 0;
    alpha = upperAlpha = alphaGap = upperAlphaGap = 0;
    assetValue = businessValue = upperBusinessValue = theoreticalPrice = upperLimitPrice = 0;
    assetValueUser = businessValueUser = upperBusinessValueUser = 0;
    theoreticalPriceUser = upperLimitPriceUser = 0;
    theoreticalMarketValue = 0;
    valuationLevel = 0;
    riskLevel = 8;
    computed_.MarkEach(kPriceTexts | bit(kBusinessRatio) | bit(kDiscountRate) | kAlphaTexts, false);
    if (!IsEquity()) return;
    if (LacksFinancials()) {
        ClearBankruptcy();
        computed_.Mark(kBankruptcy, false);
        return;
    }

    const int price = Price();
    const int effBps = EffectiveBps(), effEq = EffectiveEquityRatio(), effEps = EffectiveEps();
    int aps = 0;

    // Asset and business values twice: from the downloaded figures, and from the effective ones
    // (the user's overrides where set).
    TheoreticalPriceSingle(bps, equityRatio, eps, &aps, &assetValue, &businessValue,
                           &upperBusinessValue, 1);
    if (effBps == bps && effEq == equityRatio && effEps == eps) {
        // No override changes a figure (the usual case): the effective values are the same.
        assetValueUser = assetValue;
        businessValueUser = businessValue;
        upperBusinessValueUser = upperBusinessValue;
    } else {
        TheoreticalPriceSingle(effBps, effEq, effEps, &aps, &assetValueUser, &businessValueUser,
                               &upperBusinessValueUser, 1);
    }

    // The effective prices before the PBR discount; their unscaled sum later gives the discount
    // amount.
    theoreticalPriceUser = YenSum(assetValueUser, businessValueUser);
    upperLimitPriceUser = YenSum(assetValueUser, upperBusinessValueUser);
    const int unscaledSum = ClampToInt(int64_t{assetValueUser} + businessValueUser);

    // The PBR's discount rate scales the effective values down and sets the risk level; when the
    // user overrides the BPS, the downloaded values get the rate of their own PBR.
    if (price == 0 || pbr < 1) {
        discountRate = 0;
        riskLevel = 8;
        computed_.Mark(kDiscountRate, true);  // "0.0%"
    } else {
        int rate = 0;
        ScaleByLevelRate(pbr, &rate, &assetValueUser, &businessValueUser);
        discountRate = rate;
        computed_.Mark(kDiscountRate, true);
        if (rate == 0)
            riskLevel = pbr < 100 ? 1 : 0;
        else if (rate == -200)
            riskLevel = 2;
        else if (rate == -333)
            riskLevel = 3;
        else if (rate == -500)
            riskLevel = 4;
        else if (rate == -667)
            riskLevel = 5;
        else if (rate < -995)
            riskLevel = 8;
        else if (rate < -949)
            riskLevel = 7;
        else
            riskLevel = 6;
        if (userBps != -1) {
            int level = DivRound(static_cast<int64_t>(price) * 1000, bps, 1);
            ScaleByLevelRate(level, &downloadedDiscountRate, &assetValue, &businessValue);
        }
    }

    // The bankruptcy probability, from the levels of PBR, size, price, equity and profit.
    UpdateBankruptcyRate(effBps, effEq, effEps);

    // Floors of one yen: a business value under one yen counts as one, and so does an asset
    // value under one yen when there is no business value.
    auto floor = [](int& asset, int& business) {
        if (business >= 1 && business <= 99) business = 100;
        if (asset < 100 && business == 0) asset = 100;
    };
    floor(assetValue, businessValue);
    floor(assetValueUser, businessValueUser);

    // Theoretical and upper-limit prices, the upper never below the theoretical one, and the
    // theoretical market value in millions of yen.
    theoreticalPrice = YenSum(businessValue, assetValue);
    upperLimitPrice = YenSum(assetValue, upperBusinessValue);
    if (upperLimitPrice < theoreticalPrice) upperLimitPrice = theoreticalPrice;
    theoreticalPriceUser = YenSum(businessValueUser, assetValueUser);
    if (upperLimitPriceUser < theoreticalPriceUser) upperLimitPriceUser = theoreticalPriceUser;
    theoreticalMarketValue = DivRound64(SaturatingMul(theoreticalPriceUser, shares), 100000000, 1);

    // What the PBR discount took off the theoretical price (0 or negative).
    discountAmount = discountRate < 0 ? theoreticalPriceUser - unscaledSum : 0;

    // Where the price stands against the asset, theoretical and upper-limit prices.
    ValuationLevel(price, assetValueUser, theoreticalPriceUser, upperLimitPriceUser, discountAmount,
                   &valuationLevel, 10);

    // Display texts, and the business value's part of the theoretical price.
    computed_.SetFlag(kTheoryForecast, IsForecast());
    computed_.MarkEach(kPriceTexts, true);
    businessRatio =
        DivRound(static_cast<int64_t>(businessValueUser) * 1000, theoreticalPriceUser, 1);
    computed_.Mark(kBusinessRatio, true);

    // Alphas: the gaps from the price to the theoretical and upper-limit prices, in yen and as a
    // part of the price. Without a price the bankruptcy figures and risk flags are cleared.
    if (price != 0) {
        const int yen = DivRoundInt(price, 10, 1);
        alphaGap = Yen(theoreticalPriceUser) - yen;
        upperAlphaGap = Yen(upperLimitPriceUser) - yen;
        alpha = DivRound(static_cast<int64_t>(alphaGap) * 10000, price, 1);
        upperAlpha = DivRound(static_cast<int64_t>(upperAlphaGap) * 10000, price, 1);
        computed_.MarkEach(kAlphaTexts, true);
    } else {
        ClearBankruptcy();
        computed_.Mark(kBankruptcy, false);
        ClearRiskFlags();
    }
}

void CFundamental::ClearBankruptcy() {
    bankruptcyRate = bankruptcyRounded = sizeReduction = bankruptcyGrade = 0;
    pbrLevel = marketValueLevel = priceLevel = equityLevel = netAssetsLevel = profitLevel = 0;
}

void CFundamental::UpdateBankruptcyRate(int effBps, int effEq, int /*effEps*/) {
    ClearBankruptcy();
    computed_.Mark(kBankruptcy, false);
    if (!IsEquity()) return;
    // A stock listed within the last year is not judged by its young figures.
    const int listed = stock ? stock->listingDate : 0;
    if (listed > 0 && listed >= TodayYmd() - 10000) return;

    const int price = Price();
    const bool financial = IsFinancialSector();
    const bool special = IsSpecialLargeCode();
    if (price == 0) {
        pbrLevel = marketValueLevel = priceLevel = equityLevel = netAssetsLevel = profitLevel = 6;
    } else {
        pbrLevel = Grade(FundaLadder::kPbrLevel, pbr);

        if (effEq != 0 && effBps != 0) {
            const int e = effEq;
            if (CodeIs("8697") || CodeIs("8511"))
                equityLevel = 0;
            else if (financial)
                equityLevel = Grade(FundaLadder::kEquityLevelFinancial, e);
            else if (special)
                equityLevel = Grade(FundaLadder::kEquityLevelSpecial, e);
            else
                equityLevel = Grade(FundaLadder::kEquityLevel, e);
        } else {
            equityLevel = CodeIs("8697") || CodeIs("8511") ? 0 : 6;
        }

        priceLevel = Grade(FundaLadder::kPriceLevel, price);

        netAssetsLevel = shares != 0 ? Grade(FundaLadder::kNetAssetsLevel, netAssets) : 6;
        marketValueLevel = Grade(FundaLadder::kMarketValueLevel, marketValue);

        auto warn = [](int level) { return level >= 1 && level <= 5; };
        if (financial) {
            const bool other = warn(pbrLevel) || warn(marketValueLevel) || warn(priceLevel) ||
                               warn(equityLevel) || warn(netAssetsLevel);
            profitLevel = other ? Grade(FundaLadder::kProfitLevelFinancialWarned, roe)
                                : Grade(FundaLadder::kProfitLevelFinancial, roe);
        } else if (effEq == 0 && !(valueBits & kShowZeroEquity)) {
            profitLevel = 6;
        } else {
            const bool other = warn(pbrLevel) || warn(marketValueLevel) || warn(priceLevel) ||
                               warn(equityLevel) || warn(netAssetsLevel);
            if (special)
                profitLevel = other ? Grade(FundaLadder::kProfitLevelSpecialWarned, roa)
                                    : Grade(FundaLadder::kProfitLevelSpecial, roa);
            else
                profitLevel = other ? Grade(FundaLadder::kProfitLevelWarned, roa)
                                    : Grade(FundaLadder::kProfitLevel, roa);
        }
    }

    // The levels' weights add up to the probability; the market value level only steers the
    // profit level above.
    auto weight = [](int level) {
        switch (level) {
            case 1:
                return 5;
            case 2:
                return 10;
            case 3:
                return 50;
            case 4:
                return 100;
            case 5:
                return 500;
            default:
                return 0;
        }
    };
    int p = weight(pbrLevel) + weight(profitLevel) + weight(priceLevel) + weight(equityLevel) +
            weight(netAssetsLevel);

    // Coarse rounding: steps of 50, 100 and 500 as the probability grows, at most 10 000.
    if (p >= 1000)
        p = std::min(p - p % 500, 10000);
    else if (p >= 500)
        p -= p % 100;
    else if (p >= 200)
        p -= p % 50;
    bankruptcyRounded = p;

    // Large companies, by market value and net assets, take a reduction off the probability.
    const int a = marketValue, b = netAssets;
    int m;
    if (a > 1999999)
        m = b > 1999999 ? 500 : 100;
    else if (b > 1999999)
        m = 100;
    else if (a > 499999)
        m = b > 499999 ? 100 : 50;
    else if (b > 499999)
        m = 50;
    else if (a > 199999)
        m = b > 199999 ? 50 : 10;
    else if (b > 199999)
        m = 10;
    else
        m = (a > 49999 && b > 49999) ? 10 : 0;
    sizeReduction = m;

    // The probability after the reduction, never negative, and its grade.
    bankruptcyRate = std::max(0, p - m);
    bankruptcyGrade = Grade(FundaLadder::kBankruptcyGrade, bankruptcyRate);
    computed_.Mark(kBankruptcy, true);
}

void CFundamental::UpdateRatings() {
    wariyasu = anzen = syuueki = seicho = 0;
    score = -1;
    scoreGrade = 0;
    computed_.Mark(kScore, false);
    if (!IsEquity()) return;
    const int price = Price();
    const int na = netAssets;
    const bool financial = IsFinancialSector();
    const bool special = IsSpecialLargeCode();
    const bool main = IsMainMarket();

    // Wariyasu rates cheapness from the alpha; a small company gets 1 at most.
    if (price != 0) {
        if (na < 1000)
            wariyasu = (na >= 200 && alpha >= -500) ? 1 : 0;
        else
            wariyasu = Grade(FundaLadder::kWariyasu, alpha);
    }

    // Anzen rates safety from the equity ratio, by kind of sector and by market; a small company
    // gets 1 at most.
    const int e = EffectiveEquityRatio();
    if (CodeIs("8697") || CodeIs("8511") || na < 200) {
        anzen = 0;
    } else if (na < 1000) {
        if (financial)
            anzen = (main ? e > 32 : e >= 40) ? 1 : 0;
        else if (special)
            anzen = (main ? e >= 50 : e >= 100) ? 1 : 0;
        else
            anzen = (main ? e >= 100 : e >= 200) ? 1 : 0;
    } else {
        anzen = Grade(FundaLadder::kAnzen[financial ? 0 : special ? 1 : 2][main ? 0 : 1], e);
    }

    // Syuueki rates earning power from the business ratio.
    if (!LacksFinancials() && price != 0) {
        const int br = businessRatio;
        if (na < 500)
            syuueki = 0;
        else
            // A low business ratio without earnings is left out of the rating (6).
            syuueki = br < 200 && EffectiveEps() <= 0 ? 6 : Grade(FundaLadder::kSyuueki, br);
    }

    // Seicho rates growth from the ROE, on a ladder of its own for small market values.
    const int r = roe;
    if (na < 1000)
        seicho = (na >= 200 && r >= 800) ? 1 : 0;
    else if (marketValue < 2000)
        seicho = Grade(FundaLadder::kSeichoSmall, r);
    else
        seicho = Grade(FundaLadder::kSeicho, r);

    // The score adds the points of the four ratings and the size class; a stock with none of
    // them is left unscored.
    if (wariyasu + anzen + syuueki + seicho + scale <= 0) return;
    auto points = [](int rating) {
        switch (rating) {
            case 1:
                return 1;
            case 2:
                return 2;
            case 3:
                return 3;
            case 4:
                return 7;
            case 5:
                return 10;
            default:
                return 0;
        }
    };
    score = points(wariyasu) + points(anzen) + points(syuueki) + points(seicho) + points(scale);
    scoreGrade = Grade(FundaLadder::kScoreGrade, score);
    computed_.Mark(kScore, true);
}

void CFundamental::UpdateRiskFlags(int effBps, int effEq, int effEps) {
    ClearRiskFlags();
    if (!IsEquity() || Price() == 0) return;
    const int na = netAssets;
    const bool financial = IsFinancialSector();
    const bool special = IsSpecialLargeCode();

    // Size risk: the higher of the market value's grade and the net assets' grade.
    if (shares != 0) {
        riskSize = std::max(Grade(FundaLadder::kRiskSize, marketValue),
                            Grade(FundaLadder::kRiskSizeFloor, na));
    }

    // PBR risk: very low and very high PBRs are both risky.
    riskPbr = Grade(FundaLadder::kRiskPbr, pbr);

    // Equity risk from the effective equity ratio, on the ladder of the kind of sector.
    if (effBps != 0 || effEq != 0) {
        if (financial)
            riskEquity = Grade(FundaLadder::kRiskEquityFinancial, effEq);
        else if (special)
            riskEquity = Grade(FundaLadder::kRiskEquitySpecial, effEq);
        else
            riskEquity = Grade(FundaLadder::kRiskEquity, effEq);
    }

    // Payout risk: graded from the payout ratio and the dividend to BPS where the dividend is at
    // least 6 % of the BPS, none below that, the highest with neither BPS nor dividend; a small
    // profitable company carries none.
    const int q = payoutRatio, d = dividendToBps;
    // No payout for want of earnings is the highest risk.
    riskPayout = q == 0 && effEps <= 0 ? 5 : Grade(FundaLadder::kRiskPayout, q);
    if (d >= 600) {
        riskPayout = std::max(riskPayout, Grade(FundaLadder::kRiskPayoutFloor, d));
    } else if (d != 0 || effBps > 0) {
        riskPayout = 0;
    } else {
        riskPayout = 5;
    }
    if (na < 500 && effEps > 0) riskPayout = 0;

    // Profit risk from the ROE for financials and the ROA for the others; a small profitable
    // company carries none.
    if (na < 500 && effEps > 0) {
        riskProfit = 0;
    } else if (financial) {
        riskProfit = Grade(FundaLadder::kRiskProfitFinancial, roe);
    } else if (special) {
        riskProfit = Grade(FundaLadder::kRiskProfitSpecial, roa);
    } else {
        riskProfit = Grade(FundaLadder::kRiskProfit, roa);
    }

    // Bankruptcy risk is all or nothing: the highest once the probability reaches 5.
    riskBankruptcy = bankruptcyRate >= 5 ? 5 : 0;
}

// ---- Predicates ----

int CFundamental::IsSpecialLargeCode() const {
    // Asked several times for every record in each recalculation: the code is read once as a
    // word and compared with the six codes' words.
    if (!stock || stock->code.size() != 4) return 0;
    constexpr auto word = [](const char* c) {
        return uint32_t{static_cast<unsigned char>(c[0])} |
               uint32_t{static_cast<unsigned char>(c[1])} << 8 |
               uint32_t{static_cast<unsigned char>(c[2])} << 16 |
               uint32_t{static_cast<unsigned char>(c[3])} << 24;
    };
    switch (word(stock->code.data())) {
        case word("4755"):
        case word("6178"):
        case word("6758"):
        case word("8267"):
        case word("9449"):
        case word("9984"):
            return 1;
        default:
            return 0;
    }
}

int CFundamental::LacksFinancials() const {
    if (CodeIs("8697")) return 1;
    const bool noBps = bps == 0 && userBps == -1;
    const bool noEps = eps == 0 && userEps == -1;
    return (noBps && noEps) || shares == 0 ? 1 : 0;
}

int CFundamental::HasUserOverride() const {
    return userEquityRatio != -1 || userBps != -1 || userEps != -1 || userDividend != -1;
}

int CFundamental::IsAlarmExcluded() const {
    if (!IsEquity()) return 0;
    const int price = Price();
    if (price >= 1 && price <= 99) return 1;
    if (netAssets < -200) return 1;
    const int minEquity = IsFinancialSector() ? 5 : IsSpecialLargeCode() ? 10 : 20;
    if (equityRatio < minEquity) return 1;
    if (marketValue >= 1 && marketValue <= 199) return 1;
    return pbr >= 1 && pbr <= 5 ? 1 : 0;
}
