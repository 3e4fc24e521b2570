/*
 * Keeps the process-wide key reading as an atomic pointer it does not own, with a nothing-held
 * reading standing in for null.
 */
#include "platform/KeyState.h"

#include <atomic>

namespace plat {
namespace {

const FixedKeyState g_nothingHeld;
std::atomic<const IKeyState*> g_state{nullptr};

}  // namespace

const IKeyState& KeyState() {
    const IKeyState* s = g_state.load(std::memory_order_acquire);
    return s ? *s : g_nothingHeld;
}

void SetKeyState(const IKeyState* state) {
    g_state.store(state, std::memory_order_release);
}

}  // namespace plat
