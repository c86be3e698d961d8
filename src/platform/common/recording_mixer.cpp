// RecordingMixer: the mixer's bookkeeping without a device, and the record of what it was asked.
#include "platform/common/recording_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <utility>

namespace nf {

namespace {

// Models playback as arithmetic on a clock and a frame counter. Loading a clip stores only its
// length, taken by walking the file's WAV chunks, whose numbers are little-endian whatever the
// host. A play turns that length into an end time on an entry in playing_, and sounds() is the one
// rule by which queries and clean-up judge such an entry. The public record vectors are a separate
// history: ending or expiring an instance does not alter its entry there. Plays are accepted only
// between start() and stop(), and only for clips loaded before.
std::uint32_t littleEndian32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

} // namespace

std::optional<double> wavFileLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::error_code ec;
    // The error-code form reports failure without throwing. The size is needed below to bound both
    // the chunk walk and the data length.
    const auto fileSize = std::filesystem::file_size(path, ec);
    if (ec) {
        return std::nullopt;
    }
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || !std::equal(riff, riff + 4, "RIFF") ||
        !std::equal(riff + 8, riff + 12, "WAVE")) {
        return std::nullopt;
    }
    std::uint32_t byteRate = 0;
    // Chunks start after the 12 bytes of the RIFF header.
    std::uintmax_t at = 12;
    unsigned char header[8];
    // Each step needs a whole 8-byte chunk header within the file. That also keeps body at or
    // below fileSize, so the subtraction for the data chunk cannot wrap.
    while (at + 8 <= fileSize && in.seekg(static_cast<std::streamoff>(at)) &&
           in.read(reinterpret_cast<char*>(header), 8)) {
        const std::uint32_t size = littleEndian32(header + 4);
        const std::uintmax_t body = at + 8;
        if (std::equal(header, header + 4, "fmt ")) {
            unsigned char fmt[16];
            // Only the first 16 bytes are read; a longer format chunk is fine, since the next seek
            // goes by its stated size.
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) {
                return std::nullopt;
            }
            byteRate = littleEndian32(fmt + 8);
        } else if (std::equal(header, header + 4, "data")) {
            // The data chunk came before any format chunk, or the stated rate is zero: no length
            // can be worked out, and dividing would be wrong.
            if (byteRate == 0) {
                return std::nullopt;
            }
            // Streamed files leave the size open (or too large): the file's end bounds it.
            const std::uintmax_t bytes = std::min<std::uintmax_t>(size, fileSize - body);
            // For example, 176400 bytes at 88200 bytes per second give 2.0 seconds.
            return static_cast<double>(bytes) / byteRate;
        }
        // Chunks are padded to an even length: a 5-byte body is followed by one pad byte, so the
        // next header is 6 bytes on.
        at = body + size + (size & 1u);
    }
    return std::nullopt;
}

RecordingMixer::RecordingMixer(Log log) : log_(std::move(log)) {}

void RecordingMixer::createOutput(int channels, int tracks, int rate) {
    output = Output{channels, tracks, rate};
}

void RecordingMixer::stop() {
    // Clips, track volumes and the clock survive, so start() can resume with them. Nothing is
    // added to stops, which lists only stopClip() and stopAll().
    running_ = false;
    playing_.clear();
}

bool RecordingMixer::loadClip(const std::string& path, const std::string& id) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (log_) {
            log_("audio: clip \"" + id + "\": " + path + " is missing; it plays nothing");
        }
        // A clip loaded earlier under the same id stays as it was.
        return false;
    }
    std::optional<double> length = wavFileLength(path);
    if (!length && log_) {
        log_("audio: clip \"" + id + "\": " + path + " has no readable WAV header; its length counts as 0");
    }
    // Loading an id again replaces its length for later plays; instances already playing keep the
    // end time they were given.
    clips_.insert_or_assign(id, length.value_or(0));
    return true;
}

