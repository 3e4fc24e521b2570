#include "app/PlatformGlue.h"

#include <csignal>

#include <wx/app.h>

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
