/*
 * Downloads quotes, charts and fundamentals on worker threads and reports to the UI. A starter
 * takes a list of stocks, deals it into shares, sets the counters and busy flags and only then
 * launches the workers. Each worker goes through its share stock by stock, and the last one to end
 * posts the completion to the UI thread, which clears the busy flags and so allows the next start.
 * Quote workers use shares_ 0 to 3 and chart workers 4 to 7, so both kinds can run together; the
 * stop flag and the count of error stocks are common to both.
 */
#include "update/UpdateEngine.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "data/DataMigration.h"
#include "data/common/MessageBox.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "data/store/ChartDB.h"
#include "doc/AppFlags.h"
#include "doc/QuoDoc.h"
#include "doc/SoundPlayer.h"
#include "doc/UiBridge.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/RecordLock.h"
#include "update/QuoteShare.h"
#include "update/VersionNotice.h"

const char kTwentyErrorsMessage[] =
    "更新エラーが20銘柄以上になりました\nサーバー復旧まで1時間程度が必要です\n"
    "頻発する場合はスリープ時間を見直してください";

namespace {
// Ends a quote worker's run at this many error stocks, and is also the bound from which
// RetryErrorStocks no longer retries.
constexpr int kErrorStop = 20;
// The four quote workers pace themselves this long when the update is this large.
constexpr std::chrono::milliseconds kFourWorkerPause{3600};
constexpr int kFourWorkerPauseFrom = 50;
// A quote worker writes its stocks' records this many at a time: one sync of the store each.
constexpr size_t kQuoteRecordBatch = 64;
// Each quote worker's store lane writes this many stocks' chart files at once.
constexpr size_t kStoreThreads = 2;

int QuoteTimer(int slot) {
    return 1 + slot;
}  // timers 2-5
int ChartTimer(int slot) {
    return 5 + slot;
}  // timers 6-9

// The record flags of a row's update marks change as one step.
void MarkFlags(CStock* stock, uint32_t clear, uint32_t set) {
    stock->ClearFlags(clear);
    stock->SetFlags(set);
}

class WaitCursor {
public:
    // Keeps a reference, so the function must outlive the scope; an empty one is allowed. Scopes
    // nest when a quote command starts its follow-ups, and the callback then gets true, true,
    // false, false.
    explicit WaitCursor(const std::function<void(bool)>& cursor) : cursor_(cursor) {
        if (cursor_) cursor_(true);
    }
    ~WaitCursor() {
        if (cursor_) cursor_(false);
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    const std::function<void(bool)>& cursor_;
};
}  // namespace

// ---- Sleeper ----

void CUpdateSleeper::Sleep(std::chrono::milliseconds duration, const std::atomic<bool>& stop) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The number at entry tells a Wake during this sleep from a spurious wake-up. If 7 was read, a
    // Wake makes it 8 and the sleep ends. A Wake from before the call leaves no trace here, but a
    // stop set by then is caught by the flag.
    const unsigned generation = generation_;
    wake_.wait_for(lock, duration, [&] { return stop.load() || generation_ != generation; });
}

void CUpdateSleeper::Wake() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Changed under the mutex, so it cannot fall between a sleeper's test and its wait, where
        // the notification would be lost.
        ++generation_;
    }
    wake_.notify_all();
}

// ---- Engine ----

CUpdateEngine::CUpdateEngine(CQuoDoc& doc, Config config) : doc_(doc), config_(std::move(config)) {
    // A sleeper from the configuration is only borrowed and has to outlive the workers.
    sleeper_ = config_.sleeper ? config_.sleeper : &ownSleeper_;
    FetchContext context;
    context.recordLock = &doc_.Universe().RecordLock();
    context.quoteStore = &doc_.Data().QuoteStore();
    context.sites = config_.sites;
    // Only the quote fetchers batch records and write through store threads, which is why
    // RunQuoteWorker calls FinishStores before it ends; the chart fetchers keep the context's
    // defaults.
    FetchContext quoteContext = context;
    quoteContext.quoteRecordBatch = kQuoteRecordBatch;
    quoteContext.storeThreads = kStoreThreads;
    for (int i = 0; i < 4; ++i) {
        quote_[i] = std::make_unique<CDocParseData>(config_.makeFetch(), quoteContext);
        chart_[i] =
            std::make_unique<CDocParseChart>(config_.makeFetch(), context, i + 1, config_.calendar);
    }
}

