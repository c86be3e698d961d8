// Fakes for level play tests: a physics world that records what it is asked to build and enters
// its bodies in the live level table as the real one does, a level store serving level files
// from memory, and a Game wired to them (plus the other fakes of test_game.h).
#pragma once

#include "base/data_file.h"
#include "support/test_game.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace nf::testing {

class RecordingPhysics : public InertPhysicsWorld {
public:
    struct Body {
        std::string kind; // "box", "polygon" or "circle"
        BodyDef def;
        std::vector<Vertex> vertices;
    };

    void setWorldState(WorldState* state) override { state_ = state; }

    bool createBox(const BodyDef& def) override { return create("box", def); }
    void clearPolygon() override { pending_.clear(); }
    void addPolygonVertex(double x, double y) override { pending_.push_back({x, y}); }
    bool createPolygon(const BodyDef& def) override { return create("polygon", def); }
    bool createCircle(const BodyDef& def) override { return create("circle", def); }
    void removeBody(std::string_view name) override {
        removed.push_back(std::string(name));
        if (state_) {
            state_->world.erase(std::string(name));
        }
    }
    void clear() override {
        ++clears;
        bodies.clear();
        if (state_) {
            state_->world.clear();
            state_->joints.clear();
        }
    }
    bool createJoint(const JointEntry& joint) override {
        joints.push_back(joint);
        if (state_) {
            state_->joints[joint.name] = joint;
        }
        return true;
    }
    void setRotation(std::string_view name, double angle) override { rotations[std::string(name)] = angle; }
    void setSprite(std::string_view name, std::string_view sprite) override {
        sprites[std::string(name)] = std::string(sprite);
    }
    void setMaterial(std::string_view name, std::string_view material) override {
        materials[std::string(name)] = std::string(material);
    }
    void setTexture(std::string_view name, std::string_view texture) override {
        textures[std::string(name)] = std::string(texture);
    }
    void setObjectParameter(std::string_view name, int index, double value) override {
        parameters[{std::string(name), index}] = value;
    }
    void setLevelLimits(double minX, double minY, double maxX, double maxY) override {
        levelLimits = {minX, minY, maxX, maxY};
    }

    const Body* body(const std::string& name) const {
        auto it = bodies.find(name);
        return it == bodies.end() ? nullptr : &it->second;
    }
    // Object parameter `index` of a body, or -1 when never set.
    double parameter(const std::string& name, int index) const {
        auto it = parameters.find({name, index});
        return it == parameters.end() ? -1 : it->second;
    }

    std::map<std::string, Body> bodies;
    std::vector<JointEntry> joints;
    std::map<std::string, double> rotations;
    std::map<std::string, std::string> sprites, materials, textures;
    std::map<std::pair<std::string, int>, double> parameters;
    std::vector<std::string> removed;
    std::vector<double> levelLimits;
    int clears = 0;
    // Names the world refuses to build.
    std::set<std::string> refuse;

private:
    bool create(const char* kind, const BodyDef& def) {
        if (refuse.count(def.name)) {
            return false;
        }
        bodies[def.name] = Body{kind, def, kind == std::string("polygon") ? pending_ : std::vector<Vertex>{}};
        if (state_) {
            enterBody(*state_, def, kind, 0);
        }
        return true;
    }

    WorldState* state_ = nullptr;
    std::vector<Vertex> pending_;
};

// Level files by path (without ".tbl"): text that is read with the game's reader, or a failure.
class MemoryLevelStore : public InertLevelStore {
public:
    LevelRead readLevel(std::string_view path) override {
        reads.push_back(std::string(path));
        LevelRead read;
        auto it = files.find(std::string(path));
        if (it == files.end()) {
            return read;
        }
        Result<DataValue> parsed = readDataFile(it->second, std::string(path) + ".tbl");
        if (parsed) {
            read.loadedObjects = std::move(*parsed.value);
        } else {
            read.error = parsed.error;
        }
        return read;
    }
    std::map<std::string, std::string> files;
    std::vector<std::string> reads;
};

// A Game on the test fakes with the recording physics world and a level store of its own; a
// test may hand in another level store or sprite renderer.
struct PlayTestGame {
    explicit PlayTestGame(GameData data = {}, LevelStore* levelStore = nullptr,
                          SpriteRenderer* sprites = nullptr)
        : fakes(std::make_unique<TestServices>()), physics(std::make_unique<RecordingPhysics>()),
          levels(std::make_unique<MemoryLevelStore>()) {
        Services services = fakes->table();
        services.physics = physics.get();
        services.levels = levelStore ? levelStore : levels.get();
        if (sprites) {
            services.sprites = sprites;
        }
        game = std::make_unique<Game>(services, std::move(data), DataValue::table(), DataValue::table());
        physics->setWorldState(&game->play.objects);
    }

    FakeSprites& sprites() { return fakes->sprites; }
    const std::vector<std::string>& logLines() const { return fakes->host.logLines; }
    bool logged(std::string_view part) const {
        for (const std::string& line : logLines()) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<TestServices> fakes;
    std::unique_ptr<RecordingPhysics> physics;
    std::unique_ptr<MemoryLevelStore> levels;
    std::unique_ptr<Game> game;
};

// The top-level table of a data-file text; fails the test when it does not parse.
inline DataValue parseTable(std::string_view text) {
    Result<DataValue> parsed = readDataFile(text, "inline.tbl");
    if (!parsed) {
        ADD_FAILURE() << parsed.error;
        return DataValue::table();
    }
    return std::move(*parsed.value);
}

} // namespace nf::testing
