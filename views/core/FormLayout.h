// The stock form's geometry, in pixels: the calendar and its separator on top (while shown),
// the code entry with the name beside it, the change icon with the price beside it, the time
// line, then the shared area of the list over the text field, split by the divider, and the
// field's caption at the bottom edge. Hiding the calendar moves everything under it up by its
// shift, so the code entry sits at the top.
//
// Contract: pure functions; a divider position below 1 or beyond the area counts as half the
// area, and a dragged divider stays kDividerMargin pixels from either end.
#pragma once

namespace form {

inline constexpr int kDividerMargin = 20;

struct FormRect {
    int x = 0, y = 0, width = 0, height = 0;
    int Bottom() const { return y + height; }
    bool operator==(const FormRect&) const = default;
};

struct FormMetrics {
    int width = 0, height = 0;  // the client area
    int margin = 4;             // the left margin the calendar and separator keep on both sides
    int gap = 3;                // between lines
    bool calendarShown = true;
    int calendarHeight = 0;  // its best height
    int entryWidth = 64;
    int entryHeight = 24;
    int labelHeight = 18;
    int iconSize = 16;   // 16, 20, 24 or 32 by the DPI
    int frame = 4;       // the sizing frame's thickness: the divider's grip
    int dividerPos = 0;  // the list's height in the shared area; 0: half
};

struct FormGeometry {
    FormRect calendar, separator;  // empty while the calendar is hidden
    FormRect entry, name, icon, price, time;
    FormRect area;  // shared by the list and the text field
    FormRect list, text, caption;
    int shift = 0;    // how far the controls under the calendar moved down
    int divider = 0;  // the divider's distance from the area's top
};

// The icon square for a DPI.
int IconSizeForDpi(int dpi);
// The divider's position within an area of this height.
int EffectiveDivider(int dividerPos, int areaHeight);
// A drag to distance y from the area's top, kept kDividerMargin from either end.
int DraggedDivider(int y, int areaHeight);
FormGeometry LayoutForm(const FormMetrics& m);

}  // namespace form
