// The clip catalogue. Most file names follow from the id by one of four rules (the id itself,
// the id with blanks for underscores, in "sfx/" or "music/", as ".wav" or ".mp3"); the rest
// are listed one by one, spelling quirks included. ".mp3" names hold WAV data, which the mixer
// recognises by its header.
#include "catalogue.h"

#include <algorithm>
#include <cmath>

#include "effects.h"
#include "music.h"

namespace nf::soundgen {

namespace {

// Lists the game's clips and brings generated samples to their final form. clipCatalogue passes
// one Builder through the add functions, each appending entries of id, file name, kind and a
// maker. No sound is made while the list is built: a maker runs only when called later with a
// random generator, so it has to own everything it captures. The kind chosen in an entry is what
// finishClip later goes by for trimming, fading and loudness. isCatalogueFileName checks the form
// of a file name without looking into the list.
std::string blanksForUnderscores(std::string id) {
    std::replace(id.begin(), id.end(), '_', ' ');
    return id;
}

std::string twoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// Collects the entries; its methods differ only in how they derive the file name and kind.
// Repeated ids are not detected, so whoever adds an entry must keep ids distinct.
class Builder {
public:
    std::vector<ClipSpec> clips;

    void effect(std::string id, std::string file, std::function<Samples(Rng&)> make) {
        clips.push_back({std::move(id), std::move(file), ClipKind::Effect, std::move(make)});
    }
    void add(std::string id, std::string file, ClipKind kind, std::function<Samples(Rng&)> make) {
        clips.push_back({std::move(id), std::move(file), kind, std::move(make)});
    }
    // "sfx/" + id + ".wav"
    void sameName(const std::string& id, std::function<Samples(Rng&)> make) {
        effect(id, "sfx/" + id + ".wav", std::move(make));
    }
    // "sfx/" + id with blanks for underscores + ".wav"
    void blankName(const std::string& id, ClipKind kind, std::function<Samples(Rng&)> make) {
        add(id, "sfx/" + blanksForUnderscores(id) + ".wav", kind, std::move(make));
    }
    // Takes "<stem>a1" to "<stem>a<count>", each made by make(take index from 0).
    void takes(const std::string& stem, int count, const std::function<Samples(int, Rng&)>& make,
               const std::string& suffix = "") {
        for (int k = 1; k <= count; ++k) {
            // Names count from 1 but makers from 0, so "a3" calls make(2). Both make and k are
            // captured by copy, because the lambda outlives this loop and the caller's argument.
            sameName(stem + "a" + std::to_string(k) + suffix,
                     [make, k](Rng& rng) { return make(k - 1, rng); });
        }
    }
};

void addMaterials(Builder& b) {
    struct Kind {
        const char* name;
        Material material;
        int collisions;
    };
    for (const Kind& kind : {Kind{"wood", Material::Wood, 6}, Kind{"rock", Material::Rock, 5}}) {
        std::string name = kind.name;
        // A copy for the lambdas to capture: `kind` refers into a temporary list that is gone once
        // the loop ends.
        Material m = kind.material;
        b.takes(name + " collision ", kind.collisions,
                [m](int v, Rng& rng) { return materialCollision(m, v, rng); });
        b.takes(name + " damage ", 3, [m](int v, Rng& rng) { return materialDamage(m, v, rng); });
        b.takes(name + " destroyed ", 3, [m](int v, Rng& rng) { return materialDestroyed(m, v, rng); });
    }
    // The light material's collisions live under an "ice" prefix.
    for (int k = 1; k <= 8; ++k) {
        // Written out instead of using takes because the id and the file name differ, the id
        // having no "ice".
        b.effect("light collision a" + std::to_string(k),
                 "sfx/ice light collision a" + std::to_string(k) + ".wav",
                 [k](Rng& rng) { return materialCollision(Material::Light, k - 1, rng); });
    }
    b.takes("light damage ", 3, [](int v, Rng& rng) { return materialDamage(Material::Light, v, rng); });
    b.takes("light destroyed ", 3,
            [](int v, Rng& rng) { return materialDestroyed(Material::Light, v, rng); });
    // The underscore stays in the id only; the file is "sfx/wood rolling.wav". As an EffectLoop it
    // is neither trimmed nor faded by finishClip.
    b.blankName("wood_rolling", ClipKind::EffectLoop,
                [](Rng& rng) { return materialRolling(Material::Wood, rng); });
    b.blankName("rock_rolling", ClipKind::EffectLoop,
                [](Rng& rng) { return materialRolling(Material::Rock, rng); });
    b.blankName("light_rolling", ClipKind::EffectLoop,
                [](Rng& rng) { return materialRolling(Material::Light, rng); });
}

void addBirds(Builder& b) {
    // Indexed by bird - 1, so it needs one entry for each bird the loop covers.
    const int collisionTakes[] = {4, 5, 5, 4, 5};
    for (int bird = 1; bird <= 5; ++bird) {
        // Collision ids are written with blanks, flying and select ids with underscores, yet the
        // files of all three have blanks: "bird 02 collision a1" beside "bird_02_flying" in
        // "sfx/bird 02 flying.wav".
        b.takes("bird " + twoDigits(bird) + " collision ", collisionTakes[bird - 1],
                [bird](int v, Rng& rng) { return birdCollision(bird, v, false, rng); });
        std::string stem = "bird_" + twoDigits(bird);
        b.blankName(stem + "_flying", ClipKind::Effect, [bird](Rng& rng) { return birdFlying(bird, rng); });
        b.blankName(stem + "_select", ClipKind::Effect, [bird](Rng& rng) { return birdSelect(bird, rng); });
    }
    // The big brother's impacts: the first bird's, lower.
    b.takes(
        "bird 01 collision ", 4, [](int v, Rng& rng) { return birdCollision(1, v, true, rng); }, "_low");
    // Unlike the five birds above, this one keeps the underscores in its file name, hence
    // sameName.
    b.sameName("bird_06_flying", [](Rng& rng) { return birdFlying(6, rng); });
    b.sameName("boomerang_select", boomerangSelect);
    b.sameName("boomerang_swish", boomerangSwish);
    b.sameName("boomerang_activate", boomerangActivate);
    // A function that already takes an index and a generator can be handed over without a lambda;
    // it receives 0, 1 and 2 here.
    b.takes("bird next military ", 3, birdNextMilitary);
    for (int k = 1; k <= 12; ++k) {
        b.blankName("bird_misc_a" + std::to_string(k), ClipKind::Effect,
                    [k](Rng& rng) { return birdMisc(k - 1, rng); });
    }
    b.blankName("bird_destroyed", ClipKind::Effect, birdDestroyed);
    b.blankName("bird_pushing_egg_out", ClipKind::Effect, birdPushingEggOut);
    for (int k = 1; k <= 3; ++k) {
        // Here the file has a hyphen where the id has a blank: "bird shot a1" is in "sfx/bird
        // shot-a1.wav".
        b.effect("bird shot a" + std::to_string(k), "sfx/bird shot-a" + std::to_string(k) + ".wav",
                 [k](Rng& rng) { return birdShot(k - 1, rng); });
        // The id has a plain number and the file two digits: "red_special_1" is in
        // "sfx/redbird_yell01.wav".
        b.effect("red_special_" + std::to_string(k), "sfx/redbird_yell" + twoDigits(k) + ".wav",
                 [k](Rng& rng) { return redBirdYell(k - 1, rng); });
    }
    b.effect("big_brother_flying", "sfx/bigbrother_fly.wav", bigBrotherFlying);
    b.effect("big_brother_awakens", "sfx/bigbrother_awakens.wav", bigBrotherAwakens);
    b.effect("big_brother_select", "sfx/bigbrother_select.wav", bigBrotherSelect);
    b.effect("big_brother_special_1", "sfx/bigbrother_yell.wav", bigBrotherYell);
}

void addPigs(Builder& b) {
    b.takes("piglette collision ", 8, pigCollision);
    b.takes("piglette damage ", 8, pigDamage);
    // The numbering has a gap at 6 and 7, so takes cannot be used. pigIdle gets the number from
    // the name itself, not an index from 0.
    for (int k : {1, 2, 3, 4, 5, 8, 9, 10, 11, 12}) {
        b.effect("piglette_a" + std::to_string(k), "sfx/piglette oink a" + std::to_string(k) + ".wav",
                 [k](Rng& rng) { return pigIdle(k, rng); });
    }
    b.blankName("piglette_destroyed", ClipKind::Effect, pigDestroyed);
    b.blankName("piglette_oink_story", ClipKind::Effect, pigStory);
}

void addSpecialsAndProps(Builder& b) {
    // These two ids load each other's file name: the file is named for the other special, the
    // sound inside is the one its id asks for.
    b.effect("special_egg", "sfx/special group.wav", specialEgg);
    b.effect("special_group", "sfx/special egg.wav", specialGroup);
    // Shares its generator with tnt_explodes below; only the arguments tell the two apart, so a
    // change to explosion is heard in both.
    b.effect("special_explosion", "sfx/special egg explosion.wav",
             [](Rng& rng) { return explosion(0.8, false, rng); });
    b.effect("tnt_explodes", "sfx/tnt box explodes.wav", [](Rng& rng) { return explosion(1.0, true, rng); });
    b.effect("slingshot_stretched", "sfx/slingshot streched.wav", slingshotStretched);
    b.blankName("special_boost", ClipKind::Effect, specialBoost);
    b.sameName("balloon_pop", balloonPop);
    b.sameName("trampoline", trampoline);
    b.sameName("star_collect", starCollect);
    b.sameName("button_radio", buttonRadio);
    b.sameName("goldenegg", goldenEgg);
    b.sameName("ball_bounce", ballBounce);
    b.blankName("menu_back", ClipKind::Effect, menuBack);
    b.blankName("menu_confirm", ClipKind::Effect, menuConfirm);
    b.blankName("menu_select", ClipKind::Effect, menuSelect);
    b.sameName("lantern_break_a1", lanternBreak);
    for (int k = 1; k <= 3; ++k) {
        // The maker counts from 0, so "pumpkin_smash_a1" calls pumpkinSmash(0).
        b.sameName("pumpkin_smash_a" + std::to_string(k), [k](Rng& rng) { return pumpkinSmash(k - 1, rng); });
    }
    for (int k = 1; k <= 2; ++k) {
        b.sameName("pumpkin_bats_laughter_2_a" + std::to_string(k),
                   [k](Rng& rng) { return pumpkinBatsLaughter(k - 1, rng); });
    }
}

void addJinglesAndMusic(Builder& b) {
    for (int k = 1; k <= 2; ++k) {
        std::string n = std::to_string(k);
        // These jingles are entered as effects, not cues, so finishClip gives them the higher peak
        // of -3 but also holds their average level down.
        b.effect("level clear military a" + n, "sfx/level clear military a" + n + ".mp3",
                 [k](Rng& rng) { return levelClearMilitary(k - 1, rng); });
        b.effect("level failed piglets a" + n, "sfx/level failed piglets a" + n + ".mp3",
                 [k](Rng& rng) { return levelFailedPiglets(k - 1, rng); });
        b.effect("level start military a" + n, "sfx/level start military a" + n + ".mp3",
                 [k](Rng& rng) { return levelStartMilitary(k - 1, rng); });
    }
    b.add("level_complete", "music/level_complete.mp3", ClipKind::Cue, levelCompleteCue);
    b.add("game_complete", "music/game_complete.mp3", ClipKind::Cue, gameCompleteCue);
    b.add("birds_outro", "music/birds_outro.mp3", ClipKind::Cue, birdsOutroCue);
    b.add("birds_intro", "music/birds_intro.mp3", ClipKind::Cue, birdsIntroCue);
    b.add("birds_boss", "music/birds_boss.mp3", ClipKind::Cue, birdsBossCue);
    // finishClip looks for this exact id to set a lower peak; renaming it would bring the loop up
    // from -8 to -6 dB.
    b.add("atmosphere_halloween", "music/atmosphere_halloween.mp3", ClipKind::MusicLoop, atmosphereHalloween);
    b.add("title_theme_halloween", "music/halloween_theme.mp3", ClipKind::MusicLoop, titleThemeHalloween);
}

// The bonus screens' clips, named after their ids.
void addBonusScreens(Builder& b) {
    struct Key {
        const char* name;
        double midi;
    };
    // The key's spelling goes unchanged into the id and the file name, capitals included:
    // "noteCis" but "notedis". The pitches rise by one semitone per key, from 72 to 79.
    for (Key key : {Key{"C", 72}, Key{"Cis", 73}, Key{"D", 74}, Key{"dis", 75}, Key{"E", 76}, Key{"F", 77},
                    Key{"Fis", 78}, Key{"G", 79}}) {
        double hz = midiToHz(key.midi);
        b.sameName(std::string("note") + key.name, [hz](Rng& rng) { return keyboardNote(hz, rng); });
    }
    b.sameName("pig_bd", drumKick);
    for (int k = 1; k <= 2; ++k) {
        // The drum makers take the number from the name, starting at 1, in contrast to the takes
        // that count from 0.
        b.sameName("pig_hi-hat_" + std::to_string(k), [k](Rng& rng) { return drumHiHat(k, rng); });
    }
    for (int k = 1; k <= 4; ++k) {
        b.sameName("pig_snare_" + std::to_string(k), [k](Rng& rng) { return drumSnare(k, rng); });
    }
    b.add("title_theme", "music/title_theme.wav", ClipKind::MusicLoop, radioTitleTheme);
    for (int k = 1; k <= 3; ++k) {
        // The "ambient" at the start of the id is what finishClip tests for to keep these loops
        // quieter than other music.
        b.add("ambient_theme" + std::to_string(k), "music/ambient_theme" + std::to_string(k) + ".wav",
              ClipKind::MusicLoop, [k](Rng& rng) { return ambientTheme(k, rng); });
    }
    b.add("funky_theme", "music/funky_theme.wav", ClipKind::MusicLoop, funkyTheme);
}

} // namespace

std::vector<ClipSpec> clipCatalogue() {
    Builder b;
    addMaterials(b);
    addBirds(b);
    addPigs(b);
    addSpecialsAndProps(b);
    addJinglesAndMusic(b);
    addBonusScreens(b);
    // The explicit move is needed because a member of a local object is not moved on return by
    // itself; without it the whole list would be copied.
    return std::move(b.clips);
}

// None of these ids gets an entry from the add functions. An id that is given a clip should leave
// this list.
std::vector<std::string> silentClipIds() {
    return {"", "ground_collision", "sky_warden_thump", "sky_warden_yell", "sky_warden_fly"};
}

// Accepts one plain name directly under "sfx/" or "music/". "sfx/wood rolling.wav" passes, while
// "sfx/", "sfx/a/b.wav" and "other/a.wav" do not. A name of the right form passes whether or not
// the catalogue has it.
bool isCatalogueFileName(const std::string& file) {
    std::string name;
    if (file.rfind("sfx/", 0) == 0) {
        name = file.substr(4);
    } else if (file.rfind("music/", 0) == 0) {
        name = file.substr(6);
    } else {
        return false;
    }
    // Refusing a leading dot also rules out "..", and refusing both kinds of slash keeps the name
    // from reaching into another folder.
    return !name.empty() && name[0] != '.' && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// Works on the samples in place, and the order matters: offset first, then the edges, then the
// peak, and the average level last. The id is used only to tell music loops apart.
void finishClip(Samples& samples, ClipKind kind, const std::string& id) {
    bool looped = kind == ClipKind::EffectLoop || kind == ClipKind::MusicLoop;
    // Loops are not trimmed or faded either, since a fade would be heard as a dip each time the
    // loop comes round.
    if (looped) {
        // Loops lose their offset by subtraction: a filter would leave a seam where they join.
        double mean = 0;
        for (float s : samples) {
            mean += s;
        }
        // The lower bound of 1 avoids dividing by zero when the clip is empty.
        mean /= std::max<std::size_t>(1, samples.size());
        for (float& s : samples) {
            s -= static_cast<float>(mean);
        }
    } else {
        // Has to come before the trimming: a constant offset of 0.01 is about -40 dB and would
        // keep silent edges above the threshold.
        removeDc(samples);
        // Cues get the lower threshold, so more of a quiet ending survives to be faded.
        trimSilence(samples, kind == ClipKind::Cue ? -65 : -60);
        fadeEdges(samples, 0.002, kind == ClipKind::Cue ? 0.25 : 0.012);
    }
    double peakDb = -3;
    switch (kind) {
    case ClipKind::Effect:
        peakDb = -3;
        break;
    case ClipKind::EffectLoop:
        peakDb = -6;
        break;
    case ClipKind::Cue:
        peakDb = -5;
        break;
    case ClipKind::MusicLoop:
        // The condition covers both comparisons: ids starting with "ambient" and the one named
        // here get -8, other music loops -6.
        peakDb = id.rfind("ambient", 0) == 0 || id == "atmosphere_halloween" ? -8 : -6;
        break;
    }
    normalizePeak(samples, peakDb);
    // Steady tones (whistles, calls) sound much louder than knocks of the same peak: hold
    // their average level down so no effect stands out of the mix.
    constexpr double kLoudestEffectRmsDb = -13;
    // Measured after the peak is set, so the limit applies to the level the clip would really
    // have.
    double rmsDb = rmsDbOf(samples);
    // Only ever turns down. An effect at -9 dB average gets a gain of -4 dB, about 0.63, which
    // moves its peak from -3 to -7; one at -15 dB stays as it is.
    if (kind == ClipKind::Effect && rmsDb > kLoudestEffectRmsDb) {
        float gain = static_cast<float>(dbToGain(kLoudestEffectRmsDb - rmsDb));
        for (float& s : samples) {
            s *= gain;
        }
    }
}

} // namespace nf::soundgen
