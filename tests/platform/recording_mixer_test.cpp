// Tests of the recording mixer: tracks and their volumes, clamping, ids that name no clip, the
// stopped output, stopping by id, clip lengths and handles that go stale.
#include "platform/common/recording_mixer.h"

#include "platform/temp_folder.h"
#include "platform/wav_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace nf {
namespace {

// Exercises a mixer that keeps a record of plays, drops and stops which tests can read back. The
// fixture writes two wave files, loads them as clips and starts the output, so every test begins
// with a running mixer. A test then plays clips, moves time on with advance(), and asks about live
// sounds either by the handle play() returned or by clip id. Messages from the mixer arrive in
// logLines through the callback.
class RecordingMixerTest : public ::testing::Test {
protected:
    RecordingMixerTest() {
        test::writeWav(folder / "short.wav", 0.5);
        // The name says mp3 but writeWav() wrote the content, so a length can be read from its
        // header whatever the extension.
        test::writeWav(folder / "song.mp3", 2.0);
        EXPECT_TRUE(mixer.loadClip(folder / "short.wav", "menu_confirm"));
        EXPECT_TRUE(mixer.loadClip(folder / "song.mp3", "title_theme"));
        mixer.createOutput(1, 16, 16000);
        mixer.start();
    }

    test::TempFolder folder;
    std::vector<std::string> logLines;
    // Declared last because its callback writes to logLines: members are destroyed in reverse
    // order, so the log outlives the mixer.
    RecordingMixer mixer{[this](std::string_view line) { logLines.emplace_back(line); }};
};

TEST_F(RecordingMixerTest, PlaysAreRecordedOnTheirTrackAtTheVolumeHeard) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double volume;
        std::optional<int> track;
        double trackVolume;
        int heardTrack;
        // The requested volume clamped to 0..1, times the track's volume: 0.8 on a track at 0.5 is
        // 0.4. For 1.7 the clamp comes first, giving 1 * 0.5 = 0.5, where multiplying first would
        // give 0.85. NaN counts as 0.
        double heard;
    } cases[] = {
        {0.5, 2, 1.0, 2, 0.5},
        {0.8, 7, 0.5, 7, 0.4},
        {1.7, 7, 0.5, 7, 0.5}, // above 1: clamped before the track's volume applies
        {-0.3, 4, 1.0, 4, 0.0},
        {nan, 3, 1.0, 3, 0.0},
        {0.8, std::nullopt, 0.25, 0, 0.2}, // no track: the default effects track
        {0.6, 12, 0.5, 0, 0.3},            // no such track: the default one too
    };
    for (const auto& c : cases) {
        // Without this the plays of earlier cases would stay in the list and plays[0] would be the
        // wrong one.
        mixer.clearRecord();
        // Set on the track expected to sound, not the one asked for. The request for track 12
        // gives 0.6 * 0.5 = 0.3 only if the play really fell back to track 0.
        mixer.setTrackVolume(c.heardTrack, c.trackVolume);
        auto handle = mixer.play("menu_confirm", c.volume, false, c.track);
        ASSERT_TRUE(handle);
        ASSERT_EQ(mixer.plays.size(), 1u);
        const RecordingMixer::Play& play = mixer.plays[0];
        EXPECT_EQ(play.id, "menu_confirm");
        EXPECT_EQ(play.track, c.heardTrack);
        EXPECT_EQ(play.requestedTrack, c.track);
        EXPECT_DOUBLE_EQ(play.volume, c.heard) << c.volume;
        EXPECT_EQ(play.handle, *handle);
        EXPECT_FALSE(play.looped);
    }
}

