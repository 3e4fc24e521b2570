/*
 * Holds the tool bar's fixed tables and answers questions about them by lookup. The size functions
 * all end in one of the four rows of SizeRows, reached through density flags, a density or a step.
 * HitTestDrop turns a position into its command through Buttons and then decides by command and
 * folder kind, so reordering the button table moves the drop targets with it.
 */
#include "app/core/ToolBarModel.h"

#include <algorithm>

#include "doc/AppFlags.h"
#include "doc/CommandIds.h"

namespace toolbar {
namespace {

bool IsUserList(int kind) {
    return kind == 0 || kind == 6 || kind == 7;
}

}  // namespace

const std::array<Button, kPositions>& Buttons() {
    static const std::array<Button, kPositions> buttons = {{
        {cmd::kUpdateFolder, "更新"}, {cmd::kUpdateWatch, "注更新"}, {cmd::kUpdateAll, "全更新"},
        {cmd::kCancelUpdate, "中止"}, {kSeparator, nullptr},         {cmd::kWatchAdd, "注目"},
        {cmd::kFusenStep, "ふせん"},  {cmd::kFolioAdd, "売買"},      {cmd::kHistAdd, "口座"},
        {cmd::kShowExtract, "通知"},  {cmd::kDelete, "削除"},        {kSeparator, nullptr},
        {cmd::kCalcProfit, "損益"},   {cmd::kCalcRatios, "財務"},    {cmd::kCalcStop, "値幅"},
        {kSeparator, nullptr},        {cmd::kLinkHome, "ホーム"},    {cmd::kLinkQuote, "株価"},
        {cmd::kLinkNews, "ニュース"}, {cmd::kLinkIr, "決算"},        {cmd::kLinkBenefits, "優待"},
        {cmd::kLinkBoard, "掲示板"},
    }};
    return buttons;
}

int PositionOf(int command) {
    // Separators share one command value, so without this test the search would return the first
    // separator, position 4, as if it were a button.
    if (command == kSeparator) return -1;
    const auto& b = Buttons();
    for (int i = 0; i < kPositions; ++i)
        if (b[i].command == command) return i;
    return -1;
}

const std::array<SizeRow, 4>& SizeRows() {
    static const std::array<SizeRow, 4> rows = {{
        {2, 96, 47, 38, 40, 16, -12},
        {3, 120, 57, 46, 50, 20, -15},
        {4, 144, 67, 54, 60, 24, -18},
        {5, 192, 87, 70, 80, 32, -24},
    }};
    return rows;
}

const SizeRow& AutomaticRow(unsigned appFlags) {
    const auto& rows = SizeRows();
    // Tested from the highest density down, so when several flags are set the largest row wins;
    // with none set the 96 DPI row applies.
    if (appFlags & appflag::kDpi192) return rows[3];
    if (appFlags & appflag::kDpi144) return rows[2];
    if (appFlags & appflag::kDpi120) return rows[1];
    return rows[0];
}

const SizeRow& RowOfDpi(int dpi, unsigned appFlags) {
    const auto& rows = SizeRows();
    if (dpi == 0) return AutomaticRow(appFlags);
    // A density between two rows takes the lower one: 168 gives the 144 row and 130 the 120 row.
    // Everything below 120 ends in the smallest row, negative values included.
    if (dpi >= 192) return rows[3];
    if (dpi >= 144) return rows[2];
    if (dpi < 120) return rows[0];
    return rows[1];
}

std::optional<SizeRow> RowOfStep(int step, unsigned appFlags) {
    if (step == 0 || step == 1) return AutomaticRow(appFlags);
    // Steps start at 2 while the array starts at 0, so step 5 reads rows[3]. The range test keeps
    // the index inside the table.
    if (step >= 2 && step <= 5) return SizeRows()[step - 2];
    return std::nullopt;
}

DropHit HitTestDrop(bool treeHasFocus, int kind, int position) {
    // Callers pass -1 when no button is under the point; this has to come before the table is
    // indexed.
    if (position < 0 || position >= kPositions) return {};
    const int command = Buttons()[position].command;
    if (treeHasFocus) {
        // A folder: only the delete button, and only for a folder of the user's own lists.
        if (command == cmd::kDelete && IsUserList(kind)) return {command, DropEffect::kMove};
        return {};
    }
    // A refused kind breaks out to the empty hit at the end, just as a separator or a button
    // without drop support does. For kind 6, the watch button refuses a stock while the trade
    // button still takes it.
    switch (command) {
        case cmd::kWatchAdd:
            if (kind != 6 && kind != 7) return {command, DropEffect::kCopy};
            break;
        case cmd::kFolioAdd:
            if (kind != 7) return {command, DropEffect::kCopy};
            break;
        case cmd::kHistAdd:
            return {command, DropEffect::kCopy};
        case cmd::kDelete:
            if (IsUserList(kind)) return {command, DropEffect::kMove};
            break;
        // These take stocks whatever the folder kind. The hit alone is not leave to send the
        // command: kCalcStop gets a copy effect here but fails IsDropCommand.
        case cmd::kCalcProfit:
        case cmd::kCalcRatios:
        case cmd::kCalcStop:
            return {command, DropEffect::kCopy};
        default:
            break;
    }
    return {};
}

const std::array<int, 6>& DropCommands() {
    static const std::array<int, 6> commands = {cmd::kWatchAdd, cmd::kFolioAdd,   cmd::kHistAdd,
                                                cmd::kDelete,   cmd::kCalcProfit, cmd::kCalcRatios};
    return commands;
}

bool IsDropCommand(int command) {
    const auto& c = DropCommands();
    return std::find(c.begin(), c.end(), command) != c.end();
}

}  // namespace toolbar
