// make_levels: writes the shipped level files from their designs (designs_*.cpp) and prints, per
// level, what the loader will count as its maximum score beside an estimate of a skilled
// player's score and the level's gold limit.
//
//   make_levels [--data DIR] [--art MANIFEST] [--only LEVEL]... [--sketch DIR] [--dry-run]
//               [--limits] [--doc FILE]
//
// --sketch writes a flat picture of each level (name.png) into DIR.
// --limits fills the star-limit rows the levels do not state (rows marked provisional or byRule
//          in data/scripts/starLimits.tbl) and every SkyWarden target by the rule of docs/levels.md.
// --doc    writes the level overview page (docs/levels.md) from the level files, the star-limit
//          table and the pictures that tools/levels/thumbnails.sh makes.
#include "designs.h"
#include "level_builder.h"
#include "sketch.h"

#include "base/data_file.h"
#include "platform/common/atomic_file.h"
#include "platform/standin/art_manifest_sprites.h"
#include "progress/level_catalogue.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace nf;
using namespace nf::levels;

// Birds a skilled player needs in the levels that were drawn by hand rather than designed here.
const std::map<std::string, int> kHandDrawnExpertBirds = {{"LevelP5_515", 1}};

Result<DataValue> readTable(const std::string& path) {
    const FileText file = readWholeFile(path);
    if (file.status != FileReadStatus::Read) {
        return Result<DataValue>::failure("cannot read " + path);
    }
    return readDataFile(file.text, path);
}

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// What a level file is worth, counted as the loader counts its maximum score.
struct Worth {
    int birds = 0;
    int pigs = 0;
    double pigPoints = 0;
    double breakablePoints = 0;
    std::map<std::string, int> birdKinds;
};

Worth worthOf(const DataValue& file, const ShapeBook& book) {
    Worth w;
    if (const DataTable* world = file["world"].asTable()) {
        for (const auto& [name, entry] : world->named()) {
            const std::string def = entry["definition"].stringOr("");
            if (name == "ground" || !book.has(def)) {
                continue;
            }
            const Shape& s = book.shape(def);
            if (s.bird) {
                ++w.birds;
                ++w.birdKinds[def];
            } else if (s.pig) {
                ++w.pigs;
                w.pigPoints += s.strength * 10 + 5000;
            } else if (s.defence <= 1000) {
                w.breakablePoints += s.strength * 10 + s.destroyedScore;
            }
        }
    }
    return w;
}

// The rule for the star limits the levels do not state (docs/levels.md). S is a skilled
// player's score: the birds a skilled player does not need, every pig, 60 percent of what the
// breakable bodies are worth; the bot's best score takes its place once the bot has played.
double skilledScore(const Worth& w, int expertBirds) {
    return 10000.0 * (w.birds - expertBirds) + w.pigPoints + 0.6 * w.breakablePoints;
}
double thousandsBelow(double v) {
    return std::floor(v / 1000) * 1000;
}
double ruleGold(double skilled) {
    return thousandsBelow(skilled / 1.15);
}
double ruleSilver(double gold) {
    return thousandsBelow(0.9 * gold);
}
// The catalogue's levels outside the shipped set have no files, so their limits follow their place
// in the pack alone (position 1 to 21): an imported older save's stars and all-gold flags derive.
double packPlaceGold(int position) {
    return 30000 + 4000.0 * (position - 1);
}

// A strike run scores no birds: it clears every pig and brings down part of the structure.
double ruleWarden(const Worth& w) {
    return thousandsBelow(w.pigPoints + 0.4 * w.breakablePoints);
}

// The score of the bot's recorded win (tests/fixtures/wins/<level>.txt), or 0 when it has none.
double botScore(const std::string& level) {
    std::ifstream in(std::string(NF_LEVEL_TOOLS_DIR) + "/../../tests/fixtures/wins/" + level + ".txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("# score ", 0) == 0) {
            return std::atof(line.c_str() + 8);
        }
    }
    return 0;
}

