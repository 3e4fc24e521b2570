/*
 * Joins the chart bar, the chart view and the tab strip in one pane and keeps them in step. A tab
 * click reaches CChartTabs through OnTabChanged, and the callback given to CChartTabs moves the
 * strip's selection. The view is built before the tabs, which work on its model; registration with
 * that model and the document comes last, and the destructor takes both back.
 */
#include "chart/WinChartButton.h"

#include <algorithm>

#include "chart/WinChartBar.h"
#include "data/settings/RegData.h"
#include "doc/QuoDoc.h"
#include "gui/ImageCache.h"

namespace {

// The tab pictures: resource 800 + the tab's image index (0 and 5 are not used).
constexpr int kFirstTabPicture = 800;
constexpr int kTabPictures = 7;

}  // namespace

CWinChartButton::CWinChartButton(wxWindow* parent, CQuoDoc& doc, CRegData& settings,
                                 CUiBridge* bridge)
    : CTabPane(parent), doc_(doc), settings_(settings) {
    SetName(wxString::FromUTF8("VelmarChartButton"));
    bar_ = new CWinChartBar(this, settings_);
    view_ = new CWinChartView(this, &doc_, settings_, bridge);
    bar_->SetFocusTarget([this] { view_->SetFocus(); });
    bar_->BuildButtons(settings_.GetBar() != 0);
    tabs_ = std::make_unique<CChartTabs>(view_->Model(), settings_, [this](int tab) {
        TabStrip()->SetCurSel(tab);
        TabStrip()->Refresh(false);
    });
    MakeTabStrip({view_}, [](int size) {
        std::vector<wxBitmap> pictures;
        // The unused 0 and 5 are loaded too, so that an image index is also the place in the list:
        // image 6 is resource 806.
        for (int i = 0; i < kTabPictures; ++i)
            pictures.push_back(LoadIconResource(kFirstTabPicture + i, size));
        return pictures;
    });
    TabStrip()->SetKeyHook([this](wxKeyEvent& e) { return OnStripKey(e); });
    TabStrip()->Bind(EVT_WINTAB_CHANGED, &CWinChartButton::OnTabChanged, this);
    for (const ChartTab& t : ChartTabTable()) {
        ListTab tab;
        tab.sheet = static_cast<uint32_t>(t.parameter);
        tab.image = t.image;
        tab.caption = t.caption;
        tab.toolTip = t.toolTip;
        TabStrip()->InsertItem(tab);
    }
    TabStrip()->SetCurSel(tabs_->Current());
    view_->Model().SetTabView(this);
    doc_.SetTabPane(CQuoDoc::TabPane::kChart, this);
}

// The view is a child window that the base destructor deletes after this body, so its model can
// still be unhooked here.
CWinChartButton::~CWinChartButton() {
    tabs_->Store();
    doc_.SetTabPane(CQuoDoc::TabPane::kChart, nullptr);
    view_->Model().SetTabView(nullptr);
}

void CWinChartButton::SetNeighbours(const CWinChartView::Neighbours& n) {
    neighbours_ = n;
    view_->SetNeighbours(n);
}

void CWinChartButton::InitialUpdate() {
    view_->InitialUpdate();
    tabs_->InitialUpdate();
}

// Labels can change the bar's best height, so the body is laid out again at once, without the tab
// row.
void CWinChartButton::SetChartBarText() {
    bar_->BuildButtons(settings_.GetBar() != 0);
    const wxSize client = GetClientSize();
    LayoutBody(client.GetWidth(), std::max(0, client.GetHeight() - TabRowHeight()));
}

void CWinChartButton::CheckLineTypeButton(int lineType) {
    bar_->CheckLineTypeButton(lineType);
}

void CWinChartButton::CheckEventButton() {
    bar_->CheckEventButton(view_->Model().EventMode() != 0);
}

// The bar gets its height first and the view the rest: of 300 with a bar of 28 the view gets 272,
// of 20 it gets 0.
void CWinChartButton::LayoutBody(int width, int height) {
    const int barHeight = std::min(height, bar_->GetBestSize().GetHeight());
    bar_->SetSize(0, 0, width, barHeight);
    view_->SetSize(0, barHeight, width, std::max(0, height - barHeight));
}

void CWinChartButton::OnTabChanged(wxCommandEvent& event) {
    tabs_->ApplyTab(event.GetInt());
}

// Returns true for every Tab press, even when the neighbour's function is unset. Ctrl is tested
// before Shift, so Ctrl+Shift+Tab steps back a tab and does not go to the list.
bool CWinChartButton::OnStripKey(wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_TAB) return false;
    if (event.ControlDown()) {
        event.ShiftDown() ? tabs_->PrevTab() : tabs_->NextTab();
    } else if (event.ShiftDown()) {
        if (neighbours_.focusList) neighbours_.focusList();
    } else if (neighbours_.focusForm) {
        neighbours_.focusForm();
    }
    return true;
}
