#include "app/VelmarApp.h"

#include <atomic>
#include <cstdio>

#include <wx/cmdline.h>

#include "app/CommandHandlers.h"
#include "app/GuiBridge.h"
#include "app/MainFrame.h"
#include "app/PlatformGlue.h"
#include "app/UpdateWiring.h"
#include "data/DataMigration.h"
#include "data/common/MessageBox.h"
#include "dialogs/DlgAccept.h"
#include "dialogs/DlgWizard.h"
#include "dialogs/core/OptionsEffects.h"
#include "doc/AppFlags.h"
#include "doc/QuoDoc.h"
#include "gui/DragData.h"
#include "gui/ImageCache.h"
#include "gui/InputMethod.h"
#include "gui/JapaneseTexts.h"
#include "gui/KeptStyleRenderer.h"
#include "gui/PictureCache.h"
#include "gui/UiFont.h"
#include "platform/Hive.h"
#include "platform/InstanceSocket.h"
#include "platform/gui/KeyStateWx.h"
#include "update/UpdateEngine.h"

namespace {

const char kInitFailed[] = "初期化に失敗しました";
constexpr int kSplashBitmap = 301;

std::atomic<bool> quietEnd{false};

// The screen's horizontal density, which sizes the images, bars and dialogs.
int ScreenDpi() {
    wxScreenDC dc;
    const int dpi = dc.GetPPI().x;
    return dpi > 0 ? dpi : 96;
}

}  // namespace

std::string SettingsDamagedText(const std::string& file, const std::string& kept) {
    return "設定ファイル " + file + " が壊れていたため、新しい設定で起動します。\n元のファイルは " +
           kept + " に残しました。";
}

std::string SettingsUnopenedText(const std::string& file) {
    return "設定ファイル " + file + " を開けませんでした。設定は保存されません。";
}

// "【ミレルv10.10】" for version 10.10: the version is the project's (CMakeLists.txt).
std::string MainBaseTitle() {
    char title[64];
    std::snprintf(title, sizeof title, "【ミレルv%d.%.2d】", MIREL_VERSION_MAJOR,
                  MIREL_VERSION_MINOR);
    return title;
}

CVelmarApp::CVelmarApp() : askTerms_(AskTermsOfUse) {
    RegisterRegData(&regData_);
    // The chart view asks whether a selection is being extended.
    plat::SetKeyState(&plat::TheWxKeyState());
}

CVelmarApp::~CVelmarApp() {
    Release();
    plat::SetKeyState(nullptr);
    RegisterRegData(nullptr);
}

bool CVelmarApp::QuietEnd() {
    return quietEnd.load();
}

void CVelmarApp::OnInitCmdLine(wxCmdLineParser& parser) {
    wxApp::OnInitCmdLine(parser);
    parser.AddSwitch(wxString(), wxString::FromUTF8("reset"),
                     wxString::FromUTF8("reset the data folder files at start-up"));
}

bool CVelmarApp::OnCmdLineParsed(wxCmdLineParser& parser) {
    resetRequested_ = parser.Found(wxString::FromUTF8("reset"));
    return wxApp::OnCmdLineParsed(parser);
}

wxLayoutDirection CVelmarApp::GetLayoutDirection() const {
    return japanese_ ? wxLayout_LeftToRight : wxApp::GetLayoutDirection();
}

