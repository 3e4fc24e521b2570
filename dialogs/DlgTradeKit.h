// The window half of the trading dialogs' kit: copies a model's fields (dialogs/core/
// TradeKit.h) to the dialog's controls by id and the edits' texts back, and builds the
// controls those dialogs share (labelled edits, lists, date fields with spins, the stock
// finder's result list).
//
// Contract: ToControls sets texts without sending change events (ChangeValue), moves the spin of
// a SpinEdit field to the number its text now shows and enables it with the field, selects list
// entries, refills a list only when the model's entries changed, and enables or disables every
// id the model names; FromControls copies only the edits' texts: lists and check boxes reach
// the model through their handlers. Controls are found by id under the owner window.
#pragma once

#include <map>
#include <string>

#include <wx/spinbutt.h>
#include <wx/wx.h>

#include "dialogs/core/FieldCheck.h"
#include "dialogs/core/TradeKit.h"

class CFieldWindows {
public:
    explicit CFieldWindows(wxWindow* owner) : owner_(owner) {}
    void ToControls(const CDialogFields& fields);
    void FromControls(CDialogFields& fields) const;

private:
    wxWindow* owner_;
    std::map<int, int> filled_;  // list id -> the entries' revision shown
};

// Builders of the shared controls; sizes at 96 DPI scaled by the owner dialog's density.
namespace tradekit {
wxStaticText* Label(wxWindow* parent, int id, const char* text);
wxTextCtrl* Edit(wxWindow* parent, int id, int width, long style = 0);
wxChoice* Choice(wxWindow* parent, int id, int width);
wxButton* Button(wxWindow* parent, int id, const char* text);
// An edit with an up-down control that steps its number within [lo, hi].
wxBoxSizer* SpinEdit(wxWindow* parent, int editId, int spinId, int lo, int hi, int width);
// The finder's result list (one column, the window background).
wxListBox* ResultList(wxWindow* parent, int id, const wxSize& size);
// The model's message for a field: shown, then the field focused with its text selected.
void ShowFieldProblem(wxWindow* owner, int id, const std::string& message);
// Runs the checks on the edits under owner; the first failure is shown as ShowFieldProblem
// does and false returned (the dialog stays).
bool FieldsPass(wxWindow* owner, const std::vector<FieldCheck>& checks);
}  // namespace tradekit
