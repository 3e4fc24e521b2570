// What the shell asks of the online update: whether one runs, stopping it, waiting for its
// workers, the automatic update's starters, a fetch's time-out and the version fetch. The shell
// starts with the null engine below; the update engine replaces it when it is built.
//
// Threads: every call comes from the UI thread except FetchLatestVersion, which the first
// quote worker makes. IsQuoteUpdating/IsChartUpdating read atomic flags.
#pragma once

#include <chrono>

class IUpdateEngine {
public:
    virtual ~IUpdateEngine() = default;

    virtual bool IsQuoteUpdating() const = 0;
    virtual bool IsChartUpdating() const = 0;
    bool IsUpdating() const { return IsQuoteUpdating() || IsChartUpdating(); }

    // Asks every running update to stop after its current stock (flags only; does not wait).
    virtual void CancelUpdate() = 0;
    // Waits at most `bound` for every worker thread to end and joins them; true when none is
    // left running.
    virtual bool WaitForWorkers(std::chrono::milliseconds bound) = 0;

    // Timer 1's starters; each does nothing while an update of its kind runs.
    virtual void UpdateWatchList() = 0;
    virtual void UpdateAllStocks() = 0;

    // The chart update of the stocks the chart view shows, for the periods it shows and wants
    // downloaded; nothing while a chart update runs or without a chart view.
    virtual void UpdateChartViewCharts() {}

    // A fetch time-out fired for timer 2-9 (2-5 the quote fetchers 1-4, 6-9 the chart fetchers
    // 1-4): ask that fetcher to fetch again and abort its transfer in progress.
    virtual void FetchAgain(int timerId) = 0;

    // The latest released version number (1010 for 10.10); 0 when the download fails.
    virtual int FetchLatestVersion() = 0;

    // The starter (or the stop) of an update command (the update popup's kUpdate… commands and
    // kCancelUpdate); false when the engine has no such command. Without an engine nothing starts.
    virtual bool RunCommand(int /*command*/) { return false; }

    // The connection settings changed: these fetchers drop their sessions, so that their next
    // request opens one with the new settings (a transfer in progress ends).
    virtual void ResetQuoteSessions() {}  // quote fetchers 1-4
    virtual void ResetChartSessions() {}  // chart fetchers 1 and 2
};

// No online update: nothing ever runs.
class CNullUpdateEngine final : public IUpdateEngine {
public:
    bool IsQuoteUpdating() const override { return false; }
    bool IsChartUpdating() const override { return false; }
    void CancelUpdate() override {}
    bool WaitForWorkers(std::chrono::milliseconds) override { return true; }
    void UpdateWatchList() override {}
    void UpdateAllStocks() override {}
    void FetchAgain(int) override {}
    int FetchLatestVersion() override { return 0; }
};
