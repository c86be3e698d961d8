// State of the credits panel's scroller, the two reward popups' fades and the story cut-scenes'
// timing, kept beside the page records they belong to.
#pragma once

#include <optional>

namespace nf {

struct CreditsScrollerState {
    // Items scrollStart to scrollEnd (from 1) form the credits column.
    int scrollStart = 1;
    int scrollEnd = 9;
    // Seconds until the column starts to move.
    double scrollTimer = 0;
    // The pointer at the last step of a drag that began inside the panel; absent when none is on.
    std::optional<double> aboutDragStartX;
    std::optional<double> aboutDragStartY;
    // Pixels per frame added to the column: the drag, then its glide.
    double dragSpeed = 0;
};

struct RewardPopupFade {
    double timer = 0;
    double fadeInLength = 0.8;
    double fadedLength = 1.5;
    double fadeOutLength = 0.8;
    double fullyShaded = 0.75;
    // Physics ran when the popup opened; a later layout of the same showing keeps this.
    bool enablePhysicsWhenDone = false;
    // Opened and not yet closed by its fade.
    bool running = false;
};

struct CutSceneTiming {
    // Seconds left in the current state.
    double timer = 0;
    // Seconds of scrolling left; counts down only while scrolling.
    double tuneTimer = 0;
    double scrollSpeed = 0;
    // Width of the picture after scaling.
    double backgroundWidth = 0;
    bool dontScroll = false;
};

struct ScreenState {
    CreditsScrollerState credits;
    RewardPopupFade goldenEggFade;
    RewardPopupFade goldenEggStarFade;
    CutSceneTiming theme12Start;
    CutSceneTiming theme12Complete;
    CutSceneTiming theme13Complete;
    CutSceneTiming theme14Complete;
};

} // namespace nf
