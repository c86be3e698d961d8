// Audio mixer: clips by id, played once or looped on numbered tracks (0-4 effects, 7 music).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nf {

using SoundHandle = int;

class AudioMixer {
public:
    virtual ~AudioMixer() = default;

    virtual void createOutput(int channels, int tracks, int rate) = 0;
    // While stopped nothing sounds and plays are dropped.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool running() const = 0;

    virtual bool loadClip(const std::string& path, const std::string& id) = 0;

    // An unknown id plays nothing and gives none. Volumes above 1 are clamped.
    virtual std::optional<SoundHandle> play(std::string_view id, double volume, bool looped,
                                            std::optional<int> track = std::nullopt) = 0;
    virtual void stopClip(std::string_view id) = 0;
    virtual void stopAll() = 0;
    virtual bool isPlaying(std::string_view id) const = 0;
    virtual bool isPlaying(SoundHandle handle) const = 0;

    virtual double trackVolume(int track) const = 0;
    virtual void setTrackVolume(int track, double volume) = 0;
};

} // namespace nf
