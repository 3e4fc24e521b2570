// The command handlers on the real program: its list and tree over a generated universe, each
// command sent as an accelerator sends it (so through the gate), and what it changed in the
// documents, the list, the tree, the settings and the messages. The stock form is a fake
// registered on the document (the form's own window comes with its own issue).
#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "app/CommandHandlers.h"
#include "app/core/CommandActions.h"
#include "app/core/CommandTable.h"
#include "data/lists/DocFolio.h"
#include "data/lists/DocHist.h"
#include "data/lists/DocSelect.h"
#include "data/lists/Quote.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "data/universe/UserMarks.h"
#include "doc/FolderQuery.h"
#include "doc/FolderTree.h"
#include "doc/QuoDoc.h"
#include "platform/Messages.h"
#include "platform/RecordLock.h"
#include "platform/UrlOpener.h"
#include "support/TestSite.h"
#include "update/SiteConfig.h"
#include "views/ListView.h"
#include "views/TreeButton.h"
#include "views/TreeView.h"

using guitest::AppHarness;
using guitest::Pump;

namespace {

class FakeForm : public IFormView {
public:
    int codeFocus = 0, memoFocus = 0, colors = 0;
    bool calendar = true;
    void SetStock(CStock*) override {}
    bool IsCalendarShown() const override { return calendar; }
    void ShowCalendar(bool show) override { calendar = show; }
    void FocusCodeEntry() override { ++codeFocus; }
    void FocusMemo() override { ++memoFocus; }
    void RefreshColors() override { ++colors; }
    bool HasFocus() const override { return false; }
};

class CaptureLauncher : public plat::ILauncher {
public:
    CaptureLauncher() { plat::SetLauncher(this); }
    ~CaptureLauncher() override { plat::SetLauncher(nullptr); }
    bool Launch(const std::vector<std::string>& argv) override {
        started.push_back(argv);
        return true;
    }
    std::vector<std::vector<std::string>> started;
};

class CommandHandlers : public ::testing::Test {
protected:
    void SetUp() override {
        harness_.SetDword("Window\\ListView", "CopyType", 0);  // the copies as text
        harness_.SetDword("Window", "Layout", 0);
        ASSERT_TRUE(harness_.Start());
        frame_ = harness_.Frame();
        doc_ = harness_.App().Document();
        tree_ = dynamic_cast<CWinTreeView*>(doc_->TreeView());
        list_ = dynamic_cast<CWinListView*>(doc_->ListView());
        ASSERT_NE(tree_, nullptr);
        ASSERT_NE(list_, nullptr);
        for (CStock* s : doc_->Universe().Stocks())
            if (s->IsEquity()) stocks_.push_back(s);
        ASSERT_GE(stocks_.size(), 6u);
    }
    void TearDown() override {
        if (doc_ != nullptr) doc_->SetFormView(nullptr);
        harness_.CloseForced();
    }

    // Sends the command as an accelerator does; false when the gate dropped it.
    bool Send(int command) {
        const int dropped = frame_->Commands()->DroppedCount();
        wxCommandEvent event(wxEVT_MENU, command);
        event.SetEventObject(frame_);
        frame_->GetEventHandler()->ProcessEvent(event);
        Pump(20);
        return frame_->Commands()->DroppedCount() == dropped;
    }
    void Show(int kind, int number) {
        tree_->SelectFolder(kind, number);
        Pump(20);
    }
    // A market folder of the tree that lists the stock; false when none does.
    bool ShowMarketOf(CStock* stock) {
        for (int number = 0; number < 4096; ++number) {
            StockList stocks;
            if (tree_->Model().FindFolder(FolderKind::kMarket, number) == nullptr ||
                !CollectFolderStocks(doc_->Universe(), FolderKind::kMarket, number, stocks) ||
                std::find(stocks.begin(), stocks.end(), stock) == stocks.end())
                continue;
            Show(FolderKind::kMarket, number);
            return true;
        }
        return false;
    }
    // The list's row of a stock selected alone and focused; the list has the focus.
    void Select(CStock* stock) {
        list_->ClearSelection();
        ASSERT_GE(list_->SelectStock(stock), 0) << stock->code;
        list_->TakeFocus();
        Pump(20);
    }
    void FocusTree() {
        tree_->SetFocus();
        Pump(20);
    }
    int Rows() const { return list_->Model().GetRowCount(); }
    std::vector<std::string> WatchCodes() const {
        std::vector<std::string> codes;
        for (const auto& row : doc_->WatchList().Rows()) codes.push_back(row->code);
        return codes;
    }
    std::string Clipboard() {
        wxClipboardLocker lock;
        wxTextDataObject data;
        if (!lock || !wxTheClipboard->GetData(data)) return {};
        return data.GetText().utf8_string();
    }
    std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        for (const auto& m : harness_.messages.shown) texts.push_back(m.text);
        harness_.messages.shown.clear();
        return texts;
    }
    CQuote Position(CStock* stock, int shares) {
        CQuote trade;
        trade.code = stock->code;
        trade.kind = FolioKind::kCashBuy;
        trade.buyPrice = 250000;
        trade.shares = shares;
        trade.buyYear = 2026, trade.buyMonth = 3, trade.buyDay = 2;
        return trade;
    }
    CQuote* ListRowOf(CStock* stock) {
        for (int i = 0; i < list_->Model().RowCount(); ++i) {
            CQuote* row = list_->Model().Row(i).record;
            if (row != nullptr && row->stock == stock) return row;
        }
        return nullptr;
    }

