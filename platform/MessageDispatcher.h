// The message sink for a program with workers: a message raised on the UI thread is shown at
// once; one raised on a worker is handed to the UI thread and the worker waits for the answer.
//
// The UI side gives two things: a sink that shows a message on the UI thread (the real message
// boxes) and a way to run a function on the UI thread later, in posting order (wxWidgets:
// CallAfter). A stop or a close calls Cancel before it waits for the workers: every waiting
// question is answered No and every waiting notice released (OK), and so is every message a
// worker raises until Resume, so the UI thread never waits on a worker that waits on it.
// Messages that no one saw go to stderr.
//
// Install it with plat::SetMessageSink. It must outlive the workers that may call it; posted
// functions that run after its end do nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/Messages.h"

namespace plat {

class MessageDispatcher : public IMessageSink {
public:
    using PostToUi = std::function<void(std::function<void()>)>;

    // The building thread is the UI thread.
    MessageDispatcher(IMessageSink& ui, PostToUi post);
    // Cancels: a worker still waiting gets the answer of a cancel.
    ~MessageDispatcher() override;
    MessageDispatcher(const MessageDispatcher&) = delete;
    MessageDispatcher& operator=(const MessageDispatcher&) = delete;

    bool OnUiThread() const;

    // On the UI thread the UI sink shows the message now. On any other thread the message is
    // posted to the UI thread and the caller waits for its answer, or for a cancel (kIdNo for
    // a question, kIdOk for a notice).
    int Show(const std::string& text, const std::string& caption, MessageButtons buttons,
             MessageIcon icon) override;

    // Answers every waiting message and every later one from a worker as a cancel does, until
    // Resume. Any thread.
    void Cancel();
    void Resume();
    // A close's cancel reaches the dispatcher through plat::CancelWaitingMessages.
    void CancelWaiting() override { Cancel(); }

    // Messages posted and not yet answered.
    size_t Pending() const;

private:
    struct Request;
    struct State;
    // Shows the waiting messages one after another; runs on the UI thread.
    static void ShowPending(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
    PostToUi post_;
};

}  // namespace plat
