// The value panel: the rows of each line type, the value formats (two decimals, zero changes,
// 64-bit amounts), the row backgrounds and separators.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/chart/GraphPaneFixture.h"

namespace {

// Checks the rows, number formats and colours of the value panel by drawing it on the fixture's
// canvas and reading the calls back. A row is recorded as two DrawLabelBox calls, the label and
// then its value; the helpers here rely on that alternation to separate labels from values and to
// find a value by its label. Tests change fields of a fresh graph and call DrawLegendPanel, or
// DrawLegendRow for single rows. The helpers read all recorded calls, so loops over cases clear
// the canvas before each draw.
class GraphLegendTest : public GraphPaneTest {
protected:
    // The labels and the values of the drawn rows.
    std::vector<std::string> Labels() const { return Column(0); }
    std::vector<std::string> Values() const { return Column(1); }
    // Takes every second text, from 0 for the labels and from 1 for the values. A single extra or
    // missing box would shift all entries after it.
    std::vector<std::string> Column(size_t which) const {
        std::vector<std::string> out;
        const std::vector<std::string> texts = Texts("DrawLabelBox");
        for (size_t i = which; i < texts.size(); i += 2) out.push_back(texts[i]);
        return out;
    }
    // The value cell of the row with the label.
    std::string ValueCall(const std::string& label) const {
        // The label is matched together with its quotes, so 高値 finds neither 最高値 nor 高値比. The
        // first match wins, and an unknown label gives an empty string, which ValueOf passes on.
        const std::vector<std::string> boxes = Of("DrawLabelBox");
        for (size_t i = 0; i + 1 < boxes.size(); i += 2)
            if (boxes[i].find("\"" + label + "\"") != std::string::npos) return boxes[i + 1];
        return "";
    }
    std::string ValueOf(const std::string& label) const {
        const std::string call = ValueCall(label);
        const size_t open = call.find('"');
        return open == std::string::npos ? "" : call.substr(open + 1, call.rfind('"') - open - 1);
    }
};

// The frame height has its own column because it does not always follow the number of labels: line
// type 0 draws twelve rows with a frame of none, and the monthly case with ChartArea2 set draws 15
// rows in a frame of 17.
TEST_F(GraphLegendTest, RowsOfEachLineType) {
    const std::vector<std::string> prices = {"始値", "高値", "安値", "終値", "前日比", "騰落率"};
    const std::vector<std::string> ratios = {"高値比", "安値比", "当初比", "基準比"};
    const auto join = [](std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> out;
        for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    struct Case {
        const char* name;
        int lineType, kind, area2, shares;
        bool sellFirst;
        int frameRows;
        std::vector<std::string> labels;
    } const cases[] = {
        {"line type 0: twelve rows in a frame of none", 0, 1, 0, 0, false, 0,
         join({prices, {"最高値", "最安値"}, ratios})},
        {"moving averages", 1, 1, 0, 0, false, 17,
         join({prices,
               {"出来高", "最高値", "最安値", "最出来"},
               ratios,
               {"5日線", "15日線", "25日線"}})},
        {"weekly multiple averages: short and long", 2, 2, 0, 0, false, 16,
         join({{"始値", "高値", "安値", "終値", "前週比", "騰落率", "出来高"},
               {"最高値", "最安値", "最出来"},
               ratios,
               {"5週線", "25週線"}})},
        {"monthly, ChartArea2 set: no volume rows, the frame as before", 1, 3, 2, 0, false, 17,
         join({{"始値", "高値", "安値", "終値", "前月比", "騰落率"},
               {"最高値", "最安値"},
               ratios,
               {"5月線", "15月線", "25月線"}})},
        {"trading attention without a position", 3, 1, 0, 0, false, 15,
         join({prices,
               {"フォロー日", "基準株価", "更新日", "更新値"},
               {"5日線", "25日線", "単位額", "基準株価比", "損益率"}})},
        {"trading attention, bought first", 3, 1, 0, 100, false, 15,
         join({prices,
               {"買付日", "買値", "売付日", "売値"},
               {"5日線", "25日線", "評価額", "純損益", "損益率"}})},
        {"trading attention, sold first", 3, 1, 0, 100, true, 15,
         join({prices,
               {"売付日", "売値", "買付日", "買値"},
               {"5日線", "25日線", "評価額", "純損益", "損益率"}})},
        {"Bollinger", 4, 1, 0, 0, false, 17,
         join({prices,
               {"出来高", "最高値", "最安値", "最出来"},
               {"+3σ線", "+2σ線", "+1σ線", "20日線", "-1σ線", "-2σ線", "-3σ線"}})},
        {"envelope 1", 5, 1, 0, 0, false, 18,
         join({prices,
               {"出来高", "最高値", "最安値", "最出来", "5日乖離"},
               {"5日+30%", "5日+20%", "5日+10%", "5日線", "5日-10%", "5日-20%", "5日-30%"}})},
        {"envelope 2", 6, 1, 0, 0, false, 16,
         join({prices,
               {"出来高", "最高値", "最安値", "最出来", "5日乖離", "25日乖離"},
               {"25日+25%", "5日+10%", "5日-10%", "25日-25%"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = Graph(60, c.lineType, c.kind);
        g->chartArea2 = c.area2;
        // Spans and deviations end up in the labels. The deviations are in hundredths of a
        // percent: a shortKairi of 1000 is 10%, which envelope 1 also shows doubled and tripled as
        // 20% and 30%, and a longKairi of 2500 is the 25% of envelope 2.
        g->shortSpan = 5, g->middleSpan = 15, g->longSpan = 25, g->bandSpan = 20;
        g->shortKairi = 1000, g->longKairi = 2500;
        g->posShares = c.shares;
        // The lower index decides whether the bought or the sold rows come first. The indices are
        // set even when posShares is 0, and the panel must then ignore them and show the フォロー日 and
        // 基準株価 rows instead.
        g->posBuyIndex = c.sellFirst ? 30 : 10;
        g->posSellIndex = c.sellFirst ? 10 : 30;
        canvas_.Clear();
        g->DrawLegendPanel(dc_, 800, 40, 140, 500);
        EXPECT_EQ(Labels(), c.labels);
        // The frame: rowHeight 13 (12 + 1); w/20 = 7 moves it right.
        const std::vector<std::string> frame = Of("DrawRect");
        ASSERT_EQ(frame.size(), 2u);
        // Seventeen rows make 221, so the two rectangles end in 222 and 223. With no rows they
        // still end in 1 and 2, and both are drawn.
        const int rows = c.frameRows * 13;
        EXPECT_EQ(frame[0],
                  "DrawRect 804,39,136," + std::to_string(rows + 1) + " " + Hex(g->colors[2]));
        EXPECT_EQ(frame[1],
                  "DrawRect 805,40,137," + std::to_string(rows + 2) + " " + Hex(g->colors[0]));
    }
    // Hidden numbers: no panel.
    settings_->Set(ChartKey::kChartNoNumber, 1);
    auto g = Graph(60, 1);
    canvas_.Clear();
    g->DrawLegendPanel(dc_, 800, 40, 140, 500);
    EXPECT_TRUE(Calls().empty());
}

// The same stored 123456 reads 123,456 in whole units and 1,234.56 in hundredths. Hundredths are
// expected for the index codes 1001 and 1003, for market 14, and for a bar without volume even of
// an ordinary stock. A zero change is a bare 0 in whole units but +0.00 in hundredths, while the
// rate has a sign and two decimals in every case.
TEST_F(GraphLegendTest, PricesInWholeUnitsOrHundredths) {
    struct Case {
        const char* name;
        const char* code;
        int market;
        int64_t volume;
        int change, changeRate;
        std::string open, change1, rate;
    } const cases[] = {
        {"a stock", "7203", 1, 1000, 1234, 125, "123,456", "+1,234", "+1.25%"},
        {"no change, whole units: a single zero", "7203", 1, 1000, 0, 0, "123,456", "0", "+0.00%"},
        {"a fall", "7203", 1, 1000, -1234, -5, "123,456", "-1,234", "-0.05%"},
        {"index 1001: two decimals", "1001", 16, 1000, -1234, -125, "1,234.56", "-12.34", "-1.25%"},
        {"index 1003, no change: the plus sign", "1003", 16, 1000, 0, 0, "1,234.56", "+0.00",
         "+0.00%"},
        {"market 14", "1321", 14, 1000, 5, 1, "1,234.56", "+0.05", "+0.01%"},
        {"a bar with a close but no volume", "7203", 1, 0, 100, 0, "1,234.56", "+1.00", "+0.00%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stock_.code = c.code;
        stock_.market = c.market;
        auto g = Graph(60, 1);
        // The cursor is put on bar 40, away from the last one, so a panel that read its values
        // from bar 59 would fail.
        const int k = g->cursorIndex = 40;
        g->barOpen[k] = 123456;
        g->barVolume[k] = c.volume;
        g->barChange[k] = c.change;
        g->barChangeRate[k] = c.changeRate;
        canvas_.Clear();
        g->DrawLegendPanel(dc_, 800, 40, 140, 500);
        EXPECT_EQ(ValueOf("始値"), c.open);
        EXPECT_EQ(ValueOf("前日比"), c.change1);
        EXPECT_EQ(ValueOf("騰落率"), c.rate);
        // A change of zero is coloured like a rise, with entry 34; entry 41 is for falls only.
        const std::string changeColour = Hex(g->colors[c.change < 0 ? 41 : 34]);
        EXPECT_NE(ValueCall("前日比").find(changeColour), std::string::npos);
    }
}

TEST_F(GraphLegendTest, TheCursorBarAtThePeriodHighIsHighlighted) {
    auto g = Graph(60, 1);
    g->cursorIndex = 20;
    // The highlight needs the period high to equal the high of the cursor bar, 1,030 here. A
    // priceMin of 1 is far from that bar's low of 1,010, so the low must keep its plain colours.
    g->priceMax = g->barHigh[20];
    g->priceMin = 1;
    g->DrawLegendPanel(dc_, 800, 40, 140, 500);
    // Value cells: text colour, background, text, box.
    const std::string back = Hex(g->colors[10]);  // the second row
    // In the highlighted cell entry 34 becomes the background and entry 4 the text, but the box
    // keeps the row's own colour. The low below it shows the plain form: coloured text on the row
    // background.
    EXPECT_EQ(ValueCall("高値"), "DrawLabelBox 859,54,82,13 " + Hex(g->colors[4]) + " " +
                                     Hex(g->colors[34]) + " \"1,030\" " + back);
    EXPECT_NE(ValueCall("安値").find(Hex(g->colors[41]) + " " + Hex(g->colors[9]) + " \"1,010\""),
              std::string::npos)
        << ValueCall("安値");
}

// The gain is the value at the cursor less posAmount, and the ratio is that gain over posAmount:
// 2,000,000,000 less 3,000,000,000 is -1,000,000,000, or -33.33%. Every posAmount here is above
// 2,147,483,647, so a signed 32-bit step would spoil the result. A value of 0 reads as no gain,
// not as -100%. Gains in whole units carry no thousands separators, unlike the value itself.
TEST_F(GraphLegendTest, PositionAmountsPassTwoToTheThirtyFirst) {
    struct Case {
        const char* name;
        const char* code;
        int64_t value, amount;
        std::string valueText, gain, ratio;
    } const cases[] = {
        {"a gain of 3 billion yen", "7203", 6'000'000'000, 3'000'000'000, "6,000,000,000",
         "+3000000000", "+100.00%"},
        {"a loss", "7203", 2'000'000'000, 3'000'000'000, "2,000,000,000", "-1000000000", "-33.33%"},
        {"an index in hundredths: no sign on the amount", "1001", 6'000'000'000, 3'000'000'000,
         "60,000,000.00", "+30,000,000.00", "+100.00%"},
        {"no value at the cursor: a zero gain", "7203", 0, 3'000'000'000, "0", "0", "0.00%"},
        {"no change", "7203", 3'000'000'000, 3'000'000'000, "3,000,000,000", "0", "0.00%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stock_.code = c.code;
        auto g = Graph(60, 3);
        // Holding shares is what brings the 評価額 and 純損益 rows into the panel; without them ValueOf
        // would return empty strings.
        g->posShares = 1000;
        g->posValue[59] = c.value;
        g->posAmount = c.amount;
        canvas_.Clear();
        g->DrawLegendPanel(dc_, 800, 40, 140, 500);
        EXPECT_EQ(ValueOf("評価額"), c.valueText);
        EXPECT_EQ(ValueOf("純損益"), c.gain);
        EXPECT_EQ(ValueOf("損益率"), c.ratio);
    }
}

// For back colours 0 and 1 the section line is darker than the ordinary separator (B0 against D9).
// For 2 and 3 it is the lighter of the two (6C against 48).
TEST_F(GraphLegendTest, RowsAlternateAndSectionsStartDarker) {
    struct Case {
        int back;
        uint32_t separator, section;
    } const cases[] = {{0, 0xFFD9D9D9u, 0xFFB0B0B0u},
                       {1, 0xFFD9D9D9u, 0xFFB0B0B0u},
                       {2, 0xFF484848u, 0xFF6C6C6Cu},
                       {3, 0xFF484848u, 0xFF6C6C6Cu}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.back);
        settings_->Set(ChartKey::kChartBackColor, c.back);
        auto g = Graph(60, 4);
        canvas_.Clear();
        int row = 0;
        const uint32_t colour = g->colors[3];
        // DrawLegendRow advances the row counter itself. A row starts at 10 + 13 * row, thus at
        // 10, 23 and 36, and even rows take entry 9 as background, odd ones entry 10. The last
        // argument asks for the section line above the row.
        g->DrawLegendRow(dc_, 100, 10, 80, 13, row, "a", &colour, "1", &colour, nullptr, true);
        g->DrawLegendRow(dc_, 100, 10, 80, 13, row, "b", &colour, "2", &colour, nullptr, false);
        g->DrawLegendRow(dc_, 100, 10, 80, 13, row, "c", &colour, "3", &colour, nullptr, true);
        // Missing parts: not drawn, not counted.
        g->DrawLegendRow(dc_, 100, 10, 80, 13, row, nullptr, &colour, "4", &colour, nullptr, false);
        g->DrawLegendRow(dc_, 100, 10, 80, 13, row, "d", &colour, "4", nullptr, nullptr, false);
        // A row without a label or without a value colour must leave the counter alone; otherwise
        // the next row would sit below a gap and take the wrong background.
        EXPECT_EQ(row, 3);
        const std::string even = Hex(g->colors[9]), odd = Hex(g->colors[10]);
        const std::string text = Hex(colour);
        const std::string sep = Hex(c.separator), section = Hex(c.section);
        // The whole list is compared, so the order counts: a row's two cells come first and its
        // lines after them, which puts the lines on top. Row 0 gets no line above it, although it
        // was passed as a section start.
        EXPECT_EQ(Calls(), (std::vector<std::string>{
                               "DrawLabelBox 100,10,52,13 " + text + " " + even + " \"a\" " + even,
                               "DrawLabelBox 152,10,29,13 " + text + " " + even + " \"1\" " + even,
                               "FillRect 153,10,1,13 " + sep,
                               "DrawLabelBox 100,23,52,13 " + text + " " + odd + " \"b\" " + odd,
                               "DrawLabelBox 152,23,29,13 " + text + " " + odd + " \"2\" " + odd,
                               "FillRect 153,23,1,13 " + sep,
                               "FillRect 99,23,82,1 " + sep,
                               "DrawLabelBox 100,36,52,13 " + text + " " + even + " \"c\" " + even,
                               "DrawLabelBox 152,36,29,13 " + text + " " + even + " \"3\" " + even,
                               "FillRect 153,36,1,13 " + sep,
                               "FillRect 99,36,82,1 " + section,
                           }));
    }
}

TEST_F(GraphLegendTest, EnvelopeTwoHighlightsTheShortBandBeyondTheLongOne) {
    auto g = Graph(60, 6);
    const int c = g->cursorIndex;
    // On the upper side 1150 lies beyond 1100, so that row must be highlighted. On the lower side
    // beyond means below, and 950 is still above 900, so that row stays plain.
    g->envLongUpper[c] = 1100, g->envUpper1[c] = 1150;  // above the long band
    g->envLongLower[c] = 900, g->envLower1[c] = 950;    // inside it
    g->shortKairi = 1000, g->longKairi = 2500;
    g->DrawLegendPanel(dc_, 800, 40, 140, 500);
    const std::string c54 = Hex(g->colors[54]);
    // Highlighted, the value is entry 4 on a background of entry 54. Plain, entry 54 is the text
    // colour on the row background, which is entry 9 because twelve price rows and two bands come
    // before this row, making its index 14, an even one.
    EXPECT_NE(ValueCall("5日+10%").find(Hex(g->colors[4]) + " " + c54), std::string::npos)
        << ValueCall("5日+10%");
    EXPECT_NE(ValueCall("5日-10%").find(c54 + " " + Hex(g->colors[9])), std::string::npos)
        << ValueCall("5日-10%");
    EXPECT_EQ(ValueOf("5日+10%"), "1,150");
}

}  // namespace