    AppHarness harness_;
    CMainFrame* frame_ = nullptr;
    CQuoDoc* doc_ = nullptr;
    CWinTreeView* tree_ = nullptr;
    CWinListView* list_ = nullptr;
    std::vector<CStock*> stocks_;
};

}  // namespace

// in the watch list the selected row goes from the list and the watch list; from any other
// kind every watch row of the selected stocks goes, and the list keeps its rows.
TEST_F(CommandHandlers, WatchRemovalByTheKindShown) {
    CStock* a = stocks_[0];
    CStock* b = stocks_[1];
    tree_->Model().CreateFolder(tree_->Model().Root(0));
    doc_->AddWatchEntry(0, a->code.c_str(), 0, 0, nullptr);
    doc_->AddWatchEntry(0, b->code.c_str(), 0, 0, nullptr);
    doc_->AddWatchEntry(1, a->code.c_str(), 0, 0, nullptr);

    Show(0, 0);  // the root's own rows
    ASSERT_EQ(Rows(), 2);
    Select(b);
    EXPECT_TRUE(Send(cmd::kWatchRemove));
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(WatchCodes(), (std::vector<std::string>{a->code, a->code}));

    ASSERT_TRUE(ShowMarketOf(a));
    const int marketRows = Rows();
    Select(a);
    EXPECT_TRUE(Send(cmd::kWatchRemove));
    EXPECT_TRUE(WatchCodes().empty());
    EXPECT_EQ(Rows(), marketRows);
    EXPECT_TRUE(Messages().empty());
}

// positions and history rows leave their list and document only while their kind shows;
// the other kind's command is disabled there.
TEST_F(CommandHandlers, PositionAndHistoryRemovalOnlyInTheirKind) {
    CStock* a = stocks_[0];
    CStock* b = stocks_[1];
    doc_->AddFolioEntry(0, a->code.c_str(), Position(a, 100));
    doc_->AddFolioEntry(0, b->code.c_str(), Position(b, 200));
    doc_->AddHistoryEntry(0, a->code.c_str(), 2026, 3, 2, 1, 100000, 100, "");
    doc_->AddHistoryEntry(0, b->code.c_str(), 2026, 3, 3, 1, 200000, 200, "");

    Show(6, 0);
    CQuote* position = ListRowOf(a);
    ASSERT_NE(position, nullptr);
    list_->ClearSelection();
    list_->SelectItem(position);
    list_->TakeFocus();
    EXPECT_FALSE(Send(cmd::kHistRemove));
    EXPECT_EQ(doc_->History().Rows().size(), 2u);
    EXPECT_TRUE(Send(cmd::kFolioRemove));
    ASSERT_EQ(doc_->Portfolio().Rows().size(), 1u);
    EXPECT_EQ(doc_->Portfolio().Rows()[0]->stock, b);
    EXPECT_EQ(ListRowOf(a), nullptr);

    Show(7, 0);
    CQuote* entry = ListRowOf(b);
    ASSERT_NE(entry, nullptr);
    list_->ClearSelection();
    list_->SelectItem(entry);
    EXPECT_FALSE(Send(cmd::kFolioRemove));
    EXPECT_TRUE(Send(cmd::kHistRemove));
    ASSERT_EQ(doc_->History().Rows().size(), 1u);
    EXPECT_EQ(doc_->History().Rows()[0]->stock, a);
    EXPECT_EQ(doc_->Portfolio().Rows().size(), 1u);
}

