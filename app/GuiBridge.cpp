/*
 * Connects messages and functions raised on workers to the wx event loop for as long as the bridge
 * object lives.
 */
#include "app/GuiBridge.h"

#include <wx/wx.h>

#include "gui/MessageBoxWx.h"

int CWxMessageSink::Show(const std::string& text, const std::string& caption,
                         plat::MessageButtons buttons, plat::MessageIcon icon) {
    // A hidden top window is not used as parent, so the box then stands alone.
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    return ShowMessageBoxWx(parent && parent->IsShown() ? parent : nullptr, text,
                            caption.empty() ? std::string("ミレル") : caption, buttons, icon);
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
    // The global pointer is cleared before the dispatcher it points to is destroyed.
    plat::SetMessageSink(nullptr);
    ui_.reset();
    dispatcher_.reset();
}
