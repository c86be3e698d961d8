// The bird keyboard.
#include "bonus/keyboard.h"

#include "bonus/bonus_screens.h"
#include "frame/audio.h"
#include "frame/frame_loop.h"
#include "frame/game.h"
#include "frame/sound_switch.h"
#include "menu/kit/layout.h"

#include <algorithm>
#include <cmath>

namespace nf {

namespace {

struct KeyRow {
    const char* name;
    const char* normal;
    const char* yelling;
    // Rest position in design points (480 by 320).
    double x;
    double y;
};

constexpr KeyRow kKeys[] = {
    {"C", "BIRD_BLUE", "BIRD_BLUE_YELL", 39, 221},
    {"Cis", "BIRD_GREY", "BIRD_GREY_YELL", 72, 132},
    {"D", "BIRD_RED", "BIRD_RED_YELL", 123, 218},
    {"dis", "BIRD_GREY_BLINK", "BIRD_GREY_YELL", 168, 132},
    {"E", "BIRD_YELLOW", "BIRD_YELLOW_YELL", 212, 218},
    {"F", "BIRD_GREEN", "BIRD_GREEN_YELL", 315, 215},
    {"Fis", "BIRD_GREY_FLYING", "BIRD_GREY_YELL", 392, 134},
    {"G", "BIRD_BOOMERANG", "BIRD_BOOMERANG_YELL", 434, 222},
};

struct ShadowRow {
    const char* under;
    double x;
    const char* heightOf;
    double divisor;
    double factor;
};

constexpr ShadowRow kShadows[] = {
    {"Cis", 72, "BIRD_GREY", 2.75, 1},  {"dis", 168, "BIRD_GREY", 2.75, 1},
    {"Fis", 390, "BIRD_GREY", 2.75, 1}, {"C", 41, "BIRD_BLUE", 2.75, 0.5},
    {"D", 122, "BIRD_RED", 2.75, 0.65}, {"E", 212, "BIRD_YELLOW", 2.75, 0.9},
    {"F", 315, "BIRD_GREEN", 2.75, 1},  {"G", 420, "BIRD_BOOMERANG", 2.5, 0.85},
};

constexpr const char* kKeySheet = "INGAME_BIRDS_1";
constexpr std::array<double, 12> kMelodyPauses = {0.5,   0.1875, 0.1875, 0.375, 0.375, 0.6,
                                                  0.375, 0.15,   0.225,  0.375, 0.15,  0.225};
constexpr double kPressedSquash = 0.85;

std::string clipOf(std::string_view key) {
    return "note" + std::string(key);
}

bool isKey(std::string_view name) {
    return std::any_of(std::begin(kKeys), std::end(kKeys), [&](const KeyRow& k) { return k.name == name; });
}

// The key a character of the reward tune names; "" for none.
std::string rewardKey(char c) {
    if (c == 'd') {
        return "dis";
    }
    const std::string name(1, c);
    return isKey(name) ? name : std::string();
}

// The design area is the screen, at most 640 by 480, centred.
struct DesignArea {
    double width = 0;
    double height = 0;
    double left = 0;
    double top = 0;

