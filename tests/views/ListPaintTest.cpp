/*
 * Checks how list rows are planned for drawing and how they are copied as text and HTML. The paint
 * tests fill a small generated model in a fixed order (mask, view, reset, rows), size the widths
 * from the resulting header and let PlanListRow turn a row into cells with colours, boxes and
 * fitted text. A measurer of fixed character width makes the pixel positions computable by hand.
 * The copy tests share one two-stock model, compare its copies byte for byte and also run the HTML
 * through libxml2 to see that the cells come apart as meant.
 */
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <vector>

#include "ListTestSupport.h"
#include "data/lists/Quote.h"
#include "views/core/ListModel.h"
#include "views/core/ListPaint.h"

using listtest::FixedMeasurer;
using listtest::World;

// The sign counts as the first byte, after a star, or as the fourth byte behind a blank third.
// Positions are CP932 bytes, where 予 takes two, so in "予 -8.25" the minus is the fourth byte.
// "abc-1" has it there too, but its third byte is no blank.
TEST(ListPaint, ClassifiesPlusAndMinusTexts) {
    struct Case {
        const char* text;
        ListTextSign sign;
    };
    const Case cases[] = {
        {"---", ListTextSign::kNone},    {"-", ListTextSign::kNone},
        {"-12", ListTextSign::kMinus},   {"-1.5%", ListTextSign::kMinus},
        {"*-300", ListTextSign::kMinus}, {"予 -8.25", ListTextSign::kMinus},
        {"+5", ListTextSign::kPlus},     {"予 +1.20", ListTextSign::kPlus},
        {"12.3倍", ListTextSign::kPlus}, {"2倍", ListTextSign::kNone},  // 3 bytes only
        {"1,234", ListTextSign::kNone},  {"", ListTextSign::kNone},
        {"ab -1", ListTextSign::kMinus},  // by bytes: a blank third and "-" fourth
        {"abc-1", ListTextSign::kNone},
    };
    for (const Case& c : cases) EXPECT_EQ(ClassifyListText(c.text), c.sign) << c.text;
    // The second argument picks the colour set, and red changes meaning with it: a minus is red in
    // set 0, a plus is red in set 1. A text without a sign yields no colour at all.
    EXPECT_EQ(ListTextColor(ListTextSign::kMinus, 0), 0xFFFF0000u);
    EXPECT_EQ(ListTextColor(ListTextSign::kPlus, 0), 0xFF008000u);
    EXPECT_EQ(ListTextColor(ListTextSign::kMinus, 1), 0xFF0000C0u);
    EXPECT_EQ(ListTextColor(ListTextSign::kPlus, 1), 0xFFFF0000u);
    EXPECT_FALSE(ListTextColor(ListTextSign::kNone, 0));
}

TEST(ListPaint, ScaleBandsAndColours) {
    // Bands go by magnitude, so -1000 falls in band 1 as a gain of that size would. From 10000 on
    // everything is band 6. INT32_MIN is tested because its magnitude does not fit an int32_t, so
    // a plain negation would overflow.
    EXPECT_EQ(ListScaleBand(999), 0);
    EXPECT_EQ(ListScaleBand(-1000), 1);
    EXPECT_EQ(ListScaleBand(9999), 5);
    EXPECT_EQ(ListScaleBand(10000), 6);
    EXPECT_EQ(ListScaleBand(INT32_MIN), 6);
    // The sign chooses the hue within a set. Pink stands for a rise in set 1 and for a fall in set
    // 0, which is why the first and third expectations share one value.
    EXPECT_EQ(ListScaleColor(2500, 1), 0xFFFFDCDCu);
    EXPECT_EQ(ListScaleColor(2500, 0), 0xFFE4FFC8u);
    EXPECT_EQ(ListScaleColor(-2500, 0), 0xFFFFDCDCu);
    EXPECT_EQ(ListScaleColor(-2500, 1), 0xFFC8E4FFu);
}

