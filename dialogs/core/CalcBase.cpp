/*
 * Stores each user edit before calling the derived handler, which can then read the new value from
 * the fields, and loads the tax type and fee snapshots the computations start from.
 */
#include "dialogs/core/CalcBase.h"

#include <climits>

#include "data/common/NumberTexts.h"
#include "data/money/DocSec.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "data/stock/StockNames.h"

namespace calc {

int ReadUnsigned(std::string_view text) {
    const uint32_t value = FieldUnsigned(text);
    // Tested before the cast: 3000000000 fits uint32_t but not int and reads 0, while 2147483647
    // passes.
    return value <= INT_MAX ? static_cast<int>(value) : 0;
}

std::string PercentText(int64_t permyriad) {
    return NumberText(permyriad, NumberForms::kRatio);
}

}  // namespace calc

CCalcBase::CCalcBase(CRegData& settings, CDocSec& plans) : settings_(settings), plans_(plans) {}

void CCalcBase::Change(int id, std::string_view text) {
    fields_.SetText(id, std::string(text));
    OnChange(id);
}

void CCalcBase::ChangeState(int id, int state) {
    fields_.SetState(id, state);
    OnChange(id);
}

void CCalcBase::InitBase() {
    taxType_ = settings_.GetTaxType();
    std::string planName;
    settings_.GetFee(planName, 260);
    // Buy and sell start from the same plan; a calculator may replace either snapshot afterwards.
    CFees* plan = plans_.FindFees(planName);
    buy_.Load(plan, 1);
    sell_.Load(plan, 1);
}

void CCalcBase::SetHeading(const CStock& stock) {
    SetText(calc::kHeading, stock.displayName + " (" + MarketName(stock.market) + ")");
    SetText(calc::kSector, std::string("【") + SectorName(stock.sector) + "】");
}
