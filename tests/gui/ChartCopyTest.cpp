// The chart copies in the real program: the composed picture (panes in their rectangles on the
// chart background), the plain copy's bitmap read back from the clipboard at the pane's size,
// the base-size copy of a 900 x 500 pane at 960 x 600 with the view given back as it was, a
// copy of nothing leaving the clipboard as it was, and menu 202 opened by a right click on the
// chart bar, its item reaching the main frame (also from the dual layout's second window).
#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <set>
#include <vector>

#include "AppHarness.h"
#include "app/DualFrame.h"
#include "app/MainFrame.h"
#include "app/core/CommandTable.h"
#include "chart/ChartCopy.h"
#include "chart/WinChart.h"
#include "chart/WinChartBar.h"
#include "chart/WinChartBase.h"
#include "chart/WinChartButton.h"
#include "chart/WinChartView.h"
#include "data/DataFolder.h"
#include "data/lists/Quote.h"
#include "data/stock/Stock.h"
#include "doc/CommandIds.h"
#include "doc/QuoDoc.h"
#include "support/ChartFixture.h"
#include "support/CopyPicture.h"
#include "views/ListView.h"
#include "views/TreeView.h"

using guitest::AppHarness;
using guitest::Pump;
using guitest::PumpUntil;

namespace {

uint32_t Pixel(const wxImage& image, int x, int y) {
    return uint32_t(image.GetRed(x, y)) << 16 | uint32_t(image.GetGreen(x, y)) << 8 |
           image.GetBlue(x, y);
}

// What the clipboard holds now: a bitmap's size, or a text.
std::optional<wxSize> ClipboardBitmapSize() {
    if (!wxTheClipboard->Open()) return std::nullopt;
    std::optional<wxSize> size;
    wxBitmapDataObject data;
    if (wxTheClipboard->IsSupported(wxDF_BITMAP) && wxTheClipboard->GetData(data))
        size = data.GetBitmap().GetSize();
    wxTheClipboard->Close();
    return size;
}
std::string ClipboardText() {
    if (!wxTheClipboard->Open()) return {};
    std::string text;
    wxTextDataObject data;
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data))
        text = data.GetText().utf8_string();
    wxTheClipboard->Close();
    return text;
}
void PutText(const char* text) {
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
    wxTheClipboard->Close();
}

class ChartCopyWindow : public ::testing::Test {
protected:
    void Start(int layout = 0) {
        harness_.SetDword("Window", "Layout", layout);
        harness_.SetDword("Window\\ChartView", "Type", 1);  // the daily tab
        harness_.SetDword("Option\\Auto", "Chart", 0);      // no chart update from a selection
        ASSERT_TRUE(harness_.Start());
        frame_ = harness_.Frame();
        doc_ = harness_.App().Document();
        view_ = frame_->ChartView();
        list_ = dynamic_cast<CWinListView*>(doc_->ListView());
        ASSERT_NE(view_, nullptr);
        ASSERT_NE(list_, nullptr);
        auto* base = dynamic_cast<CWinChartBase*>(frame_->PaneWindow(frame::Pane::kChartContainer));
        ASSERT_NE(base, nullptr);
        bar_ = base->Button()->Bar();
        ASSERT_NE(bar_, nullptr);
        if (auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(view_))) top->Raise();
        Pump(50);
    }
    // A right click at the bar's right end; the menu it opens records its items and gets `key`.
    void RightClickTheBar(int key) {
        bar_->Bind(wxEVT_MENU_OPEN, [this, key](wxMenuEvent& event) {
            ++opened_;
            shown_.clear();
            if (wxMenu* menu = event.GetMenu())
                for (wxMenuItem* item : menu->GetMenuItems())
                    if (!item->IsSeparator())
                        shown_.push_back({item->GetId() + cmd::kMenuIdOffset, item->IsEnabled()});
            wxTheApp->CallAfter([key] { wxUIActionSimulator().Char(key); });
            event.Skip();
        });
        const wxSize size = bar_->GetClientSize();
        wxUIActionSimulator mouse;
        mouse.MouseMove(bar_->ClientToScreen(wxPoint(size.x - 4, size.y / 2)));
        Pump(50);
        mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    }
    void TearDown() override { harness_.CloseForced(); }

    // The first row of a market folder, with a daily chart, shown in the single chart.
    CStock* ShowAStock() {
        auto* tree = dynamic_cast<CWinTreeView*>(doc_->TreeView());
        for (int number = 0; tree && number < 64 && list_->Model().GetRowCount() == 0; ++number) {
            tree->SelectFolder(FolderKind::kMarket, number);
            Pump(20);
        }
        CQuote* row = list_->Model().GetRowCount() > 0 ? list_->Model().Row(0).record : nullptr;
        if (row == nullptr || row->stock == nullptr) return nullptr;
        testenv::ChartSeriesShape shape;
        shape.count = 60;
        EXPECT_TRUE(testenv::WriteChartFileIn(doc_->Data().DataFolder().Path(), 1, row->stock->code,
                                              testenv::GenerateChartBars(shape)));
        list_->ClearSelection();
        list_->SelectStock(row->stock);
        Pump(50);
        return view_->Pane(1)->Stock() == row->stock ? row->stock : nullptr;
    }
    // The command as the menu sends it to the main frame, with the chart focused.
    void Send(int id) {
        view_->SetFocus();
        Pump(30);
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame_);
        frame_->GetEventHandler()->ProcessEvent(event);
        Pump(30);
    }

    AppHarness harness_;
    CMainFrame* frame_ = nullptr;
    CQuoDoc* doc_ = nullptr;
    CWinChartView* view_ = nullptr;
    CWinListView* list_ = nullptr;
    CWinChartBar* bar_ = nullptr;
    int opened_ = 0;
    std::vector<std::pair<int, bool>> shown_;  // command, enabled
};

