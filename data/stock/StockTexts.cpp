// The display texts of a stock record: the price and ratio texts, the position totals, the
// chart statistics and the text of every list column.
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "data/common/Helpers.h"
#include "data/common/NumberTexts.h"
#include "data/lists/ListColumn.h"
#include "data/stock/Stock.h"
#include "data/stock/StockNames.h"
#include "platform/RecordLock.h"

namespace {

// Placeholder for a value that is missing or not to be shown. It has static storage, so functions
// here may return its address.
const char kNone[] = "---";

// The rank column's text: "  1" to "  9", " 10" to " 99", then "100" on. The texts are made
// once and never change, so any thread may read them; "---" before any ranking.
const char* RankText(int rank) {
    // Only ranks 1 to 999 have a text; zero, a negative rank and 1000 upward read "---".
    constexpr int kRanks = 1000;  // rankings list at most 200 stocks
    // The language runs this initialiser once, even when several threads arrive first together.
    // The vector is not touched afterwards, so the c_str() pointers handed out stay valid for the
    // rest of the program.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t(kRanks);
        char buf[16];
        for (int n = 1; n < kRanks; ++n) {
            // The precision sets only a minimum number of digits, which n already has in each
            // branch, so the width comes from the literal blanks in the formats.
            std::snprintf(buf, sizeof buf, n < 10 ? "  %.1d" : n < 100 ? " %.2d" : "%.3d", n);
            t[static_cast<size_t>(n)] = buf;
        }
        return t;
    }();
    // The lower bound also keeps entry 0 out of reach, which the loop leaves empty.
    return rank >= 1 && rank < kRanks ? texts[static_cast<size_t>(rank)].c_str() : kNone;
}

// The price and theoretical multiples: a rate up to 100 % as a percentage with one decimal,
// above that the multiple of the current value to the base.
std::string MultipleText(int base, int current, int rate, const char* zeroBase) {
    // Returning here keeps the division below from meeting a zero base. The caller chooses what
    // such a multiple reads as.
    if (base == 0) return zeroBase;
    // The rate counts ten-thousandths, 10000 being 100 %. A rate of 9999 is still a percentage,
    // while exactly 10000 already goes on to the multiple.
    if (rate < 10000) return NumberText(rate, NumberForms::kMultipleRate);
    // The multiple is worked out in tenths: a base of 400 and a current value of 1000 give 10000 /
    // 400 = 25, that is 2.5 times. The product is formed in 64 bits because ten times an int may
    // not fit an int.
    return NumberText(DivRound(static_cast<int64_t>(current) * 10, base, true),
                      NumberForms::kMultiple);
}

}  // namespace

// ---- Texts of values ----

std::string CStock::PriceUnitText(int value) const {
    // The same number means different prices by kind of record: 12345 is 1234.5 for an equity and
    // 123.45 for anything else.
    return FixedPointText(value, IsEquity() ? 1 : 2);
}

std::string CStock::RatioTextOf(RatioText t) const {
    // The flag chooses the signed form. Only the range ratio and the high ratio go without it.
    const auto text = [](int ratio, bool plus) {
        return NumberText(ratio, plus ? NumberForms::kSignedRatio : NumberForms::kRatio);
    };
    switch (t) {
        case kChangeRatio:
            return text(changeRatio, true);
        case kHighPrevRatio:
            return text(highPrevRatio, true);
        case kLowPrevRatio:
            return text(lowPrevRatio, true);
        case kRangeRatio:
            return text(rangeRatio, false);
        case kOpenRatio:
            return text(openRatio, true);
        case kLowRatio:
            return text(lowRatio, true);
        case kHighRatio:
            return text(highRatio, false);
        // The ratio is widened to 64 bits before it is negated, since the smallest int has no
        // positive counterpart in an int. A stored 150 is formatted as -150.
        case kUpperShadow:
            // The shadow reads as the fall from the high: a positive ratio is shown with '-'.
            return text(ClampToInt(-int64_t{upperShadowRatio}), true);
        // The gap ratio has no case of its own, so an enumerator added without a case would
        // silently show the gap ratio.
        default:
            return text(gapRatio, true);
    }
}

// Gives the holder a callback that makes one text at a time: the index is a QuoteText, QuoteSlot
// finds the string it belongs to and QuoteTextOf makes the content.
const CStock::QuoteValueTexts& CStock::QuoteTexts() const {
    return quoteTexts_.Get([this](QuoteValueTexts& texts, int i, bool shown) {
        const auto t = static_cast<QuoteText>(i);
        QuoteSlot(texts, t) = QuoteTextOf(t, shown);
    });
}

