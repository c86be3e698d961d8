// Leaving and regaining the foreground, and the save step that writes the saved records whole.
#pragma once

#include <string_view>

namespace nf {

struct Game;

void gamePaused(Game& game);
void gameResumed(Game& game);
// Writes the record named by recordName ("settings" or "highscores") to fileName. A failed
// write is logged and retried at the next save moment.
void saveTblFileWrapper(Game& game, std::string_view fileName, std::string_view recordName, bool flag);
// Retries writes that failed earlier; called at every save moment.
void retryPendingSaves(Game& game);

} // namespace nf
