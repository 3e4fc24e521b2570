// The finance chart (kind 0): one stock's valuation as vertical bars on one scale in hundredths
// of a yen, in groups (price and theoretical price, the balance sheet, PBR, PER, theoretical PER,
// ROA, ROE), with a grid and its yen labels, group names under the bars, optional value labels
// over them, a title with a colour legend, and an optional table of figures on the right.
//
// Everything is read from the paint's copy of the stock (stockCopy); nothing is kept between
// paints but the layout fields, the scale and the table's flags.
#include <algorithm>
#include <string>
#include <vector>

#include "chart/core/Graph.h"
#include "data/common/Helpers.h"
#include "data/lists/ListColumn.h"
#include "data/stock/StockNames.h"

namespace {

// A bar's colour-table entries.
struct BarColours {
    int outline, fill;
};
constexpr BarColours kPriceBar{96, 95}, kAssetBar{98, 97}, kBusinessBar{100, 99},
    kGrowthBar{102, 101}, kEpsBar{105, 103}, kTotalAssetsBar{107, 106}, kLiabilitiesBar{109, 108},
    kNetAssetsBar{112, 110};

// The figures the bars, labels and table show, in hundredths of a yen.
struct Figures {
    int64_t price = 0;
    ValuationSet set;
    int64_t totalAssets = 0;
    int64_t netAssets = 0;  // the user's BPS when set
    int64_t eps = 0;        // the user's EPS when set
};

Figures FiguresOf(const CGraph& g) {
    const ChartValuationCopy& v = g.stockCopy.valuation;
    Figures f;
    f.price = g.ValuationPrice();
    f.set = PickValuationSet(v);
    f.totalAssets = v.totalAssetsPerShare;
    f.netAssets = v.userBps != -1 ? v.userBps : v.bps;
    f.eps = v.userEps != -1 ? v.userEps : v.eps;
    return f;
}

// Heights on the bar area (x, y, h) with columns g wide: a bar stands on the area's last row
// but one, and never reaches above its top.
struct BarArea {
    int x, y, h, g;
    int64_t scale;
    int Base() const { return y + h - 2; }
    int Height(int64_t v) const {
        if (v <= 0 || scale <= 0) return 0;
        return static_cast<int>(std::min<int64_t>(v * h / scale, std::max(h - 2, 0)));
    }
    // The top row of a bar of v (the base row for a value that is not positive).
    int Top(int64_t v) const { return Base() - Height(v); }
    int Left(int column) const { return x + column * g; }
};

// The list-column text of the stock copy.
const std::string& ColumnText(const ChartStockCopy& stock, int listColumn) {
    static const std::string none;
    for (size_t i = 0; i < kValuationColumns.size(); ++i)
        if (kValuationColumns[i] == listColumn) return stock.valuationTexts[i];
    return none;
}

// A list text as a label over a bar: a forecast's "予 +" left off a positive ratio ("予 -"
// stays); none for the list's "---" of a value the stock does not have.
std::string LabelText(const std::string& text) {
    static const std::string prefix = "予 +";
    if (text == "---") return {};
    return text.compare(0, prefix.size(), prefix) == 0 ? text.substr(prefix.size()) : text;
}

// The theoretical price against the price: "+12.5%", "0.0%", "-3.0%" (tenths of a percent,
// rounded).
std::string TheoryGapText(int64_t theoretical, int64_t price) {
    const int64_t d = DivRound64(SaturatingMul(theoretical, 1000), price, true) - 1000;
    if (d == 0) return "0.0%";
    const int64_t a = d < 0 ? -d : d;
    return std::string(d > 0 ? "+" : "-") + std::to_string(a / 10) + "." + std::to_string(a % 10) +
           "%";
}

// The grid's labels in yen (8 and then 4 trailing digits dropped for large values), one for each
// line of the grid.
struct AxisLabel {
    int64_t value;
    std::string text;
};
std::vector<AxisLabel> AxisLabels(int64_t scale, int64_t max) {
    std::vector<AxisLabel> labels;
    const int64_t step = CGraph::ScaleStep(scale);
    if (scale == 0 || step <= 0) return labels;
    const int dropped = CGraph::DroppedDigits(max / 100);
    for (int64_t t = step; t < scale; t += step) {
        std::string text = std::to_string(t / 100);
        if (static_cast<int>(text.size()) <= dropped)
            text = "0";
        else
            text.resize(text.size() - dropped);
        labels.push_back({t, std::move(text)});
    }
    return labels;
}

// Table rows of a list column's text, the label in the value's colour.
struct ColumnRow {
    const char* label;
    int colour;
    int column;
};
constexpr ColumnRow kTheoryRows[] = {
    {"上限株価", 57, ListCol::Jogen},   {"上昇上限", 57, ListCol::SpareUp},
    {"理論株価", 59, ListCol::Riron},   {"潜在α値", 59, ListCol::SpareMid},
    {"資産価値", 62, ListCol::ValueSh}, {"事業価値", 59, ListCol::ValueJi},
    {"リスク水準", 3, ListCol::Risk},   {"評価率", 3, ListCol::Hyouka},
    {"株価水準", 3, ListCol::Sindan},   {"倒産確率", 3, ListCol::Tosan}};
constexpr ColumnRow kBalanceRows[] = {{"１株負債", 50, ListCol::LPS},
                                      {"１株純資", 61, ListCol::BPS},
                                      {"資本比率", 3, ListCol::Shihon},
                                      {"レバレジ", 3, ListCol::Lever},
                                      {"１株利益", 59, ListCol::EPS}};

}  // namespace

