// The stock list's windows on a real display: keys, the double click, the clipboard, the sheet
// tabs and the tab row. State, not pixels (the list's own pictures are looked at through the
// preview renders).
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "PicturesTestApp.h"
#include "data/lists/ListColumn.h"
#include "data/settings/RegData.h"
#include "data/universe/DocCom.h"
#include "doc/AppFlags.h"
#include "doc/CommandIds.h"
#include "doc/QuoDoc.h"
#include "support/TestEnv.h"
#include "support/UniverseFixture.h"
#include "views/ListButton.h"
#include "views/ListCtrl.h"
#include "views/ListPeers.h"
#include "views/ListPreview.h"
#include "views/ListView.h"

namespace {

// The windows around the list, counting what they are asked.
struct FakePeers : IListPeers {
    // Plain counters, so a test can tell one call from two. Assigning a fresh FakePeers resets
    // them all while the object keeps the address the pane was given.
    int nextFolder = 0, prevFolder = 0, chartNext = 0, chartPrev = 0, showSheet = 0;
    int chartCalls = 0, lastChartFocus = -1;
    std::vector<CQuote*> lastChartRows;
    void ShowChartStocks(int focused, const std::vector<CQuote*>& rows) override {
        ++chartCalls;
        // The focused value is an index into the rows passed along with it, not a row number of
        // the list.
        lastChartFocus = focused;
        lastChartRows = rows;
    }
    void ChartNextTab() override { ++chartNext; }
    void ChartPrevTab() override { ++chartPrev; }
    void TreeSelectNextFolder() override { ++nextFolder; }
    void TreeSelectPrevFolder() override { ++prevFolder; }
    void ShowSheet() override { ++showSheet; }
};

// Builds a real pane over a document of 60 generated stocks. Keys and clicks are sent straight to
// the list's body, and the results are read from the model, the tab button and the counters in
// peers_.
class ListWindow : public picturestest::WxSuite {
protected:
    void SetUp() override {
        std::string folder;
        TheRegData().GetSaveFolder(folder, 260);
        // The master has to be on disk before LoadMaster reads it, and the quotes are filled in
        // only once the stocks exist.
        testenv::WriteGeneratedMaster(folder, 60);
        ASSERT_TRUE(doc_.Universe().LoadMaster());
        testenv::FillGeneratedQuotes(doc_.Universe());
        frame_ = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("list"), wxDefaultPosition,
                             wxSize(900, 500));
        pane_ = CreateListPane(frame_, doc_, &peers_);
        frame_->Show();
        frame_->SendSizeEvent();
        wxYield();
    }
    void TearDown() override {
        // A top-level window is deleted later from the event loop, not inside Destroy. The yield
        // gives that a turn while doc_ and peers_, which the pane uses, are still alive.
        frame_->Destroy();
        wxYield();
        // The flags are shared by the whole program, and the tab row test sets DPI bits in them
        // that would change the sizes in later tests.
        TheAppFlags().Clear(appflag::kDpiMask);
    }

    CWinListView& List() { return *pane_->ListView(); }
    CWinListButton& Button() { return *pane_->Button(); }

    // The stocks of a folder of `kind` in the list, as the document fills it.
    void Fill(int kind, int folder = 0) {
        // The same equity stocks go in whatever the kind, so differences between kinds come from
        // the list's rules and not from its rows. The stocks are collected first because ResetList
        // is told their number before the first is added.
        List().SetShownFolder(kind, folder);
        Button().FillTabs(kind, folder);
        std::vector<CStock*> stocks;
        for (CStock* s : doc_.Universe().Stocks())
            if (s->IsEquity()) stocks.push_back(s);
        List().ResetList(static_cast<int>(stocks.size()));
        List().SuspendDrawing();
        for (CStock* s : stocks) List().AddStock(s);
        List().ResumeDrawing();
    }

