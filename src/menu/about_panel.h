// The title screen's small buttons: the credits panel sliding in from the left with its endless
// credits column, the settings panel record, the four outside links and the two game-service
// buttons with their spinners. The sound switch itself lives in sound_switch.h.
#pragma once

#include "base/data_value.h"

namespace nf {

struct Game;

// Fills `about` and `settingsPage`, and gives the title screen's credits, link and game-service
// buttons their actions; after the title screen's items exist.
void createAboutPanel(Game& game);
void prepareAboutPanel(Game& game);
void prepareSettingsPage(Game& game);
// The credits scroller; every frame while `about` is current, before its taps.
void updateAboutPanel(Game& game, double frameTime);
// The panel's offset and dim from its slide; every menu frame after the slides have moved.
void placeAboutPanel(Game& game);

void showLeftMenu(Game& game, const DataValue& param = {});
void hideLeftMenu(Game& game, const DataValue& param = {});

void gotoFacebook(Game& game, const DataValue& param = {});
void gotoTwitter(Game& game, const DataValue& param = {});
void gotoTumblewingTrailer(Game& game, const DataValue& param = {});
void gotoNewsLetter(Game& game, const DataValue& param = {});

// The game-service buttons' actions from the service's status; at every title-screen layout.
void setGameServiceButtonActions(Game& game);
void showLoadingInitGameCenter(Game& game, const DataValue& param = {});
void showLoadingLeaderboards(Game& game, const DataValue& param = {});
void showLoadingAchievements(Game& game, const DataValue& param = {});
// The game service's answers: its sign-in, leaderboard view or achievement view has ended.
void hideLoadingInitGameCenter(Game& game);
void hideLoadingLeaderboards(Game& game);
void hideLoadingAchievements(Game& game);

} // namespace nf
