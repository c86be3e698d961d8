// RecordingMixer: the audio mixer of headless runs and tests. It plays nothing but keeps the
// mixer's whole behaviour (clips by id, tracks and their volumes, handles, the stopped output)
// and writes down every play and stop, so a test can ask what sounded on which track at what
// volume. Time moves only by advance(), which the host calls once a frame.
#pragma once

#include "platform/audio_mixer.h"
#include "platform/common/mixer_tracks.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nf {

class RecordingMixer : public AudioMixer {
public:
    using Log = std::function<void(std::string_view)>;

    // A play that sounded.
    struct Play {
        double time = 0;
        int frame = 0;
        std::string id;
        // The track it went to, and the one the caller named (none: the default track).
        int track = kMixerDefaultTrack;
        std::optional<int> requestedTrack;
        // What is heard: the clamped volume times the track's volume at the time of the play.
        double volume = 0;
        bool looped = false;
        SoundHandle handle = 0;
    };
    enum class DropReason { Stopped, UnknownClip };
    // A play that gave no handle.
    struct Dropped {
        double time = 0;
        int frame = 0;
        std::string id;
        DropReason reason = DropReason::UnknownClip;
    };
    // A stopClip (id set) or stopAll (id empty), with the number of instances it ended.
    struct Stop {
        double time = 0;
        int frame = 0;
        std::string id;
        int stopped = 0;
    };
    struct Output {
        int channels = 0;
        int tracks = 0;
        int rate = 0;
    };

    explicit RecordingMixer(Log log = {});

    void createOutput(int channels, int tracks, int rate) override;
    void start() override { running_ = true; }
    // Ends whatever plays, as the device would fall silent.
    void stop() override;
    bool running() const override { return running_; }

    // The file must exist; its length is read from the WAV header (a clip whose length cannot
    // be read counts as length 0, so a once-play of it ends with the frame).
    bool loadClip(const std::string& path, const std::string& id) override;

    std::optional<SoundHandle> play(std::string_view id, double volume, bool looped,
                                    std::optional<int> track = std::nullopt) override;
    void stopClip(std::string_view id) override;
    void stopAll() override;
    bool isPlaying(std::string_view id) const override;
    bool isPlaying(SoundHandle handle) const override;

    double trackVolume(int track) const override;
    // Also changes what the playing instances on the track are heard at.
    void setTrackVolume(int track, double volume) override;

    // One frame of time passes: once-plays whose clip has run out end.
    void advance(double seconds);
    double time() const { return time_; }
    int frame() const { return frame_; }

    // Length in seconds of a loaded clip; none for an id that names no clip.
    std::optional<double> clipLength(std::string_view id) const;
    // What a playing instance is heard at now; none when it does not play.
    std::optional<double> volumeOf(SoundHandle handle) const;

    // Forgets the record (plays, drops, stops), not the clips nor what plays.
    void clearRecord();

    std::vector<Play> plays;
    std::vector<Dropped> dropped;
    std::vector<Stop> stops;
    std::optional<Output> output;

private:
    struct Instance {
        SoundHandle handle = 0;
        std::string id;
        int track = kMixerDefaultTrack;
        double volume = 0;
        bool looped = false;
        int startFrame = 0;
        double endTime = 0;
    };

    bool sounds(const Instance& instance) const;
    const Instance* find(SoundHandle handle) const;
    int stopWhere(const std::function<bool(const Instance&)>& which);

    Log log_;
    bool running_ = false;
    double time_ = 0;
    int frame_ = 0;
    SoundHandle nextHandle_ = 1;
    double volumes_[kMixerTracks] = {1, 1, 1, 1, 1, 1, 1, 1};
    std::map<std::string, double, std::less<>> clips_;
    std::vector<Instance> playing_;
};

// Seconds of sound in a WAV file's data chunk; none when the file is no readable WAV.
std::optional<double> wavFileLength(const std::string& path);

} // namespace nf