    // ProcessEvent runs the handlers before it returns, so a test can check the result on the next
    // line. The window needs no keyboard focus for this.
    void Key(int code, bool ctrl = false, bool shift = false) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.m_controlDown = ctrl;
        key.m_shiftDown = shift;
        key.SetEventObject(List().Body());
        List().Body()->GetEventHandler()->ProcessEvent(key);
    }

    void Mouse(wxEventType type, const wxPoint& at) {
        wxMouseEvent mouse(type);
        mouse.SetPosition(at);
        // The button counts as held for a press and for a double click, but not for a release.
        mouse.m_leftDown = type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK;
        mouse.SetEventObject(List().Body());
        List().Body()->GetEventHandler()->ProcessEvent(mouse);
    }

    // Members are built in this order and destroyed in reverse: the temporary home is there before
    // the document and outlives it.
    testenv::TempHome home_;
    CQuoDoc doc_;
    FakePeers peers_;
    wxFrame* frame_ = nullptr;
    CWinListBase* pane_ = nullptr;
};

}  // namespace

TEST_F(ListWindow, RegistersWithTheDocumentAndLeavesItWhenDestroyed) {
    EXPECT_EQ(doc_.ListView(), &List());
    // A child window is deleted within Destroy itself, so the document can be checked without a
    // yield.
    pane_->Destroy();
    pane_ = nullptr;
    EXPECT_EQ(doc_.ListView(), nullptr);
    pane_ = CreateListPane(frame_, doc_, &peers_);
    EXPECT_EQ(doc_.ListView(), &List());
}

TEST_F(ListWindow, DownOnTheLastRowAsksTheTreeForTheNextFolderExceptInRankings) {
    struct Case {
        const char* name;
        int kind;
        int askedFolders;
    };
    const Case cases[] = {{"markets", 2, 1}, {"watch list", 0, 1}, {"rankings", 3, 0}};
    for (const Case& c : cases) {
        // The pane keeps its pointer to peers_, so the counters are cleared in place for each
        // kind.
        peers_ = FakePeers();
        Fill(c.kind);
        const int last = List().Model().RowCount() - 1;
        ASSERT_GT(last, 2) << c.name;
        // End puts the focus on row 59 of 60. Down then has nowhere to go: the focus must stay,
        // and only the tree may be asked. The fake tree does nothing, so the same rows remain for
        // the second half.
        Key(WXK_END);
        EXPECT_EQ(List().Model().FocusedRow(), last) << c.name;
        Key(WXK_DOWN);
        EXPECT_EQ(peers_.nextFolder, c.askedFolders) << c.name;
        EXPECT_EQ(List().Model().FocusedRow(), last) << c.name;
        // Down elsewhere moves the focus and the chart shows the new row.
        Key(WXK_HOME);
        // Earlier keys may have reached the chart as well, so only the difference made by this one
        // Down is compared.
        const int chartCalls = peers_.chartCalls;
        Key(WXK_DOWN);
        EXPECT_EQ(List().Model().FocusedRow(), 1) << c.name;
        EXPECT_TRUE(List().Model().IsSelected(1)) << c.name;
        EXPECT_FALSE(List().Model().IsSelected(0)) << c.name;
        EXPECT_EQ(peers_.chartCalls, chartCalls + 1) << c.name;
        ASSERT_EQ(peers_.lastChartRows.size(), 1u) << c.name;
        EXPECT_EQ(peers_.lastChartRows[0], List().Model().Row(1).record) << c.name;
        // Still the count from the last row: a Down in the middle of the list must not ask for a
        // folder.
        EXPECT_EQ(peers_.nextFolder, c.askedFolders) << c.name;
    }
}

// The scroll bars follow a fill once, when its drawing resumes, not at every row it adds.
TEST_F(ListWindow, AFillSetsTheScrollRangeWhenItsDrawingResumes) {
    Fill(2);
    const int rows = List().Model().RowCount();
    // With fewer rows than a page holds, End would not scroll and the checks of TopRow would prove
    // nothing.
    ASSERT_GT(rows, List().RowsPerPage());
    EXPECT_EQ(List().Body()->GetScrollRange(wxVERTICAL), rows);
    Key(WXK_END);
    // The list is scrolled away from the top on purpose, so that the 0 expected at the end shows
    // that the refill brought it back.
    EXPECT_GT(List().TopRow(), 0);

    List().ResetList(3);
    List().SuspendDrawing();
    for (int i = 0; i < 3; ++i) List().AddStock(doc_.Universe().Stocks()[static_cast<size_t>(i)]);
    // The row count already follows each added row while the scroll bar still holds the old range.
    EXPECT_EQ(List().RowCountShown(), 3);
    EXPECT_NE(List().Body()->GetScrollRange(wxVERTICAL), 3);  // not yet
    List().ResumeDrawing();
    EXPECT_EQ(List().Body()->GetScrollRange(wxVERTICAL), 3);
    EXPECT_EQ(List().TopRow(), 0);
}