// E5 with the list focused, by kind: watch rows and positions are deleted, sticky notes cleared,
// a market list refuses; with the tree focused a user folder with rows is deleted after a yes.
TEST_F(CommandHandlers, DeleteByFocusAndKind) {
    CStock* a = stocks_[0];
    CStock* b = stocks_[1];
    doc_->AddWatchEntry(0, a->code.c_str(), 0, 0, nullptr);
    doc_->AddFolioEntry(0, b->code.c_str(), Position(b, 100));

    Show(0, 0);
    Select(a);
    EXPECT_TRUE(Send(cmd::kDelete));
    EXPECT_TRUE(WatchCodes().empty());
    EXPECT_EQ(Rows(), 0);

    Show(6, 0);
    list_->ClearSelection();
    list_->SelectItem(ListRowOf(b));
    list_->TakeFocus();
    EXPECT_TRUE(Send(cmd::kDelete));
    EXPECT_TRUE(doc_->Portfolio().Rows().empty());

    {
        plat::ExclusiveRecordLock lock(doc_->Universe().RecordLock());
        a->SetFlags(StockFlag::kFusen2);
    }
    Show(8, 0);  // the stocks with a sticky note
    Select(a);
    EXPECT_TRUE(Send(cmd::kDelete));
    EXPECT_EQ(a->FusenColor(), 0);

    ASSERT_TRUE(ShowMarketOf(b));
    Select(b);
    EXPECT_FALSE(Send(cmd::kDelete));  // nothing to delete in a market list

    // The tree: a watch folder with a row asks; No keeps it, Yes deletes it and empties the list.
    CTreeFolder* folder = tree_->Model().CreateFolder(tree_->Model().Root(0));
    ASSERT_NE(folder, nullptr);
    doc_->AddWatchEntry(1, b->code.c_str(), 0, 0, nullptr);
    Show(0, 1);
    ASSERT_EQ(Rows(), 1);
    FocusTree();
    harness_.messages.answer = plat::kIdNo;
    EXPECT_TRUE(Send(cmd::kDelete));
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"フォルダ内の注目銘柄は解除されます\nよろしいですか？"}));
    EXPECT_EQ(tree_->Model().FolderCount(0), 2);
    EXPECT_EQ(Rows(), 1);
    harness_.messages.answer = plat::kIdYes;
    FocusTree();
    EXPECT_TRUE(Send(cmd::kDelete));
    EXPECT_EQ(tree_->Model().FolderCount(0), 1);
    EXPECT_TRUE(WatchCodes().empty());
    EXPECT_EQ(tree_->CurrentFolderNumber(), 0);
}

// The gate: Delete with the tree focused on a root folder is disabled, so it neither asks nor
// deletes, whichever kind's root it is.
TEST_F(CommandHandlers, DeleteWithTheTreeOnARootDoesNotRun) {
    tree_->Model().CreateFolder(tree_->Model().Root(0));
    doc_->AddWatchEntry(1, stocks_[0]->code.c_str(), 0, 0, nullptr);
    for (int kind : {0, 6, 7}) {
        Show(kind, 0);
        FocusTree();
        ASSERT_EQ(frame_->Commands()->Gather(false).focus, CommandFocus::kTree);
        EXPECT_FALSE(Send(cmd::kDelete)) << kind;
        EXPECT_EQ(frame_->Commands()->LastDropped(), cmd::kDelete);
    }
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(tree_->Model().FolderCount(0), 2);
    EXPECT_EQ(WatchCodes().size(), 1u);
}

// the colour bits replace each other; "none" on a stock without a note still marks the
// sticky notes changed; kFusenStep steps through the colours; no current stock disables them.
TEST_F(CommandHandlers, StickyNotesOnTheCurrentStock) {
    CStock* a = stocks_[2];
    ASSERT_TRUE(ShowMarketOf(a));
    Select(a);
    struct Step {
        int command;
        uint32_t bits;
    };
    for (const Step& s : {Step{cmd::kFusenRed, 0x20000000u}, Step{cmd::kFusenBlue, 0x80000000u},
                          Step{cmd::kFusenGreen, 0x40000000u}, Step{cmd::kFusenNone, 0u}}) {
        ResetUserMarksDirtyForTest();
        EXPECT_TRUE(Send(s.command)) << s.command;
        EXPECT_EQ(a->Flags() & 0xE0000000u, s.bits) << s.command;
        EXPECT_TRUE(IsUserMarksDirty(UserMarkFile::Fusen)) << s.command;
    }
    ResetUserMarksDirtyForTest();
    EXPECT_TRUE(Send(cmd::kFusenNone));  // no note to remove
    EXPECT_TRUE(IsUserMarksDirty(UserMarkFile::Fusen));

    EXPECT_TRUE(Send(cmd::kFusenStep));
    EXPECT_EQ(a->FusenColor(), 1);
    EXPECT_TRUE(Send(cmd::kFusenStep));
    EXPECT_EQ(a->FusenColor(), 2);

    Show(0, 0);  // an empty watch list: no current stock
    EXPECT_FALSE(Send(cmd::kFusenRed));
    EXPECT_EQ(a->FusenColor(), 2);
}

