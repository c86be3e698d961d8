// Pages that stand over whatever is on screen: the two golden-egg reward popups (a picture that
// rises, spins over a darkened screen and flies off, freezing play meanwhile), the achievement
// notice that peeks up from the bottom-right corner while play goes on, and the two
// episode-finished popups over the frozen level.
#pragma once

#include "menu/kit/page.h"

#include <string_view>

namespace nf {

struct Game;
struct MenuState;
struct GoldenEggStarAward;

// The notice is passive and slides by its update hook from the start: level play may show it
// before the menus are made.
void setAchievementNoticeHooks(MenuState& menu);
// The two reward popups and, when the game service is supported, the achievement notice.
void createRewardPopups(Game& game);
// `gameFinishedLPH` and `gameFinishedThreeStarsLPH`; after the level-end panels exist.
void createEpisodeFinishedPopups(Game& game);

// The page the level end opens for an episode-page name ("gameFinishedLPH" or
// "gameFinishedThreeStarsLPH"; null for any other). The first leads to the second when the same
// run brought the whole episode to gold, else to the level-complete panel.
MenuPage* episodeFinishedPage(Game& game, std::string_view name, bool leadsToAllGold);

bool isRewardPopup(const Game& game, const MenuPage* page);

// Layout, each time the page is shown or the screen changes.
void prepareRewardPopup(Game& game, MenuPage& page);
void prepareAchievementNotice(Game& game);
void prepareEpisodeFinishedPopup(Game& game, MenuPage& page);

// Page behaviours, every frame: the reward popups' fade (which closes them and gives physics
// back) and the episode-finished popups' turning glow.
void updateRewardPopup(Game& game, MenuPage& page, double frameTime);
void updateEpisodeFinishedPopup(Game& game, MenuPage& page, double frameTime);
// The notice's rise, rest and fall, its update hook; every frame while it is the popup, in the
// menu mode after the current page and in play at the start of the frame. Closes it when its
// time is up.
void slideAchievementNotice(Game& game, MenuPage& notice, double frameTime);

// The star popup for a star a bonus screen has just awarded: the collected-star picture
// without its glow when the star was won before.
void openGoldenEggStarPopup(Game& game, const GoldenEggStarAward& award);

// A requested popup that must wait: the notice does not cut a reward popup short.
bool popupRequestWaits(const Game& game, const MenuPage* requested);

} // namespace nf