// A list filled while its pane is hidden (its scroll bars are left until it shows) has its
// scroll range once the pane is shown again, as one filled on the screen has.
TEST_F(ListWindow, AListFilledWhileHiddenHasItsScrollRangeWhenShown) {
    // Hidden before the fill, so that the range has to be set by showing the pane and not by the
    // fill.
    pane_->Hide();
    Fill(2);
    const int rows = List().Model().RowCount();
    ASSERT_GT(rows, List().RowsPerPage());
    pane_->Show();
    frame_->SendSizeEvent();
    // The range may arrive with a later layout event. The loop gives it up to five turns and stops
    // as soon as it is right; the check below fails if it never comes.
    for (int i = 0; i < 5 && List().Body()->GetScrollRange(wxVERTICAL) != rows; ++i) wxYield();
    EXPECT_EQ(List().Body()->GetScrollRange(wxVERTICAL), rows);
    // The bar counts in rows: its range is the row count, its thumb one page and its position the
    // top row.
    EXPECT_EQ(List().Body()->GetScrollThumb(wxVERTICAL), List().RowsPerPage());
    Key(WXK_END);
    EXPECT_GT(List().TopRow(), 0);
    EXPECT_EQ(List().Body()->GetScrollPos(wxVERTICAL), List().TopRow());
}

TEST_F(ListWindow, ShiftArrowsExtendAndTheChartShowsAWindowOfFour) {
    Fill(2);
    Key(WXK_HOME);
    // Home leaves the focus on row 0, and five steps with Shift take it to row 5 while rows 0 to 5
    // stay selected. The chart's four are then rows 2 to 5, with row 5 at index 3.
    for (int i = 0; i < 5; ++i) Key(WXK_DOWN, false, true);
    EXPECT_EQ(List().Model().FocusedRow(), 5);
    EXPECT_EQ(List().GetSelectedCount(), 6);
    // Six rows, the last focused: the chart takes the last four, the focused one at 3.
    EXPECT_EQ(peers_.lastChartRows.size(), 4u);
    EXPECT_EQ(peers_.lastChartFocus, 3);
}

TEST_F(ListWindow, CtrlLeftCyclesTheSheetsAndLeftAsksTheChartForItsPreviousTab) {
    Fill(2);
    ASSERT_EQ(Button().RememberedSheet(2), ListSheet::kQuote);
    Key(WXK_LEFT, true);
    EXPECT_EQ(Button().RememberedSheet(2), ListSheet::kBasis);  // wraps backwards
    EXPECT_EQ(peers_.showSheet, 1);
    EXPECT_EQ(Button().TabStrip()->GetItem(Button().TabStrip()->GetCurSel()).sheet,
              ListSheet::kBasis);
    Key(WXK_LEFT, true);
    EXPECT_EQ(Button().RememberedSheet(2), ListSheet::kComment);
    // Two steps right undo the two steps left: from kComment to kBasis, and over the wrap to
    // kQuote. Each of the four changes asks once for the sheet to be shown.
    Key(WXK_RIGHT, true);
    Key(WXK_RIGHT, true);
    EXPECT_EQ(Button().RememberedSheet(2), ListSheet::kQuote);
    EXPECT_EQ(peers_.showSheet, 4);
    EXPECT_EQ(peers_.chartPrev, 0);

    // Without Ctrl the arrows belong to the chart: one step back, two forward, and neither the
    // remembered sheet nor the count of four moves.
    Key(WXK_LEFT);
    Key(WXK_RIGHT);
    Key(WXK_RIGHT);
    EXPECT_EQ(peers_.chartPrev, 1);
    EXPECT_EQ(peers_.chartNext, 2);
    EXPECT_EQ(Button().RememberedSheet(2), ListSheet::kQuote);
    EXPECT_EQ(peers_.showSheet, 4);
}