// the whole kind goes to the clipboard and the folder shows its own rows again; a kind
// without a whole list copies nothing.
TEST_F(CommandHandlers, WholeListCopyByKind) {
    tree_->Model().CreateFolder(tree_->Model().Root(0));
    doc_->AddWatchEntry(0, stocks_[0]->code.c_str(), 0, 0, nullptr);
    doc_->AddWatchEntry(1, stocks_[1]->code.c_str(), 0, 0, nullptr);
    Show(0, 1);
    ASSERT_EQ(Rows(), 1);
    list_->TakeFocus();
    EXPECT_TRUE(Send(cmd::kCopyAll));
    const std::string copied = Clipboard();
    EXPECT_NE(copied.find(stocks_[0]->code), std::string::npos) << copied;
    EXPECT_NE(copied.find(stocks_[1]->code), std::string::npos) << copied;
    EXPECT_EQ(tree_->CurrentFolderNumber(), 1);
    EXPECT_EQ(Rows(), 1);

    ASSERT_TRUE(ShowMarketOf(stocks_[0]));
    EXPECT_TRUE(Send(cmd::kCopyAll));
    const std::string market = Clipboard();
    for (CStock* s : stocks_) EXPECT_NE(market.find(s->code), std::string::npos) << s->code;

    {
        wxClipboardLocker lock;
        wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8("before")));
    }
    Show(3, 0);
    const int rankingRows = Rows();
    EXPECT_FALSE(Send(cmd::kCopyAll));
    EXPECT_EQ(Clipboard(), "before");
    EXPECT_EQ(Rows(), rankingRows);
}

// the base price of a watch stock becomes its price in whole yen (12345 tenths: 1235) after
// a yes; a no changes nothing.
TEST_F(CommandHandlers, BasePricesTakeTheCurrentPriceInWholeYen) {
    CStock* a = stocks_[3];
    doc_->AddWatchEntry(0, a->code.c_str(), 0, 0, nullptr);
    {
        plat::ExclusiveRecordLock lock(doc_->Universe().RecordLock());
        a->price = 12345;
        a->alarm.SetBasePrice(777);
    }
    harness_.messages.answer = plat::kIdNo;
    EXPECT_TRUE(Send(cmd::kSetBasePrices));
    EXPECT_EQ(a->alarm.BasePrice(), 777);
    EXPECT_EQ(Messages(), (std::vector<std::string>{cmdact::kSetBaseQuestion}));
    harness_.messages.answer = plat::kIdYes;
    EXPECT_TRUE(Send(cmd::kSetBasePrices));
    EXPECT_EQ(a->alarm.BasePrice(), 1235);
}

// The value already stored (layout) or in use (font) is silent; another one is
// stored and asks for a restart; the font's check stays on the font in use.
TEST_F(CommandHandlers, LayoutAndFontAreSilentWhenUnchanged) {
    EXPECT_TRUE(Send(cmd::kLayoutWide));
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Send(cmd::kLayoutCompact));
    EXPECT_EQ(Messages(), (std::vector<std::string>{cmdact::kRestartMessage}));
    EXPECT_EQ(harness_.Dword("Window", "Layout"), 1u);
    EXPECT_TRUE(frame_->Commands()->Status(cmd::kLayoutCompact, true).checked);

    const int fonts[] = {cmd::kFontYuGothic, cmd::kFontMeiryo, cmd::kFontMsGothic};
    int inUse = -1;
    for (int i = 0; i < 3; ++i)
        if (frame_->Commands()->Status(fonts[i], false).checked) inUse = i;
    ASSERT_GE(inUse, 0);
    EXPECT_TRUE(Send(fonts[inUse]));
    EXPECT_TRUE(Messages().empty());
    const int other = (inUse + 1) % 3;
    if (!frame_->Commands()->Status(fonts[other], false).enabled) GTEST_SKIP();
    EXPECT_TRUE(Send(fonts[other]));
    EXPECT_EQ(Messages(), (std::vector<std::string>{cmdact::kRestartMessage}));
    EXPECT_EQ(harness_.Dword("Window", "DefaultFont"), static_cast<uint32_t>(other));
    EXPECT_TRUE(frame_->Commands()->Status(fonts[inUse], true).checked);
    EXPECT_FALSE(frame_->Commands()->Status(fonts[other], true).checked);
}

