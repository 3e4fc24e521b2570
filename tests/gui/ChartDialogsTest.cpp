// The three chart-setting dialogs in the running program, each opened by its command: a click
// on a radio stores its setting at once and the chart view behind follows, the lists and bars
// act the same way, "終了" ends with OK and Esc with cancel, and opening the multi-chart dialog
// over several selected rows leaves one row and one stock on the chart.
#include <gtest/gtest.h>

#include <wx/scrolbar.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>

#include "AppHarness.h"
#include "PicturesTestApp.h"
#include "app/core/FrameLayout.h"
#include "chart/WinChart.h"
#include "chart/WinChartBar.h"
#include "chart/WinChartBase.h"
#include "chart/WinChartButton.h"
#include "chart/WinChartView.h"
#include "data/universe/DocCom.h"
#include "dialogs/DlgChartColor.h"
#include "dialogs/DlgMulti.h"
#include "dialogs/DlgTechLine.h"
#include "doc/CommandIds.h"
#include "doc/QuoDoc.h"
#include "platform/KeyState.h"
#include "views/ListView.h"

using guitest::AppHarness;
using guitest::Pump;
using guitest::PumpUntil;
using picturestest::OnNextModal;
using picturestest::Press;

namespace {

const std::string kChartView = "Window\\ChartView";

class ChartDialogs : public ::testing::Test {
protected:
    // `type`: the chart tab stored for the start (-1 the profile's own, the monthly tab).
    void Start(int type = -1) {
        harness_.SetDword("Option\\Auto", "Chart", 0);  // no chart update from a selection
        if (type >= 0) harness_.SetDword(kChartView, "Type", static_cast<uint32_t>(type));
        ASSERT_TRUE(harness_.Start());
        frame_ = harness_.Frame();
        auto* host = dynamic_cast<CWinChartBase*>(frame_->PaneWindow(frame::Pane::kChartContainer));
        ASSERT_NE(host, nullptr);
        tabs_ = host->Button();
        ASSERT_NE(tabs_, nullptr);
        view_ = tabs_->ChartView();
        if (auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(tabs_))) top->Raise();
        Pump(50);
    }
    void TearDown() override {
        if (harness_.Frame()) harness_.CloseForced();
    }

    // Runs the command; `act` drives the dialog while it is modal and must end it. The title
    // the dialog showed and how it ended.
    struct Run {
        std::string title;
        int result = -1;
    };
    Run RunCommand(int command, std::function<void(wxDialog*)> act) {
        Run run;
        OnNextModal([&run, act = std::move(act)](wxDialog* dialog) {
            run.title = dialog->GetTitle().utf8_string();
            act(dialog);
            run.result = dialog->GetReturnCode();
        });
        wxCommandEvent event(wxEVT_MENU, command);
        event.SetEventObject(frame_);
        frame_->GetEventHandler()->ProcessEvent(event);
        return run;
    }

    std::optional<uint32_t> Stored(const char* name) { return harness_.Dword(kChartView, name); }

    AppHarness harness_;
    CMainFrame* frame_ = nullptr;
    CWinChartButton* tabs_ = nullptr;
    CWinChartView* view_ = nullptr;
};

// Clicks a radio button with the pointer; where the display delivers no simulated click, the
// click's event is sent instead (the test then drives the dialog without the display).
void ClickRadio(wxDialog* dialog, int id) {
    auto* radio = dynamic_cast<wxRadioButton*>(dialog->FindWindow(id));
    ASSERT_NE(radio, nullptr) << id;
    ASSERT_TRUE(radio->IsShownOnScreen()) << id;
    const wxRect rect = radio->GetScreenRect();
    wxUIActionSimulator mouse;
    mouse.MouseMove(rect.x + rect.height / 2, rect.y + rect.height / 2);
    Pump(30);
    mouse.MouseClick();
    if (PumpUntil([radio] { return radio->GetValue(); }, 1000)) return;
    radio->SetValue(true);
    wxCommandEvent click(wxEVT_RADIOBUTTON, id);
    click.SetEventObject(radio);
    click.SetInt(1);
    radio->ProcessWindowEvent(click);
}

// Chooses a list entry as a click on it does.
void ChooseEntry(wxDialog* dialog, int id, int entry) {
    auto* list = dynamic_cast<wxListBox*>(dialog->FindWindow(id));
    ASSERT_NE(list, nullptr) << id;
    list->SetSelection(entry);
    wxCommandEvent event(wxEVT_LISTBOX, id);
    event.SetEventObject(list);
    event.SetInt(entry);
    list->ProcessWindowEvent(event);
}

