// The sound-effect board.
#include "bonus/sound_board.h"

#include "bonus/bonus_screens.h"
#include "frame/audio.h"
#include "frame/game.h"
#include "menu/kit/layout.h"

#include <algorithm>

namespace nf {

namespace {

// Plays a board of picture buttons as a small state machine. A mouse press becomes a button number
// counted from 1; press gives it first to actOut, which picks the sound from the shot's state and
// moves that state on, then to followHiddenOrder, which judges the same press by the state from
// before it. Table order ties the parts together: button n is kButtons[n - 1], page.items[n] after
// the background, and buttonPressTimes[n - 1].
enum class Kind { Block, Explosive, Slingshot, Pig, LevelFailed, LevelStart, Bird };

struct Button {
    const char* sprite;
    // Fractions of the layout area, not pixels; buildSoundboard turns them into the point of the
    // sprite's pivot.
    double fx;
    double fy;
    Kind kind;
    // The block (1 light, 2 wood, 3 rock) or the bird (1 to 5).
    int number;
};

// The order of the rows matters: kHiddenOrder names buttons by their place here, and where
// pictures overlap the earlier row wins. The page's press times hold 16 entries, so the table
// can't grow past that without widening them.
constexpr Button kButtons[] = {
    {"SOUNDBOARD_1_BLOCK_ICE", 0.89, 0.50625, Kind::Block, 1},
    {"SOUNDBOARD_1_BLOCK_WOOD", 0.78, 0.5075, Kind::Block, 2},
    {"SOUNDBOARD_1_BLOCK_STONE", 0.67, 0.5049, Kind::Block, 3},
    {"SOUNDBOARD_1_TNT", 0.52, 0.5, Kind::Explosive, 0},
    {"SOUNDBOARD_1_SLINGSHOT", 0.34, 0.5, Kind::Slingshot, 0},
    {"SOUNDBOARD_1_PIG_KING", 0.89, 0.82, Kind::Pig, 0},
    {"SOUNDBOARD_1_PIG_OLD", 0.68, 0.82, Kind::Pig, 0},
    {"SOUNDBOARD_1_PIG_HELMET", 0.48, 0.85, Kind::Pig, 0},
    {"SOUNDBOARD_1_PIG_SMALL", 0.305, 0.88, Kind::Pig, 0},
    {"SOUNDBOARD_1_LEVEL_FAIL", 0.17, 0.646, Kind::LevelFailed, 0},
    {"SOUNDBOARD_1_LEVEL_START", 0.15, 0.34, Kind::LevelStart, 0},
    {"SOUNDBOARD_1_BIRD_WHITE", 0.89, 0.1837, Kind::Bird, 1},
    {"SOUNDBOARD_1_BIRD_BLACK", 0.7, 0.1807, Kind::Bird, 2},
    {"SOUNDBOARD_1_BIRD_YELLOW", 0.52, 0.16107, Kind::Bird, 3},
    {"SOUNDBOARD_1_BIRD_RED", 0.36, 0.1415, Kind::Bird, 4},
    {"SOUNDBOARD_1_BIRD_BLUE", 0.23, 0.13, Kind::Bird, 5},
};

struct BlockSounds {
    const char* destroyed;
    const char* collision;
};
constexpr BlockSounds kBlockSounds[] = {
    {"light_destroyed", "light_collision"},
    {"wood_destroyed", "wood_collision"},
    {"rock_destroyed", "rock_collision"},
};

struct BirdSounds {
    const char* flight;
    const char* special;
    const char* impact;
};
// Indexed by a bird button's number less one. The digits in the clip names run differently: bird 1
// plays the bird_05 clips and bird 4 the bird_01 ones.
constexpr BirdSounds kBirdSounds[] = {
    {"bird_05_flying", "special_egg", "bird_05_collision"},
    {"bird_04_flying", "special_explosion", "bird_04_collision"},
    {"bird_03_flying", "special_boost", "bird_03_collision"},
    {"bird_01_flying", "red_special", "bird_01_collision"},
    {"bird_02_flying", "special_group", "bird_02_collision"},
};

// The hidden order (docs/bonus.md): each step a kind of button, with the shot it needs before
// the press. No step is a press that leaves the progress as it is.
enum class StepKind { OneButton, AnyBird, AnyPig };
// Tested against the state from before the press. Launching a bird moves the state from 1 to 2, so
// Armed could not hold if it were tested afterwards.
enum class Needs { Nothing, Armed, InFlight };
struct Step {
    StepKind kind;
    // For OneButton, from 1 in the table above.
    int button;
    Needs needs;
};
// A full run: the slingshot sets starState to 1, a bird pressed in state 1 makes it 2, a pig
// pressed in state 2 or 3 makes it 3, and button 11, the level start, makes it 4.
constexpr Step kHiddenOrder[] = {
    {StepKind::OneButton, 5, Needs::Nothing},
    {StepKind::AnyBird, 0, Needs::Armed},
    {StepKind::AnyPig, 0, Needs::InFlight},
    {StepKind::OneButton, 11, Needs::Nothing},
};
constexpr int kOrderLength = static_cast<int>(std::size(kHiddenOrder));

constexpr double kHighlightSeconds = 0.2;

// A bird whose special has been fired still counts as flying, so it can still hit blocks and pigs.
bool inFlight(int state) {
    return state == 2 || state == 3;
}

bool isOfKind(const Step& step, int button) {
    const Kind kind = kButtons[button - 1].kind;
    switch (step.kind) {
    case StepKind::OneButton:
        return button == step.button;
    case StepKind::AnyBird:
        return kind == Kind::Bird;
    case StepKind::AnyPig:
        return kind == Kind::Pig;
    }
    // Reached only by a value outside the enumerators, as each of them returns inside the switch.
    return false;
}

bool meets(Needs needs, int state) {
    return needs == Needs::Nothing || (needs == Needs::Armed && state == 1) ||
           (needs == Needs::InFlight && inFlight(state));
}

void playSound(Game& game, std::string_view name) {
    playFromGroup(game, name, 1, kFirstEffectTrack);
}

// Pressed again while its clip plays, a jingle starts over.
void restartGroup(Game& game, std::string_view group) {
    AudioMixer& audio = *game.services.audio;
    if (auto it = game.audio.audioGroups.find(group); it != game.audio.audioGroups.end()) {
        // The group doesn't tell which of its clips was started, so each one is tested.
        for (const std::string& clip : it->second) {
            if (audio.isPlaying(clip)) {
                audio.stopClip(clip);
            }
        }
    }
    playSound(game, group);
}

// The press's sound and what it does to the shot.
void actOut(Game& game, SoundboardPage& page, int button) {
    const Button& b = kButtons[button - 1];
    const int state = page.state;
    switch (b.kind) {
    case Kind::Block: {
        const BlockSounds& sounds = kBlockSounds[b.number - 1];
        // A block hit in flight leaves the shot as it is, so one bird can break several. In any
        // other state the press returns the shot to idle, which also disarms the slingshot.
        if (inFlight(state)) {
            playSound(game, sounds.destroyed);
        } else {
            playSound(game, sounds.collision);
            page.state = 0;
        }
        break;
    }
    case Kind::Explosive:
        playSound(game, "tnt_explodes");
        break;
    case Kind::Slingshot:
        playSound(game, "slingshot_stretched");
        // Arms from any state, even in mid-flight. currentBird may keep an old number, which does
        // no harm: state 1 accepts any bird, and the launch overwrites it.
        page.state = 1;
        break;
    case Kind::Pig:
        playSound(game, inFlight(state) ? "piglette_destroyed" : "piglette");
        page.state = 0;
        break;
    case Kind::LevelFailed:
    case Kind::LevelStart:
        restartGroup(game, b.kind == Kind::LevelFailed ? "level_failed_piglets" : "level_start_military");
        page.state = 0;
        break;
    case Kind::Bird: {
        const BirdSounds& sounds = kBirdSounds[b.number - 1];
        // After launch only the same bird carries the shot on. With bird 2 in flight, pressing 2
        // fires its special (state 3), and pressing it again plays the impact and stays in state
        // 3. Pressing bird 4 instead plays bird_misc and clears both state and currentBird.
        const bool own = page.currentBird == b.number;
        if (state == 1) {
            playSound(game, sounds.flight);
            page.state = 2;
            page.currentBird = b.number;
        } else if (state == 2 && own) {
            playSound(game, sounds.special);
            page.state = 3;
        } else if (state == 3 && own) {
            playSound(game, sounds.impact);
        } else {
            playSound(game, "bird_misc");
            page.state = 0;
            page.currentBird = 0;
        }
        break;
    }
    }
}

void followHiddenOrder(SoundboardPage& page, int button, int stateBefore, int birdBefore) {
    const Button& b = kButtons[button - 1];
    // Tested first, so the slingshot restarts the order at step 1 from any point instead of
    // dropping it to 0.
    if (isOfKind(kHiddenOrder[0], button)) {
        // From here starState is also the index of the next step; the range test keeps that index
        // inside kHiddenOrder.
        page.starState = 1;
    } else if (page.starState >= 1 && page.starState < kOrderLength &&
               isOfKind(kHiddenOrder[page.starState], button) &&
               meets(kHiddenOrder[page.starState].needs, stateBefore)) {
        page.starState += 1;
    } else if (b.kind == Kind::Explosive || (b.kind == Kind::Block && inFlight(stateBefore)) ||
               (b.kind == Kind::Bird && inFlight(stateBefore) && b.number == birdBefore)) {
        // These sit between the steps without breaking the order.
    } else {
        page.starState = 0;
    }
}

void press(Game& game, SoundboardPage& page, int button) {
    page.buttonPressTimes[static_cast<std::size_t>(button - 1)] = game.frame.time.value_or(0);
    // Both values are copied before actOut overwrites them; followHiddenOrder needs them as they
    // were when the button went down.
    const int stateBefore = page.state;
    const int birdBefore = page.currentBird;
    actOut(game, page, button);
    followHiddenOrder(page, button, stateBefore, birdBefore);
    // Completing the order clears the shot and the progress, so it can be played again, but the
    // star is given once for each page built.
    if (page.starState >= kOrderLength) {
        page.state = 0;
        page.starState = 0;
        page.currentBird = 0;
        if (!page.sessionStarCollected) {
            awardBonusStar(game);
            page.sessionStarCollected = true;
        }
    }
}

} // namespace

SoundboardPage buildSoundboard(Game& game) {
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    // The layout area is at most 1024 by 768 and centred. On a 1280 by 800 screen left is 128 and
    // top 16, so the first button lands at x = 128 + 0.89 * 1024 = 1039.36 and y = 16 + 0.50625 *
    // 768 = 404.8. On smaller screens the buttons move closer together but keep their size.
    const double areaW = std::min(W, 1024.0);
    const double areaH = std::min(H, 768.0);
    const double left = (W - areaW) / 2;
    const double top = (H - areaH) / 2;
    SoundboardPage page;
    // The background has to be item 0: the frame code draws the front item stretched over the
    // screen and looks for button n at index n.
    page.items.push_back(SoundPageItem{"", std::nullopt, "GOLDEN_EGG_BG_2", 0, 0, 0});
    for (const Button& b : kButtons) {
        page.items.push_back(
            SoundPageItem{"", std::nullopt, b.sprite, left + b.fx * areaW, top + b.fy * areaH, 0});
    }
    return page;
}

void soundboardFrame(Game& game, SoundboardPage& page) {
    const InputState& input = *game.services.input;
    // An open popup blocks the presses, but the board is still drawn beneath it.
    if (!game.frame.popupPage && input.pressed("LBUTTON")) {
        // Overlapping buttons give the press to the first in the table.
        for (int button = 1; button <= static_cast<int>(std::size(kButtons)); ++button) {
            if (cursorOnSoundboardSprite(game, page.items[static_cast<std::size_t>(button)])) {
                press(game, page, button);
                break;
            }
        }
    }
    SpriteRenderer& sprites = *game.services.sprites;
    const SoundPageItem& background = page.items.front();
    sprites.drawSprite(background.sheet.value_or(page.defaultSheet), background.sprite, 0, 0,
                       SpritePlacement::TopLeft, screenWidth(game), screenHeight(game));
    const double now = game.frame.time.value_or(0);
    for (std::size_t i = 1; i < page.items.size(); ++i) {
        const SoundPageItem& item = page.items[i];
        // The background has no press time, hence i - 1. A button pressed at time 10.0 is drawn
        // enlarged while now is below 10.2.
        const bool highlighted = now < page.buttonPressTimes[i - 1] + kHighlightSeconds;
        drawSoundboardButton(game, item.sheet.value_or(page.defaultSheet), item.sprite, highlighted, item.x,
                             item.y);
    }
    drawBackButton(game);
}

} // namespace nf