// Returns a reference so that the callback in QuoteTexts assigns into the struct itself. The bid
// text is the default, so a new QuoteText needs its own case here or it would overwrite the bid.
std::string& CStock::QuoteSlot(QuoteValueTexts& x, QuoteText t) {
    switch (t) {
        case kPriceText:
            return x.priceText;
        case kShortPriceText:
            return x.shortPriceText;
        case kOpenText:
            return x.openText;
        case kHighText:
            return x.highText;
        case kLowText:
            return x.lowText;
        case kChangeText:
            return x.changeText;
        case kVolumeText:
            return x.volumeText;
        case kAskText:
            return x.askText;
        default:
            return x.bidText;
    }
}

std::string CStock::QuoteTextOf(QuoteText t, bool shown) const {
    // Whether a value is shown is decided apart from the number, so a shown zero can be told from
    // a value that is not there.
    if (!shown) return kNone;
    const int value = quoteTextValue_[t];
    // Each text has its own decimals flag, placed kTenthsFlags after its index. With the flag set,
    // 1234 means 123.4; without it, 12.34.
    const bool tenths = quoteTexts_.Has(kTenthsFlags + t);
    switch (t) {
        case kShortPriceText: {
            // The price text without a trailing ".0".
            std::string text = FixedPointText(value, tenths ? 1 : 2);
            // Only a lone ".0" is cut: 1230 in tenths goes from 123.0 to 123, while 123.5 stays.
            // In hundredths 123.00 ends in "00" and stays whole. The size test comes first because
            // size() - 2 would wrap round on a shorter text.
            if (text.size() >= 2 && text.compare(text.size() - 2, 2, ".0") == 0)
                text.resize(text.size() - 2);
            return text;
        }
        case kChangeText:
            return NumberText(value,
                              tenths ? NumberForms::kChangeTenths : NumberForms::kChangeHundredths);
        case kVolumeText:
            // ThousandsText gets an unsigned number, so the stored volume must be zero or more for
            // the cast to keep its value.
            return ThousandsText(static_cast<uint64_t>(value));
        default:
            return FixedPointText(value, tenths ? 1 : 2);  // a price in the stock's unit
    }
}

// Works as QuoteTexts does, with a table of pointers in place of the switch.
const CStock::QuoteRatioTexts& CStock::RatioTexts() const {
    return ratioTexts_.Get([this](QuoteRatioTexts& x, int i, bool shown) {
        const auto t = static_cast<RatioText>(i);
        // The callback's index picks the pointer, so this order must be that of the RatioText
        // enumerators. The static_assert catches a missing or extra entry, but not two that are
        // swapped.
        std::string* const slots[] = {&x.changeRatioText, &x.highPrevRatioText, &x.lowPrevRatioText,
                                      &x.rangeRatioText,  &x.openRatioText,     &x.lowRatioText,
                                      &x.highRatioText,   &x.upperShadowText,   &x.gapRatioText};
        static_assert(std::size(slots) == kRatioTextCount);
        *slots[t] = shown ? RatioTextOf(t) : kNone;
    });
}

// ---- Position totals ----

