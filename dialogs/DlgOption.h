// The options sheet "ブラウザの設定": the eight pages on a property sheet with OK and Cancel
// (no Apply). A page reads the store when it is first shown; leaving a page checks it (the
// change is refused on a failure), and OK checks every shown page, selecting the first that
// fails. The opener calls SaveOptions after OK.
#pragma once

#include <vector>

#include <wx/bookctrl.h>
#include <wx/propdlg.h>

class CDlgPageBase;
class CRegData;
class IOptionsEffects;

class CDlgOption : public wxPropertySheetDialog {
public:
    // startPage 0-7 (File, Timer, Update, Chart, Alarm, INet, Link, Calc); another is 0.
    CDlgOption(wxWindow* parent, const wxString& caption, int startPage, CRegData& store,
               IOptionsEffects& effects);

    // Saves File, Timer, Update, Chart, Alarm, INet, Link, Calc in that order (each only when
    // it was shown).
    void SaveOptions();

    CDlgPageBase* Page(int index) const { return pages_.at(index); }
    int PageCount() const { return static_cast<int>(pages_.size()); }

private:
    void OnPageChanging(wxBookCtrlEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnOk(wxCommandEvent& event);

    std::vector<CDlgPageBase*> pages_;
};

// The options commands: the sheet on the start page with the main window as parent, saved on
// OK. Returns wxID_OK or wxID_CANCEL.
int RunOptionsSheet(wxWindow* parent, int startPage, IOptionsEffects& effects);
int RunOptionsSheet(wxWindow* parent, int startPage, IOptionsEffects& effects, CRegData& store);
