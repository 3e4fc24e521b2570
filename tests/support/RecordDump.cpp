/*
 * Turns a stock record into one labelled text, so that two records can be compared as plain
 * strings. DumpRecord feeds the fields into a local Dump, which appends them to a single string:
 * first the record's own values, then its fundamentals, its alarm and last its list columns.
 * DumpUniverse joins these texts for a whole document. The order is part of the result, since some
 * labels repeat and such a value is told apart by its place alone. This code takes no lock, so the
 * caller has to keep writers away from the records meanwhile.
 */
#include "RecordDump.h"

#include <string>

#include "data/lists/ListColumn.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"

namespace testenv {

namespace {

// Collects the pairs in one growing string. Both call operators return the object itself, so
// fields can be chained in one statement: ("open", 5)("high", 7) leaves open=5 high=7, with a
// space after each pair.
class Dump {
public:
    // Takes the numbers; narrower integer types widen to long long, so one overload serves them
    // and a negative value keeps its sign.
    Dump& operator()(const char* name, long long value) {
        out_ += name;
        out_ += '=';
        out_ += std::to_string(value);
        out_ += ' ';
        return *this;
    }
    // The quotes set the text off, so an empty one shows as memo='' and blanks at either end stay
    // visible. The text goes in as it is; quotes inside it are not escaped.
    Dump& operator()(const char* name, const std::string& text) {
        out_ += name;
        out_ += "='";
        out_ += text;
        out_ += "' ";
        return *this;
    }
    // Moves the string out instead of copying it, so it is the last call on a Dump: what the
    // object holds afterwards must not be relied on.
    std::string Take() { return std::move(out_); }

private:
    std::string out_;
};

}  // namespace

// A field takes part in a comparison only if it is listed in this function, so a field added to
// the record needs its entry here too. Empty texts and zero values are written like others, which
// keeps the positions the same from record to record.
std::string DumpRecord(const CStock& s) {
    Dump d;
    // The record number is part of the text, so two records with equal values but different
    // numbers give different dumps.
    d("record", s.recordNumber)("code", s.code)("market", s.market)("sector", s.sector);
    d("flags", s.Flags())("rank", s.RankPosition())("errorCode", s.errorCode);
    d("watchFolder", s.watchFolder);
    d("price", s.price)("open", s.open)("high", s.high)("low", s.low)("change", s.change);
    d("changeRatio", s.changeRatio)("gapRatio", s.gapRatio)("highPrevRatio", s.highPrevRatio);
    d("lowPrevRatio", s.lowPrevRatio)("rangeRatio", s.rangeRatio)("openRatio", s.openRatio);
    d("lowRatio", s.lowRatio)("highRatio", s.highRatio)("upperShadow", s.upperShadowRatio);
    d("askRatio", s.askRatio)("bidRatio", s.bidRatio)("volume", s.volume);
    d("prevClose", s.prevClose)("ask", s.ask)("bid", s.bid);
    d("displayName", s.displayName)("name", s.name);
    d("priceText", s.QuoteTexts().priceText)("shortPriceText", s.QuoteTexts().shortPriceText)(
        "openText", s.QuoteTexts().openText);
    d("highText", s.QuoteTexts().highText)("lowText", s.QuoteTexts().lowText)(
        "changeText", s.QuoteTexts().changeText);
    d("volumeText", s.QuoteTexts().volumeText)("timeText", s.timeText);
    d("listingDate", s.listingDate)("benefit", s.benefit)("benefitText", s.benefitText);
    d("listingDateText", s.listingDateText)("errorText", s.errorText);
    d("askText", s.QuoteTexts().askText)("bidText", s.QuoteTexts().bidText)("memo", s.memo);
    // The numbers behind these texts are dumped above as well, so a text that was not rebuilt
    // after its number changed shows up as a difference. The const reference avoids a copy here,
    // and would also keep a returned temporary alive to the end of the function.
    const CStock::QuoteRatioTexts& r = s.RatioTexts();
    d("changeRatioText", r.changeRatioText)("highPrevRatioText", r.highPrevRatioText);
    d("lowPrevRatioText", r.lowPrevRatioText)("rangeRatioText", r.rangeRatioText);
    d("openRatioText", r.openRatioText)("lowRatioText", r.lowRatioText);
    d("highRatioText", r.highRatioText)("upperShadowText", r.upperShadowText);
    d("gapRatioText", r.gapRatioText);

    // Several values come in pairs, such as assetValue and assetValueUser or bps and userBps. Both
    // sides are written, so a difference in just one of them is seen.
    const CFundamental& f = s.funda;
    d("wariyasu", f.wariyasu)("anzen", f.anzen)("syuueki", f.syuueki)("seicho", f.seicho);
    d("score", f.score)("scoreGrade", f.scoreGrade)("bankruptcyRate", f.bankruptcyRate);
    d("bankruptcyRounded", f.bankruptcyRounded)("sizeReduction", f.sizeReduction);
    d("bankruptcyGrade", f.bankruptcyGrade)("pbrLevel", f.pbrLevel);
    d("marketValueLevel", f.marketValueLevel)("priceLevel", f.priceLevel);
    d("equityLevel", f.equityLevel)("netAssetsLevel", f.netAssetsLevel);
    d("profitLevel", f.profitLevel)("riskBankruptcy", f.riskBankruptcy)("riskPbr", f.riskPbr);
    d("riskEquity", f.riskEquity)("riskSize", f.riskSize)("riskProfit", f.riskProfit);
    d("riskPayout", f.riskPayout)("riskMax", f.riskMax)("assetValue", f.assetValue);
    d("businessValue", f.businessValue)("upperBusinessValue", f.upperBusinessValue);
    d("theoreticalPrice", f.theoreticalPrice)("upperLimitPrice", f.upperLimitPrice);
    d("assetValueUser", f.assetValueUser)("businessValueUser", f.businessValueUser);
    d("upperBusinessValueUser", f.upperBusinessValueUser);
    d("theoreticalPriceUser", f.theoreticalPriceUser);
    d("upperLimitPriceUser", f.upperLimitPriceUser)("discountRate", f.discountRate);
    d("downloadedDiscountRate", f.downloadedDiscountRate)("riskLevel", f.riskLevel);
    d("valuationLevel", f.valuationLevel)("discountAmount", f.discountAmount);
    d("theoreticalMarketValue", f.theoreticalMarketValue)("quarter", f.quarter);
    d("periodDate", f.periodDate)("correction", f.correction)("salesGrowth", f.salesGrowth);
    d("profitGrowth", f.profitGrowth)("progress", f.progress)("alphaGap", f.alphaGap);
    d("upperAlphaGap", f.upperAlphaGap)("alpha", f.alpha)("upperAlpha", f.upperAlpha);
    d("businessRatio", f.businessRatio)("equityRatio", f.equityRatio);
    d("userEquityRatio", f.userEquityRatio)("leverage", f.leverage);
    d("closingMonth", f.closingMonth)("tradingUnit", f.tradingUnit)("unitAmount", f.unitAmount);
    d("volumeUnits", f.volumeUnits)("shares", f.shares)("turnoverValue", f.turnoverValue);
    d("scale", f.scale)("sizeRank", f.sizeRank)("marketValue", f.marketValue);
    d("marketValueOku", f.marketValueOku)("netAssets", f.netAssets);
    d("turnoverRatio", f.turnoverRatio)("signalGrade", f.signalGrade)("valueBits", f.valueBits);
    d("totalAssetsPerShare", f.totalAssetsPerShare);
    d("liabilitiesPerShare", f.liabilitiesPerShare)("bps", f.bps)("userBps", f.userBps);
    d("pbr", f.pbr)("eps", f.eps)("userEps", f.userEps)("per", f.per)("roe", f.roe);
    d("roa", f.roa)("mix", f.mix)("dividend", f.dividend)("userDividend", f.userDividend);
    d("dividendInUse", f.dividendInUse)("dividendYield", f.dividendYield);
    d("payoutRatio", f.payoutRatio)("dividendToBps", f.dividendToBps);
    d("yieldGrade", f.yieldGrade)("dividendIncreaseGrade", f.dividendIncreaseGrade);
    d("dividendGrade", f.dividendGrade)("difficultyGrade", f.difficultyGrade);
    d("equityRatioText", f.Texts().equityRatioText)("closingMonthText", f.Texts().closingMonthText);
    d("tradingUnitText", f.Texts().tradingUnitText)("sharesText", f.Texts().sharesText);
    d("netAssetsText", f.Texts().netAssetsText)("bpsText", f.Texts().bpsText)("epsText",
                                                                              f.Texts().epsText);
    d("dividendText", f.Texts().dividendText)("quarterText", f.quarterText);
    d("periodDateText", f.periodDateText)("correctionText", f.correctionText);
    d("salesGrowthText", f.salesGrowthText)("profitGrowthText", f.profitGrowthText);
    d("progressText", f.progressText);
    const CFundamental::ComputedTexts& c = f.Computed();
    // The list holds addresses, so the strings are not copied into it. Its entries share the label
    // "computed": to find which one differs, count from scoreText, the first, to payoutText, the
    // last. Moving an entry changes the dump.
    for (const std::string* t : {&c.scoreText,
                                 &c.bankruptcyText,
                                 &c.assetValueText,
                                 &c.businessValueText,
                                 &c.upperLimitPriceText,
                                 &c.theoreticalPriceText,
                                 &c.businessRatioText,
                                 &c.discountRateText,
                                 &c.alphaText,
                                 &c.upperAlphaText,
                                 &c.alphaGapText,
                                 &c.upperAlphaGapText,
                                 &c.leverageText,
                                 &c.unitAmountText,
                                 &c.volumeUnitsText,
                                 &c.turnoverValueText,
                                 &c.marketValueText,
                                 &c.turnoverRatioText,
                                 &c.assetsPerShareText,
                                 &c.liabilitiesPerShareText,
                                 &c.pbrText,
                                 &c.perText,
                                 &c.roeText,
                                 &c.roaText,
                                 &c.mixText,
                                 &c.yieldText,
                                 &c.payoutText})
        d("computed", *t);

    const CAlarm& a = s.alarm;
    d("lowerTarget", a.LowerTarget())("upperTarget", a.UpperTarget());
    d("basePrice", a.BasePrice())("baseYear", a.BaseYear())("baseMonth", a.BaseMonth());
    d("baseDay", a.BaseDay())("lowerDistance", a.LowerDistance());
    d("upperDistance", a.UpperDistance())("baseDistance", a.BaseDistance());
    d("limitWidth", a.LimitWidth())("stopHigh", a.StopHigh())("stopLow", a.StopLow());
    d("ratioThreshold", a.RatioThreshold())("bandWidth", a.BandWidth());
    d("bandUpper", a.BandUpper())("bandLower", a.BandLower())("signal", a.Signal());
    // Walks the text kinds by number from 0 to kTextCount - 1, which relies on the enumerators of
    // CAlarm::Text covering that range. These entries also share one label and are told apart by
    // their order.
    for (int t = 0; t < CAlarm::kTextCount; ++t)
        d("alarmText", a.GetText(static_cast<CAlarm::Text>(t)));

    for (int column = 0; column < kListColumnCount; ++column) d("column", s.GetColumnText(column));
    return d.Take();
}

// Follows the order of doc.Stocks(), so the same records in another order give another text. An
// empty document gives an empty string.
std::string DumpUniverse(const CDocCom& doc) {
    std::string out;
    for (const CStock* s : doc.Stocks()) {
        out += DumpRecord(*s);
        out += '\n';
    }
    return out;
}

}  // namespace testenv
