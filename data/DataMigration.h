// The data version of the data folder: at 1003 and below the daily, weekly and monthly chart
// stores were built differently and are deleted (the yearly ones kept); every start ends with
// the current version stored.
//
// Only a configured data folder (Option\Market SaveFolder) had chart stores from those
// versions, so without one nothing is deleted. Only regular files named *.db are deleted,
// never a link (nor what it points to) nor a folder; a file that cannot be deleted stays.
// Runs on the UI thread at start-up, before any worker.
#pragma once

#include <string>

class CRegData;

constexpr int kDataVersion = 1010;
// The last data version whose daily, weekly and monthly chart stores must be rebuilt.
constexpr int kLastOldChartVersion = 1003;

// Reads System Version (default the current one), migrates when it differs and returns the
// version the About box shows.
int MigrateDataVersion(CRegData& settings);

// Deletes the *.db files of stock_chart/daily, weekly and monthly under dataFolder; returns
// how many were deleted.
int DeleteOldChartStores(const std::string& dataFolder);