CUpdateEngine::~CUpdateEngine() {
    CancelUpdate();
    if (!WaitForWorkers(kWorkerJoinBound)) {
        // A worker that does not end holds on to the document; the process is ending anyway.
        for (Worker& w : workers_) {
            // Destroying a joinable std::thread terminates the process. WaitForWorkers joins
            // nothing when its time runs out, so the threads are all still here to be let go.
            if (w.thread.joinable()) w.thread.detach();
        }
    }
}

void CUpdateEngine::RunOnUi(std::function<void()> call) {
    // The queued call may come up after the engine is gone. The weak pointer has expired by then,
    // and the call, which may use the engine, is dropped.
    config_.postToUi([alive = std::weak_ptr<int>(alive_), call = std::move(call)] {
        if (alive.lock()) call();
    });
}

// The flags stay set after the workers have ended, until CompleteQuoteUpdate clears them on the UI
// thread. A new run therefore cannot replace the item list before the old one is tidied up.
bool CUpdateEngine::IsQuoteUpdateRunning() const {
    return std::any_of(quoteBusy_.begin(), quoteBusy_.end(),
                       [](const auto& b) { return b.load(); });
}

bool CUpdateEngine::IsChartUpdateRunning() const {
    return std::any_of(chartBusy_.begin(), chartBusy_.end(),
                       [](const auto& b) { return b.load(); });
}

void CUpdateEngine::RequestUpdateStop() {
    // Set before both wake-ups, since each waiter tests the flag again when it wakes and would
    // otherwise go back to waiting.
    stop_ = true;
    sleeper_->Wake();
    { std::lock_guard<std::mutex> lock(versionMutex_); }
    // The empty lock above lets a worker in NoticeNewVersion finish going from its test of the
    // flag into its wait; without it this notification could come in between and be missed.
    versionAnswered_.notify_all();
}

void CUpdateEngine::ClearQuoteCounters() {
    for (int i = 0; i < 4; ++i) {
        quoteDone_[i] = 0;
        quoteTotal_[i] = 0;
    }
}

void CUpdateEngine::ClearChartCounters() {
    for (int i = 0; i < 4; ++i) {
        chartDone_[i] = 0;
        chartTotal_[i] = 0;
    }
}

namespace {
int Sum(const std::array<std::atomic<int>, 4>& values) {
    int sum = 0;
    for (const auto& v : values) sum += v.load();
    return sum;
}
}  // namespace

int CUpdateEngine::QuoteDone() const {
    return Sum(quoteDone_);
}
int CUpdateEngine::QuoteTotal() const {
    return Sum(quoteTotal_);
}
int CUpdateEngine::ChartDone() const {
    return Sum(chartDone_);
}
int CUpdateEngine::ChartTotal() const {
    return Sum(chartTotal_);
}

void CUpdateEngine::CancelUpdate() {
    // The stop comes before the aborts, so a worker whose fetch is cut short finds the flag set
    // and leaves its loop instead of taking the next stock.
    RequestUpdateStop();
    // The company-page fetcher is not the update's: it is left alone.
    for (auto& f : quote_) f->Abort();
    for (auto& f : chart_) f->Abort();
}

void CUpdateEngine::FetchAgain(int timerId) {
    // The reverse of QuoteTimer and ChartTimer: timer 3 belongs to quote slot 2, held in
    // quote_[1], and timer 9 to chart slot 4, held in chart_[3]. Other ids are ignored.
    if (timerId >= 2 && timerId <= 5)
        quote_[timerId - 2]->RequestRefetch();
    else if (timerId >= 6 && timerId <= 9)
        chart_[timerId - 6]->RequestRefetch();
}

void CUpdateEngine::ResetQuoteSessions() {
    for (auto& f : quote_) f->Reset();
}

void CUpdateEngine::ResetChartSessions() {
    // Fetchers 3 and 4 keep theirs, as they always did.
    chart_[0]->Reset();
    chart_[1]->Reset();
}

int CUpdateEngine::FetchLatestVersion() {
    return quote_[0]->FetchLatestVersion();
}

// ---- Threads ----

void CUpdateEngine::Launch(std::function<void()> body) {
    // Shared by the thread and its entry in workers_, because the entry moves when the vector
    // grows and the thread needs an address that stays.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    {
        std::lock_guard<std::mutex> lock(liveMutex_);
        // Counted before the thread exists, so WaitForWorkers cannot read 0 while a worker is just
        // starting.
        ++live_;
    }
    Worker worker;
    worker.ended = ended;
    worker.thread = std::thread([this, ended, body = std::move(body)] {
        body();
        ended->store(true);
        {
            std::lock_guard<std::mutex> lock(liveMutex_);
            --live_;
        }
        liveChanged_.notify_all();
    });
    workers_.push_back(std::move(worker));
}

