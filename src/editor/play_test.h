// The editor's play-test: the live level, unsaved edits included, is written to its play-test copy
// and played from it as a normal level, without result bookkeeping; level play hands back to the
// editor, which loads the copy again, so the editor shows the level as it was when the test began.
#pragma once

namespace nf {

struct Game;

// "SHIFT" + "P" in the editor. False, with a message and nothing changed, when the copy cannot be
// written or read back.
bool startPlayTest(Game& game);
// "F5" or "R" during a play-test, and the pause panel's restart: the copy is loaded again and
// played. False, with a log line and nothing changed, when the copy cannot be read.
bool restartPlayTest(Game& game);
// Back from a play-test to the editor, with the copy loaded again and the physics off.
void returnToEditor(Game& game);
// The one-shot game mode of the pause panel's menu button during a play-test.
void returnFromPlayTest(Game& game, double frameTime, double gameTime);

} // namespace nf
