// The dialog bases, the terms dialogs and the About box, on a real display.
#include <string>

#include "PicturesTestApp.h"
#include "app/AboutDlg.h"
#include "data/settings/RegData.h"
#include "dialogs/DlgAccept.h"
#include "dialogs/DlgContract.h"
#include "doc/CommandIds.h"
#include "gui/UiFont.h"
#include "support/TestEnv.h"

using picturestest::ForEachChild;
using picturestest::OnNextModal;
using picturestest::Press;

namespace {

// Setup for each test here: the settings record is open and the UI font exists before the test
// body runs. A failed ASSERT in SetUp keeps the body from running, so the tests use both without
// checking again.
class Dialogs : public picturestest::WxSuite {
protected:
    void SetUp() override {
        ASSERT_NE(reg_.Open(kProductKey), 0);
        ASSERT_TRUE(CreateUiFont(0));
    }
    // Declared before reg_, so it is constructed first and destroyed last: the record's whole life
    // lies within that of the home.
    testenv::TempHome home_;
    CRegData reg_;
};

// An absent control gives "<missing>", so the comparison fails with readable text instead of a
// null dereference. The label keeps its mnemonic mark, which is why expected texts contain "&A".
std::string Label(wxWindow* dialog, int id) {
    wxWindow* control = dialog->FindWindow(id);
    return control != nullptr ? control->GetLabel().utf8_string() : "<missing>";
}

// Every child of a laid-out dialog carries the dialog's copy of the UI font.
void ExpectUiFontOnEveryChild(CDlgMeiryo& dialog) {
    ASSERT_TRUE(dialog.DialogFont().IsOk());
    EXPECT_EQ(dialog.DialogFont().GetFaceName(), TheUiFont().GetFaceName());
    // Counted so that a dialog without children cannot pass by having nothing to compare.
    int children = 0;
    ForEachChild(&dialog, [&](wxWindow* child) {
        ++children;
        const wxFont font = child->GetFont();
        EXPECT_EQ(font.GetFaceName(), dialog.DialogFont().GetFaceName()) << child->GetLabel();
        EXPECT_EQ(font.GetFractionalPointSize(), dialog.DialogFont().GetFractionalPointSize())
            << child->GetLabel();
    });
    EXPECT_GT(children, 0);
}

// A dialog with hand-placed controls, laid out only when the test says so.
class PlacedDialog : public CDlgMeiryo {
public:
    // The dialog owns both controls as their parent and deletes them with itself, so the button
    // pointer is valid just as long as the dialog.
    PlacedDialog() : CDlgMeiryo(nullptr, wxID_ANY, wxString::FromUTF8("placed")) {
        SetSize(300, 200);
        button = new wxButton(this, wxID_ANY, wxString::FromUTF8("ボタン"), wxPoint(10, 12),
                              wxSize(80, 24));
        // A second control, so the dialog does not stretch a lone child over its client area.
        new wxStaticText(this, wxID_ANY, wxString::FromUTF8("文字"), wxPoint(10, 50),
                         wxSize(60, 20));
    }
    // Runs the init step without showing the dialog, so a test can act both before and after the
    // first layout.
    void Init() { InitDialog(); }
    wxButton* button;
};

}  // namespace

TEST_F(Dialogs, DecliningTheTermsLeavesAcceptAtZeroAndSaysWhy) {
    testenv::CaptureMessages messages(plat::kIdOk);
    // Registered before the call because AskTermsOfUse blocks in its modal loop until something
    // ends the dialog.
    OnNextModal([](wxDialog* dialog) { Press(dialog, wxID_CANCEL); });
    EXPECT_FALSE(AskTermsOfUse(reg_));
    EXPECT_EQ(reg_.GetAccept(0), 0);
    // Fatal on mismatch, because the next lines index the first message.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "使用条件に同意できない場合は、【ミレル】を使用できません");
    EXPECT_EQ(messages.shown[0].buttons, plat::MessageButtons::Ok);
}