// a column of sheet 1 rebuilds the header only while sheet 1 shows; on the portfolio's
// trade sheet only the mask changes, and shows when sheet 1 does.
TEST_F(CommandHandlers, AColumnToggleRebuildsOnlyTheSheetShown) {
    const cmd::ColumnToggle* open = cmd::FindColumnToggle(32828);  // "始値", sheet 1, bit 1
    ASSERT_NE(open, nullptr);
    Show(6, 0);
    ASSERT_EQ(list_->Model().Sheet(), 0x1000u);
    const uint32_t trade = list_->Model().Masks().trade;
    const int tradeColumns = list_->Model().Header().Count();
    EXPECT_TRUE(Send(open->id));
    EXPECT_EQ(list_->Model().Masks().trade, trade ^ 1u);
    EXPECT_EQ(list_->Model().Header().Count(), tradeColumns);

    ASSERT_TRUE(ShowMarketOf(stocks_[4]));
    ASSERT_EQ(list_->Model().Sheet(), 1u);
    const int quoteColumns = list_->Model().Header().Count();
    Select(stocks_[4]);
    EXPECT_TRUE(Send(open->id));
    EXPECT_EQ(list_->Model().Masks().trade, trade);
    EXPECT_EQ(list_->Model().Header().Count(), quoteColumns + ((trade & 1u) ? 1 : -1));
    EXPECT_EQ(list_->GetCurrentStock(), stocks_[4]);
}

// The form's commands reach the registered form and do nothing without one: the code entry,
// the calendar (its check follows the form), the memo box from F2 outside the tree, and the
// colours of V2. F2 in the tree edits the folder's name instead.
TEST_F(CommandHandlers, FormCommandsGoThroughTheFormView) {
    for (int command : {cmd::kFocusCode, cmd::kCalendar, cmd::kRename, cmd::kColorRedBlue})
        EXPECT_TRUE(Send(command)) << command;  // no form: nothing happens

    FakeForm form;
    doc_->SetFormView(&form);
    EXPECT_TRUE(Send(cmd::kFocusCode));
    EXPECT_EQ(form.codeFocus, 1);
    EXPECT_TRUE(frame_->Commands()->Status(cmd::kCalendar, false).checked);
    EXPECT_TRUE(Send(cmd::kCalendar));
    EXPECT_FALSE(form.calendar);
    EXPECT_FALSE(frame_->Commands()->Status(cmd::kCalendar, false).checked);
    EXPECT_TRUE(Send(cmd::kCalendar));
    EXPECT_TRUE(form.calendar);

    ASSERT_TRUE(ShowMarketOf(stocks_[0]));
    Select(stocks_[0]);
    EXPECT_TRUE(Send(cmd::kRename));
    EXPECT_EQ(form.memoFocus, 1);

    tree_->Model().CreateFolder(tree_->Model().Root(0));
    Show(0, 1);
    FocusTree();
    EXPECT_TRUE(Send(cmd::kRename));
    EXPECT_EQ(form.memoFocus, 1);
    EXPECT_NE(tree_->GetEditControl(), nullptr);
    tree_->EndEditLabel(tree_->GetSelection(), true);
    // The find view shares the tree's pane but is not the tree: F2 there goes to the memo box.
    Show(0, 0);
    EXPECT_TRUE(Send(cmd::kFind));
    ASSERT_EQ(frame_->Commands()->Gather(false).focus, CommandFocus::kOther);
    EXPECT_TRUE(Send(cmd::kRename));
    EXPECT_EQ(form.memoFocus, 2);
    EXPECT_TRUE(Send(cmd::kLeaveMode));

    EXPECT_TRUE(Send(cmd::kColorRedBlue));
    EXPECT_EQ(form.colors, 1);
    EXPECT_EQ(harness_.Dword("Window\\ListView", "ColorSet"), 1u);
    doc_->SetFormView(nullptr);
}

