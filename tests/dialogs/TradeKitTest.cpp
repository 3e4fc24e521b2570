// The trading dialogs' shared kit: number fields, texts, date parts, plan names, comment cuts,
// the stock finder, and the tax-and-fee dialog's model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/money/DocSec.h"
#include "data/stock/Stock.h"
#include "dialogs/core/TaxFeeModel.h"
#include "dialogs/core/TradeKit.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "tests/doc/QuoDocFakes.h"

// FieldUnsigned and FieldSigned turn a refused text into 0, while FieldInteger gives an empty
// optional, so a caller that must tell bad input from a number needs the last one. Spaces around
// the digits are accepted, but trailing letters and thousands commas are not. A sign is read by
// the signed readers alone: "+7" is 7 signed and 0 unsigned.
TEST(TradeKit, NumberFieldsReadTheWholeTextOrZero) {
    struct Case {
        const char* text;
        uint32_t unsignedValue;
        int signedValue;
        // Follows the int range, not the unsigned one: 4294967295 reads as unsigned but has no
        // integer value.
        bool isInteger;
    } cases[] = {
        {"1234", 1234, 1234, true},
        {"  42 ", 42, 42, true},
        {"-5000", 0, -5000, true},
        {"+7", 0, 7, true},
        {"---", 0, 0, false},
        {"", 0, 0, false},
        {"12abc", 0, 0, false},
        {"1,000", 0, 0, false},
        {"4294967295", 4294967295u, 0, false},
        {"4294967296", 0, 0, false},
        {"2147483647", 2147483647u, 2147483647, true},
        {"-2147483649", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FieldUnsigned(c.text), c.unsignedValue);
        EXPECT_EQ(FieldSigned(c.text), c.signedValue);
        EXPECT_EQ(FieldInteger(c.text).has_value(), c.isInteger);
    }
}

TEST(TradeKit, TextsKeepTheSignAndShowDashesForZero) {
    EXPECT_EQ(AmountText(-1012650), "-1,012,650");
    EXPECT_EQ(AmountText(1086360), "1,086,360");
    EXPECT_EQ(AmountText(0), "---");
    EXPECT_EQ(NumberOrDash(0), "---");
    EXPECT_EQ(NumberOrDash(-12), "-12");
    EXPECT_EQ(TenthsText(12345), "1234.5");
    // -5 / 10 is 0 in integer arithmetic, so the sign cannot come from the whole part and must be
    // written separately.
    EXPECT_EQ(TenthsText(-5), "-0.5");
    EXPECT_EQ(TenthsText(0), "0.0");
    EXPECT_EQ(HundredthsText(-50), "-0.50");
    EXPECT_EQ(HundredthsText(123456), "1234.56");
    // An edit field shows a zero price as empty rather than as dashes, and a price without commas,
    // because the number fields refuse "1,000".
    EXPECT_EQ(PriceFieldText(0), "");
    EXPECT_EQ(PriceFieldText(10000), "10000");
}

// Years 1900 to 2099 are accepted. A part that is out of range or unreadable becomes 0 instead of
// being moved to the nearest valid value.
TEST(TradeKit, DatePartsOutsideTheirRangeAreZero) {
    struct Case {
        const char *y, *m, *d;
        DateParts want;
    } cases[] = {
        {"2026", "3", "2", {2026, 3, 2}},     {"1900", "1", "1", {1900, 1, 1}},
        {"2099", "12", "31", {2099, 12, 31}}, {"1899", "0", "32", {0, 0, 0}},
        {"2100", "13", "-1", {0, 0, 0}},      {"x", "", "---", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.y) + "/" + c.m + "/" + c.d);
        const DateParts got = ReadDateFields(c.y, c.m, c.d);
        EXPECT_EQ(got.year, c.want.year);
        EXPECT_EQ(got.month, c.want.month);
        EXPECT_EQ(got.day, c.want.day);
        // The year alone can stand for completeness because in each row the parts are either all
        // good or all bad. A row mixing the two would need its own expected value.
        EXPECT_EQ(got.IsComplete(), c.want.year != 0);
    }
}

