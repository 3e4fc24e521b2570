// The online update in the running program: the real frame, tree and list, the program's own
// update engine on the HTTP client, and the local test site in this process. The folder
// update fills the records and the rows' texts, the title and status bar show its progress,
// and Esc stops it in the middle of a page.
#include <gtest/gtest.h>

#include <wx/gauge.h>

#include <string>
#include <vector>

#include "AppHarness.h"
#include "app/CommandHandlers.h"
#include "app/StatusBar.h"
#include "data/lists/Quote.h"
#include "data/stock/Stock.h"
#include "doc/QuoDoc.h"
#include "gui/Sound.h"
#include "platform/RecordLock.h"
#include "support/TestEnv.h"
#include "support/TestSite.h"
#include "update/PageScan.h"
#include "update/SiteConfig.h"
#include "update/UpdateEngine.h"
#include "views/ListView.h"

namespace {

using guitest::AppHarness;
using guitest::Pump;
using guitest::PumpUntil;

testsite::Fault HangFault() {
    testsite::Fault fault;
    fault.kind = testsite::Fault::Hang;
    return fault;
}

struct CountingSound : ISoundPlayer {
    int played = 0;
    void PlayBuiltIn() override { ++played; }
};

// The program pointed at the local site, with no pause between pages and no follow-up runs.
class UpdateWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site_.Start());
        SetSiteConfig(SiteConfig::ForBase(site_.Base()));
        SetSoundPlayer(&sound_);
        harness_.SetDword("Option\\Stock", "Sleep", 0);
        harness_.SetDword("Option\\Update", "Zaimu", 0);
        harness_.SetDword("Option\\Update", "VersionCheck", 0);
        ASSERT_TRUE(harness_.Start());
        frame_ = harness_.Frame();
        doc_ = harness_.App().Document();
        list_ = dynamic_cast<CWinListView*>(doc_->ListView());
        ASSERT_NE(list_, nullptr);
        // The first market folder that lists ten stocks or more.
        for (int folder = 0; folder < 64 && list_->Model().RowCount() < 10; ++folder) {
            doc_->TreeView()->SelectFolder(2, folder);
            Pump(20);
        }
        ASSERT_GE(list_->Model().RowCount(), 10);
    }
    void TearDown() override {
        harness_.CloseForced();
        SetSoundPlayer(nullptr);
        SetSiteConfig(SiteConfig::FromEnvironment());
    }

    std::string Title() const { return frame_->GetTitle().utf8_string(); }
    std::string Status() const { return frame_->StatusBarWindow()->GetStatusText(0).utf8_string(); }
    CStock* RowStock(int row) const { return list_->Model().Row(row).record->stock; }
    std::vector<std::string> RowTexts(int row) const {
        const ListRowTexts& texts = list_->Model().Row(row).texts;
        std::vector<std::string> out;
        for (size_t i = 0; i < texts.size(); ++i) out.emplace_back(texts[i]);
        return out;
    }
    int Price(CStock* stock) const {
        plat::SharedRecordLock lock(doc_->Universe().RecordLock());
        return stock->price;
    }
    // The quote page the engine asks for an ordinary stock.
    static std::string QuotePath(const CStock* stock) {
        return "/quote/" + stock->code +
               std::string(pagescan::MarketSuffix(stock->market, stock->code));
    }
    int Requests(CStock* stock) const { return site_.Count(QuotePath(stock)); }
    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        frame_->ProcessWindowEvent(event);
    }
    void PressEsc() {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = WXK_ESCAPE;
        event.SetEventObject(frame_);
        frame_->ProcessWindowEvent(event);
    }

    testenv::ScopedEnv noProxy_{"http_proxy", nullptr};
    testenv::ScopedEnv noProxyUpper_{"HTTP_PROXY", nullptr};
    testsite::TestSite site_;
    CountingSound sound_;
    AppHarness harness_;
    CMainFrame* frame_ = nullptr;
    CQuoDoc* doc_ = nullptr;
    CWinListView* list_ = nullptr;
};

