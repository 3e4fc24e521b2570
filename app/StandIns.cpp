// Temporary: removed when the pieces land
//
// Minimal definitions of what the shell calls of the pieces built beside it, so that the
// program links and runs until they arrive. Nothing here is meant to last.
#include <wx/aui/aui.h>
#include <wx/wx.h>

#include "app/AboutDlg.h"
#include "app/ImageCache.h"
#include "app/PlatformGlue.h"
#include "app/Splash.h"
#include "app/StatusBar.h"
#include "app/ToolBar.h"
#include "app/UiFont.h"
#include "app/core/AutoUpdateTicker.h"
#include "app/core/DataMigration.h"
#include "app/core/FetchTimeouts.h"
#include "app/core/FrameTitles.h"
#include "app/core/QuoDoc.h"
#include "app/core/UiBridge.h"
#include "app/core/VersionNotice.h"
#include "data/settings/RegData.h"
#include "dialogs/DlgAccept.h"
#include "dialogs/DlgBase.h"

// ---- CQuoDoc ----
namespace {
// A plain pointer without ownership. The document's destructor does not clear it, so whoever set
// it must pass null to SetActiveQuoDoc before that document is destroyed.
CQuoDoc* activeDoc = nullptr;
}
CQuoDoc* GetActiveQuoDoc() {
    return activeDoc;
}
void SetActiveQuoDoc(CQuoDoc* doc) {
    activeDoc = doc;
}
CQuoDoc::CQuoDoc(CRegData& settings) : data_(settings) {}
CQuoDoc::~CQuoDoc() = default;
bool CQuoDoc::OnNewDocument() {
    return data_.Start();
}
void CQuoDoc::LoadHistoryAndPortfolio() {
    data_.LoadHistoryAndPortfolio();
}
// The order matters: updates are cancelled, the workers are waited for, and only then is the data
// saved and closed, so no worker is still running while the store shuts down. If the wait fails,
// kWorkersStuck is returned with the data neither saved nor closed.
CQuoDoc::CloseResult CQuoDoc::OnCloseDocument() {
    engine_->CancelUpdate();
    if (!engine_->WaitForWorkers(kWorkerJoinBound)) return CloseResult::kWorkersStuck;
    data_.Save(false);
    data_.Close();
    return CloseResult::kClosed;
}
bool CQuoDoc::SaveDataFiles(bool force) {
    return data_.Save(force);
}
void CQuoDoc::SetTabPane(TabPane, ITabPane*) {}
// Null puts the built-in null engine back, so engine_ can be called without a test, as
// OnCloseDocument does. The document keeps just the pointer: an engine must stay alive until it is
// replaced here.
void CQuoDoc::SetUpdateEngine(IUpdateEngine* engine) {
    engine_ = engine ? engine : &nullEngine_;
}
void CQuoDoc::SetTabButtonSize(int) {}

// ---- Headless pieces ----
CFrameTitles::CFrameTitles(int layout, bool developer) : layout_(layout), developer_(developer) {}
ProgressView CFrameTitles::Started(int) {
    return {};
}
ProgressView CFrameTitles::Progress(int, int, int, int) {
    return {};
}
ProgressView CFrameTitles::Finished(int, int, int, int) {
    return {};
}
// Minutes below 1 are raised to 1, which keeps IntervalMs from giving a zero or negative interval:
// 0 is stored as 1 and gives 60000 ms, while 5 gives 300000 ms.
void CAutoUpdateTicker::Arm(int mode, int target, int minutes) {
    mode_ = mode;
    target_ = target;
    minutes_ = minutes < 1 ? 1 : minutes;
}
// Answers kNone whatever the arguments and whatever Arm stored, so no tick starts an update.
CAutoUpdateTicker::Action CAutoUpdateTicker::Tick(int, int, int) {
    return Action::kNone;
}
int CAutoUpdateTicker::IntervalMs() const {
    return minutes_ * 60000;
}
CFetchTimeouts::CFetchTimeouts(ITimerService& timers, IUpdateEngine* const& engine)
    : timers_(timers), engine_(engine) {}
void CFetchTimeouts::Arm(int, int) {}
void CFetchTimeouts::Kill(int) {}
void CFetchTimeouts::OnTimer(int, int) {}
void NoticeNewVersion(CAppFlags&, CRegData&, IUpdateEngine&, bool, const std::function<void()>&) {}
// Reports kDataVersion without reading or changing the settings.
int MigrateDataVersion(CRegData&) {
    return kDataVersion;
}
struct CUiBridge::State {};
CUiBridge::CUiBridge(PostToUi post) : post_(std::move(post)) {}
CUiBridge::~CUiBridge() = default;
void CUiBridge::SetReceiver(Target, IUpdateReceiver*) {}
void CUiBridge::SetFrame(IMainFrame*) {}