void CUpdateEngine::ReapThreads() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        // The flag is set after the body returns, so the join waits only for the thread's last few
        // steps and the starter is not held up by a running worker. Threads still at work stay in
        // the list for a later call.
        if (it->ended->load()) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

bool CUpdateEngine::WaitForWorkers(std::chrono::milliseconds bound) {
    {
        std::unique_lock<std::mutex> lock(liveMutex_);
        // std::thread has no join with a time limit, so the wait is on the live count and the
        // joins follow once it is 0. On a time-out workers_ is left as it was.
        if (!liveChanged_.wait_for(lock, bound, [this] { return live_ == 0; })) return false;
    }
    for (Worker& w : workers_) w.thread.join();
    workers_.clear();
    return true;
}

// ---- Filling the lists ----

void CUpdateEngine::RefreshAll(const std::vector<CStock*>& stocks) {
    // A chart or quote worker of the other kind may be applying a quote meanwhile.
    plat::ExclusiveRecordLock lock(doc_.Universe().RecordLock());
    for (CStock* s : stocks) doc_.Universe().Refresh(s);
}

std::vector<CStock*> CUpdateEngine::Sourced(const std::function<std::vector<CStock*>()>& source) {
    std::vector<CStock*> stocks;
    if (source) stocks = source();
    // Nulls go before RefreshAll and the workers use the pointers. An empty list is still a valid
    // start: its workers find nothing in their shares and go straight to completion.
    stocks.erase(std::remove(stocks.begin(), stocks.end(), nullptr), stocks.end());
    RefreshAll(stocks);
    return stocks;
}

std::vector<CStock*> CUpdateEngine::WatchListStocks() {
    // Open positions once each, then the watch folders below the tree's count, duplicates kept.
    std::vector<CStock*> stocks;
    std::vector<CQuote*> positions;
    const int folders = config_.sources.watchFolderCount ? config_.sources.watchFolderCount() : 0;
    {
        // Held only for this block, because RefreshAll takes the same lock exclusively.
        plat::SharedRecordLock lock(doc_.Universe().RecordLock());
        doc_.Portfolio().GetPositionStocks(positions);
        for (CQuote* row : positions) {
            if (row && row->stock) stocks.push_back(row->stock);
        }
        doc_.WatchList().GetFolderStocks(stocks, folders);
    }
    RefreshAll(stocks);
    return stocks;
}

std::vector<CStock*> CUpdateEngine::AllStocks() {
    std::vector<CStock*> stocks;
    plat::ExclusiveRecordLock lock(doc_.Universe().RecordLock());
    doc_.Universe().GetAllStocks(stocks, kRefresh);
    return stocks;
}

// ---- Starters ----

void CUpdateEngine::CountErrorStocksIfIdle() {
    // While a worker of either kind runs, TrackErrorStock keeps the count up to date, and a fresh
    // count stored here could overwrite its changes.
    if (quoteRunning_.load() != 0 || chartRunning_.load() != 0) return;
    plat::SharedRecordLock lock(doc_.Universe().RecordLock());
    errorStocks_ = doc_.Universe().CountErrorStocks();
}

void CUpdateEngine::TrackErrorStock(const CStock& stock, bool wasError) {
    const bool isError = stock.HasFlag(StockFlag::kError);
    // Only a change of state counts: a stock that was in error and fails again adds nothing, and
    // one that recovers takes 1 away.
    if (isError != wasError) errorStocks_.fetch_add(isError ? 1 : -1);
}

bool CUpdateEngine::StartQuotes(std::vector<CStock*> items, bool single, bool clearRetry) {
    ReapThreads();
    CRegData& settings = doc_.Settings();
    quoteItems_ = std::move(items);
    ClearUpdateStop();
    ClearQuoteCounters();
    CountErrorStocksIfIdle();
    if (clearRetry) ClearRetryDone();
    quoteSingle_ = single;
    quoteHadShare_ = false;
    // Read once for the whole run, so a changed setting applies from the next start. A negative
    // value becomes 0, which Pace treats as no pause.
    quoteSleepMs_ = std::max(0, settings.GetSleep(550));
    versionCheck_ = settings.GetVersionCheck(1) != 0;
    const int workers = single ? 1 : 4;
    for (int k = 0; k < workers; ++k) {
        // The four workers take shares 1 to 4. A single run passes 0 instead and fills only
        // shares_[0]; the other quote shares were emptied by the last completion.
        quoteTotal_[k] = BuildQuoteShare(quoteItems_, single ? 0 : k + 1, shares_[k]);
        if (quoteTotal_[k] > 0) quoteHadShare_ = true;
    }
    // Set to the full number before the first launch. If each worker added itself, a quick first
    // one could bring the count back to 0 and complete the update while the others were still
    // starting.
    quoteRunning_ = workers;
    for (int k = 0; k < workers; ++k) quoteBusy_[k] = true;
    for (int k = 0; k < workers; ++k) Launch([this, k, single] { RunQuoteWorker(k + 1, single); });
    return true;
}

