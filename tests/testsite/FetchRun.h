// testsite --fetch: the program's fetchers run against the site served in this process, storing
// into a data folder's quote store and chart store, and what they stored printed.
#pragma once

#include <string>

#include "support/TestSite.h"

// Fetches the quote page, the three histories, the fundamentals, the version file and the
// company page of code (market: the stock's market number) from site, with dataFolder as the
// data folder. The program's settings are their defaults (no proxy); the user's settings store
// is not opened. Returns the process exit status: 0 when the quote and the daily bars were
// stored.
int RunFetch(testsite::TestSite& site, const std::string& code, int market,
             const std::string& dataFolder);
