// The sheet tabs under the stock list: the sheet each folder kind remembers, the sheets a kind
// accepts, the Ctrl+arrow cycles, the tabs of a kind, and the geometry of the five tab-size
// steps (icon size, row height, font size; tab widths by an injected text measurer).
//
// Contract: kinds are 0-9; every other kind is refused (or gets no tabs). A kind remembers
// only a sheet of its own tabs, so the remembered sheet of a kind always has a tab.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "views/core/ListHeader.h"

struct ListTab {
    uint32_t sheet = 0;
    int image = -1;
    std::string caption;
    std::string toolTip;
};

struct ListTabStrip {
    std::vector<ListTab> tabs;
    int selected = -1;  // the tab of the kind's remembered sheet, -1 when none
};

class CListSheets {
public:
    CListSheets();

    uint32_t RememberedSheet(int kind) const;
    // Whether the sheet is one of the kind's tabs.
    static bool Accepts(int kind, uint32_t sheet);
    // Remembers the sheet for the kind; false (nothing changed) for a sheet the kind does not
    // accept or the one already remembered. The caller then asks the document for the sheet.
    bool SelectSheet(int kind, uint32_t sheet);
    // The next (previous) sheet of the kind's cycle, selected; false when nothing changed.
    bool NextSheet(int kind);
    bool PrevSheet(int kind);
    // The tabs of the kind; in kinds 1 and 3, a folder that shows a list first sets the
    // kind's sheet to the one that list opens on.
    ListTabStrip FillTabs(int kind, int folder);

private:
    bool Step(int kind, int delta);
    std::array<uint32_t, 10> remembered_;
};

// The tab-size step 2-5 that a step 1-5 comes to: step 1 by the DPI flags (0x400: 5, 0x200: 4,
// 0x100: 3, none: 2).
int ResolveTabStep(int step, unsigned appFlags);

struct ListTabGeometry {
    int iconSize = 13;    // 13, 17, 19, 26 px
    int height = 21;      // 21, 27, 31, 42 px: also the least height of the tab row
    int fontDpi = 96;     // 96, 120, 144, 192
    int fontPixels = 13;  // 10 points at fontDpi: MulDiv(10, fontDpi, 72)
};
ListTabGeometry TabGeometry(int step, unsigned appFlags);

// A tab as wide as its icon, its caption and the padding around them: the text starts 6
// pixels right of the icon's width (the icon drawn 4 pixels in) and has 6 pixels after it; a
// tab without caption is its icon with 4 pixels on each side.
int TabWidth(const ListTab& tab, const ListTabGeometry& g, const ITextMeasurer& measurer);