std::string FormatRatioTenths(int64_t value, int64_t divisor) {
    if (divisor <= 0 || value < 0) return {};
    const int64_t r = DivRound64(SaturatingMul(value, 100), divisor, true);
    return std::to_string(r / 100) + "." + std::to_string(r % 100 / 10);
}

void CGraph::DrawValuationFixed(ChartDC& dc, int x, int y) {
    DrawValuation(dc, x, y, 960, 600, false);
}

void CGraph::DrawValuation(ChartDC& dc, int x, int y, int w, int h, bool labelAuto) {
    if (!stock) return;
    settings = ChartSettingsSnapshot(*settingsSource);
    SetupFonts(dc, w, h, false);
    const int previous = selectedFont_;
    SelectFont(dc, fontMain);
    chartX = x, chartY = y, chartW = w, chartH = h;
    plotX = x + 1, plotY = y + 1, plotW = w - 2, plotH = h - 2;
    financeDataDisp = labelAuto && settings.LabelAuto() ? 0 : settings.FinanceDataDisp();

    const ChartValuationCopy& v = stockCopy.valuation;
    int64_t top = ValuationPrice();
    if (bsRiron) {
        top = std::max<int64_t>({top, v.theoreticalPrice, v.upperLimitPrice});
        if (v.userEps != -1)
            top = std::max<int64_t>({top, v.theoreticalPriceUser, v.upperLimitPriceUser});
    }
    top = std::max<int64_t>(top, v.totalAssetsPerShare);
    top = std::max<int64_t>(top, int64_t{v.bps} * 13 / 10);
    if (v.userBps != -1) top = std::max<int64_t>(top, int64_t{v.userBps} * 13 / 10);
    top = std::max<int64_t>(top, int64_t{v.eps} * 15);
    if (v.userEps != -1) top = std::max<int64_t>(top, int64_t{v.userEps} * 15);
    valuationMax = top;
    valuationScale = top + top / 10;

    // A label wider than the axis column would lose its leading digits ("0000" for 10000): the
    // column takes the widest one. Without numbers the column stays the narrow margin it is.
    if (!settings.ChartNoNumber()) {
        for (const AxisLabel& label : AxisLabels(valuationScale, valuationMax))
            axisWidth = std::max(axisWidth, dc.GetTextExtent(label.text).cx + 2);
    }

    // Columns: the table keeps its width unless a column would be a pixel or less.
    const int n = ValuationColumns();
    int column = 0;
    histPanelNoRoom = 0;
    if (financeDataDisp) {
        column = (plotW - histPanelWidth - axisWidth) / n;
        if (column <= 1) {
            financeDataDisp = 0;
            histPanelNoRoom = 1;
        }
    }
    if (!financeDataDisp) column = (plotW - rightMargin - axisWidth) / n;
    barPitch = column;
    if (column < 1) {
        SelectFont(dc, previous);
        return;
    }

    // The bar area centred in the room left of the table (or the margin) after the axis.
    const int area = n * column + 1;
    const int side = financeDataDisp ? histPanelWidth : rightMargin;
    plotX += axisWidth + (plotW - side - axisWidth - area) / 2;
    plotH -= dateBandHeight;
    plotW = area;

    DrawValuationBody(dc, plotX, plotY + headerHeight, area, plotH - headerHeight);
    if (financeDataDisp) {
        DrawValuationHeader(dc, plotX, plotY, area + histPanelWidth - 1, headerHeight);
        DrawValuationTable(dc, plotX + area - 1, plotY + headerHeight, histPanelWidth,
                           plotH + dateBandHeight);
    } else {
        DrawValuationHeader(dc, plotX, plotY, area, headerHeight);
    }
    DrawValuationGroupNames(dc, plotX, plotY + plotH, area, dateBandHeight);
    SelectFont(dc, previous);
}

