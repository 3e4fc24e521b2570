// Which columns the stock list shows: the header of a folder kind and sheet, from the column
// table (data/lists/ListColumn.h), the user's column masks and the list a notification or
// ranking folder shows, whose own columns are shown whatever the masks say. The header is an
// order of table columns plus the index map (table column -> header position, -1 when not
// shown) through which every cell is filled, painted, copied and sorted. Also the columns'
// widths: the measured defaults and the stored ones.
//
// Contract: BuildListHeader is a pure function of its arguments; the header always starts with
// column 0 (銘柄) and ends with column 160 (the empty filler), never shows a column marked
// hidden, and shows no column twice. Nothing here takes a lock or touches a record.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "data/lists/ListColumn.h"

class CRegData;

// The four masks of Window\ListView.
struct ListMasks {
    uint32_t stock = kStockDispDefault;          // StockDisp: common columns of the stock sheets
    uint32_t trade = kTradeDispDefault;          // TradeDisp: optional columns of sheet 0x1
    uint32_t portfolio = kPortfolioDispDefault;  // PortfolioDisp: of sheet 0x1000
    uint32_t disp = ListDisp::kDefault;          // ListDisp: display styles

    // The four toggles of the menu: each flips one bit.
    void ToggleCommonColumn(uint32_t bit) { stock ^= bit; }
    void ToggleQuoteColumn(uint32_t bit) { trade ^= bit; }
    void ToggleTradeColumn(uint32_t bit) { portfolio ^= bit; }
    void ToggleDrawStyle(uint32_t bit) { disp ^= bit; }
    // The painter's background style the display styles ask for: 2 colour scale, 1 stripes.
    int BackStyle() const { return (disp & ListDisp::kColorScale) ? 2 : 1; }

    // Read when the list is created, written when it goes.
    void Load(CRegData& settings);
    void Save(CRegData& settings) const;
};

struct ListHeader {
    std::vector<int> columns;                 // table columns in header order
    std::array<int, kListColumnCount> index;  // header position of each table column, or -1

    ListHeader() { index.fill(-1); }
    int Count() const { return static_cast<int>(columns.size()); }
    // The table column at a header position, -1 outside the header.
    int ColumnAt(int position) const {
        return position >= 0 && position < Count() ? columns[static_cast<size_t>(position)] : -1;
    }
};

// The header of a folder kind (0-9) on a sheet. folder is the shown folder's number within its
// kind: in kinds 1 (notification lists) and 3 (rankings) it names the list whose own columns are
// forced into the header; other kinds ignore it.
ListHeader BuildListHeader(int kind, uint32_t sheet, int folder, const ListMasks& masks);

// The sheet a notification folder (kind 1) or ranking folder (kind 3) opens on: 0x2 for the
// market-value and yield rankings, 0x10 for the base-price and target lists, 0x8 for the comment
// list, 0x1 for every other list of those kinds; 0 when the kind is neither or the folder is no
// list (a root or a ranking scope), which leaves the remembered sheet alone.
uint32_t SheetOfShownList(int kind, int folder);

// Measures a UTF-8 text in the list's font, in pixels.
class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    virtual int TextWidth(std::string_view utf8) const = 0;
};

// The default width of a column: its width sample measured, plus 16, plus 28 more for column 0.
int DefaultColumnWidth(int column, const ITextMeasurer& measurer);

// The width of every table column, in pixels, whether shown or not.
class CListColumnWidths {
public:
    CListColumnWidths() { widths_.fill(0); }
    // Reads every width from Window\ListView\Width with the measured default (the getter
    // writes a missing or damaged value back at once); a stored width is not measured.
    void Load(CRegData& settings, const ITextMeasurer& measurer);
    // Writes all 161 widths back.
    void Save(CRegData& settings) const;
    int Get(int column) const {
        return column >= 0 && column < kListColumnCount ? widths_[static_cast<size_t>(column)] : 0;
    }
    // A negative width is kept as 0.
    void Set(int column, int width) {
        if (column >= 0 && column < kListColumnCount)
            widths_[static_cast<size_t>(column)] = width < 0 ? 0 : width;
    }

private:
    std::array<int, kListColumnCount> widths_;
};
