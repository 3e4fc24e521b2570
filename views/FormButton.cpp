#include "views/FormButton.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/settings.h>

#include "app/ImageCache.h"
#include "app/core/AppFlags.h"
#include "app/core/QuoDoc.h"
#include "data/settings/RegData.h"
#include "views/TabCtrl.h"

namespace {

constexpr int kInfoTabImage = 766;
constexpr int kEventTabImage = 767;

}  // namespace

CWinFormButton::CWinFormButton(wxWindow* parent, CQuoDoc& doc, CUiBridge* bridge)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
      doc_(doc) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    form_ = new CWinFormView(this, doc_, bridge);
    tabs_ = new CWinTabCtrl(this, 1);
    tabs_->SetImageLoader([](int size) {
        return std::vector<wxBitmap>{LoadIconResource(kInfoTabImage, size),
                                     LoadIconResource(kEventTabImage, size)};
    });
    tabs_->SetKeyHook([this](wxKeyEvent& e) { return OnStripKey(e); });
    tabs_->Bind(EVT_WINTAB_CHANGED, &CWinFormButton::OnTabChanged, this);
    Bind(wxEVT_SIZE, &CWinFormButton::OnSize, this);
    Bind(wxEVT_PAINT, &CWinFormButton::OnPaint, this);

    tabSize_ = std::clamp(TheRegData().GetTabCtrlDisp(1), 1, 5);
    tabs_->SetTabSize(tabSize_);
    ListTab info;
    info.image = 0;
    info.caption = "銘柄情報";
    info.toolTip = "銘柄情報";
    ListTab events;
    events.sheet = 1;
    events.image = 1;
    events.caption = "イベント";
    events.toolTip = "イベント";
    tabs_->InsertItem(info);
    tabs_->InsertItem(events);
    tabs_->SetCurSel(form_->Page());
    doc_.SetTabPane(CQuoDoc::TabPane::kForm, this);
}

CWinFormButton::~CWinFormButton() {
    doc_.SetTabPane(CQuoDoc::TabPane::kForm, nullptr);
}

void CWinFormButton::SetNeighbours(const CWinFormView::Neighbours& n) {
    neighbours_ = n;
    form_->SetNeighbours(n);
}

void CWinFormButton::SetPage(int page) {
    page = page == 1 ? 1 : 0;
    tabs_->SetCurSel(page);
    tabs_->Refresh();
    form_->SetPage(page);
}

void CWinFormButton::OnTabChanged(wxCommandEvent& event) {
    form_->SetPage(event.GetInt() == 1 ? 1 : 0);
}

bool CWinFormButton::OnStripKey(wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_TAB) return false;
    if (event.ControlDown()) {
        // Either way there is one other page.
        SetPage(form_->Page() == 1 ? 0 : 1);
    } else if (event.ShiftDown()) {
        if (neighbours_.focusPropertiesOrChart) neighbours_.focusPropertiesOrChart();
    } else if (neighbours_.focusTreeOrFind) {
        neighbours_.focusTreeOrFind();
    }
    return true;
}

void CWinFormButton::SetTabSize(int step) {
    tabSize_ = std::clamp(step, 1, 5);
    tabs_->SetTabSize(tabSize_);
    wxSizeEvent size(GetClientSize());
    size.SetEventObject(this);
    OnSize(size);
}

int CWinFormButton::TabRowHeight() const {
    return TabStripHeight(*tabs_, tabSize_);
}

void CWinFormButton::OnSize(wxSizeEvent&) {
    LayOutTabPane(*this, *tabs_, tabSize_, {form_});
}

void CWinFormButton::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    PaintTabPaneSeparator(*this, dc, TabRowHeight());
}

CWinFormButton* CreateFormPane(wxWindow* parent, CQuoDoc& doc, CUiBridge* bridge) {
    return new CWinFormButton(parent, doc, bridge);
}
