// The frame loop: the game's only per-frame entry, its game modes and the deferred page,
// popup and level switches every other subsystem requests.
#pragma once

#include "frame/frame_state.h"

#include <optional>
#include <string_view>

namespace nf {

struct Game;
struct MenuPage;

// Applies last frame's requests, advances the clocks, detects a double tap, runs the current
// mode, handles the debug keys and the meter, and releases one queued achievement.
void update(Game& game, double frameTime, double realFrameTime);

// The host's screen differs in size from the one of the last frame. It holds for the whole frame
// of the change, the mode's own refits included: the frame loop takes the new size at its end.
bool screenSizeChanged(const Game& game);

// Takes effect for the next call of the current mode; sets the host's play-on flag.
void setGameMode(Game& game, GameMode mode);
// Deferred to the start of the next frame; the page's clear colour changes at once.
void setActiveMenuPage(Game& game, MenuPage* page, std::optional<bool> needsPrepare = std::nullopt);
void setActivePopupPage(Game& game, MenuPage* page, std::optional<bool> needsPrepare = std::nullopt);
// The switch itself; only the frame loop calls it.
void setActiveMenuPageDelayed(Game& game, MenuPage* page, std::optional<bool> needsPrepare);
void setFont(Game& game, std::string_view name);

} // namespace nf
