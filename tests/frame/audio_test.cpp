// The clip catalogue, the audio groups, the tracks and the saved sound switch at start.
#include "frame/audio.h"

#include "frame/game.h"
#include "frame/random.h"
#include "support/test_game.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace nf {
namespace {

using testing::TestGame;

GameData modelData(const std::string& model) {
    GameData data;
    data.deviceModel = model;
    return data;
}

// An empty optional leaves the key out of the table altogether, so a first start with nothing
// saved can be told apart from a saved false.
DataValue settingsWithSound(std::optional<bool> enabled) {
    DataValue settings = DataValue::table();
    if (enabled) {
        settings.set("audioEnabled", *enabled);
    }
    return settings;
}

TEST(AudioCatalogue, EveryClipHasOneFileAndTheOddNamesAreKept) {
    std::map<std::string, std::string> files;
    for (const AudioClip& clip : audioCatalogue()) {
        // emplace reports false when the id is already in the map, so a second row for the same
        // clip is named in the failure and the walk goes on.
        EXPECT_TRUE(files.emplace(clip.id, clip.file).second) << "twice: " << clip.id;
    }
    // The game's 170 clips and the bonus screens' 20: 8 notes, 7 drums, 5 radio tunes.
    EXPECT_EQ(files.size(), 190u);
    // Pairs in which the file mostly cannot be worked out from the id. special_egg and
    // special_group each name the other's file, and several file names differ from the id in
    // spelling, spaces or ending, so a table rebuilt from the ids would fail here.
    const std::map<std::string, std::string> expected = {
        {"bird 01 collision a1_low", "sfx/bird 01 collision a1_low.wav"},
        {"bird_01_flying", "sfx/bird 01 flying.wav"},
        {"bird_misc_a12", "sfx/bird misc a12.wav"},
        {"level start military a2", "sfx/level start military a2.mp3"},
        {"atmosphere_halloween", "music/atmosphere_halloween.mp3"},
        {"bird shot a3", "sfx/bird shot-a3.wav"},
        {"light collision a8", "sfx/ice light collision a8.wav"},
        {"special_egg", "sfx/special group.wav"},
        {"special_group", "sfx/special egg.wav"},
        {"slingshot_stretched", "sfx/slingshot streched.wav"},
        {"big_brother_special_1", "sfx/bigbrother_yell.wav"},
        {"red_special_2", "sfx/redbird_yell02.wav"},
        {"piglette_a12", "sfx/piglette oink a12.wav"},
        {"title_theme_halloween", "music/halloween_theme.mp3"},
        {"pumpkin_bats_laughter_2_a1", "sfx/pumpkin_bats_laughter_2_a1.wav"},
        {"notedis", "sfx/notedis.wav"},
        {"pig_hi-hat_2", "sfx/pig_hi-hat_2.wav"},
        {"ambient_theme3", "music/ambient_theme3.wav"},
    };
    for (const auto& [id, file] : expected) {
        // The subscript adds an empty entry for an id that is missing, so a lost clip shows up as
        // a mismatch against "". The size was compared before this loop, and these additions
        // cannot disturb it.
        EXPECT_EQ(files[id], file) << id;
    }
    for (const char* id : {"piglette_a6", "piglette_a7", "", "ground_collision", "sky_warden_thump",
                           "sky_warden_yell", "sky_warden_fly"}) {
        // count is used because it does not insert. These ids must stay out of the catalogue.
        EXPECT_EQ(files.count(id), 0u) << "silent id with a clip: " << id;
    }
}

TEST(AudioCatalogue, GroupsNameOnlyClipsOfTheCatalogue) {
    std::set<std::string> ids;
    for (const AudioClip& clip : audioCatalogue()) {
        ids.insert(clip.id);
    }
    // The number of groups is pinned, so adding or dropping one means changing this figure too.
    EXPECT_EQ(audioGroupTable().size(), 28u);
    for (const AudioGroup& group : audioGroupTable()) {
        EXPECT_FALSE(group.members.empty()) << group.name;
        // getAudioName takes group names and plain clip ids through the same parameter. A name
        // that was both would be ambiguous, so the two sets must not overlap.
        EXPECT_EQ(ids.count(group.name), 0u) << "a group named like a clip: " << group.name;
        for (const std::string& member : group.members) {
            EXPECT_EQ(ids.count(member), 1u) << group.name << ": " << member;
        }
    }
}

TEST(AudioLoad, ClipsComeFromTheAudioFolderAndHalloweenOnlyWithThePack) {
    TestGame iphone(modelData("iphone"));
    loadAudio(*iphone.game);
    const auto& clips = iphone.fakes->audio.clips;
    EXPECT_EQ(clips.size(), audioCatalogue().size());
    // The loaded path is the catalogue's file with data/audio/ put in front, under the unchanged
    // id.
    EXPECT_EQ(clips.at("special_egg"), "data/audio/sfx/special group.wav");
    EXPECT_EQ(clips.count("lantern_break_a1"), 1u);

    TestGame android(modelData("android"));
    loadAudio(*android.game);
    // Six catalogue clips are left out on this model; pumpkin_smash_a2, looked up next, is one of
    // them.
    EXPECT_EQ(android.fakes->audio.clips.size(), audioCatalogue().size() - 6);
    EXPECT_EQ(android.fakes->audio.clips.count("pumpkin_smash_a2"), 0u);
    // The group stays and picks a member, which then plays nothing.
    android.fakes->audio.start();
    const std::string picked = getAudioName(*android.game, "pumpkin_destroyed");
    // rfind with start position 0 can match only at the beginning, so a result of 0 means that the
    // picked name starts with this prefix.
    EXPECT_EQ(picked.rfind("pumpkin_smash_a", 0), 0u);
    // The output is running at this point, so the empty result comes from the clip not being
    // loaded and not from silence.
    EXPECT_FALSE(android.fakes->audio.play(picked, 1, false, 0).has_value());
}

TEST(AudioLoad, SavedSoundSwitchTakesEffectAtStart) {
    struct Case {
        const char* name;
        std::optional<bool> saved;
        bool running;
        double volume;
    };
    // Nothing saved must behave like sound on; only a saved false stops the output and brings the
    // track volumes to 0.
    for (Case c : {Case{"first start", std::nullopt, true, 1}, Case{"sound on", true, true, 1},
                   Case{"sound off", false, false, 0}}) {
        TestGame t(modelData("iphone"), settingsWithSound(c.saved));
        // A volume that matches none of the expected ones is set beforehand. Finding 1 or 0 on
        // track 7 afterwards therefore proves that loadAudio wrote it, and not that it was so from
        // the beginning.
        t.fakes->audio.setTrackVolume(7, 0.3);
        loadAudio(*t.game);
        EXPECT_EQ(t.fakes->audio.running(), c.running) << c.name;
        for (int track : {0, 1, 2, 3, 4, 7}) {
            EXPECT_EQ(t.fakes->audio.trackVolume(track), c.volume) << c.name << " track " << track;
        }
        EXPECT_EQ(t.fakes->audio.play("menu_confirm", 1, false, 0).has_value(), c.running) << c.name;
    }
}

TEST(AudioLoad, MenuSongFromTheSettingsElseTheHalloweenTheme) {
    TestGame fresh(modelData("android"));
    loadAudio(*fresh.game);
    // Without a saved song the name falls back to the theme, on the android model as well.
    EXPECT_EQ(fresh.game->audio.currentMainMenuSong, "title_theme_halloween");

    DataValue settings = DataValue::table();
    settings.set("currentMainMenuSong", "birds_intro");
    TestGame saved(modelData("android"), settings);
    loadAudio(*saved.game);
    playMenuSong(*saved.game);
    playMenuSong(*saved.game);
    // Started once, looped on the music track; the second call finds it playing.
    ASSERT_EQ(saved.fakes->audio.plays.size(), 1u);
    const auto& play = saved.fakes->audio.plays[0];
    EXPECT_EQ(play.id, "birds_intro");
    EXPECT_TRUE(play.looped);
    EXPECT_EQ(play.track, 7);
    // This is the volume of the single play, held apart from the volume of track 7 itself.
    EXPECT_DOUBLE_EQ(play.volume, 0.8);
    EXPECT_TRUE(play.sounded);
}

TEST(AudioTracks, EffectsAndMusicVolumesAreSeparate) {
    TestGame t;
    setEffectsVolume(*t.game, 0.25);
    setMusicVolume(*t.game, 0.5);
    for (int track = 0; track <= 4; ++track) {
        EXPECT_EQ(t.fakes->audio.trackVolume(track), 0.25) << track;
    }
    // Track 5 belongs to neither setter: it keeps 1 while tracks 0 to 4 go to 0.25 and track 7 to
    // 0.5.
    EXPECT_EQ(t.fakes->audio.trackVolume(5), 1);
    EXPECT_EQ(t.fakes->audio.trackVolume(7), 0.5);
}

// The members are initialised in the order they are declared, so t has to come before the
// reference taken from it. SetUp seeds after loading, so the draws of each test begin from a known
// state whatever the loading did.
struct AudioGroupTest : ::testing::Test {
    TestGame t;
    Game& game = *t.game;
    void SetUp() override {
        loadAudio(game);
        seedRandom(game, 20240);
    }
    // Counts how often each name comes up. An entry is created at its first draw, so the size of
    // the result is the number of different names seen.
    std::map<std::string, int> tally(std::string_view name, int draws) {
        std::map<std::string, int> counts;
        for (int i = 0; i < draws; ++i) {
            ++counts[getAudioName(game, name)];
        }
        return counts;
    }
};

TEST_F(AudioGroupTest, AGroupPlaysOneOfItsMembers) {
    // A group with a single member has nothing to choose, so all 20 draws return it.
    EXPECT_EQ(tally("big_brother_special", 20), (std::map<std::string, int>{{"big_brother_special_1", 20}}));
    const auto piglets = tally("piglette", 2000);
    // With 2000 draws for ten members, one that can be picked at a fair rate is practically
    // certain to appear, so the size shows the whole group.
    EXPECT_EQ(piglets.size(), 10u);
    EXPECT_EQ(piglets.count("piglette_a6") + piglets.count("piglette_a7"), 0u);
    const auto clears = tally("level_clear_military", 4000);
    ASSERT_EQ(clears.size(), 2u);
    // Two equally likely members give 2000 each on average with a standard deviation of about 32.
    // The margin of 150 is more than four of those, yet a lopsided choice would still fall outside
    // it.
    EXPECT_NEAR(clears.at("level clear military a1"), 2000, 150);
}

TEST_F(AudioGroupTest, OtherNamesPassUnchanged) {
    // A name that is no group comes back as given, even the empty one or ground_collision, which
    // the catalogue lacks. Callers can therefore pass any name through without checking it first.
    for (const char* name : {"special_explosion", "ground_collision", "", "menu_back"}) {
        EXPECT_EQ(getAudioName(game, name), name);
    }
}

TEST_F(AudioGroupTest, TheSameSeedPicksTheSameMembers) {
    seedRandom(game, 77);
    std::vector<std::string> first;
    for (int i = 0; i < 10; ++i) {
        first.push_back(getAudioName(game, "wood_collision"));
    }
    // Seeding again with 77 rewinds the sequence, so the ten picks must repeat one by one.
    seedRandom(game, 77);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(getAudioName(game, "wood_collision"), first[static_cast<std::size_t>(i)]);
    }
}

} // namespace
} // namespace nf
