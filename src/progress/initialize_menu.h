// The settings' part of the set-up run once after the splashes (initializeMenu in
// frame/startup.h): the level catalogue built, every absent setting filled, older saves
// migrated and the start counted.
#pragma once

namespace nf {

struct Game;

// Catalogue, fill, migration and the start count; the caller saves.
void fillAndMigrateSettings(Game& game);

} // namespace nf
