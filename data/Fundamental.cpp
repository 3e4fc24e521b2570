/*
 * Stores the figures of one stock and keeps the user's own figures in separate fields, so that
 * setting one kind never overwrites the other. The setters assign and do nothing more: no setter
 * triggers a recalculation. Closing month and quarter are the two inputs checked against a range,
 * and each treats a bad value differently.
 */
#include "data/Fundamental.h"

// First landing: the fields and their construction state. The computations follow.

CFundamental::CFundamental(CStock* owner) : stock(owner) {}

void CFundamental::SetEquityRatio(int value) {
    equityRatio = value;
}
void CFundamental::SetBps(int value) {
    bps = value;
}
void CFundamental::SetEps(int value) {
    eps = value;
}
void CFundamental::SetDividend(int value) {
    dividend = value;
}
void CFundamental::ParseDividend(const std::string&) {}
void CFundamental::SetShares(int64_t value) {
    shares = value;
}
void CFundamental::SetTradingUnit(int value) {
    tradingUnit = value;
}
// A month outside 1 to 12 is stored as 0, so a bad input erases an earlier month: after 3, a call
// with 13 leaves 0.
void CFundamental::SetClosingMonth(int value) {
    closingMonth = (value >= 1 && value <= 12) ? value : 0;
}
// Unlike the closing month, a quarter outside 1 to 4 is ignored and the earlier one stays: after
// 2, a call with 5 leaves 2.
void CFundamental::SetQuarter(int value) {
    if (value >= 1 && value <= 4) quarter = value;
}
void CFundamental::SetPeriodDate(int value) {
    periodDate = value;
}
void CFundamental::SetSalesGrowth(int value) {
    salesGrowth = value;
}
void CFundamental::SetProfitGrowth(int value) {
    profitGrowth = value;
}
void CFundamental::SetProgress(int value) {
    progress = value;
}
void CFundamental::ParseCorrection(const std::string&) {}
void CFundamental::SetMarketValue(int64_t value) {
    marketValue = static_cast<int32_t>(value);
}
void CFundamental::SetUserEquityRatio(int value) {
    userEquityRatio = value;
}
void CFundamental::SetUserBps(int value) {
    userBps = value;
}
void CFundamental::SetUserEps(int value) {
    userEps = value;
}
void CFundamental::SetUserDividend(int value) {
    userDividend = value;
}
void CFundamental::Recalc() {}
void CFundamental::UpdateNetAssets() {}
void CFundamental::UpdateMarketValue() {}
void CFundamental::UpdateSizeClass() {}
void CFundamental::UpdateTheoreticalPrice() {}
void CFundamental::UpdateBankruptcyRate(int, int, int) {}
void CFundamental::UpdateRatings() {}
void CFundamental::UpdateRiskFlags(int, int, int) {}
int CFundamental::SignalGrade(int) const {
    return 0;
}
int CFundamental::IsSpecialLargeCode() const {
    return 0;
}
int CFundamental::LacksFinancials() const {
    return 0;
}
// The value -1 marks a user figure as not set, so 0 counts as an override: a user dividend of 0
// with the other three at -1 gives 1.
int CFundamental::HasUserOverride() const {
    return userEquityRatio != -1 || userBps != -1 || userEps != -1 || userDividend != -1;
}
int CFundamental::IsAlarmExcluded() const {
    return 0;
}
int CFundamental::IsFinancialSector() const {
    return 0;
}
bool CFundamental::IsEquity() const {
    return false;
}
int CFundamental::Price() const {
    return 0;
}
int CFundamental::Volume() const {
    return 0;
}
int CFundamental::Market() const {
    return 0;
}
int CFundamental::Sector() const {
    return 0;
}
int CFundamental::TodayYmd() const {
    return 0;
}
bool CFundamental::PeriodBeforeToday() const {
    return false;
}
void CFundamental::WriteEquityRatioText() {}
void CFundamental::WriteBpsText() {}
void CFundamental::WriteEpsText() {}
void CFundamental::WriteDividendText() {}
