/*
 * Builds a wizard whose pages form one straight chain: a welcome text, eight options pages and an
 * end text. holders_ and pages_ run in step, so the index of the wizard page in an event finds the
 * options panel inside it. Showing a page activates its panel, going forward checks it, and only a
 * finished run writes to the store. RunFirstStartWizard decides from the stored Wizard value
 * whether any of this happens.
 */
#include "dialogs/DlgWizard.h"

#include "data/settings/RegData.h"
#include "dialogs/DlgBase.h"
#include "dialogs/DlgPageBase.h"
#include "gui/UiFont.h"

namespace {

// A page of headline and text lines.
wxWizardPageSimple* TextPage(wxWizard* wizard, const char* headline,
                             std::initializer_list<const char*> lines) {
    // The wizard is the parent and destroys the page with itself. The headline must stay the first
    // child created, because the constructor finds it by that position to set its font.
    auto* page = new wxWizardPageSimple(wizard);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* title = new wxStaticText(page, wxID_ANY, wxString::FromUTF8(headline));
    title->SetFont(title->GetFont().Bold().Larger());
    sizer->Add(title, wxSizerFlags().Border(wxALL, wizard->FromDIP(8)));
    for (const char* line : lines) {
        sizer->Add(new wxStaticText(page, wxID_ANY, wxString::FromUTF8(line)),
                   wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP, wizard->FromDIP(8)));
    }
    page->SetSizer(sizer);
    return page;
}

}  // namespace

// Pages and panels are child windows, freed by their parents, so the members are plain pointers
// that are not deleted here.
CDlgWizard::CDlgWizard(wxWindow* parent, const wxString& caption, CRegData& store,
                       IOptionsEffects& effects)
    : wxWizard(parent, wxID_ANY, caption), store_(store) {
    welcome_ = TextPage(this, "ようこそ！",
                        {"【株価ブラウザミレル】へようこそ！",
                         "このウイザードでは、【ミレル】の初期設定を行います。",
                         "設定の意味がよくわからない場合は、そのままでもかまいません。",
                         "[ 次へ(&N) > ] ボタンを押して、設定画面に進んでください。"});
    end_ = TextPage(this, "終了",
                    {"【ミレル】の設定が終了しました。\n\n設定を再変更したい場合は、[オプション]"
                     "メニューを開いて\n[ブラウザの設定]を実行してください。"});
    // Each options page in a page of its own, under its caption.
    for (int i = 0; i < 8; ++i) holders_.push_back(new wxWizardPageSimple(this));
    // The panels are created before the titles of the next loop, which leaves each title as its
    // holder's last child; the font code below relies on that.
    for (int i = 0; i < 8; ++i) pages_.push_back(CreateOptionPanel(i, holders_[i], store, effects));
    for (int i = 0; i < 8; ++i) {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        auto* title = new wxStaticText(holders_[i], wxID_ANY, pages_[i]->Caption());
        title->SetFont(title->GetFont().Bold().Larger());
        sizer->Add(title, wxSizerFlags().Border(wxLEFT | wxTOP, FromDIP(6)));
        sizer->Add(pages_[i], wxSizerFlags(1).Expand());
        holders_[i]->SetSizer(sizer);
    }
    // Chain links both directions, so Back works as well. The order is welcome, 0 to 7, end, with
    // no branch around an options page.
    wxWizardPageSimple::Chain(welcome_, holders_[0]);
    for (int i = 0; i + 1 < 8; ++i) wxWizardPageSimple::Chain(holders_[i], holders_[i + 1]);
    wxWizardPageSimple::Chain(holders_[7], end_);

    if (TheUiFont().IsOk()) {
        const wxFont font = CreateScaledFont(TheUiFont(), CDlgMeiryo::WindowDpi(this));
        SetFont(font);
        // This sets every child to the plain font, so the bold headlines have to be set again
        // after it, not before.
        SetFontOnChildren(this, font);
        // The headlines keep their weight and size over the UI font.
        for (wxWizardPageSimple* page : {welcome_, end_}) {
            auto* title = page->GetChildren().GetFirst()->GetData();
            title->SetFont(font.Bold().Larger());
        }
        for (wxWizardPageSimple* holder : holders_)
            holder->GetChildren().GetLast()->GetData()->SetFont(font.Bold().Larger());
    }
    // The page area takes the largest page.
    GetPageAreaSizer()->Add(welcome_);
    for (wxWizardPageSimple* holder : holders_) GetPageAreaSizer()->Add(holder);
    GetPageAreaSizer()->Add(end_);

    Bind(wxEVT_WIZARD_PAGE_SHOWN, &CDlgWizard::OnPageShown, this);
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &CDlgWizard::OnPageChanging, this);
    if (auto* cancel = dynamic_cast<wxButton*>(FindWindow(wxID_CANCEL)))
        cancel->SetLabel(wxString::FromUTF8("キャンセル"));
}

void CDlgWizard::UpdateButtonTexts(wxWizardPage* page) {
    if (auto* back = dynamic_cast<wxButton*>(FindWindow(wxID_BACKWARD)))
        back->SetLabel(wxString::FromUTF8("< 戻る(&B)"));
    // Only the end page has no next page, so the finish text appears there alone.
    if (auto* next = dynamic_cast<wxButton*>(FindWindow(wxID_FORWARD)))
        next->SetLabel(wxString::FromUTF8(HasNextPage(page) ? "次へ(&N) >" : "完了"));
}

void CDlgWizard::OnPageShown(wxWizardEvent& event) {
    wxWizardPage* page = event.GetPage();
    // The welcome and end pages match no holder: they activate nothing and only get their button
    // texts.
    for (size_t i = 0; i < holders_.size(); ++i) {
        if (holders_[i] == page) pages_[i]->Activate();
    }
    UpdateButtonTexts(page);
    event.Skip();
}

void CDlgWizard::OnPageChanging(wxWizardEvent& event) {
    // Checked on Next only: Back and Cancel leave a page as it is.
    if (!event.GetDirection()) return;
    // The event carries the page being left. A veto keeps the wizard on it until its fields pass;
    // the welcome page matches no holder and is left freely.
    for (size_t i = 0; i < holders_.size(); ++i) {
        if (holders_[i] == event.GetPage() && !pages_[i]->CheckFields()) event.Veto();
    }
}

bool CDlgWizard::Run() {
    if (!RunWizard(welcome_)) return false;
    // Finish is only on the end page: the wizard is done, then the shown pages are stored.
    store_.SetWizard(1);
    // The chain cannot skip a page, so by Finish each panel has been shown and activated before it
    // is saved.
    for (CDlgPageBase* page : pages_) page->SaveOptions();
    return true;
}

// ShowPage raises the page-shown event, so button texts and panel are set up as in a real run
// before the window appears.
void CDlgWizard::ShowPreviewPage(wxWizardPage* page) {
    ShowPage(page);
    Show();
}

bool RunFirstStartWizard(wxWindow* parent, IOptionsEffects& effects, CRegData& store) {
    if (store.GetWizard(0) != 0) return false;
    CDlgWizard wizard(parent, wxString::FromUTF8("ようこそ！【ミレル】へ"), store, effects);
    // The result of Run is not passed on: a cancelled wizard also returns true here, and only the
    // stored value tells the two apart.
    wizard.Run();
    return true;
}

bool RunFirstStartWizard(wxWindow* parent, IOptionsEffects& effects) {
    return RunFirstStartWizard(parent, effects, TheRegData());
}
