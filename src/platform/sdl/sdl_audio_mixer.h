// SdlAudioMixer: the audio mixer on SDL2_mixer. Every clip (music too) is an ordinary chunk
// played on a mixer channel; the channel is tagged with its track, so tracks and their volumes
// work alike for effects and music. Without a sound device (no card, CI) it logs once and goes
// on as a mixer that plays nothing but keeps its clips and track volumes.
#pragma once

#include "platform/audio_mixer.h"
#include "platform/common/mixer_tracks.h"

#include <SDL_mixer.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nf {

class SdlAudioMixer : public AudioMixer {
public:
    using Log = std::function<void(std::string_view)>;

    // Mixer channels: enough for every effect of a busy shot plus the music.
    static constexpr int kChannels = 32;

    explicit SdlAudioMixer(Log log = {});
    ~SdlAudioMixer() override;
    SdlAudioMixer(const SdlAudioMixer&) = delete;
    SdlAudioMixer& operator=(const SdlAudioMixer&) = delete;

    // Opens the device once: stereo at 44100 Hz (22050 when that fails), kChannels channels.
    // The game's arguments (1, 16, 16000) name no device setting this mixer needs; they are
    // accepted and otherwise unused, except that `tracks` * 2 channels are allocated when that
    // is more than kChannels.
    void createOutput(int channels, int tracks, int rate) override;
    bool hasDevice() const { return opened_; }

    void start() override { running_ = true; }
    // Halts everything that plays; plays are dropped until start().
    void stop() override;
    bool running() const override { return running_; }

    // WAV, or any format SDL2_mixer reads by content (".mp3" names may hold WAV data). Clips
    // loaded before the device opens are decoded when it does.
    bool loadClip(const std::string& path, const std::string& id) override;

    std::optional<SoundHandle> play(std::string_view id, double volume, bool looped,
                                    std::optional<int> track = std::nullopt) override;
    void stopClip(std::string_view id) override;
    void stopAll() override;
    bool isPlaying(std::string_view id) const override;
    bool isPlaying(SoundHandle handle) const override;

    double trackVolume(int track) const override;
    // Playing channels of the track follow at once.
    void setTrackVolume(int track, double volume) override;

private:
    struct Clip {
        std::string path;
        Mix_Chunk* chunk = nullptr;
    };
    // What a mixer channel was last given; `handle` 0 when it was never used.
    struct Channel {
        SoundHandle handle = 0;
        std::string id;
        int track = kMixerDefaultTrack;
        double volume = 0;
    };

    bool decode(const std::string& id, Clip& clip);
    bool channelPlays(int channel) const;
    void applyVolume(int channel);
    void logLine(const std::string& line) const;

    Log log_;
    bool subsystem_ = false;
    bool opened_ = false;
    bool tried_ = false;
    bool running_ = false;
    SoundHandle nextHandle_ = 1;
    double volumes_[kMixerTracks] = {1, 1, 1, 1, 1, 1, 1, 1};
    std::map<std::string, Clip, std::less<>> clips_;
    std::vector<Channel> channels_;
};

} // namespace nf