    double x(double designX) const { return designX * width / 480 + left; }
    double y(double designY) const { return designY * height / 320 + top; }
};

DesignArea designArea(const Game& game) {
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    DesignArea a;
    a.width = std::min(W, 640.0);
    a.height = std::min(H, 480.0);
    a.left = (W - a.width) / 2;
    a.top = (H - a.height) / 2;
    return a;
}

} // namespace

const KeyboardTunes& keyboardTunes() {
    static const KeyboardTunes tunes{{"C", "E", "G", "E", "C"}, "CdFGFdCdFGdC"};
    return tunes;
}

KeyboardPage::KeyboardPage(Game& game, const KeyboardTunes& tunes) : Page("Keyboardpage", "") {
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    scale = std::min(H / 320, 1.4);
    const DesignArea area = designArea(game);
    trigger_ = tunes.trigger;
    for (const std::string& key : trigger_) {
        rightMelody += key;
        if (!isKey(key)) {
            game.log("keyboard: the trigger tune names no key \"" + key + "\"; it cannot be played");
        }
    }
    wholeMelody = tunes.reward;
    melodyPauses = kMelodyPauses;
    const bool twelve = wholeMelody.size() == melodyPauses.size();
    rewardPlayable_ = twelve && std::all_of(wholeMelody.begin(), wholeMelody.end(),
                                            [](char c) { return !rewardKey(c).empty(); });
    if (!rewardPlayable_) {
        game.log("keyboard: the reward tune \"" + wholeMelody +
                 "\" is not twelve notes of its keys; it will not play");
    }
    currentSound = trigger_.empty() ? std::string() : clipOf(trigger_.back());

    auto bg = std::make_unique<SpriteItem>("GOLDEN_EGG_BG_1", W / 2, H / 2);
    bg->sheet = "";
    bg->renderState = true;
    bg->drawToScreenSize = true;
    bg->selectable = false;
    insertItem(game, "background", std::move(bg));
    for (std::size_t i = 0; i < std::size(kShadows); ++i) {
        const ShadowRow& s = kShadows[i];
        const KeyRow& under = *std::find_if(std::begin(kKeys), std::end(kKeys), [&](const KeyRow& k) {
            return std::string_view(k.name) == s.under;
        });
        const double birdHeight = spriteSize(game, s.heightOf, kKeySheet).height;
        auto shadow = std::make_unique<SpriteItem>("SOUNDBOARD_3_SHADOW", area.x(s.x),
                                                   area.y(under.y) + birdHeight / s.divisor * scale);
        shadow->renderState = true;
        shadow->xs = shadow->ys = s.factor * scale;
        shadow->selectable = false;
        insertItem(game, "shadow" + std::to_string(i + 1), std::move(shadow));
    }
    for (const KeyRow& k : kKeys) {
        auto key = std::make_unique<KeyItem>();
        key->sprite = k.normal;
        key->defaultSprite = k.normal;
        key->sprite2 = k.yelling;
        key->sheet = kKeySheet;
        key->x = area.x(k.x);
        key->y = area.y(k.y);
        key->defaultY = key->y;
        key->renderState = true;
        key->xs = key->ys = scale;
        keys[k.name] = insertItem(game, k.name, std::move(key));
        notes[k.name] = NoteState{};
    }
    // C and D answer only within these areas, whatever their sprites cover.
    keys["C"]->clickArea = ClickArea{area.x(10), area.x(70), area.y(185), area.y(241)};
    keys["D"]->clickArea = ClickArea{area.x(77), area.x(160), area.y(175), area.y(250)};
    auto back = std::make_unique<SpriteItem>("LS_BACK_BUTTON", 0, H);
    back->sheet = "BUTTONS_SHEET_1";
    back->selectable = false;
    insertItem(game, "back", std::move(back));
}

void KeyboardPage::pressKey(Game& game, const std::string& key) {
    KeyItem& k = *keys.at(key);
    notes[key].pressed = true;
    const double h = spriteSize(game, k.sprite, k.sheet.value_or("")).height;
    k.ys = kPressedSquash * scale;
    k.y = std::floor(k.y + (h - kPressedSquash * h) / 2);
    std::swap(k.sprite, k.sprite2);
}

void KeyboardPage::restoreKey(const std::string& key) {
    auto found = notes.find(key);
    if (found == notes.end() || !found->second.pressed) {
        return;
    }
    NoteState& note = found->second;
    KeyItem& k = *keys.at(key);
    k.ys = scale;
    k.y = k.defaultY;
    if (k.sprite != k.defaultSprite) {
        std::swap(k.sprite, k.sprite2);
    }
    note.pressed = false;
}

void KeyboardPage::freeFinishedSounds(Game& game) {
    AudioMixer& audio = *game.services.audio;
    for (auto& [key, note] : notes) {
        for (std::optional<SoundHandle>& slot : note.playIDs) {
            if (slot && !audio.isPlaying(*slot)) {
                slot.reset();
                note.playCounter -= 1;
            }
        }
    }
}

void KeyboardPage::handleTouches(Game& game) {
    auto allUp = [&] {
        for (const KeyRow& k : kKeys) {
            restoreKey(k.name);
        }
    };
    if (game.services.input->touches().empty()) {
        allUp();
        return;
    }
    // A pressed key is hit where its normal pose stands; its squash stays.
    std::vector<std::pair<KeyItem*, double>> squashed;
    for (auto& [key, item] : keys) {
        if (notes[key].pressed) {
            squashed.emplace_back(item, item->y);
            std::swap(item->sprite, item->sprite2);
            item->y = item->defaultY;
        }
    }
    const std::optional<std::vector<std::string>> under = getActivatedItems(game);
    for (auto& [item, y] : squashed) {
        std::swap(item->sprite, item->sprite2);
        item->y = y;
    }
    if (!under) {
        allUp();
        return;
    }
    for (const std::string& name : *under) {
        if (auto note = notes.find(name); note != notes.end()) {
            note->second.activated = true;
        }
    }
    for (const KeyRow& k : kKeys) {
        NoteState& note = notes[k.name];
        if (note.pressed && !note.activated) {
            restoreKey(k.name);
        } else if (note.activated && !note.pressed && note.playCounter < 3) {
            pressKey(game, k.name);
            if (std::optional<SoundHandle> handle =
                    game.services.audio->play(clipOf(k.name), 1, false, kFirstEffectTrack)) {
                auto free = std::find(note.playIDs.begin(), note.playIDs.end(), std::nullopt);
                if (free != note.playIDs.end()) {
                    *free = handle;
                    note.playCounter += 1;
                }
            }
            if (!sessionStarCollected) {
                notesPlayed += k.name;
            }
        }
        note.activated = false;
    }
}

void KeyboardPage::recognise(Game& game) {
    if (!rightMelody.starts_with(notesPlayed)) {
        // A wrong note starts the record again from the tune's opening where it can.
        const std::string first = trigger_.empty() ? std::string() : trigger_[0];
        const std::string firstTwo = trigger_.size() < 2 ? first : trigger_[0] + trigger_[1];
        if (!first.empty() && notesPlayed.ends_with(first)) {
            notesPlayed = first;
        } else if (!firstTwo.empty() && notesPlayed.ends_with(firstTwo)) {
            notesPlayed = firstTwo;
        } else {
            notesPlayed.clear();
        }
    } else if (!notesPlayed.empty() && notesPlayed == rightMelody) {
        notesPlayed.clear();
        if (rewardPlayable_) {
            playMelody = true;
        } else {
            awardStar(game);
        }
    }
}

void KeyboardPage::update(Game& game, double dt) {
    if (playMelody) {
        play(game, dt);
        return;
    }
    if (game.frame.popupPage) {
        return;
    }
    if (soundSwitchedOff(game)) {
        game.services.audio->stopAll();
    }
    freeFinishedSounds(game);
    handleTouches(game);
    recognise(game);
}

void KeyboardPage::play(Game& game, double dt) {
    const std::size_t index = static_cast<std::size_t>(melodyIndex - 1);
    if (index >= melodyPauses.size() || index >= wholeMelody.size()) {
        playMelody = false;
        return;
    }
    melodyPauses[index] -= dt;
    if (melodyPauses[index] > 0) {
        return;
    }
    if (currentSound.starts_with("note")) {
        restoreKey(currentSound.substr(std::string_view("note").size()));
    }
    const std::string key = rewardKey(wholeMelody[index]);
    pressKey(game, key);
    currentSound = clipOf(key);
    game.services.audio->play(currentSound, 1, false, kFirstEffectTrack);
    melodyIndex += 1;
    if (static_cast<std::size_t>(melodyIndex) > wholeMelody.size()) {
        playMelody = false;
        awardStar(game);
    }
}

void KeyboardPage::awardStar(Game& game) {
    awardBonusStar(game);
    sessionStarCollected = true;
}

} // namespace nf
