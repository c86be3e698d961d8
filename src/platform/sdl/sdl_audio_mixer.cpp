// SdlAudioMixer: clips as SDL2_mixer chunks, tracks as channel groups, handles as channel uses.
#include "platform/sdl/sdl_audio_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

namespace nf {

SdlAudioMixer::SdlAudioMixer(Log log) : log_(std::move(log)) {}

// The order matters: channels halt before their chunks are freed, since the mixer reads them while
// playing, and the device closes before its subsystem quits. The flags undo just the steps
// createOutput completed.
SdlAudioMixer::~SdlAudioMixer() {
    if (opened_) {
        Mix_HaltChannel(-1);
    }
    for (auto& [id, clip] : clips_) {
        Mix_FreeChunk(clip.chunk);
    }
    if (opened_) {
        Mix_CloseAudio();
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioMixer::logLine(const std::string& line) const {
    if (log_) {
        log_(line);
    }
}

void SdlAudioMixer::createOutput(int, int tracks, int) {
    if (tried_) {
        return;
    }
    // Set before the attempt, so a failed one is not repeated and its log line comes once.
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logLine(std::string("audio: no sound device (") + SDL_GetError() + "); the game stays silent");
        return;
    }
    subsystem_ = true;
    bool opened = false;
    for (int rate : {44100, 22050}) {
        if (Mix_OpenAudio(rate, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
            opened = true;
            break;
        }
    }
    if (!opened) {
        logLine(std::string("audio: cannot open the sound device (") + Mix_GetError() +
                "); the game stays silent");
        // Given back here with the flag cleared, or the destructor would quit the subsystem a
        // second time.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
        return;
    }
    opened_ = true;
    // 16 tracks ask for 32 channels, which equals kChannels; 20 tracks would raise the count to
    // 40.
    const int count = std::max(kChannels, tracks * 2);
    Mix_AllocateChannels(count);
    // Runs index for index with the mixer's channels. It stays empty without a device, so the
    // loops over it do nothing then.
    channels_.assign(static_cast<std::size_t>(count), Channel{});
    // Clips loaded earlier hold just a path. One that fails to decode here stays listed with a
    // null chunk, which play() turns down.
    for (auto& [id, clip] : clips_) {
        decode(id, clip);
    }
}

void SdlAudioMixer::stop() {
    running_ = false;
    if (opened_) {
        Mix_HaltChannel(-1);
    }
}

// Needs the open device, because Mix_LoadWAV converts the samples to the device's format.
bool SdlAudioMixer::decode(const std::string& id, Clip& clip) {
    Mix_Chunk* chunk = Mix_LoadWAV(clip.path.c_str());
    if (!chunk) {
        logLine("audio: clip \"" + id + "\": cannot read " + clip.path + " (" + Mix_GetError() +
                "); it plays nothing");
        return false;
    }
    clip.chunk = chunk;
    return true;
}

bool SdlAudioMixer::loadClip(const std::string& path, const std::string& id) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        logLine("audio: clip \"" + id + "\": " + path + " is missing; it plays nothing");
        return false;
    }
    // The emplace below would not replace an existing entry, so the old clip goes first. If the
    // new file then fails to decode, the id has no clip.
    if (auto old = clips_.find(id); old != clips_.end()) {
        // The chunk may still be mixed: every channel playing it halts before it is freed.
        stopClip(id);
        Mix_FreeChunk(old->second.chunk);
        clips_.erase(old);
    }
    Clip clip{path, nullptr};
    // Without a device the clip is accepted on the strength of its file being there.
    if (opened_ && !decode(id, clip)) {
        return false;
    }
    clips_.emplace(id, std::move(clip));
    return true;
}

bool SdlAudioMixer::channelPlays(int channel) const {
    return opened_ && Mix_Playing(channel) != 0;
}

void SdlAudioMixer::applyVolume(int channel) {
    const Channel& c = channels_[static_cast<std::size_t>(channel)];
    // The clip's own volume times its track's: 0.5 on a track at 0.5 is 0.25, which SDL2_mixer
    // gets as 32 of 128.
    const double heard = c.volume * volumes_[c.track];
    Mix_Volume(channel, static_cast<int>(std::lround(heard * MIX_MAX_VOLUME)));
}

std::optional<SoundHandle> SdlAudioMixer::play(std::string_view id, double volume, bool looped,
                                               std::optional<int> track) {
    if (!running_ || !opened_) {
        return std::nullopt;
    }
    auto clip = clips_.find(id);
    if (clip == clips_.end() || !clip->second.chunk) {
        return std::nullopt;
    }
    // The channel is chosen here, not by SDL_mixer, so its volume is set before it sounds.
    int channel = -1;
    // Takes the lowest idle channel. When all are busy the new sound is dropped and no playing one
    // is cut off.
    for (int c = 0; c < static_cast<int>(channels_.size()); ++c) {
        if (!channelPlays(c)) {
            channel = c;
            break;
        }
    }
    if (channel < 0) {
        return std::nullopt;
    }
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    // A fresh number for each use, so the handle of the sound that had this channel before matches
    // nothing and reads as not playing.
    c.handle = nextHandle_++;
    c.id = clip->first;
    c.track = mixerTrackOf(track);
    c.volume = clampMixerVolume(volume);
    applyVolume(channel);
    Mix_GroupChannel(channel, c.track);
    // A loop count of -1 repeats until halted, 0 plays once.
    if (Mix_PlayChannel(channel, clip->second.chunk, looped ? -1 : 0) < 0) {
        c.handle = 0;
        return std::nullopt;
    }
    return channels_[static_cast<std::size_t>(channel)].handle;
}

void SdlAudioMixer::stopClip(std::string_view id) {
    for (int c = 0; c < static_cast<int>(channels_.size()); ++c) {
        // A channel keeps its id after the sound ends, so the id alone does not show that it still
        // plays.
        if (channels_[static_cast<std::size_t>(c)].id == id && channelPlays(c)) {
            Mix_HaltChannel(c);
        }
    }
}

void SdlAudioMixer::stopAll() {
    if (opened_) {
        Mix_HaltChannel(-1);
    }
}

bool SdlAudioMixer::isPlaying(std::string_view id) const {
    for (int c = 0; c < static_cast<int>(channels_.size()); ++c) {
        if (channels_[static_cast<std::size_t>(c)].id == id && channelPlays(c)) {
            return true;
        }
    }
    return false;
}

bool SdlAudioMixer::isPlaying(SoundHandle handle) const {
    for (int c = 0; c < static_cast<int>(channels_.size()); ++c) {
        if (channels_[static_cast<std::size_t>(c)].handle == handle) {
            // No two channels share a nonzero handle, so the first match settles it.
            return channelPlays(c);
        }
    }
    return false;
}

double SdlAudioMixer::trackVolume(int track) const {
    return isMixerTrack(track) ? volumes_[track] : 0.0;
}

void SdlAudioMixer::setTrackVolume(int track, double volume) {
    if (!isMixerTrack(track)) {
        return;
    }
    volumes_[track] = clampMixerVolume(volume);
    // Worked out anew from each channel's stored clip volume, so repeated changes do not compound.
    // Idle channels can wait, as play() sets the volume on its next use.
    for (int c = 0; c < static_cast<int>(channels_.size()); ++c) {
        if (channels_[static_cast<std::size_t>(c)].track == track && channelPlays(c)) {
            applyVolume(c);
        }
    }
}

} // namespace nf