// A scroll bar's event as the toolkit sends it.
void ScrollBar(wxDialog* dialog, int id, wxEventType type, int position = -1) {
    auto* bar = dynamic_cast<wxScrollBar*>(dialog->FindWindow(id));
    ASSERT_NE(bar, nullptr) << id;
    wxScrollEvent event(type, id, position >= 0 ? position : bar->GetThumbPosition(), wxHORIZONTAL);
    event.SetEventObject(bar);
    bar->ProcessWindowEvent(event);
}

int Thumb(wxDialog* dialog, int id) {
    auto* bar = dynamic_cast<wxScrollBar*>(dialog->FindWindow(id));
    return bar != nullptr ? bar->GetThumbPosition() : -1;
}

std::string Label(wxDialog* dialog, int id) {
    wxWindow* w = dialog->FindWindow(id);
    return w != nullptr ? w->GetLabel().utf8_string() : "<missing>";
}

}  // namespace

TEST_F(ChartDialogs, ColoursAreStoredAndShownByTheChartAtOnce) {
    Start();
    const Run run = RunCommand(cmd::kChartColor, [&](wxDialog* d) {
        ClickRadio(d, chartcolor::kBackFirst + 2);  // "ダークブルー"
        EXPECT_EQ(Stored("ChartBackColor"), 2u);
        EXPECT_EQ(view_->Model().BackColor(), 2);
        ClickRadio(d, chartcolor::kStripeFirst);  // "なし"
        EXPECT_EQ(Stored("ChartStripe"), 0u);
        ChooseEntry(d, chartcolor::kWeeklyList, 15);
        EXPECT_EQ(Stored("WeeklyColor"), 15u);
        EXPECT_EQ(tabs_->CurrentTab(), 2);  // the weekly chart in front in its new colours

        Press(d, chartcolor::kReset);
        EXPECT_EQ(Stored("WeeklyColor"), 5u);
        EXPECT_EQ(Stored("ChartBackColor"), 0u);
        EXPECT_EQ(Stored("ChartStripe"), 1u);
        EXPECT_EQ(view_->Model().BackColor(), 0);
        EXPECT_TRUE(
            dynamic_cast<wxRadioButton*>(d->FindWindow(chartcolor::kBackFirst))->GetValue());
        EXPECT_EQ(dynamic_cast<wxListBox*>(d->FindWindow(chartcolor::kWeeklyList))->GetSelection(),
                  5);
        Press(d, chartcolor::kEnd);
    });
    EXPECT_EQ(run.title, "チャート色の設定");
    EXPECT_EQ(run.result, wxID_OK);
}

TEST_F(ChartDialogs, TheMultiChartPanesFollowTheDialog) {
    Start();
    const Run run = RunCommand(cmd::kMultiSetup, [&](wxDialog* d) {
        EXPECT_EQ(tabs_->CurrentTab(), 4);
        ClickRadio(d, multi::kLayoutFirst + 2);  // "３面(縦)"
        EXPECT_EQ(Stored("MultiLayout"), 2u);
        EXPECT_EQ(view_->Model().Arrangement(), 2);
        ChooseEntry(d, multi::kPaneListFirst, 1);  // pane 1: daily
        EXPECT_EQ(view_->Model().MultiKind(0), 1);
        EXPECT_EQ(harness_.Dword(kChartView, "MultiKind1"), 1u);
        ChooseEntry(d, multi::kPaneListFirst + 3, 2);
        EXPECT_EQ(view_->Model().MultiKind(3), 2);

        Press(d, multi::kReset);
        for (int pane = 0; pane < 4; ++pane) {
            EXPECT_EQ(view_->Model().MultiKind(pane), 3 - pane) << pane;
            EXPECT_EQ(dynamic_cast<wxListBox*>(d->FindWindow(multi::kPaneListFirst + pane))
                          ->GetSelection(),
                      3 - pane);
        }
        EXPECT_EQ(Stored("MultiLayout"), 4u);
        EXPECT_EQ(view_->Model().Arrangement(), 4);
        EXPECT_TRUE(
            dynamic_cast<wxRadioButton*>(d->FindWindow(multi::kLayoutFirst + 4))->GetValue());
        // Esc ends it without undoing anything.
        wxKeyEvent esc(wxEVT_CHAR_HOOK);
        esc.m_keyCode = WXK_ESCAPE;
        esc.SetEventObject(d);
        d->GetEventHandler()->ProcessEvent(esc);
    });
    EXPECT_EQ(run.title, "マルチ画面の設定");
    EXPECT_EQ(run.result, wxID_CANCEL);
    EXPECT_EQ(view_->Model().MultiKind(0), 3);
}

