// The device-model table (see device_models.h).
#include "frame/device_models.h"

#include "frame/game.h"

#include <array>

namespace nf {

namespace {

// The array takes its length from the rows, so a new model needs only a new row. Designated
// initialisers must follow the field order of DeviceModel, and a field left out keeps its default
// there, such as false or a scale of 1.
constexpr std::array kModels{
    DeviceModel{.name = "iphone", .assetProfile = "480x320", .fontProfile = "480x320", .storeBuild = true},
    DeviceModel{.name = "iphone4",
                .assetProfile = "480x320",
                .fontProfile = "480x320",
                .storeBuild = true,
                .switchableResolution = true,
                .pauseHotSpotScale = 1.7,
                .floatingScoreScaling = 2},
    DeviceModel{.name = "ipad",
                .assetProfile = "1024X768",
                .fontProfile = "1024x768",
                .storeBuild = true,
                .fitsOnlyTheMakersSplash = true},
    DeviceModel{.name = "android",
                .assetProfile = "864x480",
                .fontProfile = "864x480",
                .shortMenuProfile = "480x320_android_partial",
                .shortFontProfile = "480x320",
                .tallAssetProfile = "1280x800",
                .adverts = true},
    DeviceModel{.name = "n900", .assetProfile = "864x480", .fontProfile = "864x480", .dragZooms = true},
    DeviceModel{.name = "s60", .assetProfile = "640x360", .fontProfile = "640x360"},
    DeviceModel{.name = "windows", .assetProfile = "", .fontProfile = ""},
    DeviceModel{
        .name = "palm", .assetProfile = "480x320", .fontProfile = "480x320", .narrowAssetProfile = "400x320"},
};
// Every other model.
constexpr DeviceModel kOtherModel{.name = "", .assetProfile = "480x320", .fontProfile = "480x320"};

} // namespace

// Linear search by exact, case-sensitive name: "ipad" finds its row, "iPad" does not. The result
// refers to a constant that lives as long as the program, so callers may keep it.
const DeviceModel& deviceModel(std::string_view name) {
    for (const DeviceModel& row : kModels) {
        if (row.name == name) {
            return row;
        }
    }
    // The fallback row has an empty name, so the caller cannot read the requested model back from
    // it.
    return kOtherModel;
}

// Looks the row up again at each call; nothing is cached in the game.
const DeviceModel& deviceModelOf(const Game& game) {
    return deviceModel(game.deviceModel());
}

} // namespace nf
