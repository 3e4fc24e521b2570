// The online update: the starters that fill the document's item lists, the quote, chart and
// fundamentals workers on their own threads, the stop, the fetch time-outs and the completion.
//
// Contract:
// - Starters, CancelUpdate, WaitForWorkers, FetchAgain and the completions run on the UI
//   thread. A starter does everything before its threads start: it fills its item list, clears
//   the stop flag, zeroes the counters, builds every share and its total, sets the busy flags
//   and the running count, then starts the threads in slot order. A starter of a kind that
//   runs (quotes; charts, the fundamentals counting as charts) does nothing.
// - Workers only read their own share. They reach the windows only through the UI bridge and
//   the UI poster, which must be the poster the bridge was built with: the completion a worker
//   posts then runs after that worker's progress and list events. The worker that brings its
//   kind's running count to 0 posts the completion; the completion clears that kind's busy
//   flags, so a kind stays running until its completion has run, and it runs exactly once.
// - A quote worker's stores (records in batches, chart folds) run on its fetcher's store lane
//   beside its next fetch; the worker waits for its lane before it ends, so the completion
//   finds every stock of the update stored.
// - Nothing waits for the UI while it holds the record lock. A worker waits for the UI only
//   for the new-version answer, which a stop releases.
// - Shared flags and counters are atomics; the item and share lists are written only on the UI
//   thread while no worker of their kind runs.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "doc/ChartViewSnapshot.h"
#include "doc/CommandIds.h"
#include "doc/IUpdateEngine.h"
#include "update/DocParse.h"

class CQuoDoc;
class CStock;
class CUiBridge;
class ISoundPlayer;
class CalendarDateHolder;

// The 20-error message of the quote update.
extern const char kTwentyErrorsMessage[];

// What the update reads of the windows, on the UI thread. Unset functions give nothing.
struct UpdateSources {
    std::function<std::vector<CStock*>()> listStocks;      // every row of the list
    std::function<std::vector<CStock*>()> selectedStocks;  // selected rows, no summary rows
    std::function<int()> watchFolderCount;                 // the tree's watch-list folders
    std::function<bool()> listAutoSort;                    // the list sorts by itself
    std::function<bool()> hasChartView;                    // a chart view is built
    std::function<ChartViewSnapshot()> chartView;          // unset: one daily chart
    std::function<std::vector<CStock*>()> chartShownStocks;
};

// The pacing between requests; a stop wakes it.
class IUpdateSleeper {
public:
    virtual ~IUpdateSleeper() = default;
    // Returns after `duration`, or at once when `stop` is set or Wake is called.
    virtual void Sleep(std::chrono::milliseconds duration, const std::atomic<bool>& stop) = 0;
    virtual void Wake() = 0;
};

class CUpdateSleeper final : public IUpdateSleeper {
public:
    void Sleep(std::chrono::milliseconds duration, const std::atomic<bool>& stop) override;
    void Wake() override;

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    unsigned generation_ = 0;
};

class CUpdateEngine final : public IUpdateEngine {
public:
    // A fresh page fetch for one of the eight fetchers (the adapter of the HTTP client).
    using FetchFactory = std::function<std::unique_ptr<IPageFetch>()>;
    using PostToUi = std::function<void(std::function<void()>)>;

    struct Config {
        PageSites sites;
        FetchFactory makeFetch;
        CUiBridge* bridge = nullptr;  // required
        PostToUi postToUi;            // required: the bridge's own poster
        // Posts a command to the main window (the error-stock retry, kUpdateErrorStocks).
        std::function<void(int command)> postCommand;
        UpdateSources sources;
        ISoundPlayer* sound = nullptr;      // the completion sound (the program: &TheSoundPlayer())
        IUpdateSleeper* sleeper = nullptr;  // null: a CUpdateSleeper of the engine's
        const CalendarDateHolder* calendar = nullptr;  // the form's selected day (null: today)
        std::function<void()> openProductHome;         // the new version's Yes, on the UI thread
        std::function<void(bool busy)> waitCursor;     // around each starter
    };

    CUpdateEngine(CQuoDoc& doc, Config config);
    // Stops and joins the workers (bounded); posted calls still queued then do nothing.
    ~CUpdateEngine() override;
    CUpdateEngine(const CUpdateEngine&) = delete;
    CUpdateEngine& operator=(const CUpdateEngine&) = delete;

    // ---- IUpdateEngine ----
    bool IsQuoteUpdating() const override { return IsQuoteUpdateRunning(); }
    bool IsChartUpdating() const override { return IsChartUpdateRunning(); }
    void CancelUpdate() override;
    bool WaitForWorkers(std::chrono::milliseconds bound) override;
    void UpdateWatchList() override;
    void UpdateAllStocks() override;
    void FetchAgain(int timerId) override;
    int FetchLatestVersion() override;

