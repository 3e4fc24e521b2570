#include "dialogs/DlgOption.h"

#include "data/settings/RegData.h"
#include "dialogs/DlgBase.h"
#include "dialogs/DlgPageBase.h"
#include "dialogs/core/OptionPages.h"

#include "gui/UiFont.h"

CDlgOption::CDlgOption(wxWindow* parent, const wxString& caption, int startPage, CRegData& store,
                       IOptionsEffects& effects) {
    Create(parent, wxID_ANY, caption);
    // No Apply: the values go to the store only after OK.
    CreateButtons(wxOK | wxCANCEL);
    if (auto* cancel = dynamic_cast<wxButton*>(FindWindow(wxID_CANCEL)))
        cancel->SetLabel(wxString::FromUTF8("キャンセル"));
    wxBookCtrlBase* book = GetBookCtrl();
    pages_ = CreateOptionPanels(book, store, effects);
    for (CDlgPageBase* page : pages_) book->AddPage(page, page->Caption());
    if (TheUiFont().IsOk()) {
        const wxFont font = CreateScaledFont(TheUiFont(), CDlgMeiryo::WindowDpi(this));
        SetFont(font);
        SetFontOnChildren(this, font);
    }
    LayoutDialog();

    if (startPage < 0 || startPage >= PageCount()) startPage = 0;
    book->ChangeSelection(startPage);
    pages_[startPage]->Activate();
    book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGING, &CDlgOption::OnPageChanging, this);
    book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, &CDlgOption::OnPageChanged, this);
    // wx would validate every page on OK; the pages check themselves, the shown ones only.
    Bind(wxEVT_BUTTON, &CDlgOption::OnOk, this, wxID_OK);
    CentreOnParent();
}

void CDlgOption::OnPageChanging(wxBookCtrlEvent& event) {
    const int old = event.GetOldSelection();
    if (old < 0 || old >= PageCount() || pages_[old]->CheckFields()) return;
    event.Veto();
    // GTK may switch a page changed by code all the same: the page comes back then.
    CallAfter([this, old] {
        if (GetBookCtrl()->GetSelection() != old) GetBookCtrl()->ChangeSelection(old);
    });
}

void CDlgOption::OnPageChanged(wxBookCtrlEvent& event) {
    const int now = event.GetSelection();
    if (now >= 0 && now < PageCount()) pages_[now]->Activate();
    event.Skip();
}

void CDlgOption::OnOk(wxCommandEvent&) {
    for (int i = 0; i < PageCount(); ++i) {
        CDlgPageBase& page = *pages_[i];
        if (!page.Activated()) continue;
        page.CopyFromControls();
        if (!page.Model().Check()) continue;
        // The failing page comes to the front (without the change checks), then says why.
        GetBookCtrl()->ChangeSelection(i);
        page.CheckFields();
        return;
    }
    EndModal(wxID_OK);
}

void CDlgOption::SaveOptions() {
    for (CDlgPageBase* page : pages_) page->SaveOptions();
}

int RunOptionsSheet(wxWindow* parent, int startPage, IOptionsEffects& effects, CRegData& store) {
    CDlgOption sheet(parent, wxString::FromUTF8("ブラウザの設定"), startPage, store, effects);
    const int result = sheet.ShowModal();
    if (result == wxID_OK) sheet.SaveOptions();
    return result;
}

int RunOptionsSheet(wxWindow* parent, int startPage, IOptionsEffects& effects) {
    return RunOptionsSheet(parent, startPage, effects, TheRegData());
}
