// Throughput of the ".tbl" reader and writer over the shipped data files and a generated
// level-sized table, so a slowdown in loading levels or saving shows up as a number.
#include "apps/wiring.h"
#include "base/data_file.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Measures how fast data files are read and written. loadSamples gathers the text of the shipped
// files and of one generated level; main parses each once, keeps the values that were read, and
// then times repeated passes over the texts for reading and over the values for writing, once per
// write preset. The texts are held in memory, so disk access stays out of the timed passes.
struct Sample {
    std::string name;
    std::string text;
};

// A level like the editor saves: a few hundred object records beside the level's settings.
nf::DataValue generatedLevel(int objects) {
    nf::DataValue level = nf::DataValue::table();
    level.set("physicsToWorld", 20);
    nf::DataValue& counts = level["counts"];
    for (int i = 0; i < 8; ++i) {
        counts.push(i * 3 + 1);
    }
    for (int i = 0; i < objects; ++i) {
        const std::string name = "StaticBlockTheme04_01_" + std::to_string(i);
        nf::DataValue object = nf::DataValue::table();
        object.set("name", name);
        // Every third object, from 0 on, is a wood block and the others are stone, so the
        // definitions vary between records.
        object.set("definition", i % 3 == 0 ? "WoodBlock_4x1" : "StoneBlock_2x2");
        // Steps right by 7.31 for each object: object 0 is at -505.521 and object 100 at -505.521
        // + 731 = 225.479. Fractions like these give the number reader and writer real work.
        object.set("x", -505.521 + i * 7.31);
        // The sine of 0 is 0, so object 0 keeps the bare 4.29153e-06, a very small number among
        // the larger ones.
        object.set("y", 4.29153e-06 + std::sin(i) * 120.0);
        object.set("angle", std::cos(i) * 3.14159);
        object.set("controllable", i % 7 == 0);
        object.set("strength", 100 + i % 50);
        // One object in ten has a nested joint table, 40 of the 400 that loadSamples asks for.
        // Each joins its object to object 0; object 0 itself is named at both ends, which does no
        // harm because the level is only written and parsed here.
        if (i % 10 == 0) {
            object.set("joint", nf::DataValue(nf::DataTable{}));
            object["joint"].set("end1", name);
            object["joint"].set("end2", "StaticBlockTheme04_01_0");
            object["joint"].set("coordType", 2);
        }
        level.set(name, std::move(object));
    }
    return level;
}

std::vector<Sample> loadSamples() {
    std::vector<Sample> samples;
    std::error_code ec;
    const std::filesystem::path root(nf::buildDefaults().dataDir);
    // The error_code forms don't throw: a folder that can't be opened gives no files, and an error
    // on the way ends the walk with the samples found so far.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".tbl") {
            continue;
        }
        // Binary mode keeps the bytes as they are on disk, so the sizes counted later match the
        // files.
        std::ifstream in(it->path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        samples.push_back({std::filesystem::relative(it->path(), root).string(), text.str()});
    }
    const auto written = nf::writeDataFile(generatedLevel(400), nf::levelFileOptions());
    if (written.ok()) {
        samples.push_back({"(generated level, 400 objects)", *written.value});
    }
    return samples;
}

using Clock = std::chrono::steady_clock;

// Runs `pass` over all samples until at least `minimum` has passed; seconds per pass.
template <class Pass> double timePerPass(Pass pass, double minimum = 0.5) {
    int passes = 0;
    const auto start = Clock::now();
    double elapsed = 0.0;
    // Runs at least one pass and checks the clock after each. If a pass takes 0.2 s, the third
    // ends at 0.6 s, past the 0.5 s minimum, and the result is 0.6 / 3 = 0.2 s. A slow pass is
    // never cut short.
    do {
        pass();
        ++passes;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < minimum);
    return elapsed / passes;
}

} // namespace

int main() {
    const std::vector<Sample> samples = loadSamples();
    std::vector<nf::DataValue> values;
    std::size_t bytes = 0;
    for (const Sample& s : samples) {
        auto r = nf::readDataFile(s.text, s.name);
        if (!r.ok()) {
            std::printf("skipped %s: %s\n", s.name.c_str(), r.error.c_str());
            continue;
        }
        std::printf("%-48s %8zu bytes\n", s.name.c_str(), s.text.size());
        bytes += s.text.size();
        // Kept so that the write timing starts from parsed values and includes no reading.
        values.push_back(std::move(*r.value));
    }
    if (values.empty()) {
        std::printf("no data files to measure\n");
        return 1;
    }

    std::size_t sink = 0; // keeps the work from being optimised away
    const double readSeconds = timePerPass([&] {
        for (const Sample& s : samples) {
            sink += nf::readDataFile(s.text, s.name).ok() ? 1 : 0;
        }
    });
    // Megabytes are 1,000,000 bytes. For example, 2,000,000 bytes read in 0.05 s per pass print as
    // 40.0 MB/s.
    const double megabytes = static_cast<double>(bytes) / 1e6;
    const double files = static_cast<double>(values.size());
    std::printf("read:  %8.1f MB/s  %10.0f files/s\n", megabytes / readSeconds, files / readSeconds);

    const struct {
        const char* name;
        nf::WriteOptions options;
    } presets[] = {{"level", nf::levelFileOptions()}, {"save", nf::saveFileOptions()}};
    for (const auto& preset : presets) {
        // The output size depends on the preset and can differ from the size of the input, so it
        // is added up in an untimed pass for each preset.
        std::size_t writtenBytes = 0;
        for (const nf::DataValue& v : values) {
            auto w = nf::writeDataFile(v, preset.options);
            writtenBytes += w.ok() ? w.value->size() : 0;
        }
        const double writeSeconds = timePerPass([&] {
            for (const nf::DataValue& v : values) {
                sink += nf::writeDataFile(v, preset.options).ok() ? 1 : 0;
            }
        });
        std::printf("write (%s): %8.1f MB/s  %10.0f files/s\n", preset.name,
                    static_cast<double>(writtenBytes) / 1e6 / writeSeconds, files / writeSeconds);
    }
    // Using the count in the exit status makes the results of the timed calls matter to the
    // program. A count of 0 would mean that not one of them succeeded, and it ends the run with 1.
    return sink == 0 ? 1 : 0;
}