TEST(ListPaint, PlansCellsBackgroundsAndInvertedBoxes) {
    World w;
    CListModel& m = w.model;
    FixedMeasurer measure(7);
    CStock* s = w.stocks[0];
    s->change = 10;
    s->changeRatio = 250;  // +2.5 %
    m.Masks().stock = 0;
    m.SetView(0, 1, 0x1);
    m.ResetList(1);
    m.AddStock(s);
    ListRowGeometry g;
    // PlanListRow takes one width per header column, so the widths can be sized only after SetView
    // and ResetList have settled the columns.
    g.widths.assign(static_cast<size_t>(m.Header().Count()), 80);
    g.clientWidth = 2000;
    ListPaintStyle style;
    style.backStyle = 2;
    for (int set : {0, 1}) {
        style.colorSet = set;
        const ListRowPlan plan = PlanListRow(m, 0, g, style, true, measure);
        ASSERT_FALSE(plan.cells.empty());
        // Under back style 2 the background follows the stock's change, so the rising stock is
        // pink in set 1 and light green in set 0. The row's fill takes the first cell's colour and
        // runs on to the client width, here 2000.
        EXPECT_EQ(plan.cells[1].back->first, set == 1 ? 0xFFFFDCDCu : 0xFFE4FFC8u);
        EXPECT_EQ(plan.fill->first, plan.cells[0].back->first);
        EXPECT_EQ(plan.fillRight, 2000);
    }
    // Stripes: odd rows blue-grey, selected rows under style 1 their own colour.
    style.backStyle = 1;
    // This stock becomes row 1, the first odd row.
    m.AddStock(w.stocks[1]);
    EXPECT_EQ(PlanListRow(m, 1, g, style, true, measure).cells[1].back->first, 0xFFE9EFFAu);
    m.SetSelected(1, true);
    EXPECT_EQ(PlanListRow(m, 1, g, style, true, measure).cells[1].back->first, 0xFFBFD0F8u);
    // Row 1 is still selected here, yet style 0 gives it the plain stripe again: the selection has
    // its own background under style 1 but not under style 0.
    style.backStyle = 0;
    EXPECT_EQ(PlanListRow(m, 1, g, style, true, measure).cells[1].back->first, 0xFFE9EFFAu);

    // 利食い inverted only below the current price.
    m.SetView(6, 0, 0x4000);
    // The view has changed, so the list is emptied and refilled, and the widths below are sized
    // anew for the other set of columns.
    m.ResetList(2);
    s->price = 10000;
    auto equal = std::make_unique<CQuote>();
    equal->stock = s;
    equal->flags = RowFlag::kPosition;
    equal->takeProfit = 10000;
    equal->MutableTexts().takeProfitText = "1,000.0";
    // The copy keeps the text "1,000.0" while its number drops to 9990 against a price of 10000.
    // The differing results below therefore come from the numeric field and not from the displayed
    // text.
    auto below = std::make_unique<CQuote>(*equal);
    below->takeProfit = 9990;
    // The model gets plain pointers and the unique_ptrs here stay the owners, so they have to
    // outlive the plans made below.
    m.AddItem(equal.get());
    m.AddItem(below.get());
    g.widths.assign(static_cast<size_t>(m.Header().Count()), 80);
    const size_t eat = static_cast<size_t>(m.Header().index[ListCol::Eat]);
    EXPECT_FALSE(PlanListRow(m, 0, g, style, false, measure).cells[eat].inverted);
    const ListCellPlan cell = PlanListRow(m, 1, g, style, false, measure).cells[eat];
    EXPECT_TRUE(cell.inverted);
    // The box starts 2 pixels left of the text and ends 3 pixels short of the cell's right edge.
    EXPECT_EQ(cell.boxLeft, cell.textX - 2);
    EXPECT_EQ(cell.boxRight, cell.x + cell.width - 3);
    style.inverted = false;
    EXPECT_FALSE(PlanListRow(m, 1, g, style, false, measure).cells[eat].inverted);
}