void CGraph::DrawValuationBody(ChartDC& dc, int x, int y, int w, int h) {
    DrawRect(dc, x - 1, y - 1, w, h, colors[2]);
    DrawRect(dc, x, y, w, h, colors[0]);
    FillValuationBackground(dc, x + 1, y + 1, w - 2, h - 2);
    const bool empty = valuationScale == 0 || ValuationPrice() == 0;
    if (empty) {
        DrawHLine(dc, x, y + h / 2 - 1, w, colors[1], 1.0f);
    } else {
        // A step of 0 (a scale of 1) would never reach the scale: no lines then.
        const int64_t step = ScaleStep(valuationScale);
        for (int64_t t = step; step > 0 && t < valuationScale; t += step)
            DrawHLine(dc, x, y + (h - 1) - static_cast<int>(h * t / valuationScale), w, colors[1],
                      1.0f);
    }
    DrawValuationAxis(dc, x - axisWidth, y, axisWidth, h);
    if (empty) return;
    DrawValuationBars(dc, x, y, w, h);
    DrawValuationLabels(dc, x, y, w, h);
}

void CGraph::DrawValuationAxis(ChartDC& dc, int x, int y, int w, int h) const {
    for (const AxisLabel& label : AxisLabels(valuationScale, valuationMax)) {
        const int th = dc.GetTextExtent(label.text).cy;
        const int line = y + (h - 1) - static_cast<int>(h * label.value / valuationScale);
        const int top = line - th / 2;
        if (top + th > y + h) continue;
        DrawText(dc, x, top, w - 2, th, colors[3], &colors[8], label.text, textflag::kRight);
    }
}

void CGraph::DrawValuationBars(ChartDC& g, int x, int y, int w, int h) const {
    const int n = ValuationColumns();
    const BarArea a{x, y, h, w / n, valuationScale};
    const Figures f = FiguresOf(*this);
    const ValuationSet& s = f.set;
    // The part of a bar from one value up to another (from the area's bottom for 0).
    const auto part = [&](int column, int64_t from, int64_t to, BarColours c) {
        const int top = a.Top(to), bottom = a.Top(from);
        DrawShadowBox(g, a.Left(column), top, 2 * a.g, bottom - top + 1, colors[c.outline],
                      colors[c.fill], true);
    };
    const auto line = [&](int column, BarColours c) { part(column, 0, 0, c); };
    // A bar, or a 1-pixel line for a value that is not positive.
    const auto bar = [&](int column, int64_t value, BarColours c) {
        if (value > 0) {
            part(column, 0, value, c);
        } else {
            line(column, c);
        }
    };
    // The asset value with the business value stacked up to the theoretical price.
    const auto theory = [&](int column) {
        const int64_t asset = std::max<int64_t>(s.assetValue, 0);
        if (asset > 0) part(column, 0, asset, kAssetBar);
        if (s.businessValue > 0 && s.theoreticalPrice > asset)
            part(column, asset, s.theoreticalPrice, kBusinessBar);
    };
    const auto totalAssets = [&](int column) {
        if (f.netAssets > 0) {
            bar(column, f.totalAssets, kTotalAssetsBar);
        } else {
            line(column, kTotalAssetsBar);
        }
    };

    const int e = bsRiron ? 2 : 1;
    bar(1, f.price, kPriceBar);
    if (bsRiron) {
        theory(2);
        const int64_t reached = std::max<int64_t>({s.theoreticalPrice, s.assetValue, 0});
        if (s.upperLimitPrice > reached) part(2, reached, s.upperLimitPrice, kGrowthBar);
    }
    totalAssets(e + 3);
    if (f.netAssets > 0) {
        part(e + 5, 0, f.netAssets, kNetAssetsBar);
        if (f.totalAssets > f.netAssets) part(e + 5, f.netAssets, f.totalAssets, kLiabilitiesBar);
    } else {
        line(e + 5, kLiabilitiesBar);
    }
    bar(e + 9, s.assetValue, kAssetBar);
    bar(e + 8, f.price, kPriceBar);
    bar(e + 13, f.eps, kEpsBar);
    bar(e + 12, f.price, kPriceBar);
    if (bsRiron) {
        theory(e + 16);
        bar(e + 17, f.eps, kEpsBar);
    }
    const int k = bsRiron ? e + 16 : e + 12;
    totalAssets(k + 4);
    bar(k + 5, f.eps, kEpsBar);
    if (f.netAssets > 0) {
        part(k + 8, 0, f.netAssets, kNetAssetsBar);
    } else {
        line(k + 8, kLiabilitiesBar);
    }
    bar(k + 9, f.eps, kEpsBar);
}

