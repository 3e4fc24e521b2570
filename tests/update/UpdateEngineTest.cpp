// The update engine against a fake site (page fetches served in the test process), a fake UI
// thread that the test runs, and recording receivers: rows, progress, stop, time-outs, the
// retry of error stocks, the notified stocks and the starters' refusals.
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "chart/core/ChartViewModel.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "data/store/ChartDB.h"
#include "data/store/QuoteDB.h"
#include "dialogs/core/OptionsEffects.h"
#include "doc/AppFlags.h"
#include "doc/UiBridge.h"
#include "gui/Sound.h"
#include "platform/Clock.h"
#include "support/FakeUiThread.h"
#include "support/SitePages.h"
#include "tests/doc/QuoDocFakes.h"
#include "update/QuoteShare.h"
#include "update/SiteConfig.h"
#include "update/UpdateEngine.h"

namespace {

using namespace std::chrono_literals;
using quodoctest::QuoDocFixture;

// Every site address in the test configuration is built from this base, and the quote pages are
// generated against it. No request leaves the process, because FakeFetch passes each URL to
// FakeSite.
constexpr const char* kBase = "http://site.test";

// ---- BuildQuoteShare ----

struct ShareCase {
    const char* name;
    std::vector<std::pair<const char*, int>> items;  // code, market
    // Slot 0 asks for the whole list, and slots 1 and up for one worker's share of it.
    int slot;
    // The expected codes in share order. Code 1094 is written with its market, as in "1094@15", so
    // the duplicate case can tell which of two equal codes was kept.
    std::vector<const char*> want;
};

// A share is counted from the tail: with five stocks, slot 1 takes the last (1376) and the one
// four before it (1301), yet lists them in list order. Stocks of markets 13 to 15 follow the
// others, tail first. Code 1094 is dealt separately: the list of six, itself included, gives 6 mod
// 4 + 1 = 3, so slot 3 has it and slot 2 does not.
TEST(QuoteShareTest, DealsTheListOut) {
    const std::vector<ShareCase> cases = {
        {"empty list", {}, 0, {}},
        {"whole list keeps order, 1094 last",
         {{"1094", 15}, {"1301", 1}, {"1050", 13}, {"6758", 1}},
         0,
         {"1301", "1050", "6758", "1094@15"}},
        {"slot 1 takes every fourth from the tail",
         {{"1301", 1}, {"1332", 1}, {"1333", 1}, {"1375", 1}, {"1376", 1}},
         1,
         {"1301", "1376"}},
        {"slot 2", {{"1301", 1}, {"1332", 1}, {"1333", 1}, {"1375", 1}, {"1376", 1}}, 2, {"1375"}},
        {"world stocks reversed at the tail",
         {{"1050", 13},
          {"1301", 1},
          {"1060", 14},
          {"1332", 1},
          {"1070", 15},
          {"1333", 1},
          {"1080", 13},
          {"1375", 1}},
         2,
         {"1080", "1060"}},
        {"world stocks of a slot in reverse",
         {{"1050", 13}, {"1301", 1}, {"1332", 1}, {"1333", 1}, {"1060", 14}},
         1,
         {"1060", "1050"}},
        {"1094 goes to slot N mod 4 + 1",
         {{"1301", 1}, {"1094", 15}, {"1332", 1}, {"1333", 1}, {"1375", 1}, {"1376", 1}},
         3,
         {"1333", "1094@15"}},
        {"1094 not in another slot",
         {{"1301", 1}, {"1094", 15}, {"1332", 1}, {"1333", 1}, {"1375", 1}, {"1376", 1}},
         2,
         {"1301", "1375"}},
        {"several 1094: the one nearest the head is kept",
         {{"1094", 15}, {"1301", 1}, {"1094", 14}},
         0,
         {"1301", "1094@15"}},
    };
    for (const ShareCase& c : cases) {
        // The stocks are held by pointer, so their addresses in items stay valid while this vector
        // grows.
        std::vector<std::unique_ptr<CStock>> owned;
        std::vector<CStock*> items;
        for (const auto& [code, market] : c.items) {
            owned.push_back(std::make_unique<CStock>());
            owned.back()->code = code;
            owned.back()->market = market;
            items.push_back(owned.back().get());
        }
        std::vector<CStock*> share{nullptr};  // replaced, not appended to
        // The function returns the size of the share and also fills it. Starting with a null entry
        // shows that old contents are dropped; an entry left over would crash the loop below.
        const int n = BuildQuoteShare(items, c.slot, share);
        std::vector<std::string> got;
        for (CStock* s : share) {
            got.push_back(s->code == "1094" ? "1094@" + std::to_string(s->market) : s->code);
        }
        EXPECT_EQ(n, static_cast<int>(share.size())) << c.name;
        EXPECT_EQ(got, std::vector<std::string>(c.want.begin(), c.want.end())) << c.name;
    }
}

// ---- The pacing sleeper ----

TEST(UpdateSleeperTest, AStopOrAWakeEndsThePause) {
    // The pauses last an hour, so a sleeper that ignored the stop or the wake would hang the test
    // rather than let it pass by luck.
    CUpdateSleeper sleeper;
    std::atomic<bool> stop{true};
    sleeper.Sleep(std::chrono::hours(1), stop);  // returns: the stop is already set

    stop = false;
    std::atomic<bool> woke{false};
    std::thread sleeping([&] {
        // The stop flag is clear here, so only Wake can end this pause in time. The woken mark is
        // set after Sleep has returned, which is what the loop below waits for.
        sleeper.Sleep(std::chrono::hours(1), stop);
        woke = true;
    });
    // Woken until it returns: a wake that came before the sleep began is not lost on the
    // next one.
    while (!woke) {
        sleeper.Wake();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The thread uses the sleeper and both flags by reference, so it must be joined before they go
    // out of scope.
    sleeping.join();
    EXPECT_TRUE(woke);
}

// ---- Fakes ----

// The site: quote pages generated for any code; codes can fail, or hang until their session
// is closed. Shared by the eight fetchers, each a FakeFetch of its own.
class FakeSite {
public:
    // Runs on the worker threads, under the lock except while it hangs. The request is recorded
    // before any outcome is chosen, so failed and broken-off fetches count in the requests too. A
    // hang is tested first, then the version file, then failure; what remains is a quote page.
    std::string Serve(const std::string& url, bool& ok, int fetcher) {
        std::unique_lock<std::mutex> lock(mutex_);
        requests.push_back(url);
        lastCall_[fetcher] = "fetch";
        changed_.notify_all();
        const std::string code = CodeOf(url);
        // Erasing returns 1 only while the code is still in the set, so a hangOnce code hangs for
        // one fetch and is served on the next. A hangAlways code hangs until a test takes it out.
        if (hangOnce.erase(code) || hangAlways.count(code)) {
            // The count of closes is taken before waiting, so only a close that comes during this
            // fetch ends it. Taking the code out of hangAlways does not release a fetch that
            // already hangs.
            const int closes = closes_[fetcher];
            ++hanging;
            changed_.notify_all();
            // The wait gives up the lock, so the other fetchers are still served and a test can
            // see the hanging count.
            changed_.wait(lock, [&] { return closes_[fetcher] != closes; });
            --hanging;
            ok = false;
            return {};
        }
        // With no version set the file counts as unreachable, which is how the site behaves in the
        // tests that do not deal with versions.
        if (url.find("/lib/new.txt") != std::string::npos) {
            ok = !version.empty();
            return version;
        }
        // A URL without a quote path, such as that of the fundamentals file, fails. The tests can
        // therefore count those downloads but never see one succeed.
        if (failing.count(code) || url.find("/quote/") == std::string::npos) {
            ok = false;
            return {};
        }
        ok = true;
        // Each page served gets a tick of its own, so two fetches of one code are generated from
        // different inputs.
        ++tick_;
        return sitepages::StockQuotePage({std::string(kBase) + "/quote/", brand}, code, code + ".T",
                                         sitepages::GeneratedQuote(code, tick_),
                                         sitepages::QuoteLayout::Current);
    }
    void Close(int fetcher) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Closes are counted, not flagged, so a close made while nothing is being fetched does not
        // break off a later fetch.
        ++closes_[fetcher];
        changed_.notify_all();
    }
    void Released(int fetcher) {
        std::lock_guard<std::mutex> lock(mutex_);
        lastCall_[fetcher] = "release";
    }
    // Each fetcher's last fetch or release of its page blocks.
    std::map<int, std::string> LastCalls() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lastCall_;
    }
    int Closes(int fetcher) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Reading a fetcher that was never closed inserts a zero, which is why this method cannot
        // be const.
        return closes_[fetcher];
    }
    // Waits until `pred` holds under the lock.
    template <class Pred>
    bool WaitFor(Pred pred) {
        // The predicate runs with the mutex held, so it must read the fields directly; calling
        // Requests or Closes from it would lock the same mutex twice. After ten seconds the result
        // is the predicate's last value, so a test fails instead of hanging.
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, 10s, pred);
    }
    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests;
    }
    static std::string CodeOf(const std::string& url) {
        const size_t at = url.find("/quote/");
        // The 7 is the length of "/quote/", and codes have four characters: a URL with
        // "/quote/2010" gives "2010". Other URLs give an empty code.
        return at == std::string::npos ? std::string() : url.substr(at + 7, 4);
    }

    // Public because tests must hold it when they change the sets below while workers are
    // fetching. They write without it only when no update runs.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> requests;
    // The codes that fail at once, that hang for one fetch, and that hang on every fetch.
    std::set<std::string> failing, hangOnce, hangAlways;
    std::string version;
    std::string brand;
    // The number of fetches waiting for a close right now. Tests wait for it to reach 1 before
    // they act, so that the worker is known to be in the middle of a page.
    int hanging = 0;