TEST(ListPaint, NarrowCellsHaveNoTextAndCutTextsEndInDots) {
    World w;
    CListModel& m = w.model;
    FixedMeasurer measure(10);
    CStock* s = w.stocks[0];
    s->SetPrice(1234);  // "123.4": 50 pixels
    m.Masks().stock = 0;
    m.SetView(0, 1, 0x1);
    m.ResetList(1);
    m.AddStock(s);
    ListRowGeometry g;
    g.widths.assign(static_cast<size_t>(m.Header().Count()), 100);
    const size_t price = static_cast<size_t>(m.Header().index[ListCol::Trade]);
    ListPaintStyle style;
    // 5 pixels less the insets of 3 and 2 leave no text area at all.
    g.widths[price] = 5;
    EXPECT_FALSE(PlanListRow(m, 0, g, style, false, measure).cells[price].hasText);
    g.widths[price] = 50 + 5;  // the text area is the cell less 3 and 2 pixels
    ListCellPlan cell = PlanListRow(m, 0, g, style, false, measure).cells[price];
    EXPECT_EQ(cell.text, "123.4");
    // With 55 pixels this gives x + 3, exactly the left inset, so a text that fills the area to
    // the last pixel is still shown whole.
    EXPECT_EQ(cell.textX, cell.x + cell.width - 2 - 50);  // right-aligned
    g.widths[price] = 50 + 4;                             // one pixel too narrow
    cell = PlanListRow(m, 0, g, style, false, measure).cells[price];
    EXPECT_EQ(cell.text, "1...");  // "12..." is 50 pixels, one too many
    // Whole characters only.
    EXPECT_EQ(FitListText("銘柄名称漢", 45, measure), "銘...");
    // Four characters of 10 pixels equal the limit of 40, so nothing is cut. Above, five
    // characters need 50 of 45 pixels, and one character plus three dots is the longest form that
    // fits.
    EXPECT_EQ(FitListText("銘柄名称", 40, measure), "銘柄名称");
    // The dots alone need 30 pixels, more than the 10 allowed, and are returned all the same, so
    // the result can be wider than the limit.
    EXPECT_EQ(FitListText("abc", 10, measure), "...");
}

