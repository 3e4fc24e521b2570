#include "views/FormButton.h"

#include "doc/AppFlags.h"
#include "doc/QuoDoc.h"
#include "gui/ImageCache.h"
#include "gui/TabCtrl.h"

namespace {

constexpr int kInfoTabImage = 766;
constexpr int kEventTabImage = 767;

}  // namespace

CWinFormButton::CWinFormButton(wxWindow* parent, CQuoDoc& doc, CUiBridge* bridge)
    : CTabPane(parent), doc_(doc) {
    form_ = new CWinFormView(this, doc_, bridge);
    MakeTabStrip({form_}, [](int size) {
        return std::vector<wxBitmap>{LoadIconResource(kInfoTabImage, size),
                                     LoadIconResource(kEventTabImage, size)};
    });
    TabStrip()->SetKeyHook([this](wxKeyEvent& e) { return OnStripKey(e); });
    TabStrip()->Bind(EVT_WINTAB_CHANGED, &CWinFormButton::OnTabChanged, this);

    ListTab info;
    info.image = 0;
    info.caption = "銘柄情報";
    info.toolTip = "銘柄情報";
    ListTab events;
    events.sheet = 1;
    events.image = 1;
    events.caption = "イベント";
    events.toolTip = "イベント";
    TabStrip()->InsertItem(info);
    TabStrip()->InsertItem(events);
    TabStrip()->SetCurSel(form_->Page());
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
    TabStrip()->SetCurSel(page);
    TabStrip()->Refresh();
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

CWinFormButton* CreateFormPane(wxWindow* parent, CQuoDoc& doc, CUiBridge* bridge) {
    return new CWinFormButton(parent, doc, bridge);
}
