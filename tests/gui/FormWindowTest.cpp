// The stock form's windows on a real display, beside the real tree and list: the code entry's
// search, the calendar's place, the divider's bounds and a cleared memo deleted when the list
// moves on.
#include <wx/calctrl.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PanesWindow.h"
#include "PicturesTestApp.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "doc/CommandIds.h"
#include "doc/QuoDoc.h"
#include "platform/Cp932.h"
#include "support/NullChartView.h"
#include "support/TestEnv.h"
#include "support/UniverseFixture.h"
#include "views/FormButton.h"
#include "views/FormView.h"
#include "views/ListButton.h"
#include "views/ListCtrl.h"
#include "views/ListView.h"
#include "views/TreeButton.h"
#include "views/TreeView.h"
#include "views/core/StockTextEdit.h"

namespace fs = std::filesystem;

namespace {

// A chart view that counts what the form asks of it.
class CountingChart : public NullChartView {
public:
    void ReloadPanes() override { ++reloads; }
    void RelayoutMultiStock() override { ++relayouts; }
    int reloads = 0, relayouts = 0;
};

class FormWindow : public PanesWindow {
protected:
    void SetUp() override {
        OpenPanes("form", wxSize(1100, 760), 200, true);
        // The main window's part: kFocusCode focuses the code entry with its text selected.
        CWinFormView::Neighbours n;
        n.sendCommand = [this](int id) {
            wxQueueEvent(frame_, new wxCommandEvent(wxEVT_MENU, id));
        };
        form_->SetNeighbours(n);
        frame_->Bind(
            wxEVT_MENU,
            [this](wxCommandEvent& e) {
                commands_.push_back(e.GetId());
                if (IFormView* form = doc_.FormView()) form->FocusCodeEntry();
            },
            cmd::kFocusCode);
    }
    void TearDown() override { ClosePanes(); }
    CWinFormView& Form() { return *form_->FormView(); }
    CWinListView& List() { return *list_->ListView(); }
    // Two stocks in the list, the first with the memo "buy more", on the memo page.
    void ListTwoWithAMemo() {
        twoListed_ = {doc_.Universe().FindStock("1300", kNoRefresh),
                      doc_.Universe().FindStock("1343", kNoRefresh)};
        ASSERT_TRUE(twoListed_[0] && twoListed_[1]);
        const std::string path = stockfile::MemoFilePath(twoListed_[0]->code);
        fs::create_directories(fs::path(path).parent_path());
        testenv::WriteFileBytes(path, "buy more");
        twoListed_[0]->SetHasMemo(true, false);
        form_->SetPage(0);
        doc_.ShowStockList(twoListed_);
    }
    std::vector<CStock*> twoListed_;
    void Pump(int ms = 100) {
        const wxLongLong end = wxGetLocalTimeMillis() + ms;
        while (wxGetLocalTimeMillis() < end) {
            wxYield();
            wxMilliSleep(5);
        }
    }
    void Mouse(wxEventType type, int y) {
        wxMouseEvent e(type);
        e.SetPosition(wxPoint(40, y));
        e.SetEventObject(&Form());
        e.m_leftDown = type != wxEVT_LEFT_UP;
        Form().ProcessWindowEvent(e);
    }

    std::vector<int> commands_;
};

}  // namespace

// Typing a code prefix with one hit: the search results' folder, the hit's row selected in the
// list and shown in the form, the typed text kept whole and selected, kFocusCode sent once. One
// character searches nothing.
TEST_F(FormWindow, AOneHitSearchSelectsItsRowKeepsTheTextAndFocusesTheEntry) {
    ASSERT_EQ(doc_.FormView(), &Form());
    wxTextCtrl* entry = Form().CodeEntry();
    entry->SetFocus();
    entry->ChangeValue(wxString());
    entry->WriteText(wxASCII_STR("1"));
    Pump();
    EXPECT_TRUE(commands_.empty());
    EXPECT_FALSE(Form().Searching());

    entry->WriteText(wxASCII_STR("30"));
    Pump(300);
    CStock* hit = doc_.Universe().FindStock("1300", kNoRefresh);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(tree_->TreeView()->CurrentKind(), FolderKind::kFound);
    EXPECT_EQ(List().GetCurrentStock(), hit);
    EXPECT_EQ(Form().Stock(), hit);
    EXPECT_TRUE(hit->HasFlag(StockFlag::kFound));
    EXPECT_EQ(commands_, std::vector<int>{cmd::kFocusCode});
    EXPECT_EQ(entry->GetValue(), wxASCII_STR("130"));
    long from = -1, to = -1;
    entry->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 3);
    EXPECT_EQ(Form().NameLabel()->GetLabel().utf8_string().find(" 銘柄0工業 ("), 0u);

    // The entry keeps 31 bytes of what is typed.
    entry->ChangeValue(wxString());
    entry->WriteText(wxString::FromUTF8(std::string(40, 'x')));
    Pump();
    EXPECT_EQ(entry->GetValue(), wxString::FromUTF8(std::string(31, 'x')));
}

