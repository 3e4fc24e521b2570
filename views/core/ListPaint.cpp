/*
 * Turns the filled list model into things that can be drawn or pasted: a paint plan for one row,
 * and copies as tab-separated text, an HTML table or a list of codes. PlanListRow walks the
 * columns from left to right, asks for each cell's background, fits its text to the width and
 * derives colour, box and bold offset from that fit. The copies take the model's cell texts
 * instead, split the first cell into code and name, and clean the others. Painting and HTML share
 * one reading of a text's sign, which counts CP932 byte positions although the texts are UTF-8. No
 * state is kept between calls.
 */
#include "views/core/ListPaint.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Cp932.h"
#include "views/core/ListModel.h"

namespace {

bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c & 0x80) return false;
    return true;
}

// ASCII text has the same bytes in CP932, so only text with a byte of 0x80 or above is converted.
std::string Cp932Bytes(std::string_view utf8) {
    return IsAscii(utf8) ? std::string(utf8) : plat::Utf8ToCp932(utf8);
}

bool EndsWith(std::string_view s, std::string_view tail) {
    // The size test must come first: with a longer tail the unsigned subtraction would wrap and
    // substr would throw.
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool StartsWith(std::string_view s, std::string_view head) {
    // substr clamps its count, so a text shorter than head gives a shorter view and simply
    // compares unequal.
    return s.substr(0, head.size()) == head;
}

// The first index picks the hue, the second is the band from ListScaleBand, so each row needs
// exactly seven entries, from the palest to the strongest.
constexpr uint32_t kScale[3][7] = {
    {0xFFFFECEC, 0xFFFFE4E4, 0xFFFFDCDC, 0xFFFFD4D4, 0xFFFFCCCC, 0xFFFFC4C4, 0xFFFFB4B4},  // red
    {0xFFF4FFE8, 0xFFECFFD8, 0xFFE4FFC8, 0xFFDCFFB8, 0xFFD4FCA8, 0xFFCCF898, 0xFFBCF478},  // green
    {0xFFE8F4FF, 0xFFD8ECFF, 0xFFC8E4FF, 0xFFB8DCFF, 0xFFA8D4FF, 0xFF98CCFF, 0xFF78BCFF},  // blue
};
constexpr ListColorPair kSelectedScale[2] = {{0xFFC8D6FB, 0xFFB7CAF5}, {0xFFBFF8D0, 0xFFBFF8D0}};
constexpr uint32_t kStripeOdd = 0xFFE9EFFA, kStripeEven = 0xFFFFFFFF, kStripeSelected = 0xFFBFD0F8;
// Indexed by a row's sticky value. PlanListRow reads it only for values above 0, so entry 0 is a
// filler, and the model must keep the value at 3 or below.
constexpr uint32_t kSticky[4] = {0, 0xFFFFC0C0, 0xFFC0E0C0, 0xFFC0E0FF};

// Works byte by byte, which is enough for UTF-8 because the bytes of a multi-byte character are
// all 0x80 or above and cannot match the three cases. Quotes are left alone since the callers put
// the text between tags, not into attributes.
void AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
}

// The rows a copy takes.
std::vector<int> CopiedRows(const CListModel& m, bool selectedOnly) {
    std::vector<int> rows;
    for (int i = 0; i < m.RowCount(); ++i)
        if (!selectedOnly || m.IsSelected(i)) rows.push_back(i);
    return rows;
}

}  // namespace

ListTextSign ClassifyListText(std::string_view utf8) {
    const std::string b = Cp932Bytes(utf8);
    const size_t n = b.size();
    // A lone "-" and runs such as "---" are not minus. "予 -1.0" is: 予 takes two CP932 bytes, so
    // the blank is b[2] and the sign b[3], whereas in UTF-8 both would sit one byte further on.
    if ((n >= 2 && b[0] == '-' && b[1] != '-') || StartsWith(b, "*-") ||
        (n > 4 && b[2] == ' ' && b[3] == '-'))
        return ListTextSign::kMinus;
    // The length test covers the 倍 ending as well: "1.5倍" has five CP932 bytes and reads as plus,
    // "5倍" has three and does not. The ending is compared on the UTF-8 text, the form the literal
    // has.
    if ((n >= 1 && b[0] == '+') ||
        (n >= 5 && ((b[2] == ' ' && b[3] == '+') || EndsWith(utf8, "倍"))))
        return ListTextSign::kPlus;
    return ListTextSign::kNone;
}