TEST_F(ListWindow, SheetChangeRebuildsTheHeaderThroughTheSeam) {
    Fill(2);
    // The fake peer merely counts ShowSheet, so the rebuild is connected here by hand.
    Button().SetShowSheet([this] { List().RebuildColumns(true); });
    // Declared with plain auto, this is a copy and not a reference, so it keeps the old columns
    // while the header is rebuilt.
    const auto before = List().Model().Header().columns;
    Key(WXK_RIGHT, true);  // 基本情報
    EXPECT_EQ(Button().RememberedSheet(2), ListSheet::kBasic);
    EXPECT_NE(List().Model().Header().columns, before);
    // The list's own columns and the model's header must agree in number after a rebuild.
    EXPECT_EQ(List().ColumnCount(), List().Model().Header().Count());
    EXPECT_EQ(List().Model().RowCount(), 60);  // the rows stay
}

TEST_F(ListWindow, StripArrowsSelectTheNeighbourTabAtOnce) {
    Fill(6);
    CWinTabCtrl& strip = *Button().TabStrip();
    ASSERT_EQ(strip.GetItemCount(), 4);
    EXPECT_EQ(strip.GetItem(strip.GetCurSel()).sheet, ListSheet::kTrade);
    // This key goes to the tab strip itself, not to the list's body, and needs no Ctrl: one step
    // from tab 0 (kTrade) selects tab 1, remembers its sheet and shows it once.
    wxKeyEvent right(wxEVT_KEY_DOWN);
    right.m_keyCode = WXK_RIGHT;
    strip.GetEventHandler()->ProcessEvent(right);
    EXPECT_EQ(strip.GetCurSel(), 1);
    EXPECT_EQ(Button().RememberedSheet(6), ListSheet::kPriceGain);
    EXPECT_EQ(peers_.showSheet, 1);
}

TEST_F(ListWindow, DoubleClickRightOfTheLastColumnSendsPropertiesForThatRow) {
    Fill(2);
    // Narrow columns leave room right of the last one.
    for (int i = 0; i < List().ColumnCount(); ++i) List().SetColumnWidth(i, 20);
    // The click lands 30 pixels right of the last column, so at least 40 free pixels make sure it
    // is inside the window.
    ASSERT_LT(List().ContentWidth() + 40, List().Body()->GetClientSize().GetWidth());
    CQuote* sent = nullptr;
    int commands = 0;
    frame_->Bind(
        wxEVT_MENU,
        [&](wxCommandEvent&) {
            // The handler asks for the current row at the moment the command arrives, so the focus
            // must have moved to the clicked row before the command is sent.
            ++commands;
            sent = List().GetCurrentItem();
        },
        cmd::kProperties);

    // The middle of row 5: five full rows and a half down from the top of the body.
    const wxPoint at(List().ContentWidth() + 30, List().RowHeight() * 5 + List().RowHeight() / 2);
    EXPECT_EQ(List().HitTestRow(at), 5);
    // The order of events in a real double click. The command must come once for the whole
    // sequence, not once for each press.
    Mouse(wxEVT_LEFT_DOWN, at);
    Mouse(wxEVT_LEFT_UP, at);
    Mouse(wxEVT_LEFT_DCLICK, at);
    Mouse(wxEVT_LEFT_UP, at);
    EXPECT_EQ(commands, 1);
    EXPECT_EQ(sent, List().Model().Row(5).record);
    EXPECT_EQ(List().Model().FocusedRow(), 5);

    // Below the last row nothing is sent.
    const wxPoint below(10, List().RowHeight() * 70);
    Mouse(wxEVT_LEFT_DCLICK, below);
    EXPECT_EQ(commands, 1);
}

