// Folding a fresh quote into the stock's current daily, weekly, monthly and yearly bars.
//
// Every bar key and the merge stamp come from the quote's trading date (the month/day its time
// text begins with), not from the wall clock, so a session's volume enters each bar once
// however late, or how often, its closing quote is merged.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Clock.h"

// The quote values a merge reads from a stock record.
struct ChartMergeQuote {
    std::string code;
    int price = 0;
    int open = 0;
    int high = 0;
    int low = 0;
    int64_t volume = 0;
    std::string timeText;  // "12/14 09:05", "12/14 終値", ...
};

// The trading day a quote belongs to: the month/day its time text begins with, in today's
// year (the previous year for a December date seen in January); today when there is none.
plat::LocalTime QuoteTradingDate(const std::string& timeText, const plat::LocalTime& today);

// Whether the time text says the session has closed: it holds "終値", or its time from the
// seventh character on is 15:30 or later.
bool IsSessionClosedText(const std::string& timeText);

// Folds the quote into the four current bars (monthly, weekly, daily, yearly, each file in its
// own transaction; a file not there yet is made whole with its bar, see MakeChartFileWithBar).
// With equity set, ordinary codes are scaled to whole yen and the placeholder volume rules of
// the equity merge apply. Returns the number of bars written.
int MergeQuoteValuesIntoCharts(const ChartMergeQuote& quote, bool equity);
