/*
 * Moves values between wx controls and a page model. The builder functions at the end create
 * controls and file text fields, boxes, radio groups and lists in maps by id; the copy functions
 * walk these maps, so a control that is in none of them never reaches the model. A page therefore
 * builds its controls first, Activate fills them later, and CheckFields and SaveOptions copy them
 * back before the model checks or saves.
 */
#include "dialogs/DlgPageBase.h"

#include "data/common/MessageBox.h"
#include "dialogs/DlgBase.h"

CDlgPageBase::CDlgPageBase(wxWindow* parent, std::unique_ptr<COptionPage> model)
    : wxPanel(parent, wxID_ANY), model_(std::move(model)) {
    // Command events travel up from a button to its parents, so this one binding serves every
    // radio group on the page, however deeply nested.
    Bind(wxEVT_RADIOBUTTON, &CDlgPageBase::OnRadio, this);
}

int CDlgPageBase::Dip(int value) const {
    return ScaleDpi(value, CDlgMeiryo::WindowDpi(this));
}

void CDlgPageBase::Activate() {
    if (model_->Activated()) return;
    model_->Activate();
    // The lists get their entries before CopyToControls runs: it compares the stored index with
    // the entry count, and an empty list would end up with no selection.
    for (auto& [id, choice] : choices_) {
        choice->Clear();
        for (const std::string& entry : model_->Entries(id))
            choice->Append(wxString::FromUTF8(entry));
    }
    CopyToControls();
    UpdateEnabled();
}

void CDlgPageBase::CopyToControls() {
    // ChangeValue sends no text event, so the handler bound in Spin does not run here. The spins
    // are set by the last loop instead.
    for (auto& [id, edit] : edits_) edit->ChangeValue(wxString::FromUTF8(model_->Text(id)));
    for (auto& [id, box] : checks_) box->SetValue(model_->State(id) != 0);
    for (auto& [id, buttons] : radios_) {
        const int index = model_->State(id);
        for (size_t i = 0; i < buttons.size(); ++i)
            buttons[i]->SetValue(static_cast<int>(i) == index);
    }
    for (auto& [id, choice] : choices_) {
        // An index outside the list clears the selection: with three entries, 0 to 2 are selected
        // and 3 or -1 becomes wxNOT_FOUND.
        const int index = model_->State(id);
        choice->SetSelection(
            index >= 0 && index < static_cast<int>(choice->GetCount()) ? index : wxNOT_FOUND);
    }
    for (auto& [spinId, editId] : spinEdits_) {
        auto* spin = dynamic_cast<wxSpinButton*>(FindWindow(spinId));
        // Text that is no number or lies outside the range leaves the spin where it was.
        const auto value = ParseInteger(model_->Text(editId));
        if (spin != nullptr && value && *value >= spin->GetMin() && *value <= spin->GetMax())
            spin->SetValue(static_cast<int>(*value));
    }
}

void CDlgPageBase::CopyFromControls() {
    for (auto& [id, edit] : edits_) model_->SetText(id, edit->GetValue().utf8_string());
    for (auto& [id, box] : checks_) model_->SetState(id, box->GetValue() ? 1 : 0);
    for (auto& [id, buttons] : radios_) {
        // Stays -1 if no button is on, the value a list without a selection also gives.
        int index = -1;
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i]->GetValue()) index = static_cast<int>(i);
        }
        model_->SetState(id, index);
    }
    for (auto& [id, choice] : choices_) model_->SetState(id, choice->GetSelection());
}

// Walks the whole window tree, since controls may sit inside static boxes or panels. Ids that wx
// assigns itself are negative, so the test for a positive id leaves those windows alone.
void CDlgPageBase::UpdateEnabled() {
    std::vector<wxWindow*> stack(GetChildren().begin(), GetChildren().end());
    while (!stack.empty()) {
        wxWindow* window = stack.back();
        stack.pop_back();
        if (window->GetId() > 0) window->Enable(model_->IsEnabled(window->GetId()));
        for (wxWindow* child : window->GetChildren()) stack.push_back(child);
    }
}

bool CDlgPageBase::CheckFields() {
    // The controls of a page never activated were never filled, so copying them would put blanks
    // into the model.
    if (!model_->Activated()) return true;
    CopyFromControls();
    const auto problem = model_->Check();
    if (!problem) return true;
    MessageBoxOk(problem->message);
    // The count comes first because operator[] would insert a null field for an unknown id, and
    // the copy loops would then dereference it.
    if (wxTextCtrl* edit = edits_.count(problem->id) ? edits_[problem->id] : nullptr) {
        edit->SetFocus();
        edit->SelectAll();
    }
    return false;
}