TEST_F(ChartDialogs, TheMultiChartDialogLeavesOneSelectedRowAndOneStockOnTheChart) {
    Start();
    CQuoDoc& doc = *harness_.App().Document();
    auto* list = dynamic_cast<CWinListView*>(doc.ListView());
    ASSERT_NE(list, nullptr);
    ASSERT_NE(doc.TreeView(), nullptr);
    for (int number = 0; number < 8 && list->Model().GetRowCount() < 3; ++number) {
        doc.TreeView()->SelectFolder(FolderKind::kMarket, number);
        Pump(20);
    }
    ASSERT_GE(list->Model().GetRowCount(), 3);
    // Three rows selected, the middle one focused, and shown on the chart as the list shows
    // them with Shift held: three stocks.
    list->Model().SelectOnly(1);
    list->Model().SetSelected(0, true);
    list->Model().SetSelected(2, true);
    {
        plat::FixedKeyState keys({true, false, false});
        plat::ScopedKeyState held(keys);
        std::vector<CQuote*> rows;
        for (int i = 0; i < 3; ++i) rows.push_back(list->Model().Row(i).record);
        view_->Model().ShowStocks(1, rows);
    }
    ASSERT_EQ(list->GetSelectedCount(), 3);
    ASSERT_EQ(view_->Model().StockCount(), 3);
    CStock* focused = list->Model().Row(1).record->stock;

    RunCommand(cmd::kMultiSetup, [&](wxDialog* d) {
        EXPECT_EQ(list->GetSelectedCount(), 1);
        EXPECT_EQ(list->Model().FocusedRow(), 1);
        EXPECT_EQ(view_->Model().StockCount(), 1);
        EXPECT_EQ(view_->Model().SlotStock(0), focused);
        Press(d, multi::kEnd);
    });
}

TEST_F(ChartDialogs, PeriodsAndTechnicalLinesAreStoredAsTheBarsMove) {
    Start();
    const Run run = RunCommand(cmd::kTechLine, [&](wxDialog* d) {
        ASSERT_FALSE(d->FindWindow(techline::kYearly)->IsShown());
        // The profile opens on the monthly tab: its period is checked.
        EXPECT_TRUE(
            dynamic_cast<wxRadioButton*>(d->FindWindow(techline::kPeriodFirst + 2))->GetValue());
        EXPECT_EQ(Label(d, 3052), "ヶ月");
        ClickRadio(d, techline::kPeriodFirst);  // "日足"
        EXPECT_EQ(tabs_->CurrentTab(), 1);
        EXPECT_EQ(Label(d, 2053), "60");
        EXPECT_EQ(Label(d, 3052), "日");
        EXPECT_EQ(Thumb(d, 1417), 40);  // 60 on a bar from 20

        ScrollBar(d, 1417, wxEVT_SCROLL_LINEDOWN);
        EXPECT_EQ(Stored("TermDaily"), 70u);
        EXPECT_EQ(Label(d, 2053), "70");
        EXPECT_EQ(Thumb(d, 1417), 50);
        // The toolkit's own page step is put right: the page is 20 bars.
        ScrollBar(d, 1417, wxEVT_SCROLL_PAGEDOWN, 51);
        EXPECT_EQ(Stored("TermDaily"), 90u);
        EXPECT_EQ(Thumb(d, 1417), 70);
        // A deviation bar dragged to its low end: the value 3, the thumb at the bar's start.
        ScrollBar(d, 1375, wxEVT_SCROLL_THUMBTRACK, 0);
        EXPECT_EQ(Stored("DailyShortKairi"), 3u);
        EXPECT_EQ(Label(d, 2051), "3");
        EXPECT_EQ(Thumb(d, 1375), 0);

        ClickRadio(d, techline::kPeriodFirst + 2);  // "月足"
        EXPECT_EQ(Label(d, 3028), "ヶ月");
        EXPECT_EQ(Label(d, 2051), "15");
        Press(d, techline::kReset);
        EXPECT_EQ(Stored("TermDaily"), 60u);
        EXPECT_EQ(Stored("DailyShortKairi"), 3u);  // another period's value stays
        Press(d, techline::kEnd);
    });
    EXPECT_EQ(run.title, "期間・テクニカル設定");
    EXPECT_EQ(run.result, wxID_OK);
}

