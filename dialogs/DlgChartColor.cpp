/*
 * Shows the chart-colour settings as three scheme lists, two radio groups and a check box over one
 * model. Each handler passes the new value to the model and then calls ShowModel, which sets the
 * controls from the model's state, so the model and not the clicked control decides what is
 * displayed. The constructor builds the controls, readies the model with OnInitDialog and leaves
 * the closing row and first display to the base's Finish.
 */
#include "dialogs/DlgChartColor.h"

using namespace chartcolor;

namespace {

constexpr int kDialogId = 529;
const char* const kPeriodTitles[] = {"日足チャート(&D):", "週足チャート(&W):", "月足チャート(&M):"};
const char* const kBackTexts[] = {"白", "ライトブルー", "ダークブルー", "黒"};
const char* const kStripeTexts[] = {"なし", "期間単位", "１単位"};

// A row of radio buttons, the first starting its group, in a titled box.
wxStaticBoxSizer* RadioRow(wxWindow* parent, const char* title, int firstId,
                           std::initializer_list<const char*> texts, int gap) {
    // Ids run upwards from firstId in the order of the texts, which the handlers and ShowModel
    // rely on. Only the first button has wxRB_GROUP, so the buttons of one row exclude each other
    // but not those of another row.
    auto* box = new wxStaticBoxSizer(wxHORIZONTAL, parent, wxString::FromUTF8(title));
    int id = firstId;
    for (const char* text : texts) {
        auto* radio =
            new wxRadioButton(box->GetStaticBox(), id, wxString::FromUTF8(text), wxDefaultPosition,
                              wxDefaultSize, id == firstId ? wxRB_GROUP : 0);
        box->Add(radio, 0, wxALIGN_CENTER_VERTICAL | wxALL, gap);
        ++id;
    }
    return box;
}

}  // namespace

// The base creates both buttons under its own ids; the build stops if this dialog's constants for
// them ever differ.
static_assert(kReset == CDlgChartSetting::kResetButton && kEnd == CDlgChartSetting::kEndButton);

CDlgChartColor::CDlgChartColor(wxWindow* parent, IChartView& chart, CRegData& settings)
    : CDlgChartSetting(parent, kDialogId, "チャート色の設定"), model_(chart, settings) {
    const int gap = Dip96(4);

    wxArrayString schemes;
    for (const char* name : SchemeNames()) schemes.Add(wxString::FromUTF8(name));
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    const int listIds[] = {kDailyList, kWeeklyList, kMonthlyList};
    for (int k = 0; k < 3; ++k) {
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(kPeriodTitles[k])), 0,
                    wxBOTTOM, gap);
        auto* list = new wxListBox(this, listIds[k], wxDefaultPosition, Dip96(wxSize(190, 260)),
                                   schemes, wxLB_SINGLE);
        column->Add(list, 1, wxEXPAND);
        lists->Add(column, 1, wxEXPAND | (k < 2 ? wxRIGHT : 0), Dip96(10));
        // The model counts periods from 1: daily is 1, weekly 2, monthly 3.
        const int kind = k + 1;
        list->Bind(wxEVT_LISTBOX, [this, kind](wxCommandEvent& event) {
            model_.OnSchemeChange(kind, event.GetSelection());
            ShowModel();
        });
    }

    auto* backs = RadioRow(this, "背景色", kBackFirst,
                           {kBackTexts[0], kBackTexts[1], kBackTexts[2], kBackTexts[3]}, gap);
    auto* stripes = RadioRow(this, "ストライプ", kStripeFirst,
                             {kStripeTexts[0], kStripeTexts[1], kStripeTexts[2]}, gap);
    auto* radios = new wxBoxSizer(wxHORIZONTAL);
    radios->Add(backs, 0, wxRIGHT, Dip96(10));
    radios->Add(stripes, 0);
    // Radio events travel up to the dialog, where they are bound by id. The third background
    // button has the id kBackFirst + 2 and gives the model 2.
    for (int i = 0; i < 4; ++i)
        Bind(
            wxEVT_RADIOBUTTON,
            [this, i](wxCommandEvent&) {
                model_.OnBackColor(i);
                ShowModel();
            },
            kBackFirst + i);
    for (int i = 0; i < 3; ++i)
        Bind(
            wxEVT_RADIOBUTTON,
            [this, i](wxCommandEvent&) {
                model_.OnStripe(i);
                ShowModel();
            },
            kStripeFirst + i);

    auto* shadow =
        new wxCheckBox(this, kShadow, wxString::FromUTF8("ローソク足の下にシャドウを表示する"));
    shadow->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        model_.OnShadow(event.IsChecked());
        ShowModel();
    });

    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(lists, 1, wxEXPAND | wxALL, Dip96(10));
    outer->Add(radios, 0, wxLEFT | wxRIGHT, Dip96(10));
    outer->Add(shadow, 0, wxALL, Dip96(10));
    // Must precede Finish, which calls ShowModel and so reads the model.
    model_.OnInitDialog();
    Finish(outer, [this] { model_.OnReset(); });
}

void CDlgChartColor::ShowModel() {
    const int listIds[] = {kDailyList, kWeeklyList, kMonthlyList};
    for (int k = 0; k < 3; ++k) {
        auto* list = dynamic_cast<wxListBox*>(FindWindow(listIds[k]));
        const int scheme = model_.Scheme(k + 1);
        // A list that already shows the scheme is left alone. A negative scheme means no
        // selection, and list boxes report that as -1 too.
        if (list != nullptr && list->GetSelection() != scheme) {
            if (scheme >= 0)
                list->SetSelection(scheme);
            else
                list->DeselectAll();
        }
    }
    // An id without a matching radio button finds nothing, and the row then keeps its state.
    if (auto* radio = dynamic_cast<wxRadioButton*>(FindWindow(kBackFirst + model_.BackColor())))
        radio->SetValue(true);
    if (auto* radio = dynamic_cast<wxRadioButton*>(FindWindow(kStripeFirst + model_.Stripe())))
        radio->SetValue(true);
    if (auto* box = dynamic_cast<wxCheckBox*>(FindWindow(kShadow))) box->SetValue(model_.Shadow());
}