bool CUpdateEngine::StartCharts(std::vector<CStock*> items, bool stockFilter, bool periodFilter,
                                ChartRun run) {
    ReapThreads();
    CRegData& settings = doc_.Settings();
    chartItems_ = std::move(items);
    ClearUpdateStop();
    ClearChartCounters();
    CountErrorStocksIfIdle();
    chartRun_ = run;
    chartHadShare_ = false;
    chartSleepMs_ = std::max(0, settings.GetSleep(550));
    developer_ = TheAppFlags().Has(appflag::kDeveloper);
    if (run == ChartRun::kFundamentals) {
        chartHadShare_ = !chartItems_.empty();
        // The single fundamentals worker takes the whole list in the first chart worker's share
        // and uses that worker's fetcher. The two cannot meet, because both kinds of run set the
        // chart busy flags.
        shares_[4] = chartItems_;
        chartRunning_ = 1;
        chartBusy_[0] = true;
        Launch([this] { RunFundamentalsWorker(); });
        return true;
    }
    ChartViewSnapshot view;
    if (config_.sources.chartView) view = config_.sources.chartView();
    view.periodModes[0] = settings.GetDailyMode(1);
    view.periodModes[1] = settings.GetWeeklyMode(1);
    view.periodModes[2] = view.periodModes[3] = settings.GetMonthlyMode(1);
    // The workers read this copy without a lock. That works because it is written only here,
    // before they are launched, and stays as it is for the run.
    chartView_ = view;
    for (int k = 0; k < 4; ++k) {
        std::vector<CStock*>& share = shares_[4 + k];
        share.clear();
        // Deals the stocks in turn. With 10 of them, worker 1 gets items 0, 4 and 8, worker 2 gets
        // 1, 5 and 9, worker 3 gets 2 and 6, and worker 4 gets 3 and 7.
        for (size_t i = k; i < chartItems_.size(); i += 4) share.push_back(chartItems_[i]);
        chartTotal_[k] = static_cast<int>(share.size());
        if (!share.empty()) chartHadShare_ = true;
    }
    chartRunning_ = 4;
    for (int k = 0; k < 4; ++k) chartBusy_[k] = true;
    for (int k = 0; k < 4; ++k) {
        Launch([this, k, stockFilter, periodFilter] {
            RunChartWorker(k + 1, stockFilter, periodFilter);
        });
    }
    return true;
}

void CUpdateEngine::FollowUps(int command) {
    CRegData& settings = doc_.Settings();
    // Fundamentals run on the chart workers. When this call starts a run, the chart update chosen
    // below finds the busy flag set and returns without starting.
    if (settings.GetZaimu(1)) UpdateFundamentals(true);
    if (!settings.GetUpdateChart(0)) return;
    switch (command) {
        case cmd::kUpdateFolder:
            UpdateFolderCharts();
            break;
        case cmd::kUpdateWatch:
            UpdateWatchListCharts();
            break;
        case cmd::kUpdateAll:
            UpdateAllCharts();
            break;
        case cmd::kUpdateSelected:
            UpdateSelectedChart();
            break;
        default:
            break;
    }
}

void CUpdateEngine::UpdateSelectedStocks() {
    WaitCursor wait(config_.waitCursor);
    if (!IsQuoteUpdateRunning()) StartQuotes(Sourced(config_.sources.selectedStocks), true, false);
    // Reached even when a quote update was already running, since the follow-ups have workers and
    // a busy test of their own.
    FollowUps(cmd::kUpdateSelected);
}

void CUpdateEngine::UpdateFolder() {
    WaitCursor wait(config_.waitCursor);
    if (!IsQuoteUpdateRunning()) StartQuotes(Sourced(config_.sources.listStocks), true, false);
    FollowUps(cmd::kUpdateFolder);
}

void CUpdateEngine::UpdateWatchList() {
    WaitCursor wait(config_.waitCursor);
    if (!IsQuoteUpdateRunning()) StartQuotes(WatchListStocks(), false, false);
    FollowUps(cmd::kUpdateWatch);
}

