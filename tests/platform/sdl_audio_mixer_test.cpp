// Tests of the SDL2_mixer mixer on SDL's dummy audio driver (skipped when no device opens), and
// of the silent form it takes without a device.
#include "platform/sdl/sdl_audio_mixer.h"

#include "platform/temp_folder.h"
#include "platform/wav_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace nf {
namespace {

// Plays clips through SDL2_mixer and checks handles, stops and track volumes by asking the mixer,
// since nothing can be heard. The fixture only writes the clip files and supplies a log callback.
// Each test builds its own mixer, because calling createOutput() or leaving it out decides whether
// there is a device. With a device, clips are loaded first and plays are accepted only between
// start() and stop().
class SdlAudioMixerTest : public ::testing::Test {
protected:
    SdlAudioMixerTest() {
        test::writeWav(folder / "long.wav", 5.0, 22050);
        test::writeWav(folder / "theme.mp3", 5.0, 22050);
    }

    test::TempFolder folder;
    std::vector<std::string> logLines;
    SdlAudioMixer::Log log = [this](std::string_view line) { logLines.emplace_back(line); };
};

TEST_F(SdlAudioMixerTest, PlaysStopsAndHandlesOnTheDevice) {
    // No sound card is needed: SDL's dummy driver mixes into nothing.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SdlAudioMixer mixer(log);
    mixer.createOutput(1, 16, 16000);
    // Can be asked only after createOutput(), which is what tries to open the device; the log's
    // first line, if there is one, gives the reason for the skip.
    if (!mixer.hasDevice()) {
        GTEST_SKIP() << "no audio device: " << (logLines.empty() ? "" : logLines[0]);
    }
    ASSERT_TRUE(mixer.loadClip(folder / "long.wav", "wood_rolling"));
    ASSERT_TRUE(mixer.loadClip(folder / "theme.mp3", "title_theme_halloween"));
    EXPECT_TRUE(logLines.empty());

    EXPECT_FALSE(mixer.play("wood_rolling", 1, false)) << "plays before start() are dropped";
    mixer.start();
    auto first = mixer.play("wood_rolling", 1, false, 2);
    auto second = mixer.play("wood_rolling", 0.5, false);
    auto song = mixer.play("title_theme_halloween", 0.8, true, 7);
    ASSERT_TRUE(first && second && song);
    EXPECT_TRUE(mixer.isPlaying(*first));
    EXPECT_TRUE(mixer.isPlaying("wood_rolling"));
    EXPECT_FALSE(mixer.play("ground_collision", 1, false));
    EXPECT_FALSE(mixer.isPlaying("ground_collision"));

    mixer.stopClip("wood_rolling");
    EXPECT_FALSE(mixer.isPlaying("wood_rolling"));
    // This instance was played without a track and the first on track 2; stopping by id ends both.
    EXPECT_FALSE(mixer.isPlaying(*second));
    EXPECT_TRUE(mixer.isPlaying(*song));

    // A new play may reuse a channel; the old handle stays stale.
    auto again = mixer.play("wood_rolling", 1, false);
    ASSERT_TRUE(again);
    // Handles go on growing past the song's, even though two sounds have ended since.
    EXPECT_GT(*again, *song);
    EXPECT_TRUE(mixer.isPlaying(*again));
    EXPECT_FALSE(mixer.isPlaying(*first));

    mixer.setTrackVolume(7, 2.0);
    EXPECT_EQ(mixer.trackVolume(7), 1.0);
    mixer.stop();
    EXPECT_FALSE(mixer.isPlaying(*song));
    EXPECT_FALSE(mixer.play("title_theme_halloween", 0.8, true, 7));
}

TEST_F(SdlAudioMixerTest, WithoutADeviceNothingPlaysButClipsAndVolumesAreKept) {
    SdlAudioMixer mixer(log);
    EXPECT_FALSE(mixer.hasDevice());
    EXPECT_TRUE(mixer.loadClip(folder / "long.wav", "wood_rolling"));
    // The file is looked for even without a device, so a missing clip is still reported.
    EXPECT_FALSE(mixer.loadClip(folder / "sfx/none.wav", "menu_back"));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("sfx/none.wav"), std::string::npos) << logLines[0];
    mixer.start();
    // start() was called, so it is the lack of a device that refuses this play.
    EXPECT_FALSE(mixer.play("wood_rolling", 1, true, 0));
    EXPECT_FALSE(mixer.isPlaying("wood_rolling"));
    mixer.stopClip("wood_rolling");
    mixer.stopAll();
    mixer.setTrackVolume(3, 0.25);
    EXPECT_EQ(mixer.trackVolume(3), 0.25);
    // A track number below the range reads as 0.
    EXPECT_EQ(mixer.trackVolume(-1), 0.0);
}

} // namespace
} // namespace nf