private:
    std::map<int, int> closes_;
    std::map<int, std::string> lastCall_;
    int64_t tick_ = 0;
};

// One fetcher's view of the shared site. The id tells the site whose session is closed or whose
// blocks are released, so closing one fetcher leaves the others' hung pages waiting.
class FakeFetch : public IPageFetch {
public:
    FakeFetch(FakeSite& site, int id) : site_(site), id_(id) {}
    bool Fetch(const std::string& url, std::string& body) override {
        bool ok = false;
        std::string served = site_.Serve(url, ok, id_);
        // The caller's body is left as it was when the fetch fails.
        if (ok) body = std::move(served);
        return ok;
    }
    void CloseSession() override { site_.Close(id_); }
    void SetTimeLimit(int) override {}
    void ReleaseBlocks() override { site_.Released(id_); }

private:
    FakeSite& site_;
    int id_;
};

// Returns at once and notes the length of the pause, so pacing is checked by numbers and costs no
// time. Several workers may pause together, hence the lock.
class FakeSleeper : public IUpdateSleeper {
public:
    void Sleep(std::chrono::milliseconds d, const std::atomic<bool>&) override {
        std::lock_guard<std::mutex> lock(mutex_);
        slept.push_back(static_cast<int>(d.count()));
    }
    void Wake() override {}
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        slept.clear();
    }
    std::vector<int> Slept() {
        std::lock_guard<std::mutex> lock(mutex_);
        return slept;
    }

private:
    std::mutex mutex_;
    std::vector<int> slept;
};

class FakeSound : public ISoundPlayer {
public:
    void PlayBuiltIn() override { ++played; }
    int played = 0;
};

