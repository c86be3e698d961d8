// Slide animations and the pause panel's resume.
#include "frame/slide_animation.h"

#include "frame/device_models.h"
#include "frame/frame_loop.h"
#include "frame/game.h"
#include "menu/kit/dispatch.h"
#include "menu/pause_panel.h"
#include "play/level_frame.h"

namespace nf {

// Moves named panels through HIDDEN, ENTERING, VISIBLE and EXITING. newAnimation registers a
// panel, setAnimationState starts, reverses or forces a change, and updateAnimations advances the
// percentage and completes the slide. A completed change also sets the attached page's state,
// DISABLED or READY. Once the pause panel has slid out, updateAnimations may hand the game back to
// play through resumePlayAfterPausePanel.
SlideAnimation* AnimationRegistry::find(std::string_view name) {
    auto it = elementAnimations.find(name);
    return it == elementAnimations.end() ? nullptr : &it->second;
}

const SlideAnimation* AnimationRegistry::find(std::string_view name) const {
    auto it = elementAnimations.find(name);
    return it == elementAnimations.end() ? nullptr : &it->second;
}

namespace {

void setPageState(SlideAnimation& a, const char* state) {
    if (a.page) {
        a.page->state = state;
    }
}

void show(SlideAnimation& a, const char* state, double percentage, const char* pageState) {
    a.state = state;
    a.percentage = percentage;
    setPageState(a, pageState);
}

} // namespace

void resumePlayAfterPausePanel(Game& game) {
    onExitPage(game, &game.menu.pausePage);
    // Full resolution is requested only when no bird tutorial popup is waiting.
    if (deviceModelOf(game).switchableResolution && game.play.tutorials.birdTutorialPopups.empty()) {
        game.services.host->requestResolution("FULL");
    }
    setGameMode(game, updateGame);
    game.services.physics->run();
}

void newAnimation(Game& game, std::string_view name, std::string_view state, MenuPage* page, double speedIn,
                  double speedOut) {
    SlideAnimation a;
    a.name = std::string(name);
    a.page = page;
    a.state = std::string(state);
    a.percentage = 0;
    a.speedIn = speedIn;
    a.speedOut = speedOut;
    // Registering a name again replaces the old entry and starts from percentage 0, whatever state
    // is passed. The page's own state is not touched here.
    game.animations.elementAnimations.insert_or_assign(std::string(name), std::move(a));
}

void setAnimationState(Game& game, std::string_view name, std::string_view requested) {
    SlideAnimation* a = game.animations.find(name);
    if (!a) {
        game.log("unknown slide animation " + std::string(name));
        return;
    }
    // This is a reference into the animation, so it changes as soon as a branch writes the state.
    // The else-if chains ensure that a single request makes at most one change.
    const std::string& current = a->state;
    if (requested == "ENTERING") {
        if (current == "HIDDEN") {
            show(*a, "ENTERING", 0, "DISABLED");
        } else if (current == "EXITING") {
            // Reversing in mid-slide keeps the percentage, so a panel that is 40 percent in turns
            // round from there without a jump. The page's state stays as it was.
            a->state = "ENTERING";
        }
    } else if (requested == "VISIBLE") {
        if (current == "HIDDEN" || current == "ENTERING" || current == "EXITING") {
            show(*a, "VISIBLE", 100, "READY");
        }
    } else if (requested == "EXITING") {
        if (current == "VISIBLE") {
            // The page stays READY while it slides out and becomes DISABLED only when hidden.
            show(*a, "EXITING", 100, "READY");
        } else if (current == "ENTERING") {
            a->state = "EXITING";
        }
    } else if (requested == "HIDDEN") {
        if (current == "ENTERING" || current == "VISIBLE" || current == "EXITING") {
            show(*a, "HIDDEN", 0, "DISABLED");
        }
    }
}

void updateAnimations(Game& game, double frameTime) {
    bool resumePlay = false;
    for (auto& [name, a] : game.animations.elementAnimations) {
        // Views, not C strings: every frame, every animation, and most states differ in length.
        if (a.state == std::string_view("ENTERING")) {
            a.percentage += a.speedIn * frameTime;
            // With speedIn 600 and a frameTime of 0.05, each step adds 30, so the fourth reaches
            // 120 and is set back to 100. Landing on exactly 100 leaves the panel ENTERING for one
            // more step.
            if (a.percentage > 100) {
                show(a, "VISIBLE", 100, "READY");
            }
        } else if (a.state == std::string_view("EXITING")) {
            a.percentage -= a.speedOut * frameTime;
            if (a.percentage < 0) {
                show(a, "HIDDEN", 0, "DISABLED");
                resumePlay = resumePlay || name == "ingamePausePageScroll";
            }
        }
    }
    // After the walk: resuming may touch the registry through the page hooks. A menu or restart
    // press while the panel slid out has taken the game elsewhere; then it just ends hidden.
    if (resumePlay && pausePanelMayResumePlay(game)) {
        resumePlayAfterPausePanel(game);
    }
}

} // namespace nf