TEST_F(UpdateWindow, FolderUpdateFillsTheRowsShowsProgressAndEscStops) {
    const int rows = list_->Model().RowCount();
    constexpr int kHung = 6;  // the row whose page never answers
    CStock* hung = RowStock(kHung);
    site_.SetFault(QuotePath(hung), HangFault());
    std::vector<std::vector<std::string>> before;
    std::vector<int> imagesBefore;
    for (int r = 0; r < rows; ++r) {
        before.push_back(RowTexts(r));
        imagesBefore.push_back(list_->Model().Row(r).image);
    }
    ASSERT_EQ(Price(RowStock(0)), 0);

    // 更新 (kUpdateFolder) through the frame: the update runs until the hung page.
    Command(cmd::kUpdateFolder);
    ASSERT_TRUE(PumpUntil([&] { return site_.Hanging() == 1; }, 10000));
    Pump(100);
    EXPECT_TRUE(doc_->UpdateEngine().IsQuoteUpdating());
    const std::string progress =
        "[更新中 " + std::to_string(kHung) + "/" + std::to_string(rows) + "]";
    EXPECT_NE(Title().find(progress), std::string::npos) << Title();
    EXPECT_EQ(Status(),
              "データを更新しています... " + std::to_string(kHung) + "/" + std::to_string(rows));
    wxGauge& gauge = frame_->StatusBarWindow()->QuoteGauge();
    EXPECT_TRUE(gauge.IsShown());
    EXPECT_EQ(gauge.GetRange(), rows);
    EXPECT_EQ(gauge.GetValue(), kHung);
    // The rows before it are filled, each from its page; the hung one and those after not.
    for (int r = 0; r < kHung; ++r) {
        SCOPED_TRACE(r);
        EXPECT_GT(Price(RowStock(r)), 0);
        EXPECT_EQ(Requests(RowStock(r)), 1);
        EXPECT_NE(RowTexts(r), before[r]);
        EXPECT_TRUE(RowStock(r)->HasFlag(StockFlag::kQuoteLooked));
    }
    EXPECT_EQ(Price(hung), 0);
    EXPECT_EQ(RowTexts(kHung + 1), before[kHung + 1]);
    EXPECT_TRUE(RowStock(kHung + 1)->HasFlag(StockFlag::kQuoteQueued));
    // The update is running: its own command is refused by the gate.
    Command(cmd::kUpdateFolder);
    EXPECT_EQ(frame_->Commands()->LastDropped(), cmd::kUpdateFolder);

    // Esc stops it inside the hung page; nothing after it is asked for.
    PressEsc();
    ASSERT_TRUE(PumpUntil([&] { return !doc_->UpdateEngine().IsUpdating(); }, 5000));
    Pump(100);
    // The hung page was given up, not awaited (the site itself still holds it).
    EXPECT_TRUE(hung->HasFlag(StockFlag::kError));
    for (int r = kHung + 1; r < rows; ++r) EXPECT_EQ(Requests(RowStock(r)), 0) << r;
    EXPECT_EQ(Price(RowStock(kHung + 1)), 0);
    EXPECT_FALSE(RowStock(kHung + 1)->HasFlag(StockFlag::kQuoteQueued));
    // The rows it did not reach show their own image again, not the waiting one.
    for (int r = kHung + 1; r < rows; ++r) {
        EXPECT_FALSE(list_->Model().Row(r).updateImage) << r;
        EXPECT_EQ(list_->Model().Row(r).image, imagesBefore[r]) << r;
    }
    EXPECT_EQ(Title().find("[更新中"), std::string::npos) << Title();
    EXPECT_NE(Title().find(" 更新"), std::string::npos) << Title();  // "HH:MM 更新"
    EXPECT_FALSE(gauge.IsShown());
    EXPECT_EQ(sound_.played, 0);  // a stopped update plays nothing
    EXPECT_TRUE(harness_.messages.shown.empty());
}

TEST_F(UpdateWindow, AWholeFolderUpdateEndsWithTheTimeInTheTitleAndTheSound) {
    const int rows = list_->Model().RowCount();
    Command(cmd::kUpdateFolder);
    ASSERT_TRUE(PumpUntil([&] { return !doc_->UpdateEngine().IsUpdating(); }, 20000));
    Pump(100);
    for (int r = 0; r < rows; ++r) {
        SCOPED_TRACE(r);
        EXPECT_GT(Price(RowStock(r)), 0);
        EXPECT_EQ(Requests(RowStock(r)), 1);
        EXPECT_FALSE(RowStock(r)->HasFlag(StockFlag::kQuoteQueued | StockFlag::kQuoteStored));
    }
    EXPECT_NE(Title().find(" 更新"), std::string::npos) << Title();
    EXPECT_EQ(Title().find("[更新中"), std::string::npos) << Title();
    EXPECT_FALSE(frame_->StatusBarWindow()->QuoteGauge().IsShown());
    EXPECT_EQ(sound_.played, 1);
    EXPECT_TRUE(harness_.messages.shown.empty());
    // With automatic widths on, the columns fit the new texts as after a folder change.
    ASSERT_NE(doc_->Settings().GetAdjustColumn(1), 0u);
    Pump(2 * CWinListView::kAutoSizeDelayMs);
    const std::vector<int> shown = list_->ColumnWidths();
    list_->SizeColumnsToContents();
    EXPECT_EQ(list_->ColumnWidths(), shown);
}

// A page that does not answer is timed out by the frame's timer after Option\Stock Time
// seconds and asked for again; the stock gets its quote and no error.
TEST_F(UpdateWindow, AHungPageIsTimedOutAndAskedForAgain) {
    doc_->Settings().SetStockTime(2);
    CStock* hung = RowStock(2);
    testsite::Fault once = HangFault();
    once.times = 1;
    site_.SetFault(QuotePath(hung), once);
    Command(cmd::kUpdateFolder);
    ASSERT_TRUE(PumpUntil([&] { return site_.Hanging() == 1; }, 10000));
    EXPECT_TRUE(frame_->TimerRunning(2));  // the single worker's time-out
    ASSERT_TRUE(PumpUntil([&] { return !doc_->UpdateEngine().IsUpdating(); }, 20000));
    Pump(100);
    // Asked for again (a busy machine may see a second time-out before the transfer ends).
    EXPECT_GE(Requests(hung), 2);
    EXPECT_GT(Price(hung), 0);
    EXPECT_FALSE(hung->HasFlag(StockFlag::kError));
    EXPECT_FALSE(frame_->TimerRunning(2));
    EXPECT_EQ(sound_.played, 1);
}

// A command still queued when the window closes (the retry a completion posted, a key pressed
// just before) finds the document closed: it must start nothing on it.
TEST_F(UpdateWindow, ACommandQueuedBeforeTheCloseStartsNoUpdate) {
    std::vector<CStock*> stocks;
    for (int r = 0; r < list_->Model().RowCount(); ++r) stocks.push_back(RowStock(r));
    wxQueueEvent(frame_, new wxCommandEvent(wxEVT_MENU, cmd::kUpdateFolder));
    frame_->ForceClose();
    ASSERT_TRUE(PumpUntil([&] { return harness_.Frame() == nullptr; }));
    Pump(200);
    EXPECT_FALSE(doc_->UpdateEngine().IsUpdating());
    for (CStock* stock : stocks) EXPECT_EQ(Requests(stock), 0) << stock->code;
}

}  // namespace
