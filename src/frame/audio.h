// The audio catalogue: every clip under its id, the audio groups (sets of interchangeable clips
// of which one plays at random), the menu song and the saved sound switch.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nf {

struct Game;

// Effects play on tracks 0 to 4, music on track 7.
inline constexpr int kFirstEffectTrack = 0;
inline constexpr int kLastEffectTrack = 4;
inline constexpr int kMusicTrack = 7;
inline constexpr double kMenuSongVolume = 0.8;

struct AudioClip {
    std::string id;
    // Under the audio folder.
    std::string file;
    // Created only with the Halloween pack.
    bool halloween = false;
};

struct AudioGroup {
    std::string name;
    std::vector<std::string> members;
};

struct AudioState {
    std::map<std::string, std::vector<std::string>, std::less<>> audioGroups;
    std::string currentMainMenuSong;
};

// Every clip the game creates, in load order; also what the sound generator must make.
const std::vector<AudioClip>& audioCatalogue();
const std::vector<AudioGroup>& audioGroupTable();

// Clips, groups, the menu song and the sound switch; part of the heavy start-up load.
void loadAudio(Game& game);
// One member of a group, drawn with the game's random generator; any other name unchanged.
std::string getAudioName(Game& game, std::string_view name);
// Volume 0..1 of tracks 0 to 4, and of track 7.
void setEffectsVolume(Game& game, double volume);
void setMusicVolume(Game& game, double volume);
// Starts the menu song, looped on the music track, unless it is playing already.
void playMenuSong(Game& game);
// Plays a clip once; an empty id plays nothing.
void playClip(Game& game, std::string_view clip, double volume = 1, std::optional<int> track = std::nullopt);
// Plays one member of an audio group once, drawn as getAudioName draws it.
void playFromGroup(Game& game, std::string_view group, double volume = 1,
                   std::optional<int> track = std::nullopt);
// Loops a clip on the music track unless it is playing already; an empty id plays nothing.
void loopMusic(Game& game, std::string_view clip, double volume = 1);

} // namespace nf
