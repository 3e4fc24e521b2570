/*
 * Carries the options' side effects to the document, its update engine, portfolio and list, and to
 * the main frame. Each call first tests the pointers or the callback it needs and otherwise does
 * nothing or returns an empty value, 0 or -1, so the options can be saved with no document. Plan
 * indexes count within the document's plan set, so FindFeePlan's result can go straight to
 * FeePlanName or ReloadTaxes.
 */
#include "dialogs/core/OptionsEffects.h"

#include "data/money/DocSec.h"
#include "data/money/Fees.h"
#include "doc/QuoDoc.h"

CDocOptionsEffects::CDocOptionsEffects(CQuoDoc* document, IMainFrame* frame)
    : document_(document), frame_(frame) {}

void CDocOptionsEffects::ArmAutoUpdateTimer() {
    if (frame_ != nullptr) frame_->ArmAutoUpdateTimer();
}

void CDocOptionsEffects::CloseChartSessions() {
    if (document_ != nullptr) document_->UpdateEngine().ResetChartSessions();
}

void CDocOptionsEffects::CloseQuoteSessions() {
    if (document_ != nullptr) document_->UpdateEngine().ResetQuoteSessions();
}

void CDocOptionsEffects::RefreshAlarms() {
    if (document_ != nullptr) document_->Universe().RefreshAlarms();
}

uint32_t CDocOptionsEffects::RememberedListSheet() const {
    // A missing tree view counts as kind -1, and a negative kind gives 0 without asking the query.
    if (document_ == nullptr || document_->ListView() == nullptr || !listSheet_) return 0;
    const ITreeView* tree = document_->TreeView();
    const int kind = tree != nullptr ? tree->CurrentKind() : -1;
    return kind >= 0 ? listSheet_(kind) : 0;
}

void CDocOptionsEffects::RefreshListRows() {
    if (document_ != nullptr && document_->ListView() != nullptr)
        document_->ListView()->RefreshAllRows(true);
}

void CDocOptionsEffects::RefreshExtractOptions() {
    if (refreshExtract_) refreshExtract_();
}

std::vector<std::string> CDocOptionsEffects::FeePlanNames() const {
    std::vector<std::string> names;
    if (document_ == nullptr) return names;
    const CDocSec& plans = document_->FeePlans();
    for (int i = 0; i < plans.Count(); ++i) names.push_back(plans.GetFees(i)->Name());
    return names;
}

int CDocOptionsEffects::FindFeePlan(const std::string& name) const {
    // Without a document the answer is -1; otherwise an unknown name gives the built-in plan's
    // index.
    if (document_ == nullptr) return -1;
    return document_->FeePlans().FindFees(name)->Index();
}

std::string CDocOptionsEffects::FeePlanName(int index) const {
    if (document_ == nullptr) return {};
    return document_->FeePlans().GetFees(index)->Name();
}

void CDocOptionsEffects::ReloadTaxes(int index) {
    if (document_ == nullptr) return;
    document_->Portfolio().ReloadTaxes(document_->FeePlans().GetFees(index));
}
