/*
 * Builds the layout buttons and four pane lists, and passes each click to the model by index.
 * After a click ShowModel reads the whole state back, so the controls show what the model accepted
 * rather than what was clicked. Control ids are a base plus the index, which is how ShowModel
 * finds them again.
 */
#include "dialogs/DlgMulti.h"

using namespace multi;

namespace {

constexpr int kDialogId = 532;
// The position in this array is the layout number given to the model.
const char* const kLayoutTexts[] = {"２面(縦)", "２面(横)", "３面(縦)", "３面(横)", "４面"};
const char* const kPaneTitles[] = {"画面１(&1):", "画面２(&2):", "画面３(&3):", "画面４(&4):"};

}  // namespace

static_assert(kReset == CDlgChartSetting::kResetButton && kEnd == CDlgChartSetting::kEndButton);

CDlgMulti::CDlgMulti(wxWindow* parent, IChartView& chart, CRegData& settings, IListView* list)
    : CDlgChartSetting(parent, kDialogId, "マルチ画面の設定"), model_(chart, settings, list) {
    const int gap = Dip96(4);

    auto* layouts = new wxStaticBoxSizer(wxHORIZONTAL, this, wxString::FromUTF8("画面構成"));
    for (int i = 0; i < 5; ++i) {
        // Only the first button carries wxRB_GROUP, which makes the five one exclusive set.
        auto* radio = new wxRadioButton(layouts->GetStaticBox(), kLayoutFirst + i,
                                        wxString::FromUTF8(kLayoutTexts[i]), wxDefaultPosition,
                                        wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        layouts->Add(radio, 0, wxALIGN_CENTER_VERTICAL | wxALL, gap);
        radio->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) {
            model_.OnLayout(i);
            ShowModel();
        });
    }

    wxArrayString kinds;
    for (const char* name : KindNames()) kinds.Add(wxString::FromUTF8(name));
    auto* panes = new wxStaticBoxSizer(wxVERTICAL, this, wxString::FromUTF8("画面の種類"));
    auto* grid = new wxFlexGridSizer(4, Dip96(6), Dip96(10));
    for (int pane = 0; pane < 4; ++pane) {
        wxWindow* box = panes->GetStaticBox();
        grid->Add(new wxStaticText(box, wxID_ANY, wxString::FromUTF8(kPaneTitles[pane])), 0,
                  wxALIGN_TOP | wxTOP, gap);
        auto* list = new wxListBox(box, kPaneListFirst + pane, wxDefaultPosition, wxDefaultSize,
                                   kinds, wxLB_SINGLE);
        // Tall enough for the four entries without a scroll bar.
        list->SetMinSize(wxSize(Dip96(130), list->GetBestSize().y));
        grid->Add(list, 0, wxEXPAND);
        // The pane number is captured by value because the loop variable is gone when the event
        // arrives.
        list->Bind(wxEVT_LISTBOX, [this, pane](wxCommandEvent& event) {
            model_.OnPaneKind(pane, event.GetSelection());
            ShowModel();
        });
    }
    panes->Add(grid, 0, wxALL, gap);

    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(layouts, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, Dip96(10));
    outer->Add(panes, 0, wxEXPAND | wxALL, Dip96(10));
    model_.OnInitDialog();
    Finish(outer, [this] { model_.OnReset(); });
}

void CDlgMulti::ShowModel() {
    // Setting a radio button or list selection from code sends no event, so calling this from the
    // click handlers does not loop.
    if (auto* radio = dynamic_cast<wxRadioButton*>(FindWindow(kLayoutFirst + model_.Layout())))
        radio->SetValue(true);
    for (int pane = 0; pane < 4; ++pane) {
        auto* list = dynamic_cast<wxListBox*>(FindWindow(kPaneListFirst + pane));
        const int kind = model_.PaneKind(pane);
        // An empty list reports -1, so a pane whose kind is -1 needs no change once it is cleared.
        if (list == nullptr || list->GetSelection() == kind) continue;
        if (kind >= 0)
            list->SetSelection(kind);
        else
            list->DeselectAll();
    }
}
