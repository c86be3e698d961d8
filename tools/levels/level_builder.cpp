// The level designer's workbench: resting placement, naming, joints, camera views, the file.
#include "level_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>
#include <tuple>

namespace nf::levels {

namespace {

// Catalogue sprite sizes are multiplied by this to get physics units, and kWorldPerPhysics is its
// inverse. The two, and the 20 that file() writes as physicsToWorld, have to change together.
constexpr double kPhysicsScale = 0.05;
constexpr double kMovableShrink = 0.92;
constexpr double kWorldPerPhysics = 20;
// Reference screen of the "iphone" device model.
constexpr double kScreenW = 480;
constexpr double kScreenH = 320;

// Ends the process with status 2. Callers count on it not returning: shape() and object()
// dereference their iterators straight after the check.
[[noreturn]] void designError(const std::string& what) {
    std::fprintf(stderr, "make_levels: %s\n", what.c_str());
    std::exit(2);
}

// A field present in the definition wins over the material even when its value is zero, so a
// definition can make a heavy material static with density 0. The fallback serves only when the
// source chosen holds no number.
double physical(const DataValue& def, const DataValue& material, const char* field, double fallback) {
    if (def.has(field)) {
        return def[field].numberOr(fallback);
    }
    return material[field].numberOr(fallback);
}

// Scale stored for a view fitted at `fitted` on the reference screen, as the camera set-up fits
// a preset: by height when the stored screen is relatively taller, else by width.
double storedScaleFor(double fitted, StoredScreen stored) {
    // The cast prevents integer division, which would turn 480/320 into 1 instead of 1.5. A 1024
    // by 768 screen has ratio 1.33, so it goes by height and a fitted 0.5 is stored as 0.5 * 768 /
    // 320 = 1.2.
    const double ratio = static_cast<double>(stored.width) / stored.height;
    if (ratio <= kScreenW / kScreenH) {
        return fitted * stored.height / kScreenH;
    }
    return fitted * stored.width / kScreenW;
}

} // namespace

ShapeBook::ShapeBook(const DataValue& blockTable, const SpriteRenderer& sprites) {
    const DataTable* blocks = blockTable["blocks"].asTable();
    if (!blocks) {
        designError("the catalogue has no blocks");
    }
    for (const auto& [name, def] : blocks->named()) {
        const DataValue& material = blockTable["materials"][def["material"].stringOr("")];
        Shape shape;
        const std::string type = def["type"].stringOr("");
        const double density = physical(def, material, "density", 0);
        // Zero density marks a static body. The flag later exempts pairs of static bodies from the
        // overlap test and static bodies from the support test.
        shape.movable = density != 0;
        // The flag is accepted as a non-zero number, from the definition or its material, or as a
        // boolean in the definition itself.
        shape.bird = physical(def, material, "controllable", 0) != 0 || def["controllable"].boolOr(false);
        shape.pig = def["levelGoal"].boolOr(false);
        shape.strength = physical(def, material, "strength", 0);
        shape.defence = physical(def, material, "defence", 0);
        shape.destroyedScore = def["destroyedScoreInc"].numberOr(500);
        shape.material = def["material"].stringOr("");
        const DataValue& vertices = def["vertices"];
        // List positions count from 1, so the loop includes listSize().
        for (std::size_t i = 1; i <= vertices.listSize(); ++i) {
            shape.vertices.emplace_back(vertices.at(i)["x"].numberOr(0), vertices.at(i)["y"].numberOr(0));
        }
        std::string sprite = def["sprite"].stringOr("");
        if (sprite.empty()) {
            sprite = def["damageSprites"]["damage1"]["sprite"].stringOr("");
        }
        const SpriteSize size = sprites.spriteSize("", sprite);
        if (type == "circle") {
            shape.kind = Shape::Kind::Circle;
            if (def.has("radius")) {
                shape.radius = def["radius"].numberOr(1);
            } else if (!sprite.empty()) {
                // A 50-pixel sprite gives 50 * 0.05 * 0.92 / 2 = 1.15. Circles take the shrink
                // whatever their density, unlike the boxes below.
                shape.radius = size.width * kPhysicsScale * kMovableShrink / 2;
            } else {
                shape.radius = 1;
            }
            shape.width = shape.height = 2 * shape.radius;
        } else {
            shape.kind = type == "polygon" ? Shape::Kind::Polygon : Shape::Kind::Box;
            if (!sprite.empty()) {
                // Static bodies keep the full sprite size and movable ones are shrunk: a sprite
                // 100 pixels wide becomes 5 units when static and 4.6 when movable. The width and
                // height fields count only when there is no sprite.
                const double factor = kPhysicsScale * (density == 0 ? 1 : kMovableShrink);
                shape.width = size.width * factor;
                shape.height = size.height * factor;
            } else {
                shape.width = def["width"].numberOr(0);
                shape.height = def["height"].numberOr(0);
            }
        }
        shapes_[name] = shape;
    }
}

// The reference stays valid as long as the book does, because the map is filled in the constructor
// and not changed afterwards.
const Shape& ShapeBook::shape(std::string_view definition) const {
    const auto it = shapes_.find(definition);
    if (it == shapes_.end()) {
        designError("no definition " + std::string(definition) + " in the catalogue");
    }
    return it->second;
}

// The book is kept by reference and must outlive the builder.
LevelBuilder::LevelBuilder(const ShapeBook& book, std::string name, std::string theme)
    : book_(book), name_(std::move(name)), theme_(std::move(theme)) {}

// The put, lay, stand, ball and hang families all end here, so this is where names are kept unique
// and the bounding box is fixed. A repeated name stops the generator, since index_ and the world
// table are both keyed by name.
std::string LevelBuilder::place(std::string name, std::string_view definition, double x, double y,
                                double angle) {
    if (index_.count(name)) {
        designError(name_ + ": two objects named " + name);
    }
    Placed p;
    p.name = name;
    p.definition = std::string(definition);
    p.x = x;
    p.y = y;
    p.angle = angle;
    p.shape = book_.shape(definition);
    // Extents are exchanged once the body is tilted more than 30 degrees from flat, and are not
    // computed for the exact angle. At kUpright the sine is about 1, so a 4 by 1 block gets half
    // extents 0.5 and 2.
    const bool turned = std::abs(std::sin(angle)) > 0.5;
    p.halfWidth = (turned ? p.shape.height : p.shape.width) / 2;
    p.halfHeight = (turned ? p.shape.width : p.shape.height) / 2;
    if (p.shape.bird) {
        // Birds are numbered from 1 in the order they are placed, so placing order is launch
        // order. Zero stays the mark of a body that is not a bird.
        p.startNumber = ++birdsPlaced_;
    }
    // The position is taken before the push, when size() is the index the new element will get.
    // Objects must only be appended, or the stored positions go stale.
    index_[name] = objects_.size();
    objects_.push_back(std::move(p));
    return name;
}

std::string LevelBuilder::put(std::string_view definition, double x, double y, double angle) {
    return putAs(definition, definition, x, y, angle);
}

std::string LevelBuilder::putAs(std::string_view namePrefix, std::string_view definition, double x, double y,
                                double angle) {
    // The counters sit in a vector searched in turn, which keeps them in order of first use, the
    // order in which file() sets them.
    auto it =
        std::find_if(counts_.begin(), counts_.end(), [&](const auto& c) { return c.first == namePrefix; });
    if (it == counts_.end()) {
        counts_.emplace_back(std::string(namePrefix), 0);
        it = counts_.end() - 1;
    }
    // Counting up before naming makes the first object "_1". After putNamed has used number 7 for
    // the same prefix, the next one becomes "_8".
    ++it->second;
    return place(std::string(namePrefix) + "_" + std::to_string(it->second), definition, x, y, angle);
}

std::string LevelBuilder::putNamed(const std::string& name, std::string_view definition, double x, double y,
                                   double angle) {
    const auto underscore = name.rfind('_');
    if (underscore == std::string::npos) {
        designError(name_ + ": object name " + name + " has no number");
    }
    // The split is at the last underscore, so a prefix may contain underscores itself: "a_b_7"
    // raises the counter of "a_b" to 7. The prefix need not match the definition being placed.
    counter(name.substr(0, underscore), std::atoi(name.c_str() + underscore + 1));
    return place(name, definition, x, y, angle);
}

void LevelBuilder::counter(std::string_view definition, int atLeast) {
    auto it =
        std::find_if(counts_.begin(), counts_.end(), [&](const auto& c) { return c.first == definition; });
    if (it == counts_.end()) {
        counts_.emplace_back(std::string(definition), atLeast);
    } else {
        // A counter is never lowered, so numbers already handed out are not reused.
        it->second = std::max(it->second, atLeast);
    }
}

double LevelBuilder::restGap(std::string_view definition) const {
    return book_.shape(definition).kind == Shape::Kind::Circle ? kCircleGap : kPolygonGap;
}

std::string LevelBuilder::lay(std::string_view definition, double x, double on) {
    // The y axis points down, so resting on something means subtracting. A polygon 2 units high
    // laid on the ground gets y = 0 - 0.015 - 1 = -1.015, which leaves its underside one gap above
    // the surface.
    return put(definition, x, on - restGap(definition) - book_.shape(definition).height / 2);
}

std::string LevelBuilder::layNamed(const std::string& name, std::string_view definition, double x,
                                   double on) {
    return putNamed(name, definition, x, on - restGap(definition) - book_.shape(definition).height / 2);
}

std::string LevelBuilder::stand(std::string_view definition, double x, double on) {
    // The body is turned a quarter, so its width is now the vertical extent and half of that goes
    // above the surface.
    return put(definition, x, on - restGap(definition) - book_.shape(definition).width / 2, kUpright);
}

std::string LevelBuilder::ball(std::string_view definition, double x, double on) {
    return put(definition, x, on - kCircleGap - book_.shape(definition).radius);
}

std::string LevelBuilder::ballNamed(const std::string& name, std::string_view definition, double x,
                                    double on) {
    return putNamed(name, definition, x, on - kCircleGap - book_.shape(definition).radius);
}

std::string LevelBuilder::hang(std::string_view definition, double x, double under, double drop) {
    // The top edge lands `drop` below the underside. No resting gap is added, as nothing rests
    // here.
    return put(definition, x, under + drop + book_.shape(definition).height / 2);
}

void LevelBuilder::birds(const std::vector<std::string>& definitions, double on,
                         const std::vector<std::string>& names) {
    double x = 0;
    double previousRadius = 0;
    bool first = true;
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        const std::string& definition = definitions[i];
        // The queue is spaced by radius, so the definitions should be circles; a box would have
        // radius 0.
        const double r = book_.shape(definition).radius;
        if (!first) {
            // Neighbours are kept 0.45 apart edge to edge: with two birds of radius 0.5 the second
            // stands at x = -1.45.
            x -= previousRadius + r + 0.45;
        }
        if (i < names.size() && !names[i].empty()) {
            ballNamed(names[i], definition, x, on);
        } else {
            ball(definition, x, on);
        }
        previousRadius = r;
        first = false;
    }
}