TEST_F(ListWindow, KeysSendTheirCommandsToTheFrame) {
    Fill(2);
    std::vector<int> ids;
    // Bound without an id, the handler records every menu command that reaches the frame, in
    // order. Any extra command would show up in the comparison.
    frame_->Bind(wxEVT_MENU, [&](wxCommandEvent& e) { ids.push_back(e.GetId()); });
    Key(WXK_HOME);
    Key(WXK_RETURN);
    Key(WXK_SPACE);
    Key(WXK_DELETE);
    Key(WXK_DELETE, true);  // Ctrl+Delete: nothing
    // Five keys, three commands: Home only moves the focus, and Delete with Ctrl sends nothing.
    EXPECT_EQ(ids, (std::vector<int>{cmd::kUpdateSelected, cmd::kFullChart, cmd::kDelete}));
    Key('A', true);
    EXPECT_EQ(List().GetSelectedCount(), 60);
}

TEST_F(ListWindow, ClipboardRoundTripOfTextAndHtml) {
    Fill(2);
    List().Model().SelectOnly(2);
    List().Model().SetSelected(7, true);
    struct Case {
        const char* name;
        bool (CWinListView::*copy)();
        std::string expected;
    };
    // The expected texts are made from the model by the formatting functions, before anything is
    // copied. The loop therefore checks what travels over the clipboard, not the format itself.
    const Case cases[] = {
        {"all as text", &CWinListView::CopyAllAsText, CopyAsText(List().Model(), false)},
        {"selected as text", &CWinListView::CopySelectedAsText, CopyAsText(List().Model(), true)},
        {"selected as HTML", &CWinListView::CopySelectedAsHtml,
         CopyAsHtml(List().Model(), true, 0, false)},
        {"codes", &CWinListView::CopyCodes, CopyCodes(List().Model())},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE((List().*c.copy)()) << c.name;
        // Every copy is read back as text, the HTML one too, so that copy must offer its markup as
        // text.
        wxTextDataObject data;
        {
            // The lock is held only while reading: its destructor closes the clipboard before the
            // next copy opens it.
            wxClipboardLocker lock;
            ASSERT_FALSE(!lock) << c.name;
            ASSERT_TRUE(wxTheClipboard->GetData(data)) << c.name;
        }
        const std::string got = data.GetText().utf8_string();
        EXPECT_EQ(got, c.expected) << c.name;
    }
    // The selected rows only: two lines, the first the row of 2 with its code first.
    const std::string selected = CopyAsText(List().Model(), true);
    EXPECT_EQ(std::count(selected.begin(), selected.end(), '\n'), 2);
    // Found at position 0, the code is the very start of the text.
    EXPECT_EQ(selected.rfind(List().Model().Row(2).record->code, 0), 0u);
}

TEST_F(ListWindow, TabRowHeightsFollowTheSizeStep) {
    struct Case {
        const char* name;
        int step;
        unsigned dpiFlags;
        int icon, least;
    };
    // Steps 2 to 5 have fixed sizes; step 1 takes its size from the DPI flags and gives that of
    // step 2, 3 or 5 in these rows. The flags add up: 192 DPI carries the bits for 120 and 144 as
    // well, so the largest one set must win.
    const Case cases[] = {
        {"step 2", 2, 0, 13, 21},
        {"step 3", 3, 0, 17, 27},
        {"step 4", 4, 0, 19, 31},
        {"step 5", 5, 0, 26, 42},
        {"step 1 at 96 DPI", 1, 0, 13, 21},
        {"step 1 at 120 DPI", 1, appflag::kDpi120, 17, 27},
        {"step 1 at 192 DPI", 1, appflag::kDpi120 | appflag::kDpi144 | appflag::kDpi192, 26, 42},
    };
    Fill(2);
    for (const Case& c : cases) {
        // The bits of the previous row are removed first, or a smaller DPI would still be measured
        // with the larger one's flag.
        TheAppFlags().Clear(appflag::kDpiMask);
        TheAppFlags().Set(c.dpiFlags);
        doc_.SetTabButtonSize(c.step);  // the frame's tab size command reaches the pane
        CWinTabCtrl& strip = *Button().TabStrip();
        EXPECT_EQ(strip.Geometry().iconSize, c.icon) << c.name;
        EXPECT_GE(Button().TabRowHeight(), c.least) << c.name;
        const wxSize client = Button().GetClientSize();
        // The tab row takes the bottom of the pane and the list the rest. With a client height of
        // 460 and a row of 31, the list is 429 high and the strip starts at 430, one pixel into
        // the row.
        EXPECT_EQ(strip.GetPosition().y, client.GetHeight() - Button().TabRowHeight() + 1)
            << c.name;
        EXPECT_EQ(List().GetSize().GetHeight(), client.GetHeight() - Button().TabRowHeight())
            << c.name;
        // Each tab holds its caption.
        for (int i = 0; i < strip.GetItemCount(); ++i) {
            const wxSize text = strip.GetTextExtent(wxString::FromUTF8(strip.GetItem(i).caption));
            EXPECT_GT(strip.ItemRect(i).GetWidth(), text.GetWidth() + c.icon) << c.name << i;
        }
    }
}

