// The built-in sound (the update's completion chime) as the windows play it.
#pragma once

#include <string_view>

#include "doc/SoundPlayer.h"

// The running program's player (wxSound from the embedded WAVE, or the bell when the desktop
// has no sound back end). Played on the UI thread. Tests install their own; null puts the
// running program's player back.
ISoundPlayer& TheSoundPlayer();
void SetSoundPlayer(ISoundPlayer* player);

// The built-in sound's WAVE file (resources/sound/chime.wav), carried in the program.
std::string_view BuiltInWave();
