/*
 * Routes each message to the calling thread's hold, the installed sink or stderr, tried in that
 * order. The sink is shared by all threads; a hold catches only its own thread's messages. A
 * message held or sent to stderr returns DefaultAnswer at once, so its caller never waits.
 */
#include "platform/Messages.h"

#include <atomic>
#include <cassert>
#include <cstdio>

#include "platform/RecordLock.h"

namespace plat {
namespace {
std::atomic<IMessageSink*> g_sink{nullptr};
// The hold of the calling thread, while one lives.
thread_local std::vector<HeldMessage>* t_held = nullptr;
}  // namespace

int DefaultAnswer(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::YesNo:
            return kIdNo;
        case MessageButtons::OkCancel:
            return kIdCancel;
        case MessageButtons::Ok:
            break;
    }
    return kIdOk;
}

void SetMessageSink(IMessageSink* sink) {
    g_sink.store(sink, std::memory_order_release);
}

int ShowMessage(const std::string& text, const std::string& caption, MessageButtons buttons,
                MessageIcon icon) {
    // Comes before the lock assert because holds are used under a record lock.
    if (t_held != nullptr) {
        t_held->push_back({text, caption, buttons, icon});
        return DefaultAnswer(buttons);
    }
    AssertNoRecordLock();
    if (IMessageSink* s = g_sink.load(std::memory_order_acquire)) {
        return s->Show(text, caption, buttons, icon);
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return DefaultAnswer(buttons);
}

void CancelWaitingMessages() {
    if (IMessageSink* s = g_sink.load(std::memory_order_acquire)) s->CancelWaiting();
}

HoldMessages::HoldMessages() {
    assert(t_held == nullptr && "message holds do not nest");
    t_held = &held_;
}

HoldMessages::~HoldMessages() {
    // After Take, t_held may already point to a later hold, which must stay.
    if (holding_) t_held = nullptr;
    for (const HeldMessage& m : held_)
        std::fprintf(stderr, "%s: %s\n", m.caption.c_str(), m.text.c_str());
}

void ShowHeld(const std::vector<HeldMessage>& messages) {
    for (const HeldMessage& m : messages) ShowMessage(m.text, m.caption, m.buttons, m.icon);
}

void HoldMessages::Show() {
    // Take clears t_held first; otherwise ShowMessage would queue these messages again.
    ShowHeld(Take());
}

std::vector<HeldMessage> HoldMessages::Take() {
    if (holding_) t_held = nullptr;
    holding_ = false;
    std::vector<HeldMessage> held;
    // Leaves held_ empty, so the destructor prints nothing twice.
    held.swap(held_);
    return held;
}

}  // namespace plat