TEST(TradeKit, TodayAndLaterDaysComeFromTheClock) {
    plat::FixedClock clock(plat::MakeLocalTime(2026, 12, 17, 10, 0));
    // The clock is installed by pointer and is a local here, so it is taken out again before the
    // test ends.
    plat::SetClockForTest(&clock);
    const DateParts today = Today();
    const DateParts later = DaysFromToday(100);
    plat::SetClockForTest(nullptr);
    EXPECT_EQ(today.year * 10000 + today.month * 100 + today.day, 20261217);
    // From 17 December, 14 days reach the 31st, January makes 45 and February 73, and the
    // remaining 27 end on 27 March 2027.
    EXPECT_EQ(later.year * 10000 + later.month * 100 + later.day, 20270327);
}

// Valid indexes run from 0 to count - 1, so 3 of 3 is already past the end. A count of 0 means the
// list is unknown, and the index is then left alone.
TEST(TradeKit, AStoredIndexPastTheListFallsToTheRoot) {
    EXPECT_EQ(EntryIndexWithin(2, 3), 2);
    EXPECT_EQ(EntryIndexWithin(3, 3), 0);
    EXPECT_EQ(EntryIndexWithin(-1, 3), 0);
    EXPECT_EQ(EntryIndexWithin(5, 0), 5) << "no list known: kept";
}

// The limit counts CP932 bytes, although the strings are held as UTF-8. 63 kanji take 126 bytes
// and a 64th would need 128, so the cut stops one byte short instead of splitting a character.
TEST(TradeKit, CommentsAreCutOnACharacterAt127Bytes) {
    const std::string ascii(200, 'a');
    EXPECT_EQ(CutComment(ascii).size(), 127u);
    std::string kanji;
    for (int i = 0; i < 70; ++i) kanji += "株";  // two CP932 bytes each
    const std::string cut = CutComment(kanji);
    EXPECT_EQ(plat::Cp932Length(cut), 126u);
    // The leading letter fills the odd byte: 1 + 63 * 2 is exactly 127 in CP932. The size compared
    // here is in UTF-8, where each of these kanji takes three bytes.
    EXPECT_EQ(CutComment("a" + kanji).size(), std::string("a").size() + 63 * 3);
    EXPECT_EQ(CutComment("メモ"), "メモ");
}

TEST(TradeKit, DialogFieldsKeepTextsStatesEnablesAndEntries) {
    // An id that was never set reads as empty text, state 0 and enabled, so a model needs to store
    // only what differs.
    CDialogFields f;
    EXPECT_EQ(f.Text(1001), "");
    EXPECT_EQ(f.State(1143), 0);
    EXPECT_TRUE(f.IsEnabled(1005));
    f.SetText(1001, "7203");
    f.SetState(1143, 2);
    f.Enable({1005, 2027}, false);
    const int before = f.Revision(1148);
    f.SetEntries(1148, {"a", "b"});
    EXPECT_EQ(f.Text(1001), "7203");
    EXPECT_EQ(f.State(1143), 2);
    EXPECT_FALSE(f.IsEnabled(1005));
    EXPECT_FALSE(f.IsEnabled(2027));
    EXPECT_EQ(f.Entries(1148), (std::vector<std::string>{"a", "b"}));
    EXPECT_NE(f.Revision(1148), before);
    // Only ids passed to Enable are listed; 1001 and 1143 got a text or a state and do not appear.
    EXPECT_EQ(f.EnableIds(), (std::vector<int>{1005, 2027}));
}

namespace {

class TradeKitDocTest : public quodoctest::QuoDocFixture {
protected:
    void SetUp() override {
        QuoDocFixture::SetUp();
        doc_ = StartedDoc();
    }
    std::unique_ptr<CQuoDoc> doc_;
};

}  // namespace

TEST_F(TradeKitDocTest, PlanNamesFollowThePlanSet) {
    const CDocSec& plans = doc_->FeePlans();
    const std::vector<std::string> names = PlanNames(plans);
    ASSERT_EQ(static_cast<int>(names.size()), plans.Count());
    EXPECT_EQ(names.front(), "旧手数料");
    EXPECT_EQ(PlanIndexOf(plans, plans.GetFees(0)), 0);
    // A null plan maps to index 0, the same answer as for the first plan, so the result alone
    // cannot tell the two apart.
    EXPECT_EQ(PlanIndexOf(plans, nullptr), 0);
}

