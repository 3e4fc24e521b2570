// The built-in sound: the seam tests use, and the WAVE the program carries.
#include <gtest/gtest.h>
#include <wx/sound.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "gui/Sound.h"
#include "support/TestEnv.h"

namespace {

class FakeSoundPlayer : public ISoundPlayer {
public:
    void PlayBuiltIn() override { ++played; }
    int played = 0;
};

uint32_t Le32(std::string_view b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}
uint16_t Le16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                                 (static_cast<unsigned char>(b[at + 1]) << 8));
}

}  // namespace

TEST(Sound, InstalledPlayerIsTheOneUsedUntilRemoved) {
    ISoundPlayer& real = TheSoundPlayer();
    FakeSoundPlayer fake;
    SetSoundPlayer(&fake);
    EXPECT_EQ(&TheSoundPlayer(), &fake);
    TheSoundPlayer().PlayBuiltIn();
    EXPECT_EQ(fake.played, 1);
    SetSoundPlayer(nullptr);
    EXPECT_EQ(&TheSoundPlayer(), &real);
    EXPECT_EQ(fake.played, 1);
}

TEST(Sound, CarriesTheShippedWaveAsShortMonoPcm) {
    const std::string_view wave = BuiltInWave();
    EXPECT_EQ(wave, testenv::ReadFileBytes(MIREL_SOURCE_DIR "/resources/sound/chime.wav"));
    ASSERT_GE(wave.size(), 44u);
    EXPECT_EQ(wave.substr(0, 4), "RIFF");
    EXPECT_EQ(wave.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Le16(wave, 20), 1);   // PCM
    EXPECT_EQ(Le16(wave, 22), 1);   // mono
    EXPECT_EQ(Le16(wave, 34), 16);  // bits per sample
    const uint32_t rate = Le32(wave, 24);
    ASSERT_EQ(wave.substr(36, 4), "data");
    const double seconds = Le32(wave, 40) / 2.0 / rate;
    EXPECT_GT(seconds, 0.2);
    EXPECT_LT(seconds, 1.0);

    // wx reads it as a sound (whether a back end can play it is the desktop's matter).
    wxSound sound;
    EXPECT_TRUE(sound.Create(wave.size(), wave.data()));
    EXPECT_TRUE(sound.IsOk());
}