// Everything the UI thread saw, in order.
class Recorder : public IMainFrame, public IUpdateReceiver {
public:
    // Each call becomes one line of text with its numbers, so a test can compare a whole run,
    // order included, with a list of strings.
    void ShowUpdateStarted(int kind) override { log.push_back("started " + std::to_string(kind)); }
    void ShowUpdateProgress(int kind, int done, int total) override {
        log.push_back("progress " + std::to_string(kind) + " " + std::to_string(done) + "/" +
                      std::to_string(total));
    }
    void ShowUpdateFinished(int kind) override {
        log.push_back("finished " + std::to_string(kind));
        // Called from inside the notification, so a test can look at the state at the very moment
        // the update shows as finished.
        if (onFinished) onFinished(kind);
    }
    void ArmFetchTimer(int id) override { log.push_back("arm " + std::to_string(id)); }
    void KillFetchTimer(int id) override { log.push_back("kill " + std::to_string(id)); }
    void ArmAutoUpdateTimer() override {}
    void ShowExtract(const std::vector<CStock*>& stocks, int mode) override {
        std::string line = "extract";
        for (const CStock* s : stocks) line += " " + s->code;
        log.push_back(line + " mode " + std::to_string(mode));
    }
    bool IsPropertiesVisible() const override { return false; }
    void HideProperties() override {}
    void UpdateStatusBar() override {}
    void OnUpdateMessage(const UpdateMessage& m) override {
        // The message is written as its enumerator's number, followed by the stock, the period and
        // the error where they apply: "+2 2001 error" is message 2 for a stock left in error, "+2
        // 2010 p1" one for a chart row.
        std::string line = "+" + std::to_string(static_cast<int>(m.msg));
        if (m.stock) line += " " + m.stock->code;
        // A row update names its chart period; a quote's (period 0) names none.
        if (m.msg == UpdateMsg::kChartPeriod || (m.msg == UpdateMsg::kRowsUpdated && m.period != 0))
            line += " p" + std::to_string(m.period);
        // A row update carries its stock, whose record is already complete.
        if (m.msg == UpdateMsg::kRowsUpdated && m.stock && m.stock->HasFlag(StockFlag::kError))
            line += " error";
        log.push_back(line);
    }
    // Counts whole lines only: "+2 2000" matches neither "+2 2000 p1" nor "+2 2000 error".
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }
    std::vector<std::string> Matching(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : log) {
            // Looking backwards from position 0 can match only at the start, so this tests for the
            // prefix without searching the rest of the line.
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        }
        return out;
    }
    std::vector<std::string> log;
    std::function<void(int kind)> onFinished;
};

// Codes of a master of ordinary stocks.
std::vector<std::string> Codes(int count) {
    std::vector<std::string> codes;
    // The codes run upwards from "2000" and have four digits, the length that FakeSite::CodeOf
    // cuts out of a URL.
    for (int i = 0; i < count; ++i) codes.push_back(std::to_string(2000 + i));
    return codes;
}

// Sets up a document with 80 stocks and one engine, wired to the fakes below. Workers run on real
// threads, but what they post to the UI waits until the test runs it, so a test decides when the
// UI thread moves on.
class UpdateEngineTest : public QuoDocFixture {
protected:
    void SetUp() override {
        QuoDocFixture::SetUp();
        plat::SetClockForTest(&clock_);
        // The master is written before the document starts, so that its stocks 2000 to 2079 can be
        // found there. Tests must keep to these codes.
        std::string master = "-3,0,0,v,20260101,x\r\n";
        for (const std::string& code : Codes(80)) master += code + ",1,16,銘柄" + code + ",0,x\r\n";
        WriteCp932(install_ + "/MARKET.CSV", master);
        // Marks the version as already checked, so ordinary updates do not stop for the version
        // question. VersionQuestion clears the mark to get it.
        TheAppFlags().Set(appflag::kVersionChecked);
        doc_ = StartedDoc();
        site_.brand = SiteConfig::ForBase(kBase).brand;
        // Keeps the fundamentals download from following each quote update; the test of the
        // follow-ups turns it on.
        doc_->Settings().SetZaimu(0);
        doc_->Settings().SetSleep(550);
        // One recorder serves as the main frame and as all three receivers, so everything lands in
        // a single log in the order it arrived.
        bridge_.SetFrame(&rec_);
        for (auto t :
             {CUiBridge::Target::kList, CUiBridge::Target::kForm, CUiBridge::Target::kChart}) {
            bridge_.SetReceiver(t, &rec_);
        }
        engine_ = std::make_unique<CUpdateEngine>(*doc_, MakeConfig());
    }
    void TearDown() override {
        // The engine goes first, while the document, site and recorder it uses still exist. What
        // it had posted is run next, before the document goes.
        engine_.reset();
        ui_.RunPosted();
        doc_.reset();
        // The flags and the clock are shared by the whole process, so they are put back for the
        // tests that follow. The clock also points at a member that is about to go.
        TheAppFlags().Clear(appflag::kVersionChecked);
        plat::SetClockForTest(nullptr);
        QuoDocFixture::TearDown();
    }

    CUpdateEngine::Config MakeConfig() {
        CUpdateEngine::Config c;
        const SiteConfig sc = SiteConfig::ForBase(kBase);
        c.sites = {sc.quote, sc.history,   sc.us,      sc.chartJson,
                   sc.maker, sc.stockInfo, sc.product, sc.brand};
        // Fetchers are numbered as the engine asks for them. The count goes on when a test builds
        // a second engine, so QuoteFetcherId and ChartFetcherId fit the first engine only.
        c.makeFetch = [this] { return std::make_unique<FakeFetch>(site_, nextFetch_++); };
        c.bridge = &bridge_;
        c.postToUi = ui_.Poster();
        c.postCommand = [this](int command) {
            commands_.push_back(command);
            // As the main window would: the command comes back on the UI thread.
            ui_.Post([this, command] { engine_->RunCommand(command); });
        };
        // The list is read when a starter asks for it, so a test chooses the stocks of the next
        // update by assigning list_stocks_ first.
        c.sources.listStocks = [this] { return list_stocks_; };
        c.sources.selectedStocks = [this] { return list_stocks_; };
        c.sources.watchFolderCount = [this] { return watchFolders_; };
        c.sleeper = &sleeper_;
        c.sound = &sound_;
        c.openProductHome = [this] { ++homeOpened_; };
        return c;
    }