// Hidden, the calendar gives its place to the code entry; shown again, it pushes the controls
// back under it. The working day is in the document's snapshot while the form exists.
TEST_F(FormWindow, TheCalendarHiddenPutsTheCodeEntryAtTheTop) {
    ASSERT_TRUE(Form().IsCalendarShown());
    const int shownTop = Form().CodeEntry()->GetPosition().y;
    EXPECT_GT(shownTop, Form().Calendar()->GetRect().GetBottom());
    ASSERT_TRUE(doc_.CalendarDay().Get().has_value());

    Form().ShowCalendar(false);
    EXPECT_FALSE(Form().Calendar()->IsShown());
    EXPECT_EQ(Form().CodeEntry()->GetPosition().y, Form().FromDIP(4));
    EXPECT_EQ(TheRegData().GetCalendar(1), 0);
    Form().ShowCalendar(true);
    EXPECT_EQ(Form().CodeEntry()->GetPosition().y, shownTop);
    EXPECT_EQ(TheRegData().GetCalendar(0), 1);

    form_->Destroy();
    form_ = nullptr;
    wxYield();
    EXPECT_FALSE(doc_.CalendarDay().Get().has_value());
    EXPECT_EQ(doc_.FormView(), nullptr);
}

// Dragging the divider past either end stops 20 pixels from it; the release stores it.
TEST_F(FormWindow, TheDividerStops20PixelsFromEitherEnd) {
    const form::FormGeometry g = Form().Geometry();
    const int divider = g.area.y + g.divider;
    Mouse(wxEVT_LEFT_DOWN, divider);
    Mouse(wxEVT_MOTION, g.area.y + 3);
    EXPECT_EQ(Form().DividerPos(), 20);
    EXPECT_EQ(Form().List()->GetSize().y, 20 - (g.text.y - g.list.Bottom()) / 2);
    Mouse(wxEVT_MOTION, g.area.Bottom() + 50);
    EXPECT_EQ(Form().DividerPos(), g.area.height - 20);
    Mouse(wxEVT_LEFT_UP, g.area.Bottom() + 50);
    EXPECT_EQ(TheRegData().GetDivPos(0), g.area.height - 20);
    // Not on the divider: a press does not drag.
    Mouse(wxEVT_LEFT_DOWN, g.area.y + 1);
    Mouse(wxEVT_MOTION, g.area.y + 100);
    EXPECT_EQ(Form().DividerPos(), g.area.height - 20);
    Mouse(wxEVT_LEFT_UP, g.area.y + 100);
}

// The memo of the shown stock cleared, then another row: the file goes and the memo flag with
// it.
TEST_F(FormWindow, ClearingAMemoAndMovingToAnotherRowDeletesTheFile) {
    ASSERT_NO_FATAL_FAILURE(ListTwoWithAMemo());
    CStock* first = twoListed_[0];
    CStock* second = twoListed_[1];
    const std::string path = stockfile::MemoFilePath(first->code);
    List().SelectStock(first);
    Pump();
    ASSERT_EQ(Form().Stock(), first);
    EXPECT_EQ(Form().TextField()->GetValue(), wxASCII_STR("buy more"));

    Form().TextField()->SetValue(wxString());
    List().SelectStock(second);
    Pump();
    EXPECT_EQ(Form().Stock(), second);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(first->HasFlag(StockFlag::kHasMemo));
}

// A memo file that cannot be read leaves the field empty and closed to typing, and moving on
// writes nothing over it; read again later, it shows and can be edited.
TEST_F(FormWindow, AMemoThatCannotBeReadIsNotOfferedForEditing) {
    ASSERT_NO_FATAL_FAILURE(ListTwoWithAMemo());
    CStock* first = twoListed_[0];
    CStock* second = twoListed_[1];
    const std::string path = stockfile::MemoFilePath(first->code);
    stockfile::SetReadFailureForTest(true);
    List().SelectStock(first);
    Pump();
    stockfile::SetReadFailureForTest(false);
    ASSERT_EQ(Form().Stock(), first);
    EXPECT_EQ(Form().TextField()->GetValue(), wxString());
    EXPECT_FALSE(Form().TextField()->IsEnabled());
    Form().RefreshForm();  // a repaint of the form keeps it closed
    EXPECT_FALSE(Form().TextField()->IsEnabled());

    List().SelectStock(second);
    Pump();
    EXPECT_TRUE(Form().TextField()->IsEnabled());
    List().SelectStock(first);
    Pump();
    EXPECT_EQ(testenv::ReadFileBytes(path), "buy more");
    EXPECT_TRUE(first->HasFlag(StockFlag::kHasMemo));
    EXPECT_EQ(Form().TextField()->GetValue(), wxASCII_STR("buy more"));
    EXPECT_TRUE(Form().TextField()->IsEnabled());
}

