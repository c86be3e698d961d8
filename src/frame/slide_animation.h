// Slide animations: side panels that slide in and out, deciding when their page takes touches.
// The pause panel's animation resumes play once the panel has slid out completely.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace nf {

struct Game;
struct MenuPage;

struct SlideAnimation {
    std::string name;
    MenuPage* page = nullptr;
    // "HIDDEN", "ENTERING", "VISIBLE" or "EXITING".
    std::string state = "HIDDEN";
    double percentage = 0;
    double speedIn = 0;
    double speedOut = 0;
};

struct AnimationRegistry {
    std::map<std::string, SlideAnimation, std::less<>> elementAnimations;

    SlideAnimation* find(std::string_view name);
    const SlideAnimation* find(std::string_view name) const;
};

void newAnimation(Game& game, std::string_view name, std::string_view state, MenuPage* page, double speedIn,
                  double speedOut);
void setAnimationState(Game& game, std::string_view name, std::string_view requested);
void updateAnimations(Game& game, double frameTime);
// Leaves the slid-out pause panel for play: its page's leave hook, play mode, physics on.
void resumePlayAfterPausePanel(Game& game);

} // namespace nf
