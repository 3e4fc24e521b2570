// The chart-colour dialog's model: the colour scheme of the daily, weekly and monthly charts,
// the charts' background, their stripes and the shadow under the candles. There is no cancel:
// every change is stored at once and the chart view behind the dialog shows it, so the charts
// are the preview; closing the dialog rolls nothing back.
//
// Contract: OnInitDialog reads what is stored, a background outside 0-3 showing 0, stripes
// outside 0-2 showing 1 and a scheme outside the list showing none selected. A scheme chosen
// for kind k (1 daily, 2 weekly, 3 monthly) brings that chart's tab to the front, is stored,
// and recolours the kind's panes; the background, stripes and shadow are stored by the chart
// view as it applies them. A value outside its control's range changes nothing. UI thread only.
#pragma once

#include <array>

class CRegData;
class IChartView;

namespace chartcolor {
// Control ids.
constexpr int kDailyList = 1293;
constexpr int kWeeklyList = 1294;
constexpr int kMonthlyList = 1295;
constexpr int kBackFirst = 1392;    // 1392-1395: white, light blue, dark blue, black
constexpr int kStripeFirst = 1419;  // 1419-1421: none, per period, every unit
constexpr int kShadow = 1422;
constexpr int kReset = 1045;
constexpr int kEnd = 1003;

constexpr int kSchemeCount = 24;
// The lists' entries, by scheme number.
const std::array<const char*, kSchemeCount>& SchemeNames();
}  // namespace chartcolor

class CChartColorModel {
public:
    // The schemes, background, stripes and shadow of a fresh profile, which OnReset restores.
    static constexpr std::array<int, 3> kDefaultSchemes{1, 5, 9};
    static constexpr int kDefaultBack = 0;
    static constexpr int kDefaultStripe = 1;

    CChartColorModel(IChartView& chart, CRegData& settings) : chart_(chart), settings_(settings) {}
    CChartColorModel(const CChartColorModel&) = delete;
    CChartColorModel& operator=(const CChartColorModel&) = delete;

    void OnInitDialog();

    // What the controls show: the scheme selected for kind 1-3 (-1 none), the background radio
    // 0-3, the stripe radio 0-2, the shadow box.
    int Scheme(int kind) const;
    int BackColor() const { return back_; }
    int Stripe() const { return stripe_; }
    bool Shadow() const { return shadow_; }

    // ---- The controls' handlers ----
    void OnSchemeChange(int kind, int scheme);
    void OnBackColor(int back);
    void OnStripe(int stripe);
    void OnShadow(bool shadow);
    // "元に戻す": the defaults above, stored and shown, then every chart drawn again.
    void OnReset();

private:
    void StoreScheme(int kind, int scheme);

    IChartView& chart_;
    CRegData& settings_;
    std::array<int, 3> schemes_{-1, -1, -1};
    int back_ = kDefaultBack;
    int stripe_ = kDefaultStripe;
    bool shadow_ = true;
};
