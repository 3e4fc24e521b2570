/*
 * Carries dialog data between a CDialogFields and the controls with the same ids, and supplies the
 * small control factories and field checks the trade dialogs share. ToControls writes entries,
 * texts, states and enabling; FromControls brings back only the texts of edits, so handlers must
 * pass on choices and check boxes themselves. SpinEdit links an edit to its arrows through client
 * data, which lets ToControls keep the arrows' number and enabling in step with the edit.
 */
#include "dialogs/DlgTradeKit.h"

#include "data/common/MessageBox.h"
#include "dialogs/DlgBase.h"

namespace {

// Ties an edit to the up-down control beside it (tradekit::SpinEdit).
struct SpinPartner : wxClientData {
    // The edit owns this object once it is set as its client object; the spin pointer is only
    // borrowed, the button belonging to the parent window.
    explicit SpinPartner(wxSpinButton* s) : spin(s) {}
    wxSpinButton* spin;
};

// Returns null for a null window, for an edit without arrows and for client data of another type.
wxSpinButton* PartnerSpin(wxWindow* edit) {
    auto* partner = edit != nullptr ? dynamic_cast<SpinPartner*>(edit->GetClientObject()) : nullptr;
    return partner != nullptr ? partner->spin : nullptr;
}

// The arrows step from the number the field shows; a field without one keeps the last.
void FollowField(wxTextCtrl* edit) {
    wxSpinButton* spin = PartnerSpin(edit);
    if (spin == nullptr) return;
    const std::optional<int> value = FieldInteger(edit->GetValue().utf8_string());
    // With a range of 1 to 12, typing 7 makes the next step up give 8, while 13 leaves the arrows
    // at their last number.
    if (value && *value >= spin->GetMin() && *value <= spin->GetMax()) spin->SetValue(*value);
}

}  // namespace

void CFieldWindows::ToControls(const CDialogFields& fields) {
    // Entries come before states, because a selection can only be set once its items are in the
    // list.
    for (int id : fields.EntryIds()) {
        const int revision = fields.Revision(id);
        auto it = filled_.find(id);
        // Refilling clears the selection, so a list is filled again only when its revision
        // changes. The revision is noted after the filling, so a control not found yet is tried
        // again next time.
        if (it != filled_.end() && it->second == revision) continue;
        wxWindow* window = owner_->FindWindow(id);
        auto* items = dynamic_cast<wxItemContainer*>(window);
        if (items == nullptr) continue;
        items->Clear();
        for (const std::string& entry : fields.Entries(id))
            items->Append(wxString::FromUTF8(entry));
        filled_[id] = revision;
    }
    for (int id : fields.TextIds()) {
        const wxString text = wxString::FromUTF8(fields.Text(id));
        wxWindow* window = owner_->FindWindow(id);
        if (auto* edit = dynamic_cast<wxTextCtrl*>(window)) {
            // ChangeValue sends no wxEVT_TEXT, so handlers that end in ToControls do not loop. The
            // edit's own text handler does not run either, hence the direct FollowField call.
            // Equal text is left alone, which keeps the caret in place while typing.
            if (edit->GetValue() != text) edit->ChangeValue(text);
            FollowField(edit);
        } else if (window != nullptr && !dynamic_cast<wxItemContainer*>(window)) {
            // A label's "(&Y)" is its mnemonic; any other text (a name, an amount) is shown
            // as it is, '&' included.
            auto* control = dynamic_cast<wxControl*>(window);
            if (control == nullptr || fields.Text(id).find("(&") != std::string::npos) {
                if (window->GetLabel() != text) window->SetLabel(text);
            } else if (control->GetLabelText() != text) {
                // SetLabelText escapes the '&' and GetLabelText undoes it: "A&B" is held as "A&&B"
                // and compares equal on the next call.
                control->SetLabelText(text);
            }
        }
    }
    for (int id : fields.StateIds()) {
        wxWindow* window = owner_->FindWindow(id);
        const int state = fields.State(id);
        if (auto* box = dynamic_cast<wxCheckBox*>(window)) {
            box->SetValue(state != 0);
        } else if (auto* items = dynamic_cast<wxItemContainerImmutable*>(window)) {
            // An index outside the list clears the selection: with three entries, 0 to 2 select
            // and -1 or 3 do not.
            const bool inside = state >= 0 && state < static_cast<int>(items->GetCount());
            items->SetSelection(inside ? state : wxNOT_FOUND);
        }
    }
    for (int id : fields.EnableIds()) {
        wxWindow* window = owner_->FindWindow(id);
        if (window == nullptr) continue;
        window->Enable(fields.IsEnabled(id));
        // The arrows have an id of their own, so they are enabled through their edit.
        if (wxSpinButton* spin = PartnerSpin(window)) spin->Enable(fields.IsEnabled(id));
    }
}

