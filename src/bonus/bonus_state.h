// The state of the bonus screens: the instance of each screen, built afresh at every entry and
// kept until the next entry replaces it.
#pragma once

#include <memory>

namespace nf {

class WardenPage;
class PiggyPage;
class SequencerPage;
class KeyboardPage;
struct SoundboardPage;
struct RadioPage;

struct BonusState {
    BonusState();
    ~BonusState();
    BonusState(const BonusState&) = delete;
    BonusState& operator=(const BonusState&) = delete;

    std::unique_ptr<WardenPage> wardenPage;
    std::unique_ptr<PiggyPage> piggyPage;
    std::unique_ptr<SequencerPage> sequencerPage;
    std::unique_ptr<KeyboardPage> keyboardPage;
    // The board and the radio are plain records; building one drops the other.
    std::unique_ptr<SoundboardPage> soundboardPage;
    std::unique_ptr<RadioPage> radioPage;
};

} // namespace nf