TEST_F(ChartCopyWindow, PanesAreDrawnIntoTheirRectanglesOnTheBackground) {
    Start();
    // A 2x2 plan whose odd size leaves the last column and row to the background.
    ChartCopyPlan plan;
    plan.width = 101;
    plan.height = 83;
    const auto rects = CChartViewModel::LayoutRects(4, 0, 0, 101, 83);
    for (int i = 0; i < 4; ++i) plan.panes.push_back({i, rects[i]});
    const uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
    const auto fill = [&](wxDC& dc, const ChartCopyPlan::Pane& p) {
        const uint32_t c = colours[p.pane];
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF)));
        dc.DrawRectangle(p.rect.x, p.rect.y, p.rect.w, p.rect.h);
    };
    const wxBitmap bitmap = ComposeChartCopy(plan, fill, 2);
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetSize(), wxSize(101, 83));
    const wxImage image = bitmap.ConvertToImage();
    struct Probe {
        int x, y;
        uint32_t colour;
    };
    const Probe probes[] = {
        {0, 0, 0xFF0000},    {49, 40, 0xFF0000},  // pane 0 top left, to its last pixel
        {0, 41, 0x00FF00},   {49, 81, 0x00FF00},  // pane 1 bottom left
        {50, 0, 0x0000FF},   {99, 40, 0x0000FF},  // pane 2 top right
        {50, 41, 0xFFFF00},  {99, 81, 0xFFFF00},  // pane 3 bottom right
        {100, 10, 0x204080}, {10, 82, 0x204080},  // the remainder: ChartBackColor 2
    };
    for (const Probe& p : probes) EXPECT_EQ(Pixel(image, p.x, p.y), p.colour) << p.x << "," << p.y;
    // An empty plan draws nothing.
    EXPECT_FALSE(ComposeChartCopy(ChartCopyPlan{}, fill, 0).IsOk());
}

TEST_F(ChartCopyWindow, ThePlainCopyPutsThePanesPictureOnTheClipboard) {
    Start();
    ASSERT_NE(ShowAStock(), nullptr);
    PutText("before");
    Send(cmd::kCopyChart);
    const wxSize pane = view_->Pane(1)->GetClientSize();
    ASSERT_GT(pane.x, 0);
    EXPECT_EQ(ClipboardBitmapSize(), pane);

    // The picture is the pane's chart: not one colour.
    const wxImage image = view_->ComposeCopy().ConvertToImage();
    ASSERT_TRUE(image.IsOk());
    std::set<uint32_t> colours;
    for (int y = 0; y < image.GetHeight(); y += 7)
        for (int x = 0; x < image.GetWidth(); x += 7) colours.insert(Pixel(image, x, y));
    EXPECT_GT(colours.size(), 3u);
}

TEST_F(ChartCopyWindow, TheBaseSizeCopyOfA900By500PaneIs960By600AndTheViewComesBack) {
    Start();
    ASSERT_NE(ShowAStock(), nullptr);
    // The view's client of 904 x 504 gives the pane 900 x 500 inside its frame.
    view_->SetClientSize(904, 504);
    view_->SetSize(view_->GetSize());  // the size event now, before any idle
    ASSERT_EQ(view_->Pane(1)->GetClientSize(), wxSize(900, 500));
    view_->SetFocus();
    Pump(20);
    const wxPoint at = view_->Pane(1)->GetPosition();
    wxCommandEvent event(wxEVT_MENU, cmd::kCopyChartBaseSize);
    event.SetEventObject(frame_);
    frame_->GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ(ClipboardBitmapSize(), wxSize(960, 600));
    // Back fitted to the view, with its settings and flags as they were.
    EXPECT_EQ(view_->Pane(1)->GetClientSize(), wxSize(900, 500));
    EXPECT_EQ(view_->Pane(1)->GetPosition(), at);
    EXPECT_EQ(view_->Model().SizeMode(), 1);
    EXPECT_FALSE(view_->Model().IsCopying());
    EXPECT_FALSE(view_->IsFrozen());
}