TEST_F(ListWindow, WidthsAndMasksAreWrittenWhenTheListGoes) {
    Fill(2);
    List().SizeColumnsToContents();
    // Read now, because the list is gone by the time the stored value is compared.
    const int nameWidth = List().Column(0).width;
    // Flips a single bit of the mask. The check below expects the default with that bit flipped,
    // so the list must have started from the default.
    List().Model().Masks().stock ^= 0x4;
    // Nothing is saved explicitly: the width and the mask reach the settings because the pane is
    // destroyed.
    pane_->Destroy();
    pane_ = nullptr;
    EXPECT_EQ(TheRegData().GetListViewWidth(ListCol::Name, -1), nameWidth);
    EXPECT_EQ(static_cast<uint32_t>(TheRegData().GetStockDisp(0)), kStockDispDefault ^ 0x4);
    // Leaves the fixture with a live pane again, as SetUp did.
    pane_ = CreateListPane(frame_, doc_, &peers_);
}

TEST_F(ListWindow, UpdateMessagesRefillSortAndCount) {
    Fill(2);
    List().OnUpdateMessage({UpdateMsg::kRowCounts});
    EXPECT_EQ(List().RowCounts().total, 60);
    // Sorting by the code column reversed, then kSort keeps the remembered order.
    const CQuote* first = List().Model().Row(0).record;
    // The first click sorts by the column and the second reverses it. The update message must sort
    // again in that reversed order, not turn it round once more as a third click might.
    ASSERT_TRUE(List().Model().HeaderClick(0));
    ASSERT_TRUE(List().Model().HeaderClick(0));
    EXPECT_NE(List().Model().Row(0).record, first);
    const CQuote* top = List().Model().Row(0).record;
    List().OnUpdateMessage({UpdateMsg::kSort});
    EXPECT_EQ(List().Model().Row(0).record, top);
}

// The named states of the pane over the 4,000-stock universe. With MIREL_LIST_PNG_DIR set the
// renders are written there as PNG, for looking at them.
TEST_F(ListWindow, PreviewBuildsAndRendersEveryNamedState) {
    std::string folder;
    TheRegData().GetSaveFolder(folder, 260);
    testenv::WriteGeneratedMaster(folder, 4000);
    // A document of its own, since doc_ has already loaded the master of 60 stocks. Declared
    // outside the loop, it outlives the panes built over it.
    CQuoDoc doc;
    ASSERT_TRUE(doc.Universe().LoadMaster());
    testenv::FillGeneratedQuotes(doc.Universe());
    const char* out = std::getenv("MIREL_LIST_PNG_DIR");
    // Saving as PNG needs the image handlers registered.
    wxInitAllImageHandlers();
    for (const std::string& state : ListPreviewStates()) {
        auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(state), wxDefaultPosition,
                                  wxSize(1000, 560));
        CWinListBase* pane = BuildListPreview(frame, doc, state);
        ASSERT_NE(pane, nullptr) << state;
        frame->Show();
        frame->SendSizeEvent();
        wxYield();
        EXPECT_GT(pane->ListView()->Model().RowCount(), 10) << state;
        const wxImage image = RenderListPane(pane);
        // The render covers the pane's whole client area, tab row included.
        EXPECT_EQ(image.GetSize(), pane->GetClientSize()) << state;
        if (out)
            image.SaveFile(wxString::FromUTF8(std::string(out) + "/" + state + ".png"),
                           wxBITMAP_TYPE_PNG);
        // Each state's frame is let go before the next is built, so the panes do not pile up on
        // the one document.
        frame->Destroy();
        wxYield();
    }
    // An unknown name gives null, even with no parent window to build on.
    EXPECT_EQ(BuildListPreview(nullptr, doc, "no-such-state"), nullptr);
}

