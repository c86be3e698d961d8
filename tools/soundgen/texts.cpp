// The text group set.
#include "texts.h"

#include <algorithm>

#include "base/data_file.h"

namespace nf::soundgen {

// Turns a designer's text table into the game's data file text, or into an error message. The
// source is parsed, narrowed to its single TEXTS_BASIC table, and checked entry by entry, then
// against the required keys, then against the generated fonts. Serialising comes last, so the
// first problem found ends the run with no partial output. The required key list is built on the
// first call and shared by reference afterwards.
const std::vector<std::string>& requiredTextKeys() {
    static const std::vector<std::string> keys = {
        "FONT_BASIC",
        "FONT_MENU",
        "TEXT_SPLASH_LOADING_SPRITE",
        "TEXT_PLAY_SPRITE",
        "TEXT_SCORE_SPRITE",
        "TEXT_HIGHSCORE_SPRITE",
        "MI_LOADING",
        "MI_SCORE",
        "MI_HIGH_SCORE",
        "MI_EDIT",
        "TEXT_COMPLETE",
        "TEXT_PERFECT",
        "TEXT_LP_NAME_5",
        "TEXT_ABOUT_TAPWORKS",
        "TEXT_CREDITS_HALLOWEEN",
        "TEXT_CREDITS_ORIGINAL",
        "TEXT_CREDITS_ADDITIONAL",
        "TEXT_BONUS_PAGE",
        "TEXT_BONUS_SKY_WARDEN",
        "TEXT_BONUS_PIGGY",
        "TEXT_BONUS_SOUNDBOARD",
        "TEXT_BONUS_RADIO",
        "TEXT_BONUS_KEYBOARD",
        "TEXT_BONUS_SEQUENCER",
    };
    return keys;
}

Result<TextSet> buildTextSet(std::string_view source, std::string_view sourceName,
                             const std::vector<std::string>& fontNames) {
    using R = Result<TextSet>;
    std::string name(sourceName);
    Result<DataValue> read = readDataFile(source, sourceName);
    if (!read) {
        return R::failure(read.error);
    }
    const DataValue& top = *read.value;
    const DataTable* topTable = top.asTable();
    // The size test alone would admit one statement under another name, so the last clause looks
    // up TEXTS_BASIC itself; the dereference of asTable() below relies on it.
    if (topTable == nullptr || !topTable->list().empty() || topTable->named().size() != 1 ||
        !top["TEXTS_BASIC"].isTable()) {
        return R::failure(name + ": must hold exactly one statement, TEXTS_BASIC = { ... }");
    }
    const DataValue& group = top["TEXTS_BASIC"];
    const DataTable& texts = *group.asTable();
    if (!texts.list().empty()) {
        return R::failure(name + ": TEXTS_BASIC holds a text without a key");
    }
    std::size_t count = 0;
    for (const auto& [key, value] : texts.named()) {
        // Nil entries are skipped before the name check, so they are neither rejected nor counted;
        // a required key set to nil still fails further down.
        if (value.isNil()) {
            continue;
        }
        if (!isDataFileName(key)) {
            return R::failure(name + ": text key \"" + key + "\" is not a name");
        }
        if (!value.isString()) {
            return R::failure(name + ": text " + key + " is not a string");
        }
        ++count;
    }
    for (const std::string& key : requiredTextKeys()) {
        if (!group[key].isString()) {
            return R::failure(name + ": missing text " + key);
        }
    }
    // Both font keys are in the required list, so the loop above has already proved them strings
    // and string() can be dereferenced here.
    for (const char* fontKey : {"FONT_BASIC", "FONT_MENU"}) {
        const std::string& font = *group[fontKey].string();
        if (std::find(fontNames.begin(), fontNames.end(), font) == fontNames.end()) {
            return R::failure(name + ": " + fontKey + " names no generated font: \"" + font + "\"");
        }
    }
    // Writes the outer table rather than the group, which keeps the TEXTS_BASIC name in the
    // output.
    Result<std::string> written = writeDataFile(top, saveFileOptions());
    if (!written) {
        return R::failure(name + ": " + written.error);
    }
    return R::success({std::move(*written.value), count});
}

} // namespace nf::soundgen
