#include "app/PlatformGlue.h"

#include <csignal>

#include <wx/app.h>

#include "platform/InstanceSocket.h"
#include "platform/UrlOpener.h"

namespace {

std::function<void()>& CloseHandler() {
    static std::function<void()> handler;
    return handler;
}

// wx's own signal hook runs this from the event loop, not in the signal's context.
void OnCloseSignal(int) {
    if (CloseHandler()) CloseHandler()();
}

}  // namespace

void InstallCloseSignalHandlers(std::function<void()> onSignal) {
    CloseHandler() = std::move(onSignal);
    if (!wxTheApp) return;
    wxTheApp->SetSignalHandler(SIGTERM, CloseHandler() ? OnCloseSignal : SIG_DFL);
    wxTheApp->SetSignalHandler(SIGHUP, CloseHandler() ? OnCloseSignal : SIG_DFL);
}

struct CRaiseListener::Impl {
    std::unique_ptr<plat::InstanceSocket> socket;
};

CRaiseListener::CRaiseListener() : impl_(std::make_unique<Impl>()) {}

CRaiseListener::~CRaiseListener() = default;

bool CRaiseListener::Start(std::function<void()> onRaise) {
    impl_->socket = std::make_unique<plat::InstanceSocket>(std::move(onRaise));
    return impl_->socket->Listening();
}

bool AskRunningInstanceToRaise() {
    return plat::SendRaiseRequest();
}

bool OpenBrowserUrl(const std::string& url) {
    return plat::OpenUrl(url);
}