std::string label(const DataValue& facts) {
    if (facts.has("world")) {
        return std::to_string(static_cast<int>(facts["world"].numberOr(0)) - 11) + "-" +
               std::to_string(static_cast<int>(facts["position"].numberOr(0)));
    }
    return "GE " + std::to_string(static_cast<int>(facts["position"].numberOr(0)));
}

std::string number(double v) {
    if (v <= 0) {
        return "";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", v);
    return text;
}

// Replaces the rows the levels do not state by the rule and adds the rows of `added` the table
// lacks, at its end in the given order; keeps every other line of the table.
bool applyLimits(const std::string& path, const std::map<std::string, std::vector<std::string>>& rows,
                 const std::vector<std::string>& added) {
    const FileText file = readWholeFile(path);
    if (file.status != FileReadStatus::Read) {
        std::fprintf(stderr, "make_levels: cannot read %s\n", path.c_str());
        return false;
    }
    std::istringstream in(file.text);
    std::ostringstream out;
    std::set<std::string> written;
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_match(line, m, std::regex(R"((\w+) = \{)")) && rows.count(m[1])) {
            std::vector<std::string> row;
            std::string body;
            while (std::getline(in, body) && body != "}") {
                row.push_back(body);
            }
            const bool free = std::any_of(row.begin(), row.end(), [](const std::string& l) {
                return l.find("provisional = true") != std::string::npos ||
                       l.find("byRule = true") != std::string::npos;
            });
            out << line << "\n";
            if (!free) {
                // A stated row keeps its limits; its SkyWarden target follows the rule all the same.
                for (std::string& l : row) {
                    for (const std::string& ruled : rows.at(m[1])) {
                        if (l.rfind("    wardenScore = ", 0) == 0 &&
                            ruled.rfind("    wardenScore = ", 0) == 0) {
                            l = ruled;
                        }
                    }
                }
            }
            for (const std::string& l : free ? rows.at(m[1]) : row) {
                out << l << "\n";
            }
            out << "}\n";
            written.insert(m[1]);
            continue;
        }
        out << line << "\n";
    }
    for (const std::string& name : added) {
        if (!written.count(name)) {
            out << name << " = {\n";
            for (const std::string& l : rows.at(name)) {
                out << l << "\n";
            }
            out << "}\n";
        }
    }
    return writeText(path, out.str());
}

} // namespace