void LevelBuilder::join(const std::string& end1, const std::string& end2) {
    // Zero anchors in each body's own frame are the two body centres.
    joinAt(end1, end2, 2, 0, 0, 0, 0);
}

void LevelBuilder::joinAt(const std::string& end1, const std::string& end2, int coordType, double x1,
                          double y1, double x2, double y2) {
    // Called only for their check: an end that has not been placed stops the generator, so both
    // objects must be placed before they are joined.
    object(end1);
    object(end2);
    const std::string name = end1 + end2;
    DataValue joint = DataValue::table();
    joint.set("name", name);
    joint.set("end1", end1);
    joint.set("end2", end2);
    joint.set("type", 1);
    joint.set("coordType", coordType);
    joint.set("x1", x1);
    joint.set("y1", y1);
    joint.set("x2", x2);
    joint.set("y2", y2);
    if (joints_.has(name)) {
        designError(name_ + ": joint " + name + " twice");
    }
    joints_.set(name, std::move(joint));
}

// The reference points into a vector that grows, so it must not be held across a later placement.
const Placed& LevelBuilder::object(const std::string& name) const {
    const auto it = index_.find(name);
    if (it == index_.end()) {
        designError(name_ + ": no object " + name);
    }
    return objects_[it->second];
}

double LevelBuilder::top(const std::string& name) const {
    const Placed& p = object(name);
    // The smaller y is the higher edge, because y grows downwards.
    return p.y - p.halfHeight;
}
double LevelBuilder::bottom(const std::string& name) const {
    const Placed& p = object(name);
    return p.y + p.halfHeight;
}
double LevelBuilder::left(const std::string& name) const {
    const Placed& p = object(name);
    return p.x - p.halfWidth;
}
double LevelBuilder::right(const std::string& name) const {
    const Placed& p = object(name);
    return p.x + p.halfWidth;
}
double LevelBuilder::length(std::string_view definition) const {
    return book_.shape(definition).width;
}
double LevelBuilder::thickness(std::string_view definition) const {
    return book_.shape(definition).height;
}

