// The bird keyboard: eight birds are the keys C to G with their sharps; a touched bird yells its
// note, and several can sound at once. A fixed five-note tune played on them makes the keyboard
// play a twelve-note reward tune by itself and award the slot's star.
#pragma once

#include "bonus/widgets.h"
#include "platform/audio_mixer.h"

#include <array>
#include <map>

namespace nf {

struct Game;

// A key: a bird with its two poses.
class KeyItem : public SpriteItem {
public:
    std::string defaultSprite;
    // The pose not shown: the yelling one while the key is up, the normal one while pressed.
    std::string sprite2;
    // The y of its rest position.
    double defaultY = 0;
};

struct NoteState {
    bool pressed = false;
    // Handles of the key's clips still sounding.
    std::array<std::optional<SoundHandle>, 3> playIDs{};
    int playCounter = 0;
    // Under a touch, within one update.
    bool activated = false;
};

// The two tunes: the trigger as key names in order, the reward one character a note ("d" for
// dis; neither Cis nor Fis can be written in it).
struct KeyboardTunes {
    std::vector<std::string> trigger;
    std::string reward;
};
// Ours, which docs/bonus.md gives.
const KeyboardTunes& keyboardTunes();

class KeyboardPage : public Page {
public:
    explicit KeyboardPage(Game& game, const KeyboardTunes& tunes = keyboardTunes());
    void update(Game& game, double dt);
    void play(Game& game, double dt);
    void restoreKey(const std::string& key);
    void pressKey(Game& game, const std::string& key);

    // The screen height over 320, at most 1.4.
    double scale = 1;
    std::map<std::string, NoteState, std::less<>> notes;
    // The keys pressed, their names written one after another.
    std::string notesPlayed;
    std::string rightMelody;
    std::string wholeMelody;
    // The wait before each note of the reward tune, counted down as it plays.
    std::array<double, 12> melodyPauses{};
    // The next note of the reward tune, from 1.
    int melodyIndex = 1;
    std::string currentSound;
    bool playMelody = false;
    // The reward tune has played; the keys record no more notes.
    bool sessionStarCollected = false;
    std::map<std::string, KeyItem*, std::less<>> keys;

private:
    void handleTouches(Game& game);
    void freeFinishedSounds(Game& game);
    void recognise(Game& game);
    void awardStar(Game& game);
    std::vector<std::string> trigger_;
    // False for a reward tune that names no key: it is not played.
    bool rewardPlayable_ = true;
};

} // namespace nf