std::optional<SoundHandle> RecordingMixer::play(std::string_view id, double volume, bool looped,
                                                std::optional<int> track) {
    auto clip = clips_.find(id);
    if (!running_ || clip == clips_.end()) {
        // A stopped output is the reason given even when the clip is unknown too.
        dropped.push_back(
            {time_, frame_, std::string(id), running_ ? DropReason::UnknownClip : DropReason::Stopped});
        return std::nullopt;
    }
    Instance instance;
    // Handles count up from 1 and are not reset by stop(), so an old handle does not come to mean
    // a newer play.
    instance.handle = nextHandle_++;
    instance.id = std::string(id);
    instance.track = mixerTrackOf(track);
    // Kept without the track's volume, so that volumeOf() can apply whatever the track is set to
    // later.
    instance.volume = clampMixerVolume(volume);
    instance.looped = looped;
    instance.startFrame = frame_;
    // A 1.5 second clip played at time 2.0 ends at 3.5. For looped plays sounds() ignores this
    // value.
    instance.endTime = time_ + clip->second;
    playing_.push_back(instance);
    // Stores the track as used beside the one requested, and the volume as heard now: 0.5 on a
    // track at 0.4 is recorded as 0.2 and stays so.
    plays.push_back({time_, frame_, instance.id, instance.track, track,
                     instance.volume * volumes_[instance.track], looped, instance.handle});
    return instance.handle;
}

int RecordingMixer::stopWhere(const std::function<bool(const Instance&)>& which) {
    int stopped = 0;
    // erase_if applies the test once to each element, so counting inside it is exact.
    std::erase_if(playing_, [&](const Instance& instance) {
        if (!which(instance)) {
            return false;
        }
        stopped += sounds(instance) ? 1 : 0;
        return true;
    });
    return stopped;
}

void RecordingMixer::stopClip(std::string_view id) {
    const int stopped = stopWhere([&](const Instance& instance) { return instance.id == id; });
    stops.push_back({time_, frame_, std::string(id), stopped});
}

void RecordingMixer::stopAll() {
    const int stopped = stopWhere([](const Instance&) { return true; });
    stops.push_back({time_, frame_, "", stopped});
}

bool RecordingMixer::sounds(const Instance& instance) const {
    // The frame test lets a clip of length 0 sound during the frame that played it. Played at time
    // 1 in frame 3, it fails 1 < 1 but matches the frame; after advance() neither holds and it
    // ends.
    return instance.looped || time_ < instance.endTime || frame_ == instance.startFrame;
}

const RecordingMixer::Instance* RecordingMixer::find(SoundHandle handle) const {
    auto it = std::find_if(playing_.begin(), playing_.end(),
                           [&](const Instance& instance) { return instance.handle == handle; });
    // Points into playing_, so the result must not be kept across a play, a stop or advance().
    return it != playing_.end() && sounds(*it) ? &*it : nullptr;
}

bool RecordingMixer::isPlaying(std::string_view id) const {
    return std::any_of(playing_.begin(), playing_.end(),
                       [&](const Instance& instance) { return instance.id == id && sounds(instance); });
}

bool RecordingMixer::isPlaying(SoundHandle handle) const {
    return find(handle) != nullptr;
}

double RecordingMixer::trackVolume(int track) const {
    return isMixerTrack(track) ? volumes_[track] : 0.0;
}

void RecordingMixer::setTrackVolume(int track, double volume) {
    // A track that does not exist is ignored here, whereas play() sends it to the default track.
    if (isMixerTrack(track)) {
        volumes_[track] = clampMixerVolume(volume);
    }
}

void RecordingMixer::advance(double seconds) {
    // A zero, negative or non-finite step leaves the clock alone, but the frame still counts.
    if (seconds > 0 && std::isfinite(seconds)) {
        time_ += seconds;
    }
    ++frame_;
    // Runs after both counters have moved, since sounds() depends on each of them.
    std::erase_if(playing_, [&](const Instance& instance) { return !sounds(instance); });
}

std::optional<double> RecordingMixer::clipLength(std::string_view id) const {
    auto clip = clips_.find(id);
    return clip != clips_.end() ? std::optional<double>(clip->second) : std::nullopt;
}

std::optional<double> RecordingMixer::volumeOf(SoundHandle handle) const {
    const Instance* instance = find(handle);
    return instance ? std::optional<double>(instance->volume * volumes_[instance->track]) : std::nullopt;
}

void RecordingMixer::clearRecord() {
    plays.clear();
    dropped.clear();
    stops.clear();
}

} // namespace nf