DataValue LevelBuilder::preset(const View& view, StoredScreen stored, double storedScale, bool edges) const {
    DataValue p = DataValue::table();
    p.set("px", view.px);
    p.set("py", view.py);
    p.set("sx", storedScale);
    p.set("sy", storedScale);
    p.set("screenWidth", stored.width);
    p.set("screenHeight", stored.height);
    if (edges) {
        // The edges are in world units and use the fitted scale on the reference screen, not the
        // stored one. With px 300 and scale 0.5 the view spans 480 units either side, from -180 to
        // 780.
        p.set("left", view.px - kScreenW / 2 / view.scale);
        p.set("top", view.py - kScreenH / 2 / view.scale);
        p.set("right", view.px + kScreenW / 2 / view.scale);
        p.set("bottom", view.py + kScreenH / 2 / view.scale);
    }
    return p;
}

// Reads the objects, the off-camera names and the stored and legacy scales as they stand now, so
// call it after all of those are set. Each call rebuilds both camera tables from scratch.
void LevelBuilder::cameras(StoredScreen iphone, double birdScale, double castleScale, bool ipad) {
    // The x bounds start inverted so that an empty frame shows up as minX > maxX below. minY
    // starts at 0 to keep the ground in the frame.
    double minX = std::numeric_limits<double>::max(), maxX = -minX, minY = 0;
    double lastBird = 0;
    for (const Placed& p : objects_) {
        if (p.shape.bird) {
            // Tracks the left edge of the leftmost bird and stays 0 when there are no birds.
            lastBird = std::min(lastBird, p.x - p.halfWidth);
            continue;
        }
        if (offCamera_.count(p.name)) {
            continue;
        }
        minX = std::min(minX, p.x - p.halfWidth);
        maxX = std::max(maxX, p.x + p.halfWidth);
        minY = std::min(minY, p.y - p.halfHeight);
    }
    if (minX > maxX) {
        minX = maxX = 30;
    }
    if (storedBirdScale_ > 0) {
        // Turns the stored scale back into a fitted one, overriding the argument. On a 1024 by 768
        // screen the factor is 2.4, so a stored 1.2 means a fitted 0.5.
        birdScale = storedBirdScale_ / storedScaleFor(1, iphone);
    }
    // The structure view: every object with a margin, the ground a little above the bottom edge.
    if (castleScale <= 0) {
        // For objects from x 20 to 48 reaching y -10, the width is (28 + 12) * 20 = 800 and the
        // height 12.5 * 20 = 250. The scale is then the smaller of 480 / 800 = 0.6 and 286 / 250 =
        // 1.14, so 0.6.
        const double wide = (maxX - minX + 12) * kWorldPerPhysics;
        const double high = (-minY + 2.5) * kWorldPerPhysics;
        castleScale = std::clamp(std::min(kScreenW / wide, (kScreenH - 34) / high), 0.22, 0.8);
    }
    View castle;
    castle.scale = castleScale;
    castle.px = (minX + maxX) / 2 * kWorldPerPhysics;
    // Puts y = 0 exactly 34 pixels above the bottom edge at whatever scale was chosen.
    castle.py = -(kScreenH / 2 - 34) / castleScale;
    // The slingshot view: the queue of birds at its left edge, the ground as in the structure view.
    if (birdScale <= 0) {
        const double wide = (maxX + 6 - (lastBird - 5)) * kWorldPerPhysics;
        birdScale = std::clamp(kScreenW / wide, 0.3, 0.46);
    }
    View bird;
    bird.scale = birdScale;
    // Anchors the left edge 5 units beyond the last bird whatever the scale, so when the clamp
    // takes effect it is the right side that gains or loses room.
    bird.px = (lastBird - 5) * kWorldPerPhysics + kScreenW / 2 / birdScale;
    bird.py = -(kScreenH / 2 - 25) / birdScale;

    // Replaces the whole table, so the legacy fields have to be added after both calls. The stored
    // override changes only sx and sy of the iphone preset; the framing comes from the view.
    auto fill = [&](DataValue& table, const View& view, double storedOverride, bool edges) {
        table = DataValue::table();
        table.set("version", "0.02");
        const double sx = storedOverride > 0 ? storedOverride : storedScaleFor(view.scale, iphone);
        table.set("iphone", preset(view, iphone, sx, edges));
        if (ipad) {
            // The same width on the 4:3 screen, the ground as far above its bottom edge.
            View tall = view;
            // The factor 1024 / 480 keeps the visible width equal, and the extra height of the
            // screen shows more above and below.
            tall.scale = view.scale * 1024 / kScreenW;
            tall.py = -(768.0 / 2 - 60) / tall.scale;
            DataValue p = DataValue::table();
            p.set("px", tall.px);
            p.set("py", tall.py);
            p.set("sx", tall.scale);
            p.set("sy", tall.scale);
            p.set("screenWidth", 1024);
            p.set("screenHeight", 768);
            table.set("ipad", std::move(p));
        }
    };
    fill(birdCamera_, bird, storedBirdScale_, false);
    fill(castleCamera_, castle, 0, true);
    // The bird scale alone switches these fields on. The castle scale must then be non-zero too,
    // because the edges below are divided by it.
    if (legacyBird_ > 0) {
        // Each tuple holds a pointer to the table, so the loop writes into the members although
        // the tuples themselves are copies.
        for (auto [table, scale, view] : {std::tuple{&birdCamera_, legacyBird_, bird},
                                          std::tuple{&castleCamera_, legacyCastle_, castle}}) {
            table->set("px", view.px);
            table->set("py", view.py);
            table->set("sx", scale);
            table->set("sy", scale);
            table->set("screenWidth", 480);
            table->set("screenHeight", 320);
            if (table == &castleCamera_) {
                table->set("left", view.px - kScreenW / 2 / scale);
                table->set("top", view.py - kScreenH / 2 / scale);
                table->set("right", view.px + kScreenW / 2 / scale);
                table->set("bottom", view.py + kScreenH / 2 / scale);
            }
        }
    }
}