TEST_F(ChartCopyWindow, ACopyOfNothingLeavesTheClipboardAsItWas) {
    Start();
    ASSERT_NE(ShowAStock(), nullptr);
    PutText("keep me");
    // A view too small for a pane: nothing to copy.
    view_->SetClientSize(3, 3);
    view_->SetSize(view_->GetSize());
    Send(cmd::kCopyChart);
    EXPECT_EQ(ClipboardText(), "keep me");
    EXPECT_EQ(ClipboardBitmapSize(), std::nullopt);
}

TEST_F(ChartCopyWindow, ACopyIsWrittenAsPngOnlyUnderAPlainNameAndNeverThroughALink) {
    Start();
    ASSERT_NE(ShowAStock(), nullptr);
    const wxBitmap copy = view_->ComposeCopy();
    ASSERT_TRUE(copy.IsOk());
    const std::string folder = harness_.home.Path("shots");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string victim = harness_.home.Path("victim");
    std::ofstream(victim) << "untouched";
    auto read = [](const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    struct Case {
        const char* name;
        bool written;
    };
    const Case cases[] = {{"chart-copy_1", true}, {"", false},      {"../victim", false},
                          {"a b", false},         {"a.png", false}, {"x/y", false},
                          {"コピー", false},      {"..", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(testenv::WriteCopyPicture(copy, folder, c.name, &error), c.written) << error;
    }
    // Only the plain name's file is there, and nothing was left half-written.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, (std::vector<std::string>{"chart-copy_1.png"}));
    wxImage back(wxString::FromUTF8(folder + "/chart-copy_1.png"), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(back.IsOk());
    EXPECT_EQ(back.GetSize(), copy.GetSize());

    // A link at the target or at the temporary name is replaced, never written through.
    ASSERT_EQ(::symlink(victim.c_str(), (folder + "/linked.png").c_str()), 0);
    ASSERT_EQ(::symlink(victim.c_str(), (folder + "/.stale.png.tmp").c_str()), 0);
    EXPECT_TRUE(testenv::WriteCopyPicture(copy, folder, "linked"));
    EXPECT_TRUE(testenv::WriteCopyPicture(copy, folder, "stale"));
    EXPECT_EQ(read(victim), "untouched");
    struct stat st {};
    ASSERT_EQ(::lstat((folder + "/linked.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_NE(::access((folder + "/.stale.png.tmp").c_str(), F_OK), 0);
}

TEST_F(ChartCopyWindow, ARightClickOnTheBarOpensMenu202AndItsItemReachesTheFrame) {
    Start();
    ASSERT_NE(ShowAStock(), nullptr);
    list_->TakeFocus();  // the click gives the chart the focus
    Pump(30);
    std::vector<wxObject*> reached;
    frame_->Bind(
        wxEVT_MENU,
        [&reached](wxCommandEvent& e) {
            reached.push_back(e.GetEventObject());
            e.Skip();
        },
        cmd::kCopyChartBaseSize);
    RightClickTheBar('o');  // 基準サイズでコピー(&O)
    PumpUntil([&] { return !reached.empty(); }, 2000);
    if (opened_ == 0) GTEST_SKIP() << "the display did not deliver the simulated click";
    EXPECT_EQ(opened_, 1);
    std::vector<std::pair<int, bool>> want;
    for (const cmd::ContextItem& item : cmd::ContextMenu(202)) want.push_back({item.id, true});
    EXPECT_EQ(shown_, want);
    EXPECT_EQ(reached.size(), 1u);
    EXPECT_EQ(ClipboardBitmapSize(), wxSize(960, 600));
}

TEST_F(ChartCopyWindow, InTheDualLayoutMenu202sItemReachesTheMainFrame) {
    Start(3);
    ASSERT_EQ(wxGetTopLevelParent(bar_), frame_->DualFrame());
    ASSERT_NE(ShowAStock(), nullptr);
    PutText("before");
    int reached = 0;
    frame_->Bind(
        wxEVT_MENU,
        [&reached](wxCommandEvent& e) {
            ++reached;
            e.Skip();
        },
        cmd::kCopyChart);
    RightClickTheBar('r');  // 選択チャートのコピー(&R)
    PumpUntil([&] { return reached > 0; }, 2000);
    if (opened_ == 0) GTEST_SKIP() << "the display did not deliver the simulated click";
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(ClipboardBitmapSize(), view_->Pane(1)->GetClientSize());
}

}  // namespace
