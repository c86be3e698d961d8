// The menu state as a run starts.
#include "menu/menu_state.h"

#include "menu/level_end_panels.h"
#include "menu/reward_popups.h"
#include "menu/title_screen.h"

namespace nf {

// Most pages get their hooks with their records when the menus are made. These act before:
// a frame may switch to the title scene first, and level play shows the notice and asks
// whether a page hides its score without menus.
MenuState::MenuState() {
    setTitleSceneHooks(*this);
    setAchievementNoticeHooks(*this);
    setLevelEndHooks(*this);
}

} // namespace nf