int main(int argc, char** argv) {
    std::string dataDir = NF_SOURCE_DATA_DIR;
    std::string art = std::string(NF_LEVEL_TOOLS_DIR) + "/../assetgen/manifest.tbl";
    std::set<std::string> only;
    bool dryRun = false;
    bool limits = false;
    std::string sketchDir;
    std::string docPath;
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
        } else if (arg == "--limits") {
            limits = true;
        } else if (arg == "--doc" && i + 1 < argc) {
            docPath = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: make_levels [--data DIR] [--art MANIFEST] [--only LEVEL]... [--sketch DIR] "
                         "[--dry-run] [--limits] [--doc FILE]\n");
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
    const DataValue& levels = (*manifest.value)["levels"];

    std::vector<Design> designs;
    for (auto* group : {worldOneDesigns, worldTwoDesigns, worldThreeDesigns, goldenEggDesigns}) {
        for (Design& d : group()) {
            designs.push_back(std::move(d));
        }
    }
    std::map<std::string, int> expertBirds = kHandDrawnExpertBirds;
    std::printf("%-12s %5s %5s %8s %8s %8s %6s\n", "level", "defs", "objs", "max", "skilled", "gold",
                "ratio");
    for (const Design& design : designs) {
        expertBirds[design.name] = design.expertBirds;
        if (!only.empty() && !only.count(design.name)) {
            continue;
        }
        LevelBuilder b(book, design.name, design.theme);
        design.build(b);
        double gold = 0;
        for (std::size_t i = 1; i <= levels.listSize(); ++i) {
            if (levels.at(i)["name"].stringOr("") == design.name) {
                gold = levels.at(i)["gold"].numberOr(0);
            }
        }
        const DataValue file = b.file();
        const double skilled = skilledScore(worthOf(file, book), design.expertBirds);
        std::printf("%-12s %5d %5zu %8.0f %8.0f %8.0f %6.2f\n", design.name.c_str(), b.definitionsNamed(),
                    b.objects().size(), b.maxScore(), skilled, gold, gold > 0 ? skilled / gold : 0.0);
        for (const std::string& overlap : b.overlaps()) {
            std::printf("    %s\n", overlap.c_str());
        }
        if (!sketchDir.empty()) {
            sketchLevel(b, sketchDir + "/" + design.name + ".png");
        }
        if (dryRun) {
            continue;
        }
        Result<std::string> text = writeDataFile(file, levelFileOptions());
        const std::string path = dataDir + "/levels/" + design.folder + "/" + design.name + ".tbl";
        if (!text || !writeText(path, *text.value)) {
            std::fprintf(stderr, "make_levels: cannot write %s %s\n", path.c_str(), text.error.c_str());
            return 1;
        }
    }

    if (!limits && docPath.empty()) {
        return 0;
    }
    // The written files, in the manifest's order, for the star-limit rule and the overview page.
    const std::string starPath = dataDir + "/scripts/starLimits.tbl";
    std::map<std::string, std::vector<std::string>> ruleRows;
    struct Row {
        const DataValue* facts;
        Worth worth;
        double skilled;
        double bot;
    };
    std::vector<Row> rows;
    for (std::size_t i = 1; i <= levels.listSize(); ++i) {
        const DataValue& facts = levels.at(i);
        const std::string name = facts["name"].stringOr("");
        Result<DataValue> file =
            readTable(dataDir + "/levels/" + facts["folder"].stringOr("") + "/" + name + ".tbl");
        if (!file) {
            std::fprintf(stderr, "make_levels: %s\n", file.error.c_str());
            return 1;
        }
        const Worth worth = worthOf(*file.value, book);
        const double skilled = skilledScore(worth, expertBirds.count(name) ? expertBirds[name] : 1);
        const double bot = botScore(name);
        rows.push_back({&facts, worth, skilled, bot});
        const double gold = ruleGold(bot > 0 ? bot : skilled);
        std::vector<std::string> row = {"    silverScore = " + number(ruleSilver(gold)) + ",",
                                        "    goldScore = " + number(gold) + ","};
        if (facts.has("world")) {
            row.push_back("    wardenScore = " + number(ruleWarden(worth)) + ",");
        }
        row.push_back("    byRule = true,");
        ruleRows[name] = row;
    }
    // Packs 1 to 11 of the catalogue: names only, no files.
    std::vector<std::string> catalogueOnly;
    ProgressState packs;
    buildLevelCatalogue(packs);
    for (int pack = 1; pack <= 11; ++pack) {
        const DataValue& names = packs.levelOrder["pack" + std::to_string(pack)];
        for (std::size_t i = 1; i <= names.listSize(); ++i) {
            const std::string name = names.at(i).stringOr("");
            const double gold = packPlaceGold(static_cast<int>(i));
            ruleRows[name] = {"    silverScore = " + number(ruleSilver(gold)) + ",",
                              "    goldScore = " + number(gold) + ",", "    byRule = true,"};
            catalogueOnly.push_back(name);
        }
    }
    if (limits && !applyLimits(starPath, ruleRows, catalogueOnly)) {
        return 1;
    }
    if (docPath.empty()) {
        return 0;
    }
    Result<DataValue> stars = readTable(starPath);
    if (!stars) {
        std::fprintf(stderr, "make_levels: %s\n", stars.error.c_str());
        return 1;
    }
    std::ostringstream doc;
    doc << R"(# The shipped levels

Every level of the Halloween episode and the golden-egg levels at a glance, in play order. The
pictures are the game's own: each level drawn headless in its structure view after it has stood
for a second. Regenerate everything on this page with

    tools/levels/thumbnails.sh build          # the pictures, from build/apps/nightfling
    build/tools/levels/make_levels --doc docs/levels.md

Columns: the star limits and SkyWarden target of data/scripts/starLimits.tbl (a `*` marks the
values set by the rule below rather than stated for the level); *max* is what the loader counts
as the level's maximum score; *skilled* is the designer's estimate of a skilled player's score;
*bot* is the score of the headless player's recorded win (tests/fixtures/wins), which the rule
takes as S.