TEST_F(RecordingMixerTest, TrackVolumesAreClampedAndReachWhatPlays) {
    mixer.setTrackVolume(7, 3.0);
    EXPECT_EQ(mixer.trackVolume(7), 1.0);
    mixer.setTrackVolume(7, -1.0);
    EXPECT_EQ(mixer.trackVolume(7), 0.0);
    mixer.setTrackVolume(7, 0.5);
    mixer.setTrackVolume(20, 0.5);
    // Track 20 does not exist, so setting it keeps nothing and reading it gives 0.
    EXPECT_EQ(mixer.trackVolume(20), 0.0);

    auto song = mixer.play("title_theme", 0.8, true, 7);
    auto effect = mixer.play("menu_confirm", 1.0, false);
    ASSERT_TRUE(song && effect);
    EXPECT_DOUBLE_EQ(*mixer.volumeOf(*song), 0.4);
    // The sound fade sets every effects track; a play without a track follows it.
    for (int track = 0; track <= 4; ++track) {
        mixer.setTrackVolume(track, 0.25);
    }
    // The song's own 0.8 is now multiplied by 0, while the effect on track 0 keeps 1.0 * 0.25.
    mixer.setTrackVolume(7, 0);
    EXPECT_DOUBLE_EQ(*mixer.volumeOf(*effect), 0.25);
    EXPECT_DOUBLE_EQ(*mixer.volumeOf(*song), 0.0);
    EXPECT_TRUE(mixer.isPlaying(*song)); // silent, not stopped
}

TEST_F(RecordingMixerTest, AnIdThatNamesNoClipPlaysNothingWithoutError) {
    for (const char* id : {"", "ground_collision", "sky_warden_yell", "bird_01_collision"}) {
        EXPECT_FALSE(mixer.play(id, 1, false, 0)) << id;
        // Stopping an unknown id is still recorded, with a count of 0 stopped.
        mixer.stopClip(id);
        EXPECT_FALSE(mixer.isPlaying(id)) << id;
    }
    EXPECT_TRUE(mixer.plays.empty());
    ASSERT_EQ(mixer.dropped.size(), 4u);
    // Drops are kept in the order of the calls: index 0 is the empty id, index 1 this one.
    EXPECT_EQ(mixer.dropped[1].id, "ground_collision");
    EXPECT_EQ(mixer.dropped[1].reason, RecordingMixer::DropReason::UnknownClip);
    EXPECT_EQ(mixer.stops[1].stopped, 0);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(RecordingMixerTest, WhileStoppedNothingSoundsAndPlaysAreDropped) {
    auto song = mixer.play("title_theme", 0.8, true, 7);
    ASSERT_TRUE(song);
    mixer.stop();
    EXPECT_FALSE(mixer.running());
    EXPECT_FALSE(mixer.isPlaying(*song));
    EXPECT_FALSE(mixer.isPlaying("title_theme"));
    // The menu asks for its song every frame; none of those asks is kept for later.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(mixer.play("title_theme", 0.8, true, 7));
        // Frames are counted while the output is stopped too; these three calls are why the later
        // play is stamped with frame 3.
        mixer.advance(1.0 / 60);
    }
    EXPECT_EQ(mixer.dropped.size(), 3u);
    EXPECT_EQ(mixer.dropped[0].reason, RecordingMixer::DropReason::Stopped);
    mixer.start();
    // Starting again does not bring back the song that stop() ended; it has to be played anew.
    EXPECT_FALSE(mixer.isPlaying("title_theme"));
    EXPECT_TRUE(mixer.play("title_theme", 0.8, true, 7));
    // Only accepted plays are listed: the first one and this one, not the three dropped between
    // them.
    EXPECT_EQ(mixer.plays.size(), 2u);
    EXPECT_EQ(mixer.plays[1].frame, 3);
}

