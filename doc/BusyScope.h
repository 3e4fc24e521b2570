// The busy cursor for the length of a scope, through the hook the windows give a model (an
// empty hook: nothing), so that the headless code shows it without knowing the toolkit.
#pragma once

#include <functional>

using BusyHook = std::function<void(bool busy)>;

class BusyScope {
public:
    explicit BusyScope(const BusyHook& hook) : hook_(hook) {
        if (hook_) hook_(true);
    }
    ~BusyScope() {
        if (hook_) hook_(false);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    const BusyHook& hook_;
};
