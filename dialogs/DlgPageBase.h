// The base of the eight options pages, shared by the options sheet and the first-start wizard:
// a panel over its page model (dialogs/core/OptionPages.h). The panel only copies texts and
// states between its controls and the model; the model reads, checks and saves.
//
// Contract: wx builds every page at once, but a page reads the store only on its first
// Activate (the sheet's page change, its start page, the wizard's page shown); SaveOptions of
// a page never activated writes nothing. CheckFields runs the page's checks on every field,
// disabled ones too: a failure shows one message, focuses the field and returns false.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include <wx/spinbutt.h>
#include <wx/wx.h>

#include "dialogs/core/OptionPage.h"

class CRegData;
class IOptionsEffects;

class CDlgPageBase : public wxPanel {
public:
    CDlgPageBase(wxWindow* parent, std::unique_ptr<COptionPage> model);

    COptionPage& Model() { return *model_; }
    bool Activated() const { return model_->Activated(); }
    wxString Caption() const { return wxString::FromUTF8(model_->Caption()); }

    // The first call reads the store and fills the controls; later calls do nothing.
    void Activate();
    bool CheckFields();
    void SaveOptions();

    // Controls to model (texts, boxes, radios, lists) and back, and the enable rule.
    void CopyFromControls();
    void CopyToControls();
    void UpdateEnabled();

protected:
    int Dip(int value) const;
    wxStaticText* Label(wxWindow* parent, int id, const char* text);
    wxTextCtrl* Edit(wxWindow* parent, int id, int width96, long style = 0);
    wxSpinButton* Spin(wxWindow* parent, int id, int editId);
    wxCheckBox* Check(wxWindow* parent, int id, const char* text);
    // The buttons of a radio group, keyed by the first id.
    std::vector<wxRadioButton*> Radios(wxWindow* parent, const std::vector<int>& ids,
                                       const std::vector<const char*>& texts);
    wxChoice* Choice(wxWindow* parent, int id, int width96);
    wxButton* Button(wxWindow* parent, int id, const char* text);
    // A row of windows with gaps, for the page's sizer.
    wxBoxSizer* Row(std::initializer_list<wxWindow*> windows);
    wxSizerFlags Gap() const { return wxSizerFlags().Border(wxALL, Dip(4)); }

private:
    void OnRadio(wxCommandEvent& event);
    void OnSpin(wxSpinEvent& event);

    std::unique_ptr<COptionPage> model_;
    std::map<int, wxTextCtrl*> edits_;
    std::map<int, wxCheckBox*> checks_;
    std::map<int, std::vector<wxRadioButton*>> radios_;
    std::map<int, wxChoice*> choices_;
    std::map<int, int> spinEdits_;  // spin id -> its field
};

// Page 0-7 of the sheet's order (null for another index), and all eight in that order
// (File, Timer, Update, Chart, Alarm, INet, Link, Calc).
CDlgPageBase* CreateOptionPanel(int index, wxWindow* parent, CRegData& store,
                                IOptionsEffects& effects);
// The eight pages in the sheet's order (File, Timer, Update, Chart, Alarm, INet, Link, Calc).
std::vector<CDlgPageBase*> CreateOptionPanels(wxWindow* parent, CRegData& store,
                                              IOptionsEffects& effects);