// OnCodeChange returns whether a search ran. Below two CP932 bytes it returns false and does not
// touch the results.
TEST_F(TradeKitDocTest, TheFinderSearchesFromTwoBytesAndGivesTheRowsCode) {
    CStockFinder finder(doc_->Universe());
    EXPECT_FALSE(finder.OnCodeChange("7"));
    EXPECT_TRUE(finder.Results().empty());

    EXPECT_TRUE(finder.OnCodeChange("72"));
    ASSERT_EQ(finder.Results().size(), 1u);
    EXPECT_EQ(finder.RowTexts(), (std::vector<std::string>{"7203 トヨタ自動車"}));
    // The code comes back without the name that the row text joins to it, and a row outside the
    // list gives no value.
    EXPECT_EQ(finder.CodeOfRow(0), std::optional<std::string>("7203"));
    EXPECT_EQ(finder.CodeOfRow(1), std::nullopt);
    EXPECT_EQ(finder.CodeOfRow(-1), std::nullopt);

    // A name search; one double-byte character is two bytes already.
    EXPECT_TRUE(finder.OnCodeChange("ソ"));
    std::vector<std::string> codes;
    for (int i = 0; i < static_cast<int>(finder.Results().size()); ++i)
        codes.push_back(*finder.CodeOfRow(i));
    EXPECT_EQ(codes, (std::vector<std::string>{"6758", "9984"}));

    // One byte again leaves the list as it was.
    EXPECT_FALSE(finder.OnCodeChange("9"));
    EXPECT_EQ(finder.Results().size(), 2u);
}

namespace {

// The values go in before Init, which fills the dialog fields from them. The buy side starts with
// its fixed fee off and the sell side with it on, so both starting states are covered.
CTaxFeeModel OpenedTaxFee(bool buySection, bool sellSection) {
    CTaxFeeModel m;
    m.buySection = buySection;
    m.sellSection = sellSection;
    m.buy.SyohiZei = 8000;
    m.buy.fixedFeeFlag = 0;
    m.buy.fixedFee = 0;
    m.sell.SyohiZei = 10000;
    m.sell.JotoZei = 1050;
    m.sell.JotoZei2 = 20315;
    m.sell.TorihikiZei = 0;
    m.sell.fixedFeeFlag = 1;
    m.sell.fixedFee = 500;
    m.Init();
    return m;
}

}  // namespace

TEST(TaxFeeModel, SectionsGreyTheirRatesAndTheFixedFeeFollowsItsBox) {
    CTaxFeeModel m = OpenedTaxFee(true, false);
    const CDialogFields& f = m.Fields();
    EXPECT_EQ(f.Text(CTaxFeeModel::kBuySyohiZei), "8000");
    EXPECT_EQ(f.Text(CTaxFeeModel::kJotoZei2), "20315");
    EXPECT_EQ(f.Text(CTaxFeeModel::kSellFixedFee), "500");
    EXPECT_TRUE(f.IsEnabled(CTaxFeeModel::kBuySyohiZei));
    // These are the sell section's rate controls, all disabled because sellSection is false.
    for (int id : {2018, 1116, 3014, 2019, 1117, 3015, 2032, 1197, 3026, 2020, 1118, 3016})
        EXPECT_FALSE(f.IsEnabled(id)) << id;
    // The sell fixed-fee box works with the section disabled.
    EXPECT_TRUE(f.IsEnabled(CTaxFeeModel::kSellFixedFlag));
    EXPECT_TRUE(f.IsEnabled(CTaxFeeModel::kSellFixedFee));
    EXPECT_FALSE(f.IsEnabled(CTaxFeeModel::kBuyFixedFee));
    EXPECT_FALSE(f.IsEnabled(CTaxFeeModel::kBuyFixedFeeUnit));

    // Each handler flips its box, buy from 0 to 1 and sell from 1 to 0, and the fee and its unit
    // are enabled or disabled with it.
    m.OnBuyFixedFee();
    m.OnSellFixedFee();
    EXPECT_EQ(f.State(CTaxFeeModel::kBuyFixedFlag), 1);
    EXPECT_TRUE(f.IsEnabled(CTaxFeeModel::kBuyFixedFee));
    EXPECT_EQ(f.State(CTaxFeeModel::kSellFixedFlag), 0);
    EXPECT_FALSE(f.IsEnabled(CTaxFeeModel::kSellFixedFee));
    EXPECT_FALSE(f.IsEnabled(CTaxFeeModel::kSellFixedFeeUnit));

    CTaxFeeModel noBuy = OpenedTaxFee(false, true);
    for (int id : {2017, 1014, 3012}) EXPECT_FALSE(noBuy.Fields().IsEnabled(id)) << id;
    EXPECT_TRUE(noBuy.Fields().IsEnabled(CTaxFeeModel::kBuyFixedFlag));
}

