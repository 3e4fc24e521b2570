#include "app/GuiBridge.h"

#include <wx/wx.h>

int CWxMessageSink::Show(const std::string& text, const std::string& caption,
                         plat::MessageButtons buttons, plat::MessageIcon icon) {
    long style = buttons == plat::MessageButtons::YesNo      ? wxYES_NO
                 : buttons == plat::MessageButtons::OkCancel ? wxOK | wxCANCEL
                                                             : wxOK;
    switch (icon) {
        case plat::MessageIcon::Info:
            style |= wxICON_INFORMATION;
            break;
        case plat::MessageIcon::Warning:
            style |= wxICON_WARNING;
            break;
        case plat::MessageIcon::Error:
            style |= wxICON_ERROR;
            break;
        case plat::MessageIcon::Question:
            style |= wxICON_QUESTION;
            break;
    }
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    const int answer =
        wxMessageBox(wxString::FromUTF8(text),
                     wxString::FromUTF8(caption.empty() ? std::string("ミレル") : caption), style,
                     parent && parent->IsShown() ? parent : nullptr);
    if (buttons == plat::MessageButtons::YesNo) return answer == wxYES ? plat::kIdYes : plat::kIdNo;
    if (buttons == plat::MessageButtons::OkCancel)
        return answer == wxOK ? plat::kIdOk : plat::kIdCancel;
    return plat::kIdOk;
}

void CGuiBridge::PostToUi(std::function<void()> fn) {
    if (wxTheApp) wxTheApp->CallAfter(std::move(fn));
}

CGuiBridge::CGuiBridge(plat::IMessageSink* ui)
    : dispatcher_(
          std::make_unique<plat::MessageDispatcher>(ui ? *ui : sink_, &CGuiBridge::PostToUi)),
      ui_(std::make_unique<CUiBridge>(&CGuiBridge::PostToUi)) {
    plat::SetMessageSink(dispatcher_.get());
}

CGuiBridge::~CGuiBridge() {
    plat::SetMessageSink(nullptr);
    ui_.reset();
    dispatcher_.reset();
}
