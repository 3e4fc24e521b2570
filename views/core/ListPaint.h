// How the stock list paints a row and copies rows: the plus/minus reading of a cell text, the
// colours of both colour sets, the colour scale of a cell's ratio, the bold and inverted cells,
// the ellipsis on whole characters, and the row's paint plan, a list of rectangles, colours and
// texts that the window's painter only executes. Also the copies as tab-separated text, as an
// HTML table and as the list of codes.
//
// Colours are 0xAARRGGBB throughout (the texts' too; 0 in an optional colour means "the
// window's own"). Nothing here reads a record: the plan and the copies read the texts and facts
// the model filled (views/core/ListModel.h), so painting takes no lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "views/core/ListHeader.h"

class CListModel;

enum class ListTextSign { kNone, kPlus, kMinus };
// A minus text starts with "-" and another character than "-", or with "*-", or is longer than
// 4 bytes with a blank as third and "-" as fourth byte ("予 -1.0"); a plus text starts with
// "+", or is at least 5 bytes long with a blank as third and "+" as fourth byte, or ends in
// "倍". Bytes are those of the CP932 form.
ListTextSign ClassifyListText(std::string_view utf8);

struct ListColorPair {
    uint32_t first = 0;
    uint32_t second = 0;
    bool operator==(const ListColorPair&) const = default;
};

// The text colour of a plus or minus text under a colour set (0: plus green, minus red; 1: plus
// red, minus blue); nullopt for other texts.
std::optional<uint32_t> ListTextColor(ListTextSign sign, int colorSet);
// The colour-scale band (0-6) of a ratio's absolute value: below 1000, 2000, 3000, 4000, 5000,
// 10000, and 10000 or more.
int ListScaleBand(int ratio);
// The colour of a ratio's band: positive green (set 0) or red (set 1), negative red (set 0) or
// blue (set 1).
uint32_t ListScaleColor(int ratio, int colorSet);
constexpr ListColorPair kListNeutralColors{0xFFFFFFF0, 0xFFFFFFE0};
constexpr uint32_t kListNoStockColor = 0xFFFFFFE8;
constexpr uint32_t kListGridColor = 0x80C0C0C0;

// The longest head of the text, cut on whole characters, that with "..." appended fits the
// width, with the "..." appended; the text itself when it fits.
std::string FitListText(std::string_view utf8, int width, const ITextMeasurer& measurer);

// The painter's style: ListDisp and ColorSet as the painter holds them.
struct ListPaintStyle {
    int backStyle = 1;  // 0 plain stripes, 1 stripes with a selection colour, 2 colour scale
    bool bold = true;
    bool inverted = true;
    int colorSet = 0;
};

struct ListCellPlan {
    int column = -1;  // table column
    int x = 0, width = 0;
    // The background gradient (vertical, the first colour at the top and bottom edges, the
    // second in the middle); nullopt: the window colour.
    std::optional<ListColorPair> back;
    int rightLine = 0;  // x of the vertical grid line
    bool hasText = false;
    std::string text;                 // fitted, with "..." when cut
    int textLeft = 0, textRight = 0;  // the text area
    bool alignRight = false;
    int textX = 0;                      // where the fitted text starts
    std::optional<uint32_t> textColor;  // nullopt: the window's text colour
    // Inverted: drawn white on a box of the colour the text would have had, from boxLeft to
    // boxRight, 2 pixels inside the text's height.
    bool inverted = false;
    int boxLeft = 0, boxRight = 0;
    int boldOffset = 0;  // draw again this many pixels to the side (0: not bold)
    // Column 0: the sticky-note colour behind the text, from stickyLeft.
    std::optional<uint32_t> sticky;
    int stickyLeft = 0;
};

struct ListRowPlan {
    std::vector<ListCellPlan> cells;
    // Right of the last column: the first cell's fill continues to the client's right edge.
    int fillLeft = 0, fillRight = 0;
    std::optional<ListColorPair> fill;
    int image = -1;  // the row image, at imageX, vertically centred
    int imageX = 0;
    bool focusFrame = false;  // the focus rectangle, one pixel shorter at the bottom
};

// Geometry of the row the window gives: the header's column widths in header order, the
// horizontal scroll offset, the client's width and the size of the row images.
struct ListRowGeometry {
    std::vector<int> widths;
    int scrollX = 0;
    int clientWidth = 0;
    int imageSize = 16;
};

// The plan of one row. hasFocus: the window has the keyboard focus.
ListRowPlan PlanListRow(const CListModel& model, int row, const ListRowGeometry& geometry,
                        const ListPaintStyle& style, bool hasFocus, const ITextMeasurer& measurer);

// The cleaned text of a copied cell: a leading "*", else a leading "予 ", else a trailing
// "百万" dropped.
std::string CleanCopyText(std::string_view text);
// Column 0 split on the CP932 bytes into code (the first 4) and name (from the 6th).
void SplitFirstCell(std::string_view text, std::string& code, std::string& name);

// Every row (with a header line), or only the selected rows (without).
std::string CopyAsText(const CListModel& model, bool selectedOnly);
// As an HTML table; developer selects the other odd-row colour.
std::string CopyAsHtml(const CListModel& model, bool selectedOnly, int colorSet, bool developer);
// The stock codes of all rows, tab-joined.
std::string CopyCodes(const CListModel& model);