TEST_F(RecordingMixerTest, OncePlaysEndWithTheirClipAndLoopsGoOn) {
    EXPECT_DOUBLE_EQ(*mixer.clipLength("menu_confirm"), 0.5);
    EXPECT_DOUBLE_EQ(*mixer.clipLength("title_theme"), 2.0);
    auto once = mixer.play("menu_confirm", 1, false, 0);
    auto loop = mixer.play("menu_confirm", 1, true, 1);
    ASSERT_TRUE(once && loop);
    mixer.advance(0.25);
    EXPECT_TRUE(mixer.isPlaying(*once));
    // 0.25 + 0.25 reaches the clip's 0.5 seconds exactly, without rounding, and a sound whose
    // whole length has passed is over.
    mixer.advance(0.25);
    EXPECT_FALSE(mixer.isPlaying(*once));
    EXPECT_FALSE(mixer.volumeOf(*once));
    // About 1.67 seconds more, over three lengths of the clip, so only a loop can still be
    // sounding.
    for (int i = 0; i < 100; ++i) {
        mixer.advance(1.0 / 60);
    }
    EXPECT_TRUE(mixer.isPlaying(*loop));
    EXPECT_TRUE(mixer.isPlaying("menu_confirm"));
}

TEST_F(RecordingMixerTest, StopClipEndsEveryInstanceAndOldHandlesStayStale) {
    auto first = mixer.play("menu_confirm", 1, true, 0);
    auto second = mixer.play("menu_confirm", 1, false, 1);
    auto song = mixer.play("title_theme", 1, true, 7);
    ASSERT_TRUE(first && second && song);
    // Handles grow with each play, which lets a test tell a new sound from an old one.
    EXPECT_LT(*first, *second);
    EXPECT_LT(*second, *song);

    mixer.stopClip("menu_confirm");
    ASSERT_EQ(mixer.stops.size(), 1u);
    EXPECT_EQ(mixer.stops[0].id, "menu_confirm");
    // Both instances count, the looped one and the single one, though they are on different
    // tracks.
    EXPECT_EQ(mixer.stops[0].stopped, 2);
    EXPECT_FALSE(mixer.isPlaying("menu_confirm"));
    EXPECT_TRUE(mixer.isPlaying(*song));

    auto again = mixer.play("menu_confirm", 1, true, 0);
    ASSERT_TRUE(again);
    // The handles freed by the stop are not given out again, so `first` and `second` cannot come
    // to mean this new sound.
    EXPECT_GT(*again, *song);
    EXPECT_TRUE(mixer.isPlaying(*again));
    EXPECT_FALSE(mixer.isPlaying(*first));
    EXPECT_FALSE(mixer.isPlaying(*second));

    mixer.stopAll();
    // stopAll() is recorded as a stop with an empty id; its count of 2 is the song and the
    // replayed clip.
    EXPECT_EQ(mixer.stops.back().id, "");
    EXPECT_EQ(mixer.stops.back().stopped, 2);
    EXPECT_FALSE(mixer.isPlaying(*song));
    EXPECT_FALSE(mixer.isPlaying(*again));
}

TEST_F(RecordingMixerTest, ClipFilesMustExistAndLengthsComeFromTheWavHeader) {
    EXPECT_FALSE(mixer.loadClip(folder / "sfx/none.wav", "bird_misc_a1"));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("sfx/none.wav"), std::string::npos) << logLines[0];
    EXPECT_FALSE(mixer.play("bird_misc_a1", 1, false));

    // A clip whose length cannot be read still plays, through the frame it starts in.
    test::writeText(folder / "noise.mp3", "ID3 not a wave at all");
    EXPECT_TRUE(mixer.loadClip(folder / "noise.mp3", "noise"));
    // The unreadable length is reported, as the second line after the missing file, but does not
    // refuse the clip.
    EXPECT_EQ(logLines.size(), 2u);
    auto noise = mixer.play("noise", 1, false);
    ASSERT_TRUE(noise);
    EXPECT_TRUE(mixer.isPlaying(*noise));
    mixer.advance(1.0 / 60);
    EXPECT_FALSE(mixer.isPlaying(*noise));

    EXPECT_FALSE(wavFileLength(folder / "noise.mp3"));
    EXPECT_FALSE(wavFileLength(folder / "absent.wav"));
    // The same function succeeds on an .mp3 name here because the content is a wave file.
    EXPECT_NEAR(*wavFileLength(folder / "song.mp3"), 2.0, 1e-9);
}

} // namespace
} // namespace nf
