// The wx side of the worker-to-window layer: functions posted to the UI thread run there in
// order (CallAfter), messages raised on a worker reach the user through real message boxes on
// the UI thread, and update messages reach the window registered for them.
#pragma once

#include <functional>
#include <memory>

#include "doc/UiBridge.h"
#include "platform/MessageDispatcher.h"

// Real message boxes, caption "ミレル", parented to the main window.
class CWxMessageSink : public plat::IMessageSink {
public:
    int Show(const std::string& text, const std::string& caption, plat::MessageButtons buttons,
             plat::MessageIcon icon) override;
};

class CGuiBridge {
public:
    // Installs the dispatcher as the program's message sink (the building thread is the UI
    // thread); `ui` shows the messages on the UI thread (null: real message boxes).
    explicit CGuiBridge(plat::IMessageSink* ui = nullptr);
    // Uninstalls it; workers must have ended.
    ~CGuiBridge();
    CGuiBridge(const CGuiBridge&) = delete;
    CGuiBridge& operator=(const CGuiBridge&) = delete;

    CUiBridge& Ui() { return *ui_; }
    plat::MessageDispatcher& Messages() { return *dispatcher_; }

    // Runs fn on the UI thread after the events already queued; dropped once the application
    // object is gone.
    static void PostToUi(std::function<void()> fn);

private:
    CWxMessageSink sink_;
    std::unique_ptr<plat::MessageDispatcher> dispatcher_;
    std::unique_ptr<CUiBridge> ui_;
};
