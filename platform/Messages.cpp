#include "platform/Messages.h"

#include <atomic>
#include <cstdio>

#include "platform/RecordLock.h"

namespace plat {
namespace {
std::atomic<IMessageSink*> g_sink{nullptr};
}

void SetMessageSink(IMessageSink* sink) {
    g_sink.store(sink, std::memory_order_release);
}

int ShowMessage(const std::string& text, const std::string& caption, MessageButtons buttons,
                MessageIcon icon) {
    AssertNoRecordLock();
    if (IMessageSink* s = g_sink.load(std::memory_order_acquire)) {
        return s->Show(text, caption, buttons, icon);
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return buttons == MessageButtons::YesNo ? kIdNo : kIdOk;
}

}  // namespace plat
