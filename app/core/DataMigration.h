// The data version of the data folder: at 1003 and below the daily, weekly and monthly chart
// stores were built differently and are deleted (the yearly ones kept); every start ends with
// the current version stored.
#pragma once

class CRegData;

constexpr int kDataVersion = 1010;

// Reads System Version (default the current one), migrates when it differs and returns the
// version the About box shows.
int MigrateDataVersion(CRegData& settings);
