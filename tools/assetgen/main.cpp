// assetgen: draws every sprite of the manifest with Cairo, packs the sheets of the profile, writes
// their pictures and indexes, the composite sets and contact sheets, and checks the result. The
// build runs it; any problem fails the build with a message naming the sprite or file.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/data_file.h"
#include "manifest.h"
#include "sheets.h"

namespace {

using namespace nf;
using namespace nf::assetgen;

// Takes the manifest through a chain of stages: read and check, render, pack, write and verify.
// Problems are gathered in a list and the run stops after the first stage that has some, so later
// stages can rely on what earlier ones checked. Rendering and sheet writing are spread over
// threads that store their results only in their own slot of a vector sized beforehand, so results
// and messages keep the manifest's order. Rendered sprites point into the manifest, which must
// stay alive and unchanged until the end. Bad arguments exit with 2, problems with 1.
struct Options {
    std::string manifest;
    std::string out;
    std::string contact;
    std::string stamp;
    std::string loadList;
    double contactScale = 1;
    int jobs = 0;
};

void usage() {
    std::fprintf(stderr, "usage: assetgen --manifest FILE --out DIR [--contact DIR] [--contact-scale S]\n"
                         "                [--loadlist FILE] [--stamp FILE] [--jobs N]\n");
}

// Options come in pairs of name and value, so with the program name argc must be odd: two pairs
// give 5. The loop skips a last name without a value, and the parity test at the end then refuses
// the whole line. A scale that is no number becomes 0 and is refused too; such a job count also
// becomes 0, which main replaces by its own choice.
bool parseArgs(int argc, char** argv, Options& o) {
    const std::map<std::string, std::string*> paths = {{"--manifest", &o.manifest},
                                                       {"--out", &o.out},
                                                       {"--contact", &o.contact},
                                                       {"--stamp", &o.stamp},
                                                       {"--loadlist", &o.loadList}};
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (auto it = paths.find(option); it != paths.end()) {
            *it->second = value;
        } else if (option == "--contact-scale") {
            o.contactScale = std::atof(value.c_str());
        } else if (option == "--jobs") {
            o.jobs = std::atoi(value.c_str());
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && !o.manifest.empty() && !o.out.empty() && o.contactScale > 0;
}

std::string readText(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    // Taken before reading, so an empty file still counts as read and gives an empty string.
    ok = static_cast<bool>(in);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs work(i) for i in [0, n) on up to `jobs` threads.
template <class F> void parallel(std::size_t n, int jobs, F work) {
    // Threads draw the next index from this counter, so a slow item holds up only the thread
    // working on it. work runs concurrently and must not throw, since an exception leaving a
    // thread ends the process.
    std::atomic<std::size_t> next{0};
    auto run = [&] {
        for (std::size_t i = next++; i < n; i = next++) {
            work(i);
        }
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works too: 4 jobs start 3 threads, and 1 job starts
    // none.
    for (int t = 1; t < jobs; ++t) {
        threads.emplace_back(run);
    }
    run();
    for (std::thread& t : threads) {
        t.join();
    }
}

int fail(const std::vector<std::string>& errors) {
    for (const std::string& e : errors) {
        std::fprintf(stderr, "assetgen: %s\n", e.c_str());
    }
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    Options o;
    if (!parseArgs(argc, argv, o)) {
        usage();
        return 2;
    }
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1. A
    // machine with 32 threads gets 16 jobs; a positive --jobs is taken as given.
    if (o.jobs <= 0) {
        o.jobs = static_cast<int>(std::max(1u, std::min(16u, std::thread::hardware_concurrency())));
    }
    bool ok = false;
    const std::string text = readText(o.manifest, ok);
    if (!ok) {
        return fail({"cannot read " + o.manifest});
    }
    Result<DataValue> top = readDataFile(text, o.manifest);
    if (!top) {
        return fail({top.error});
    }
    Result<Manifest> parsed = parseManifest(*top.value);
    if (!parsed) {
        return fail({parsed.error});
    }
    const Manifest& manifest = *parsed.value;
    // Not returned at once: the load list's problems are added first, so one run shows both.
    std::vector<std::string> errors = checkManifest(manifest);
    if (!o.loadList.empty()) {
        const std::string list = readText(o.loadList, ok);
        if (!ok) {
            errors.push_back("cannot read " + o.loadList);
        } else if (Result<DataValue> l = readDataFile(list, o.loadList); !l) {
            errors.push_back(l.error);
        } else {
            for (std::string& e : checkLoadList(manifest, *l.value)) {
                errors.push_back(std::move(e));
            }
        }
    }
    if (!errors.empty()) {
        return fail(errors);
    }

    std::vector<const SpriteEntry*> all;
    for (const SheetEntry& s : manifest.sheets) {
        for (const SpriteEntry& e : s.sprites) {
            all.push_back(&e);
        }
    }
    // Sized before the threads start, so the vector never moves its elements while they are being
    // filled.
    std::vector<RenderedSprite> rendered(all.size());
    parallel(all.size(), o.jobs,
             [&](std::size_t i) { rendered[i] = renderSprite(*all[i], manifest.density); });
    for (const RenderedSprite& r : rendered) {
        if (isBlank(r)) {
            errors.push_back(r.entry->sheet + "." + r.entry->key + ": the recipe drew nothing");
        }
    }
    if (!errors.empty()) {
        return fail(errors);
    }

    // Hands the flat list back to its sheets by walking them in the order that built it: with
    // sheets of 3 and 2 sprites, the first takes indexes 0 to 2 and the second 3 and 4.
    std::vector<PackedSheet> sheets(manifest.sheets.size());
    std::size_t at = 0;
    for (std::size_t i = 0; i < manifest.sheets.size(); ++i) {
        sheets[i].entry = &manifest.sheets[i];
        for (std::size_t k = 0; k < manifest.sheets[i].sprites.size(); ++k) {
            sheets[i].sprites.push_back(std::move(rendered[at++]));
        }
        std::string error;
        if (!packSheet(sheets[i], error)) {
            errors.push_back(error);
        }
    }
    if (!errors.empty()) {
        return fail(errors);
    }

    std::error_code ec;
    // The error code is not looked at here; if a directory could not be made, the writes below
    // fail and name the file.
    std::filesystem::create_directories(o.out, ec);
    if (!o.contact.empty()) {
        std::filesystem::create_directories(o.contact, ec);
    }
    std::vector<std::string> sheetErrors(sheets.size());
    // Sheets can be written side by side because checkManifest has refused repeated sheet names,
    // so no two threads write the same file.
    parallel(sheets.size(), o.jobs, [&](std::size_t i) {
        std::string e = writeSheet(sheets[i], manifest.density, o.out);
        if (e.empty() && !o.contact.empty()) {
            e = writeContactSheet(sheets[i], manifest.density, o.contactScale, o.contact);
        }
        if (e.empty()) {
            for (const std::string& v : verifySheet(sheets[i], o.out)) {
                // fail() puts its prefix once before each string, so further messages within one
                // string bring their own.
                e += (e.empty() ? "" : "\nassetgen: ") + v;
            }
        }
        sheetErrors[i] = e;
    });
    for (std::string& e : sheetErrors) {
        if (!e.empty()) {
            errors.push_back(std::move(e));
        }
    }
    for (const CompositeSet& set : manifest.composites) {
        if (std::string e = writeComposites(set, o.out); !e.empty()) {
            errors.push_back(std::move(e));
        }
    }
    if (!errors.empty()) {
        return fail(errors);
    }

    std::size_t composites = 0;
    for (const CompositeSet& set : manifest.composites) {
        composites += set.items.size();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: %zu sprites in %zu sheets, %zu composites, profile %s, %.2f s\n", all.size(),
                sheets.size(), composites, manifest.profile.c_str(), seconds);
    // Reached only when no stage reported a problem, so a failed run leaves an earlier stamp as it
    // was.
    if (!o.stamp.empty()) {
        std::ofstream stamp(o.stamp, std::ios::trunc);
        stamp << all.size() << " sprites, " << sheets.size() << " sheets, " << seconds << " s\n";
    }
    return 0;
}
