/*
 * Asks wxWidgets for the shift, control and alt keys afresh on each call, so nothing is cached
 * between calls.
 */
#include "platform/gui/KeyStateWx.h"

#include <wx/utils.h>

namespace plat {

KeysHeld WxKeyState::Held() const {
    KeysHeld held;
    held.shift = wxGetKeyState(WXK_SHIFT);
    held.ctrl = wxGetKeyState(WXK_CONTROL);
    held.alt = wxGetKeyState(WXK_ALT);
    return held;
}

const IKeyState& TheWxKeyState() {
    static const WxKeyState state;
    return state;
}

}  // namespace plat