void CGraph::DrawValuationLabels(ChartDC& dc, int x, int y, int w, int h) const {
    const Figures f = FiguresOf(*this);
    if (!bsNumber || f.price == 0) return;
    const BarArea a{x, y, h, w / ValuationColumns(), valuationScale};
    const ValuationSet& s = f.set;
    // Centred on the column's left edge (the middle of a bar that starts a column earlier), a
    // text and a half above the bar's top; `inside`: left out when it would reach above the area.
    const auto label = [&](int column, const std::string& text, int back, int64_t over,
                           bool inside) {
        if (text.empty()) return;
        const TextExtent te = dc.GetTextExtent(text);
        const int top = a.Top(over) - 3 * te.cy / 2;
        if (inside && top < y) return;
        DrawValueLabel(dc, false, a.Left(column) - te.cx / 2, top, te.cx, te.cy, colors[4],
                       &colors[back], text);
    };
    const auto times = [](const std::string& ratio) {
        return ratio.empty() ? ratio : ratio + "倍";
    };
    const auto text = [&](int listColumn) { return LabelText(ColumnText(stockCopy, listColumn)); };
    const int fc = bsRiron ? 4 : 3;
    // The theoretical price's labels stand over its bar: none without one.
    const bool theory = bsRiron && s.theoreticalPrice > 0;
    if (theory) label(3, TheoryGapText(s.theoreticalPrice, f.price), 59, s.theoreticalPrice, true);
    label(fc + 4, text(ListCol::Shihon), 61, f.netAssets, true);
    label(fc + 7, times(FormatRatioTenths(f.price, s.assetValue)), 58, f.price, false);
    label(fc + 11, times(text(ListCol::PER)), 58, f.price, false);
    if (theory && f.eps > 0)
        label(fc + 15, times(FormatRatioTenths(s.theoreticalPrice, f.eps)), 59, s.theoreticalPrice,
              true);
    const int roa = bsRiron ? fc + 20 : fc + 16;
    label(roa, text(ListCol::ROA), 60, f.eps, false);
    label(roa + 4, text(ListCol::ROE), 61, f.eps, false);
}

void CGraph::DrawValuationGroupNames(ChartDC& dc, int x, int y, int w, int h) const {
    const int n = ValuationColumns();
    const int c = w / n;
    if (c < 3) return;
    const auto name = [&](int at, const char* text, int colour) {
        const TextExtent te = dc.GetTextExtent(text);
        DrawText(dc, x + at - te.cx / 2, y + 1, te.cx, te.cy, colors[colour], &colors[8], text,
                 textflag::kCenter);
    };
    if (bsRiron) {
        name(3 * c, "理論株価", 3);
    } else {
        name(2 * c, "株価", 3);
    }
    const int j = bsRiron ? 7 : 6;
    name(j * c, "ＢＳ", 3);
    name((j + 4) * c + c / 2, "hPBR", 3);
    name((j + 8) * c + c / 2, "hPER", 3);
    int next = j + 8;
    if (bsRiron) {
        next = j + 12;
        name(next * c + c / 2, "理論PER", 3);
    }
    name((next + 4) * c + c / 2, "hROA", 60);
    name((next + 8) * c + c / 2, "hROE", 61);
    (void)h;
}

