/*
 * Fills in the chart bar's fixed tables and small decisions as pure functions that keep no state
 * between calls. An overlay button's command and the decision to move its check both work on line
 * types 0 to 6.
 */
#include "chart/core/ChartBarTools.h"

#include "chart/core/ChartSettings.h"
#include "doc/AppFlags.h"
#include "doc/CommandIds.h"

namespace chartbar {

const std::array<Tool, kToolCount>& Tools() {
    using K = ToolKind;
    static const std::array<Tool, kToolCount> tools{{
        {cmd::kFullChart, 2, K::kButton, "全面"},
        {0, -1, K::kSeparator, ""},
        {cmd::kLineTypes[0], 20, K::kLineType, "なし"},
        {cmd::kLineTypes[1], 5, K::kLineType, "移動"},
        {cmd::kLineTypes[2], 1, K::kLineType, "多重"},
        {cmd::kLineTypes[3], 6, K::kLineType, "基準"},
        {cmd::kLineTypes[4], 7, K::kLineType, "ボリン"},
        {cmd::kLineTypes[5], 3, K::kLineType, "エンベ1"},
        {cmd::kLineTypes[6], 8, K::kLineType, "エンベ2"},
        {0, -1, K::kSeparator, ""},
        {cmd::kChartEvent, 21, K::kCheck, "イベント"},
        {cmd::kImportChartCsv, 22, K::kButton, "CSV"},
        {cmd::kDataDisplay, 12, K::kButton, "データ"},
        {cmd::kTechLine, 14, K::kButton, "期間"},
        {cmd::kChartColor, 13, K::kButton, "カラー"},
        {cmd::kMultiSetup, 15, K::kButton, "マルチ"},
    }};
    return tools;
}

int LineTypeCommand(int lineType) {
    return lineType >= 0 && lineType <= 6 ? cmd::kLineTypes[lineType] : 0;
}

// Compares with the reading shown, not the raw number: stored 9 shows as 1, so type 1 gives
// nothing and the 9 stays stored, while type 3 gives 3.
std::optional<int> LineTypeChange(int stored, int type) {
    if (type < 0 || type > 6 || type == ::ShownLineType(stored)) return std::nullopt;
    return type;
}

// Tested from the highest density down, so the largest wins if several flags are set; with none of
// them the 96 DPI sizes apply.
Metrics MetricsFor(unsigned appFlags) {
    if (appFlags & appflag::kDpi192) return {26, 84, 30, 24};
    if (appFlags & appflag::kDpi144) return {19, 64, 23, 18};
    if (appFlags & appflag::kDpi120) return {17, 54, 21, 15};
    return {13, 44, 17, 12};
}

}  // namespace chartbar
