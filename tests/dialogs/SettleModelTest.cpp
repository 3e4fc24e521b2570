// The settle dialog's model: the amount it shows by kind, plan and tax type, the details
// round trip, and what OK hands back.
#include <gtest/gtest.h>

#include <string>

#include "data/common/Helpers.h"
#include "data/money/Calc.h"
#include "data/money/DocSec.h"
#include "data/settings/RegData.h"
#include "dialogs/core/SettleModel.h"
#include "tests/doc/QuoDocFakes.h"

using namespace quodoctest;
using S = CSettleModel;

namespace {

class SettleModelTest : public QuoDocFixture {
protected:
    void SetUp() override {
        QuoDocFixture::SetUp();
        doc_ = StartedDoc();
        access_ = std::make_unique<CQuoDocTrade>(*doc_);
    }
    // A cash buy of 1000 shares at 1000.0 yen settled at 1100.0 yen.
    CSettleModel Opened(int kind) {
        CSettleModel m(*access_);
        m.kind = kind;
        m.positionPrice = 10000;
        m.settlePrice = 11000;
        m.sharesHeld = m.settleShares = 1000;
        m.planIndex = 0;
        m.taxTypeIndex = 10;  // 申告(20.315%): no tax withheld
        m.date = {2026, 12, 17};
        m.settlement.fixedFeeFlag = 1;
        m.settlement.fixedFee = 1000;
        m.settlement.SyohiZei = 10000;
        m.Init();
        return m;
    }
    std::unique_ptr<CQuoDoc> doc_;
    std::unique_ptr<CQuoDocTrade> access_;
};

}  // namespace

TEST_F(SettleModelTest, TheAmountFollowsPriceSharesKindAndTaxType) {
    CSettleModel m = Opened(1);
    // 1,100,000 less the fee 1,000 and its tax 100.
    EXPECT_EQ(m.Fields().Text(S::kAmount), "1,098,900");
    // A withholding type sets its rate and the gains tax comes off.
    m.OnTaxTypeChange(9);
    EXPECT_EQ(m.settlement.JotoZei2, 20315);
    const int64_t net = CCalc::ProfitLoss(10000, 11000, 1000, 8, &m.settlement);
    EXPECT_EQ(m.Fields().Text(S::kAmount), SignedThousandsText(net));
    EXPECT_LT(net, 1098900);
    // A declared type leaves the rate.
    m.OnTaxTypeChange(7);
    EXPECT_EQ(m.settlement.JotoZei2, 20315);

    for (const char* zero : {"0", "", "---"}) {
        m.Fields().SetText(S::kSettlePrice, zero);
        m.OnFieldChange();
        EXPECT_EQ(m.Fields().Text(S::kAmount), "---") << zero;
    }
    m.Fields().SetText(S::kSettlePrice, "11000");
    m.Fields().SetText(S::kShares, "0");
    m.OnFieldChange();
    EXPECT_EQ(m.Fields().Text(S::kAmount), "---");

    // A short sale shows the cost of buying back.
    CSettleModel shortSale = Opened(3);
    EXPECT_EQ(shortSale.Fields().Text(S::kPriceLabel), "売値:");
    EXPECT_EQ(shortSale.Fields().Text(S::kAmount), "-1,101,100");
}

TEST_F(SettleModelTest, PlanChangesMarkTheSettlementPlanOwn) {
    CSettleModel m = Opened(1);
    m.openingPlanIndex = 0;
    m.OnPlanChange(0);
    EXPECT_EQ(m.planIndex, 0);
    EXPECT_EQ(m.settlement.fees, doc_->FeePlans().GetFees(0));
    EXPECT_EQ(m.settlement.ownPlan, 1);
    EXPECT_EQ(m.opening.fees, doc_->FeePlans().GetFees(0));
    // An index past the plans prices with the built-in plan.
    m.OnPlanChange(99);
    EXPECT_EQ(m.settlement.fees, doc_->FeePlans().GetFees(0));
}

// The details edit the position's buy and sell sides: a short sale's buy side is the
// settlement snapshot. Cancel keeps them.
TEST_F(SettleModelTest, DetailsEditThePositionsSides) {
    CSettleModel m = Opened(3);
    m.opening.JotoZei = 777;
    CTaxFeeModel details = m.DetailsModel();
    EXPECT_TRUE(details.buySection && details.sellSection);
    EXPECT_EQ(details.buy.fixedFee, 1000);
    EXPECT_EQ(details.sell.JotoZei, 777);
    details.buy.fixedFee = 2000;
    m.OnDetailsClosed(details, false);
    EXPECT_EQ(m.settlement.fixedFee, 1000);
    m.OnDetailsClosed(details, true);
    EXPECT_EQ(m.settlement.fixedFee, 2000);
    EXPECT_EQ(m.Fields().Text(S::kAmount), "-1,102,200");
}

TEST_F(SettleModelTest, OkNormalisesSharesDatesAndComment) {
    struct Case {
        const char *shares, *year, *month, *day;
        int wantShares;
        DateParts wantDate;
    } cases[] = {
        {"400", "2026", "12", "17", 400, {2026, 12, 17}},
        {"1000", "2099", "1", "31", 1000, {2099, 1, 31}},
        {"1500", "1899", "13", "0", 0, {0, 0, 0}},
        {"-1", "2026", "2", "32", 0, {2026, 2, 0}},
        {"abc", "", "12", "1", 0, {0, 12, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shares);
        CSettleModel m = Opened(1);
        m.Fields().SetText(S::kShares, c.shares);
        m.Fields().SetText(S::kYear, c.year);
        m.Fields().SetText(S::kMonth, c.month);
        m.Fields().SetText(S::kDay, c.day);
        m.Fields().SetText(S::kComment, std::string(130, 'x'));
        m.Fields().SetState(S::kAccount, 2);
        m.OnOK();
        EXPECT_EQ(m.settleShares, c.wantShares);
        EXPECT_EQ(m.date.year, c.wantDate.year);
        EXPECT_EQ(m.date.month, c.wantDate.month);
        EXPECT_EQ(m.date.day, c.wantDate.day);
        EXPECT_EQ(m.comment.size(), 127u);
        EXPECT_EQ(m.settlePrice, 11000);
        EXPECT_EQ(m.accountIndex, 2);
        EXPECT_EQ(doc_->Settings().GetFolder(), 2);
    }
}
