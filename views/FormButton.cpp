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

// The least height of the tab row of a size step (step 1 by the DPI flags).
int LeastTabRow(int step) {
    switch (step) {
        case 2:
            return 21;
        case 3:
            return 27;
        case 4:
            return 31;
        case 5:
            return 42;
        default: {
            const unsigned flags = TheAppFlags().Get();
            if (flags & appflag::kDpi192) return 42;
            if (flags & appflag::kDpi144) return 31;
            if (flags & appflag::kDpi120) return 27;
            return 21;
        }
    }
}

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
    return std::max(tabs_->RowHeight() - 3, LeastTabRow(tabSize_));
}

void CWinFormButton::OnSize(wxSizeEvent&) {
    const wxSize client = GetClientSize();
    const int height = TabRowHeight();
    form_->SetSize(0, 0, client.GetWidth(), std::max(0, client.GetHeight() - height));
    tabs_->SetSize(0, client.GetHeight() - height + 1, client.GetWidth(), height);
    Refresh(false);
}

void CWinFormButton::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize client = GetClientSize();
    // The shadow line between the form and the strip.
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    const int y = client.GetHeight() - TabRowHeight();
    dc.DrawLine(0, y, client.GetWidth(), y);
}

CWinFormButton* CreateFormPane(wxWindow* parent, CQuoDoc& doc, CUiBridge* bridge) {
    return new CWinFormButton(parent, doc, bridge);
}
