// The built-in sound (the update's completion chime), behind a seam tests fake.
#pragma once

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    virtual void PlayBuiltIn() = 0;
};

// The running program's player (wxSound from the embedded WAVE, or the bell when the desktop
// has no sound back end). Tests install their own.
ISoundPlayer& TheSoundPlayer();
void SetSoundPlayer(ISoundPlayer* player);