namespace {

// Fills the texts of one set of totals. It also works out t.profitRatio, which is why the totals
// are taken by non-const reference.
void FormatTotals(PositionTotals& t, PositionTotalTexts& x, bool starBuy, bool starSell,
                  bool starValuation) {
    // With no net shares the two averages are hidden as well, even if t holds numbers for them.
    // The amounts below do not depend on this test, so the profit of a closed position still
    // shows.
    if (t.shares == 0) {
        x.shares = x.avgBuy = x.avgSell = kNone;
    } else {
        x.shares = SignedThousandsText(t.shares);
        // The averages count hundredths: 12345 is 123.45, and reads "*123.45" with the star.
        x.avgBuy = (starBuy ? "*" : "") + FixedPointText(t.avgBuy, 2);
        x.avgSell = (starSell ? "*" : "") + FixedPointText(t.avgSell, 2);
    }
    // A zero valuation reads "---" without a star, whatever the flag says.
    x.valuation =
        t.valuation == 0 ? kNone : (starValuation ? "*" : "") + SignedThousandsText(t.valuation);
    x.netProfit = NumberText(t.netProfit, NumberForms::kGain);
    x.profit = NumberText(t.profit, NumberForms::kGain);
    // A fee or tax is a deduction: shown with '-'; a negative one (a refund) with '+'.
    x.fee = NumberText(t.fee, NumberForms::kDeduction);
    x.tax = NumberText(t.tax, NumberForms::kDeduction);
    // The acquisition is the divisor and must not be zero. A zero profit also takes the other
    // branch, so it reads "---" and not as a ratio of zero.
    if (t.profit != 0 && t.acquisition != 0) {
        // The ratio counts ten-thousandths: a profit of 50 on an acquisition of 2000 gives 250,
        // that is 2.5 %.
        t.profitRatio = RatioPermyriad64(t.profit, t.acquisition);
        // The text takes the sign of the profit, whatever the sign of the acquisition.
        x.profitRatio = NumberText(t.profitRatio, NumberForms::kSignedRatio, t.profit);
    } else {
        // The number is reset with the text, or a ratio from an earlier call would stay in the
        // totals.
        t.profitRatio = 0;
        x.profitRatio = kNone;
    }
}

}  // namespace

// Turns totals that are already worked out into texts. GetColumnText returns these texts as
// stored, so changed totals or share counts show only once they are formatted again.
void CStock::FormatPositionTotals() {
    PositionPart& p = MutablePositions();  // asserts the records writable
    // A summary record gets no stars at all, whatever its share counts.
    const bool plain = !IsSummaryRecord();
    // The stars are set crosswise: sold shares mark the average purchase price, bought shares mark
    // the average sale price and, through starSell, the valuation. With 100 bought and none sold,
    // the purchase average is plain and the other two are starred.
    const bool starBuy = plain && p.soldShares != 0;
    const bool starSell = plain && p.boughtShares != 0;
    // Both sets take the same stars, as these depend on the share counts of the whole position and
    // not on the totals being formatted.
    FormatTotals(p.allTotals, p.allTotalTexts, starBuy, starSell, starSell);
    FormatTotals(p.openTotals, p.openTotalTexts, starBuy, starSell, starSell);
    p.boughtSharesText = p.boughtShares != 0 ? SignedThousandsText(p.boughtShares) : kNone;
    p.soldSharesText = p.soldShares != 0 ? SignedThousandsText(p.soldShares) : kNone;
}

// ---- Chart statistics ----

