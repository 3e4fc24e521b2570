/*
 * Runs one table of CStock writers under different locking conditions. The first test calls each
 * writer on a fresh record with no lock held and on a second record under the exclusive lock. The
 * second, built only where NDEBUG is not defined, expects the same calls to end the process under
 * a shared lock. An entry added to the table is picked up by both.
 */
#include <gtest/gtest.h>

#include <functional>

#include "data/stock/Stock.h"
#include "platform/RecordLock.h"

namespace {

struct Writer {
    const char* name;
    std::function<void(CStock&)> write;
};

// Record writers of each kind: stored numbers, page texts, ratios, error state, marks,
// notifications, fundamentals, texts.
const Writer kWriters[] = {
    {"SetPrice", [](CStock& s) { s.SetPrice(12340); }},
    {"SetBidQuote", [](CStock& s) { s.SetBidQuote(5000); }},
    {"ParseOpen", [](CStock& s) { s.ParseOpen("1,200"); }},
    {"ParseTime", [](CStock& s) { s.ParseTime("9:05"); }},
    {"UpdateRangeRatio", [](CStock& s) { s.UpdateRangeRatio(); }},
    {"SetError", [](CStock& s) { s.SetError(StockError::kNetwork); }},
    {"SetMemoLine", [](CStock& s) { s.SetMemoLine("memo"); }},
    {"SetWatchListed", [](CStock& s) { s.SetWatchListed(true, 1); }},
    {"CheckAlarm", [](CStock& s) { s.CheckAlarm(0); }},
    {"Recalc", [](CStock& s) { s.funda.Recalc(); }},
    {"FormatRatios", [](CStock& s) { s.FormatRatios(); }},
    {"MutableChart", [](CStock& s) { s.MutableChart().score10y = 1; }},
    {"MutableReport", [](CStock& s) { s.MutableReport().latestReportMonth = 1; }},
};

}  // namespace

TEST(RecordRules, WritersRunWithoutTheLockOrUnderTheExclusiveLock) {
    plat::RecordLock lock;
    for (const Writer& w : kWriters) {
        CStock alone, locked;
        alone.code = locked.code = "7203";
        w.write(alone);  // start-up, loading and tests: one thread, no lock
        // Released at the end of each pass, so the next writer's first call again runs with no
        // lock.
        plat::ExclusiveRecordLock writing(lock);
        w.write(locked);
    }
}

#ifndef NDEBUG
TEST(RecordRulesDeathTest, NoWriterRunsUnderTheSharedLock) {
    plat::RecordLock lock;
    for (const Writer& w : kWriters) {
        CStock s;
        s.code = "7203";
        // The block runs in a child process, so the shared lock is taken there and the next writer
        // finds it free.
        EXPECT_DEATH(
            {
                plat::SharedRecordLock reading(lock);
                w.write(s);
            },
            "written under the shared record lock")
            << w.name;
    }
}
#endif