std::optional<uint32_t> ListTextColor(ListTextSign sign, int colorSet) {
    if (sign == ListTextSign::kMinus) return colorSet == 1 ? 0xFF0000C0u : 0xFFFF0000u;
    if (sign == ListTextSign::kPlus) return colorSet == 1 ? 0xFFFF0000u : 0xFF008000u;
    return std::nullopt;
}

int ListScaleBand(int ratio) {
    // Widened before taking the absolute value, because the lowest int has no positive counterpart
    // in int.
    const int64_t v = std::llabs(int64_t{ratio});
    static const int kBounds[] = {1000, 2000, 3000, 4000, 5000, 10000};
    // Each bound belongs to the band above it: 1000 is already band 1. A ratio of -2500 passes
    // 1000 and 2000, stops at 3000 and gives band 2. The test on band ends the loop before it
    // reads past the sixth bound.
    int band = 0;
    while (band < 6 && v >= kBounds[band]) ++band;
    return band;
}

uint32_t ListScaleColor(int ratio, int colorSet) {
    // A ratio of 0 takes the negative branch, so it gets the palest red, or the palest blue in set
    // 1. A ratio of 2500 in set 0 picks row 1, band 2, which is 0xFFE4FFC8.
    const int scale = ratio > 0 ? (colorSet == 1 ? 0 : 1) : (colorSet == 1 ? 2 : 0);
    return kScale[scale][ListScaleBand(ratio)];
}

std::string FitListText(std::string_view text, int width, const ITextMeasurer& measurer) {
    if (measurer.TextWidth(text) <= width) return std::string(text);
    // Character boundaries: the cut never splits a character.
    std::vector<size_t> ends{0};
    for (size_t i = 0; i < text.size();) {
        i += plat::Utf8CharLength(static_cast<unsigned char>(text[i]));
        // Clamped because a character cut off at the end of the text may announce more bytes than
        // remain.
        ends.push_back(std::min(i, text.size()));
    }
    const auto fits = [&](size_t k) {
        std::string s(text.substr(0, ends[k]));
        s += "...";
        return measurer.TextWidth(s) <= width;
    };
    // The widths grow with the head: the longest head that fits, by halves.
    size_t lo = 0, hi = ends.size() - 1;  // head ends[lo] fits or is empty; ends[hi] does not
    // The dots alone are returned even when they are wider than the cell. Past this line the empty
    // head is known to fit, which the search needs for lo.
    if (!fits(0)) return "...";
    // With 6 pixels per character, dots included, and a width of 40, "ABCDEFGH" needs 48. Head 4
    // gives 42 and lowers hi to 4, head 2 gives 30 and head 3 gives 36, both raising lo, and the
    // result is "ABC...".
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    return std::string(text.substr(0, ends[lo])) + "...";
}

