// make_levels: writes the shipped level files from their designs (designs_*.cpp) and prints, per
// level, what the loader will count as its maximum score beside an estimate of a skilled
// player's score and the level's gold limit.
//
//   make_levels [--data DIR] [--art MANIFEST] [--only LEVEL]... [--sketch DIR] [--dry-run]
//
// --sketch writes a flat picture of each level (name.png) into DIR.
#include "designs.h"
#include "level_builder.h"
#include "sketch.h"

#include "frame/data_file.h"
#include "platform/common/atomic_file.h"
#include "platform/headless/art_manifest_sprites.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace nf;
using namespace nf::levels;

Result<DataValue> readTable(const std::string& path) {
    const FileText file = readWholeFile(path);
    if (file.status != FileReadStatus::Read) {
        return Result<DataValue>::failure("cannot read " + path);
    }
    return readDataFile(file.text, path);
}

// Points a skilled player is expected to make: the birds left over, every pig, and 60 percent of
// what the breakable bodies are worth.
double estimate(const LevelBuilder& b, int expertBirds) {
    double score = 0;
    int birds = 0;
    for (const Placed& p : b.objects()) {
        if (p.shape.bird) {
            ++birds;
        } else if (p.shape.pig) {
            score += p.shape.strength * 10 + 5000;
        } else if (p.shape.defence <= 1000) {
            score += 0.6 * (p.shape.strength * 10 + p.shape.destroyedScore);
        }
    }
    return score + 10000.0 * (birds - expertBirds);
}

} // namespace

int main(int argc, char** argv) {
    std::string dataDir = NF_SOURCE_DATA_DIR;
    std::string art = std::string(NF_LEVEL_TOOLS_DIR) + "/../assetgen/manifest.tbl";
    std::set<std::string> only;
    bool dryRun = false;
    std::string sketchDir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data" && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (arg == "--art" && i + 1 < argc) {
            art = argv[++i];
        } else if (arg == "--only" && i + 1 < argc) {
            only.insert(argv[++i]);
        } else if (arg == "--sketch" && i + 1 < argc) {
            sketchDir = argv[++i];
        } else if (arg == "--dry-run") {
            dryRun = true;
        } else {
            std::fprintf(stderr, "usage: make_levels [--data DIR] [--art MANIFEST] [--only LEVEL]... [--sketch DIR] [--dry-run]\n");
            return 2;
        }
    }
    Result<DataValue> catalogue = readTable(dataDir + "/scripts/blocks.tbl");
    Result<ArtManifestSprites> sprites = ArtManifestSprites::load(art);
    Result<DataValue> manifest = readTable(std::string(NF_LEVEL_TOOLS_DIR) + "/manifest.tbl");
    if (!catalogue || !sprites || !manifest) {
        std::fprintf(stderr, "make_levels: %s%s%s\n", catalogue.error.c_str(), sprites.error.c_str(),
                     manifest.error.c_str());
        return 1;
    }
    const ShapeBook book(*catalogue.value, *sprites.value);
    auto gold = [&](const std::string& name) {
        const DataValue& levels = (*manifest.value)["levels"];
        for (std::size_t i = 1; i <= levels.listSize(); ++i) {
            if (levels.at(i)["name"].stringOr("") == name) {
                return levels.at(i)["gold"].numberOr(0);
            }
        }
        return 0.0;
    };

    std::vector<Design> designs;
    for (auto* group : {worldOneDesigns, worldTwoDesigns, worldThreeDesigns, goldenEggDesigns}) {
        for (Design& d : group()) {
            designs.push_back(std::move(d));
        }
    }
    std::printf("%-12s %5s %5s %8s %8s %8s %6s\n", "level", "defs", "objs", "max", "skilled", "gold", "ratio");
    for (const Design& design : designs) {
        if (!only.empty() && !only.count(design.name)) {
            continue;
        }
        LevelBuilder b(book, design.name, design.theme);
        design.build(b);
        const double skilled = estimate(b, design.expertBirds);
        const double g = gold(design.name);
        std::printf("%-12s %5d %5zu %8.0f %8.0f %8.0f %6.2f\n", design.name.c_str(), b.definitionsNamed(),
                    b.objects().size(), b.maxScore(), skilled, g, g > 0 ? skilled / g : 0.0);
        for (const std::string& overlap : b.overlaps()) {
            std::printf("    %s\n", overlap.c_str());
        }
        if (!sketchDir.empty()) {
            sketchLevel(b, sketchDir + "/" + design.name + ".png");
        }
        if (dryRun) {
            continue;
        }
        Result<std::string> text = writeDataFile(b.file(), levelFileOptions());
        if (!text) {
            std::fprintf(stderr, "make_levels: %s: %s\n", design.name.c_str(), text.error.c_str());
            return 1;
        }
        const std::string path = dataDir + "/levels/" + design.folder + "/" + design.name + ".tbl";
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << *text.value;
        if (!out) {
            std::fprintf(stderr, "make_levels: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