namespace {

// Two stocks on the comment sheet without common columns: 銘柄, 現在値, 前日比, 騰落率,
// コメント and the filler.
struct CopyWorld : World {
    CopyWorld() {
        CStock* a = stocks[0];
        CStock* b = stocks[1];
        // Code, blank and name form one display text; the copies split it into two cells.
        a->displayName = "1301 極洋";
        a->SetPrice(35500);
        // The change of 25.0 is measured against the previous 3,525.0, which gives 0.709 and so
        // "+0.71%".
        a->SetChange(250);  // the ratio's text: "+0.71%"
        // No trade, an ask only: the price reads as the special quote "*3,550.0".
        a->SetVolume(0);
        a->SetAskQuote(35500);
        a->SetBidQuote(0);
        // Markup characters in the memo show whether the HTML copy escapes them; the text copy
        // must leave them as they are.
        a->SetMemoLine("<b>&");
        b->displayName = "1332 ニッスイ";
        b->SetPrice(8125);
        b->SetChange(-31);  // "812.5", "-3.1" and "-0.38%"
        // An empty memo line is copied as "---".
        b->SetMemoLine("");
        model.Masks().stock = 0;
        model.SetView(0, 1, 0x8);
        model.ResetList(2);
        model.AddStock(a);
        model.AddStock(b);
    }
};

// Cells and rows have no end tags, which HTML permits, so the line end after a row belongs to its
// last cell. The star of "*3,550.0" is gone, and only signed texts carry a font colour.
const char* kHtmlAll =
    "<table border=\"1\" cellspacing=\"0\" bgcolor=\"#ffffff\">\r\n"
    "<tr bgcolor=\"#a8ccf0\"><th>コード<th>銘柄<th>現在値<th>前日比<th>騰落率<th>コメント<th> \r\n"
    "<tr bgcolor=\"#ffffff\" align=\"right\"><td align=\"left\">1301<td align=\"left\">極洋"
    "<td>3,550.0<td><font color=\"#008000\">+25.0</font><td><font color=\"#008000\">+0.71%</font>"
    "<td align=\"left\">&lt;b&gt;&amp;<td align=\"left\">\r\n"
    "<tr bgcolor=\"#ccffff\" align=\"right\"><td align=\"left\">1332<td align=\"left\">ニッスイ"
    "<td>812.5<td><font color=\"#c00000\">-3.1</font><td><font color=\"#c00000\">-0.38%</font>"
    "<td align=\"left\">---<td align=\"left\">\r\n"
    "</table>\r\n";

// The text has its entities decoded, and the colour stays empty for a cell without a font element.
struct ParsedCell {
    std::string name, text, color;
};

// The rows of the first table, parsed by libxml2; errors counts what the parser reported.
std::vector<std::vector<ParsedCell>> ParseTable(const std::string& html, int& errors) {
    errors = 0;
    // The counter travels as the handler's context pointer, because a lambda that captured it
    // could not be passed as a C function pointer.
    xmlSetStructuredErrorFunc(&errors,
                              [](void* count, xmlErrorPtr) { ++*static_cast<int*>(count); });
    htmlDocPtr doc = htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                                    HTML_PARSE_NONET);
    // The handler is library state that outlives this call. Left in place, a later parse would
    // write through a pointer to the caller's counter.
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    std::vector<std::vector<ParsedCell>> rows;
    if (!doc) {
        // Counted by hand so that a missing document fails the caller's check for zero errors even
        // if the handler was not called.
        ++errors;
        return rows;
    }
    // Frees the tree on each return below; the node pointers are valid only until then.
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> hold(doc, xmlFreeDoc);
    const auto named = [](xmlNodePtr n, const char* name) {
        return n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST name) == 0;
    };
    // Searches depth first, since the parser wraps the bare table in html and body elements. The
    // std::function lets the lambda call itself.
    std::function<xmlNodePtr(xmlNodePtr)> findTable = [&](xmlNodePtr n) -> xmlNodePtr {
        for (; n; n = n->next) {
            if (named(n, "table")) return n;
            if (xmlNodePtr t = findTable(n->children)) return t;
        }
        return nullptr;
    };
    xmlNodePtr table = findTable(xmlDocGetRootElement(doc));
    if (!table) return rows;
    for (xmlNodePtr tr = table->children; tr; tr = tr->next) {
        if (!named(tr, "tr")) continue;
        rows.emplace_back();
        for (xmlNodePtr td = tr->children; td; td = td->next) {
            if (!named(td, "td") && !named(td, "th")) continue;
            ParsedCell cell;
            cell.name = reinterpret_cast<const char*>(td->name);
            // libxml2 allocates this string, so it is copied and then released with xmlFree; the
            // same goes for the attribute below.
            xmlChar* text = xmlNodeGetContent(td);
            cell.text = text ? reinterpret_cast<const char*>(text) : "";
            xmlFree(text);
            for (xmlNodePtr f = td->children; f; f = f->next) {
                if (!named(f, "font")) continue;
                xmlChar* color = xmlGetProp(f, BAD_CAST "color");
                cell.color = color ? reinterpret_cast<const char*>(color) : "";
                xmlFree(color);
            }
            // The lines end inside the last cell of a row.
            while (!cell.text.empty() && (cell.text.back() == '\n' || cell.text.back() == '\r'))
                cell.text.pop_back();
            rows.back().push_back(cell);
        }
    }
    return rows;
}

}  // namespace

TEST(ListCopy, TextCopiesOfAllAndOfSelectedRows) {
    CopyWorld w;
    EXPECT_EQ(CopyAsText(w.model, false),
              "コード\t銘柄\t現在値\t前日比\t騰落率\tコメント\t \r\n"
              "1301\t極洋\t3,550.0\t+25.0\t+0.71%\t<b>&\t\r\n"
              "1332\tニッスイ\t812.5\t-3.1\t-0.38%\t---\t\r\n");
    w.model.SetSelected(1, true);
    // A copy of the selected rows has no heading line.
    EXPECT_EQ(CopyAsText(w.model, true), "1332\tニッスイ\t812.5\t-3.1\t-0.38%\t---\t\r\n");
    // Both codes are returned although only row 1 is selected.
    EXPECT_EQ(CopyCodes(w.model), "1301\t1332");
}

