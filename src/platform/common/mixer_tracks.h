// The track rules both audio mixers share: eight tracks (0-4 effects, 7 music), the track a play
// without one goes to, and how a play's volume and its track's volume make what is heard.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

namespace nf {

inline constexpr int kMixerTracks = 8;
// A play that names no track (or a track that does not exist) goes to the first effects track:
// the game sets all effect tracks together, so the sound fade reaches those plays too.
inline constexpr int kMixerDefaultTrack = 0;

inline bool isMixerTrack(int track) {
    return track >= 0 && track < kMixerTracks;
}

inline int mixerTrackOf(std::optional<int> track) {
    return track && isMixerTrack(*track) ? *track : kMixerDefaultTrack;
}

// 0..1; anything that is not a number is silence.
inline double clampMixerVolume(double volume) {
    return std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
}

} // namespace nf