    // The second argument is an offset into the master: Stocks(1, 50) is stock 2050 alone.
    std::vector<CStock*> Stocks(int count, int from = 0) {
        std::vector<CStock*> out;
        for (int i = from; i < from + count; ++i)
            out.push_back(doc_->Universe().FindStock(std::to_string(2000 + i), kNoRefresh));
        return out;
    }
    // Runs the UI thread until no update runs and nothing waits.
    void RunUntilIdle() {
        // The deadline uses the steady clock, since the test clock stands still.
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < end) {
            ui_.RunPosted();
            // Both conditions are needed. Workers may still post while the queue is empty, and a
            // queued command may start another update, such as the retry of error stocks, after
            // the first has ended.
            if (!engine_->IsUpdating() && ui_.Queued() == 0) return;
            std::this_thread::sleep_for(1ms);
        }
        // This failure is not fatal, so the test goes on to its own checks, which may then fail as
        // well.
        ADD_FAILURE() << "the update did not end";
    }

    // Fixed at 10 March 2026, 10:00, the day the once-a-day check of the fundamentals expects as
    // 20260310.
    plat::FixedClock clock_{plat::MakeLocalTime(2026, 3, 10, 10, 0)};
    std::unique_ptr<CQuoDoc> doc_;
    testenv::FakeUiThread ui_;
    // Takes its poster from the UI thread above, so it must be declared after it.
    CUiBridge bridge_{ui_.Poster()};
    Recorder rec_;
    FakeSite site_;
    FakeSleeper sleeper_;
    FakeSound sound_;
    std::vector<int> commands_;
    std::vector<CStock*> list_stocks_;
    int homeOpened_ = 0;
    int watchFolders_ = 0;
    int nextFetch_ = 0;  // in construction order: quote 1, chart 1, quote 2, chart 2, ...
    // Declared last and so destroyed first, before the fakes it refers to.
    std::unique_ptr<CUpdateEngine> engine_;
};

int QuoteFetcherId(int slot) {
    // Slots 1 to 4 give ids 0, 2, 4 and 6; the chart fetchers have the odd ids between, 1, 3, 5
    // and 7.
    return (slot - 1) * 2;
}  // built quote, chart, quote, chart...
int ChartFetcherId(int slot) {
    return (slot - 1) * 2 + 1;
}

TEST_F(UpdateEngineTest, FolderUpdateFillsRowsOneByOneWithProgress) {
    list_stocks_ = Stocks(3);
    // Its signal is what brings the "extract 2050" line at the end, though the stock is not in the
    // folder.
    Stocks(1, 50)[0]->alarm.SetSignal(1);  // a notified stock the update does not touch
    // The stores run beside the fetches: by the time the update shows as finished, every
    // stock's record and bar are written.
    std::vector<std::string> storedAtFinish;
    // The callback holds references to locals of this test, so the update has to end before the
    // test returns.
    rec_.onFinished = [&](int) {
        for (CStock* s : list_stocks_) {
            if (doc_->Data().QuoteStore().ReadRecord(s->code.c_str(), nullptr, 0) > 0 &&
                CountChartDbRows(kChartDaily, s->code.c_str()) == 1)
                storedAtFinish.push_back(s->code);
        }
    };
    engine_->UpdateFolder();
    EXPECT_TRUE(engine_->IsQuoteUpdating());
    RunUntilIdle();

    // Each stock goes through the same steps: +1, timer 2 armed and killed around the fetch, then
    // its row. The progress line before a stock counts those already done, so it reads 0/3, 1/3
    // and 2/3 and never 3/3. The notified stocks come after the finish.
    const std::vector<std::string> want = {"started 1",
                                           "progress 1 0/3",
                                           "+1",
                                           "arm 2",
                                           "kill 2",
                                           "+2 2000",
                                           "progress 1 1/3",
                                           "+1",
                                           "arm 2",
                                           "kill 2",
                                           "+2 2001",
                                           "progress 1 2/3",
                                           "+1",
                                           "arm 2",
                                           "kill 2",
                                           "+2 2002",
                                           "+6",
                                           "finished 2",
                                           "extract 2050 mode 0",
                                           "+8",
                                           "+10"};
    EXPECT_EQ(rec_.log, want);
    EXPECT_EQ(storedAtFinish, (std::vector<std::string>{"2000", "2001", "2002"}));
    for (CStock* s : list_stocks_) {
        EXPECT_GT(s->price, 0) << s->code;
        EXPECT_TRUE(s->HasFlag(StockFlag::kQuoteLooked));
        EXPECT_FALSE(s->HasFlag(StockFlag::kQuoteQueued | StockFlag::kQuoteStored));
    }
    // One pause for each stock, the last included. PacingAndSound shows that a run of a single
    // stock has none.
    EXPECT_EQ(sleeper_.Slept(), (std::vector<int>{550, 550, 550}));
    EXPECT_EQ(sound_.played, 1);
    EXPECT_TRUE(commands_.empty());
    EXPECT_EQ(engine_->QuoteTotal(), 0);
    EXPECT_TRUE(engine_->WaitForWorkers(1s));
}

// Stock 2003 is in both counted folders and is fetched twice, since the lists are joined without
// dropping duplicates. 2005 is in a third folder, past the count of 2, and is left out.
TEST_F(UpdateEngineTest, WatchListUpdateListsTheWatchFoldersWithDuplicates) {
    doc_->AddWatchEntry(0, "2003", 0, 0, "");
    doc_->AddWatchEntry(1, "2001", 0, 0, "");
    doc_->AddWatchEntry(1, "2003", 0, 0, "");
    doc_->AddWatchEntry(2, "2005", 0, 0, "");  // beyond the tree's count
    watchFolders_ = 2;
    engine_->UpdateWatchList();
    RunUntilIdle();
    // A multiset keeps the duplicates and leaves the order of the fetches open.
    std::multiset<std::string> fetched;
    for (const std::string& url : site_.Requests()) fetched.insert(FakeSite::CodeOf(url));
    EXPECT_EQ(fetched, (std::multiset<std::string>{"2001", "2003", "2003"}));
    EXPECT_EQ(rec_.Count("+2 2003"), 2);
    EXPECT_EQ(sound_.played, 1);
}