void CUpdateEngine::UpdateAllStocks() {
    WaitCursor wait(config_.waitCursor);
    // Of the starters here, only this one clears the retry mark, which allows RetryErrorStocks one
    // more automatic retry.
    if (!IsQuoteUpdateRunning()) StartQuotes(AllStocks(), true, true);
    FollowUps(cmd::kUpdateAll);
}

void CUpdateEngine::UpdateErrorStocks() {
    WaitCursor wait(config_.waitCursor);
    if (IsQuoteUpdateRunning()) return;
    std::vector<CStock*> stocks;
    {
        plat::SharedRecordLock lock(doc_.Universe().RecordLock());
        doc_.Universe().GetErrorStocks(stocks);
    }
    // The command posted by RetryErrorStocks ends up here as well. The stocks are dealt to four
    // workers, and no follow-ups are started.
    StartQuotes(std::move(stocks), false, false);
}

void CUpdateEngine::UpdateFolderCharts() {
    WaitCursor wait(config_.waitCursor);
    if (IsChartUpdateRunning()) return;
    StartCharts(Sourced(config_.sources.listStocks), true, false, ChartRun::kCharts);
}

void CUpdateEngine::UpdateWatchListCharts() {
    WaitCursor wait(config_.waitCursor);
    if (IsChartUpdateRunning()) return;
    StartCharts(WatchListStocks(), true, false, ChartRun::kCharts);
}

void CUpdateEngine::UpdateAllCharts() {
    WaitCursor wait(config_.waitCursor);
    if (IsChartUpdateRunning()) return;
    StartCharts(AllStocks(), true, false, ChartRun::kCharts);
}

void CUpdateEngine::UpdateSelectedChart() {
    WaitCursor wait(config_.waitCursor);
    if (IsChartUpdateRunning()) return;
    // The period filter alone: only the chart kinds now shown are fetched, without asking
    // NeedChartDownload. The folder, watch list and all-stocks commands do the opposite.
    StartCharts(Sourced(config_.sources.selectedStocks), false, true, ChartRun::kCharts);
}

void CUpdateEngine::UpdateChartViewCharts() {
    WaitCursor wait(config_.waitCursor);
    if (IsChartUpdateRunning()) return;
    if (!config_.sources.hasChartView || !config_.sources.hasChartView()) return;
    // Both filters apply, so a period must be shown and also needed. The run kind keeps the
    // completion from playing the done sound.
    StartCharts(Sourced(config_.sources.chartShownStocks), true, true, ChartRun::kChartView);
}

void CUpdateEngine::UpdateFundamentals(bool onceADay) {
    WaitCursor wait(config_.waitCursor);
    // Tested before the day is stored, so a call refused because charts are running does not use
    // up the day's attempt.
    if (IsChartUpdateRunning()) return;
    if (onceADay) {
        const plat::LocalTime now = plat::Clock().Now();
        // Month 4 and day 9 give the last four digits 0409, after the year, so each day has a
        // number of its own to compare.
        const int today = now.year * 10000 + now.month * 100 + now.day;
        if (doc_.Settings().GetZaimuAuto() == today) return;
        // Stored before the download: one attempt a day, whatever it gives.
        doc_.Settings().SetZaimuAuto(today);
    }
    std::vector<CStock*> stocks;
    {
        plat::ExclusiveRecordLock lock(doc_.Universe().RecordLock());
        doc_.Universe().GetDomesticStocks(&stocks, 0);
    }
    RefreshAll(stocks);
    StartCharts(std::move(stocks), false, false, ChartRun::kFundamentals);
}

// True means that the command belongs to the update, not that a run began: a starter that finds
// its workers busy returns without a sign.
bool CUpdateEngine::RunCommand(int command) {
    switch (command) {
        case cmd::kUpdateFolder:
            UpdateFolder();
            return true;
        case cmd::kUpdateWatch:
            UpdateWatchList();
            return true;
        case cmd::kUpdateAll:
            UpdateAllStocks();
            return true;
        case cmd::kUpdateErrorStocks:
            UpdateErrorStocks();
            return true;
        case cmd::kCancelUpdate:
            CancelUpdate();
            return true;
        case cmd::kUpdateFolderCharts:
            UpdateFolderCharts();
            return true;
        case cmd::kUpdateWatchCharts:
            UpdateWatchListCharts();
            return true;
        case cmd::kUpdateAllCharts:
            UpdateAllCharts();
            return true;
        case cmd::kUpdateSelected:
            UpdateSelectedStocks();
            return true;
        case cmd::kUpdateSelectedChart:
            UpdateSelectedChart();
            return true;
        case cmd::kUpdateFundamentals:
            UpdateFundamentals(false);
            return true;
        default:
            return false;
    }
}