TEST(ListCopy, HtmlCopiesEscapeTheTextsAndParseCleanly) {
    CopyWorld w;
    EXPECT_EQ(CopyAsHtml(w.model, false, 0, false), kHtmlAll);
    w.model.SetSelected(1, true);
    // The lone row is white here but #ccffff in the full copy, and colour set 1 turns its minus
    // texts blue.
    const std::string selected = CopyAsHtml(w.model, true, 1, false);
    EXPECT_EQ(selected,
              "<table border=\"1\" cellspacing=\"0\" bgcolor=\"#ffffff\">\r\n"
              "<tr bgcolor=\"#ffffff\" align=\"right\"><td align=\"left\">1332<td "
              "align=\"left\">ニッスイ<td>812.5<td><font color=\"#0000c0\">-3.1</font><td><font "
              "color=\"#0000c0\">-0.38%</font><td align=\"left\">---<td align=\"left\">\r\n"
              "</table>\r\n");

    int errors = -1;
    const auto rows = ParseTable(kHtmlAll, errors);
    EXPECT_EQ(errors, 0);
    ASSERT_EQ(rows.size(), 3u);
    // Six columns give seven cells, because the first one is split into code and name.
    for (const auto& r : rows) EXPECT_EQ(r.size(), 7u);
    EXPECT_EQ(rows[0][0].name, "th");
    EXPECT_EQ(rows[0][5].text, "コメント");
    EXPECT_EQ(rows[1][0].text, "1301");
    EXPECT_EQ(rows[1][1].text, "極洋");
    EXPECT_EQ(rows[1][3].text, "+25.0");
    EXPECT_EQ(rows[1][3].color, "#008000");
    EXPECT_EQ(rows[1][5].text, "<b>&");
    EXPECT_EQ(rows[1][5].color, "");
    EXPECT_EQ(rows[2][4].color, "#c00000");
    EXPECT_EQ(rows[2][5].text, "---");

    const auto sel = ParseTable(selected, errors);
    EXPECT_EQ(errors, 0);
    ASSERT_EQ(sel.size(), 1u);
    EXPECT_EQ(sel[0][1].text, "ニッスイ");
    EXPECT_EQ(sel[0][3].color, "#0000c0");

    // The developer's odd-row colour.
    w.model.SetSelected(0, true);
    EXPECT_NE(CopyAsHtml(w.model, true, 0, true).find("<tr bgcolor=\"#edf3fe\""),
              std::string::npos);
}

// The code is the first four CP932 bytes, the fifth byte is dropped whatever it holds, and the
// name is the rest. So "12345" loses its 5, and in "abc合 x" the two bytes of 合 fill places four
// and five and vanish.
TEST(ListCopy, FirstCellSplitsOnCp932BytesAndGuardsShortTexts) {
    struct Case {
        const char* text;
        const char* code;
        const char* name;
    };
    const Case cases[] = {
        {"7203 トヨタ自動車", "7203", "トヨタ自動車"},
        {"合計 【含み損益】", "合計", "【含み損益】"},
        {"---- 入金", "----", "入金"},
        {"12", "12", ""},
        {"1234", "1234", ""},
        {"12345", "1234", ""},
        {"", "", ""},
        {"abc合 x", "abc", " x"},  // a character across byte 4 belongs to neither
    };
    for (const Case& c : cases) {
        std::string code, name;
        SplitFirstCell(c.text, code, name);
        EXPECT_EQ(code, c.code) << c.text;
        EXPECT_EQ(name, c.name) << c.text;
    }
    // A leading star, a leading mark with its blank, or a trailing 百万 is removed, but the first
    // match ends the work, so "*12百万" keeps its unit.
    EXPECT_EQ(CleanCopyText("*2024/01/05"), "2024/01/05");
    EXPECT_EQ(CleanCopyText("予 123.45"), "123.45");
    EXPECT_EQ(CleanCopyText("12,345百万"), "12,345");
    EXPECT_EQ(CleanCopyText("*12百万"), "12百万");  // one clean-up at most
}