TEST_F(UpdateEngineTest, PacingAndSound) {
    struct Case {
        const char* name;
        int stocks;
        bool four;
        std::vector<int> slept;
        int sound;
    };
    // The 50-stock case has to stay last. Its four workers stop after one stock each, so at least
    // 46 stocks keep their error, and a later update would run into the twenty-error stop.
    const std::vector<Case> cases = {
        {"one stock: no pause, sound", 1, false, {}, 1},
        {"single worker pauses Sleep", 2, false, {550, 550}, 1},
        {"four workers below 50: no pause", 8, true, {}, 1},
        // 50 stocks in error stop every worker after its first stock, which it paced.
        {"four workers from 50: 3.6 s", 50, true, std::vector<int>(4, 3600), 1},
    };
    for (const Case& c : cases) {
        sleeper_.Clear();
        sound_.played = 0;
        list_stocks_ = Stocks(c.stocks);
        if (c.four) {
            // The error-stock update runs the four workers over the stocks in error.
            plat::ExclusiveRecordLock lock(doc_->Universe().RecordLock());
            // An error is what puts a stock into the error-stock update. The errors are set under
            // the record lock, which is released before the update starts.
            for (CStock* s : list_stocks_) s->SetError(2);
        }
        // With the retry marked as done, an update that ends with errors plays the sound instead
        // of starting a retry, which would add pauses and a second run to the counts.
        engine_->SetRetryDone();
        c.four ? engine_->UpdateErrorStocks() : engine_->UpdateFolder();
        RunUntilIdle();
        EXPECT_EQ(sleeper_.Slept(), c.slept) << c.name;
        EXPECT_EQ(sound_.played, c.sound) << c.name;
    }
}

// A worker's fetcher keeps no page blocks once its run is over: every fetcher that fetched gave
// them back after its last fetch, for quotes (four workers, one stopped early), charts and the
// fundamentals file.
TEST_F(UpdateEngineTest, FetchersGiveBackTheirPagesWhenTheRunEnds) {
    list_stocks_ = Stocks(8);
    {
        plat::ExclusiveRecordLock lock(doc_->Universe().RecordLock());
        // Eight stocks are enough to give each of the four workers something to fetch.
        for (CStock* s : list_stocks_) s->SetError(2);
    }
    engine_->SetRetryDone();
    engine_->UpdateErrorStocks();  // the four workers
    RunUntilIdle();
    engine_->UpdateFolderCharts();
    RunUntilIdle();
    list_stocks_ = Stocks(3);
    site_.failing = {"2000"};
    engine_->UpdateFolder();  // ends with a failed fetch
    RunUntilIdle();
    engine_->UpdateFundamentals(false);
    RunUntilIdle();

    const auto calls = site_.LastCalls();
    std::set<int> fetched;
    for (const auto& [fetcher, last] : calls) {
        fetched.insert(fetcher);
        EXPECT_EQ(last, "release") << "fetcher " << fetcher;
    }
    // Without these checks the loop above would also pass if some workers had never run. The chart
    // fetcher of slot 1 is checked the same way.
    for (int slot = 1; slot <= 4; ++slot) EXPECT_TRUE(fetched.count(QuoteFetcherId(slot))) << slot;
    EXPECT_TRUE(fetched.count(ChartFetcherId(1)));
}

TEST_F(UpdateEngineTest, StartersRefuseWhileTheirKindRuns) {
    list_stocks_ = Stocks(2);
    site_.hangAlways.insert("2000");
    engine_->UpdateFolder();
    // Wait until the quote worker is inside its first page, so the starters below meet an update
    // that is certainly running.
    ASSERT_TRUE(site_.WaitFor([&] { return site_.hanging == 1; }));
    // The new list shares no stock with the running update, so a starter wrongly let through would
    // show up as a request for 2010.
    list_stocks_ = Stocks(2, 10);
    engine_->UpdateFolder();       // refused
    engine_->UpdateWatchList();    // refused
    engine_->UpdateErrorStocks();  // refused
    // A chart starter still runs beside it; its stocks are the list's now.
    doc_->Settings().SetDailyMode(0);
    doc_->Settings().SetWeeklyMode(0);
    doc_->Settings().SetMonthlyMode(0);
    engine_->UpdateFolderCharts();
    EXPECT_TRUE(engine_->IsChartUpdating());
    engine_->UpdateFundamentals(false);  // refused: a chart update runs
    {
        std::lock_guard<std::mutex> lock(site_.mutex_);
        site_.hangAlways.clear();
    }
    // The cancel closes the sessions, which is what frees the hung page. Clearing the set above
    // only keeps it from hanging again.
    engine_->CancelUpdate();
    RunUntilIdle();
    for (const std::string& url : site_.Requests()) {
        EXPECT_EQ(url.find("/quote/2010"), std::string::npos) << url;
        EXPECT_EQ(url.find("zaimu"), std::string::npos) << url;
    }
    EXPECT_EQ(rec_.Count("+2 2010 p1"), 1);  // the chart run's row, a chart row
}