// Ctrl+F shows the find view and Esc brings the tree back; the tree's folder commands run from
// the frame (the tree's context menu sends them there).
TEST_F(CommandHandlers, FindViewAndFolderCommands) {
    auto* pane = dynamic_cast<CWinTreeButton*>(frame_->PaneWindow(frame::Pane::kTreeTabs));
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(Send(cmd::kFind));
    EXPECT_TRUE(pane->IsFindShown());
    EXPECT_TRUE(Send(cmd::kLeaveMode));
    EXPECT_FALSE(pane->IsFindShown());

    Show(0, 0);
    EXPECT_TRUE(Send(cmd::kFolderCreate));
    EXPECT_EQ(tree_->Model().FolderCount(0), 2);
    EXPECT_EQ(tree_->CurrentFolderNumber(), 1);
    tree_->EndEditLabel(tree_->GetSelection(), true);
    EXPECT_TRUE(Send(cmd::kFolderRename));
    EXPECT_NE(tree_->GetEditControl(), nullptr);
    tree_->EndEditLabel(tree_->GetSelection(), true);
    EXPECT_TRUE(Send(cmd::kFolderDelete));  // an empty folder goes without a question
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(tree_->Model().FolderCount(0), 1);
    EXPECT_FALSE(Send(cmd::kFolderDelete));  // the root stays
}

// kLinkHome asks the company-page look-up with the current row's stock and opens only what it
// found as an absolute http(s) URL; a summary row or no row asks nothing.
TEST_F(CommandHandlers, HomePageThroughTheLookUpPassedIn) {
    CaptureLauncher launcher;
    std::vector<std::string> asked;
    std::string answer = "https://www.example.co.jp/";
    frame_->Commands()->SetHomePageFetcher([&](const CStock& stock, std::string& url) {
        asked.push_back(stock.code);
        url = answer;
        return true;
    });
    CStock* a = stocks_[0];
    ASSERT_TRUE(ShowMarketOf(a));
    Select(a);
    EXPECT_TRUE(Send(cmd::kLinkHome));
    EXPECT_EQ(asked, (std::vector<std::string>{a->code}));
    EXPECT_EQ(launcher.started,
              (std::vector<std::vector<std::string>>{{plat::kDesktopOpener, answer}}));

    for (const char* unsafe : {"javascript:alert(1)", "file:///etc/passwd", "--new-tab"}) {
        answer = unsafe;
        EXPECT_TRUE(Send(cmd::kLinkHome));
    }
    EXPECT_EQ(asked.size(), 4u);
    EXPECT_EQ(launcher.started.size(), 1u);

    Show(0, 0);  // no row
    EXPECT_FALSE(Send(cmd::kLinkHome));
    EXPECT_EQ(asked.size(), 4u);
}

// The program's own look-up reads the company page of the stock-information site.
TEST_F(CommandHandlers, HomePageFromTheCompanyPageOfTheSite) {
    testenv::ScopedEnv httpProxy("http_proxy", nullptr);
    testenv::ScopedEnv noProxy("no_proxy", nullptr);
    testsite::TestSite site;
    ASSERT_TRUE(site.Start());
    const SiteConfig saved = CurrentSiteConfig();
    SetSiteConfig(SiteConfig::ForBase(site.Base()));
    CaptureLauncher launcher;
    CStock* a = stocks_[1];
    testsite::Fault page;
    page.kind = testsite::Fault::Body;
    page.body = sitepages::CompanyPage(a->code, "銘柄", "https://corp.example.jp/ir/");
    site.SetFault("/stock/", page);

    ASSERT_TRUE(ShowMarketOf(a));
    Select(a);
    EXPECT_TRUE(Send(cmd::kLinkHome));
    EXPECT_EQ(site.Count("/stock/"), 1);
    EXPECT_EQ(launcher.started, (std::vector<std::vector<std::string>>{
                                    {plat::kDesktopOpener, "https://corp.example.jp/ir/"}}));

    page.body = sitepages::CompanyPage(a->code, "銘柄", "javascript:alert(1)");
    site.SetFault("/stock/", page);
    EXPECT_TRUE(Send(cmd::kLinkHome));
    EXPECT_EQ(site.Count("/stock/"), 2);
    EXPECT_EQ(launcher.started.size(), 1u);
    SetSiteConfig(saved);
    site.Stop();
}
