// "全てのチャートを初期化する(&I)...": deletes every stored daily, weekly and monthly price
// history at once (the yearly one stays), whatever the options sheet does afterwards.
#pragma once

#include <string>

class CRegData;

constexpr const char* kResetChartsQuestion =
    "全てのチャートを初期化します。\nデータは、次回更新時に新規取得します。\n\nよろしいですか？";
// A printf pattern taking the count of deleted files.
constexpr const char* kResetChartsDone = "チャート%d件を初期化しました。";

// Deletes every "*.db" entry of <dataFolder>/stock_chart/daily, weekly and monthly that is
// neither a folder nor a link to one (a link is removed itself, never its target; nothing is
// searched below those folders). A file that cannot be deleted (held open by an update) is
// skipped. Returns how many were deleted.
int DeleteChartStores(const std::string& dataFolder);

// The whole command: the Yes/No question, then the deletion in the configured data folder
// (the application-data folder when none is set; an empty text ends without a message), then
// the count. Returns the count, or -1 when nothing was done.
int ResetAllCharts(CRegData& store);