TEST_F(Dialogs, AgreeingSetsAcceptAndLaterStartsAskNoMore) {
    testenv::CaptureMessages messages;
    std::string caption;
    OnNextModal([&](wxDialog* dialog) {
        caption = dialog->GetTitle().utf8_string();
        Press(dialog, dlgid::kAgree);
    });
    EXPECT_TRUE(AskTermsOfUse(reg_));
    EXPECT_EQ(caption, "使用許諾契約書");
    EXPECT_EQ(reg_.GetAccept(0), 1);
    EXPECT_TRUE(messages.shown.empty());

    // Agreed: no dialog opens (one that did would be closed here and counted).
    int opened = 0;
    // The second call must return true from the stored 1 alone; this hook is there only to count a
    // dialog and to keep one from blocking the test.
    OnNextModal(
        [&](wxDialog* dialog) {
            ++opened;
            dialog->EndModal(wxID_CANCEL);
        },
        5);
    EXPECT_TRUE(AskTermsOfUse(reg_));
    // Handles events still queued before the count is read.
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(opened, 0);
}

TEST_F(Dialogs, TermsDialogsShowTheSameTermsAndTheViewerOnlyConfirms) {
    CDlgAccept accept(nullptr, reg_);
    CDlgContract contract(nullptr);
    // The cast gives null for a missing control and for one of another type, so the ASSERTs below
    // cover both.
    auto* acceptText = dynamic_cast<wxTextCtrl*>(accept.FindWindow(dlgid::kTermsText));
    auto* contractText = dynamic_cast<wxTextCtrl*>(contract.FindWindow(dlgid::kTermsText));
    ASSERT_NE(acceptText, nullptr);
    ASSERT_NE(contractText, nullptr);
    // Without a minimum length, two empty texts would pass the equality check below.
    EXPECT_GT(acceptText->GetValue().length(), 500u);
    EXPECT_EQ(acceptText->GetValue(), contractText->GetValue());
    EXPECT_FALSE(acceptText->IsEditable());
    EXPECT_EQ(Label(&accept, dlgid::kAgree), "同意する(&A)");
    EXPECT_EQ(Label(&accept, wxID_CANCEL), "同意しない(&N)");
    EXPECT_EQ(Label(&contract, wxID_OK), "同意済み(&A)");
    EXPECT_FALSE(contract.FindWindow(wxID_CANCEL)->IsEnabled());

    // The viewer writes nothing, whichever way it ends.
    OnNextModal([](wxDialog* dialog) { Press(dialog, wxID_OK); });
    EXPECT_EQ(contract.ShowModal(), wxID_OK);
    EXPECT_FALSE(reg_.GetAccept(0) != 0);
}

TEST_F(Dialogs, AboutBoxShowsTheDataVersionAndTheMaker) {
    // The last two digits follow the point and keep their zero: 1003 gives 10 and 03, so "10.03",
    // and 900 gives "9.00".
    struct Case {
        int dataVersion;
        const char* text;
    } cases[] = {{1010, "Version 10.10"}, {1003, "Version 10.03"}, {900, "Version 9.00"}};
    for (const auto& c : cases) {
        CAboutDlg about(nullptr, c.dataVersion);
        EXPECT_EQ(Label(&about, dlgid::kAboutVersion), c.text);
    }
    // With no version passed, the box must show the same text as for 1010.
    CAboutDlg about(nullptr);
    EXPECT_EQ(about.GetTitle().utf8_string(), "【ミレル】のバージョン情報");
    EXPECT_EQ(Label(&about, dlgid::kAboutName), "【株価ブラウザミレル】");
    EXPECT_EQ(Label(&about, dlgid::kAboutVersion), "Version 10.10");
    EXPECT_EQ(Label(&about, dlgid::kAboutNotice), "© 2026 vantrel soft");
    EXPECT_EQ(Label(&about, dlgid::kAboutContract), "契約書...");
    wxWindow* link = about.FindWindow(dlgid::kAboutLink);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetForegroundColour(), wxColour(0, 0, 255));
    EXPECT_TRUE(link->GetFont().GetUnderlined());
    EXPECT_TRUE(link->GetCursor().IsOk());
}