bool CVelmarApp::OnInit() {
    quietEnd = false;
    if (!wxApp::OnInit()) return false;
    japanese_ = UseJapaneseTexts();
    // Fontconfig loads beside the toolkit's settings and theme (read by the input method's
    // choice), instead of at the first font while this thread waits. It starts after the
    // locale is set: nothing changes the locale while it loads.
    fontConfig_.Start();
    ChooseInputMethod();
    UseKeptStyleRenderer();
    // Before anything may make a font (a message box, the screen's density): the toolkit's
    // fonts find fontconfig loaded instead of loading it a second time.
    fontConfig_.Wait();
    // libcurl is loaded and set up by the first fetch (update/CurlLibrary.h), once per process
    // whichever thread fetches first.

    // One instance per user: a second one asks the first to come to the front and ends.
    checker_ = std::make_unique<wxSingleInstanceChecker>();
    if (checker_->Create(wxString::FromUTF8(plat::SingleInstanceName())) &&
        checker_->IsAnotherRunning()) {
        AskRunningInstanceToRaise();
        return Fail(true);
    }
    raiseListener_ = std::make_unique<CRaiseListener>();
    raiseListener_->Start([this] {
        CGuiBridge::PostToUi([this] {
            if (frame_) frame_->RaiseFromOtherInstance();
        });
    });
    bridge_ = std::make_unique<CGuiBridge>(uiSink_);

    // The settings, and the flags that depend on the screen and on them. A damaged settings
    // store has been moved aside and a fresh one made: the user hears where the old one is,
    // once, instead of meeting a first start without a word.
    const bool settingsOpen = regData_.Open(kProductKey) != 0;
    for (plat::HiveRoot root : {plat::HiveRoot::User, plat::HiveRoot::Machine}) {
        plat::Hive& hive = plat::Hive::Get(root);
        if (const std::optional<std::string> kept = hive.TakeDamageNotice())
            MessageBoxOk(SettingsDamagedText(hive.FilePath(), *kept));
    }
    if (!settingsOpen)
        MessageBoxOk(SettingsUnopenedText(plat::Hive::Get(plat::HiveRoot::User).FilePath()));
    TheAppFlags().InitAtStart(ScreenDpi(), regData_.GetUseHash());
    // The quote store opens with the document, in the data folder in use.

    if (!CreateUiFont(UiFontChoice())) {
        MessageBoxOk(kInitFailed);
        return Fail(false);
    }
    const bool developer = TheAppFlags().Has(appflag::kDeveloper);
    if (splashAllowed_ && !developer && regData_.GetSplash() != 0)
        splash_.Create(nullptr, kSplashBitmap);
    TheImageCache().Load();
    MigrateDataVersion(regData_);

    // The document and the main window; the data loads on a worker while the window is built,
    // before it first shows.
    doc_ = std::make_unique<CQuoDoc>(regData_);
    SetActiveQuoDoc(doc_.get());
    // The data reset is offered when Ctrl is held now (X11) or --reset was given.
    doc_->SetResetRequested(resetRequested_);
    doc_->SetCtrlHeldTest([] { return wxGetKeyState(WXK_CONTROL); });
    auto* frame = new CMainFrame(regData_, *doc_, &bridge_->Ui(), MainBaseTitle());
    frame_ = frame;
    frame->SetClosingHook([this] {
        if (bridge_) bridge_->Messages().Cancel();
    });
    SetTopWindow(frame);
    doc_->BeginNewDocument();
    const bool built = frame->Build();
    // Always: the data's start ends before anything else may reach the data or the document
    // go.
    const bool loaded = doc_->FinishNewDocument();
    if (!built || !loaded) {
        splash_.Close();
        MessageBoxOk(kInitFailed);
        return Fail(false);
    }
    // The online update replaces the null engine once the data has loaded.
    engine_ = MakeProgramUpdateEngine(*doc_, *frame, bridge_->Ui());
    doc_->SetUpdateEngine(engine_.get());
    frame->InitialUpdate();
    frame->ActivateFirst();
    splash_.Close();

    // The terms of use, asked until accepted; declining ends the program.
    if (!askTerms_(regData_)) {
        frame->ForceClose();
        return Fail(true);
    }
    RunFirstStartWizard();
    RegisterDragFormats();
    // From here on a confirmed change is written at once, not at the next save.
    doc_->EnableAutoSave(&CGuiBridge::PostToUi);

    InstallCloseSignalHandlers([this] {
        if (frame_) frame_->ForceClose();
    });
    return true;
}

void CVelmarApp::RunFirstStartWizard() {
    if (!wizardAllowed_) return;
    // Runs only while System Wizard is 0; its result does not matter.
    CDocOptionsEffects effects(doc_.get(), frame_);
    if (frame_ && frame_->Commands()) frame_->Commands()->WireOptionsEffects(effects);
    ::RunFirstStartWizard(nullptr, effects, regData_);
}

bool CVelmarApp::Fail(bool quiet) {
    quietEnd = quiet;
    // wx runs no OnExit after a failed OnInit: release here what start-up took.
    if (frame_) {
        frame_->DetachDocument();
        frame_->Destroy();
    }
    Release();
    return false;
}

int CVelmarApp::OnExit() {
    ThePictureCache().SaveIfChanged();  // what was decoded since the last idle
    Release();
    return wxApp::OnExit();
}

void CVelmarApp::Release() {
    InstallCloseSignalHandlers(nullptr);
    splash_.Close();
    if (frame_) frame_->DetachDocument();
    SetActiveQuoDoc(nullptr);
    // Stops and joins what still runs (a close has done so already).
    if (doc_) doc_->SetUpdateEngine(nullptr);
    engine_.reset();
    doc_.reset();
    bridge_.reset();
    raiseListener_.reset();
    checker_.reset();
}