void CStock::FormatRatios() {
    // Runs before c and x are bound to what chart_ holds; its result is not needed.
    MutableChart();  // asserts the records writable
    const ChartStats& c = chart_.Get().stats;
    ChartStatTexts& x = chart_.Mutable().texts;
    x.score10y = NumberText(c.score10y, NumberForms::kSignedCount);
    // Unlike the signed counts around it, this one goes through no number form, so zero reads "0".
    x.conditionCount = std::to_string(c.conditionCount);
    x.theoryIncreaseCount = NumberText(c.theoryIncreaseCount, NumberForms::kSignedCount);
    x.dividendIncreaseCount = NumberText(c.dividendIncreaseCount, NumberForms::kSignedCount);
    // With a base of zero this multiple reads "0", while the theoretical one below reads "---".
    x.priceMultiple =
        MultipleText(c.priceMultipleBase, c.priceMultipleCurrent, c.priceMultipleRate, "0");
    x.theoryMultiple =
        MultipleText(c.theoryMultipleBase, c.theoryMultipleCurrent, c.theoryMultipleRate, kNone);
    // A rate of exactly zero counts as no rate and is shown as "---".
    x.latestTheoryRate = c.latestTheoryRate == 0
                             ? kNone
                             : NumberText(c.latestTheoryRate, NumberForms::kSignedRatioOneDecimal);
    x.correlation = NumberText(c.correlation, NumberForms::kTenthsPercent);
    x.averageAlpha = NumberText(c.averageAlpha, NumberForms::kTenthsPercent);
    x.signRate = NumberText(c.signRate, NumberForms::kTenthsPercent);
    x.monthlyUpRate = NumberText(c.monthlyUpRate, NumberForms::kMonthRate);
    // Zero and below read "---", so only a positive rate reaches the number form; the same holds
    // for the falling candles.
    x.upCandleRate =
        c.upCandleRate <= 0 ? kNone : NumberText(c.upCandleRate, NumberForms::kPlainRatio);
    x.downCandleRate =
        c.downCandleRate <= 0 ? kNone : NumberText(c.downCandleRate, NumberForms::kPlainRatio);
    // Tested before the cast, which would turn a negative count into a huge unsigned number.
    if (c.circulatingShares <= 0) {
        x.circulatingShares = kNone;
    } else {
        x.circulatingShares = ThousandsText(static_cast<uint64_t>(c.circulatingShares)) + "株";
    }
    // The price is the record's own, not a chart statistic, so a new price reaches this text only
    // when the method runs again.
    if (c.circulatingShares <= 0 || price <= 0) {
        x.circulatingValue = kNone;
    } else {
        // Ten-thousands of yen; the product is formed in 128 bits, the shares being 64-bit.
        __int128 product = static_cast<__int128>(c.circulatingShares) * price;
        // The divisor takes the price as tenths of a yen: 10 for the tenths times 10000 for the
        // unit. 5000000 shares at 12345 (1234.5 yen) make 61725000000, so q is 617250, which reads
        // "61億7250万".
        __int128 q = product / 100000;
        // Rounds half up: a remainder of 50000 adds one, 49999 does not.
        if ((product % 100000) * 2 >= 100000) ++q;
        // Shares and price are both positive here, so a value that rounds to nothing is shown as 1
        // and not as 0: 100 shares at 100 (10 yen) leave q at 0 and read "1万".
        uint64_t v = q <= 0 ? 1 : static_cast<uint64_t>(q);
        if (v < 10000) {
            x.circulatingValue = std::to_string(v) + "万";
        } else {
            // The lower part is not padded and is written even when zero: 10005 reads "1億5万" and
            // 20000 reads "2億0万".
            x.circulatingValue =
                std::to_string(v / 10000) + "億" + std::to_string(v % 10000) + "万";
        }
    }
    for (int i = 0; i < 4; ++i)
        x.monthRates[i] = NumberText(c.monthRates[i], NumberForms::kMonthRate);
    x.extraCorrelation = NumberText(c.extraCorrelation, NumberForms::kTenthsPercent);
    // The three extra rates differ only in how zero reads, so the order of these texts must follow
    // the array. Any other value takes the same one-decimal form in all three.
    static const char* const kZeroTexts[3] = {"0", "0.0%", "0.00%"};
    for (int i = 0; i < 3; ++i) {
        x.extraRates[i] = c.extraRates[i] == 0
                              ? kZeroTexts[i]
                              : NumberText(c.extraRates[i], NumberForms::kRatioOneDecimal);
    }
}

// ---- Column texts ----

