// The bonus page on the strip's golden-egg page: six golden eggs, one a bonus screen each, with
// its carved star once the screen's star is won. Every bonus screen returns here; its back
// button and key lead to the strip's golden-egg page.
#pragma once

namespace nf {

struct Game;
struct MenuPage;

void createGoldenEggSelection(Game& game);
void prepareGoldenEggSelection(Game& game, MenuPage& page);

} // namespace nf
