// The clip catalogue and audio groups, and the sound switch taking effect at start.
#include "frame/audio.h"

#include "frame/game.h"
#include "frame/random.h"

#include <algorithm>

namespace nf {

namespace {

// For example, the stem "sfx/redbird_yell0" with 2 and ".wav" gives "sfx/redbird_yell02.wav". The
// number is not padded, so a leading zero belongs in the stem.
std::string numbered(std::string_view stem, int n, std::string_view suffix = "") {
    return std::string(stem) + std::to_string(n) + std::string(suffix);
}

// "stem1" to "stemN" (with an optional suffix after the number).
std::vector<std::string> series(std::string_view stem, int first, int last, std::string_view suffix = "") {
    // Both ends are included, and a first number above the last gives an empty list.
    std::vector<std::string> ids;
    for (int n = first; n <= last; ++n) {
        ids.push_back(numbered(stem, n, suffix));
    }
    return ids;
}

// The piglets' oinks; there are no oinks 6 and 7.
std::vector<std::string> oinks() {
    std::vector<std::string> ids;
    // The catalogue and the "piglette" group both take their ids from this list, so the group
    // cannot draw an oink the catalogue lacks.
    for (int n : {1, 2, 3, 4, 5, 8, 9, 10, 11, 12}) {
        ids.push_back(numbered("piglette_a", n));
    }
    return ids;
}

// The id is taken by value, so the caller's id keeps its underscores and only the file name
// changes.
std::string blanksForUnderscores(std::string id) {
    std::replace(id.begin(), id.end(), '_', ' ');
    return id;
}

// Pairs each clip id with its file, relative to the audio folder. Ids are matched by exact
// spelling, and some use blanks where others use underscores, so an id changed here has to be
// changed in buildGroups and wherever it is played.
std::vector<AudioClip> buildCatalogue() {
    std::vector<AudioClip> clips;
    // The last argument marks clips that loadAudio leaves out when the Halloween pack is absent.
    auto add = [&](std::string id, std::string file, bool halloween = false) {
        clips.push_back({std::move(id), std::move(file), halloween});
    };
    auto sfxAsIs = [&](const std::vector<std::string>& ids) {
        for (const std::string& id : ids) {
            add(id, "sfx/" + id + ".wav");
        }
    };

    // Files named after the id.
    sfxAsIs(series("bird 01 collision a", 1, 4));
    // The suffix follows the number, as in "bird 01 collision a1_low". These clips make up the
    // "big_brother_collision" group.
    sfxAsIs(series("bird 01 collision a", 1, 4, "_low"));
    sfxAsIs(series("bird 02 collision a", 1, 5));
    sfxAsIs(series("bird 03 collision a", 1, 5));
    sfxAsIs(series("bird 04 collision a", 1, 4));
    sfxAsIs(series("bird 05 collision a", 1, 5));
    // Bird 06 stands here and not in the loop over birds 1 to 5 below, because its file name keeps
    // the underscores.
    sfxAsIs({"bird_06_flying", "boomerang_select"});
    sfxAsIs(series("bird next military a", 1, 3));
    sfxAsIs(series("light damage a", 1, 3));
    sfxAsIs(series("light destroyed a", 1, 3));
    sfxAsIs(series("piglette collision a", 1, 8));
    sfxAsIs(series("piglette damage a", 1, 8));
    sfxAsIs(series("rock collision a", 1, 5));
    sfxAsIs(series("rock damage a", 1, 3));
    sfxAsIs(series("rock destroyed a", 1, 3));
    sfxAsIs(series("wood collision a", 1, 6));
    sfxAsIs(series("wood damage a", 1, 3));
    sfxAsIs(series("wood destroyed a", 1, 3));
    // These files keep their underscores too: "balloon_pop" loads "sfx/balloon_pop.wav". Moved to
    // the blanked list, the id would look for "sfx/balloon pop.wav".
    sfxAsIs({"balloon_pop", "boomerang_swish", "boomerang_activate", "trampoline", "star_collect",
             "button_radio", "goldenegg", "ball_bounce"});
    // Only these six carry the Halloween mark. "atmosphere_halloween" and "title_theme_halloween"
    // are added without it and load with or without the pack, and the latter is also the default
    // menu song.
    for (const char* id : {"lantern_break_a1", "pumpkin_smash_a1", "pumpkin_smash_a2", "pumpkin_smash_a3",
                           "pumpkin_bats_laughter_2_a1", "pumpkin_bats_laughter_2_a2"}) {
        add(id, std::string("sfx/") + id + ".wav", true);
    }

    // Files named after the id with blanks for underscores.
    std::vector<std::string> blanked;
    // Gives "bird_01_flying" and "bird_01_select" up to bird 05. The first of them loads "sfx/bird
    // 01 flying.wav".
    for (int bird = 1; bird <= 5; ++bird) {
        blanked.push_back(numbered("bird_0", bird, "_flying"));
        blanked.push_back(numbered("bird_0", bird, "_select"));
    }
    for (const std::string& id : series("bird_misc_a", 1, 12)) {
        blanked.push_back(id);
    }
    for (const char* id :
         {"bird_destroyed", "light_rolling", "menu_back", "menu_confirm", "menu_select", "piglette_destroyed",
          "rock_rolling", "special_boost", "wood_rolling", "bird_pushing_egg_out", "piglette_oink_story"}) {
        blanked.push_back(id);
    }
    for (const std::string& id : blanked) {
        add(id, "sfx/" + blanksForUnderscores(id) + ".wav");
    }

    // These lie in the effects folder but are mp3 files, so sfxAsIs, which appends ".wav", does
    // not fit them.
    for (const char* id : {"level clear military a1", "level clear military a2", "level failed piglets a1",
                           "level failed piglets a2", "level start military a1", "level start military a2"}) {
        add(id, std::string("sfx/") + id + ".mp3");
    }
    for (const char* id : {"level_complete", "game_complete", "birds_outro", "birds_intro", "birds_boss",
                           "atmosphere_halloween"}) {
        add(id, std::string("music/") + id + ".mp3");
    }

    // Files whose names follow no rule.
    add("big_brother_flying", "sfx/bigbrother_fly.wav");
    add("big_brother_awakens", "sfx/bigbrother_awakens.wav");
    add("big_brother_select", "sfx/bigbrother_select.wav");
    add("big_brother_special_1", "sfx/bigbrother_yell.wav");
    // The id has a blank where the file has a hyphen: "bird shot a1" loads "sfx/bird shot-a1.wav".
    for (int n = 1; n <= 3; ++n) {
        add(numbered("bird shot a", n), numbered("sfx/bird shot-a", n, ".wav"));
    }
    for (int n = 1; n <= 8; ++n) {
        add(numbered("light collision a", n), numbered("sfx/ice light collision a", n, ".wav"));
    }
    add("special_explosion", "sfx/special egg explosion.wav");
    // On purpose: these two load each other's file and the sling's file is spelt "streched";
    // the sound generator writes the files under exactly these names.
    add("special_egg", "sfx/special group.wav");
    add("special_group", "sfx/special egg.wav");
    add("slingshot_stretched", "sfx/slingshot streched.wav");
    add("tnt_explodes", "sfx/tnt box explodes.wav");
    for (int n = 1; n <= 3; ++n) {
        add(numbered("red_special_", n), numbered("sfx/redbird_yell0", n, ".wav"));
    }
    for (const std::string& id : oinks()) {
        // Cuts the ten characters of "piglette_a" off the id to keep the number: "piglette_a12"
        // leaves "12" and loads "sfx/piglette oink a12.wav".
        add(id, "sfx/piglette oink a" + id.substr(std::string_view("piglette_a").size()) + ".wav");
    }
    add("title_theme_halloween", "music/halloween_theme.mp3");

    // The bonus screens' own sounds: the bird keyboard's notes, the drum sequencer's piglets
    // and the radio's tunes.
    for (const char* key : {"C", "Cis", "D", "dis", "E", "F", "Fis", "G"}) {
        const std::string id = std::string("note") + key;
        add(id, "sfx/" + id + ".wav");
    }
    add("pig_bd", "sfx/pig_bd.wav");
    for (int n = 1; n <= 2; ++n) {
        add(numbered("pig_hi-hat_", n), numbered("sfx/pig_hi-hat_", n, ".wav"));
    }
    for (int n = 1; n <= 4; ++n) {
        add(numbered("pig_snare_", n), numbered("sfx/pig_snare_", n, ".wav"));
    }
    add("funky_theme", "music/funky_theme.wav");
    add("title_theme", "music/title_theme.wav");
    for (int n = 1; n <= 3; ++n) {
        add(numbered("ambient_theme", n), numbered("music/ambient_theme", n, ".wav"));
    }
    return clips;
}

// Maps a group name to the clip ids getAudioName draws from. A member has to be spelt exactly as
// in the catalogue, blanks and underscores included, since nothing here checks it.
// "big_brother_special" has a single member and so gives the same clip each time.
std::vector<AudioGroup> buildGroups() {
    return {
        {"bird_01_collision", series("bird 01 collision a", 1, 4)},
        {"bird_02_collision", series("bird 02 collision a", 1, 5)},
        {"bird_03_collision", series("bird 03 collision a", 1, 5)},
        {"bird_04_collision", series("bird 04 collision a", 1, 4)},
        {"bird_05_collision", series("bird 05 collision a", 1, 5)},
        {"big_brother_collision", series("bird 01 collision a", 1, 4, "_low")},
        {"bird_next_military", series("bird next military a", 1, 3)},
        {"bird_shot", series("bird shot a", 1, 3)},
        {"level_clear_military", series("level clear military a", 1, 2)},
        {"level_failed_piglets", series("level failed piglets a", 1, 2)},
        {"level_start_military", series("level start military a", 1, 2)},
        {"light_collision", series("light collision a", 1, 8)},
        {"light_damage", series("light damage a", 1, 3)},
        {"light_destroyed", series("light destroyed a", 1, 3)},
        {"piglette_collision", series("piglette collision a", 1, 8)},
        {"piglette_damage", series("piglette damage a", 1, 8)},
        {"rock_collision", series("rock collision a", 1, 5)},
        {"rock_damage", series("rock damage a", 1, 3)},
        {"rock_destroyed", series("rock destroyed a", 1, 3)},
        {"wood_collision", series("wood collision a", 1, 6)},
        {"wood_damage", series("wood damage a", 1, 3)},
        {"wood_destroyed", series("wood destroyed a", 1, 3)},
        {"bird_misc", series("bird_misc_a", 1, 12)},
        {"piglette", oinks()},
        {"red_special", series("red_special_", 1, 3)},
        {"big_brother_special", {"big_brother_special_1"}},
        {"halloween_destroyed", series("pumpkin_bats_laughter_2_a", 1, 2)},
        {"pumpkin_destroyed", series("pumpkin_smash_a", 1, 3)},
    };
}

} // namespace

const std::vector<AudioClip>& audioCatalogue() {
    // Built at the first call and kept until the program ends, so references to the list and its
    // clips stay valid.
    static const std::vector<AudioClip> catalogue = buildCatalogue();
    return catalogue;
}

const std::vector<AudioGroup>& audioGroupTable() {
    static const std::vector<AudioGroup> groups = buildGroups();
    return groups;
}

// Loads the clips, fills the groups, picks the menu song and then applies the sound switch. It
// reads the settings, so they have to be in place before this runs.
void loadAudio(Game& game) {
    AudioMixer& mixer = *game.services.audio;
    const std::string folder = game.services.host->audioFolder();
    for (const AudioClip& clip : audioCatalogue()) {
        if (clip.halloween && !game.config.hasHalloweenPack) {
            continue;
        }
        // A missing file is the mixer's to report; the id then plays nothing.
        mixer.loadClip(folder + "/" + clip.file, clip.id);
    }

    AudioState& audio = game.audio;
    // Emplacing does not replace an existing entry, so without the clearing a second load would
    // keep the old groups. For the same reason, the first of two groups with one name would win.
    audio.audioGroups.clear();
    for (const AudioGroup& group : audioGroupTable()) {
        audio.audioGroups.emplace(group.name, group.members);
    }

    // A setting that is absent or no string gives a null pointer, and the default song is used.
    const std::string* song = game.settings["currentMainMenuSong"].string();
    audio.currentMainMenuSong = song ? *song : "title_theme_halloween";

    // Absent counts as on: a first start has sound.
    if (game.settings["audioEnabled"].boolean() == false) {
        mixer.stop();
        setEffectsVolume(game, 0);
        setMusicVolume(game, 0);
    } else {
        // The volumes are set in this branch as well, because an earlier load with the sound off
        // would have left the tracks at 0.
        mixer.start();
        setEffectsVolume(game, 1);
        setMusicVolume(game, 1);
    }
}

// Groups are looked up first, so a group wins over a clip of the same name. A name that is no
// group comes back unchanged, which lets playFromGroup take a plain clip id as well. An empty
// group is treated the same way, so the draw below never gets the range 1 to 0.
std::string getAudioName(Game& game, std::string_view name) {
    auto it = game.audio.audioGroups.find(name);
    if (it == game.audio.audioGroups.end() || it->second.empty()) {
        return std::string(name);
    }
    const auto& members = it->second;
    // The draw counts from 1 and the vector from 0: with four members, k runs from 1 to 4 and
    // picks index 0 to 3.
    const int k = randomInt(game, 1, static_cast<int>(members.size()));
    return members[static_cast<std::size_t>(k - 1)];
}

void setEffectsVolume(Game& game, double volume) {
    // The last track is included.
    for (int track = kFirstEffectTrack; track <= kLastEffectTrack; ++track) {
        game.services.audio->setTrackVolume(track, volume);
    }
}

void setMusicVolume(Game& game, double volume) {
    game.services.audio->setTrackVolume(kMusicTrack, volume);
}

// Goes through loopMusic, so a call while the song is already playing leaves it running.
void playMenuSong(Game& game) {
    loopMusic(game, game.audio.currentMainMenuSong, kMenuSongVolume);
}

void playClip(Game& game, std::string_view clip, double volume, std::optional<int> track) {
    // An empty name means no sound and never reaches the mixer. Without a track, the empty
    // optional is passed on as it is.
    if (!clip.empty()) {
        game.services.audio->play(clip, volume, false, track);
    }
}

void playFromGroup(Game& game, std::string_view group, double volume, std::optional<int> track) {
    // The member is drawn anew at each call, so repeated hits on the same material can sound
    // different.
    playClip(game, getAudioName(game, group), volume, track);
}

void loopMusic(Game& game, std::string_view clip, double volume) {
    AudioMixer& mixer = *game.services.audio;
    // The check lets callers ask for the same music repeatedly without starting it over. A clip
    // that is not playing yet is started as a loop on the music track.
    if (!clip.empty() && !mixer.isPlaying(clip)) {
        mixer.play(clip, volume, true, kMusicTrack);
    }
}

} // namespace nf