std::vector<std::string> LevelBuilder::overlaps() const {
    std::vector<std::string> out;
    constexpr double kTolerance = 0.004;
    // Joined bodies do not collide, and a joint holds what hangs on it.
    std::set<std::pair<std::string, std::string>> joinedPairs;
    std::set<std::string> held;
    if (const DataTable* joints = joints_.asTable()) {
        for (const auto& [name, joint] : joints->named()) {
            const std::string a = joint["end1"].stringOr(""), c = joint["end2"].stringOr("");
            // The names are put in sorted order, so the lookup finds the pair whichever end was
            // named first.
            joinedPairs.insert({std::min(a, c), std::max(a, c)});
            held.insert(a);
            held.insert(c);
        }
    }
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        for (std::size_t k = i + 1; k < objects_.size(); ++k) {
            const Placed& a = objects_[i];
            const Placed& c = objects_[k];
            // Static bodies may overlap one another freely; only pairs with at least one movable
            // body are tested.
            if ((!a.shape.movable && !c.shape.movable) ||
                joinedPairs.count({std::min(a.name, c.name), std::max(a.name, c.name)})) {
                continue;
            }
            const bool ca = a.shape.kind == Shape::Kind::Circle, cc = c.shape.kind == Shape::Kind::Circle;
            bool hit = false;
            if (ca && cc) {
                hit = std::hypot(a.x - c.x, a.y - c.y) < a.shape.radius + c.shape.radius - kTolerance;
            } else if (ca || cc) {
                const Placed& circle = ca ? a : c;
                const Placed& box = ca ? c : a;
                // Clamping the centre to the box gives the box point nearest to the circle. A
                // centre inside the box gives distance 0 and so counts as a hit.
                const double nx = std::clamp(circle.x, box.x - box.halfWidth, box.x + box.halfWidth);
                const double ny = std::clamp(circle.y, box.y - box.halfHeight, box.y + box.halfHeight);
                hit = std::hypot(circle.x - nx, circle.y - ny) < circle.shape.radius - kTolerance;
            } else {
                // Boxes and polygons are compared by the extents set in place(), and must overlap
                // on both axes by more than the tolerance.
                hit = std::abs(a.x - c.x) < a.halfWidth + c.halfWidth - kTolerance &&
                      std::abs(a.y - c.y) < a.halfHeight + c.halfHeight - kTolerance;
            }
            if (hit) {
                out.push_back(a.name + " overlaps " + c.name);
            }
        }
    }
    // A movable body needs something right under it: one support across its centre, or supports
    // on both sides of it.
    for (const Placed& p : objects_) {
        if (!p.shape.movable || held.count(p.name)) {
            continue;
        }
        const double bottom = p.y + p.halfHeight;
        // A body within 0.03 of y = 0 stands on the ground. The margin is wider than the resting
        // gaps of 0.015 and 0.005, so laid bodies pass.
        if (std::abs(bottom) < 0.03) {
            continue;
        }
        bool across = false, leftSide = false, rightSide = false;
        // A circle touches at one point, so its support must reach under its centre; a box can be
        // held anywhere along its width.
        const double reach = p.shape.kind == Shape::Kind::Circle ? 0 : p.halfWidth;
        for (const Placed& s : objects_) {
            if (&s == &p) {
                continue;
            }
            const double top = s.y - s.halfHeight;
            if (std::abs(top - bottom) > 0.03 || s.x + s.halfWidth < p.x - reach ||
                s.x - s.halfWidth > p.x + reach) {
                continue;
            }
            across = across || (s.x - s.halfWidth <= p.x && s.x + s.halfWidth >= p.x);
            // The two sides may come from different supports: a plank centred at x 0 on posts at
            // -1.5 and 1.5 has nothing under its centre but passes with one post on each side.
            leftSide = leftSide || s.x - s.halfWidth < p.x;
            rightSide = rightSide || s.x + s.halfWidth > p.x;
        }
        if (!across && !(leftSide && rightSide)) {
            out.push_back(p.name + " has nothing under it");
        }
    }
    return out;
}

