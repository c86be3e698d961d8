// The level end: the tests for a won and a lost level, the countdown that follows (the birds
// left are counted for a bonus, the bonus-bird popup may show), and at its end the hand-over to
// the result bookkeeping and the result panel; key C wins the level at once.
#pragma once

namespace nf {

struct Game;

// Won: no pig is left, once nothing moves (unless the level ends without waiting).
bool checkLevelComplete(const Game& game);
// No pig is left, whatever moves.
bool checkLevelGoalsDestroyed(const Game& game);
// Lost: no bird is left, neither waiting, seated nor in flight, once nothing moves (unless the
// level ends without waiting).
bool checkLevelFailed(const Game& game);

// The level end's step of the level frame: the countdown while one runs, else the tests. True
// when the frame ends here: the countdown ran out, the result was recorded and the result panel
// requested (or a play-test went back to the editor).
bool updateLevelEnd(Game& game, double frameTime);
// Key C: the level counts as won at the level end's next step, unless a countdown already runs.
void levelCompleteCommand(Game& game);

} // namespace nf
