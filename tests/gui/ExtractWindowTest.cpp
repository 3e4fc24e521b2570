// The notified-stocks window in the running program: an update's notified stocks pop it up
// with the sound, "閉じる" hides it, stores its place and marks the stocks so that display-once
// shows nothing new; the menu command shows it always; its buttons' commands reach the document
// through the frame; a header click sorts.
#include <gtest/gtest.h>

#include <vector>

#include "AppHarness.h"
#include "app/core/CommandTable.h"
#include "data/stock/Alarm.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "dialogs/DlgExtract.h"
#include "doc/QuoDoc.h"
#include "gui/Sound.h"
#include "views/ListCtrl.h"

using guitest::AppHarness;
using guitest::Pump;

namespace {

class FakeSoundPlayer : public ISoundPlayer {
public:
    void PlayBuiltIn() override { ++played; }
    int played = 0;
};

struct SoundScope {
    FakeSoundPlayer fake;
    SoundScope() { SetSoundPlayer(&fake); }
    ~SoundScope() { SetSoundPlayer(nullptr); }
};

// The first ordinary stocks of the universe with a signal each.
std::vector<CStock*> Notified(CQuoDoc& doc, size_t count) {
    std::vector<CStock*> out;
    for (CStock* s : doc.Universe().Stocks()) {
        if (out.size() == count) break;
        if (!s->IsEquity()) continue;
        s->alarm.SetSignal(AlarmBit::kHighRatio);
        out.push_back(s);
    }
    return out;
}

void SendCommand(CMainFrame* frame, int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
}

void Click(wxWindow* dialog, int id) {
    auto* button = dynamic_cast<wxButton*>(dialog->FindWindow(id));
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

std::string Label(wxWindow* dialog, int id) {
    wxWindow* w = dialog->FindWindow(id);
    return w ? w->GetLabel().utf8_string() : "<missing>";
}

}  // namespace

TEST(ExtractWindow, AnUpdatesNotifiedStocksPopUpThenCloseMarksThem) {
    AppHarness harness;
    harness.SetDword("Window\\Extract", "Left", 40);
    harness.SetDword("Window\\Extract", "Top", 30);
    ASSERT_TRUE(harness.Start());
    SoundScope sound;
    CMainFrame* frame = harness.Frame();
    CDlgExtract* window = frame->Extract();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->IsShown());  // made hidden with the frame
    CQuoDoc& doc = *GetActiveQuoDoc();
    const std::vector<CStock*> stocks = Notified(doc, 3);
    stocks[2]->alarm.SetSignal(AlarmBit::kStopHigh);  // a pattern bit alone is no notification

    // What the update engine hands the frame at its completion.
    static_cast<IMainFrame*>(frame)->ShowExtract(stocks, 0);
    Pump();
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(window->List()->GetItemCount(), 2);
    EXPECT_EQ(window->List()->ColumnCount(), 10);
    EXPECT_EQ(Label(window, extract::kStatus), "2 銘柄ヒットしました");
    EXPECT_EQ(sound.fake.played, 1);
    EXPECT_EQ(CExtractModel::SortColumn(), 9);

    window->Move(55, 66);
    Click(window, wxID_OK);
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(harness.Dword("Window\\Extract", "Left"), window->GetPosition().x);
    EXPECT_EQ(harness.Dword("Window\\Extract", "Top"), window->GetPosition().y);
    for (CStock* s : stocks)
        EXPECT_EQ((s->alarm.Signal() & AlarmBit::kSeen) != 0, s != stocks[2]) << s->code;

    // Display-once (on by default): the same stocks again show nothing and sound nothing.
    static_cast<IMainFrame*>(frame)->ShowExtract(stocks, 0);
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(window->List()->GetItemCount(), 0);
    EXPECT_EQ(sound.fake.played, 1);
    harness.CloseForced();
}

// kShowExtract shows the window with every stock that has a signal, even with none; Esc hides it
// and marks without storing the place; "リセット" clears the signals and shows the empty window.
TEST(ExtractWindow, TheCommandShowsItAlwaysAndTheButtonsReachTheDocument) {
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    SoundScope sound;
    CMainFrame* frame = harness.Frame();
    CDlgExtract* window = frame->Extract();
    CQuoDoc& doc = *GetActiveQuoDoc();

    SendCommand(frame, cmd::kShowExtract);
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(Label(window, extract::kStatus), "0 銘柄ヒットしました");
    EXPECT_EQ(sound.fake.played, 0);

    const std::vector<CStock*> stocks = Notified(doc, 4);
    stocks[1]->alarm.AddSignal(AlarmBit::kSeen);
    SendCommand(frame, cmd::kShowExtract);
    EXPECT_EQ(window->List()->GetItemCount(), 4);  // mode 1 lists the seen one too
    EXPECT_EQ(sound.fake.played, 1);

    // A header click sorts by that column; again reverses it.
    wxCommandEvent click(EVT_LISTCTRL_COLUMN_CLICK, extract::kList);
    click.SetInt(0);
    window->List()->ProcessWindowEvent(click);
    EXPECT_EQ(window->Model().StockOf(0), stocks[0]);
    window->List()->ProcessWindowEvent(click);
    EXPECT_EQ(window->Model().StockOf(0), stocks[3]);
    EXPECT_EQ(window->List()->GetRow(0).texts[0], stocks[3]->GetColumnText(0));

    harness.SetDword("Window\\Extract", "Left", 7);
    wxCommandEvent esc(wxEVT_BUTTON, wxID_CANCEL);
    window->ProcessWindowEvent(esc);
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(harness.Dword("Window\\Extract", "Left"), 7u);
    EXPECT_TRUE(stocks[0]->alarm.Signal() & AlarmBit::kSeen);

    SendCommand(frame, cmd::kShowExtract);
    Click(window, extract::kReset);
    for (CStock* s : stocks) EXPECT_EQ(s->alarm.Signal() & 0x807f, 0) << s->code;
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(window->List()->GetItemCount(), 0);
    harness.CloseForced();
}