    // ---- Starters (UI thread) ----
    void UpdateSelectedStocks();
    void UpdateFolder();
    void UpdateErrorStocks();
    void UpdateFolderCharts();
    void UpdateWatchListCharts();
    void UpdateAllCharts();
    void UpdateSelectedChart();
    void UpdateChartViewCharts() override;
    // The fundamentals file for the domestic stocks; once a day when asked (Option\Update
    // ZaimuAuto holds the day of the last attempt, stored before the download).
    void UpdateFundamentals(bool onceADay = false);
    // Runs the starter of a command id; false for an id that is not an update command.
    bool RunCommand(int command) override;
    void ResetQuoteSessions() override;
    void ResetChartSessions() override;

    // ---- Shared state ----
    bool IsQuoteUpdateRunning() const;
    bool IsChartUpdateRunning() const;
    bool AreQuoteWorkersIdle() const { return !IsQuoteUpdateRunning(); }
    bool AreChartWorkersIdle() const { return !IsChartUpdateRunning(); }
    bool IsUpdateStopped() const { return stop_.load(); }
    bool IsRetryDone() const { return retryDone_.load(); }
    void SetRetryDone() { retryDone_ = true; }
    void ClearRetryDone() { retryDone_ = false; }
    void ClearUpdateStop() { stop_ = false; }
    void RequestUpdateStop();
    void ClearQuoteCounters();
    void ClearChartCounters();
    // Sums of the four slots' counters.
    int QuoteDone() const;
    int QuoteTotal() const;
    int ChartDone() const;
    int ChartTotal() const;

private:
    enum class ChartRun { kCharts, kChartView, kFundamentals };

    // Quote part of a starter; false when refused.
    bool StartQuotes(std::vector<CStock*> items, bool single, bool clearRetry);
    bool StartCharts(std::vector<CStock*> items, bool stockFilter, bool periodFilter, ChartRun run);
    void FollowUps(int command);
    std::vector<CStock*> WatchListStocks();
    std::vector<CStock*> AllStocks();
    std::vector<CStock*> Sourced(const std::function<std::vector<CStock*>()>& source);
    void RefreshAll(const std::vector<CStock*>& stocks);
    void Launch(std::function<void()> body);
    void ReapThreads();

    // Workers.
    void RunQuoteWorker(int slot, bool single);
    void RunChartWorker(int slot, bool stockFilter, bool periodFilter);
    void RunFundamentalsWorker();
    void NoticeNewVersion();
    void Pace(std::chrono::milliseconds duration);
    void EndQuoteWorker();
    void EndChartWorker();

    // Completions (UI thread).
    void CompleteQuoteUpdate();
    void CompleteChartUpdate();
    bool RetryErrorStocks();
    void PlayQuoteDoneSound();
    void PlayChartDoneSound();
    // UI thread, before a run's workers start.
    void CountErrorStocksIfIdle();
    // A worker's stock was (wasError) or was not in error before its fetch.
    void TrackErrorStock(const CStock& stock, bool wasError);
    // Runs `call` on the UI thread unless the engine is gone by then.
    void RunOnUi(std::function<void()> call);

    CQuoDoc& doc_;
    Config config_;
    CUpdateSleeper ownSleeper_;
    IUpdateSleeper* sleeper_;
    std::array<std::unique_ptr<CDocParseData>, 4> quote_;
    std::array<std::unique_ptr<CDocParseChart>, 4> chart_;

    std::atomic<bool> stop_{false};
    std::array<std::atomic<bool>, 4> quoteBusy_{};
    std::array<std::atomic<bool>, 4> chartBusy_{};
    std::array<std::atomic<int>, 4> quoteDone_{}, quoteTotal_{}, chartDone_{}, chartTotal_{};
    std::atomic<bool> retryDone_{false};
    std::atomic<int> quoteRunning_{0}, chartRunning_{0};
    // Stocks in error: counted over the universe when an update starts with no worker running,
    // then kept by the workers, each adding what its stock's fetch changed (a count after every
    // stock would read the whole universe each time). Off by one at most for a stock that a
    // quote and a chart worker fetch at the same moment; the end of an update counts again.
    std::atomic<int> errorStocks_{0};

    // UI thread while no worker of their kind runs; then read by the workers.
    std::vector<CStock*> quoteItems_, chartItems_;
    std::array<std::vector<CStock*>, 8> shares_;
    bool quoteSingle_ = false;
    bool quoteHadShare_ = false, chartHadShare_ = false;
    ChartRun chartRun_ = ChartRun::kCharts;
    ChartViewSnapshot chartView_;
    // Settings read by the starter for its run (a kind's own: the other kind's workers may be
    // reading theirs).
    int quoteSleepMs_ = 550;
    int chartSleepMs_ = 550;
    bool developer_ = false;
    bool versionCheck_ = true;

    // The new-version question a worker waits on; a stop releases it.
    std::mutex versionMutex_;
    std::condition_variable versionAnswered_;

    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };
    std::vector<Worker> workers_;  // UI thread
    std::mutex liveMutex_;
    std::condition_variable liveChanged_;
    int live_ = 0;  // threads not yet at their end, under liveMutex_

    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