TEST_F(ListWindow, SmallReportListSelectsByKeysAndClicksAndPlansStripes) {
    auto* ctrl = new CWinListCtrl(frame_);
    ctrl->SetSize(0, 0, 400, 200);
    ctrl->LoadImageList();
    // The columns are 120 and 100 wide, 220 in all, in a control 400 wide. The flag in the second
    // one asks for right alignment, checked in the row's plan below.
    ctrl->SetColumnsOf({{"項目", 120, false}, {"値", 100, true}});
    for (const char* value : {"+12.5", "-3.0", "---", "1,200"}) {
        ListCtrlRow row;
        row.texts = {"前日比", value};
        row.image = 7;
        ctrl->AddRow(row);
    }
    std::vector<int> focused, activated;
    ctrl->Bind(EVT_LISTCTRL_FOCUSED, [&](wxCommandEvent& e) { focused.push_back(e.GetInt()); });
    ctrl->Bind(EVT_LISTCTRL_ACTIVATED, [&](wxCommandEvent& e) { activated.push_back(e.GetInt()); });
    const auto key = [&](int code, bool shift = false) {
        wxKeyEvent k(wxEVT_KEY_DOWN);
        k.m_keyCode = code;
        k.m_shiftDown = shift;
        ctrl->Body()->GetEventHandler()->ProcessEvent(k);
    };
    // With no row focused, the first Down goes to row 0 and the second to row 1. Down with Shift
    // then extends from row 1 to row 2, so row 0 is not in the selection.
    key(WXK_DOWN);
    key(WXK_DOWN);
    key(WXK_DOWN, true);
    EXPECT_EQ(ctrl->FocusedRow(), 2);
    EXPECT_EQ(ctrl->SelectedRows(), (std::vector<int>{1, 2}));
    key(WXK_RETURN);
    // One event for each move of the focus, also for the move that extends the selection; Return
    // adds none here and activates the focused row instead.
    EXPECT_EQ(focused, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(activated, (std::vector<int>{2}));

    wxMouseEvent dclick(wxEVT_LEFT_DCLICK);
    // x = 350 is past the 220 pixels of the columns, and y is just inside row 3: a row can be
    // activated over its whole width.
    dclick.SetPosition(wxPoint(350, ctrl->RowHeight() * 3 + 2));  // right of the last column
    ctrl->Body()->GetEventHandler()->ProcessEvent(dclick);
    EXPECT_EQ(activated, (std::vector<int>{2, 3}));

    // Plus and minus texts take their colours; the selected row its stripe colour.
    const ListRowPlan plus = ctrl->PlanRow(0, 400);
    ASSERT_EQ(plus.cells.size(), 2u);
    EXPECT_EQ(plus.cells[1].textColor, ListTextColor(ListTextSign::kPlus, 0));
    EXPECT_EQ(plus.image, 7);
    EXPECT_TRUE(plus.cells[1].alignRight);
    EXPECT_EQ(ctrl->PlanRow(1, 400).cells[1].textColor, ListTextColor(ListTextSign::kMinus, 0));
    EXPECT_EQ(ctrl->PlanRow(1, 400).cells[0].back->first, 0xFFBFD0F8u);
    // "1,200" has no sign, so its cell names no colour.
    EXPECT_FALSE(ctrl->PlanRow(3, 400).cells[1].textColor.has_value());
    // The colour scale belongs to the stock list: rows are not painted under it.
    ctrl->Painter().SetBackStyle(2);
    EXPECT_TRUE(ctrl->PlanRow(0, 400).cells.empty());
}