// ---- Workers ----

void CUpdateEngine::Pace(std::chrono::milliseconds duration) {
    // A stop that is already set skips the pause, and one that comes during it ends it through
    // Wake.
    if (duration.count() > 0 && !stop_.load()) sleeper_->Sleep(duration, stop_);
}

void CUpdateEngine::NoticeNewVersion() {
    CAppFlags& flags = TheAppFlags();
    if (flags.Has(appflag::kVersionChecked)) return;
    flags.Set(appflag::kVersionChecked);  // once per run, whatever happens below
    if (!versionCheck_) return;
    CRegData& settings = doc_.Settings();
    const int announced = settings.GetCheckVersion(kDataVersion);
    const int released = FetchLatestVersion();
    if (!IsVersionToAnnounce(released, announced)) return;

    // The question runs on the UI thread; the worker waits for it or for a stop. A stop before
    // the question is shown drops it, and nothing is recorded.
    struct Question {
        bool answered = false;
        bool dropped = false;
    };
    // Shared with the posted call, because a stop lets the worker leave this method before the UI
    // thread gets to the question.
    auto question = std::make_shared<Question>();
    RunOnUi([this, question, released] {
        {
            std::lock_guard<std::mutex> lock(versionMutex_);
            if (question->dropped) return;
        }
        // Asked without versionMutex_ held: RequestUpdateStop locks it too and could not get
        // through while the box is open.
        const bool yes = MessageBoxYesNo(kNewVersionQuestion) == plat::kIdYes;
        // Stored for either answer; it is the value read as announced the next time the check is
        // made.
        doc_.Settings().SetCheckVersion(released);
        if (yes && config_.openProductHome) config_.openProductHome();
        {
            std::lock_guard<std::mutex> lock(versionMutex_);
            question->answered = true;
        }
        versionAnswered_.notify_all();
    });
    std::unique_lock<std::mutex> lock(versionMutex_);
    versionAnswered_.wait(lock, [&] { return question->answered || stop_.load(); });
    // A stop ended the wait. The mutex is held again here, so the UI call either sees the drop and
    // returns, or has already passed its test and goes on to ask without the worker waiting for
    // it.
    if (!question->answered) question->dropped = true;
}

void CUpdateEngine::RunQuoteWorker(int slot, bool single) {
    CUiBridge& bridge = *config_.bridge;
    const std::vector<CStock*>& share = shares_[slot - 1];
    CDocParseData& fetcher = *quote_[slot - 1];
    if (!share.empty()) {
        bridge.ShowUpdateStarted(1);
        // The whole share is marked before the first fetch, so every waiting row can show it. A
        // run that breaks off leaves the later marks to CompleteQuoteUpdate.
        for (CStock* s : share) MarkFlags(s, StockFlag::kQuoteStored, StockFlag::kQuoteQueued);
        int n = 0;
        for (CStock* stock : share) {
            ++n;
            bridge.ShowUpdateProgress(1, QuoteDone(), QuoteTotal());
            bridge.Post({UpdateMsg::kRowIcons});
            // Asked before the timer is armed, so the wait for an answer does not count as fetch
            // time. Only slot 1 may ask, because the check goes through quote_[0], the fetcher
            // this thread is using.
            if (slot == 1) NoticeNewVersion();
            const bool wasError = stock->HasFlag(StockFlag::kError);
            bridge.ArmFetchTimer(QuoteTimer(slot));
            fetcher.FetchQuote(stock);
            bridge.KillFetchTimer(QuoteTimer(slot));
            TrackErrorStock(*stock, wasError);
            // A single worker pauses for the configured time after each stock, unless the run has
            // just one. Four workers do not pause at a total of 49 stocks, and pause 3.6 seconds
            // after each stock from 50 on.
            if (single) {
                if (QuoteTotal() > 1) Pace(std::chrono::milliseconds(quoteSleepMs_));
            } else if (QuoteTotal() >= kFourWorkerPauseFrom) {
                Pace(kFourWorkerPause);
            }
            MarkFlags(stock, StockFlag::kQuoteQueued, StockFlag::kQuoteStored);
            bridge.Post({UpdateMsg::kRowsUpdated, 0, stock});
            MarkFlags(stock, StockFlag::kQuoteStored, StockFlag::kQuoteLooked);
            quoteDone_[slot - 1] = n;
            // The count includes stocks that were in error before the run. If 18 were and none
            // recovers, two new failures reach the limit. Each worker tests it after its own
            // stock, so the others stop at their next test.
            const int errors = errorStocks_.load();
            if (stop_.load() || errors >= kErrorStop) {
                stock->ClearFlags(StockFlag::kQuoteQueued | StockFlag::kQuoteStored);
                bridge.Post({UpdateMsg::kRefreshAll});
                if (errors >= kErrorStop) RunOnUi([] { MessageBoxOk(kTwentyErrorsMessage); });
                break;
            }
        }
        // The update counts as done only once its stocks are in the stores.
        fetcher.FinishStores();
        fetcher.ReleasePages();
    }
    // A worker with an empty share comes here too; otherwise the running count would not reach 0
    // and the update would stay busy.
    EndQuoteWorker();
}