// Runs no check of its own; a caller that wants bad input refused calls CheckFields first.
void CDlgPageBase::SaveOptions() {
    if (!model_->Activated()) return;
    CopyFromControls();
    model_->SaveOptions();
}

// Copies the radio states alone, because the enable rule reads them from the model; texts and
// boxes wait for CopyFromControls.
void CDlgPageBase::OnRadio(wxCommandEvent& event) {
    for (auto& [id, buttons] : radios_) {
        int index = -1;
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i]->GetValue()) index = static_cast<int>(i);
        }
        model_->SetState(id, index);
    }
    UpdateEnabled();
    event.Skip();
}

void CDlgPageBase::OnSpin(wxSpinEvent& event) {
    const auto it = spinEdits_.find(event.GetId());
    if (it == spinEdits_.end()) return;
    edits_[it->second]->ChangeValue(wxString::FromUTF8(std::to_string(event.GetPosition())));
}

wxStaticText* CDlgPageBase::Label(wxWindow* parent, int id, const char* text) {
    return new wxStaticText(parent, id, wxString::FromUTF8(text));
}

wxTextCtrl* CDlgPageBase::Edit(wxWindow* parent, int id, int width96, long style) {
    auto* edit =
        new wxTextCtrl(parent, id, wxString(), wxDefaultPosition, wxSize(Dip(width96), -1), style);
    edits_[id] = edit;
    return edit;
}

// The field must already have been made with Edit, since its text event is bound here. Its check,
// if there is one, also gives the arrows their range.
wxSpinButton* CDlgPageBase::Spin(wxWindow* parent, int id, int editId) {
    auto* spin = new wxSpinButton(parent, id, wxDefaultPosition, wxDefaultSize,
                                  wxSP_VERTICAL | wxSP_ARROW_KEYS);
    if (const FieldCheck* check = model_->CheckOf(editId))
        spin->SetRange(static_cast<int>(check->lo), static_cast<int>(check->hi));
    spinEdits_[id] = editId;
    spin->Bind(wxEVT_SPIN, &CDlgPageBase::OnSpin, this);
    // Typing moves the spin's own value along, so the arrows step from what is shown.
    edits_[editId]->Bind(wxEVT_TEXT, [this, spin, editId](wxCommandEvent& event) {
        const auto value = ParseInteger(edits_[editId]->GetValue().utf8_string());
        // Half-typed numbers are passed over: with a range of 10 to 60, typing 5 leaves the spin
        // alone and 50 then moves it.
        if (value && *value >= spin->GetMin() && *value <= spin->GetMax())
            spin->SetValue(static_cast<int>(*value));
        event.Skip();
    });
    return spin;
}

wxCheckBox* CDlgPageBase::Check(wxWindow* parent, int id, const char* text) {
    auto* box = new wxCheckBox(parent, id, wxString::FromUTF8(text));
    checks_[id] = box;
    return box;
}

// Needs at least one id and a text for each. The first button opens a new wx group that the
// following ones join, and the position in ids is the state the model sees.
std::vector<wxRadioButton*> CDlgPageBase::Radios(wxWindow* parent, const std::vector<int>& ids,
                                                 const std::vector<const char*>& texts) {
    std::vector<wxRadioButton*> buttons;
    for (size_t i = 0; i < ids.size(); ++i) {
        buttons.push_back(new wxRadioButton(parent, ids[i], wxString::FromUTF8(texts[i]),
                                            wxDefaultPosition, wxDefaultSize,
                                            i == 0 ? wxRB_GROUP : 0));
    }
    radios_[ids[0]] = buttons;
    return buttons;
}

wxChoice* CDlgPageBase::Choice(wxWindow* parent, int id, int width96) {
    auto* choice = new wxChoice(parent, id, wxDefaultPosition, wxSize(Dip(width96), -1));
    choices_[id] = choice;
    return choice;
}

wxButton* CDlgPageBase::Button(wxWindow* parent, int id, const char* text) {
    return new wxButton(parent, id, wxString::FromUTF8(text));
}

wxBoxSizer* CDlgPageBase::Row(std::initializer_list<wxWindow*> windows) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (wxWindow* window : windows)
        row->Add(window, wxSizerFlags().Border(wxALL, Dip(3)).CenterVertical());
    return row;
}
