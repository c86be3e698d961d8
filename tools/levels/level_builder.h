// The level designer's workbench: places catalogue objects by what they rest on instead of by
// raw coordinates, names them as the editor does, joins them, frames the two camera views and
// writes the level file. Body sizes come from the catalogue and the art manifest by the object
// factory's rule, so a block laid on another touches it exactly.
#pragma once

#include "base/data_value.h"
#include "platform/sprite_renderer.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace nf::levels {

struct Shape {
    enum class Kind { Box, Polygon, Circle };
    Kind kind = Kind::Box;
    double width = 0;
    double height = 0;
    double radius = 0;
    bool movable = true;
    bool bird = false;
    bool pig = false;
    double strength = 0;
    double defence = 0;
    double destroyedScore = 500;
    std::string material;
    // Polygon corners as fractions of the width and height, y down.
    std::vector<std::pair<double, double>> vertices;
};

// Shapes of every catalogue definition, measured as the object factory measures them.
class ShapeBook {
public:
    ShapeBook(const DataValue& blockTable, const SpriteRenderer& sprites);
    // Throws nothing: an unknown definition is a design error and aborts the generator.
    const Shape& shape(std::string_view definition) const;
    bool has(std::string_view definition) const { return shapes_.count(std::string(definition)) > 0; }

private:
    std::map<std::string, Shape, std::less<>> shapes_;
};

// The screen a camera preset was stored on.
struct StoredScreen {
    int width = 480;
    int height = 320;
};

// A view fitted to the 480 by 320 screen: centre in world units, pixels per world unit.
struct View {
    double px = 0;
    double py = 0;
    double scale = 0.5;
};

struct Placed {
    std::string name;
    std::string definition;
    double x = 0;
    double y = 0;
    double angle = 0;
    int startNumber = 0;
    Shape shape;
    // Half extents of the body's bounding box as placed.
    double halfWidth = 0;
    double halfHeight = 0;
};

class LevelBuilder {
public:
    // Gaps at which two bodies come to rest in the physics world: two polygons keep their skins
    // apart, a circle on a polygon keeps one skin.
    static constexpr double kPolygonGap = 0.015;
    static constexpr double kCircleGap = 0.005;
    static constexpr double kUpright = 1.5708;

    LevelBuilder(const ShapeBook& book, std::string name, std::string theme);

    // --- Placing -------------------------------------------------------------------------
    // An object by its centre; named as the editor names it (definition, "_", next number).
    std::string put(std::string_view definition, double x, double y, double angle = 0);
    // The same named after another definition: a theme-switched piece keeps the name it had.
    std::string putAs(std::string_view namePrefix, std::string_view definition, double x, double y,
                      double angle = 0);
    // An object under a name of the designer's choosing (kept names of theme switches, numbers
    // left from removed objects); the counter of the name's prefix grows to cover it.
    std::string putNamed(const std::string& name, std::string_view definition, double x, double y,
                         double angle = 0);
    // Resting on a surface whose top is at y = `on` (0 is the ground): long side flat, turned
    // upright, or a circle rolled into place.
    std::string lay(std::string_view definition, double x, double on);
    std::string stand(std::string_view definition, double x, double on);
    std::string ball(std::string_view definition, double x, double on);
    // The same under a chosen name.
    std::string layNamed(const std::string& name, std::string_view definition, double x, double on);
    std::string ballNamed(const std::string& name, std::string_view definition, double x, double on);
    // Hanging below a surface whose underside is at y = `under` (static scenery only).
    std::string hang(std::string_view definition, double x, double under, double drop);

    // Birds in launch order: the first at the slingshot (x = 0), the rest queued to its left on
    // the surface `on`.
    // `names` may give some birds the names they keep from earlier edits ("" for the next number).
    void birds(const std::vector<std::string>& definitions, double on = 0,
               const std::vector<std::string>& names = {});

    // Joins two objects at their centres, as the editor's join command does.
    void join(const std::string& end1, const std::string& end2);
    // A joint of another form: coordType 0 anchors in level physics coordinates, 2 in each
    // body's own frame.
    void joinAt(const std::string& end1, const std::string& end2, int coordType, double x1, double y1,
                double x2, double y2);

    // Naming counter entries beyond the placed objects: a definition named though none is left,
    // or a counter above the numbers in use.
    void counter(std::string_view definition, int atLeast);

    // --- Measuring -------------------------------------------------------------------------
    const Placed& object(const std::string& name) const;
    double top(const std::string& name) const;
    double bottom(const std::string& name) const;
    double left(const std::string& name) const;
    double right(const std::string& name) const;
    const Shape& shape(std::string_view definition) const { return book_.shape(definition); }
    // Length along the ground and height of a definition lying flat / standing upright.
    double length(std::string_view definition) const;
    double thickness(std::string_view definition) const;

    // --- Cameras and flags -----------------------------------------------------------------
    // Frames the structure view around every object but the birds and the slingshot view from
    // the last bird rightwards; a scale of 0 is chosen to fit.
    void cameras(StoredScreen iphone, double birdScale = 0, double castleScale = 0, bool ipad = true);
    // Stored scales as the level states them (the iphone preset's sx), replacing the fitted ones.
    void storedBirdScale(double sx) { storedBirdScale_ = sx; }
    void legacyCameraFields(double birdScale, double castleScale) {
        legacyBird_ = birdScale;
        legacyCastle_ = castleScale;
    }
    void quickEnd() { quickEnd_ = true; }
    // Leaves an object out of the structure view's frame (a hidden prize).
    void offCamera(const std::string& name) { offCamera_.insert(name); }

    // --- Output ----------------------------------------------------------------------------
    const std::string& name() const { return name_; }
    const std::vector<Placed>& objects() const { return objects_; }
    // The most the loader counts for the level (every bird, pig and breakable body), less the
    // first bird.
    double maxScore() const;
    int definitionsNamed() const { return static_cast<int>(counts_.size()); }
    DataValue file() const;
    // Pairs of bodies that overlap as placed (triangles taken as their boxes), for the designer.
    std::vector<std::string> overlaps() const;

private:
    std::string place(std::string name, std::string_view definition, double x, double y, double angle);
    double restGap(std::string_view definition) const;
    DataValue preset(const View& view, StoredScreen stored, double storedScale, bool edges) const;

    const ShapeBook& book_;
    std::string name_;
    std::string theme_;
    std::vector<Placed> objects_;
    std::map<std::string, std::size_t, std::less<>> index_;
    std::vector<std::pair<std::string, int>> counts_;
    DataValue joints_ = DataValue::table();
    DataValue birdCamera_ = DataValue::table();
    DataValue castleCamera_ = DataValue::table();
    double storedBirdScale_ = 0;
    double legacyBird_ = 0;
    double legacyCastle_ = 0;
    bool quickEnd_ = false;
    std::set<std::string> offCamera_;
    int birdsPlaced_ = 0;
};

} // namespace nf::levels
