// The finance chart: its scale and grid (with the step of a scale too small for one), the
// columns and table rows with and without the theoretical price, the table dropped from a narrow
// pane, the bars in their order (non-positive values as 1-pixel lines), the user's valuation over
// the downloaded one, the value labels, the header and the multiples' texts.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "chart/core/Graph.h"
#include "data/lists/ListColumn.h"
#include "platform/RecordLock.h"
#include "support/ChartFixture.h"
#include "tests/chart/GraphPaneFixture.h"

namespace {

// The canvas records each drawing call as one line of text that begins with the call's name. The
// helpers below turn those lines back into bars, table cells and texts, so the tests depend on the
// wording and the order of the recorded calls. Calls pile up until Clear, which is why a test
// clears the canvas before each drawing it inspects.
class GraphValuationTest : public GraphPaneTest {
protected:
    void SetUp() override {
        GraphPaneTest::SetUp();
        stock_.price = 6000;  // 600.0 yen
        settings_->Set(ChartKey::kFinanceDataDisp, 1);
    }
    // A finance chart of the stock, with the settings as they are now.
    std::unique_ptr<CGraph> Finance() {
        // SetStock copies the record into stockCopy, and the drawing works from that copy. A test
        // therefore changes stock_ before this call, changes stockCopy after it, or calls
        // CopyStock to take the record again.
        auto g = std::make_unique<CGraph>(&canvas_, settings_.get());
        EXPECT_EQ(g->SetStock(&stock_), 1);
        return g;
    }
    // Healthy figures in hundredths of a yen: asset 500, business 200, theoretical 700, upper
    // limit 900, total assets 1 000, net assets 500, EPS 50; the price is 600.
    static void Healthy(ChartValuationCopy& v) {
        // The figures fit together: 500 + 200 makes the theoretical 700, and total assets of 1 000
        // less net assets of 500 leave liabilities of 500. The user's fields are not touched, so
        // they keep whatever the copy held.
        v.assetValue = 50000, v.businessValue = 20000;
        v.theoreticalPrice = 70000, v.upperLimitPrice = 90000;
        v.totalAssetsPerShare = 100000;
        v.bps = 50000, v.eps = 5000;
    }

