/*
 * Holds what the colour dialog shows and passes each valid choice on. OnInitDialog copies the
 * stored settings into members, replacing values out of range; the handlers then update the member
 * and the stored value together. Schemes are written to the settings here, while background,
 * stripes and shadow go through the chart view.
 */
#include "dialogs/core/ChartColorModel.h"

#include "data/settings/RegData.h"
#include "doc/ViewInterfaces.h"

namespace {

bool IsKind(int kind) {
    return kind >= 1 && kind <= 3;
}

bool IsScheme(int scheme) {
    return scheme >= 0 && scheme < chartcolor::kSchemeCount;
}

}  // namespace

// The position in this list is the scheme number kept in the settings, so reordering entries would
// change what stored numbers mean.
const std::array<const char*, chartcolor::kSchemeCount>& chartcolor::SchemeNames() {
    static const std::array<const char*, kSchemeCount> names = {
        "[パステル]　緑・赤・青",   "[パステル]　赤・青・緑",   "[パステル]　白・青・緑",
        "[パステル]　白・青・青",   "[カラフル]　緑・赤・青",   "[カラフル]　赤・青・緑",
        "[カラフル]　白・青・緑",   "[カラフル]　白・青・青",   "[メタリック]　緑・赤・青",
        "[メタリック]　赤・青・緑", "[メタリック]　白・青・緑", "[メタリック]　白・青・青",
        "[ネオン]　緑・赤・青",     "[ネオン]　赤・青・緑",     "[ネオン]　白・青・緑",
        "[ネオン]　白・青・青",     "[シンプル]　緑・赤・青",   "[シンプル]　赤・青・緑",
        "[シンプル]　白・青・緑",   "[シンプル]　白・青・青",   "[純色]　白・黒・青",
        "[純色]　赤・青・緑",       "[純色]　赤・黒・青",       "[純色]　白・青・青",
    };
    return names;
}

void CChartColorModel::OnInitDialog() {
    const int back = settings_.GetChartBackColor();
    back_ = back >= 0 && back <= 3 ? back : 0;
    const int stripe = settings_.GetChartStripe();
    stripe_ = stripe >= 0 && stripe <= 2 ? stripe : 1;
    shadow_ = settings_.GetChartShadow() != 0;
    const int stored[] = {settings_.GetDailyColor(), settings_.GetWeeklyColor(),
                          settings_.GetMonthlyColor()};
    // An unknown scheme becomes -1 in the member alone; the stored value is not corrected.
    for (int i = 0; i < 3; ++i) schemes_[i] = IsScheme(stored[i]) ? stored[i] : -1;
}

int CChartColorModel::Scheme(int kind) const {
    return IsKind(kind) ? schemes_[kind - 1] : -1;
}

// Needs kind 1-3, as it indexes schemes_ unchecked: OnSchemeChange tests it first and OnReset
// loops over 1-3.
void CChartColorModel::StoreScheme(int kind, int scheme) {
    schemes_[kind - 1] = scheme;
    switch (kind) {
        case 1:
            settings_.SetDailyColor(scheme);
            break;
        case 2:
            settings_.SetWeeklyColor(scheme);
            break;
        case 3:
            settings_.SetMonthlyColor(scheme);
            break;
    }
}

void CChartColorModel::OnSchemeChange(int kind, int scheme) {
    if (!IsKind(kind) || !IsScheme(scheme)) return;
    // RecolorKind receives the kind but no scheme, so the scheme is stored before that call.
    chart_.SelectTab(kind);  // the chart of that period in front, in its new colours
    StoreScheme(kind, scheme);
    chart_.RecolorKind(kind);
}

void CChartColorModel::OnBackColor(int back) {
    if (back < 0 || back > 3) return;
    back_ = back;
    chart_.SetChartBackColor(back);
}

void CChartColorModel::OnStripe(int stripe) {
    if (stripe < 0 || stripe > 2) return;
    stripe_ = stripe;
    chart_.SetChartStripe(stripe);
}

void CChartColorModel::OnShadow(bool shadow) {
    shadow_ = shadow;
    chart_.SetChartShadow(shadow ? 1 : 0);
}

void CChartColorModel::OnReset() {
    // Kind 2, for example, gets kDefaultSchemes[1] = 5. No tab is selected and no kind recoloured
    // here; the Refresh at the end covers the three charts.
    for (int kind = 1; kind <= 3; ++kind) StoreScheme(kind, kDefaultSchemes[kind - 1]);
    back_ = kDefaultBack;
    chart_.SetChartBackColor(kDefaultBack);
    stripe_ = kDefaultStripe;
    chart_.SetChartStripe(kDefaultStripe);
    shadow_ = true;
    chart_.SetChartShadow(1);
    chart_.Refresh();
}
