// A small asset load list in the shipped form, for tests of the start-up loads.
#pragma once

#include "base/data_value.h"

#include <initializer_list>
#include <string>

namespace nf::testing {

inline DataValue fileList(std::initializer_list<const char*> files) {
    DataValue list = DataValue::table();
    for (const char* file : files) {
        list.push(file);
    }
    return list;
}

// Profile "480x320" with every group but ACHIEVEMENTS, as the shipped list has it.
inline DataValue sampleAssetLoadList() {
    DataValue list = DataValue::table();
    DataValue& profile = list["480x320"];
    profile.set("SPLASHES", fileList({"SPLASHES_SHEET_1.dat"}));
    profile.set("INGAME", fileList({"INGAME_BIRDS_1.dat", "INGAME_BLOCKS_1.dat"}));
    profile.set("OTHER", fileList({"POPUPS_SHEET_1.dat"}));
    profile.set("MENU", fileList({"BUTTONS_SHEET_1.dat", "LEVELSELECTION_SHEET_1.dat"}));
    profile.set("CUTSCENES", fileList({"CUTSCENES_BACKGROUNDS_1.dat"}));
    profile.set("COMPOSPRITES", fileList({"TUTORIALS_composprites.dat"}));
    return list;
}

} // namespace nf::testing