double LevelBuilder::maxScore() const {
    double score = 0;
    for (const Placed& p : objects_) {
        if (p.shape.bird) {
            score += 10000;
        } else if (p.shape.pig) {
            score += p.shape.strength * 10 + 5000;
        } else if (p.shape.defence <= 1000) {
            // Bodies with defence above 1000 add nothing to the total.
            score += p.shape.strength * 10 + p.shape.destroyedScore;
        }
    }
    // One bird's 10000 comes off. Three birds and a pig of strength 20 give 30000 + 5200 - 10000 =
    // 25200.
    return score - 10000;
}

// Writes the state as it stands, so cameras() must have run first or both camera tables come out
// empty.
DataValue LevelBuilder::file() const {
    DataValue top = DataValue::table();
    top.set("filename", name_ + ".tbl");
    top.set("theme", theme_);
    top.set("physicsToWorld", 20);
    DataValue world = DataValue::table();
    for (const Placed& p : objects_) {
        DataValue entry = DataValue::table();
        entry.set("name", p.name);
        entry.set("definition", p.definition);
        // Rounding residue around zero, and negative zero, are written as a plain 0.
        entry.set("x", std::abs(p.x) < 1e-9 ? 0.0 : p.x);
        entry.set("y", p.y);
        entry.set("angle", p.angle);
        if (p.startNumber > 0) {
            entry.set("startNumber", p.startNumber);
        }
        world.set(p.name, std::move(entry));
    }
    top.set("world", std::move(world));
    top.set("joints", joints_);
    DataValue counts = DataValue::table();
    for (const auto& [definition, count] : counts_) {
        counts.set(definition, count);
    }
    top.set("counts", std::move(counts));
    top.set("birdCameraData", birdCamera_);
    top.set("castleCameraData", castleCamera_);
    if (quickEnd_) {
        top.set("doNotWaitForMovingObjects", true);
    }
    return top;
}

} // namespace nf::levels