## The rule for the star limits the levels do not state

For a level whose limits are not stated, and for every SkyWarden target:

- **gold** = S / 1.15, rounded down to a thousand, so that a very good run (S) lies 15 percent
  above gold, as it does on the levels whose gold is stated;
- **silver** = 90 percent of gold, rounded down to a thousand;
- **SkyWarden target** (Halloween levels) = what a strike run scores that clears every pig and
  brings down 40 percent of the rest: every pig's worth (5,000 and ten points per strength) plus
  40 percent of the breakable bodies' worth (500, or the body's own destruction score, and ten
  points per strength), rounded down to a thousand. A strike run earns nothing for birds left.

S is the bot's best score on the level: `tools/levels/level_bot` searches shots through the
game's own input path and records its best win. Where no win is recorded, S is the estimate of a
skilled run that `make_levels` prints: 10,000 for every bird the design leaves over (the design
states how many birds a skilled player needs), every pig's worth, and 60 percent of the
breakable bodies' worth. `make_levels --limits` writes the rows by this rule (they carry `byRule = true`); the rows
whose limits the levels state are never touched.

The level catalogue also names the levels of packs 1 to 11, which ship no files; their rows let
an older save's stars, totals and all-gold flags derive. Their limits follow the level's place p
in its pack (1 to 21) alone: **gold** = 30,000 + 4,000 x (p - 1) and **silver** = 90 percent of
gold, rounded down to a thousand; they have no SkyWarden target (the strike is a Halloween
level's).

Where a level's gold is stated, the design was tuned until the bot's recorded win beats it,
mostly by the number of birds (every bird left over is worth 10,000 points) and in a few levels
by giving the pig the bot could not reach a softer shelter. A *bot* cell marked "below gold"
shows a level still to tune.

)";
    std::string currentGroup;
    for (const Row& r : rows) {
        const DataValue& facts = *r.facts;
        const std::string name = facts["name"].stringOr("");
        const std::string group = facts["folder"].stringOr("");
        if (group != currentGroup) {
            currentGroup = group;
            const char* title = group == "pack12"   ? "World 1 (pack12)"
                                : group == "pack13" ? "World 2 (pack13)"
                                : group == "pack14" ? "World 3 (pack14)"
                                                    : "Golden-egg levels (goldeneggs1)";
            doc << "\n## " << title << "\n\n"
                << "| picture | level | birds | pigs | silver | gold | SkyWarden | max | skilled | bot |\n"
                << "|---|---|---|---|---|---|---|---|---|---|\n";
        }
        const DataValue& row = (*stars.value)[name];
        const bool byRule = row["byRule"].boolOr(false);
        const std::string mark = byRule ? "*" : "";
        std::string birds;
        for (const auto& [kind, n] : r.worth.birdKinds) {
            birds += (birds.empty() ? "" : ", ") + std::to_string(n) + " " + kind;
        }
        std::string warden = number(row["wardenScore"].numberOr(0));
        if (!warden.empty()) {
            const double rule = ruleWarden(r.worth);
            // Every SkyWarden target is set by the rule; a different one would be marked.
            warden += row["wardenScore"].numberOr(0) == rule ? "*" : " (rule: " + number(rule) + ")";
        }
        doc << "| <img src=\"levels/" << name << ".png\" width=\"240\"> | **" << label(facts) << "** " << name
            << (facts.has("slot") ? "<br>slot " + facts["slot"].stringOr("") : "") << " | " << birds << " | "
            << r.worth.pigs << " | " << number(row["silverScore"].numberOr(0)) << mark << " | "
            << number(row["goldScore"].numberOr(0)) << mark << " | " << warden << " | "
            << number(10000.0 * (r.worth.birds - 1) + r.worth.pigPoints + r.worth.breakablePoints) << " | "
            << number(r.skilled) << " | " << number(r.bot)
            << (r.bot > 0 && r.bot < row["goldScore"].numberOr(0) ? " (below gold)" : "") << " |\n";
    }
    if (!writeText(docPath, doc.str())) {
        std::fprintf(stderr, "make_levels: cannot write %s\n", docPath.c_str());
        return 1;
    }
    return 0;
}
