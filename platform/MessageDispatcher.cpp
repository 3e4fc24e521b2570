/*
 * Carries messages from worker threads to the UI thread and the answers back. Show puts a request
 * in a shared queue, posts ShowPending and blocks on the request's future; ShowPending shows the
 * queued requests in turn and fulfils their promises, unless Cancel has answered them first. One
 * mutex guards the queue and its flags, and it is never held while a box is open or a worker waits
 * for its answer.
 */
#include "platform/MessageDispatcher.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <future>
#include <mutex>

#include "platform/RecordLock.h"

namespace plat {

struct MessageDispatcher::Request {
    std::string text, caption;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::Info;
    std::promise<int> answer;
    bool answered = false;  // the promise is kept: by the UI or by a cancel
    bool shown = false;     // on screen now
};

struct MessageDispatcher::State {
    explicit State(IMessageSink& sink) : ui(sink) {}
    IMessageSink& ui;
    std::atomic<std::thread::id> uiThread{std::this_thread::get_id()};
    mutable std::mutex mutex;
    std::deque<std::shared_ptr<Request>> open;  // posted and not answered, in posting order
    bool cancelled = false;
    bool showing = false;  // ShowPending runs: a nested call leaves the queue to it
};

namespace {

void LogUnseen(const std::string& text, const std::string& caption) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

}  // namespace

MessageDispatcher::MessageDispatcher(IMessageSink& ui, PostToUi post)
    : state_(std::make_shared<State>(ui)), post_(std::move(post)) {}

MessageDispatcher::~MessageDispatcher() {
    Cancel();
}

bool MessageDispatcher::OnUiThread() const {
    return state_->uiThread.load() == std::this_thread::get_id();
}

int MessageDispatcher::Show(const std::string& text, const std::string& caption,
                            MessageButtons buttons, MessageIcon icon) {
    if (OnUiThread()) return state_->ui.Show(text, caption, buttons, icon);

    auto request = std::make_shared<Request>();
    request->text = text;
    request->caption = caption;
    request->buttons = buttons;
    request->icon = icon;
    std::future<int> answer = request->answer.get_future();
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->cancelled) {
            LogUnseen(text, caption);
            return DefaultAnswer(buttons);
        }
        // Queued before the post, so that ShowPending finds it even if it runs before post_
        // returns.
        state_->open.push_back(request);
    }
    post_([weak = std::weak_ptr<State>(state_)] {
        if (auto state = weak.lock()) ShowPending(state);
    });
    return answer.get();
}

void MessageDispatcher::ShowPending(const std::shared_ptr<State>& state) {
    std::unique_lock<std::mutex> lock(state->mutex);
    // An open box runs events, so a second posted call can land here; the outer loop picks its
    // request up. With A on screen and B posted, the inner call returns and B is shown once A is
    // answered.
    if (state->showing) return;
    state->showing = true;
    for (;;) {
        // Searched afresh each round: the queue may have grown or been cleared while the lock was
        // off.
        auto next = std::find_if(state->open.begin(), state->open.end(),
                                 [](const auto& r) { return !r->shown; });
        if (next == state->open.end()) break;
        std::shared_ptr<Request> request = *next;
        request->shown = true;
        // Cancel takes the same mutex and may run inside the box on this very thread, which would
        // deadlock if the lock were kept.
        lock.unlock();
        AssertNoRecordLock();
        // A modal box runs events: a stop or close inside it cancels, and its answer wins.
        const int answer =
            state->ui.Show(request->text, request->caption, request->buttons, request->icon);
        lock.lock();
        // A promise can be set only once; a second set_value would throw.
        if (!request->answered) {
            request->answered = true;
            request->answer.set_value(answer);
        }
        auto it = std::find(state->open.begin(), state->open.end(), request);
        if (it != state->open.end()) state->open.erase(it);
    }
    state->showing = false;
}

void MessageDispatcher::Cancel() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->cancelled = true;
    for (const auto& request : state_->open) {
        if (request->answered) continue;
        if (!request->shown) LogUnseen(request->text, request->caption);
        request->answered = true;
        request->answer.set_value(DefaultAnswer(request->buttons));
    }
    state_->open.clear();
}

void MessageDispatcher::Resume() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Requests that a cancel has answered stay answered; only messages raised from now on are
    // queued again.
    state_->cancelled = false;
}

size_t MessageDispatcher::Pending() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->open.size();
}

}  // namespace plat
