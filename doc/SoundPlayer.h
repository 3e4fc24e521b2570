// The built-in sound (the update's completion chime), behind a seam tests fake; the windows'
// player is gui/Sound.h's.
#pragma once

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    virtual void PlayBuiltIn() = 0;
};
