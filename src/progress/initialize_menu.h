// The set-up run once after the splashes: the level catalogue built, every absent setting filled,
// older saves migrated, the start counted and the settings saved; then the title page requested,
// the sliding panels and the SkyWarden bait made.
#pragma once

namespace nf {

struct Game;

void initializeMenu(Game& game);
// The progress half of it, without the save: catalogue, fill, migration and the start count.
void fillAndMigrateSettings(Game& game);

} // namespace nf
