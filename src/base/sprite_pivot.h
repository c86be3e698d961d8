// Where a sprite's pivot lies, as the art manifest gives it: a named corner or edge, a
// design-space anchor, explicit px and py, or the centre. The asset generator cuts the sheets by
// this rule and the headless sprite sizes read the manifest by it, so the two always agree.
#pragma once

#include "base/data_value.h"

#include <string_view>

namespace nf {

struct SpritePivot {
    // Own pixels from the sprite's top-left corner.
    double x = 0;
    double y = 0;
    // False when the entry names a pivot that is no known name (the centre is used).
    bool knownName = true;
};

// The pivot of a manifest sprite entry: its `w` and `h`, `pivot` name, anchor `ax`/`ay` in the
// design space of a part cut out at `ox`/`oy`, and `px`/`py`, each later rule overriding the
// earlier ones.
SpritePivot manifestSpritePivot(const DataValue& sprite);

} // namespace nf