TEST_F(UpdateEngineTest, FollowUpsRunInOrderAndFundamentalsOnceADay) {
    // Both follow-ups are turned on. They start in order, the fundamentals first, and the two
    // cannot run together.
    doc_->Settings().SetZaimu(1);
    doc_->Settings().SetUpdateChart(1);
    list_stocks_ = Stocks(2);
    engine_->UpdateFolder();
    // The fundamentals started; the chart follow-up was refused since they count as charts.
    EXPECT_TRUE(engine_->IsChartUpdating());
    // The day of the automatic download is stored as a yyyymmdd number from the test clock, and a
    // second update on that day compares with it.
    EXPECT_EQ(doc_->Settings().GetZaimuAuto(), 20260310);
    RunUntilIdle();
    auto zaimu = [&] {
        int n = 0;
        for (const auto& u : site_.Requests()) n += u.find("zaimu") != std::string::npos;
        return n;
    };
    EXPECT_EQ(zaimu(), 1);
    EXPECT_EQ(rec_.Count("+4"), 1);  // the fundamentals' end, though the download failed

    // Same day: no second download; the chart follow-up now starts.
    rec_.log.clear();
    engine_->UpdateFolder();
    EXPECT_TRUE(engine_->IsChartUpdating());
    RunUntilIdle();
    EXPECT_EQ(zaimu(), 1);
    EXPECT_EQ(rec_.Count("finished 3"), 1);
    // The prefix covers both forms, "+2 2000" for a quote row and "+2 2000 p1" for a chart row:
    // two stocks times two kinds.
    EXPECT_EQ(rec_.Matching("+2 ").size(), 4u);  // two quote rows, two chart rows

    // The command itself ignores the day.
    engine_->UpdateFundamentals(false);
    RunUntilIdle();
    EXPECT_EQ(zaimu(), 2);
}

// Saving new connection settings drops the sessions of quote fetchers 1-4 and chart fetchers
// 1 and 2 only, through the options' effects on the document's engine.
TEST_F(UpdateEngineTest, NewConnectionSettingsDropTheFetchersSessions) {
    doc_->SetUpdateEngine(engine_.get());
    CDocOptionsEffects effects(doc_.get(), nullptr);
    auto closes = [&] {
        std::vector<int> out;
        for (int id = 0; id < 8; ++id) out.push_back(site_.Closes(id));
        return out;
    };
    // The test counts from the closes made so far and does not assume that they are zero.
    const std::vector<int> before = closes();
    effects.CloseQuoteSessions();
    std::vector<int> want = before;
    for (int slot = 1; slot <= 4; ++slot) ++want[QuoteFetcherId(slot)];
    // Comparing all eight counters also proves that no other fetcher was closed.
    EXPECT_EQ(closes(), want);
    effects.CloseChartSessions();
    ++want[ChartFetcherId(1)];
    ++want[ChartFetcherId(2)];
    EXPECT_EQ(closes(), want);
    // The document must let go of the engine before TearDown destroys it, as the document lives
    // longer.
    doc_->SetUpdateEngine(nullptr);
    effects.CloseQuoteSessions();  // the null engine: nothing to close
    EXPECT_EQ(closes(), want);
}

TEST_F(UpdateEngineTest, CancelStopsWithinOnePageAndKeepsTheFlag) {
    list_stocks_ = Stocks(6);
    // The second of six stocks hangs, so the stop arrives with one stock done, one under way and
    // four still queued.
    site_.hangAlways.insert("2001");
    engine_->UpdateFolder();
    ASSERT_TRUE(site_.WaitFor([&] { return site_.hanging == 1; }));
    std::vector<int> closesBefore;
    for (int id = 0; id < 8; ++id) closesBefore.push_back(site_.Closes(id));
    engine_->CancelUpdate();
    // The workers must end by themselves here, because the test does not run the UI thread while
    // it waits.
    EXPECT_TRUE(engine_->WaitForWorkers(5s));
    // A cancel closes the session of each of the eight fetchers once, whether it was fetching or
    // not.
    for (int id = 0; id < 8; ++id) EXPECT_EQ(site_.Closes(id), closesBefore[id] + 1) << id;
    {
        std::lock_guard<std::mutex> lock(site_.mutex_);
        site_.hangAlways.clear();
    }
    RunUntilIdle();

    EXPECT_EQ(site_.Requests().size(), 2u);  // 2000, then the page broken off
    CStock* broken = Stocks(1, 1)[0];
    // The page broken off by the stop counts as an error for its stock, while the stocks never
    // reached only lose their queued mark.
    EXPECT_TRUE(broken->HasFlag(StockFlag::kError));
    for (CStock* s : list_stocks_) EXPECT_FALSE(s->HasFlag(StockFlag::kQuoteQueued)) << s->code;
    EXPECT_EQ(rec_.Count("+4"), 1);
    EXPECT_EQ(rec_.Matching("extract").size(), 0u);  // no notified stocks after a stop
    EXPECT_EQ(sound_.played, 0);
    EXPECT_TRUE(commands_.empty());
    EXPECT_TRUE(engine_->IsUpdateStopped());
    engine_->UpdateFolderCharts();  // the next starter clears it
    EXPECT_FALSE(engine_->IsUpdateStopped());
    RunUntilIdle();
}

TEST_F(UpdateEngineTest, HungPageIsFetchedAgainWithoutError) {
    list_stocks_ = Stocks(2);
    // Only the first fetch of 2000 hangs, so the second attempt gets its page.
    site_.hangOnce.insert("2000");
    engine_->UpdateFolder();
    ASSERT_TRUE(site_.WaitFor([&] { return site_.hanging == 1; }));
    // Stands in for the fetch timer, which the recorder only logs and never fires.
    engine_->FetchAgain(2);  // timer 2 fired: quote fetcher 1
    RunUntilIdle();
    const auto requests = site_.Requests();
    // Stock 2000 twice, then 2001. The repeat happens within the same step of the run, so 2000
    // still reports one row and no error.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0], requests[1]);
    EXPECT_EQ(rec_.Count("+2 2000"), 1);
    EXPECT_FALSE(Stocks(1)[0]->HasFlag(StockFlag::kError));
    EXPECT_EQ(site_.Closes(QuoteFetcherId(1)), 1);
    EXPECT_EQ(site_.Closes(ChartFetcherId(1)), 0);
}

