#include "gui/Sound.h"

#include "gui/EmbeddedResources.h"

#include <wx/sound.h>
#include <wx/utils.h>

#include <atomic>
#include <cstddef>
#include <memory>

namespace {

// wxSound on Unix plays through whichever back end it finds (OSS, or SDL when wx was built
// with it). Without one it picks a null back end whose Play reports success in silence, so the
// back end is asked for directly: the null one has priority 0.
class SoundBackEnd : public wxSound {
public:
    static bool Audible() {
        EnsureBackend();
        return ms_backend != nullptr && ms_backend->GetPriority() > 0;
    }
};

class WxSoundPlayer : public ISoundPlayer {
public:
    void PlayBuiltIn() override {
        if (!tried_) {
            tried_ = true;
            if (SoundBackEnd::Audible()) {
                auto sound = std::make_unique<wxSound>();
                std::string_view wave = BuiltInWave();
                if (sound->Create(wave.size(), wave.data())) {
                    sound_ = std::move(sound);
                }
            }
        }
        if (!sound_ || !sound_->Play(wxSOUND_ASYNC)) wxBell();
    }

private:
    bool tried_ = false;  // the back end and the WAVE are looked at once, on first use
    std::unique_ptr<wxSound> sound_;
};

std::atomic<ISoundPlayer*> g_player{nullptr};

}  // namespace

ISoundPlayer& TheSoundPlayer() {
    // Made on first use, on the UI thread, and left for the process's end: wx tears down its
    // sound back end itself.
    static WxSoundPlayer* real = new WxSoundPlayer;
    ISoundPlayer* p = g_player.load();
    return p ? *p : *real;
}

void SetSoundPlayer(ISoundPlayer* player) {
    g_player.store(player);
}

std::string_view BuiltInWave() {
    return embedded::Find("sound/chime.wav");
}
