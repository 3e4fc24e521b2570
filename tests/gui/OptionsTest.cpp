// The options sheet and the first-start wizard on a real display, over the hive in a temporary
// home: lazy reading, the checks on page change and OK, the INet defaults with Cancel, the
// wizard's walk, Cancel and Back, and the previews' renders.
#include <filesystem>
#include <string>

#include <wx/bookctrl.h>

#include "AppHarness.h"
#include "PicturesTestApp.h"
#include "app/MainFrame.h"
#include "data/settings/RegData.h"
#include "dialogs/DlgExtract.h"
#include "dialogs/DlgOption.h"
#include "dialogs/DlgPageBase.h"
#include "dialogs/DlgWizard.h"
#include "dialogs/OptionsPreview.h"
#include "dialogs/core/OptionPages.h"
#include "gui/UiFont.h"
#include "support/TestEnv.h"
#include "tests/dialogs/OptionsRecorder.h"

using optionstest::DumpHive;
using optionstest::RecordingEffects;
using optionstest::Stored;
using picturestest::OnNextModal;
using picturestest::Press;

namespace {

// Members are built in declaration order and destroyed in reverse, so the temporary home exists
// before the registry object and outlasts it; keep `home_` first.
class Options : public picturestest::WxSuite {
protected:
    void SetUp() override {
        // A fatal failure here stops the test body from running, so no test goes on with an
        // unopened hive.
        ASSERT_NE(reg_.Open(kProductKey), 0);
        ASSERT_TRUE(CreateUiFont(0));
    }
    testenv::TempHome home_;
    CRegData reg_;
    RecordingEffects effects_;
    // Collects message texts in `shown`, so a test can check a refusal's wording as well as that
    // no message came at all.
    testenv::CaptureMessages messages_{plat::kIdOk};
};

// Gives null both when no window below has the id and when the control is of another type. Callers
// that dereference the result at once rely on the page already holding that control.
template <typename T>
T* Find(wxWindow* window, int id) {
    return dynamic_cast<T*>(window->FindWindow(id));
}

// ChangeValue sends no text event, so the new text counts only when the page next reads its
// fields. A failed ASSERT leaves this helper, not the calling test.
void Type(wxWindow* page, int id, const char* text) {
    auto* edit = Find<wxTextCtrl>(page, id);
    ASSERT_NE(edit, nullptr) << id;
    edit->ChangeValue(wxString::FromUTF8(text));
}

// SetValue alone sends no event, so the click's event is built by hand and sent through the radio
// button; as a command event it also travels up to handlers on the parent page.
void Choose(wxWindow* page, int id) {
    auto* radio = Find<wxRadioButton>(page, id);
    ASSERT_NE(radio, nullptr) << id;
    radio->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, id);
    event.SetEventObject(radio);
    radio->ProcessWindowEvent(event);
}

// A missing control gives a readable marker, so the comparison fails with text instead of a null
// dereference.
std::string Label(wxWindow* window, int id) {
    wxWindow* control = window->FindWindow(id);
    return control != nullptr ? control->GetLabel().utf8_string() : "<missing>";
}

}  // namespace

// The chart command's sheet, OK at once: only the chart page read and wrote.
TEST_F(Options, SheetReadsAndWritesOnlyTheShownPage) {
    const auto before = DumpHive();
    std::string caption;
    int selection = -1;
    // The callback is registered before the run because RunOptionsSheet blocks until the dialog
    // ends. Title and selection are copied out while the dialog is still alive.
    OnNextModal([&](wxDialog* dialog) {
        caption = dialog->GetTitle().utf8_string();
        selection = static_cast<CDlgOption*>(dialog)->GetBookCtrl()->GetSelection();
        Press(dialog, wxID_OK);
    });
    EXPECT_EQ(RunOptionsSheet(nullptr, 3, effects_, reg_), wxID_OK);
    EXPECT_EQ(caption, "ブラウザの設定");
    EXPECT_EQ(selection, 3);
    // The list is compared exactly, so a value written by any other page would fail the test.
    EXPECT_EQ(
        optionstest::Changed(before, DumpHive()),
        (std::vector<std::string>{"\\Option\\Chart\\DailyMode", "\\Option\\Chart\\MonthlyMode",
                                  "\\Option\\Chart\\WeeklyMode"}));
    EXPECT_EQ(effects_.log, std::vector<std::string>{"close charts"});
    EXPECT_TRUE(messages_.shown.empty());
}

