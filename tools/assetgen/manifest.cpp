// Reading and checking the sprite manifest.
#include "manifest.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "base/sprite_pivot.h"
#include "recipes.h"

namespace nf::assetgen {

namespace {

// Turns the parsed data file into plain structs and then tests how they refer to each other.
// parseManifest looks at each entry by itself and fails as a whole if it noted a problem, so the
// two check functions work on entries that have their names, keys and positive sizes.
// checkManifest first maps each sprite key to its sheet and then resolves the composites, required
// keys and texts against that map. checkLoadList compares the files the manifest leads to with
// those the load list names. Problems are collected as messages, so that one run shows as many as
// possible.
std::string describe(const std::string& where, const std::string& what) {
    return where + ": " + what;
}

// Appends the sprite to out unless it lacks a key or a positive size. Other problems are noted but
// the entry is still kept, so the rest of its fields are examined too; the noted error makes
// parseManifest fail in the end.
void readSprite(const DataValue& v, const std::string& sheet, int density, std::vector<SpriteEntry>& out,
                std::vector<std::string>& errors) {
    const std::string where = sheet + "[" + std::to_string(out.size() + 1) + "]";
    SpriteEntry s;
    s.sheet = sheet;
    s.key = v["key"].stringOr("");
    if (s.key.empty()) {
        errors.push_back(describe(where, "sprite without a key"));
        return;
    }
    const std::string at = sheet + "." + s.key;
    s.w = v["w"].numberOr(0);
    s.h = v["h"].numberOr(0);
    // Written as a negation so that a NaN is refused as well; a missing size reads as 0 and ends
    // here too.
    if (!(s.w > 0) || !(s.h > 0)) {
        errors.push_back(describe(at, "needs a positive w and h"));
        return;
    }
    // renderSprite rounds the size to whole pixels, so a fraction must be caught here. At density
    // 2 a width of 12.5 gives 25 pixels and passes, while 12.3 gives 24.6 and is refused. The
    // tolerance allows for the rounding of decimal fractions in a double.
    const double pw = s.w * density, ph = s.h * density;
    if (std::abs(pw - std::round(pw)) > 1e-9 || std::abs(ph - std::round(ph)) > 1e-9) {
        errors.push_back(describe(at, "size is no whole number of image pixels"));
    }
    s.recipe = v["draw"].stringOr("");
    if (s.recipe.empty()) {
        errors.push_back(describe(at, "no draw recipe"));
    }
    s.ox = v["ox"].numberOr(0);
    s.oy = v["oy"].numberOr(0);
    const SpritePivot pivot = manifestSpritePivot(v);
    if (!pivot.knownName) {
        errors.push_back(describe(at, "unknown pivot \"" + v["pivot"].stringOr("") + "\""));
    }
    s.pivotX = pivot.x;
    s.pivotY = pivot.y;
    // The recipe gets the whole entry through the canvas, so it can read fields of its own that
    // are not known here.
    s.params = v;
    out.push_back(std::move(s));
}

} // namespace

Result<Manifest> parseManifest(const DataValue& top) {
    Manifest m;
    std::vector<std::string> errors;
    m.profile = top["profile"].stringOr("");
    if (m.profile.empty()) {
        errors.push_back("manifest: no profile");
    }
    // The fraction is cut off before the range test: 2.5 counts as 2, and 0.5 becomes 0 and is
    // refused.
    m.density = static_cast<int>(top["density"].numberOr(2));
    if (m.density < 1 || m.density > 8) {
        errors.push_back("manifest: density must be 1 to 8");
    }
    const DataValue& sheets = top["sheets"];
    // Lists in the data file are numbered from 1, so the loops here run up to and including
    // listSize() and the messages show the same numbers.
    for (std::size_t i = 1; i <= sheets.listSize(); ++i) {
        const DataValue& s = sheets.at(i);
        SheetEntry sheet;
        sheet.name = s["name"].stringOr("");
        sheet.group = s["group"].stringOr("");
        if (sheet.name.empty() || sheet.group.empty()) {
            errors.push_back("sheets[" + std::to_string(i) + "]: needs a name and a group");
            continue;
        }
        const DataValue& sprites = s["sprites"];
        for (std::size_t k = 1; k <= sprites.listSize(); ++k) {
            readSprite(sprites.at(k), sheet.name, m.density, sheet.sprites, errors);
        }
        m.sheets.push_back(std::move(sheet));
    }
    const DataValue& sets = top["composites"];
    for (std::size_t i = 1; i <= sets.listSize(); ++i) {
        const DataValue& c = sets.at(i);
        CompositeSet set;
        set.name = c["name"].stringOr("");
        set.group = c["group"].stringOr("");
        if (set.name.empty() || set.group.empty()) {
            errors.push_back("composites[" + std::to_string(i) + "]: needs a name and a group");
            continue;
        }
        const DataValue& items = c["items"];
        for (std::size_t k = 1; k <= items.listSize(); ++k) {
            const DataValue& item = items.at(k);
            CompositeEntry e;
            e.key = item["key"].stringOr("");
            const DataValue& parts = item["parts"];
            for (std::size_t p = 1; p <= parts.listSize(); ++p) {
                const DataValue& part = parts.at(p);
                // An empty sprite name is let through here; checkManifest reports it, because no
                // sprite can have an empty key. The same goes for the required keys and texts
                // below.
                e.parts.push_back(
                    {part["sprite"].stringOr(""), part["x"].numberOr(0), part["y"].numberOr(0)});
            }
            if (e.key.empty() || e.parts.empty()) {
                errors.push_back(set.name + "[" + std::to_string(k) + "]: needs a key and parts");
                continue;
            }
            set.items.push_back(std::move(e));
        }
        m.composites.push_back(std::move(set));
    }
    const DataValue& required = top["required"];
    for (std::size_t i = 1; i <= required.listSize(); ++i) {
        const DataValue& r = required.at(i);
        m.required.push_back({r["key"].stringOr(""), r["sheet"].stringOr("")});
    }
    // The texts are named entries rather than a list, and a manifest without them is accepted.
    if (const DataTable* texts = top["texts"].asTable()) {
        for (const auto& [textKey, value] : texts->named()) {
            m.texts.push_back({textKey, value.stringOr("")});
        }
    }
    if (!errors.empty()) {
        std::string all;
        for (const std::string& e : errors) {
            all += e + "\n";
        }
        return Result<Manifest>::failure(all);
    }
    return Result<Manifest>::success(std::move(m));
}

std::vector<std::string> checkManifest(const Manifest& manifest) {
    std::vector<std::string> errors;
    // Filled from all the sheets before anything is looked up, so a composite may use sprites of
    // several sheets, whatever their order.
    std::map<std::string, std::string> sheetOf;
    std::set<std::string> sheetNames;
    for (const SheetEntry& sheet : manifest.sheets) {
        if (!sheetNames.insert(sheet.name).second) {
            errors.push_back("sheet " + sheet.name + " is listed twice");
        }
        if (sheet.sprites.empty()) {
            errors.push_back("sheet " + sheet.name + " has no sprites");
        }
        for (const SpriteEntry& s : sheet.sprites) {
            // Keys must be unique across all sheets, not just within one, because composite parts
            // and texts name a sprite by its key alone. emplace keeps the first entry, so the
            // message can name both sheets.
            auto [it, fresh] = sheetOf.emplace(s.key, sheet.name);
            if (!fresh) {
                errors.push_back("duplicate key " + s.key + " in " + it->second + " and " + sheet.name);
            }
            if (!recipes().count(s.recipe)) {
                errors.push_back(sheet.name + "." + s.key + ": unknown recipe \"" + s.recipe + "\"");
            }
        }
    }
    std::set<std::string> compositeKeys;
    for (const CompositeSet& set : manifest.composites) {
        for (const CompositeEntry& item : set.items) {
            if (!compositeKeys.insert(item.key).second) {
                errors.push_back("duplicate composite " + item.key);
            }
            for (const CompositePart& part : item.parts) {
                if (!sheetOf.count(part.sprite)) {
                    errors.push_back("composite " + item.key + ": part " + part.sprite + " is in no sheet");
                }
            }
        }
    }
    for (const RequiredKey& r : manifest.required) {
        auto it = sheetOf.find(r.key);
        if (it == sheetOf.end()) {
            // A composite can stand in for a required sprite, but only when no sheet has the key;
            // there is then no sheet to compare.
            if (!compositeKeys.count(r.key)) {
                errors.push_back("required key " + r.key + " is in no sheet");
            }
        } else if (!r.sheet.empty() && it->second != r.sheet) {
            errors.push_back("required key " + r.key + " must be in " + r.sheet + ", not " + it->second);
        }
        // Tested apart from the key: if a key is required in sheet A, lies in B and A does not
        // exist, both messages appear.
        if (!r.sheet.empty() && !sheetNames.count(r.sheet)) {
            errors.push_back("required sheet " + r.sheet + " is not generated");
        }
    }
    for (const TextSprite& t : manifest.texts) {
        if (!sheetOf.count(t.spriteKey)) {
            errors.push_back("text " + t.textKey + " names sprite " + t.spriteKey + ", which is in no sheet");
        }
    }
    return errors;
}

std::vector<std::string> checkLoadList(const Manifest& manifest, const DataValue& loadList) {
    std::vector<std::string> errors;
    const DataValue& profile = loadList["assetLoadList"][manifest.profile];
    // Stops here because without the profile every expected file would be reported as missing.
    if (!profile.isTable()) {
        errors.push_back("the asset load list has no profile \"" + manifest.profile + "\"");
        return errors;
    }
    // A sheet "ui" in group "menu" leads to "ui.dat" under "menu". These names must match the ones
    // writeSheet and writeComposites give their files.
    std::map<std::string, std::string> expected; // file -> group
    for (const SheetEntry& s : manifest.sheets) {
        expected[s.name + ".dat"] = s.group;
    }
    for (const CompositeSet& c : manifest.composites) {
        expected[c.name + "_composprites.dat"] = c.group;
    }
    std::map<std::string, std::string> listed;
    for (const auto& [group, files] : profile.asTable()->named()) {
        std::string previous;
        for (std::size_t i = 1; i <= files.listSize(); ++i) {
            const std::string file = files.at(i).stringOr("");
            // The comparison is strict and by character code, so a file listed twice in a row is
            // reported too, and capitals sort before small letters. Each name is compared only
            // with the one before it: for a, c, b only b is reported.
            if (!previous.empty() && !(previous < file)) {
                errors.push_back("load list group " + group + ": " + file + " is out of alphabetical order");
            }
            previous = file;
            listed[file] = group;
        }
    }
    for (const auto& [file, group] : expected) {
        auto it = listed.find(file);
        if (it == listed.end()) {
            errors.push_back("load list profile " + manifest.profile + " lacks " + file + " (group " + group +
                             ")");
        } else if (it->second != group) {
            errors.push_back("load list lists " + file + " under " + it->second + ", the manifest under " +
                             group);
        }
    }
    // The opposite direction: the loop above finds files missing from the list, this one finds
    // files left in the list after their sheet or set has gone from the manifest.
    for (const auto& [file, group] : listed) {
        if (!expected.count(file)) {
            errors.push_back("load list profile " + manifest.profile + " names " + file +
                             ", which the manifest does not generate");
        }
    }
    return errors;
}

} // namespace nf::assetgen