ListRowPlan PlanListRow(const CListModel& model, int rowIndex, const ListRowGeometry& g,
                        const ListPaintStyle& style, bool hasFocus, const ITextMeasurer& measurer) {
    ListRowPlan plan;
    // A row outside the model gives the default plan, with no cells and no image.
    if (rowIndex < 0 || rowIndex >= model.RowCount()) return plan;
    const ListRow& row = model.Row(rowIndex);
    const ListHeader& header = model.Header();
    const bool odd = rowIndex % 2 == 1;

    const auto background = [&](const ListCellFacts& f) -> std::optional<ListColorPair> {
        // Style 0 ignores the selection, style 1 shows it in place of the stripe.
        if (style.backStyle == 0 || style.backStyle == 1) {
            uint32_t c = odd ? kStripeOdd : kStripeEven;
            if (row.selected && style.backStyle == 1) c = kStripeSelected;
            return ListColorPair{c, c};
        }
        if (style.backStyle != 2) return std::nullopt;
        // Tested before the cell's facts, so a selected row hides the ratio colours.
        if (row.selected) return kSelectedScale[style.colorSet == 1 ? 1 : 0];
        switch (f.scale) {
            case ListCellScale::kRatio: {
                const uint32_t c = ListScaleColor(f.ratio, style.colorSet);
                return ListColorPair{c, c};
            }
            case ListCellScale::kNoStock:
                return ListColorPair{kListNoStockColor, kListNoStockColor};
            default:
                return kListNeutralColors;
        }
    };

    int x = -g.scrollX;
    // The shortest of the three lists limits the loop, so a header and a row that differ in length
    // do not lead to reads past the end. row.cells is indexed by the same i and must hold at least
    // as many entries.
    const size_t n = std::min({header.columns.size(), g.widths.size(), row.texts.size()});
    for (size_t i = 0; i < n; ++i) {
        const int column = header.columns[i];
        int left = x;
        const int right = x + g.widths[i];
        // Advanced before a cell can be skipped, so that a hidden column still shifts the ones
        // after it by its width.
        x = right;
        if (i == 0) {
            plan.image = row.image;
            plan.imageX = left + 2;
            left += 2 + g.imageSize + 2;  // the label part, right of the image
        }
        // A column 0 no wider than the image and its margins produces no cell and leaves plan.fill
        // unset, but the image above is already planned.
        if (right - left <= 0) continue;
        ListCellPlan cell;
        cell.column = column;
        cell.x = left;
        cell.width = right - left;
        cell.back = background(row.cells[i]);
        cell.rightLine = right - 1;
        if (i == 0) {
            plan.fill = cell.back;
            plan.fillLeft = right;
            plan.fillRight = g.clientWidth;
        }
        // The margins take 3 pixels on the left and 2 on the right, so 6 is the smallest width
        // that leaves a text area, of one pixel.
        if (cell.width >= 6) {
            cell.hasText = true;
            cell.textLeft = left + 3;
            cell.textRight = right - 2;
            const std::string_view text = row.texts[i];
            cell.text = FitListText(text, cell.textRight - cell.textLeft, measurer);
            cell.alignRight = kListColumns[column].align == 1;
            // Measured on the fitted text, so this has to follow FitListText; the box below starts
            // from textX in turn.
            cell.textX =
                cell.alignRight ? cell.textRight - measurer.TextWidth(cell.text) : cell.textLeft;
            // Classified on the whole text, because cutting can remove the ending that makes it a
            // plus.
            cell.textColor = ListTextColor(ClassifyListText(text), style.colorSet);
            if (style.inverted && row.cells[i].inverted) {
                cell.inverted = true;
                cell.boxLeft = cell.textX - 2;
                cell.boxRight = right - 3;
            }
            // The second drawing is shifted away from the edge the text is aligned to, so a
            // right-aligned text does not grow into the grid line.
            if (style.bold && row.bold) cell.boldOffset = cell.alignRight ? -1 : 1;
            if (i == 0 && row.sticky > 0) {
                cell.sticky = kSticky[row.sticky];
                cell.stickyLeft = left + 7;
            }
        }
        plan.cells.push_back(std::move(cell));
    }
    plan.focusFrame = hasFocus && model.FocusedRow() == rowIndex;
    return plan;
}

// At most one mark is dropped, since the first match returns: "*120百万" becomes "120百万", keeping
// its unit.
std::string CleanCopyText(std::string_view t) {
    if (StartsWith(t, "*")) return std::string(t.substr(1));
    if (StartsWith(t, "予 ")) return std::string(t.substr(std::string_view("予 ").size()));
    if (EndsWith(t, "百万"))
        return std::string(t.substr(0, t.size() - std::string_view("百万").size()));
    return std::string(t);
}

void SplitFirstCell(std::string_view text, std::string& code, std::string& name) {
    // Walk the first characters counting their CP932 bytes, and cut the UTF-8 text itself on
    // whole characters: the code is what fits in bytes 0-3, the name starts at byte 5 (or with
    // a character that runs across it). A short text has no name.
    size_t pos = 0, bytes = 0, codeEnd = 0, nameStart = text.size();
    while (pos < text.size()) {
        const size_t len = std::min(plat::Utf8CharLength(static_cast<unsigned char>(text[pos])),
                                    text.size() - pos);
        const size_t width = static_cast<unsigned char>(text[pos]) < 0x80
                                 ? 1
                                 : std::max<size_t>(1, plat::Cp932Length(text.substr(pos, len)));
        // For "1234 ABC" the digits fill bytes 0-3, the blank is byte 4 and goes to neither part,
        // and the name starts at "A". In "ABCD予" the last character would span bytes 4 and 5, so
        // the name starts with it.
        if (bytes >= 5 || bytes + width > 5) {
            nameStart = pos;
            break;
        }
        if (bytes + width <= 4) codeEnd = pos + len;
        bytes += width;
        pos += len;
    }
    // text must not view into code or name, because the first assignment would change it before
    // the second reads it.
    code.assign(text.substr(0, codeEnd));
    name.assign(text.substr(nameStart));
}