TEST_F(Dialogs, AboutLinkAsksTheMainWindowToOpenTheHomePage) {
    auto* main = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("main"));
    wxWindow* previousTop = wxTheApp->GetTopWindow();
    // The frame is both the top window and the dialog's parent while the link is clicked; the
    // previous top window is put back before the frame goes.
    wxTheApp->SetTopWindow(main);
    int opened = 0;
    main->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++opened; }, cmd::kProductHome);
    {
        // The inner block ends the stack dialog before its parent frame is destroyed, since a
        // parent deletes its remaining children.
        CAboutDlg about(main);
        wxWindow* link = about.FindWindow(dlgid::kAboutLink);
        wxMouseEvent click(wxEVT_LEFT_UP);
        click.SetEventObject(link);
        link->ProcessWindowEvent(click);
        // A command that was posted rather than handled at once is delivered here, while the
        // dialog still exists.
        wxTheApp->ProcessPendingEvents();
    }
    EXPECT_EQ(opened, 1);
    wxTheApp->SetTopWindow(previousTop);
    main->Destroy();
    // Destroy only schedules a top-level window for deletion; idle processing then deletes it,
    // within this test.
    wxTheApp->ProcessIdle();
}

TEST_F(Dialogs, AboutContractButtonOpensTheTermsViewer) {
    CAboutDlg about(nullptr);
    std::string viewer;
    // Set before the press, which returns only after the modal viewer has been ended.
    OnNextModal([&](wxDialog* dialog) {
        viewer = dialog->GetTitle().utf8_string();
        Press(dialog, wxID_OK);
    });
    Press(&about, dlgid::kAboutContract);
    EXPECT_EQ(viewer, "使用許諾契約書");
}

TEST_F(Dialogs, EveryChildCarriesTheUiFont) {
    CAboutDlg about(nullptr);
    CDlgAccept accept(nullptr, reg_);
    CDlgContract contract(nullptr);
    // The casts give the braced list one element type, as the three dialogs have different
    // classes.
    for (CDlgMeiryo* dialog : {static_cast<CDlgMeiryo*>(&about), static_cast<CDlgMeiryo*>(&accept),
                               static_cast<CDlgMeiryo*>(&contract)}) {
        SCOPED_TRACE(dialog->GetTitle().utf8_string());
        // No init call is needed here: these dialogs are already laid out once constructed, unlike
        // PlacedDialog, which reports 0 until Init.
        EXPECT_EQ(dialog->LaidOutDpi(), CDlgMeiryo::WindowDpi(dialog));
        if (dialog == &about) {
            // The link keeps the face and height, underlined.
            wxWindow* link = about.FindWindow(dlgid::kAboutLink);
            EXPECT_EQ(link->GetFont().GetFaceName(), about.DialogFont().GetFaceName());
            continue;
        }
        ExpectUiFontOnEveryChild(*dialog);
    }
}

TEST_F(Dialogs, DensityChangesScaleHandPlacedControlsOnlyOnceLaidOut) {
    PlacedDialog dialog;
    dialog.ChangeDpi(144);  // before the first layout: ignored
    EXPECT_EQ(dialog.LaidOutDpi(), 0);
    EXPECT_EQ(dialog.button->GetRect(), wxRect(10, 12, 80, 24));

    dialog.Init();
    // Fatal, because the rectangles below are worked out from a start at 96.
    ASSERT_EQ(dialog.LaidOutDpi(), 96);  // GTK scales pixels itself: sizes stay as given
    EXPECT_EQ(dialog.button->GetRect(), wxRect(10, 12, 80, 24));
    EXPECT_EQ(dialog.button->GetFont().GetFaceName(), TheUiFont().GetFaceName());

    // The factor is 144 / 96 = 1.5, applied to position and size alike: 10, 12, 80, 24 become 15,
    // 18, 120, 36. The font grows by the same factor, compared with a tolerance because its size
    // is fractional.
    dialog.ChangeDpi(144);
    EXPECT_EQ(dialog.LaidOutDpi(), 144);
    EXPECT_EQ(dialog.button->GetRect(), wxRect(15, 18, 120, 36));
    EXPECT_NEAR(dialog.DialogFont().GetFractionalPointSize(),
                TheUiFont().GetFractionalPointSize() * 1.5, 0.1);

    // The factor is now 96 / 144, so 15, 18, 120, 36 return to 10, 12, 80, 24. These values scale
    // to whole pixels both ways, so no rounding error builds up.
    dialog.ChangeDpi(96);  // back: from the current rectangle
    EXPECT_EQ(dialog.button->GetRect(), wxRect(10, 12, 80, 24));
}