// An event row dated in another month moves the calendar and the day snapshot there and tells
// the charts once; a row of the same month moves the day only. Leaving the event page after an
// edit makes the charts reload.
TEST_F(FormWindow, AnEventRowMovesTheCalendarAndTellsTheCharts) {
    testenv::WriteFileBytes(folder_ + "/EVENT.CSV",
                            plat::Utf8ToCp932("日付,ランク,出来事\r\n2019/05/01,0,令和改元\r\n"
                                              "2019/05/20,1,second\r\n"));
    ASSERT_EQ(doc_.Universe().LoadEventFile("EVENT.CSV"), 1);
    CountingChart chart;
    doc_.SetChartView(&chart);
    form_->SetPage(0);
    form_->SetPage(1);  // filled again with the events
    CWinListCtrl& list = *Form().List();
    ASSERT_EQ(list.GetItemCount(), 3);  // today, then newest first
    EXPECT_EQ(list.GetRow(1).texts[1], "2019/05/20");
    const auto choose = [&](int row) {
        wxCommandEvent e(EVT_LISTCTRL_FOCUSED, list.GetId());
        e.SetEventObject(&list);
        e.SetInt(row);
        list.ProcessWindowEvent(e);
    };
    choose(2);
    EXPECT_EQ(Form().Calendar()->Selected(), (CalendarDate{2019, 5, 1}));
    EXPECT_EQ(doc_.CalendarDay().Get(), (CalendarDate{2019, 5, 1}));
    EXPECT_EQ(chart.relayouts, 1);
    choose(1);
    EXPECT_EQ(doc_.CalendarDay().Get(), (CalendarDate{2019, 5, 20}));
    EXPECT_EQ(chart.relayouts, 1);

    // An event edit, then the other page: the charts read the file again.
    CStock* stock = doc_.Universe().FindStock("1300", kNoRefresh);
    Form().SetStock(stock);
    Form().TextField()->AppendText(wxASCII_STR("2019/05/07,1,x\n"));
    form_->SetPage(0);
    EXPECT_EQ(chart.reloads, 1);
    EXPECT_TRUE(fs::exists(stockfile::EventFilePath("1300")));
    doc_.SetChartView(nullptr);
}

// The field takes no more than the larger of 32,749 bytes and the loaded file: a character
// typed at the limit is undone, a deletion stands.
TEST_F(FormWindow, TypingStopsAtTheLimitButDeletingDoesNot) {
    CStock* stock = doc_.Universe().FindStock("1300", kNoRefresh);
    const std::string path = stockfile::MemoFilePath(stock->code);
    const std::string full(stockfile::kEditLimit, 'a');
    fs::create_directories(fs::path(path).parent_path());
    testenv::WriteFileBytes(path, full);
    form_->SetPage(0);
    Form().SetStock(stock);
    wxTextCtrl* field = Form().TextField();
    ASSERT_EQ(field->GetValue().length(), full.size());
    field->SetInsertionPointEnd();
    field->WriteText(wxASCII_STR("b"));
    Pump();
    EXPECT_EQ(field->GetValue().utf8_string(), full);
    field->Remove(0, 2);
    Pump();
    EXPECT_EQ(field->GetValue().length(), full.size() - 2);
    Form().SetStock(nullptr);
    EXPECT_EQ(testenv::ReadFileBytes(path), full.substr(2));
}

// The form's labels take a font as a plain label does (their own SetFont skips wx's underline
// check), the inherited one at creation and a later one alike; no child keeps a minimum size
// from its creation.
TEST_F(FormWindow, TheLabelsTakeFontsAsPlainLabelsAndNoChildKeepsAMinimumSize) {
    wxStaticText* name = Form().NameLabel();
    name->SetLabel(wxString::FromUTF8("銘柄情報 1234"));
    auto* plain = new wxStaticText(&Form(), wxID_ANY, name->GetLabel(), wxDefaultPosition,
                                   wxDefaultSize, wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    EXPECT_EQ(name->GetFont(), Form().GetFont());
    EXPECT_EQ(name->GetBestSize(), plain->GetBestSize());
    const wxFont big = Form().GetFont().Scaled(2.0f);
    name->SetFont(big);
    plain->SetFont(big);
    Pump();
    EXPECT_EQ(name->GetFont(), big);
    EXPECT_EQ(name->GetBestSize(), plain->GetBestSize());
    EXPECT_GT(name->GetBestSize().y, Form().GetCharHeight());
    plain->Destroy();
    for (wxWindow* child : Form().GetChildren())
        EXPECT_EQ(child->GetMinSize(), wxDefaultSize) << child->GetClassInfo()->GetClassName();
}