// Timer mode 0 with interval 0: the disabled field is still checked, so leaving the page and OK
// are refused with the message until another mode and a valid interval are given.
TEST_F(Options, DisabledIntervalIsCheckedOnPageChangeAndOk) {
    // Mode 0 disables the interval field and 0 lies below its 1 to 59 range. Both are stored
    // before the sheet opens, since the page takes them from there.
    reg_.SetMode(0);
    reg_.SetAutoTime(0);
    int vetoedSelection = -1, refusedSelection = -1;
    bool intervalEnabled = true, stillModal = false;
    OnNextModal([&](wxDialog* dialog) {
        auto* sheet = static_cast<CDlgOption*>(dialog);
        wxWindow* timer = sheet->Page(1);
        intervalEnabled = Find<wxTextCtrl>(timer, optid::kInterval)->IsEnabled();
        // SetSelection sends the page-changing event, which can be vetoed; the bad interval keeps
        // the selection at 1.
        sheet->GetBookCtrl()->SetSelection(0);  // as a click on the File tab
        wxTheApp->ProcessPendingEvents();
        vetoedSelection = sheet->GetBookCtrl()->GetSelection();
        sheet->GetBookCtrl()->ChangeSelection(4);  // the alarm page shown, without the check
        // ChangeSelection sends no page events, so the alarm page is activated by hand; its
        // entries in the effects log below depend on it.
        sheet->Page(4)->Activate();
        // The alarm page is in front while the bad value sits on page 1, so OK has to check pages
        // out of sight too, and the selection goes from 4 back to 1.
        Press(dialog, wxID_OK);
        refusedSelection = sheet->GetBookCtrl()->GetSelection();
        stillModal = dialog->IsModal();
        // Choosing this mode enables the field, and 5 is within range, so the second OK passes and
        // stores mode 3.
        Choose(timer, optid::kTimerAlways);
        EXPECT_TRUE(Find<wxTextCtrl>(timer, optid::kInterval)->IsEnabled());
        Type(timer, optid::kInterval, "5");
        Press(dialog, wxID_OK);
    });
    EXPECT_EQ(RunOptionsSheet(nullptr, 1, effects_, reg_), wxID_OK);
    EXPECT_FALSE(intervalEnabled);
    EXPECT_EQ(vetoedSelection, 1);
    EXPECT_EQ(refusedSelection, 1);  // the failing page comes back to the front
    EXPECT_TRUE(stillModal);
    // One message for the vetoed page change and one for the refused OK; the last OK adds none.
    ASSERT_EQ(messages_.shown.size(), 2u);
    for (const auto& m : messages_.shown)
        EXPECT_EQ(m.text, "1 から 59 までの整数を入力してください。");
    EXPECT_EQ(reg_.GetMode(-1), 3);
    EXPECT_EQ(reg_.GetAutoTime(-1), 5);
    // The alarm page was shown too, so it saved: its refreshes came after the timer's arm.
    EXPECT_EQ(effects_.log,
              (std::vector<std::string>{"arm time=5 sleep=550", "alarms mail=0", "extract"}));
}

