/*
 * Computes the form's rectangles in one top-down pass: a running top edge moves past each line,
 * and the height left above the caption becomes the shared area. Nothing is stored between calls,
 * so a new size, DPI or divider needs another LayoutForm.
 */
#include "views/core/FormLayout.h"

#include <algorithm>

namespace form {

int IconSizeForDpi(int dpi) {
    return dpi >= 192 ? 32 : dpi >= 144 ? 24 : dpi >= 120 ? 20 : 16;
}

int EffectiveDivider(int dividerPos, int areaHeight) {
    if (dividerPos < 1 || dividerPos > areaHeight) return areaHeight / 2;
    return dividerPos;
}

int DraggedDivider(int y, int areaHeight) {
    // Below 40 pixels clamp's lower bound would exceed its upper one, which std::clamp forbids, so
    // a small area is halved instead.
    if (areaHeight < 2 * kDividerMargin) return areaHeight / 2;
    return std::clamp(y, kDividerMargin, areaHeight - kDividerMargin);
}

FormGeometry LayoutForm(const FormMetrics& m) {
    FormGeometry g;
    const int inner = std::max(0, m.width - 2 * m.margin);
    int top = m.margin;
    if (m.calendarShown) {
        g.calendar = {m.margin, m.margin, inner, m.calendarHeight};
        g.separator = {m.margin, g.calendar.Bottom() + m.gap, inner, 2};
        g.shift = g.separator.Bottom() + m.gap - top;
        top += g.shift;
    }
    g.entry = {m.margin, top, m.entryWidth, m.entryHeight};
    const int nameX = g.entry.x + g.entry.width + m.gap;
    g.name = {nameX, top + (m.entryHeight - m.labelHeight) / 2, std::max(0, m.width - nameX),
              m.labelHeight};
    top = g.entry.Bottom() + m.gap;
    const int line = std::max(m.iconSize, m.labelHeight);
    g.icon = {m.margin, top + (line - m.iconSize) / 2, m.iconSize, m.iconSize};
    const int priceX = g.icon.x + m.iconSize + m.iconSize / 5;
    g.price = {priceX, top + (line - m.labelHeight) / 2, std::max(0, m.width - priceX),
               m.labelHeight};
    top += line + m.gap;
    g.time = {0, top, m.width, m.labelHeight};
    top = g.time.Bottom() + m.gap;
    // A window too short for all lines pushes the caption below the client area rather than over
    // the time line.
    g.caption = {0, std::max(top, m.height - m.labelHeight), m.width, m.labelHeight};
    g.area = {0, top, m.width, std::max(0, g.caption.y - top)};
    g.divider = EffectiveDivider(m.dividerPos, g.area.height);
    const int half = m.frame / 2;
    g.list = {0, g.area.y, m.width, std::max(0, g.divider - half)};
    // With frame 4 and divider 100, the list ends 98 below the area's top and the text starts at
    // 102, which leaves four pixels to grip.
    const int textTop = g.area.y + g.divider + half;
    g.text = {0, textTop, m.width, std::max(0, g.area.Bottom() - textTop)};
    return g;
}

}  // namespace form
