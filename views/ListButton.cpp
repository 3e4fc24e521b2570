#include "views/ListButton.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "app/UiFont.h"
#include "app/core/AppFlags.h"
#include "app/core/QuoDoc.h"
#include "app/core/UiBridge.h"
#include "data/settings/RegData.h"
#include "views/ListImages.h"
#include "views/ListPeers.h"
#include "views/ListView.h"

namespace {

IListPeers& NoPeers() {
    static IListPeers none;
    return none;
}

}  // namespace

CWinListButton::CWinListButton(wxWindow* parent, CQuoDoc& doc, IListPeers* peers)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
      doc_(doc),
      peers_(peers ? peers : &NoPeers()) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    list_ = new CWinListView(this, doc_, sheets_, peers);
    list_->SetSheetStepper([this](int delta) { delta < 0 ? PrevSheet() : NextSheet(); });
    list_->SetTabFiller([this](int kind, int folder) { FillTabs(kind, folder); });
    tabs_ = new CWinTabCtrl(this, 1);
    tabs_->SetImageLoader([](int size) { return LoadListTabImages(size); });
    tabs_->SetKeyHook([this](wxKeyEvent& e) { return OnStripKey(e); });
    tabs_->Bind(EVT_WINTAB_CHANGED, &CWinListButton::OnTabChanged, this);
    Bind(wxEVT_SIZE, &CWinListButton::OnSize, this);
    Bind(wxEVT_PAINT, &CWinListButton::OnPaint, this);

    // The stored size step; a strip without tabs shows one empty tab until a kind fills it.
    tabSize_ = std::clamp(TheRegData().GetTabCtrlDisp(1), 1, 5);
    tabs_->SetTabSize(tabSize_);
    if (tabs_->GetItemCount() == 0) {
        ListTab empty;
        empty.image = 0;
        tabs_->InsertItem(empty);
    }
    doc_.SetTabPane(CQuoDoc::TabPane::kList, this);
}

CWinListButton::~CWinListButton() {
    doc_.SetTabPane(CQuoDoc::TabPane::kList, nullptr);
}

void CWinListButton::SetPeers(IListPeers* peers) {
    peers_ = peers ? peers : &NoPeers();
    list_->SetPeers(peers);
}

void CWinListButton::FillTabs(int kind, int folder) {
    tabs_->Freeze();
    tabs_->DeleteAllItems();
    if (kind >= 0 && kind <= 9) {
        kind_ = kind;
        const ListTabStrip strip = sheets_.FillTabs(kind, folder);
        for (const ListTab& tab : strip.tabs) tabs_->InsertItem(tab);
        tabs_->SetCurSel(strip.selected);
    }
    tabs_->Thaw();
    tabs_->Refresh();
}

bool CWinListButton::SelectSheet(int kind, uint32_t sheet) {
    if (!sheets_.SelectSheet(kind, sheet)) return false;
    if (kind == kind_)
        SheetChanged();
    else
        ShowSheet();
    return true;
}

void CWinListButton::NextSheet() {
    if (kind_ >= 0 && sheets_.NextSheet(kind_)) SheetChanged();
}

void CWinListButton::PrevSheet() {
    if (kind_ >= 0 && sheets_.PrevSheet(kind_)) SheetChanged();
}

void CWinListButton::SheetChanged() {
    const uint32_t sheet = sheets_.RememberedSheet(kind_);
    for (int i = 0; i < tabs_->GetItemCount(); ++i)
        if (tabs_->GetItem(i).sheet == sheet) tabs_->SetCurSel(i);
    ShowSheet();
}

void CWinListButton::ShowSheet() {
    if (showSheet_)
        showSheet_();
    else
        peers_->ShowSheet();
}

void CWinListButton::OnTabChanged(wxCommandEvent& event) {
    const int index = event.GetInt();
    if (index < 0 || index >= tabs_->GetItemCount() || kind_ < 0) return;
    if (sheets_.SelectSheet(kind_, tabs_->GetItem(index).sheet)) ShowSheet();
}

bool CWinListButton::OnStripKey(wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_TAB) return false;
    if (event.ControlDown()) {
        if (event.ShiftDown())
            PrevSheet();
        else
            NextSheet();
    } else if (event.ShiftDown()) {
        peers_->FocusTreeOrFind();
    } else {
        peers_->FocusPropertiesOrChart();
    }
    return true;
}

void CWinListButton::SetTabSize(int step) {
    tabSize_ = std::clamp(step, 1, 5);
    tabs_->SetTabSize(tabSize_);
    wxSizeEvent size(GetClientSize());
    size.SetEventObject(this);
    OnSize(size);
}

int CWinListButton::TabRowHeight() const {
    return TabStripHeight(*tabs_, tabSize_);
}

void CWinListButton::OnSize(wxSizeEvent&) {
    LayOutTabPane(*this, *tabs_, tabSize_, {list_});
}

void CWinListButton::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    PaintTabPaneSeparator(*this, dc, TabRowHeight());
}

CWinListBase::CWinListBase(wxWindow* parent, CQuoDoc& doc, IListPeers* peers, CUiBridge* bridge)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
      bridge_(bridge) {
    button_ = new CWinListButton(this, doc, peers);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(button_, 1, wxEXPAND);
    SetSizer(sizer);
    if (bridge_) bridge_->SetReceiver(CUiBridge::Target::kList, button_->ListView());
}

CWinListBase::~CWinListBase() {
    if (bridge_) bridge_->SetReceiver(CUiBridge::Target::kList, nullptr);
}

CWinListView* CWinListBase::ListView() const {
    return button_->ListView();
}

CWinListBase* CreateListPane(wxWindow* parent, CQuoDoc& doc, IListPeers* peers, CUiBridge* bridge) {
    return new CWinListBase(parent, doc, peers, bridge);
}