TEST_F(UpdateEngineTest, ErrorStocksAreRetriedOnce) {
    site_.failing = {"2001", "2002", "2003"};
    list_stocks_ = Stocks(5);
    engine_->UpdateFolder();
    // This call covers two updates: the folder run leaves three stocks in error and posts the
    // retry command, and the retry fails on the same three.
    RunUntilIdle();
    // The retry ran, its errors stayed, and no second retry came: the sound.
    EXPECT_EQ(commands_, (std::vector<int>{cmd::kUpdateErrorStocks}));
    EXPECT_EQ(rec_.Count("+2 2001 error"), 2);  // the all-stocks run and the retry
    EXPECT_EQ(sound_.played, 1);

    // Errors at the end of a later update: no retry until the next all-stocks update.
    site_.failing = {"2002"};
    // The mark left by the first retry is still set, so the error of 2002 leads to the sound and
    // not to another command.
    list_stocks_ = Stocks(3);
    engine_->UpdateFolder();
    RunUntilIdle();
    EXPECT_EQ(commands_, (std::vector<int>{cmd::kUpdateErrorStocks}));
    EXPECT_EQ(sound_.played, 2);

    // Only the all-stocks update clears the mark, when it starts.
    EXPECT_TRUE(engine_->IsRetryDone());
    engine_->UpdateAllStocks();
    EXPECT_FALSE(engine_->IsRetryDone());
    // Stops the run over all 80 stocks, since only its start matters here.
    engine_->CancelUpdate();
    RunUntilIdle();
}

TEST_F(UpdateEngineTest, TwentyErrorsStopAfterTheFirstStockWithTheMessage) {
    {
        plat::ExclusiveRecordLock lock(doc_->Universe().RecordLock());
        // Stocks 2010 to 2034 are not in the folder that is updated. The limit counts the errors
        // of the whole universe, so 25 of them stop a run whose own stocks are fine.
        for (CStock* s : Stocks(25, 10)) s->SetError(2);
    }
    list_stocks_ = Stocks(5);
    engine_->UpdateFolder();
    RunUntilIdle();
    EXPECT_EQ(site_.Requests().size(), 1u);
    EXPECT_EQ(rec_.Count("+4"), 1);
    // Fatal on purpose, because the next line reads the first message.
    ASSERT_GE(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, kTwentyErrorsMessage);
    // The retry decision shows it once more and plays the sound.
    EXPECT_EQ(messages_.shown.size(), 2u);
    EXPECT_EQ(sound_.played, 1);
    for (CStock* s : list_stocks_) EXPECT_FALSE(s->HasFlag(StockFlag::kQuoteQueued));
}

TEST_F(UpdateEngineTest, CompletionRunsOnceWhenWorkersEndTogether) {
    // The workers' end is a matter of timing, so it is repeated. Each round runs four quote
    // workers over four stocks beside a chart run without pages, so that they finish close
    // together.
    for (int round = 0; round < 25; ++round) {
        rec_.log.clear();
        {
            plat::ExclusiveRecordLock lock(doc_->Universe().RecordLock());
            // The retry of the last round fetched these stocks, so each round puts them back in
            // error.
            for (CStock* s : Stocks(4)) s->SetError(2);
        }
        site_.failing.clear();
        engine_->SetRetryDone();
        engine_->UpdateErrorStocks();
        doc_->Settings().SetDailyMode(0);
        doc_->Settings().SetWeeklyMode(0);
        doc_->Settings().SetMonthlyMode(0);
        list_stocks_ = Stocks(4, 20);
        engine_->UpdateFolderCharts();
        RunUntilIdle();
        ASSERT_EQ(rec_.Count("finished 2"), 1) << round;
        ASSERT_EQ(rec_.Matching("extract").size(), 1u) << round;
        ASSERT_EQ(rec_.Count("finished 3"), 1) << round;
    }
}

TEST_F(UpdateEngineTest, ChartRunFetchesEachPeriodUnderItsTimer) {
    doc_->Settings().SetDailyMode(2);
    doc_->Settings().SetWeeklyMode(2);
    doc_->Settings().SetMonthlyMode(0);
    list_stocks_ = Stocks(1);
    engine_->UpdateFolderCharts();
    RunUntilIdle();
    // Mode 2 fetches a period and mode 0 skips it, so there is no p3. Each period has its own arm
    // and kill of timer 6, the chart fetcher's timer, and its own +3, while the row is reported
    // once, after the last period.
    const std::vector<std::string> want = {"started 3",  "progress 3 0/1", "+1",        "arm 6",
                                           "kill 6",     "+3 2000 p1",     "arm 6",     "kill 6",
                                           "+3 2000 p2", "+2 2000 p2",     "finished 3"};
    EXPECT_EQ(rec_.log, want);
    EXPECT_EQ(sound_.played, 1);
}