void CGraph::DrawValuationHeader(ChartDC& dc, int x, int y, int w, int h) {
    if (!stock) return;
    static constexpr const char* kMeasure = "[財務] ";
    const int previous = selectedFont_;
    SelectFont(dc, fontLarge);
    if (dc.GetTextExtent(kMeasure).cx >= w) {
        SelectFont(dc, previous);
        return;
    }
    const std::string& title = stockCopy.displayName;
    DrawText(dc, x, y, w - 1, h - 1, colors[3], &colors[8], title, textflag::kLeft);
    const int titleWidth = dc.GetTextExtent(title).cx;
    SelectFont(dc, previous);

    // Left to right from `left`, clipped at the header's right edge.
    const int right = x + w;
    const auto put = [&](int& left, int top, const std::string& text, uint32_t colour) {
        const TextExtent te = dc.GetTextExtent(text);
        if (left < right)
            DrawText(dc, left, top, std::min(te.cx, right - left), te.cy, colour, &colors[8], text,
                     textflag::kLeft);
        left += te.cx;
    };
    int left = x + titleWidth;
    const std::string market = std::string(" (") + MarketName(stockCopy.market) + ")";
    if (dc.GetTextExtent(market).cx + dc.GetTextExtent(kMeasure).cx <= w)
        put(left, y + 3 * h / 20, market, colors[3]);

    struct Item {
        const char* name;
        int fill;
        bool riron;  // shown only with the theoretical price
    } const items[] = {{"株価", 95, false},        {"資産価値", 97, true},
                       {"事業価値", 99, true},     {"成長価値", 101, true},
                       {"１株総資産", 106, false}, {"１株負債", 108, false},
                       {"１株純資産", 110, false}, {"hEPS", 103, false}};
    left = x;
    bool first = true;
    const int legendTop = y + 3 * h / 20 + 9 * h / 20;
    for (const Item& item : items) {
        if (item.riron && !bsRiron) continue;
        put(left, legendTop, first ? "■" : " ■", colors[item.fill]);
        put(left, legendTop, item.name, colors[3]);
        first = false;
    }
}

void CGraph::DrawValuationTable(ChartDC& dc, int x, int y, int w, int h) const {
    const int d = w / 20;
    x += d;
    w -= d;
    const int rowHeight = dc.GetTextExtent("[財務]").cy + 1;
    const int rows = bsRiron ? 23 : 12;
    DrawRect(dc, x - 3, y - 1, w + 3, rows * rowHeight + 1, colors[2]);
    DrawRect(dc, x - 2, y, w + 4, rows * rowHeight + 2, colors[0]);
    y += 1;

    const Figures f = FiguresOf(*this);
    int row = 0;
    const auto add = [&](const char* label, int labelColour, const std::string& value,
                         int valueColour, bool section) {
        DrawLegendRow(dc, x, y, w, rowHeight, row, label, &colors[labelColour], value.c_str(),
                      &colors[valueColour], nullptr, section);
    };
    const auto text = [&](int listColumn) { return ColumnText(stockCopy, listColumn); };
    const auto orDash = [](const std::string& ratio) {
        return ratio.empty() ? std::string("-") : ratio;
    };

    add("株価", 3, SignedThousandsText(DivRound64(stockCopy.price, 10, true)), 3, false);
    const auto columns = [&](const auto& rows) {
        for (const ColumnRow& r : rows) add(r.label, r.colour, text(r.column), r.colour, false);
    };
    if (bsRiron) columns(kTheoryRows);
    add("１株総資産", bsRiron ? 60 : 62, text(ListCol::APS), 60, bsRiron != 0);
    columns(kBalanceRows);
    add("ＰＢＲ", 3, text(ListCol::PBR), 3, true);
    add("hPER", 3, text(ListCol::PER), 3, false);
    add("hPBR", 3, orDash(FormatRatioTenths(f.price, f.set.assetValue)), 3, false);
    if (bsRiron)
        add("理論PER", 59,
            orDash(f.eps > 0 ? FormatRatioTenths(f.set.theoreticalPrice, f.eps) : std::string()),
            59, false);
    add("hROA", 60, text(ListCol::ROA), 60, false);
    add("hROE", 61, text(ListCol::ROE), 61, false);
    (void)h;
}