void CUpdateEngine::EndQuoteWorker() {
    // fetch_sub returns the value before the subtraction. Four workers get 4, 3, 2 and 1, so
    // exactly one of them, the last, posts the completion.
    if (quoteRunning_.fetch_sub(1) == 1) RunOnUi([this] { CompleteQuoteUpdate(); });
}

void CUpdateEngine::RunChartWorker(int slot, bool stockFilter, bool periodFilter) {
    CUiBridge& bridge = *config_.bridge;
    const std::vector<CStock*>& share = shares_[4 + slot - 1];
    CDocParseChart& fetcher = *chart_[slot - 1];
    if (!share.empty()) {
        bridge.ShowUpdateStarted(3);
        for (CStock* stock : share) {
            // Read before ClearError, so TrackErrorStock compares with the state before this
            // fetch: a stock that fails again leaves the count alone, and one that recovers lowers
            // it.
            const bool wasError = stock->HasFlag(StockFlag::kError);
            {
                plat::ExclusiveRecordLock lock(doc_.Universe().RecordLock());
                stock->ClearError();
            }
            MarkFlags(stock, StockFlag::kChartStored, StockFlag::kChartBusy);
            bridge.ShowUpdateProgress(3, ChartDone(), ChartTotal());
            bridge.Post({UpdateMsg::kRowIcons});
            // The row message names a chart period (the last one fetched), never 0, which the
            // list reads as a quote stored and refills the whole row for.
            int fetched = 1;
            // The stop is tested between periods as well, so a stopped worker does not go on to
            // the stock's remaining charts.
            for (int period = 1; period <= 3 && !stop_.load(); ++period) {
                if (periodFilter && !chartView_.IsKindShown(period)) continue;
                if (stockFilter && !chartView_.NeedChartDownload(period, *stock)) continue;
                bridge.ArmFetchTimer(ChartTimer(slot));
                fetcher.FetchHistory(period, stock, developer_);
                fetched = period;
                bridge.KillFetchTimer(ChartTimer(slot));
                // The pause follows each period fetched, not each stock, and starts after the
                // timer is killed so that it cannot set the time-out off.
                if (ChartTotal() > 1) Pace(std::chrono::milliseconds(chartSleepMs_));
                // With the period filter on and tab 2, fetching period 1 posts nothing, as that
                // chart is not on view. Tab 4 lets every period through, and so does a run without
                // the filter.
                if (!periodFilter || chartView_.tab == period || chartView_.tab == 4)
                    bridge.Post({UpdateMsg::kChartPeriod, period, stock});
            }
            TrackErrorStock(*stock, wasError);
            MarkFlags(stock, StockFlag::kChartBusy, StockFlag::kChartStored);
            bridge.Post({UpdateMsg::kRowsUpdated, fetched, stock});
            stock->ClearFlags(StockFlag::kChartStored);
            chartDone_[slot - 1].fetch_add(1);
            if (stop_.load()) break;
        }
        fetcher.ReleasePages();
    }
    EndChartWorker();
}

void CUpdateEngine::RunFundamentalsWorker() {
    CUiBridge& bridge = *config_.bridge;
    const std::vector<CStock*>& stocks = shares_[4];
    if (!stocks.empty()) {
        bridge.ShowUpdateStarted(3);
        // Progress comes from the fetcher's own numbers; chartDone_ and chartTotal_ stay 0 in a
        // fundamentals run.
        chart_[0]->FetchFundamentals(
            stocks, [&bridge](int n, int total) { bridge.ShowUpdateProgress(3, n, total); });
        chart_[0]->ReleasePages();
    }
    EndChartWorker();
}

void CUpdateEngine::EndChartWorker() {
    if (chartRunning_.fetch_sub(1) == 1) RunOnUi([this] { CompleteChartUpdate(); });
}

// ---- Completion (UI thread) ----