std::string CopyAsText(const CListModel& m, bool selectedOnly) {
    const ListHeader& h = m.Header();
    std::string out;
    if (h.columns.empty()) return out;
    if (!selectedOnly) {
        // The first cell is copied as two fields, so the header gets one extra title in front and
        // column 0's own title stands over the name.
        out += "コード";
        for (int column : h.columns) {
            out += '\t';
            out += kListColumns[column].title;
        }
        out += "\r\n";
    }
    std::string code, name;
    for (int row : CopiedRows(m, selectedOnly)) {
        SplitFirstCell(m.CellText(row, 0), code, name);
        out += code;
        out += '\t';
        out += name;
        for (int p = 1; p < h.Count(); ++p) {
            out += '\t';
            out += CleanCopyText(m.CellText(row, p));
        }
        out += "\r\n";
    }
    return out;
}

std::string CopyAsHtml(const CListModel& m, bool selectedOnly, int colorSet, bool developer) {
    const ListHeader& h = m.Header();
    std::string out;
    if (h.columns.empty()) return out;
    out += "<table border=\"1\" cellspacing=\"0\" bgcolor=\"#ffffff\">\r\n";
    if (!selectedOnly) {
        // The cells and rows are left without end tags, which HTML permits.
        out += "<tr bgcolor=\"#a8ccf0\"><th>コード";
        for (int column : h.columns) {
            out += "<th>";
            AppendEscaped(out, kListColumns[column].title);
        }
        out += "\r\n";
    }
    const char* plus = colorSet == 1 ? "<font color=\"#c00000\">" : "<font color=\"#008000\">";
    const char* minus = colorSet == 1 ? "<font color=\"#0000c0\">" : "<font color=\"#c00000\">";
    // The sign is read from the raw text because cleaning can change it: "*+5" has no sign, while
    // the cleaned "+5" would read as plus.
    const auto cell = [&](std::string_view raw, std::string_view text, bool right) {
        // Each row sets right alignment, so only left-aligned cells need an attribute.
        out += right ? "<td>" : "<td align=\"left\">";
        const ListTextSign sign = ClassifyListText(raw);
        if (sign != ListTextSign::kNone) out += sign == ListTextSign::kPlus ? plus : minus;
        AppendEscaped(out, text);
        if (sign != ListTextSign::kNone) out += "</font>";
    };
    std::string code, name;
    int copied = 0;
    for (int row : CopiedRows(m, selectedOnly)) {
        // The stripes count copied rows, not model rows, so a selection of rows 1, 3 and 5 still
        // alternates.
        out += copied++ % 2 == 0 ? "<tr bgcolor=\"#ffffff\" align=\"right\">"
               : developer       ? "<tr bgcolor=\"#edf3fe\" align=\"right\">"
                                 : "<tr bgcolor=\"#ccffff\" align=\"right\">";
        SplitFirstCell(m.CellText(row, 0), code, name);
        const bool right0 = kListColumns[h.columns[0]].align == 1;
        cell(code, code, right0);
        cell(name, name, right0);
        for (int p = 1; p < h.Count(); ++p) {
            const std::string_view raw = m.CellText(row, p);
            cell(raw, CleanCopyText(raw), kListColumns[h.ColumnAt(p)].align == 1);
        }
        out += "\r\n";
    }
    out += "</table>\r\n";
    return out;
}

// Goes through the model in list order whatever is selected. The tab is written before a code and
// only after earlier output, so the result has no trailing tab.
std::string CopyCodes(const CListModel& m) {
    std::string out;
    for (int i = 0; i < m.RowCount(); ++i) {
        const ListRow& row = m.Row(i);
        if (row.summary) continue;  // a total stands for no stock
        std::string code, name;
        SplitFirstCell(m.CellText(i, 0), code, name);
        if (!code.empty() && code.front() == '*') code.erase(0, 1);
        if (!out.empty()) out += '\t';
        out += code;
    }
    return out;
}
