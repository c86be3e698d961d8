// The level checker (see level_checker.h).
#include "levels/level_checker.h"

#include "base/finite.h"
#include "base/quoted.h"
#include "frame/game.h"
#include "platform/physics_world.h"
#include "play/level_loader.h"
#include "progress/level_catalogue.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>

namespace nf {

namespace {

using Names = std::set<std::string>;

// Compares level files with the facts a manifest states about them and gathers mismatches as lines
// of text rather than stopping at the first. checkShippedLevels drives the work: it reads each
// file of the manifest, loads the level into the game and lets it rest, then checks the raw data
// with checkLevelFile, which hands joints and cameras to their own helpers. Once the files are
// gathered, checkLevelSet looks at what can be seen only across levels, such as play order and
// where definitions first appear. An empty list of lines means a pass. The in-game check changes
// the shared Game (menu identity, loaded level, physics state), so levels run one after another.
std::string joined(const Names& names) {
    std::string out;
    for (const std::string& n : names) {
        out += (out.empty() ? "" : ", ") + n;
    }
    return out.empty() ? "none" : out;
}

std::string number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The strings of a list value (a single string counts as a list of one).
Names stringsOf(const DataValue& list) {
    Names out;
    if (const std::string* s = list.string()) {
        out.insert(*s);
    }
    // List positions count from 1, so the last one is listSize() itself. Entries that are no
    // strings are skipped without a message, and repeated strings collapse in the set.
    for (std::size_t i = 1; i <= list.listSize(); ++i) {
        if (const std::string* s = list.at(i).string()) {
            out.insert(*s);
        }
    }
    return out;
}

// "WoodBlock12" and the like: the plain blocks, named by material.
std::optional<std::string> plainBlockMaterial(std::string_view def) {
    for (auto [prefix, material] : {std::pair{"WoodBlock", "wood"}, std::pair{"LightBlock", "light"},
                                    std::pair{"StoneBlock", "stone"}}) {
        const std::string_view p = prefix;
        // The size test comes first and is strict, so at least one character must follow the
        // prefix: a bare "WoodBlock" is no plain block. Everything after the prefix must be a
        // digit, which turns away "WoodBlock12b". Digits are compared by hand, so the locale has
        // no say.
        if (def.size() > p.size() && def.substr(0, p.size()) == p &&
            std::all_of(def.begin() + p.size(), def.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::string(material);
        }
    }
    return std::nullopt;
}

// "StaticBlockTheme16_05" gives "16".
std::optional<std::string> themePieceTheme(std::string_view def) {
    constexpr std::string_view prefix = "StaticBlockTheme";
    // The five characters after the prefix are two for the theme, the underscore and two more.
    // Only the length and the place of the underscore are tested, not that the others are digits.
    // The exact size test runs first, which keeps the index into def within bounds. The theme
    // stays text, so a leading zero survives and must be stated that way in the manifest.
    if (def.size() == prefix.size() + 5 && def.substr(0, prefix.size()) == prefix &&
        def[prefix.size() + 2] == '_') {
        return std::string(def.substr(prefix.size(), 2));
    }
    return std::nullopt;
}

// Matches by prefix alone, so anything may follow, numbers included. A name shorter than the
// prefix simply fails to match, because substr cuts its length to what is there.
bool isOtherScenery(std::string_view def) {
    for (std::string_view prefix : {"Estrade", "ShootingPlatform", "StaticFragileBlock", "StaticBalloon"}) {
        if (def.substr(0, prefix.size()) == prefix) {
            return true;
        }
    }
    return false;
}

// A name's definition prefix and number ("RedBird_5": RedBird, 5), or nothing.
std::optional<std::pair<std::string, int>> splitName(std::string_view name) {
    // The last underscore splits the name, so a definition may hold underscores itself:
    // "StaticBlockTheme16_05_3" gives "StaticBlockTheme16_05" and 3. A name with nothing before or
    // after that underscore is refused.
    const std::size_t underscore = name.rfind('_');
    if (underscore == std::string_view::npos || underscore == 0 || underscore + 1 >= name.size()) {
        return std::nullopt;
    }
    int n = 0;
    for (char c : name.substr(underscore + 1)) {
        // The limit is tested before the next digit is taken in, so n stays at or below 1000009
        // and the multiplication cannot overflow an int. Signs, spaces and letters all end in
        // refusal.
        if (c < '0' || c > '9' || n > 100000) {
            return std::nullopt;
        }
        n = n * 10 + (c - '0');
    }
    // Numbering starts at 1, so "RedBird_0" is no valid name. Leading zeros are accepted:
    // "RedBird_05" gives 5.
    if (n <= 0) {
        return std::nullopt;
    }
    return std::pair{std::string(name.substr(0, underscore)), n};
}

const DataValue& definitionOf(const DataValue& blockTable, std::string_view def) {
    return blockTable["blocks"][def];
}

// A definition's own "controllable" field decides whenever it is present, even if it says false;
// only without it does the material's field count. So one definition can opt out of being a bird
// although its material is controllable.
bool isBird(const DataValue& blockTable, std::string_view def) {
    const DataValue& d = definitionOf(blockTable, def);
    if (d.has("controllable")) {
        return d["controllable"].boolOr(false);
    }
    return blockTable["materials"][d["material"].stringOr("")]["controllable"].boolOr(false);
}

// Being a pig is a matter of the levelGoal flag in the block table, not of the name. A definition
// missing from the table counts as no pig.
bool isPig(const DataValue& blockTable, std::string_view def) {
    return definitionOf(blockTable, def)["levelGoal"].boolOr(false);
}

// The definitions a file's naming counter names, sorted into the families the levels state.
struct NamedFamilies {
    Names birds, pigs, blockMaterials, themePieces, scenery, extras, others;
};

// The order of the tests matters, since each definition lands in the first family that fits. The
// flags of the block table come before the name patterns, so an "Extra..." definition marked as a
// level goal is a pig, not an extra. Blocks and theme pieces are folded together: WoodBlock1 and
// WoodBlock12 both become "wood", so the manifest states materials and themes, while the other
// families keep full definition names.
NamedFamilies familiesOf(const DataValue& counts, const DataValue& blockTable) {
    NamedFamilies f;
    if (const DataTable* table = counts.asTable()) {
        for (const auto& [def, value] : table->named()) {
            if (value.isNil()) {
                continue;
            }
            if (isBird(blockTable, def)) {
                f.birds.insert(def);
            } else if (isPig(blockTable, def)) {
                f.pigs.insert(def);
            } else if (auto material = plainBlockMaterial(def)) {
                f.blockMaterials.insert(*material);
            } else if (auto theme = themePieceTheme(def)) {
                f.themePieces.insert(*theme);
            } else if (isOtherScenery(def)) {
                f.scenery.insert(def);
            } else if (def.substr(0, 5) == "Extra") {
                f.extras.insert(def);
            } else {
                f.others.insert(def);
            }
        }
    }
    return f;
}

// A key whose value is nil counts as absent, and a value that is no table gives an empty set.
// Callers that must tell a missing table from an empty one have to test for that themselves.
Names keysOf(const DataValue& table) {
    Names out;
    if (const DataTable* t = table.asTable()) {
        for (const auto& [key, value] : t->named()) {
            if (!value.isNil()) {
                out.insert(key);
            }
        }
    }
    return out;
}

// Gathers the messages of one check in the order they are found. The lines are public so that a
// finished check can move them out as its result.
class Problems {
public:
    void add(std::string line) { lines.push_back(std::move(line)); }
    // Both sides are sets, so order and repeats in the manifest's lists do not matter, and a
    // single mismatch prints both sides in full. An absent fact arrives as an empty set, which
    // means the file must have none of that kind either.
    void expectSame(const std::string& what, const Names& stated, const Names& found) {
        if (stated != found) {
            add(what + ": the level states " + joined(stated) + ", the file has " + joined(found));
        }
    }
    std::vector<std::string> lines;
};

// Runs once per camera table, for the birds' view and for the castle's. The table mixes two
// layouts: presets nested under a device name, and older preset fields lying directly in the
// table, which are allowed only when the manifest states a legacyCamera.
void checkCamera(Problems& p, const DataValue& file, const DataValue& facts, const char* tableName) {
    const DataValue& table = file[tableName];
    if (!table.isTable()) {
        p.add(std::string(tableName) + " is missing");
        // Without the table each later test would fail as well, so one message stands for them
        // all.
        return;
    }
    if (table["version"].stringOr("") != "0.02") {
        p.add(std::string(tableName) + ": version is not \"0.02\"");
    }
    // A level that states no presets is held to the usual pair, iphone and ipad.
    Names stated = facts.has("presets") ? stringsOf(facts["presets"]) : Names{"iphone", "ipad"};
    Names found;
    // Whatever is not one of these names is taken for a device preset. An unknown stray field
    // therefore shows up as an unexpected preset instead of passing unnoticed.
    static const Names legacyFields = {"version",      "px",   "py",  "sx",    "sy",    "screenWidth",
                                       "screenHeight", "left", "top", "right", "bottom"};
    for (const std::string& key : keysOf(table)) {
        if (!legacyFields.count(key)) {
            found.insert(key);
        }
    }
    p.expectSame(std::string(tableName) + " presets", stated, found);
    for (const std::string& device : found) {
        const DataValue& preset = table[device];
        const std::string where = std::string(tableName) + "." + device;
        for (const char* field : {"px", "py", "sx", "sy", "screenWidth", "screenHeight"}) {
            if (!finiteNumber(preset[field])) {
                p.add(where + ": " + field + " is no number");
            }
        }
        // The two fallbacks differ on purpose of the test: a missing sx reads as 0 and fails the
        // first half, a missing sy reads as -1 and can never equal a positive sx. Scales are
        // compared exactly, so 0.5 and 0.5000001 count as two scales.
        if (preset["sx"].numberOr(0) <= 0 || preset["sx"].numberOr(0) != preset["sy"].numberOr(-1)) {
            p.add(where + ": sx and sy must be one scale above 0");
        }
        // Any preset other than iphone is measured against ipadScreen. The stated screen is a list
        // of width, then height, and nothing is tested when the manifest leaves it out.
        const char* screenKey = device == "iphone" ? "iphoneScreen" : "ipadScreen";
        if (facts.has(screenKey)) {
            const int w = static_cast<int>(facts[screenKey].at(1).numberOr(0));
            const int h = static_cast<int>(facts[screenKey].at(2).numberOr(0));
            if (preset["screenWidth"].numberOr(0) != w || preset["screenHeight"].numberOr(0) != h) {
                p.add(where + ": stored on " + number(preset["screenWidth"].numberOr(0)) + " by " +
                      number(preset["screenHeight"].numberOr(0)) + ", not " + std::to_string(w) + " by " +
                      std::to_string(h));
            }
        }
    }
    const DataValue& legacy = facts["legacyCamera"];
    const bool castle = std::string_view(tableName) == "castleCameraData";
    if (legacy.isTable()) {
        // The older layout holds one scale for both axes, but the stated value differs between the
        // two tables, so the table's name picks castleScale or birdScale. The positions px and py
        // need only be finite numbers, since the manifest states none for them.
        const double scale = legacy[castle ? "castleScale" : "birdScale"].numberOr(0);
        if (table["sx"].numberOr(0) != scale || table["sy"].numberOr(0) != scale ||
            !finiteNumber(table["px"]) || !finiteNumber(table["py"]) ||
            table["screenWidth"].numberOr(0) != legacy["screen"].at(1).numberOr(0) ||
            table["screenHeight"].numberOr(0) != legacy["screen"].at(2).numberOr(0)) {
            p.add(std::string(tableName) + ": the legacy preset fields are not the stated ones");
        }
        // Only the castle table must carry the four view edges. An edge in the bird table is
        // passed over, because its name is in legacyFields too.
        if (castle && !(finiteNumber(table["left"]) && finiteNumber(table["top"]) &&
                        finiteNumber(table["right"]) && finiteNumber(table["bottom"]))) {
            p.add(std::string(tableName) + ": the legacy view edges are missing");
        }
    } else if (table.has("px")) {
        p.add(std::string(tableName) + " holds legacy preset fields");
    }
    // Here birdScale comes from the facts themselves and concerns the iphone preset, apart from
    // the field of the same name inside legacyCamera. The tolerance is relative for scales above 1
    // and a flat 1e-9 below: a stated 0.4 allows a difference of 1e-9, a stated 3 allows 3e-9.
    if (!castle && facts.has("birdScale")) {
        const double stated = facts["birdScale"].numberOr(0);
        const double sx = table["iphone"]["sx"].numberOr(0);
        if (std::abs(sx - stated) > 1e-9 * std::max(1.0, stated)) {
            p.add("birdCameraData.iphone: sx is " + number(sx) + ", not " + number(stated));
        }
    }
}

// One joint of the file with its two objects' definitions already looked up, so the later passes
// need not search the world again. The entry points into the file's own data, which must outlive
// this record.
struct JointEnds {
    std::string name;
    std::string end1, end2;
    std::string def1, def2;
    const DataValue* entry = nullptr;
};

// A side of a joint kind may be stated as one definition or as a list of them; any one of the list
// is enough.
bool endMatches(const DataValue& stated, const std::string& def) {
    return stringsOf(stated).count(def) > 0;
}

// Works in three passes. It first checks each joint on its own and records its ends, then sorts
// the joints into the kinds the manifest states and checks each kind's number, anchors and
// sharing, and last looks at rules that span kinds. A joint with a fault in the first pass is
// still recorded, so it takes part in the later counts.
void checkJoints(Problems& p, const DataValue& file, const DataValue& facts) {
    const DataValue& world = file["world"];
    std::vector<JointEnds> joints;
    if (const DataTable* table = file["joints"].asTable()) {
        for (const auto& [key, joint] : table->named()) {
            if (joint.isNil()) {
                continue;
            }
            JointEnds j;
            j.name = key;
            j.end1 = joint["end1"].stringOr("");
            j.end2 = joint["end2"].stringOr("");
            j.entry = &joint;
            // The key is the two object names run together with nothing between: ends
            // "WoodBlock1_1" and "StoneBlock2_3" need the key "WoodBlock1_1StoneBlock2_3". The
            // name field must repeat that key, and swapping the ends without renaming breaks the
            // rule.
            if (joint["name"].stringOr("") != key || key != j.end1 + j.end2) {
                p.add("joint " + inQuotes(key) + ": its name is not end1 followed by end2");
            }
            for (const std::string* end : {&j.end1, &j.end2}) {
                if (!world[*end].isTable()) {
                    p.add("joint " + inQuotes(key) + ": no object " + inQuotes(*end));
                }
            }
            if (j.end1 == j.end2) {
                p.add("joint " + inQuotes(key) + " joins an object to itself");
            }
            if (joint["type"].numberOr(0) != 1) {
                p.add("joint " + inQuotes(key) + ": type is not 1");
            }
            for (const char* field : {"x1", "y1", "x2", "y2", "coordType"}) {
                if (!finiteNumber(joint[field])) {
                    p.add("joint " + inQuotes(key) + ": " + field + " is no number");
                }
            }
            // An end that names no object gives an empty definition here, so the joint is usually
            // reported a second time below as one of no stated kind.
            j.def1 = world[j.end1]["definition"].stringOr("");
            j.def2 = world[j.end2]["definition"].stringOr("");
            joints.push_back(std::move(j));
        }
    } else {
        p.add("joints is missing");
    }

    const DataValue& kinds = facts["joints"];
    // The lists keep pointers to elements of joints, so that vector must not grow from here on.
    std::vector<std::vector<const JointEnds*>> byKind(kinds.listSize());
    for (const JointEnds& j : joints) {
        bool matched = false;
        // The first kind that fits takes the joint and the search stops. When two kinds overlap,
        // their order in the manifest decides which one the joint counts for, so the narrower kind
        // has to be stated first.
        for (std::size_t k = 1; k <= kinds.listSize() && !matched; ++k) {
            const DataValue& kind = kinds.at(k);
            // Which object is end1 and which is end2 carries no meaning in the manifest, so a kind
            // fits either way round.
            const bool straight = endMatches(kind["a"], j.def1) && endMatches(kind["b"], j.def2);
            const bool crossed = endMatches(kind["a"], j.def2) && endMatches(kind["b"], j.def1);
            if (straight || crossed) {
                byKind[k - 1].push_back(&j);
                matched = true;
            }
        }
        if (!matched) {
            p.add("joint " + inQuotes(j.name) + " between a " + j.def1 + " and a " + j.def2 +
                  " is none the level states");
        }
    }
    for (std::size_t k = 1; k <= kinds.listSize(); ++k) {
        const DataValue& kind = kinds.at(k);
        const auto& list = byKind[k - 1];
        const std::string what =
            "joints between " + joined(stringsOf(kind["a"])) + " and " + joined(stringsOf(kind["b"]));
        // With a stated count the number must match exactly, and a count of 0 is a way to demand
        // that there are none. Without a count a single joint is enough, but an empty list is a
        // problem.
        if (kind.has("count") ? list.size() != kind["count"].numberOr(0) : list.empty()) {
            p.add(what + ": " + std::to_string(list.size()) + " in the file, " +
                  (kind.has("count") ? number(kind["count"].numberOr(0)) : std::string("at least 1")) +
                  " stated");
        }
        // A kind that states no coordType expects 2. A joint without the field reads as -1 and is
        // reported.
        const int coordType = static_cast<int>(kind["coordType"].numberOr(2));
        for (const JointEnds* j : list) {
            const DataValue& e = *j->entry;
            if (e["coordType"].numberOr(-1) != coordType) {
                p.add("joint " + inQuotes(j->name) + ": coordType is not " + std::to_string(coordType));
            }
            const double x1 = e["x1"].numberOr(0), y1 = e["y1"].numberOr(0);
            const double x2 = e["x2"].numberOr(0), y2 = e["y2"].numberOr(0);
            if (kind.has("apart")) {
                const double apart = kind["apart"].numberOr(0);
                // The distance between the two anchor points may be off by 15 percent of the
                // stated one. With apart at 4, anchors (0, 0) and (3, 2) are about 3.61 apart, a
                // difference of 0.39 against the allowed 0.6, and pass; at 3.3 the difference is
                // 0.7 and fails.
                if (std::abs(std::hypot(x2 - x1, y2 - y1) - apart) > 0.15 * apart) {
                    p.add("joint " + inQuotes(j->name) + ": its anchors are not about " + number(apart) +
                          " apart");
                }
            } else if (kind["anchors"].isTable()) {
                // The four numbers are x1, y1, x2, y2 and are compared exactly. They may also
                // appear with the two points exchanged, because the file may hold the joint's ends
                // in the other order. The match is not tied to which object is which end.
                const DataValue& a = kind["anchors"];
                const double s[4] = {a.at(1).numberOr(0), a.at(2).numberOr(0), a.at(3).numberOr(0),
                                     a.at(4).numberOr(0)};
                const bool straight = x1 == s[0] && y1 == s[1] && x2 == s[2] && y2 == s[3];
                const bool crossed = x1 == s[2] && y1 == s[3] && x2 == s[0] && y2 == s[1];
                if (!straight && !crossed) {
                    p.add("joint " + inQuotes(j->name) + ": its anchors are not the stated ones");
                }
            } else if (x1 != 0 || y1 != 0 || x2 != 0 || y2 != 0) {
                // When a kind states neither a distance nor anchors, all four offsets must be 0.
                // The rule is thus the default, and a kind with off-centre anchors has to say so.
                p.add("joint " + inQuotes(j->name) + " does not join the two centres");
            }
        }
        // Which objects take part: each once, or one shared by every joint of the kind.
        const std::string shared = kind["shared"].stringOr("");
        if (shared == "any") {
            continue;
        }
        std::vector<std::string> aSide, bSide;
        for (const JointEnds* j : list) {
            // Puts each joint's ends on the kind's own sides, whatever order the file uses. If
            // both readings fit, as with two objects of the same definition, end1 goes to side a.
            const bool straight = endMatches(kind["a"], j->def1) && endMatches(kind["b"], j->def2);
            aSide.push_back(straight ? j->end1 : j->end2);
            bSide.push_back(straight ? j->end2 : j->end1);
        }
        auto distinct = [](const std::vector<std::string>& v) {
            return Names(v.begin(), v.end()).size() == v.size();
        };
        // An empty side passes too, so a kind without joints is not reported a second time here.
        auto same = [](const std::vector<std::string>& v) { return Names(v.begin(), v.end()).size() <= 1; };
        bool ok = true;
        if (shared == "a") {
            ok = same(aSide) && distinct(bSide);
        } else if (shared == "b") {
            ok = same(bSide) && distinct(aSide);
        } else {
            // With nothing shared, both sides go into one list before the test. An object that is
            // side a in one joint and side b in another then counts as a repeat, which testing
            // each side alone would miss: A to B and B to C fails.
            std::vector<std::string> all = aSide;
            all.insert(all.end(), bSide.begin(), bSide.end());
            ok = distinct(all);
        }
        if (!ok) {
            p.add(what + (shared.empty() ? ": an object takes part twice"
                                         : ": the shared end is not one object or the others repeat"));
        }
    }
    // Objects of one definition in joints of different kinds: all different, or all the same one.
    auto objectsOf = [&](const std::string& def) {
        std::vector<std::string> out;
        // An object appears once for each joint end it takes, so a repeat in this list means a
        // second joint. Both ends are tested independently, since a joint can link two objects of
        // the same definition.
        for (const JointEnds& j : joints) {
            if (j.def1 == def) {
                out.push_back(j.end1);
            }
            if (j.def2 == def) {
                out.push_back(j.end2);
            }
        }
        return out;
    };
    for (const std::string& def : stringsOf(facts["distinctAcross"])) {
        const auto objects = objectsOf(def);
        if (Names(objects.begin(), objects.end()).size() != objects.size()) {
            p.add("joints: each " + def + " should be joined once, one is joined twice");
        }
    }
    // The opposite demand from the one above: however many joints touch this definition, they must
    // all meet in one object. No such joint at all also passes.
    for (const std::string& def : stringsOf(facts["sameObject"])) {
        const auto objects = objectsOf(def);
        if (Names(objects.begin(), objects.end()).size() > 1) {
            p.add("joints: the " + def + " joints should all end at one object");
        }
    }
    const DataValue& named = facts["namedJoints"];
    for (std::size_t i = 1; i <= named.listSize(); ++i) {
        const DataValue& n = named.at(i);
        const std::string end1 = n["end1"].stringOr(""), end2 = n["end2"].stringOr("");
        // The name may be left out of the manifest, and then follows the file's rule of end1
        // followed by end2.
        const std::string name = n["name"].stringOr(end1 + end2);
        const DataValue& joint = file["joints"][name];
        // A missing joint reads as two empty ends and so differs from the stated ones. The order
        // of the ends counts here, unlike in the kinds above.
        if (joint["end1"].stringOr("") != end1 || joint["end2"].stringOr("") != end2) {
            p.add("joint " + inQuotes(name) + " from " + end1 + " to " + end2 + " is missing");
        }
    }
}

} // namespace

// Builds the path without an extension. The in-game load and the raw read both use this function,
// so they ask for the same level.
std::string manifestLevelPath(const DataValue& facts) {
    return "levels/" + facts["folder"].stringOr("") + "/" + facts["name"].stringOr("");
}

// Checks the raw data alone, without a running game. It walks the world once and collects tallies
// on the way, which the later tests use, so those tests must stay below the walk. The facts are
// optional one by one: a list that is left out mostly demands an empty set, while tables such as
// objectCounts are tested only if present.
std::vector<std::string> checkLevelFile(const DataValue& file, const DataValue& facts,
                                        const DataValue& blockTable, const DataValue& starTable) {
    Problems p;
    const std::string name = facts["name"].stringOr("");
    const bool quickEnd = facts["quickEnd"].boolOr(false);

    // The keys every shipped file has, and the one a quick-end file adds.
    Names expectedKeys = {"theme",          "physicsToWorld",   "world",   "joints", "counts",
                          "birdCameraData", "castleCameraData", "filename"};
    // The key must be missing from a level that is no quick end, even with the value false,
    // because the sets of keys have to be equal.
    if (quickEnd) {
        expectedKeys.insert("doNotWaitForMovingObjects");
    }
    p.expectSame("top-level keys", expectedKeys, keysOf(file));
    if (file["filename"].stringOr("") != name + ".tbl") {
        p.add("filename is not " + inQuotes(name + ".tbl"));
    }
    if (file["physicsToWorld"].numberOr(0) != 20) {
        p.add("physicsToWorld is not 20");
    }
    const std::string theme = file["theme"].stringOr("");
    if (theme != facts["theme"].stringOr("")) {
        p.add("theme is " + inQuotes(theme) + ", not " + inQuotes(facts["theme"].stringOr("")));
    }
    // The theme is tested twice: against the manifest, and against the block table, where it needs
    // a numeric index. The second catches a theme that file and manifest agree on but the game
    // does not know.
    if (!blockTable["themes"][theme]["index"].number()) {
        p.add("theme " + inQuotes(theme) + " is no theme of the catalogue");
    }
    // An absent flag reads as false and agrees with a level that is no quick end. For a quick end
    // the value must also be a real boolean, not something that merely stands for true.
    if (file["doNotWaitForMovingObjects"].boolOr(false) != quickEnd ||
        (quickEnd && !file["doNotWaitForMovingObjects"].isBoolean())) {
        p.add(quickEnd ? "the quick-end flag is not set" : "the quick-end flag is set");
    }

    // Objects.
    const DataValue& world = file["world"];
    const DataValue& counts = file["counts"];
    // Ordered by number, which lets the later test for gaps simply walk the map from its lowest
    // entry.
    std::map<int, std::string> startNumbers;
    // Keyed by the prefix of the object's name, not by its definition field; perDefinition below
    // uses the field instead. The two can differ when an object is named after one definition and
    // built from another.
    std::map<std::string, int> highestNumber;
    std::map<std::string, int> perDefinition;
    int pigs = 0;
    if (const DataTable* table = world.asTable()) {
        for (const auto& [key, entry] : table->named()) {
            if (entry.isNil()) {
                continue;
            }
            const std::string def = entry["definition"].stringOr("");
            if (key == "ground") {
                if (def != "Ground") {
                    p.add("the entry \"ground\" is no Ground");
                }
                // The ground is left out of the tallies and of the naming rules, since its key has
                // no number.
                continue;
            }
            const std::string where = "object " + inQuotes(key);
            if (entry["name"].stringOr("") != key) {
                p.add(where + ": its name field differs from its key");
            }
            if (!definitionOf(blockTable, def).isTable()) {
                p.add(where + ": definition " + inQuotes(def) + " is not in the catalogue");
                // Nothing more can be said about an object whose definition is unknown, and it
                // stays out of the tallies, so one bad definition can also lead to a wrong object
                // count further down.
                continue;
            }
            ++perDefinition[def];
            for (const char* field : {"x", "y", "angle"}) {
                if (!finiteNumber(entry[field])) {
                    p.add(where + ": " + field + " is no number");
                }
            }
            const double angle = entry["angle"].numberOr(0);
            // Angles are in radians and both ends of the range are allowed. A missing angle reads
            // as 0 here and has been reported by the loop above.
            if (angle < 0 || angle > 2 * std::numbers::pi) {
                p.add(where + ": angle outside 0 to 2 pi");
            }
            if (auto split = splitName(key); split && definitionOf(blockTable, split->first).isTable()) {
                int& highest = highestNumber[split->first];
                highest = std::max(highest, split->second);
            } else {
                p.add(where + ": the name is no definition, an underscore and a number");
            }
            if (isBird(blockTable, def)) {
                if (auto n = entry["startNumber"].number()) {
                    // The map keeps the first bird that claims a number; a later one finds the
                    // place taken and is reported. A value such as 2.5 is stored as 2 and reported
                    // as no whole number, and then still occupies place 2.
                    auto [it, fresh] = startNumbers.emplace(static_cast<int>(*n), key);
                    if (!fresh || *n != std::floor(*n)) {
                        p.add(where + ": start number " + number(*n) + " is repeated or no whole number");
                    }
                } else {
                    p.add(where + ": a bird without startNumber");
                }
            } else if (entry.has("startNumber")) {
                p.add(where + ": startNumber on an object that is no bird");
            }
            pigs += isPig(blockTable, def) ? 1 : 0;
        }
    } else {
        p.add("world is missing");
    }
    if (startNumbers.empty()) {
        p.add("no bird");
    }
    // Walks the sorted numbers beside a counter. For 1, 2, 4 the third step expects 3, finds 4 and
    // reports it; stopping there avoids a message for each number after the gap.
    int expected = 1;
    for (const auto& [n, bird] : startNumbers) {
        if (n != expected++) {
            p.add("start numbers do not run 1, 2, 3... (" + std::to_string(n) + " at " + bird + ")");
            break;
        }
    }
    if (pigs == 0) {
        p.add("no pig");
    }
    for (const auto& [prefix, highest] : highestNumber) {
        // The counter may be higher than the greatest number in use, as happens when an object has
        // been removed, but never lower. With WoodBlock1_7 in the world a counter of 5 is
        // reported, while 7 or 9 pass. A missing counter reads as 0 and is reported too.
        if (counts[prefix].numberOr(0) < highest) {
            p.add("counts: " + prefix + " is " + number(counts[prefix].numberOr(0)) +
                  ", below the name number " + std::to_string(highest));
        }
    }
    for (const std::string& def : keysOf(counts)) {
        const double v = counts[def].numberOr(0);
        if (v < 1 || v != std::floor(v)) {
            p.add("counts: " + def + " is no whole number above 0");
        }
        // The name lists below sort definitions by the block table's flags, so one the table lacks
        // would be judged by its name alone.
        if (!definitionOf(blockTable, def).isTable()) {
            p.add("counts names " + def + ", which the catalogue lacks");
        }
    }

    // What the level's counts names, family by family.
    const NamedFamilies named = familiesOf(counts, blockTable);
    p.expectSame("birds named", stringsOf(facts["birds"]), named.birds);
    p.expectSame("pigs named", stringsOf(facts["pigs"]), named.pigs);
    p.expectSame("block materials named", stringsOf(facts["blocks"]), named.blockMaterials);
    p.expectSame("theme pieces named", stringsOf(facts["themePieces"]), named.themePieces);
    p.expectSame("other scenery named", stringsOf(facts["scenery"]), named.scenery);
    p.expectSame("extras named", stringsOf(facts["extras"]), named.extras);
    if (!named.others.empty()) {
        // Every definition a file names must fall into a family the manifest can state. This line
        // catches new kinds that familiesOf does not know yet.
        p.add("counts names definitions of no stated family: " + joined(named.others));
    }
    if (const DataTable* counters = facts["counters"].asTable()) {
        for (const auto& [def, value] : counters->named()) {
            // The fallbacks differ, 0 on one side and -1 on the other, so a stated value that is
            // no number never passes by matching a missing counter.
            if (counts[def].numberOr(0) != value.numberOr(-1)) {
                p.add("counts: " + def + " is " + number(counts[def].numberOr(0)) + ", not " +
                      number(value.numberOr(0)));
            }
        }
    }
    for (const std::string& def : stringsOf(facts["namedButAbsent"])) {
        // Both halves are needed: the counter is still there, and no object in the world bears the
        // prefix. It records definitions whose objects are gone while the counter stayed.
        if (!counts.has(def) || highestNumber.count(def)) {
            p.add("counts should name " + def + " while no object of it is left");
        }
    }
    for (const std::string& def : stringsOf(facts["notNamed"])) {
        if (counts.has(def)) {
            p.add("counts names " + def);
        }
    }
    const DataValue& objects = facts["objects"];
    for (std::size_t i = 1; i <= objects.listSize(); ++i) {
        const std::string object = objects.at(i)["name"].stringOr("");
        const std::string def = objects.at(i)["definition"].stringOr("");
        if (world[object]["definition"].stringOr("") != def) {
            p.add("object " + inQuotes(object) + " of definition " + def + " is missing");
        }
    }
    if (const DataTable* stated = facts["objectCounts"].asTable()) {
        for (const auto& [def, value] : stated->named()) {
            // A definition with no object gives 0, so the manifest can state 0 to demand that none
            // is present.
            if (perDefinition[def] != value.numberOr(-1)) {
                p.add(std::to_string(perDefinition[def]) + " objects of " + def + ", " +
                      number(value.numberOr(0)) + " stated");
            }
        }
    }
    if (const DataTable* stated = facts["startNumbers"].asTable()) {
        for (const auto& [bird, value] : stated->named()) {
            if (world[bird]["startNumber"].numberOr(0) != value.numberOr(-1)) {
                p.add("bird " + inQuotes(bird) + " should be seated as number " + number(value.numberOr(0)));
            }
        }
    }
    // An egg is looked for only if the manifest states one. An egg the manifest does not mention
    // is the business of checkLevelSet.
    if (const DataValue& egg = facts["goldenEgg"]; egg.isTable()) {
        if (world[egg["name"].stringOr("")]["definition"].stringOr("") != "ExtraGoldenEgg") {
            p.add("the golden egg " + inQuotes(egg["name"].stringOr("")) + " is missing");
        }
    }

    checkJoints(p, file, facts);
    checkCamera(p, file, facts, "birdCameraData");
    checkCamera(p, file, facts, "castleCameraData");

    // The star-limit row.
    const DataValue& row = starTable[name];
    if (!row.isTable()) {
        p.add("the star-limit table has no row");
    } else {
        // Equal scores fail, as do missing ones: a missing silver reads as 0, and a missing gold
        // reads as 0 and cannot be above silver.
        if (!(row["silverScore"].numberOr(0) > 0 &&
              row["silverScore"].numberOr(0) < row["goldScore"].numberOr(0))) {
            p.add("star limits: silver must be above 0 and below gold");
        }
        for (const char* field : {"silver", "gold"}) {
            if (facts.has(field) &&
                row[std::string(field) + "Score"].numberOr(0) != facts[field].numberOr(-1)) {
                p.add(std::string("star limits: ") + field + " is not " + number(facts[field].numberOr(0)));
            }
        }
        // A world in the facts marks a level of the episode; golden-egg levels have none and need
        // no such score.
        if (facts.has("world") && !(row["wardenScore"].numberOr(0) > 0)) {
            p.add("star limits: no SkyWarden target");
        }
    }
    // The lines are a member of a local object, which a plain return would copy, hence the
    // explicit move.
    return std::move(p.lines);
}

namespace {

// Listens to the resting level: nothing should be loud enough to deal damage.
class RestListener : public PhysicsListener {
public:
    // The damage is an amount here, and a hit of 0 is ordinary contact. The other collision call
    // passes a yes or no instead, so the two tests look different but ask the same thing.
    void birdCollision(const std::string& a, const std::string& b, double, double damage) override {
        if (damage > 0) {
            damaged.insert(a + " on " + b);
        }
    }
    void blockCollision(const std::string& a, const std::string& b, double, bool damage) override {
        if (damage) {
            damaged.insert(a + " on " + b);
        }
    }
    void removeBlocks() override {}
    // A set, so a pair that hits again in many steps gives one message. The order of the two names
    // counts, so "a on b" and "b on a" are two entries.
    Names damaged;
};

// Takes the shorter way round the circle. For 0.1 and 6.2 the plain difference is 6.1, but the
// result is about 0.18, so an object that rocks across angle 0 does not seem to have made nearly a
// full turn.
double angleApart(double a, double b) {
    const double d = std::fmod(std::abs(a - b), 2 * std::numbers::pi);
    return std::min(d, 2 * std::numbers::pi - d);
}

} // namespace

// Loads the level as the game would and then steps the physics without any input, comparing the
// end with the start. It leaves the game with this level loaded, the physics paused and no
// listener set, so a caller that had its own listener must set it again.
LevelCheck checkLevelInGame(Game& game, const DataValue& facts, const RestOptions& rest) {
    LevelCheck check;
    check.level = facts["name"].stringOr("");
    MenuState& menu = game.menu;
    menu.levelName = check.level;
    const int position = static_cast<int>(facts["position"].numberOr(0));
    // The identity is set before the load, with the world deciding which kind it is: a level
    // without one is a golden-egg level, where the position alone is enough.
    applyLevelIdentity(menu, facts.has("world")
                                 ? worldLevelIdentity(static_cast<int>(facts["world"].numberOr(0)), position)
                                 : goldenEggLevelIdentity(position));
    PhysicsWorld& physics = *game.services.physics;
    // The world is paused and taken out of editing mode before the load, so nothing is set in
    // motion until the starting state has been copied.
    physics.pause();
    physics.setEditingMode(false);
    const LevelLoadReport report = loadLevelInternal(game, manifestLevelPath(facts));
    if (!report.loaded()) {
        check.problems.push_back("not loaded: " +
                                 (report.error.empty() ? std::string("no such file") : report.error));
        // A level that did not load leaves nothing to measure, so its result has this one problem
        // and skips the resting test.
        return check;
    }
    for (const std::string& line : report.problems) {
        check.problems.push_back("loader: " + line);
    }
    const PlayState& play = game.play;
    check.maxScore = play.scoring.maxScore;
    if (facts.has("bodies") && play.objects.world.size() != facts["bodies"].numberOr(0)) {
        check.problems.push_back(std::to_string(play.objects.world.size()) + " bodies, " +
                                 number(facts["bodies"].numberOr(0)) + " stated");
    }
    if (play.cast.levelGoals.empty()) {
        check.problems.push_back("no pig was built");
    }
    // It is not enough that the file has a first bird: the name in the cast must also be found
    // among the built objects. Both tables have to agree.
    const bool seated =
        std::any_of(play.cast.birds.begin(), play.cast.birds.end(), [&](const std::string& bird) {
            auto it = play.objects.world.find(bird);
            return it != play.objects.world.end() && it->second.startNumber == 1;
        });
    if (!seated) {
        check.problems.push_back("no bird with start number 1 was built");
    }

    // Left alone, it comes to rest and nothing takes damage.
    const WorldMap before = play.objects.world;
    RestListener listener;
    // The physics world holds a plain pointer to a local object, so it must be cleared again
    // before this function returns.
    physics.setListener(&listener);
    physics.run();
    // Rounds instead of cutting off, because the division may fall just short: 0.3 s in steps of
    // 0.1 comes to 2.9999999999999996, which must be 3 steps, not 2.
    const int steps = static_cast<int>(std::lround(rest.seconds / rest.stepTime));
    double lastMoving = -1;
    for (int i = 1; i <= steps; ++i) {
        physics.step(rest.stepTime);
        if (rest.onStep) {
            // Called after the step with the time reached so far, so the first call reports one
            // step time rather than 0.
            rest.onStep(i * rest.stepTime, game);
        }
        if (physics.anyBodyMoving()) {
            // Overwritten at each step with movement, so it ends as the last such moment. An
            // object that pauses and then slips again therefore counts as settled only after the
            // slip.
            lastMoving = i * rest.stepTime;
        }
    }
    const bool still = !physics.anyBodyMoving();
    physics.pause();
    physics.setListener(nullptr);
    // A level that never moved keeps -1 in lastMoving and reports 0 seconds. The -1 in the result
    // means something else: the level did not come to rest in the given time.
    check.restSeconds = still ? std::max(0.0, lastMoving) : -1;
    if (!still) {
        Names moving;
        for (const auto& [name, object] : play.objects.world) {
            // This speed limit only picks the names for the message; whether the level is still
            // moving was decided by the physics world. The two measures can disagree, for instance
            // when a body only spins, and the list then reads "none".
            if (std::hypot(object.xVel, object.yVel) > 0.05) {
                moving.insert(name);
            }
        }
        check.problems.push_back("still moving after " + number(rest.seconds) + " s: " + joined(moving));
    }
    for (const std::string& line : listener.damaged) {
        check.problems.push_back("damage while resting: " + line);
    }
    for (const auto& [name, start] : before) {
        // Looked up by name in the current map, since objects can be removed while the level
        // rests. Objects that were added since are not looked at.
        auto it = play.objects.world.find(name);
        if (it == play.objects.world.end()) {
            check.problems.push_back(name + " was removed");
            continue;
        }
        const WorldObject& now = it->second;
        if (now.strength < start.strength) {
            check.problems.push_back(name + " lost strength (" + number(start.strength) + " to " +
                                     number(now.strength) + ")");
        }
        const double drift = std::hypot(now.x - start.x, now.y - start.y);
        // Drift is the straight distance between start and end, not the path travelled, so an
        // object that swings back passes. A moved object gets no second message for turning.
        if (drift > rest.maxDrift) {
            check.problems.push_back(name + " moved " + number(std::round(drift * 100) / 100) +
                                     " from where it was placed");
        } else if (start.radius <= 0 && angleApart(now.angle, start.angle) > rest.maxTurn) {
            check.problems.push_back(name + " turned " +
                                     number(std::round(angleApart(now.angle, start.angle) * 100) / 100) +
                                     " radians from where it was placed");
        }
    }
    return check;
}

// Checks what one level cannot show. The files must lie in the manifest's order, one for each
// level, because they are paired by position. Nothing is loaded into the game here; it only
// supplies the block table, the play order and the slot table.
std::vector<std::string> checkLevelSet(const Game& game, const DataValue& manifest,
                                       const std::vector<DataValue>& files) {
    Problems p;
    const DataValue& blockTable = game.data.blockTable;
    const DataValue& levels = manifest["levels"];
    const DataValue& set = manifest["set"];
    if (files.size() != levels.listSize()) {
        p.add("the set check needs one file per manifest level");
        return std::move(p.lines);
    }
    // A level's file and facts side by side with the names its counts hold, worked out once. The
    // pointers lead into the manifest and the files passed in, which outlive this list.
    struct Level {
        std::string name, folder;
        const DataValue* file;
        const DataValue* facts;
        NamedFamilies families;
        Names named;
    };
    std::vector<Level> all;
    for (std::size_t i = 1; i <= levels.listSize(); ++i) {
        const DataValue& facts = levels.at(i);
        const DataValue& file = files[i - 1];
        all.push_back({facts["name"].stringOr(""), facts["folder"].stringOr(""), &file, &facts,
                       familiesOf(file["counts"], blockTable), keysOf(file["counts"])});
    }

    // Play order: the catalogue's lists, the manifest's order; every name once.
    Names seen;
    for (std::size_t f = 1; f <= set["folders"].listSize(); ++f) {
        const DataValue& folder = set["folders"].at(f);
        const std::string key = folder["folder"].stringOr("");
        std::vector<std::string> inManifest;
        for (const Level& l : all) {
            if (l.folder == key) {
                inManifest.push_back(l.name);
            }
        }
        std::vector<std::string> inCatalogue;
        const DataValue& list = game.progress.levelOrder[key];
        for (std::size_t i = 1; i <= list.listSize(); ++i) {
            inCatalogue.push_back(list.at(i).stringOr(""));
        }
        // The lists are compared element by element, so a swapped pair is reported just like a
        // missing or extra level.
        if (inManifest != inCatalogue) {
            p.add("the play order of " + key + " differs from the level catalogue's");
        }
        // Naming counters: how many definitions a file names, within the folder's range, both
        // ends reached.
        const double low = folder["countsRange"].at(1).numberOr(0),
                     high = folder["countsRange"].at(2).numberOr(0);
        // Starting values that any real count replaces. A folder in which no level lies keeps them
        // and is reported by the comparison after the loop.
        double fewest = 1e9, most = 0;
        for (const Level& l : all) {
            if (l.folder != key) {
                continue;
            }
            const double n = static_cast<double>(l.named.size());
            fewest = std::min(fewest, n);
            most = std::max(most, n);
            if (n < low || n > high) {
                p.add(l.name + ": counts names " + number(n) + " definitions, outside " + number(low) +
                      " to " + number(high));
            }
        }
        if (fewest != low || most != high) {
            p.add(key + ": counts name " + number(fewest) + " to " + number(most) + " definitions, not " +
                  number(low) + " to " + number(high));
        }
    }
    for (const Level& l : all) {
        if (!seen.insert(l.name).second) {
            p.add(l.name + " is in the set twice");
        }
    }

    // How many files name what.
    Names everything;
    std::map<std::string, int> filesNaming, goldenNaming;
    int emptyJoints = 0;
    for (const Level& l : all) {
        for (const std::string& def : l.named) {
            everything.insert(def);
            ++filesNaming[def];
            if (l.folder == "goldeneggs1") {
                ++goldenNaming[def];
            }
        }
        // A file without a joints table counts as one without joints, as keysOf gives nothing for
        // either.
        emptyJoints += keysOf((*l.file)["joints"]).empty() ? 1 : 0;
    }
    if (everything.size() != set["definitionsNamed"].numberOr(0)) {
        p.add("the set names " + std::to_string(everything.size()) + " definitions, not " +
              number(set["definitionsNamed"].numberOr(0)));
    }
    if (emptyJoints != set["emptyJointFiles"].numberOr(0)) {
        p.add(std::to_string(emptyJoints) + " files without joints, not " +
              number(set["emptyJointFiles"].numberOr(0)));
    }
    // Both tallies are tested by the same loop, each paired with the manifest key that states it.
    // A definition that no file names reads as 0, so the manifest can also state that something is
    // never used.
    for (auto [key, counted] :
         {std::pair{"filesNaming", &filesNaming}, std::pair{"goldenEggFilesNaming", &goldenNaming}}) {
        if (const DataTable* stated = set[key].asTable()) {
            for (const auto& [def, value] : stated->named()) {
                if ((*counted)[def] != value.numberOr(-1)) {
                    p.add(
                        def + " is named in " + std::to_string((*counted)[def]) + " files" +
                        (std::string_view(key) == "goldenEggFilesNaming" ? " of the golden-egg levels" : "") +
                        ", not " + number(value.numberOr(0)));
                }
            }
        }
    }
    // The episode's props.
    Names episodeExtras;
    for (const Level& l : all) {
        // A stated world again marks the levels of the episode, so extras found only in golden-egg
        // levels do not enter this set.
        if ((*l.facts).has("world")) {
            episodeExtras.insert(l.families.extras.begin(), l.families.extras.end());
        }
    }
    p.expectSame("props of the episode", stringsOf(set["episodeExtras"]), episodeExtras);

    // Where definitions come in, in play order through the episode.
    std::vector<const Level*> episode;
    for (const Level& l : all) {
        if ((*l.facts).has("world")) {
            episode.push_back(&l);
        }
    }
    // World and position make one number: world 1, position 21 gives 121, and world 2, position 1
    // gives 201. This orders the levels rightly as long as positions stay below 100. Equal numbers
    // keep the manifest's order.
    std::stable_sort(episode.begin(), episode.end(), [](const Level* a, const Level* b) {
        return (*a->facts)["world"].numberOr(0) * 100 + (*a->facts)["position"].numberOr(0) <
               (*b->facts)["world"].numberOr(0) * 100 + (*b->facts)["position"].numberOr(0);
    });
    // Relies on the sorting above, since the first hit is the earliest level. An empty answer
    // means the episode never names the definition, and the manifest can state that with an empty
    // string.
    auto firstNaming = [&](const std::string& def) -> std::string {
        for (const Level* l : episode) {
            if (l->named.count(def)) {
                return l->name;
            }
        }
        return "";
    };
    if (const DataTable* firsts = set["firstNamedIn"].asTable()) {
        for (const auto& [def, level] : firsts->named()) {
            const std::string first = firstNaming(def);
            if (first != level.stringOr("")) {
                p.add(def + " is first named in " + (first.empty() ? std::string("no level") : first) +
                      ", not " + level.stringOr(""));
            }
        }
    }
    const DataValue& worldFirsts = set["episodeFirsts"];
    for (std::size_t i = 1; i <= worldFirsts.listSize(); ++i) {
        const DataValue& entry = worldFirsts.at(i);
        const double world = entry["world"].numberOr(0);
        // The episode is sorted by world, so all earlier worlds have gone into before by the time
        // the first level of this world comes up. Within the world the first level to name a
        // definition keeps the credit.
        Names before, within;
        std::map<std::string, std::string> introducedBy;
        for (const Level* l : episode) {
            const double w = (*l->facts)["world"].numberOr(0);
            for (const std::string& def : l->named) {
                if (w < world) {
                    before.insert(def);
                } else if (w == world && !before.count(def) && !introducedBy.count(def)) {
                    introducedBy[def] = l->name;
                }
            }
        }
        // New definitions are split in two only if the entry states theme pieces. Otherwise pieces
        // stay among the plain ones and must be listed there by their full names.
        Names newPlain, newPieces;
        for (const auto& [def, level] : introducedBy) {
            (themePieceTheme(def) && entry["themePieces"].isTable() ? newPieces : newPlain).insert(def);
        }
        Names stated = stringsOf(entry["definitions"]);
        if (!entry["themePieces"].isTable()) {
            p.expectSame("new in world " + number(world), stated, newPlain);
            continue;
        }
        p.expectSame("new in world " + number(world) + " but theme pieces", stated, newPlain);
        const DataValue& pieces = entry["themePieces"];
        Names statedThemes;
        for (std::size_t k = 1; k <= pieces.listSize(); ++k) {
            const std::string theme = pieces.at(k)["piece"].stringOr("");
            statedThemes.insert(theme);
            // For each stated theme the levels are compared that bring in at least one new piece
            // of it. Two new pieces in the same level count once, and a level that only reuses
            // pieces from before is not expected.
            Names levelsStated = stringsOf(pieces.at(k)["levels"]), levelsFound;
            for (const std::string& def : newPieces) {
                if (themePieceTheme(def) == theme) {
                    levelsFound.insert(introducedBy[def]);
                }
            }
            p.expectSame("levels of world " + number(world) + " bringing new theme " + theme + " pieces",
                         levelsStated, levelsFound);
        }
        // The loop above sees only the themes the manifest mentions; this comparison catches new
        // pieces of a theme it leaves out.
        Names themesFound;
        for (const std::string& def : newPieces) {
            // Reading the optional without a test is sound because only definitions with a theme
            // were put into newPieces.
            themesFound.insert(*themePieceTheme(def));
        }
        p.expectSame("themes of the new pieces in world " + number(world), statedThemes, themesFound);
    }

    // Names the game keeps for itself, and the one golden egg.
    const Names reserved = stringsOf(set["reservedNames"]);
    const std::string eggLevel = set["goldenEggObject"]["level"].stringOr("");
    for (const Level& l : all) {
        if (const DataTable* world = (*l.file)["world"].asTable()) {
            for (const auto& [key, entry] : world->named()) {
                if (entry.isNil()) {
                    continue;
                }
                // The ground is itself a reserved name and is allowed for the real ground alone;
                // another object called "ground" is reported.
                if (reserved.count(key) &&
                    !(key == "ground" && entry["definition"].stringOr("") == "Ground")) {
                    p.add(l.name + ": object " + inQuotes(key) + " bears a name the game keeps for itself");
                }
                // An egg must match in both level and object name, so a second egg in the right
                // level is reported as well. That the one stated egg exists is not tested here,
                // but by checkLevelFile.
                if (entry["definition"].stringOr("") == "ExtraGoldenEgg" &&
                    (l.name != eggLevel || key != set["goldenEggObject"]["name"].stringOr(""))) {
                    p.add(l.name + ": a golden egg " + inQuotes(key) + " besides the hidden one");
                }
            }
        }
        // Only levels that state a slot are looked up, and the table must lead from that slot back
        // to this very level.
        if (const std::string* slot = (*l.facts)["slot"].string()) {
            if (game.progress.goldenEggLevelMapping[*slot].stringOr("") != l.name) {
                p.add(l.name + ": the slot table does not map " + *slot + " to it");
            }
        }
    }
    return std::move(p.lines);
}

// The levels' own problems and those of the set are kept apart, so both must be empty. A result
// without any levels passes if the set has no problems.
bool SetCheck::passed() const {
    return problems.empty() &&
           std::all_of(levels.begin(), levels.end(), [](const LevelCheck& l) { return l.problems.empty(); });
}

// Reads each file of the manifest in turn and, unless the list of names leaves it out, checks it
// both in the game and as raw data. An empty list means all levels.
SetCheck checkShippedLevels(Game& game, const DataValue& manifest, const RestOptions& rest,
                            const std::vector<std::string>& only) {
    SetCheck result;
    const DataValue& levels = manifest["levels"];
    std::vector<DataValue> files;
    for (std::size_t i = 1; i <= levels.listSize(); ++i) {
        const DataValue& facts = levels.at(i);
        const std::string name = facts["name"].stringOr("");
        LevelRead read = game.services.levels->readLevel(manifestLevelPath(facts));
        // A failed read becomes an empty table instead of being dropped. The files are later
        // paired with the manifest by position, and a gap would shift every level after it.
        DataValue file =
            read.loadedObjects && read.loadedObjects->isTable() ? *read.loadedObjects : DataValue::table();
        files.push_back(file);
        if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) {
            continue;
        }
        LevelCheck check;
        if (!read.error.empty() || !read.loadedObjects) {
            // A level that cannot be read is not loaded into the game, and its name is filled in
            // here because checkLevelInGame, which does so otherwise, is not called.
            check.level = name;
            check.problems.push_back(read.error.empty() ? "no file" : read.error);
        } else {
            check = checkLevelInGame(game, facts, rest);
            std::vector<std::string> fileProblems =
                checkLevelFile(file, facts, game.data.blockTable, game.data.starTable);
            // Goes in front, so the report shows the file's own faults before what they led to in
            // the game.
            check.problems.insert(check.problems.begin(), fileProblems.begin(), fileProblems.end());
        }
        result.levels.push_back(std::move(check));
    }
    // The comparison across levels is left out when just some of them were asked for, so the
    // result then speaks for those levels alone.
    if (only.empty()) {
        result.problems = checkLevelSet(game, manifest, files);
    }
    return result;
}

} // namespace nf