void CUpdateEngine::CompleteQuoteUpdate() {
    // Cleared first, because RetryErrorStocks below gives up while a quote update counts as
    // running.
    for (auto& b : quoteBusy_) b = false;
    quoteRunning_ = 0;
    const bool stopped = IsUpdateStopped();
    CUiBridge& bridge = *config_.bridge;
    // A stop leaves the stocks after the current one marked as queued.
    for (CStock* s : quoteItems_) s->ClearFlags(StockFlag::kQuoteQueued);
    // Only the quote half: chart workers may still be reading shares 4 to 7.
    for (int k = 0; k < 4; ++k) shares_[k].clear();
    if (stopped) bridge.Post({UpdateMsg::kRowIcons});  // their waiting images go

    if (quoteHadShare_) {
        {
            plat::ExclusiveRecordLock lock(doc_.Universe().RecordLock());
            // The portfolio is worked out anew before any message is posted, so views that redraw
            // on them find the new values.
            doc_.Portfolio().Recalc();
        }
        const int kind = doc_.TreeView() ? doc_.TreeView()->CurrentKind() : -1;
        if (kind == 5) bridge.Post({UpdateMsg::kRefreshAll});
        if (kind == 5 || kind == 6) bridge.Post({UpdateMsg::kSummaryRows});
        bridge.Post({UpdateMsg::kRowCounts});
        if (config_.sources.listAutoSort && config_.sources.listAutoSort())
            bridge.Post({UpdateMsg::kSort});
        if (doc_.Settings().GetMail(0)) bridge.ShowUpdateStarted(2);
        bridge.ShowUpdateFinished(2);
        // Reaching the error limit does not set the stop flag, so such a run still sends its
        // notifications and goes on to the retry test below.
        if (!stopped) {
            UpdateMessage notified{UpdateMsg::kNotified};
            plat::SharedRecordLock lock(doc_.Universe().RecordLock());
            doc_.Universe().GetSignalStocks(notified.stocks);
            bridge.Post(std::move(notified));
        }
        bridge.Post({UpdateMsg::kFormRefresh});
        bridge.Post({UpdateMsg::kChartsRedraw});
        ClearQuoteCounters();
    }

    if (stopped) return;
    // A posted retry puts the sound off to the end of that run, where the retry mark makes
    // RetryErrorStocks return false. A run of fewer than two stocks is not retried.
    if (quoteItems_.size() < 2 || !RetryErrorStocks()) PlayQuoteDoneSound();
}

bool CUpdateEngine::RetryErrorStocks() {
    if (IsQuoteUpdateRunning() || IsRetryDone()) return false;
    int errors;
    {
        plat::SharedRecordLock lock(doc_.Universe().RecordLock());
        errors = doc_.Universe().CountErrorStocks();
    }
    // From 1 to 19 error stocks are retried; at 0 there is nothing to do, and from 20 the message
    // is shown instead. The mark is set before the command is posted, so the retry run cannot ask
    // for another.
    if (errors >= 1 && errors < kErrorStop) {
        SetRetryDone();
        if (config_.postCommand) config_.postCommand(cmd::kUpdateErrorStocks);
        return true;
    }
    if (errors >= kErrorStop) MessageBoxOk(kTwentyErrorsMessage);
    return false;
}

void CUpdateEngine::PlayQuoteDoneSound() {
    if (!AreQuoteWorkersIdle() || !doc_.Settings().GetUpdateSound(1)) return;
    if (config_.sound) config_.sound->PlayBuiltIn();
}

void CUpdateEngine::PlayChartDoneSound() {
    if (!AreChartWorkersIdle() || !doc_.Settings().GetUpdateSound(1)) return;
    if (config_.sound) config_.sound->PlayBuiltIn();
}

void CUpdateEngine::CompleteChartUpdate() {
    for (auto& b : chartBusy_) b = false;
    chartRunning_ = 0;
    const bool stopped = IsUpdateStopped();
    CUiBridge& bridge = *config_.bridge;
    // Emptied while no chart worker is left to read them; the quote shares may be in use and are
    // not touched.
    for (int k = 4; k < 8; ++k) shares_[k].clear();
    ClearChartCounters();
    if (chartRun_ == ChartRun::kFundamentals) {
        // A failed download still refreshes the rows and sounds.
        if (chartHadShare_) {
            bridge.ShowUpdateFinished(3);
            bridge.Post({UpdateMsg::kRefreshAll});
        }
        if (!stopped) PlayChartDoneSound();
        return;
    }
    if (chartHadShare_) bridge.ShowUpdateFinished(3);
    if (!stopped && chartRun_ != ChartRun::kChartView) PlayChartDoneSound();
}
