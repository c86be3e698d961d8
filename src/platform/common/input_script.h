// Input scripts: input events keyed by frame, as plain text, for scripted runs and recordings.
//
//   # comment
//   12 down 240 160
//   13 down 300 120 touch 1
//   14 move 250.5 162
//   15 move 310 110 touch 1
//   18 up touch 1
//   20 up
//   30 key ESCAPE
//   31 keyup ESCAPE
//   40 wheel -1
//   50 focus-lost
//   60 focus-gained
//   90 quit
//
// Frames are numbered from 0 (the first update call is frame 0); an event listed for frame N
// is applied just before frame N's update, so "N quit" ends the run after N updates, as
// --frames N does. Coordinates are logical screen pixels. "down", "move" and "up" are touch 0,
// the left button, unless "touch N" (1 to 9) follows them: a further finger. Lines are in frame
// order; events of one frame apply in the order they are listed.
#pragma once

#include "base/data_value.h"
#include "base/result.h"
#include "platform/common/event_input.h"

#include <string>
#include <string_view>
#include <vector>

namespace nf {

struct ScriptEvent {
    int frame = 0;
    InputEvent event;

    bool operator==(const ScriptEvent&) const = default;
};

// Errors read "fileName:line: what is wrong".
Result<std::vector<ScriptEvent>> parseInputScript(std::string_view text, std::string_view fileName);
Result<std::vector<ScriptEvent>> readInputScript(const std::string& path);

// One line, without the line break, that parses back to the same event.
std::string formatScriptEvent(const ScriptEvent& event);

} // namespace nf