TEST_F(Options, INetDefaultsThenCancelLeavesTheStore) {
    // These values differ from the defaults the button fills in, so a default that slipped into
    // the store would show.
    reg_.SetProxy(1);
    reg_.SetProxyName("cache.example");
    reg_.SetProxyUserPassword("kept");
    std::map<std::string, std::string> shown;
    std::string host;
    bool hostEnabled = true, masked = false;
    OnNextModal([&](wxDialog* dialog) {
        auto* sheet = static_cast<CDlgOption*>(dialog);
        wxWindow* inet = sheet->Page(5);
        // Taken with the sheet already open, so the later comparison covers just the defaults
        // button and Cancel, not what opening may write.
        shown = DumpHive();
        masked = Find<wxTextCtrl>(inet, optid::kProxyPassword)->HasFlag(wxTE_PASSWORD);
        Press(dialog, optid::kDefaults);
        // The button changes the fields alone: the host reads "proxy" while the store still holds
        // "cache.example".
        host = Find<wxTextCtrl>(inet, optid::kProxyHost)->GetValue().utf8_string();
        hostEnabled = Find<wxTextCtrl>(inet, optid::kProxyHost)->IsEnabled();
        Press(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(RunOptionsSheet(nullptr, 5, effects_, reg_), wxID_CANCEL);
    EXPECT_TRUE(masked);
    EXPECT_EQ(host, "proxy");
    EXPECT_FALSE(hostEnabled);
    EXPECT_EQ(DumpHive(), shown);
    EXPECT_EQ(Stored("Option\\Internet", "ProxyName"), "cache.example");
    std::string password;
    reg_.GetProxyUserPassword(password, 64);
    EXPECT_EQ(password, "kept");
    EXPECT_TRUE(effects_.log.empty());
}

TEST_F(Options, WizardWalkedAndFinishedStoresEveryPageAndComesNoMore) {
    std::vector<std::string> nextLabels;
    OnNextModal([&](wxDialog* dialog) {
        // Nine presses lead from the welcome page through eight option pages to the end page. Each
        // label is read before its press, so index 8 belongs to the last option page and index 9
        // to the end page.
        for (int i = 0; i < 9; ++i) {
            nextLabels.push_back(Label(dialog, wxID_FORWARD));
            Press(dialog, wxID_FORWARD);
        }
        nextLabels.push_back(Label(dialog, wxID_FORWARD));
        Press(dialog, wxID_FORWARD);  // Finish
    });
    EXPECT_TRUE(RunFirstStartWizard(nullptr, effects_, reg_));
    EXPECT_EQ(nextLabels.front(), "次へ(&N) >");
    EXPECT_EQ(nextLabels[8], "次へ(&N) >");  // Calc
    EXPECT_EQ(nextLabels.back(), "完了");
    EXPECT_EQ(reg_.GetWizard(0), 1);
    // The value is above the signed 32-bit maximum, so the cast turns it into the negative decimal
    // -2146209581, the form the stored text has.
    EXPECT_EQ(Stored("Option\\Market", "Select"), std::to_string(static_cast<int>(0x801370D3u)));
    EXPECT_EQ(Stored("Option\\Auto", "Mode"), "2");
    EXPECT_EQ(Stored("Option\\Update", "Sound"), "1");
    EXPECT_EQ(Stored("Option\\Chart", "WeeklyMode"), "1");
    EXPECT_EQ(Stored("Option\\Alarm", "Ratio2"), "15");
    EXPECT_EQ(Stored("Option\\Internet", "ProxyName"), "proxy");
    EXPECT_EQ(Stored("Option\\Link", "Chart2"), "1");
    EXPECT_EQ(Stored("Option\\Calc", "Cut"), "10");
    EXPECT_EQ(effects_.log.front(), "arm time=15 sleep=550");
    EXPECT_TRUE(messages_.shown.empty());

    // No wizard at the next start.
    int opened = 0;
    // Should a wizard open after all, this counts it and cancels it, so the test fails instead of
    // waiting in a modal loop.
    OnNextModal(
        [&](wxDialog* dialog) {
            ++opened;
            dialog->EndModal(wxID_CANCEL);
        },
        5);
    EXPECT_FALSE(RunFirstStartWizard(nullptr, effects_, reg_));
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(opened, 0);
}

TEST_F(Options, WizardChecksOnNextAndCancelWritesNoPage) {
    std::string calcNext;
    bool backOnWelcome = true;
    int pageAfterVeto = -1;
    OnNextModal([&](wxDialog* dialog) {
        auto* wizard = static_cast<CDlgWizard*>(dialog);
        Press(dialog, wxID_FORWARD);  // File
        Press(dialog, wxID_FORWARD);  // Timer
        // One below the lower limit of 100, so Next must stay on this page; 700 below then lets
        // the walk go on.
        Type(wizard->Page(1), optid::kSleep, "99");
        Press(dialog, wxID_FORWARD);  // refused
        pageAfterVeto = wizard->GetCurrentPage() == wizard->OptionPage(1) ? 1 : -1;
        Type(wizard->Page(1), optid::kSleep, "700");
        // Pages 2 to 7 take six presses and the end page the seventh.
        for (int i = 0; i < 7; ++i) Press(dialog, wxID_FORWARD);  // to the end page
        EXPECT_EQ(wizard->GetCurrentPage(), wizard->EndPage());
        Press(dialog, wxID_BACKWARD);
        calcNext = Label(dialog, wxID_FORWARD);
        // Seven presses go from page 7 back to page 0, and the eighth reaches the welcome page,
        // where Back is disabled.
        for (int i = 0; i < 8; ++i) Press(dialog, wxID_BACKWARD);
        EXPECT_EQ(wizard->GetCurrentPage(), wizard->WelcomePage());
        backOnWelcome = dialog->FindWindow(wxID_BACKWARD)->IsEnabled();
        Press(dialog, wxID_CANCEL);
    });
    // True means that the wizard was shown, not that it was finished: the cancelled run returns it
    // as well.
    EXPECT_TRUE(RunFirstStartWizard(nullptr, effects_, reg_));
    EXPECT_EQ(pageAfterVeto, 1);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "100 から 2000 までの整数を入力してください。");
    EXPECT_EQ(calcNext, "次へ(&N) >");
    EXPECT_FALSE(backOnWelcome);
    EXPECT_EQ(reg_.GetWizard(0), 0);
    // 700 passed the check on Next, yet 550 stays: passing a page checks it, and saving waits for
    // Finish.
    EXPECT_EQ(Stored("Option\\Stock", "Sleep"), "550");  // read, never saved
    EXPECT_EQ(Stored("Option\\Market", "Select"), std::to_string(static_cast<int>(0x801373DFu)));
    EXPECT_TRUE(effects_.log.empty());
}

// Every page of the sheet and the wizard's first and last pages render; MIREL_PREVIEW_DIR keeps
// the pictures.
TEST_F(Options, PreviewsRenderEveryPage) {
    const char* keep = std::getenv("MIREL_PREVIEW_DIR");
    const std::string folder = keep != nullptr ? keep : home_.Path("png");
    std::filesystem::create_directories(folder);
    // Twenty rounds of event handling with 5 ms pauses give the window time to lay out and paint
    // before it is captured. The size limit then rejects a nearly empty picture.
    auto render = [&](wxWindow* window, const std::string& name) {
        for (int i = 0; i < 20; ++i) {
            wxTheApp->ProcessPendingEvents();
            wxYield();
            wxMilliSleep(5);
        }
        const std::string path = folder + "/" + name + ".png";
        EXPECT_TRUE(RenderWindowToPng(window, path)) << name;
        EXPECT_GT(std::filesystem::file_size(path), 2000u) << name;
        window->Destroy();
    };
    for (int page = 0; page < kOptionPageCount; ++page)
        render(ShowOptionsSheetPreview(reg_, effects_, page), "options-" + std::to_string(page));
    render(ShowWizardPreview(reg_, effects_, false), "wizard-first");
    render(ShowWizardPreview(reg_, effects_, true), "wizard-last");
}

// The wizard of the real start-up reaches the notified-stocks window as the options sheet does:
// its pop-up and sound switched off there hold for the rest of the session.
TEST(OptionsAtStart, TheWizardsNotificationChoicesReachTheNotifiedStocksWindow) {
    guitest::AppHarness harness;
    harness.wizard = true;
    bool popupBefore = false;
    // The wizard runs inside Start, so the hook that drives it must be set beforehand.
    harness.beforeInit = [&] {
        OnNextModal([&](wxDialog* dialog) {
            auto* wizard = static_cast<CDlgWizard*>(dialog);
            CMainFrame* frame = dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow());
            // Without a frame this stays false and the later check fails, so the test also
            // requires the main window to exist while the wizard is open.
            if (frame != nullptr) popupBefore = frame->Extract()->Model().Popup();
            for (int i = 0; i < 6; ++i) Press(dialog, wxID_FORWARD);  // to the alarm page
            for (int id : {optid::kPopup, optid::kAlarmSound}) {
                auto* box = dynamic_cast<wxCheckBox*>(wizard->Page(4)->FindWindow(id));
                ASSERT_NE(box, nullptr) << id;
                box->SetValue(false);
                // SetValue sends no event, so the toggle is sent by hand, with 0 as the unchecked
                // state that handlers read from it.
                wxCommandEvent toggled(wxEVT_CHECKBOX, id);
                toggled.SetEventObject(box);
                toggled.SetInt(0);
                box->ProcessWindowEvent(toggled);
            }
            // With the six presses above this makes ten, the full walk: nine to the end page and
            // one to finish.
            for (int i = 0; i < 4; ++i) Press(dialog, wxID_FORWARD);  // Finish
        });
    };
    ASSERT_TRUE(harness.Start());
    ASSERT_NE(harness.Frame(), nullptr);
    EXPECT_TRUE(popupBefore);
    // The stored value and the live window's model are checked separately, since saving alone
    // would not change a window created before the wizard ended.
    EXPECT_EQ(harness.Dword("Option\\Alarm", "Popup"), 0u);
    EXPECT_FALSE(harness.Frame()->Extract()->Model().Popup());
    EXPECT_FALSE(harness.Frame()->Extract()->Model().Sound());
    harness.CloseForced();
}
