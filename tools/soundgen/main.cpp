// soundgen: writes every audio clip of the game, the text group set and the font descriptions
// under the asset folder, at build time.
//
//   soundgen --out DIR --texts texts.tbl --font-source DIR [--stamp FILE]
//
// --font-source is the folder of the system's font packages (/usr/share/fonts): the faces are
// found there under their package folders and copied beside the font descriptions.
//
// Clips are synthesized from code (no samples, no audio library) on all cores, each from its
// own seeded noise, so a rebuild writes the same bytes.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/data_file.h"
#include "catalogue.h"
#include "fonts.h"
#include "texts.h"
#include "wav_file.h"

namespace fs = std::filesystem;
using namespace nf;
using namespace nf::soundgen;

namespace {

// An empty path means the flag was not given. parseOptions relies on that to spot missing options;
// stamp is the one path that may stay empty.
struct Options {
    fs::path out;
    fs::path texts;
    fs::path fontSource;
    fs::path stamp;
};

// Arguments are read as flag and value pairs, and a repeated flag keeps its last value. An unknown
// flag ends the parse at once.
bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--out") {
            options.out = argv[i + 1];
        } else if (flag == "--texts") {
            options.texts = argv[i + 1];
        } else if (flag == "--font-source") {
            options.fontSource = argv[i + 1];
        } else if (flag == "--stamp") {
            options.stamp = argv[i + 1];
        } else {
            return false;
        }
    }
    // The loop never looks at a lone last argument, so the parity test catches it: argc counts the
    // program name, and whole pairs leave it odd. "--out a --texts" gives argc 4 and is refused.
    return argc % 2 == 1 && !options.out.empty() && !options.texts.empty() && !options.fontSource.empty();
}

// Returns false only when the file does not open, and then leaves text untouched. An empty file
// counts as read and gives an empty string.
bool readFile(const fs::path& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream buffer;
    buffer << file.rdbuf();
    text = buffer.str();
    return true;
}

bool writeFile(const fs::path& path, const std::string& text) {
    // Binary mode keeps line ends as they are in the text, so the bytes do not depend on the
    // platform; trunc replaces whatever an earlier run wrote.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    return static_cast<bool>(file);
}