void CFieldWindows::FromControls(CDialogFields& fields) const {
    // Edits may sit inside panels or static boxes, so the children are walked with a stack rather
    // than read from one level.
    std::vector<wxWindow*> stack(owner_->GetChildren().begin(), owner_->GetChildren().end());
    while (!stack.empty()) {
        wxWindow* window = stack.back();
        stack.pop_back();
        // Ids wx assigns for wxID_ANY are negative, so edits without a chosen id are left out.
        if (auto* edit = dynamic_cast<wxTextCtrl*>(window); edit != nullptr && edit->GetId() > 0)
            fields.SetText(edit->GetId(), edit->GetValue().utf8_string());
        for (wxWindow* child : window->GetChildren()) {
            if (!child->IsTopLevel()) stack.push_back(child);
        }
    }
}

namespace tradekit {

namespace {

int Dip(const wxWindow* window, int value) {
    return ScaleDpi(value, CDlgMeiryo::WindowDpi(window));
}

}  // namespace

wxStaticText* Label(wxWindow* parent, int id, const char* text) {
    return new wxStaticText(parent, id, wxString::FromUTF8(text));
}

// The width is in 96-dpi units and scaled here, so callers must not scale it first.
wxTextCtrl* Edit(wxWindow* parent, int id, int width, long style) {
    return new wxTextCtrl(parent, id, wxString(), wxDefaultPosition, wxSize(Dip(parent, width), -1),
                          style);
}

wxChoice* Choice(wxWindow* parent, int id, int width) {
    return new wxChoice(parent, id, wxDefaultPosition, wxSize(Dip(parent, width), -1));
}

wxButton* Button(wxWindow* parent, int id, const char* text) {
    return new wxButton(parent, id, wxString::FromUTF8(text));
}

wxBoxSizer* SpinEdit(wxWindow* parent, int editId, int spinId, int lo, int hi, int width) {
    auto* edit = Edit(parent, editId, width);
    auto* spin = new wxSpinButton(parent, spinId, wxDefaultPosition, wxDefaultSize,
                                  wxSP_VERTICAL | wxSP_ARROW_KEYS);
    spin->SetRange(lo, hi);
    edit->SetClientObject(new SpinPartner(spin));
    // The arrows step from what the field shows; the field's change event follows the step.
    spin->Bind(wxEVT_SPIN, [edit](wxSpinEvent& event) {
        // SetValue, unlike ChangeValue, sends wxEVT_TEXT, so a step reaches the owner's handlers
        // just as typing does.
        edit->SetValue(wxString::Format(wxS("%d"), event.GetPosition()));
    });
    edit->Bind(wxEVT_TEXT, [edit](wxCommandEvent& event) {
        FollowField(edit);
        // Without Skip the event would end here and the owning window's text handlers would not
        // run.
        event.Skip();
    });
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
    return row;
}

wxListBox* ResultList(wxWindow* parent, int id, const wxSize& size) {
    auto* list = new wxListBox(parent, id, wxDefaultPosition,
                               wxSize(Dip(parent, size.x), Dip(parent, size.y)), 0, nullptr,
                               wxLB_SINGLE | wxLB_NEEDED_SB);
    list->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    return list;
}

void ShowFieldProblem(wxWindow* owner, int id, const std::string& message) {
    // The message comes before the focus change, so the user returns to the field with its text
    // selected for retyping. An id that is not an edit gets the message alone.
    MessageBoxOk(message);
    if (auto* edit = dynamic_cast<wxTextCtrl*>(owner->FindWindow(id))) {
        edit->SetFocus();
        edit->SelectAll();
    }
}

bool FieldsPass(wxWindow* owner, const std::vector<FieldCheck>& checks) {
    // The checks get texts through this callback, straight from the controls, so they do not
    // depend on an earlier FromControls. An id without an edit reads as empty text.
    const auto problem = CheckFields(checks, [owner](int id) {
        auto* edit = dynamic_cast<wxTextCtrl*>(owner->FindWindow(id));
        return edit != nullptr ? edit->GetValue().utf8_string() : std::string();
    });
    if (!problem) return true;
    ShowFieldProblem(owner, problem->id, problem->message);
    return false;
}

}  // namespace tradekit
