// What the game does differently on each device model it knows: where its sheets and fonts come
// from, and the model-bound steps (store features, the switchable resolution, adverts).
#pragma once

#include <string_view>

namespace nf {

struct Game;

struct DeviceModel {
    std::string_view name{};
    // Folders under the image and the font folder; empty for the folders themselves.
    std::string_view assetProfile{};
    std::string_view fontProfile{};
    // The sheets on a screen under 480 pixels wide; empty: no other.
    std::string_view narrowAssetProfile{};
    // The menu sheets and the fonts on a screen under 480 pixels high; empty: no other.
    std::string_view shortMenuProfile{};
    std::string_view shortFontProfile{};
    // Every sheet, with `android1280x800assets` on a screen 800 or more pixels high.
    std::string_view tallAssetProfile{};
    // The store builds: the Halloween pack and title, the statistics, the achievement reports and
    // the episode total posts.
    bool storeBuild = false;
    // Renders at full or half resolution on request, and refits after the switch.
    bool switchableResolution = false;
    bool adverts = false;
    // Only the maker's splash is fitted to the screen.
    bool fitsOnlyTheMakersSplash = false;
    // A vertical drag in the level zooms.
    bool dragZooms = false;
    double pauseHotSpotScale = 1;
    double floatingScoreScaling = 1;
};

// The row of a model; one the table lacks loads as "iphone" does, without its store steps.
const DeviceModel& deviceModel(std::string_view name);
const DeviceModel& deviceModelOf(const Game& game);

} // namespace nf