TEST_F(ChartDialogs, TheChartsContextMenuOpensADialogByItsMnemonic) {
    Start(1);  // the daily chart in pane 1
    dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(view_))->Raise();
    Pump(100);
    int opened = 0;
    std::string title;
    view_->Bind(wxEVT_MENU_OPEN, [&opened](wxMenuEvent& event) {
        ++opened;
        wxTheApp->CallAfter([] { wxUIActionSimulator().Char('M'); });  // マルチ画面の設定(&M)...
        event.Skip();
    });
    // The chosen item reaches the main window, whose handler then runs the dialog.
    frame_->Bind(
        wxEVT_MENU,
        [&title](wxCommandEvent& event) {
            OnNextModal([&title](wxDialog* dialog) {
                title = dialog->GetTitle().utf8_string();
                Press(dialog, multi::kEnd);
            });
            event.Skip();
        },
        cmd::kMultiSetup);
    wxWindow* pane = view_->Pane(1);
    ASSERT_TRUE(pane->IsShown());
    wxUIActionSimulator mouse;
    mouse.MouseMove(
        pane->ClientToScreen(wxPoint(pane->GetClientSize().x / 2, pane->GetClientSize().y / 2)));
    Pump(50);
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    PumpUntil([&] { return !title.empty(); }, 3000);
    if (opened == 0) GTEST_SKIP() << "the display did not deliver the simulated click";
    EXPECT_EQ(title, "マルチ画面の設定");
}

TEST_F(ChartDialogs, OnTheFinanceTabNoPeriodIsCheckedAndTheSpansStoreNothingUntilOneIs) {
    Start(0);
    const std::optional<uint32_t> before = Stored("DailyShortSpan");
    RunCommand(cmd::kTechLine, [&](wxDialog* d) {
        EXPECT_EQ(tabs_->CurrentTab(), 0);
        for (int id = techline::kPeriodFirst; id < techline::kPeriodFirst + 3; ++id)
            EXPECT_FALSE(dynamic_cast<wxRadioButton*>(d->FindWindow(id))->GetValue()) << id;
        EXPECT_EQ(Label(d, 2053), "60");
        ScrollBar(d, 1230, wxEVT_SCROLL_PAGEDOWN);
        EXPECT_EQ(Label(d, 2034), "10");              // the bar moves
        EXPECT_EQ(Stored("DailyShortSpan"), before);  // but stores nothing
        ClickRadio(d, techline::kPeriodFirst + 1);    // "週足"
        EXPECT_EQ(tabs_->CurrentTab(), 2);
        EXPECT_EQ(Label(d, 2034), "6");
        EXPECT_EQ(Label(d, 3028), "週");
        Press(d, techline::kEnd);
    });
}

// The chart bar's period, colour and multi-screen buttons open their dialogs.
TEST_F(ChartDialogs, TheChartBarsButtonsOpenTheDialogs) {
    harness_.SetDword(kChartView, "Bar", 0);  // no labels: the whole bar fits the chart area
    Start();
    CWinChartBar* bar = tabs_->Bar();
    ASSERT_NE(bar, nullptr);
    struct Case {
        int command;
        const char* title;
    };
    const Case cases[] = {{cmd::kTechLine, "期間・テクニカル設定"},
                          {cmd::kChartColor, "チャート色の設定"},
                          {cmd::kMultiSetup, "マルチ画面の設定"}};
    std::string title;
    for (const Case& c : cases) {
        frame_->Bind(
            wxEVT_MENU,
            [&title](wxCommandEvent& event) {
                OnNextModal([&title](wxDialog* dialog) {
                    title = dialog->GetTitle().utf8_string();
                    dialog->EndModal(wxID_OK);
                });
                event.Skip();
            },
            c.command);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        title.clear();
        const wxRect rect = bar->GetToolRect(c.command);
        ASSERT_FALSE(rect.IsEmpty());
        wxUIActionSimulator mouse;
        mouse.MouseMove(bar->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2));
        Pump(30);
        mouse.MouseClick();
        if (!PumpUntil([&] { return !title.empty(); }, 3000))
            GTEST_SKIP() << "the display did not deliver the simulated click";
        EXPECT_EQ(title, c.title);
    }
}
