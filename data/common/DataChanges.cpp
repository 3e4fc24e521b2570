/*
 * Holds one process-wide listener in a shared pointer, swapped and copied under a mutex, and calls
 * it with the mutex released.
 */
#include "data/common/DataChanges.h"

#include <memory>
#include <mutex>

namespace {
std::mutex g_mutex;
std::shared_ptr<const std::function<void()>> g_listener;  // under g_mutex
}  // namespace

void NoteDataChange() {
    std::shared_ptr<const std::function<void()>> listener;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        listener = g_listener;
    }
    // Runs unlocked, so the listener may call back into these functions without deadlock; the
    // local copy keeps it alive, and a replaced listener can still run briefly afterwards.
    if (listener && *listener) (*listener)();
}

std::function<void()> SetDataChangeListener(std::function<void()> listener) {
    auto next =
        listener ? std::make_shared<const std::function<void()>>(std::move(listener)) : nullptr;
    std::lock_guard<std::mutex> lock(g_mutex);
    std::shared_ptr<const std::function<void()>> old = std::move(g_listener);
    g_listener = std::move(next);
    return old ? *old : std::function<void()>{};
}