TEST_F(UpdateEngineTest, ChartViewRunFetchesThePeriodsTheViewShows) {
    doc_->Settings().SetDailyMode(2);
    doc_->Settings().SetWeeklyMode(2);
    doc_->Settings().SetMonthlyMode(2);
    struct Case {
        const char* name;
        ChartViewSnapshot view;
        std::vector<std::string> reloads;  // the +3 messages, in order
    };
    ChartViewSnapshot weekly;
    weekly.tab = weekly.currentKind = 2;
    ChartViewSnapshot multiStock;  // the multi tab with two stocks: their kind
    multiStock.tab = 4;
    multiStock.currentKind = 3;
    multiStock.arrangement = 4;
    multiStock.shownStocks = 2;
    ChartViewSnapshot multiChart;  // one stock, two stacked panes of kinds 3 and 1
    multiChart.tab = 4;
    // Panes 2 and 3 hold kind 2 but are hidden, so a p2 reload would mean that hidden panes were
    // counted. The reloads come in order of period, p1 before p3, though the first pane shows kind
    // 3.
    multiChart.arrangement = 0;
    multiChart.paneKinds[0] = 3;
    multiChart.paneKinds[1] = 1;
    multiChart.paneKinds[2] = multiChart.paneKinds[3] = 2;
    multiChart.paneVisible[0] = multiChart.paneVisible[1] = true;
    ChartViewSnapshot finance;
    finance.tab = finance.currentKind = 0;
    const Case cases[] = {
        {"weekly", weekly, {"+3 2000 p2"}},
        {"multi stock", multiStock, {"+3 2000 p3"}},
        {"multi chart: the visible panes' kinds", multiChart, {"+3 2000 p1", "+3 2000 p3"}},
        {"finance: nothing to fetch", finance, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sources are fixed when an engine is built, so each case needs an engine of its own.
        // The old one is gone before the new one starts.
        engine_.reset();
        CUpdateEngine::Config config = MakeConfig();
        config.sources.hasChartView = [] { return true; };
        // The view is captured by reference, so the run has to end within this turn of the loop.
        config.sources.chartView = [&c] { return c.view; };
        config.sources.chartShownStocks = [this] { return Stocks(1); };
        engine_ = std::make_unique<CUpdateEngine>(*doc_, config);
        rec_.log.clear();
        engine_->UpdateChartViewCharts();
        RunUntilIdle();
        EXPECT_EQ(rec_.Matching("+3"), c.reloads);
    }
}

// A chart view with panes that draw nothing: its model decides as the program's does.
class BlankPanes : public IChartViewWindow, public IChartViewPeers {
public:
    // One object plays both the window and its peers, and does nothing, so the view model can run
    // without real panes.
    void ResetPane(int, int) override {}
    void ShowStock(int, int, CStock*, const ShownPosition&) override {}
    void LoadStock(int, int, CStock*, const ShownPosition&) override {}
    void ShowPane(int, bool) override {}
    void MovePane(int, const PaneRect&) override {}
    int BaseWidth(int) const override { return 0; }
    int BaseHeight(int) const override { return 0; }
    void InvalidatePane(int) override {}
    void ApplyColorScheme(int) override {}
    void ApplyColorSchemeOf(int, int) override {}
    void RecalculateSeries(int, int) override {}
    int EventCount(int) const override { return 0; }
    void SetScrollArea(int, int) override {}
    void ScrollToOrigin() override {}
    PaneRect PaneClient(int) const override { return {}; }
    void SetRedraw(bool) override {}
    int FolderKind() const override { return 0; }
    uint32_t RememberedSheet(int) const override { return 0; }
    void StartChartUpdate() override {}
};

TEST_F(UpdateEngineTest, ChartWorkersReadTheirCopyWhileTheViewChangesKind) {
    doc_->Settings().SetDailyMode(2);
    doc_->Settings().SetWeeklyMode(2);
    doc_->Settings().SetMonthlyMode(2);
    doc_->Settings().SetAutoChart(0);
    BlankPanes panes;
    // The model shares the record lock of the document's stocks, as the workers run against the
    // same universe.
    CChartViewModel view(panes, panes, doc_->Settings(), &doc_->Universe().RecordLock());
    view.Create();
    view.SelectKind(1, 4);
    const std::vector<CStock*> shown = Stocks(8);
    engine_.reset();
    CUpdateEngine::Config config = MakeConfig();
    config.sources.hasChartView = [] { return true; };
    // The engine gets a snapshot by value, which is what lets the view change below without the
    // run noticing.
    config.sources.chartView = [&view] { return view.Snapshot(); };
    config.sources.chartShownStocks = [&shown] { return shown; };
    engine_ = std::make_unique<CUpdateEngine>(*doc_, config);
    engine_->UpdateChartViewCharts();
    ASSERT_TRUE(engine_->IsChartUpdating());
    int turn = 0;
    while (engine_->IsChartUpdating()) {
        // The tab strip's changes on the UI thread, while the workers test their periods.
        view.SelectKind(turn % 4, turn % 3 == 0 ? 4 : -1);
        view.ShowStocks(0, {});
        ++turn;
        ui_.RunPosted();
        std::this_thread::sleep_for(1ms);
    }
    RunUntilIdle();
    EXPECT_EQ(rec_.Count("finished 3"), 1);
    // The run kept its copy: the multi chart's kinds (3, 2, 1, 0 in the 2x2) for every stock.
    EXPECT_EQ(rec_.Matching("+3").size(), 3u * shown.size());
}

TEST_F(UpdateEngineTest, VersionQuestion) {
    struct Case {
        const char* name;
        int answer;
        bool stop;
        // The version number stored in the settings afterwards; 0 means that nothing was recorded.
        int recorded;
        int opened;
    };
    const std::vector<Case> cases = {
        {"yes opens the home", plat::kIdYes, false, 1020, 1},
        {"no records the version", plat::kIdNo, false, 1020, 0},
        {"a stop drops the question", plat::kIdYes, true, 0, 0},
    };
    for (const Case& c : cases) {
        // SetUp marked the version as checked, and each case sets the mark again, so it is cleared
        // every time.
        TheAppFlags().Clear(appflag::kVersionChecked);
        doc_->Settings().SetCheckVersion(0);
        homeOpened_ = 0;
        messages_.answer = c.answer;
        messages_.shown.clear();
        site_.version = "1020";
        list_stocks_ = Stocks(1);
        engine_->UpdateFolder();
        // The worker waits for the question, posted to the UI thread.
        // Started, progress, +1, then the question.
        ASSERT_TRUE(ui_.WaitForPosted(4)) << c.name;
        if (c.stop) {
            engine_->CancelUpdate();
            // The cancel must free the worker that waits for an answer, since the UI thread does
            // not run here.
            EXPECT_TRUE(engine_->WaitForWorkers(5s)) << c.name;
        }
        RunUntilIdle();
        // The question is still in the queue after a stop, but running it shows no message.
        EXPECT_EQ(messages_.shown.size(), c.stop ? 0u : 1u) << c.name;
        EXPECT_EQ(doc_->Settings().GetCheckVersion(0), c.recorded) << c.name;
        EXPECT_EQ(homeOpened_, c.opened) << c.name;
        // The mark is set even when the question was dropped, so the next update does not ask
        // again.
        EXPECT_TRUE(TheAppFlags().Has(appflag::kVersionChecked)) << c.name;
        site_.requests.clear();
    }
}

}  // namespace