// Rounded to a number of decimals, so the catalogue reads 0.143 and not 0.14300000000000002.
double roundTo(double value, int decimals) {
    // With 3 decimals, 0.1432 becomes 143.2, then 143, then 0.143. Halves round away from zero,
    // also for the negative decibel values.
    double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// What one clip's render leaves for the catalogue. A non-empty error means the clip failed, and
// its numbers may then still be the defaults.
struct Rendered {
    double seconds = 0;
    double peakDb = 0;
    double rmsDb = 0;
    std::string error;
};

// Renders and writes every clip, several at once.
std::vector<Rendered> renderClips(const std::vector<ClipSpec>& clips, const fs::path& audio) {
    // Sized up front, so the workers write to separate elements without a lock and nothing moves
    // while they run. The index ties each result to its clip.
    std::vector<Rendered> results(clips.size());
    std::atomic<std::size_t> nextClip{0};
    auto worker = [&]() {
        // The atomic increment hands each index to one worker. Every worker ends by drawing an
        // index past the end, so the counter finishes above the clip count.
        for (std::size_t i = nextClip++; i < clips.size(); i = nextClip++) {
            const ClipSpec& clip = clips[i];
            // Seeding from the id, and not from the thread or the order of work, keeps a clip's
            // noise the same however the clips are shared out. Renaming an id changes its seed.
            Rng rng(seedOf(clip.id));
            Samples samples = clip.make(rng);
            finishClip(samples, clip.kind, clip.id);
            Rendered& r = results[i];
            // Infinity is refused here as well as NaN, before anything is measured or written. An
            // empty clip passes this test and is caught by the silence check below.
            if (!std::all_of(samples.begin(), samples.end(), [](float s) { return std::isfinite(s); })) {
                r.error = "clip \"" + clip.id + "\" holds a sample that is not a number";
                continue;
            }
            r.seconds = secondsOf(samples);
            float peak = peakOf(samples);
            // The logarithm of zero is minus infinity, so silence gets -200 instead. A peak of 0.5
            // gives about -6 dB.
            r.peakDb = peak > 0 ? 20 * std::log10(peak) : -200;
            r.rmsDb = rmsDbOf(samples);
            if (samples.empty() || peak <= 0) {
                r.error = "clip \"" + clip.id + "\" came out silent";
                continue;
            }
            Result<std::size_t> written = writeWavFile((audio / clip.file).string(), samples);
            if (!written) {
                r.error = written.error;
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of one
    // thread; 16 is the upper bound.
    unsigned threads = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back(worker);
    }
    // The threads work on this function's locals by reference, so all must be joined before it
    // returns.
    for (std::thread& t : pool) {
        t.join();
    }
    return results;
}

// Returns the first problem found, or an empty string. It must pass before rendering: two clips
// with one file name could be written by two threads at the same time.
std::string checkCatalogue(const std::vector<ClipSpec>& clips) {
    std::set<std::string> ids, files;
    for (const ClipSpec& clip : clips) {
        if (!ids.insert(clip.id).second) {
            return "clip id \"" + clip.id + "\" is listed twice";
        }
        if (!files.insert(clip.file).second) {
            return "clip file \"" + clip.file + "\" is listed twice";
        }
        if (!isCatalogueFileName(clip.file)) {
            return "clip file \"" + clip.file + "\" is not sfx/ or music/ and one file name";
        }
    }
    for (const std::string& id : silentClipIds()) {
        if (ids.count(id) != 0) {
            return "clip id \"" + id + "\" must stay silent";
        }
    }
    return {};
}

// Pairs clips and results by index, so both lists need the same length and order. main calls it
// only once no result carries an error.
Result<std::string> catalogueText(const std::vector<ClipSpec>& clips, const std::vector<Rendered>& rendered) {
    DataValue top = DataValue::table();
    DataValue list = DataValue::table();
    for (std::size_t i = 0; i < clips.size(); ++i) {
        DataValue entry = DataValue::table();
        entry.set("id", clips[i].id);
        entry.set("file", clips[i].file);
        // The two flags are independent: an EffectLoop is looped but not music, a Cue is music but
        // not looped, and a MusicLoop is both.
        entry.set("looped", clips[i].kind == ClipKind::EffectLoop || clips[i].kind == ClipKind::MusicLoop);
        entry.set("music", clips[i].kind == ClipKind::Cue || clips[i].kind == ClipKind::MusicLoop);
        entry.set("seconds", roundTo(rendered[i].seconds, 3));
        entry.set("peakDb", roundTo(rendered[i].peakDb, 1));
        entry.set("rmsDb", roundTo(rendered[i].rmsDb, 1));
        list.push(std::move(entry));
    }
    top.set("clips", std::move(list));
    DataValue silent = DataValue::table();
    for (const std::string& id : silentClipIds()) {
        silent.push(id);
    }
    top.set("silent", std::move(silent));
    return writeDataFile(top, saveFileOptions());
}

// Clip files left from an earlier catalogue would look like clips that still exist.
void removeStaleClips(const fs::path& audio, const std::vector<ClipSpec>& clips) {
    std::set<fs::path> wanted;
    for (const ClipSpec& clip : clips) {
        // Built the same way as the iterator's paths below, folder and then file name, so that the
        // two compare equal. This depends on the name form checkCatalogue enforces.
        wanted.insert(audio / clip.file);
    }
    for (const char* folder : {"sfx", "music"}) {
        std::error_code ec;
        // With the error code passed in, a folder that cannot be opened yields no entries instead
        // of throwing. Subfolders are left alone.
        for (const auto& entry : fs::directory_iterator(audio / folder, ec)) {
            if (entry.is_regular_file() && wanted.count(entry.path()) == 0) {
                fs::remove(entry.path(), ec);
            }
        }
    }
}

// Returns the exit code, so that main can report and leave in one statement.
int fail(const std::string& message) {
    std::fprintf(stderr, "soundgen: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        return fail("usage: soundgen --out DIR --texts texts.tbl --font-source DIR [--stamp FILE]");
    }
    auto started = std::chrono::steady_clock::now();
    std::error_code ec;
    fs::path audio = options.out / "audio";
    fs::path localisation = options.out / "localisation";
    fs::path fonts = options.out / "fonts";
    for (const fs::path& dir : {audio / "sfx", audio / "music", localisation}) {
        // A folder that already exists is not an error, so the tool can run again over its own
        // output.
        fs::create_directories(dir, ec);
        if (ec) {
            return fail("cannot create " + dir.string() + ": " + ec.message());
        }
    }

    // Texts first: a typo in texts.tbl should fail fast.
    std::string source;
    if (!readFile(options.texts, source)) {
        return fail("cannot read " + options.texts.string());
    }
    Result<TextSet> texts = buildTextSet(source, options.texts.filename().string(), fontNames());
    if (!texts) {
        return fail(texts.error);
    }
    if (!writeFile(localisation / "TEXTS_BASIC.dat", texts.value->fileText)) {
        return fail("cannot write " + (localisation / "TEXTS_BASIC.dat").string());
    }

    // Fonts: the same descriptions in every profile, and the faces beside them.
    for (const std::string& profile : fontProfiles()) {
        // The error code is not looked at here; a folder that could not be made shows up as a
        // failed write just below.
        fs::create_directories(fonts / profile, ec);
        for (const FontSpec& font : fontSpecs()) {
            fs::path path = fonts / profile / (font.name + ".dat");
            if (!writeFile(path, fontDescription(font))) {
                return fail("cannot write " + path.string());
            }
        }
    }
    // The fonts folder itself exists by now, as the parent of the profile folders made above.
    for (const std::string& face : fontFaces()) {
        fs::copy_file(options.fontSource / face, fonts / faceFileName(face),
                      fs::copy_options::overwrite_existing, ec);
        if (ec) {
            return fail("cannot copy font face " + (options.fontSource / face).string() + ": " +
                        ec.message());
        }
    }

    std::vector<ClipSpec> clips = clipCatalogue();
    if (std::string problem = checkCatalogue(clips); !problem.empty()) {
        return fail(problem);
    }
    // Comes after the check, so a faulty catalogue deletes nothing.
    removeStaleClips(audio, clips);
    std::vector<Rendered> rendered = renderClips(clips, audio);
    double audioSeconds = 0;
    for (const Rendered& r : rendered) {
        // Results are read in catalogue order, so with several failures the first one listed is
        // reported, whichever thread finished first. The catalogue file is not rewritten in that
        // case.
        if (!r.error.empty()) {
            return fail(r.error);
        }
        audioSeconds += r.seconds;
    }
    Result<std::string> catalogue = catalogueText(clips, rendered);
    if (!catalogue) {
        return fail("catalogue: " + catalogue.error);
    }
    if (!writeFile(audio / "catalogue.tbl", *catalogue.value)) {
        return fail("cannot write " + (audio / "catalogue.tbl").string());
    }

    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char summary[256];
    std::snprintf(summary, sizeof summary,
                  "soundgen: %zu clips (%.1f s of audio), %zu texts, %zu fonts x %zu profiles in %.2f s\n",
                  clips.size(), audioSeconds, texts.value->count, fontSpecs().size(), fontProfiles().size(),
                  elapsed);
    std::fputs(summary, stdout);
    // The stamp is written last, so a run that fails earlier leaves it as it was. Its content is
    // the summary line.
    if (!options.stamp.empty() && !writeFile(options.stamp, summary)) {
        return fail("cannot write " + options.stamp.string());
    }
    return 0;
}