TEST(TaxFeeModel, OkCopiesTheNineValuesBackButNeverPlans) {
    CTaxFeeModel m = OpenedTaxFee(true, true);
    CFees plan;
    // Set after Init, so the checks at the end show that OnOK leaves the plan pointer and ownPlan
    // as they were.
    m.buy.fees = &plan;
    m.buy.ownPlan = 1;
    CDialogFields& f = m.Fields();
    f.SetText(CTaxFeeModel::kBuySyohiZei, "10000");
    f.SetText(CTaxFeeModel::kBuyFixedFee, "1200");
    m.OnBuyFixedFee();
    f.SetText(CTaxFeeModel::kSellSyohiZei, "0");
    // 100000 is the highest rate accepted, and the "0" above is accepted too.
    f.SetText(CTaxFeeModel::kJotoZei, "100000");
    f.SetText(CTaxFeeModel::kJotoZei2, "15000");
    f.SetText(CTaxFeeModel::kTorihikiZei, "300");
    m.OnSellFixedFee();
    // An empty result means success; otherwise OnOK returns the id of the refused field and a
    // message.
    ASSERT_FALSE(m.OnOK());
    EXPECT_EQ(m.buy.SyohiZei, 10000);
    EXPECT_EQ(m.buy.fixedFeeFlag, 1);
    EXPECT_EQ(m.buy.fixedFee, 1200);
    EXPECT_EQ(m.sell.SyohiZei, 0);
    EXPECT_EQ(m.sell.JotoZei, 100000);
    EXPECT_EQ(m.sell.JotoZei2, 15000);
    EXPECT_EQ(m.sell.TorihikiZei, 300);
    EXPECT_EQ(m.sell.fixedFeeFlag, 0);
    // Switching the fixed fee off disables its field but keeps the amount, so 500 is still copied.
    EXPECT_EQ(m.sell.fixedFee, 500);
    EXPECT_EQ(m.buy.fees, &plan);
    EXPECT_EQ(m.buy.ownPlan, 1);
}

TEST(TaxFeeModel, ARateOutOfRangeKeepsTheDialogAndTheSnapshots) {
    struct Case {
        int id;
        const char* text;
    } cases[] = {
        {CTaxFeeModel::kBuySyohiZei, "100001"},
        {CTaxFeeModel::kTorihikiZei, "-1"},
        {CTaxFeeModel::kJotoZei2, "abc"},
        {CTaxFeeModel::kSellFixedFee, "3000000000"},  // past int: refused, not wrapped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CTaxFeeModel m = OpenedTaxFee(true, false);  // a disabled field is checked too
        // A valid edit beside the bad one: if OnOK copied values while still checking, this 1
        // could reach m.sell.
        m.Fields().SetText(CTaxFeeModel::kSellSyohiZei, "1");
        m.Fields().SetText(c.id, c.text);
        const auto problem = m.OnOK();
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->id, c.id);
        EXPECT_FALSE(problem->message.empty());
        EXPECT_EQ(m.sell.SyohiZei, 10000) << "nothing copied";
    }
}
