/*
 * Joins the stock list to the sheet tabs under it. The list calls back through two lambdas, one to
 * step the sheet and one to refill the tabs for a folder kind, while clicks and keys on the strip
 * arrive here directly. All these routes change the sheet remembered in sheets_ for a kind, and a
 * real change ends in ShowSheet, which calls the function set by SetShowSheet or else the peers.
 * The outer panel holds the pane in a sizer and ties the list to the update bridge.
 */
#include "views/ListButton.h"

#include <wx/sizer.h>

#include "doc/AppFlags.h"
#include "doc/QuoDoc.h"
#include "doc/UiBridge.h"
#include "gui/UiFont.h"
#include "views/ListImages.h"
#include "views/ListPeers.h"
#include "views/ListView.h"

namespace {

// One shared object takes the place of null peers, so peers_ can be called without a check.
IListPeers& NoPeers() {
    static IListPeers none;
    return none;
}

}  // namespace

CWinListButton::CWinListButton(wxWindow* parent, CQuoDoc& doc, IListPeers* peers)
    : CTabPane(parent), doc_(doc), peers_(peers ? peers : &NoPeers()) {
    // The list comes first because MakeTabStrip takes it as the pane's content, and TabStrip() is
    // used only after that call. The list gets the caller's own pointer, which may be null.
    list_ = new CWinListView(this, doc_, sheets_, peers);
    list_->SetSheetStepper([this](int delta) { delta < 0 ? PrevSheet() : NextSheet(); });
    list_->SetTabFiller([this](int kind, int folder) { FillTabs(kind, folder); });
    MakeTabStrip({list_}, [](int size) { return LoadListTabImages(size); });
    TabStrip()->SetKeyHook([this](wxKeyEvent& e) { return OnStripKey(e); });
    TabStrip()->Bind(EVT_WINTAB_CHANGED, &CWinListButton::OnTabChanged, this);

    // A strip without tabs shows one empty tab until a kind fills it.
    if (TabStrip()->GetItemCount() == 0) {
        ListTab empty;
        empty.image = 0;
        TabStrip()->InsertItem(empty);
    }
    doc_.SetTabPane(CQuoDoc::TabPane::kList, this);
}

CWinListButton::~CWinListButton() {
    // Unregisters before the window goes, so that the document does not keep a pointer to a
    // destroyed pane.
    doc_.SetTabPane(CQuoDoc::TabPane::kList, nullptr);
}

void CWinListButton::SetPeers(IListPeers* peers) {
    peers_ = peers ? peers : &NoPeers();
    list_->SetPeers(peers);
}

void CWinListButton::FillTabs(int kind, int folder) {
    TabStrip()->Freeze();
    TabStrip()->DeleteAllItems();
    // A kind outside 0-9 leaves the strip without tabs and kind_ at its former value.
    if (kind >= 0 && kind <= 9) {
        kind_ = kind;
        const ListTabStrip strip = sheets_.FillTabs(kind, folder);
        for (const ListTab& tab : strip.tabs) TabStrip()->InsertItem(tab);
        TabStrip()->SetCurSel(strip.selected);
    }
    TabStrip()->Thaw();
    TabStrip()->Refresh();
}

bool CWinListButton::SelectSheet(int kind, uint32_t sheet) {
    if (!sheets_.SelectSheet(kind, sheet)) return false;
    // A kind that is not on the strip has no tab to select here, so only the list is filled again.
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
    for (int i = 0; i < TabStrip()->GetItemCount(); ++i)
        if (TabStrip()->GetItem(i).sheet == sheet) TabStrip()->SetCurSel(i);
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
    if (index < 0 || index >= TabStrip()->GetItemCount() || kind_ < 0) return;
    // Choosing the tab of the sheet already remembered changes nothing, so the list is not filled
    // a second time.
    if (sheets_.SelectSheet(kind_, TabStrip()->GetItem(index).sheet)) ShowSheet();
}

bool CWinListButton::OnStripKey(wxKeyEvent& event) {
    // True tells the strip that the key is used up; keys other than Tab stay with it.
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
    // The child windows are destroyed after this body, in the base class, so the bridge lets go of
    // the list while it still exists.
    if (bridge_) bridge_->SetReceiver(CUiBridge::Target::kList, nullptr);
}

CWinListView* CWinListBase::ListView() const {
    return button_->ListView();
}

CWinListBase* CreateListPane(wxWindow* parent, CQuoDoc& doc, IListPeers* peers, CUiBridge* bridge) {
    return new CWinListBase(parent, doc, peers, bridge);
}
