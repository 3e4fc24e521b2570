#include "app/core/ToolBarModel.h"

#include <algorithm>

#include "doc/AppFlags.h"

namespace toolbar {
namespace {

constexpr int kCmdWatch = 32790;    // 注目
constexpr int kCmdTrade = 32792;    // 売買
constexpr int kCmdAccount = 32794;  // 口座
constexpr int kCmdDelete = 32816;   // 削除
constexpr int kCmdProfit = 32817;   // 損益
constexpr int kCmdFinance = 32818;  // 財務
constexpr int kCmdRange = 32819;    // 値幅

bool IsUserList(int kind) {
    return kind == 0 || kind == 6 || kind == 7;
}

}  // namespace

const std::array<Button, kPositions>& Buttons() {
    static const std::array<Button, kPositions> buttons = {{
        {32777, "更新"},       {32778, "注更新"},     {32779, "全更新"},    {32781, "中止"},
        {kSeparator, nullptr}, {kCmdWatch, "注目"},   {32990, "ふせん"},    {kCmdTrade, "売買"},
        {kCmdAccount, "口座"}, {32927, "通知"},       {kCmdDelete, "削除"}, {kSeparator, nullptr},
        {kCmdProfit, "損益"},  {kCmdFinance, "財務"}, {kCmdRange, "値幅"},  {kSeparator, nullptr},
        {32864, "ホーム"},     {32832, "株価"},       {32917, "ニュース"},  {32872, "決算"},
        {32892, "優待"},       {32863, "掲示板"},
    }};
    return buttons;
}

int PositionOf(int command) {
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
    if (appFlags & appflag::kDpi192) return rows[3];
    if (appFlags & appflag::kDpi144) return rows[2];
    if (appFlags & appflag::kDpi120) return rows[1];
    return rows[0];
}

const SizeRow& RowOfDpi(int dpi, unsigned appFlags) {
    const auto& rows = SizeRows();
    if (dpi == 0) return AutomaticRow(appFlags);
    if (dpi >= 192) return rows[3];
    if (dpi >= 144) return rows[2];
    if (dpi < 120) return rows[0];
    return rows[1];
}

std::optional<SizeRow> RowOfStep(int step, unsigned appFlags) {
    if (step == 0 || step == 1) return AutomaticRow(appFlags);
    if (step >= 2 && step <= 5) return SizeRows()[step - 2];
    return std::nullopt;
}

DropHit HitTestDrop(bool treeHasFocus, int kind, int position) {
    if (position < 0 || position >= kPositions) return {};
    const int command = Buttons()[position].command;
    if (treeHasFocus) {
        // A folder: only the delete button, and only for a folder of the user's own lists.
        if (command == kCmdDelete && IsUserList(kind)) return {command, DropEffect::kMove};
        return {};
    }
    switch (command) {
        case kCmdWatch:
            if (kind != 6 && kind != 7) return {command, DropEffect::kCopy};
            break;
        case kCmdTrade:
            if (kind != 7) return {command, DropEffect::kCopy};
            break;
        case kCmdAccount:
            return {command, DropEffect::kCopy};
        case kCmdDelete:
            if (IsUserList(kind)) return {command, DropEffect::kMove};
            break;
        case kCmdProfit:
        case kCmdFinance:
        case kCmdRange:
            return {command, DropEffect::kCopy};
        default:
            break;
    }
    return {};
}

const std::array<int, 6>& DropCommands() {
    static const std::array<int, 6> commands = {kCmdWatch,  kCmdTrade,  kCmdAccount,
                                                kCmdDelete, kCmdProfit, kCmdFinance};
    return commands;
}

bool IsDropCommand(int command) {
    const auto& c = DropCommands();
    return std::find(c.begin(), c.end(), command) != c.end();
}

}  // namespace toolbar
