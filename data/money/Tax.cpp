/*
 * Fills a snapshot from two independent sources: the rates come from the settings store, the plan
 * arrives as a pointer, so either can be renewed without the other. The built-in plan's address
 * doubles as the mark that no plan of the user's is in use.
 */
#include "data/money/Tax.h"

#include "data/money/Fees.h"
#include "data/settings/RegData.h"

CTax::CTax() : fees(&BuiltInFees()) {}

void CTax::ReadRates() {
    CRegData& reg = TheRegData();
    SyohiZei = reg.GetSyohiZei(10000);
    TorihikiZei = reg.GetTorihikiZei(0);
    JotoZei = reg.GetJotoZei(1050);
    JotoZei2 = reg.GetJotoZei2(10000);
    fixedFeeFlag = 0;
    fixedFee = 0;
}

void CTax::Load(CFees* plan, int own) {
    ReadRates();
    Set(plan, own);
}

void CTax::Reload() {
    ReadRates();
}

void CTax::Set(CFees* plan, int own) {
    ownPlan = own;
    if (plan != nullptr) {
        fees = plan;
        missingPlan_.clear();
    }
}

void CTax::KeepMissingPlanName(const std::string& name) {
    fees = &BuiltInFees();
    missingPlan_ = name;
}

std::string CTax::PlanName() const {
    if (fees != nullptr && fees != &BuiltInFees()) return fees->Name();
    return missingPlan_.empty() ? BuiltInFees().Name() : missingPlan_;
}