    struct Bar {
        int x, y, w, h;
        uint32_t outline;
    };
    // The boxes of DrawShadowBox: each shadow and the outline drawn after it.
    std::vector<Bar> Bars() const {
        std::vector<Bar> bars;
        const auto& calls = canvas_.calls;
        // Each step looks one call ahead, so the loop stops before the last one; writing the bound
        // as i + 1 also avoids the unsigned wrap of size() - 1 on an empty list. A panel counts as
        // a bar only if the very next call is a DrawRect from which all five fields can be read.
        for (size_t i = 0; i + 1 < calls.size(); ++i) {
            if (calls[i].rfind("DrawBevelPanel ", 0) != 0) continue;
            Bar b{};
            if (std::sscanf(calls[i + 1].c_str(), "DrawRect %d,%d,%d,%d #%x", &b.x, &b.y, &b.w,
                            &b.h, &b.outline) == 5)
                bars.push_back(b);
        }
        return bars;
    }
    // The table's labels and values: DrawLegendRow draws the label's box, then the value's.
    std::vector<std::string> TableCells(bool labels) const {
        // The recorded boxes alternate label, value, label, value, so even indexes are labels and
        // odd ones are values. One additional label box drawn anywhere before the table would swap
        // the two.
        std::vector<std::string> out;
        const std::vector<std::string> texts = Texts("DrawLabelBox");
        for (size_t i = labels ? 0 : 1; i < texts.size(); i += 2) out.push_back(texts[i]);
        return out;
    }
    // A list-column text of the graph's stock copy.
    static void SetText(CGraph& g, int column, const std::string& text) {
        // valuationTexts runs parallel to kValuationColumns, so a text is stored at the index
        // where its column stands in that list. A column missing from the list changes nothing.
        for (size_t i = 0; i < kValuationColumns.size(); ++i)
            if (kValuationColumns[i] == column) g.stockCopy.valuationTexts[i] = text;
    }
    // The search steps over whole pairs, so a value that happens to equal the label is not taken
    // for it. A missing row returns a visible marker, which then shows up in the failure message.
    std::string TableValue(const std::string& label) const {
        const std::vector<std::string> texts = Texts("DrawLabelBox");
        for (size_t i = 0; i + 1 < texts.size(); i += 2)
            if (texts[i] == label) return texts[i + 1];
        return "(none)";
    }
};

TEST(FormatRatioTenths, HundredthsRoundedThenTenthsWritten) {
    struct Case {
        const char* name;
        // The quotient is first rounded to hundredths and its last digit is then dropped: 995 /
        // 1000 is 99.5 hundredths, rounds to 100 and is written 1.0, while 99.4 rounds to 99 and
        // is written 0.9. In hundredths the large multiple is 12 345 678 900, beyond 32 bits. A
        // value of 0 still has a text, but a negative value or a divisor of 0 or less gives an
        // empty one.
        int64_t value, divisor;
        const char* text;
    } const cases[] = {
        {"1.249 rounds to 1.25, written 1.2", 1249, 1000, "1.2"},
        {"1.29 is written 1.2", 129, 100, "1.2"},
        {"0.995 rounds up to 1.0", 995, 1000, "1.0"},
        {"0.994 stays 0.9", 994, 1000, "0.9"},
        {"a value of 0", 0, 5000, "0.0"},
        {"a large multiple", 123456789, 1, "123456789.0"},
        {"a divisor of 0", 6000, 0, ""},
        {"a negative divisor", 6000, -50, ""},
        {"a negative value", -1, 50, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatRatioTenths(c.value, c.divisor), c.text) << c.name;
}

// The four values switch together, and the user's EPS alone decides. An override of -1 means none
// is set, while 0 already counts as one, so the test must be for a negative number and not for
// zero.
TEST(PickValuationSet, TheUserSetOnlyWithTheUsersEps) {
    ChartValuationCopy v;
    v.assetValue = 1, v.businessValue = 2, v.theoreticalPrice = 3, v.upperLimitPrice = 4;
    v.assetValueUser = 10, v.businessValueUser = 20, v.theoreticalPriceUser = 30,
    v.upperLimitPriceUser = 40;
    struct Case {
        const char* name;
        int userBps, userEps;
        int asset, business, theoretical, upper;
    } const cases[] = {
        {"no override", -1, -1, 1, 2, 3, 4},
        {"the user's EPS", -1, 0, 10, 20, 30, 40},
        {"only the user's BPS", 7000, -1, 1, 2, 3, 4},
    };
    for (const Case& c : cases) {
        v.userBps = c.userBps, v.userEps = c.userEps;
        const ValuationSet s = PickValuationSet(v);
        EXPECT_EQ(s.assetValue, c.asset) << c.name;
        EXPECT_EQ(s.businessValue, c.business) << c.name;
        EXPECT_EQ(s.theoreticalPrice, c.theoretical) << c.name;
        EXPECT_EQ(s.upperLimitPrice, c.upper) << c.name;
    }
}

TEST_F(GraphValuationTest, SetStockTakesAStockAndCopiesItsFundamentals) {
    stock_.funda.totalAssetsPerShare = 123400;
    auto g = std::make_unique<CGraph>(&canvas_, settings_.get());
    EXPECT_EQ(g->SetStock(nullptr), 0);
    EXPECT_EQ(g->SetStock(&stock_), 1);
    EXPECT_EQ(g->stock, &stock_);
    EXPECT_EQ(g->stockCopy.valuation.totalAssetsPerShare, 123400);
}

TEST_F(GraphValuationTest, TheLargestValueSetsTheScale) {
    // Values are in hundredths of a yen and the record's price is in tenths, so 6000 becomes
    // 60000, the least the maximum can be here. Factors cut the fraction: 70001 * 1.3 = 91001.3
    // gives 91001. A tenth is then added as headroom, 91001 + 9100 = 100101.
    struct Case {
        const char* name;
        bool riron;
        ChartValuationCopy v;
        int64_t max;
    };
    // Builds a case from a default valuation plus the one change given, so the field under test is
    // the only thing that can lift the maximum above the price.
    const auto with = [](auto change) {
        ChartValuationCopy v;
        change(v);
        return v;
    };
    const Case cases[] = {
        {"the price", true, with([](auto&) {}), 60000},
        {"the upper limit with the theoretical price", true,
         with([](auto& v) { v.upperLimitPrice = 90000; }), 90000},
        {"no theoretical price: the upper limit left out", false,
         with([](auto& v) { v.upperLimitPrice = 90000; }), 60000},
        {"the user's theoretical price only with the user's EPS", true,
         with([](auto& v) { v.theoreticalPriceUser = 95000; }), 60000},
        {"the user's theoretical price", true,
         with([](auto& v) { v.theoreticalPriceUser = 95000, v.userEps = 100; }), 95000},
        {"total assets", true, with([](auto& v) { v.totalAssetsPerShare = 70001; }), 70001},
        {"BPS x 1.3", true, with([](auto& v) { v.bps = 70001; }), 91001},
        {"the user's BPS x 1.3", false, with([](auto& v) { v.userBps = 80000; }), 104000},
        {"EPS x 15", true, with([](auto& v) { v.eps = 8000; }), 120000},
        {"the user's EPS x 15", false, with([](auto& v) { v.eps = 100, v.userEps = 9000; }),
         135000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings_->Set(ChartKey::kBsRiron, c.riron);
        auto g = Finance();
        // Replaces the whole valuation that SetStock copied, so figures of the sample record
        // cannot raise the maximum. The price is not part of it and stays at 600 yen.
        g->stockCopy.valuation = c.v;
        g->DrawValuation(dc_, 0, 0, 960, 600, false);
        EXPECT_EQ(g->valuationMax, c.max);
        EXPECT_EQ(g->valuationScale, c.max + c.max / 10);
    }
}

TEST_F(GraphValuationTest, TheGridStepsAndItsGuards) {
    // The step follows from half the scale, and the lines stand at its multiples below the top: a
    // scale of 20 has lines at 5, 10 and 15 but none at 20. The last three cases cover a step of
    // 0, which could never advance a loop, a scale of 0, which cannot be divided by, and a price
    // of 0.
    struct Case {
        const char* name;
        int64_t scale;
        int price;
        std::vector<int64_t> lines;  // grid values; -1 the middle line
        bool labels, bars;
    } const cases[] = {
        {"half 10 steps 5", 20, 6000, {5, 10, 15}, true, true},
        {"half 11 steps 10", 22, 6000, {10, 20}, true, true},
        {"half 25 steps 20", 50, 6000, {20, 40}, true, true},
        {"half 30 steps 50", 60, 6000, {50}, true, true},
        {"half 110 steps 100", 220, 6000, {100, 200}, true, true},
        {"a scale of 1 has a step of 0: no lines, no labels", 1, 6000, {}, false, true},
        {"a scale of 0: the middle line alone", 0, 6000, {-1}, false, false},
        {"a price of 0: the middle line, labels on their steps, no bars", 22, 0, {-1}, true, false},
    };
    const int x = 100, y = 50, w = 301, h = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stock_.price = c.price;
        auto g = Finance();
        g->axisWidth = 30;
        // The scale is set by hand and the body drawn directly, because DrawValuation would
        // compute the scale again from the price and the figures. The axis width is also given
        // here, as the full layout is what normally sets it.
        g->valuationScale = c.scale;
        g->valuationMax = c.scale;
        canvas_.Clear();
        g->DrawValuationBody(dc_, x, y, w, h);
        std::vector<std::string> expected;
        for (int64_t t : c.lines) {
            // Value 0 lies on the bottom pixel row, 50 + 199 = 249, and the offset is cut to whole
            // pixels: 5 on a scale of 20 is 200 * 5 / 20 = 50 pixels up, row 199. The fallback
            // line stands at 50 + 100 - 1 = 149.
            const int at = t < 0 ? y + h / 2 - 1 : y + (h - 1) - static_cast<int>(h * t / c.scale);
            expected.push_back("DrawHLine " + std::to_string(x) + "," + std::to_string(at) + "," +
                               std::to_string(w) + " " + Hex(g->colors[1]) + " w1");
        }
        EXPECT_EQ(Of("DrawHLine"), expected);
        EXPECT_EQ(!Of("DrawText").empty(), c.labels);
        EXPECT_EQ(!Bars().empty(), c.bars);
    }
}

TEST_F(GraphValuationTest, AxisLabelsInYenWithDigitsDropped) {
    struct Case {
        const char* name;
        // For 123 456 yen the scale is about 135 801 yen and its half about 67 900, which steps 50
        // 000. The lines at 50 000 and 100 000 are then labelled 5 and 10. The scale is set with
        // the same added tenth that DrawValuation uses.
        int64_t max;
        std::vector<std::string> labels;
    } const cases[] = {
        // 600 yen: half the scale 330 yen steps 500 yen.
        {"whole yen", 60000, {"500"}},
        // 123 456 yen: six digits, in units of 10 000 yen.
        {"a price of 123 456 yen", 12345600, {"5", "10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = Finance();
        g->valuationMax = c.max;
        g->valuationScale = c.max + c.max / 10;
        canvas_.Clear();
        g->DrawValuationAxis(dc_, 0, 0, 40, 400);
        EXPECT_EQ(Texts("DrawText"), c.labels);
    }
}

// The fake target's text is 6 px a character and 12 px high: the axis column is 30 px, room for
// four digits. A fifth would be cut at the column's left edge.
TEST_F(GraphValuationTest, AxisLabelsKeepTheirLeadingDigits) {
    struct Case {
        // At 6 000 yen the scale is 6 600 and only 5 000 fits below it; at 9 500 yen it is 10 450,
        // so 10 000 gets a line as well. That label needs 5 * 6 = 30 pixels plus the 2 kept free
        // beside it, hence a column of 32, while four digits need 26 and leave the 30 unchanged.
        const char* name;
        int price;  // tenths of a yen
        bool noNumber;
        std::vector<std::string> labels;
        int axis;  // the axis column the layout keeps
    } const cases[] = {
        {"four digits fit the column", 60000, false, {"5000"}, 30},
        {"10000 widens the column to hold it", 95000, false, {"5000", "10000"}, 32},
        // Without numbers the column is a margin of half a text height.
        {"without numbers the margin stays", 95000, true, {"5000", "10000"}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings_->Set(ChartKey::kChartNoNumber, c.noNumber);
        stock_.price = c.price;
        auto g = Finance();
        Healthy(g->stockCopy.valuation);
        canvas_.Clear();
        g->DrawValuation(dc_, 0, 0, 960, 600, false);
        EXPECT_EQ(g->axisWidth, c.axis);
        std::vector<std::string> labels;
        for (const std::string& call : Of("DrawText")) {
            int x = 0, y = 0, w = 0, h = 0;
            unsigned flags = 0;
            // The scan reads at most 31 digits, leaving room for the terminator. The two skipped
            // fields are not counted in its result, so 6 means the rectangle, a text made of
            // digits alone and the flags were all read; a text with any other character stops the
            // scan earlier.
            char text[32] = {};
            // The axis labels: numbers drawn right-aligned (the title is a code, left-aligned).
            if (std::sscanf(call.c_str(), "DrawText %d,%d,%d,%d %*s %*s \"%31[0-9]\" f%u", &x, &y,
                            &w, &h, text, &flags) != 6 ||
                !(flags & textflag::kRight))
                continue;
            labels.push_back(text);
            // Right-aligned in the column just left of the bars, the whole text inside it.
            EXPECT_EQ(x, g->plotX - g->axisWidth) << text;
            EXPECT_EQ(w, g->axisWidth - 2) << text;
            if (!c.noNumber) {
                EXPECT_GE(w, dc_.charWidth * static_cast<int>(std::string(text).size())) << text;
            }
        }
        EXPECT_EQ(labels, c.labels);
        // The bars share what is left.
        EXPECT_EQ(g->barPitch, (958 - g->histPanelWidth - g->axisWidth) / 30);
    }
}

TEST_F(GraphValuationTest, ColumnsAndRowsByTheTheoreticalPrice) {
    struct Case {
        bool riron;
        int columns;
        std::vector<std::string> rows;
    } const cases[] = {
        {false,
         25,
         {"株価", "１株総資産", "１株負債", "１株純資", "資本比率", "レバレジ", "１株利益",
          "ＰＢＲ", "hPER", "hPBR", "hROA", "hROE"}},
        {true, 30, {"株価",     "上限株価",   "上昇上限", "理論株価", "潜在α値",  "資産価値",
                    "事業価値", "リスク水準", "評価率",   "株価水準", "倒産確率", "１株総資産",
                    "１株負債", "１株純資",   "資本比率", "レバレジ", "１株利益", "ＰＢＲ",
                    "hPER",     "hPBR",       "理論PER",  "hROA",     "hROE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.riron ? "theoretical price" : "no theoretical price");
        settings_->Set(ChartKey::kBsRiron, c.riron);
        auto g = Finance();
        Healthy(g->stockCopy.valuation);
        canvas_.Clear();
        g->DrawValuation(dc_, 0, 0, 960, 600, false);
        EXPECT_EQ(g->ValuationColumns(), c.columns);
        EXPECT_EQ(g->financeDataDisp, 1);
        EXPECT_EQ(g->histPanelNoRoom, 0);
        // The pitch is a whole number of pixels and the remainder is split to centre the plot. If
        // 700 pixels were left for 30 columns, the pitch would be 23, the plot 30 * 23 + 1 = 691
        // wide, and (700 - 691) / 2 = 4 pixels would stay free on its left.
        EXPECT_EQ(g->barPitch, (958 - g->histPanelWidth - g->axisWidth) / c.columns);
        EXPECT_EQ(g->plotW, c.columns * g->barPitch + 1);
        EXPECT_EQ(g->plotX,
                  1 + g->axisWidth + (958 - g->histPanelWidth - g->axisWidth - g->plotW) / 2);
        EXPECT_EQ(TableCells(true), c.rows);
        EXPECT_EQ(Bars().size(), c.riron ? 18u : 12u);
    }
}

TEST_F(GraphValuationTest, ANarrowPaneDropsTheTable) {
    struct Case {
        const char* name;
        int w;
        bool drawn, table;
        int noRoom;
    } const cases[] = {
        {"wide: the table", 960, true, true, 0},
        {"a column of a pixel with the table: dropped", 200, true, false, 1},
        {"wide again: back", 960, true, true, 0},
        {"no pixel a column even without it: nothing", 60, false, false, 1},
    };
    // One graph goes through all the widths in turn, so the order of the cases matters: the third
    // checks that dropping the table in the second did not switch it off for good. A new graph for
    // each case would miss that.
    auto g = Finance();
    Healthy(g->stockCopy.valuation);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas_.Clear();
        g->DrawValuation(dc_, 0, 0, c.w, 300, false);
        EXPECT_EQ(canvas_.calls.empty(), !c.drawn);
        EXPECT_EQ(!Of("DrawLabelBox").empty(), c.table);
        EXPECT_EQ(g->financeDataDisp != 0, c.table);
        EXPECT_EQ(g->histPanelNoRoom, c.noRoom);
        EXPECT_EQ(dc_.font, 0);  // the target's font back
        if (!c.drawn || c.table) continue;
        // Centred in the whole width: no room kept for the table.
        EXPECT_EQ(g->barPitch, (c.w - 2 - g->rightMargin - g->axisWidth) / 30);
        EXPECT_EQ(g->plotX,
                  1 + g->axisWidth + (c.w - 2 - g->rightMargin - g->axisWidth - g->plotW) / 2);
    }
    // The label-auto flag of the multi screen hides the table when LabelAuto is on.
    settings_->Set(ChartKey::kLabelAuto, 1);
    canvas_.Clear();
    // The last argument marks the multi screen. The pane is wide enough here, so the table is
    // hidden by the setting and not for lack of room, and histPanelNoRoom must stay 0.
    g->DrawValuation(dc_, 0, 0, 960, 600, true);
    EXPECT_TRUE(Of("DrawLabelBox").empty());
    EXPECT_EQ(g->histPanelNoRoom, 0);
}

TEST_F(GraphValuationTest, BarsInTheirOrder) {
    // The order is part of the check because neighbouring bars overlap and a later one covers an
    // earlier one: each is two columns wide, so the bar at column 10 and the one at 9 share column
    // 10, and the price is drawn last. Stacked parts start where the one below ends, as 0 to 50000
    // and 50000 to 100000 do.
    struct Case {
        bool riron;
        // column, outline entry, from value, to value
        std::vector<std::array<int, 4>> bars;
    } const cases[] = {
        {false,
         {{1, 96, 0, 60000},
          {4, 107, 0, 100000},
          {6, 112, 0, 50000},
          {6, 109, 50000, 100000},
          {10, 98, 0, 50000},
          {9, 96, 0, 60000},
          {14, 105, 0, 5000},
          {13, 96, 0, 60000},
          {17, 107, 0, 100000},
          {18, 105, 0, 5000},
          {21, 112, 0, 50000},
          {22, 105, 0, 5000}}},
        {true,
         {{1, 96, 0, 60000},
          {2, 98, 0, 50000},
          {2, 100, 50000, 70000},
          {2, 102, 70000, 90000},
          {5, 107, 0, 100000},
          {7, 112, 0, 50000},
          {7, 109, 50000, 100000},
          {11, 98, 0, 50000},
          {10, 96, 0, 60000},
          {15, 105, 0, 5000},
          {14, 96, 0, 60000},
          {18, 98, 0, 50000},
          {18, 100, 50000, 70000},
          {19, 105, 0, 5000},
          {22, 107, 0, 100000},
          {23, 105, 0, 5000},
          {26, 112, 0, 50000},
          {27, 105, 0, 5000}}},
    };
    const int x = 100, y = 50, h = 221, column = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.riron ? "theoretical price" : "no theoretical price");
        settings_->Set(ChartKey::kBsRiron, c.riron);
        auto g = Finance();
        Healthy(g->stockCopy.valuation);
        g->valuationScale = 110000;
        canvas_.Clear();
        g->DrawValuationBars(dc_, x, y, g->ValuationColumns() * column + 1, h);
        // Value 0 stands one row above the bottom row, at 50 + 221 - 2 = 269. The price of 60000
        // is 60000 * 221 / 110000 = 120 pixels higher, at 149, and its bar is 269 - 149 + 1 = 121
        // high because both end rows belong to it. The +1 also makes stacked parts share their
        // boundary row.
        const auto top = [&](int64_t v) { return y + h - 2 - static_cast<int>(v * h / 110000); };
        const std::vector<Bar> bars = Bars();
        // This must be an ASSERT: the loop indexes c.bars with the position of each drawn bar, and
        // additional bars would read past its end.
        ASSERT_EQ(bars.size(), c.bars.size());
        for (size_t i = 0; i < bars.size(); ++i) {
            SCOPED_TRACE(i);
            const auto& [col, outline, from, to] = c.bars[i];
            EXPECT_EQ(bars[i].x, x + col * column);
            EXPECT_EQ(bars[i].w, 2 * column);
            EXPECT_EQ(bars[i].y, top(to));
            EXPECT_EQ(bars[i].h, top(from) - top(to) + 1);
            EXPECT_EQ(bars[i].outline, g->colors[outline]);
        }
    }
}

TEST_F(GraphValuationTest, NonPositiveValuesAreOnePixelLines) {
    settings_->Set(ChartKey::kBsRiron, 1);
    auto g = Finance();
    ChartValuationCopy& v = g->stockCopy.valuation;
    // Total assets are positive here, yet with negative net assets they too are drawn as a line
    // and not as a bar of 30000. The net assets themselves get no line, so entry 112 does not
    // occur below. The theoretical values keep their defaults, which is where the asset value of 0
    // comes from.
    v.totalAssetsPerShare = 30000;
    v.bps = -5000;  // negative net assets
    v.eps = -300;
    g->valuationScale = 66000;
    const int x = 0, y = 0, h = 200, column = 10;
    g->DrawValuationBars(dc_, x, y, 30 * column + 1, h);
    // Column and outline of every 1-pixel line: total assets and liabilities with negative net
    // assets, the asset value of 0, the EPS. No asset or business value stands in the stacks.
    const std::vector<std::pair<int, int>> lines = {{5, 107},  {7, 109},  {11, 98},
                                                    {15, 105}, {19, 105}, {22, 107},
                                                    {23, 105}, {26, 109}, {27, 105}};
    std::vector<std::pair<int, int>> found;
    for (const Bar& b : Bars()) {
        // Taller bars are the prices, counted separately at the end. The remaining bars are told
        // apart by their outline colour alone, so the four entries tried below must have different
        // colours; two equal ones would list the same bar twice.
        if (b.h != 1) continue;
        EXPECT_EQ(b.y, y + h - 2);
        for (int entry : {98, 105, 107, 109})
            if (b.outline == g->colors[entry]) found.push_back({(b.x - x) / column, entry});
    }
    EXPECT_EQ(found, lines);
    EXPECT_EQ(Bars().size(), lines.size() + 3);  // and the three price bars
}

TEST_F(GraphValuationTest, TheUsersValuationOverTheDownloadedOne) {
    struct Case {
        const char* name;
        int userBps, userEps;
        int64_t asset;  // the asset value drawn
        const char* hpbr;
        const char* theoryPer;
    } const cases[] = {
        // Price 600 yen: 600 / 500 and 700 / 50; the user's set 400 + 100, EPS 40: 600 / 400
        // and 500 / 40.
        {"downloaded", -1, -1, 50000, "1.2", "14.0"},
        {"the user's EPS", -1, 4000, 40000, "1.5", "12.5"},
        {"only the user's BPS: the downloaded set", 60000, -1, 50000, "1.2", "14.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The figures go into the record and not into the graph's copy, so this test also covers
        // the way from the fundamentals through SetStock. They must therefore be complete before
        // Finance is called.
        CFundamental& f = stock_.funda;
        f.assetValue = 50000, f.businessValue = 20000, f.theoreticalPrice = 70000;
        f.upperLimitPrice = 90000;
        f.assetValueUser = 40000, f.businessValueUser = 10000, f.theoreticalPriceUser = 50000;
        f.upperLimitPriceUser = 60000;
        f.totalAssetsPerShare = 100000;
        f.bps = 50000, f.eps = 5000;
        f.userBps = c.userBps, f.userEps = c.userEps;
        auto g = Finance();
        canvas_.Clear();
        g->DrawValuation(dc_, 0, 0, 960, 600, false);
        EXPECT_EQ(TableValue("hPBR"), c.hpbr);
        EXPECT_EQ(TableValue("理論PER"), c.theoryPer);
        // The asset bar of the PBR group (column 11) stands at the set's asset value.
        const int column = g->barPitch;
        const int top = g->plotY + g->headerHeight;
        const int h = g->plotH - g->headerHeight;
        // Without this flag the test would pass if no bar stood at column 11, since the height
        // check inside the loop would then never run.
        bool found = false;
        for (const Bar& b : Bars()) {
            if (b.x != g->plotX + 11 * column) continue;
            found = true;
            EXPECT_EQ(b.y, top + h - 2 - static_cast<int>(c.asset * h / g->valuationScale));
        }
        EXPECT_TRUE(found);
    }
}

TEST_F(GraphValuationTest, ValueLabels) {
    // The gap compares the theoretical price with the price, 66000 against 60000 being +10.0%, and
    // the theoretical PER divides it by the EPS: 59400 / 5000 = 11.88, cut to 11.8. Both are left
    // out when that price is 0 or not shown. A leading forecast mark goes together with its plus
    // sign, so 予 +2.50% becomes 2.50%, but a plus without the mark stays, and so does the mark
    // before a negative number.
    struct Case {
        const char* name;
        bool riron, number;
        int theoretical;  // hundredths; the price is 60000
        std::string per;
        std::vector<std::string> labels;
    } const cases[] = {
        {"a theoretical price at the price",
         true,
         true,
         60000,
         "予 +12.34",
         {"0.0%", "50.0%", "1.2倍", "12.34倍", "12.0倍", "2.50%", "+5.00%"}},
        {"above",
         true,
         true,
         66000,
         "15.00",
         {"+10.0%", "50.0%", "1.2倍", "15.00倍", "13.2倍", "2.50%", "+5.00%"}},
        {"below; a negative forecast keeps its mark",
         true,
         true,
         59400,
         "予 -5.00",
         {"-1.0%", "50.0%", "1.2倍", "予 -5.00倍", "11.8倍", "2.50%", "+5.00%"}},
        {"no theoretical price",
         false,
         true,
         70000,
         "15.00",
         {"50.0%", "1.2倍", "15.00倍", "2.50%", "+5.00%"}},
        {"none there, and no PER: their labels left out",
         true,
         true,
         0,
         "---",
         {"50.0%", "1.2倍", "2.50%", "+5.00%"}},
        {"labels off", true, false, 70000, "15.00", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings_->Set(ChartKey::kBsRiron, c.riron);
        settings_->Set(ChartKey::kBsNumber, c.number);
        auto g = Finance();
        Healthy(g->stockCopy.valuation);
        g->stockCopy.valuation.theoreticalPrice = c.theoretical;
        SetText(*g, ListCol::Shihon, "50.0%");
        SetText(*g, ListCol::PER, c.per);
        SetText(*g, ListCol::ROA, "予 +2.50%");
        SetText(*g, ListCol::ROE, "+5.00%");
        g->valuationScale = 110000;
        canvas_.Clear();
        g->DrawValuationLabels(dc_, 0, 0, 30 * 10 + 1, 300);
        EXPECT_EQ(Texts("DrawValueLabel"), c.labels);
    }
}

TEST_F(GraphValuationTest, LabelsAboveTheAreaAreLeftOutButThePrices) {
    auto g = Finance();
    Healthy(g->stockCopy.valuation);
    // A label stands above the value it belongs to, so a value equal to the scale, 110000 of
    // 110000, pushes its label out over the top edge. The net assets at 109000 are less than 3
    // pixels lower in an area of 300, too little for a text.
    g->stockCopy.valuation.theoreticalPrice = 110000;  // at the top of the scale
    g->stockCopy.valuation.bps = 109000;               // so is the net assets' label
    SetText(*g, ListCol::Shihon, "50.0%");
    SetText(*g, ListCol::PER, "15.00");
    g->valuationScale = 110000;
    g->DrawValuationLabels(dc_, 0, 0, 301, 300);
    // Column 3 (the gap) and 8 (the equity ratio) reach above the top: gone; so is the
    // theoretical PER over the theoretical price. The ratios over the price stay.
    EXPECT_EQ(Texts("DrawValueLabel"), (std::vector<std::string>{"1.2倍", "15.00倍"}));
    // A price of 0 draws none.
    stock_.price = 0;
    // The graph draws from its own copy, so the price of 0 just written to the record reaches it
    // only through this call.
    g->CopyStock();
    canvas_.Clear();
    g->DrawValuationLabels(dc_, 0, 0, 301, 300);
    EXPECT_TRUE(Of("DrawValueLabel").empty());
}

TEST_F(GraphValuationTest, HeaderAndGroupNames) {
    struct Case {
        bool riron;
        std::vector<std::string> header, groups;
    } const cases[] = {
        {false,
         {"7203 トヨタ自動車", " (東証Ｐ)", "■", "株価", " ■", "１株総資産", " ■", "１株負債", " ■",
          "１株純資産", " ■", "hEPS"},
         {"株価", "ＢＳ", "hPBR", "hPER", "hROA", "hROE"}},
        {true,
         {"7203 トヨタ自動車", " (東証Ｐ)", "■", "株価", " ■", "資産価値", " ■", "事業価値", " ■",
          "成長価値", " ■", "１株総資産", " ■", "１株負債", " ■", "１株純資産", " ■", "hEPS"},
         {"理論株価", "ＢＳ", "hPBR", "hPER", "理論PER", "hROA", "hROE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.riron ? "theoretical price" : "no theoretical price");
        settings_->Set(ChartKey::kBsRiron, c.riron);
        auto g = Finance();
        g->DrawValuationHeader(dc_, 0, 0, 2000, 40);
        EXPECT_EQ(Texts("DrawText"), c.header);
        canvas_.Clear();
        // The width is turned back into a column pitch: 90 pixels give 90 / 30 = 3 with the
        // theoretical price and 90 / 25 = 3 without it, the least that still shows names. The 60
        // pixels used further down give 2 in both layouts.
        g->DrawValuationGroupNames(dc_, 0, 0, 30 * 3 + 1, 13);
        EXPECT_EQ(Texts("DrawText"), c.groups);
        canvas_.Clear();
        // Columns under 3 pixels: no names.
        g->DrawValuationGroupNames(dc_, 0, 0, 30 * 2 + 1, 13);
        EXPECT_TRUE(Of("DrawText").empty());
    }
    // A header narrower than "[財務] " draws nothing; no stock, nothing.
    auto g = Finance();
    canvas_.Clear();
    g->DrawValuationHeader(dc_, 0, 0, 30, 40);
    EXPECT_TRUE(canvas_.calls.empty());
    // A null stock also detaches the one set before. The header is wide enough this time, so the
    // missing stock is the only reason left for drawing nothing.
    g->SetStock(nullptr);
    g->DrawValuationHeader(dc_, 0, 0, 2000, 40);
    EXPECT_TRUE(canvas_.calls.empty());
}

// A worker rewrites the stock's fundamentals under the exclusive lock while the pane copies the
// stock and paints the panel from its copy.
TEST_F(GraphValuationTest, PaintsBesideAWriter) {
    plat::RecordLock lock;
    testenv::SetSampleFundamentals(stock_);
    auto g = std::make_unique<CGraph>(&canvas_, settings_.get());
    // The lock is attached before SetStock, because that call already copies the record. The
    // ASSERT after it stands before the thread is started: returning early with a running thread
    // would destroy a joinable std::thread and terminate the program.
    g->SetRecordLock(&lock);
    ASSERT_EQ(g->SetStock(&stock_), 1);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int n = 0; !stop.load(); ++n) {
            // The lock is taken anew in each pass and released at its end, so CopyStock gets its
            // turn. Price, EPS and the recalculated values change under one hold, and a copy
            // therefore never sees a new EPS beside results of the old one.
            plat::ExclusiveRecordLock exclusive(lock);
            stock_.price = 6000 + n % 500;
            stock_.funda.SetEps(30000 + n % 700);
            stock_.funda.Recalc();
        }
    });
    for (int i = 0; i < 100; ++i) {
        g->CopyStock();
        canvas_.Clear();
        g->DrawValuation(dc_, 0, 0, 960, 600, false);
        // Both sides come from the same copy, so the maximum cannot be below the price. If the
        // drawing read the live record instead, the writer could raise the price between the two
        // readings, and this check could fail.
        EXPECT_GE(g->valuationMax, g->ValuationPrice());
        EXPECT_FALSE(Bars().empty());
    }
    // The writer uses lock, stop and stock_ by reference, so it has to finish before the test body
    // and the fixture release them.
    stop = true;
    writer.join();
}

}  // namespace
