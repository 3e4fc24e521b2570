#pragma once

#include <functional>
#include <memory>
#include <string>

#include <wx/snglinst.h>
#include <wx/weakref.h>
#include <wx/wx.h>

#include "app/Splash.h"
#include "data/settings/RegData.h"
#include "gui/FontConfigLoad.h"

class CGuiBridge;
class CMainFrame;
class CQuoDoc;
class CRaiseListener;
class CUpdateEngine;
namespace plat {
class IMessageSink;
}

// The program's title with its version: "【ミレルv10.10】".
std::string MainBaseTitle();
// What start-up tells the user of a settings store that was damaged (moved aside as kept, a
// fresh one made) or could not be opened at all.
std::string SettingsDamagedText(const std::string& file, const std::string& kept);
std::string SettingsUnopenedText(const std::string& file);

// The application object. It holds the program's one settings store and, while the program
// runs, the document, the main window and the bridge the workers reach the windows by. OnInit
// is the whole start-up, in order; OnExit releases what it took.
class CVelmarApp : public wxApp {
public:
    CVelmarApp();
    ~CVelmarApp() override;

    bool OnInit() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;
    // Left to right once the Japanese locale is in force, as Japanese is written: wx would find
    // the same in its table of every language, which it builds for the question (12 M
    // instructions at start). Before, or without that locale, wx's own answer.
    wxLayoutDirection GetLayoutDirection() const override;

    // The settings store; the data layer reaches the same object through TheRegData().
    CRegData& RegData() { return regData_; }
    CQuoDoc* Document() const { return doc_.get(); }
    CMainFrame* MainFrame() const { return frame_.get(); }
    // The online update the document runs (null before the document has started).
    CUpdateEngine* UpdateEngine() const { return engine_.get(); }

    // True once start-up ended on purpose without an error (another instance runs, the terms
    // were declined): the process exits with 0.
    static bool QuietEnd();

    // ---- Seams for tests (set before OnInit) ----
    // Shows the terms of use; false when declined.
    void SetTermsAsker(std::function<bool(CRegData&)> ask) { askTerms_ = std::move(ask); }
    // Tests and the screenshot program start without the first-start wizard.
    void SetWizardAllowed(bool allowed) { wizardAllowed_ = allowed; }
    // The sink that shows messages on the UI thread (default: real message boxes).
    void SetUiMessageSink(plat::IMessageSink* sink) { uiSink_ = sink; }
    void SetSplashAllowed(bool allowed) { splashAllowed_ = allowed; }

private:
    bool Fail(bool quiet);
    void Release();
    // Where the first-start wizard runs once it is built (System Wizard 0).
    void RunFirstStartWizard();

    bool japanese_ = false;  // UseJapaneseTexts put the Japanese locale in force
    // Started once the locale is set, waited for before the first font.
    CFontConfigLoad fontConfig_;
    CRegData regData_;
    std::unique_ptr<wxSingleInstanceChecker> checker_;
    std::unique_ptr<CRaiseListener> raiseListener_;
    std::unique_ptr<CGuiBridge> bridge_;
    std::unique_ptr<CQuoDoc> doc_;
    // Goes after the document's close has joined its workers, before the document and bridge.
    std::unique_ptr<CUpdateEngine> engine_;
    wxWeakRef<CMainFrame> frame_;
    CWinSplash splash_;
    bool resetRequested_ = false;
    bool splashAllowed_ = true;
    std::function<bool(CRegData&)> askTerms_;
    bool wizardAllowed_ = true;
    plat::IMessageSink* uiSink_ = nullptr;
};

wxDECLARE_APP(CVelmarApp);
