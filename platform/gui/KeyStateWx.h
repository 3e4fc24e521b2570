// The toolkit's reading of the modifier keys held now (wxGetKeyState).
#pragma once

#include "platform/KeyState.h"

namespace plat {

class WxKeyState final : public IKeyState {
public:
    KeysHeld Held() const override;
};

// The one the program installs at start.
const IKeyState& TheWxKeyState();

}  // namespace plat
