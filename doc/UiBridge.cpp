#include "doc/UiBridge.h"

#include <array>
#include <utility>

#include "doc/FrameInterface.h"

struct CUiBridge::State {
    // Read when a posted call runs; set on the UI thread. The lock keeps a test or a late
    // caller from another thread well defined; nothing is called while it is held, so a
    // receiver may unregister itself from its handler.
    std::mutex mutex;
    std::array<IUpdateReceiver*, 4> receivers{};
    IMainFrame* frame = nullptr;

    IUpdateReceiver* Receiver(Target target) {
        std::lock_guard<std::mutex> lock(mutex);
        return receivers[static_cast<size_t>(target)];
    }
    IMainFrame* Frame() {
        std::lock_guard<std::mutex> lock(mutex);
        return frame;
    }
};

CUiBridge::CUiBridge(PostToUi post) : state_(std::make_shared<State>()), post_(std::move(post)) {}

// Calls still queued hold only a weak reference: they find the state gone and do nothing.
CUiBridge::~CUiBridge() = default;

CUiBridge::Target CUiBridge::TargetOf(UpdateMsg msg) {
    switch (msg) {
        case UpdateMsg::kChartPeriod:
        case UpdateMsg::kChartsRedraw:
            return Target::kChart;
        case UpdateMsg::kFormRefresh:
            return Target::kForm;
        case UpdateMsg::kNotified:
            return Target::kFrame;
        default:
            return Target::kList;
    }
}

void CUiBridge::SetReceiver(Target target, IUpdateReceiver* receiver) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->receivers[static_cast<size_t>(target)] = receiver;
}

void CUiBridge::SetFrame(IMainFrame* frame) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->frame = frame;
}

void CUiBridge::PostCall(std::function<void(State&)> call) {
    post_([weak = std::weak_ptr<State>(state_), call = std::move(call)] {
        if (std::shared_ptr<State> state = weak.lock()) call(*state);
    });
}

void CUiBridge::Post(UpdateMessage message) {
    PostCall([message = std::move(message)](State& state) {
        const Target target = TargetOf(message.msg);
        if (IUpdateReceiver* receiver = state.Receiver(target)) {
            receiver->OnUpdateMessage(message);
        } else if (target == Target::kFrame) {
            if (IMainFrame* frame = state.Frame()) frame->ShowExtract(message.stocks, 0);
        }
    });
}

void CUiBridge::ShowUpdateStarted(int kind) {
    PostCall([kind](State& state) {
        if (IMainFrame* frame = state.Frame()) frame->ShowUpdateStarted(kind);
    });
}

void CUiBridge::ShowUpdateProgress(int kind, int done, int total) {
    PostCall([kind, done, total](State& state) {
        if (IMainFrame* frame = state.Frame()) frame->ShowUpdateProgress(kind, done, total);
    });
}

void CUiBridge::ShowUpdateFinished(int kind) {
    PostCall([kind](State& state) {
        if (IMainFrame* frame = state.Frame()) frame->ShowUpdateFinished(kind);
    });
}

void CUiBridge::ArmFetchTimer(int timerId) {
    PostCall([timerId](State& state) {
        if (IMainFrame* frame = state.Frame()) frame->ArmFetchTimer(timerId);
    });
}

void CUiBridge::KillFetchTimer(int timerId) {
    PostCall([timerId](State& state) {
        if (IMainFrame* frame = state.Frame()) frame->KillFetchTimer(timerId);
    });
}
