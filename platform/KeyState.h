// The modifier keys held down at this moment, apart from any key event: a selection made with
// the mouse asks whether the user is extending it. The program installs the toolkit's reading
// (platform/gui/KeyStateWx.h) at start; without one nothing is held, and tests fake it.
//
// Threads: UI thread.
#pragma once

namespace plat {

struct KeysHeld {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

class IKeyState {
public:
    virtual ~IKeyState() = default;
    virtual KeysHeld Held() const = 0;
};

// The reading in use; null restores "nothing held".
const IKeyState& KeyState();
void SetKeyState(const IKeyState* state);

// A reading fixed by the caller (tests).
class FixedKeyState : public IKeyState {
public:
    explicit FixedKeyState(KeysHeld held = {}) : held_(held) {}
    KeysHeld Held() const override { return held_; }
    void Set(KeysHeld held) { held_ = held; }

private:
    KeysHeld held_;
};

// Installs a reading for its lifetime and restores the previous one.
class ScopedKeyState {
public:
    explicit ScopedKeyState(const IKeyState& state) : previous_(&KeyState()) {
        SetKeyState(&state);
    }
    ~ScopedKeyState() { SetKeyState(previous_); }
    ScopedKeyState(const ScopedKeyState&) = delete;
    ScopedKeyState& operator=(const ScopedKeyState&) = delete;

private:
    const IKeyState* previous_;
};

}  // namespace plat
