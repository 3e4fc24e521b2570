// The chart bar's buttons and decisions, apart from its window: the sixteen tools in order (the
// seven overlay buttons one radio group, the event button a check), their pictures and labels,
// the sizes by screen density, and where the overlay check moves. The bar reads a stored
// LineType as the menu and the charts do (ShownLineType, chart/core/ChartSettings.h), so
// exactly one overlay always shows checked.
#pragma once

#include <array>
#include <optional>

namespace chartbar {

enum class ToolKind { kButton, kSeparator, kLineType, kCheck };

struct Tool {
    int command;  // 0 for a separator
    int picture;  // index of the bar's pictures, -1 none
    ToolKind kind;
    const char* label;
};
inline constexpr int kToolCount = 16;
const std::array<Tool, kToolCount>& Tools();

// The overlay button's command of line type 0-6; 0 for others.
int LineTypeCommand(int lineType);
// CheckLineTypeButton: the type to check and store when `type` (0-6) differs from the shown
// reading of `stored`; nothing for the same type or a type outside 0-6.
std::optional<int> LineTypeChange(int stored, int type);

// Sizes by the density flags (none, 0x100, 0x200, 0x400).
struct Metrics {
    int picture;       // 13, 17, 19, 26 px
    int buttonWidth;   // with labels, the least button: 44, 54, 64, 84
    int buttonHeight;  // 17, 21, 23, 30
    int labelPixels;   // the labels' 9 points at 96, 120, 144, 192 DPI: 12, 15, 18, 24 px
};
Metrics MetricsFor(unsigned appFlags);

}  // namespace chartbar