const char* CStock::GetColumnText(int column) const {
    using namespace ListCol;
    // The cases return pointers to strings kept elsewhere and copy nothing. A text is good only
    // while its string is neither changed nor destroyed, so a caller that needs it longer must
    // take a copy.
    const CFundamental& f = funda;
    switch (column) {
        case Name:
            return displayName.c_str();
        case Rank:
            return RankText(RankPosition());
        case Signal:
            return SignalGradeName(f.signalGrade);
        case Score:
            return f.Computed().scoreText.c_str();
        case Market:
            return MarketName(market);
        case Sector:
            return SectorName(sector);
        case Closing:
            return f.Texts().closingMonthText.c_str();
        // Both columns show the one price the record keeps.
        case Trade:
        case Close:
            return QuoteTexts().priceText.c_str();
        case Open:
            return QuoteTexts().openText.c_str();
        case High:
            return QuoteTexts().highText.c_str();
        case Low:
            return QuoteTexts().lowText.c_str();
        case Change:
            return QuoteTexts().changeText.c_str();
        case Ratio:
            return RatioTexts().changeRatioText.c_str();
        case RatioM:
            return RatioTexts().rangeRatioText.c_str();
        // The two limit prices are kept with the alarm and not with the quote, like the base and
        // target prices further down.
        case StopH:
            return alarm.GetText(CAlarm::kTextStopHigh).c_str();
        case StopL:
            return alarm.GetText(CAlarm::kTextStopLow).c_str();
        // The candle and monthly rates come from the chart statistics, so FormatRatios makes their
        // texts, although they stand among ratios that RatioTexts supplies.
        case YosenRatio:
            return ChartTexts().upCandleRate.c_str();
        case InsenRatio:
            return ChartTexts().downCandleRate.c_str();
        case UHide:
            return RatioTexts().upperShadowText.c_str();
        case YosenM:
            return ChartTexts().monthlyUpRate.c_str();
        case RatioS:
            return RatioTexts().openRatioText.c_str();
        case RatioT:
            return RatioTexts().highRatioText.c_str();
        // The letters are easy to confuse: RatioT and RatioB show highRatio and lowRatio, while
        // RatioH and RatioL show highPrevRatio and lowPrevRatio.
        case RatioB:
            return RatioTexts().lowRatioText.c_str();
        case RatioH:
            return RatioTexts().highPrevRatioText.c_str();
        case RatioL:
            return RatioTexts().lowPrevRatioText.c_str();
        case Volume:
            return QuoteTexts().volumeText.c_str();
        case UnitVol:
            return f.Computed().volumeUnitsText.c_str();
        case VRatio:
            return f.Computed().turnoverRatioText.c_str();
        case Baibai:
            return f.Computed().turnoverValueText.c_str();
        case Time:
            // A record in error shows its error text in place of the time; once the flag is
            // cleared the time text is back.
            return HasFlag(StockFlag::kError) ? errorText.c_str() : timeText.c_str();
        case Ask:
            return QuoteTexts().askText.c_str();
        case Bid:
            return QuoteTexts().bidText.c_str();
        case Comment:
            // An empty memo would leave the cell blank, so it reads "---" like other missing
            // values.
            return memo.empty() ? kNone : memo.c_str();
        case Unit:
            return f.Texts().tradingUnitText.c_str();
        case UnitPrice:
            return f.Computed().unitAmountText.c_str();
        case AllStocks:
            return f.Texts().sharesText.c_str();
        case TotalPrice:
            return f.Computed().marketValueText.c_str();
        case Junsisan:
            return f.Texts().netAssetsText.c_str();
        case Div:
            return f.Texts().dividendText.c_str();
        case DivProfit:
            return f.Computed().yieldText.c_str();
        case Yutai:
            return BenefitName(benefit);
        case PublicDate:
            return listingDateText.c_str();
        case Employees:
        case AveIncome:
        case AveAge:
        case OverSeas:
            return kNone;  // no source fills them
        case Seiko:
            return f.Computed().payoutText.c_str();
        case Kakuzuke:
            return DividendGradeName(f.dividendGrade);
        case APS:
            return f.Computed().assetsPerShareText.c_str();
        case LPS:
            return f.Computed().liabilitiesPerShareText.c_str();
        case BPS:
            return f.Texts().bpsText.c_str();
        case Shihon:
            return f.Texts().equityRatioText.c_str();
        case Lever:
            return f.Computed().leverageText.c_str();
        case EPS:
            return f.Texts().epsText.c_str();
        case PBR:
            return f.Computed().pbrText.c_str();
        case PER:
            return f.Computed().perText.c_str();
        case MIX:
            return f.Computed().mixText.c_str();
        case ROA:
            return f.Computed().roaText.c_str();
        case ROE:
            return f.Computed().roeText.c_str();
        case BasisDate:
            return alarm.GetText(CAlarm::kTextBaseDate).c_str();
        case Basis:
            return alarm.GetText(CAlarm::kTextBasePrice).c_str();
        case BsRatio:
            return alarm.GetText(CAlarm::kTextBaseDistance).c_str();
        case TargetSell:
            return alarm.GetText(CAlarm::kTextUpperTarget).c_str();
        case SellRatio:
            return alarm.GetText(CAlarm::kTextUpperDistance).c_str();
        case TargetBuy:
            return alarm.GetText(CAlarm::kTextLowerTarget).c_str();
        case BuyRatio:
            return alarm.GetText(CAlarm::kTextLowerDistance).c_str();
        case Jogen:
            return f.Computed().upperLimitPriceText.c_str();
        case SpareUp:
            return f.Computed().upperAlphaText.c_str();
        case Riron:
            return f.Computed().theoreticalPriceText.c_str();
        case SpareMid:
            return f.Computed().alphaText.c_str();
        case ValueSh:
            return f.Computed().assetValueText.c_str();
        case ValueJi:
            return f.Computed().businessValueText.c_str();
        case JiRatio:
            return f.Computed().businessRatioText.c_str();
        case Risk:
            return RiskName(f.riskLevel);
        case Hyouka:
            return f.Computed().discountRateText.c_str();
        case Sindan:
            return ValuationName(f.valuationLevel);
        case Tosan:
            return f.Computed().bankruptcyText.c_str();
        case Wariyasu:
            return RatingName(f.wariyasu);
        case Anzen:
            return RatingName(f.anzen);
        case Syuueki:
            return RatingName(f.syuueki);
        case Seicho:
            return RatingName(f.seicho);
        // The qualified name takes the column constant, whatever else Scale may mean inside a
        // member function.
        case ListCol::Scale:
            return RatingName(f.scale);
        case Difficul:
            return DifficultyName(f.difficultyGrade);
        // The Hold columns read the open totals, and the matching columns from BuyAvg on read
        // allTotals. BuyNum and SellNum have no such split and show the share counts of the whole
        // position.
        case HoldBuyAvg:
            return Positions().openTotalTexts.avgBuy.c_str();
        case HoldSellAvg:
            return Positions().openTotalTexts.avgSell.c_str();
        case BuyNum:
            return Positions().boughtSharesText.c_str();
        case SellNum:
            return Positions().soldSharesText.c_str();
        case HoldNum:
            return Positions().openTotalTexts.shares.c_str();
        case HoldHyoka:
            return Positions().openTotalTexts.valuation.c_str();
        case HoldJunson:
            return Positions().openTotalTexts.netProfit.c_str();
        case HoldFee:
            return Positions().openTotalTexts.fee.c_str();
        case HoldTax:
            return Positions().openTotalTexts.tax.c_str();
        case HoldSoneki:
            return Positions().openTotalTexts.profit.c_str();
        case HoldProfit:
            return Positions().openTotalTexts.profitRatio.c_str();
        case BuyAvg:
            return Positions().allTotalTexts.avgBuy.c_str();
        case SellAvg:
            return Positions().allTotalTexts.avgSell.c_str();
        case AllNum:
            return Positions().allTotalTexts.shares.c_str();
        case AllHyoka:
            return Positions().allTotalTexts.valuation.c_str();
        case AllJunson:
            return Positions().allTotalTexts.netProfit.c_str();
        case AllFee:
            return Positions().allTotalTexts.fee.c_str();
        case AllTax:
            return Positions().allTotalTexts.tax.c_str();
        case AllSoneki:
            return Positions().allTotalTexts.profit.c_str();
        case AllProfit:
            return Positions().allTotalTexts.profitRatio.c_str();
        case ReleaseGetuji:
        case Sche:
        case Hosei:
        case Monthly:
        case Zenten:
        case Kisonten:
        case Zenten2:
        case Kisonten2:
            // The eight columns index the array by their distance from ReleaseGetuji, so their ids
            // must stay consecutive and in the order of reportTexts. One inserted among them would
            // shift the texts of those after it.
            return Report().reportTexts[column - ReleaseGetuji].c_str();
        case SectorG:
            // The group is kept as a number in the report and named on each call, while the sector
            // name next to it is a stored text.
            return ReportSectorGroupName(Report().report[4]);
        case SecName:
            return Report().reportSectorText.c_str();
        case Quater:
            return f.quarterText.c_str();
        case ReleaseDate:
            return f.periodDateText.c_str();
        // From here to Vector the texts are those FormatRatios stored, so they are as old as its
        // last run.
        case AIScore:
            return ChartTexts().score10y.c_str();
        case AIAttri:
            return ChartTexts().conditionCount.c_str();
        case GrowthCt:
            return ChartTexts().theoryIncreaseCount.c_str();
        case ZohaiCt:
            return ChartTexts().dividendIncreaseCount.c_str();
        case KabuBai:
            return ChartTexts().priceMultiple.c_str();
        case RironBai:
            return ChartTexts().theoryMultiple.c_str();
        case RironNew:
            return ChartTexts().latestTheoryRate.c_str();
        case SokanAll:
            return ChartTexts().correlation.c_str();
        case AlphaAVG:
            return ChartTexts().averageAlpha.c_str();
        case Vector:
            return ChartTexts().signRate.c_str();
        case Correct:
            return f.correctionText.c_str();
        case Zosyu:
            return f.salesGrowthText.c_str();
        case Zoeki:
            return f.profitGrowthText.c_str();
        case Progress:
            return f.progressText.c_str();
        default:
            // News, the closing date, the position columns of the row records, the history
            // columns, Dummy and every index outside the table.
            return kNone;
    }
}