// ---- Bars, splash, pictures, font ----
CWinToolBar::CWinToolBar(wxFrame* frame, wxAuiManager& manager, CRegData&)
    : wxAuiToolBar(frame, wxID_ANY) {
    AddLabel(wxID_ANY, wxString::FromUTF8("tool bar"), 80);
    // Realize lays out the tools added so far, so it follows AddLabel and comes before the manager
    // takes the bar as a pane.
    Realize();
    manager.AddPane(this, wxAuiPaneInfo().Name(wxString::FromUTF8("toolbar")).ToolbarPane().Top());
}
CWinToolBar::~CWinToolBar() = default;
void CWinToolBar::SetSize(int) {}
void CWinToolBar::ApplySizes(int) {}
void CWinToolBar::SaveState(CRegData&) {}

CWinStatusBar::CWinStatusBar(wxWindow* parent) : wxStatusBar(parent) {
    // The count equals kPanes in app/StatusBar.h. SetMessage writes to field 0, which has to exist
    // by then.
    SetFieldsCount(7);
}
CWinStatusBar::~CWinStatusBar() = default;
void CWinStatusBar::StartQuoteProgress(int) {}
void CWinStatusBar::StartChartProgress() {}
void CWinStatusBar::SetQuoteProgress(int, int) {}
void CWinStatusBar::SetChartProgress(int, int) {}
void CWinStatusBar::EndQuoteProgress() {}
void CWinStatusBar::EndChartProgress() {}
void CWinStatusBar::UpdateColorIcons() {}
void CWinStatusBar::ShowCounts(const ListRowCounts*, int) {}
void CWinStatusBar::SetMessage(const wxString& text) {
    SetStatusText(text, 0);
}

// The splash holds its picture in a unique_ptr, whose deletion needs a complete type. This empty
// class provides one for the defaulted destructor below.
class CDIB {};
class CWinSplash::Frame : public wxWindow {};
CWinSplash::CWinSplash() = default;
CWinSplash::~CWinSplash() = default;
// False tells the caller that nothing is shown; window_ stays null, which agrees with Window().
bool CWinSplash::Create(wxWindow*, int) {
    return false;
}
void CWinSplash::Close() {}
wxWindow* CWinSplash::Window() const {
    return nullptr;
}

void CImageCache::Load() {}
// The result is a reference, so it has to name an object that outlives the call; wx's global null
// bitmap does. It fails IsOk(), which callers need to test before drawing.
const wxBitmap& CImageCache::At(int) const {
    return wxNullBitmap;
}
wxBitmap CImageCache::ByResource(int) const {
    return wxBitmap();
}
wxIcon CImageCache::TitleIcon(bool) const {
    return wxIcon();
}
CImageCache& TheImageCache() {
    // Built at the first call and kept until the program exits, so references to it stay valid
    // between calls.
    static CImageCache cache;
    return cache;
}

int UiFontChoice() {
    return 1;
}
bool CreateUiFont(int) {
    return true;
}
// A stock font of wx, usable only once wx has been initialised.
const wxFont& TheUiFont() {
    return *wxNORMAL_FONT;
}

// ---- Dialogs ----
CDlgMeiryo::CDlgMeiryo(wxWindow* parent, wxWindowID id, const wxString& caption)
    : wxDialog(parent, id, caption) {}
void CDlgMeiryo::InitDialog() {}
CAboutDlg::CAboutDlg(wxWindow* parent)
    : CDlgMeiryo(parent, wxID_ANY, wxString::FromUTF8("【ミレル】のバージョン情報")) {}
CDlgAccept::CDlgAccept(wxWindow* parent, CRegData&)
    : CDlgMeiryo(parent, wxID_ANY, wxString::FromUTF8("terms")) {}
// Answers true without opening CDlgAccept or touching the settings.
bool AskTermsOfUse(CRegData&) {
    return true;
}

// ---- Platform ----
struct CRaiseListener::Impl {};
// Leaves impl_ null, which is fine as long as Start does not use it. Impl is still defined above
// because destroying the unique_ptr needs the complete type.
CRaiseListener::CRaiseListener() = default;
CRaiseListener::~CRaiseListener() = default;
// The callback is dropped and will not run; false reports that nothing is listening.
bool CRaiseListener::Start(std::function<void()>) {
    return false;
}
// The same answer as when no running instance replies, so a second start is not told of the first.
bool AskRunningInstanceToRaise() {
    return false;
}
bool OpenBrowserUrl(const std::string&) {
    return false;
}
