// The bonus screens' widget layer: the draw order and insertion, the hit tests of sprite items
// (click areas, boxes grown by their scale about the unscaled box), the items under the touches
// and the drawing of transformed and screen-covering sprites.
#include "bonus/widgets.h"

#include "support/test_game.h"

#include <gtest/gtest.h>

namespace nf {
namespace {

using testing::TestGame;

struct WidgetTest : ::testing::Test {
    TestGame t{GameData{},
               [](Services& services, testing::TestServices& fakes) { services.input = &fakes.events; }};
    Game& game = t.g();
    testing::FakeSprites& sprites = t.fakes->sprites;
    EventInput& input = t.fakes->events;
    Page page{"test", ""};

    WidgetTest() {
        // 40 by 20, pivot at its centre.
        sprites.sizes["BOX"] = SpriteSize{40, 20, 20, 10};
    }
    SpriteItem* sprite(const std::string& name, double x, double y) {
        return page.insertItem(game, name, std::make_unique<SpriteItem>("BOX", x, y));
    }
    // Touches at these points, as fingers 0, 1, ...
    void touchAt(std::initializer_list<std::pair<double, double>> points) {
        // The fingers of the frame before lift first.
        InputEvent lost;
        lost.type = InputEventType::FocusLost;
        input.apply(lost);
        input.beginFrame();
        int id = 0;
        for (auto [x, y] : points) {
            InputEvent e;
            e.type = InputEventType::Down;
            e.x = x;
            e.y = y;
            e.touch = id++;
            input.apply(e);
        }
    }
};

TEST_F(WidgetTest, InsertedItemsTakeTheirPlaceInTheDrawOrderAndTheDefaultsOfThePage) {
    page.sheet = "PAGE_SHEET";
    sprite("a", 0, 0);
    sprite("c", 0, 0);
    SpriteItem* b = page.insertItem(game, "b", std::make_unique<SpriteItem>("BOX", 0, 0), "c");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(page.order, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(b->sheet, "PAGE_SHEET");
    EXPECT_EQ(page.getIndexOfItem("c"), 3);
    EXPECT_EQ(page.getIndexOfItem("z"), std::nullopt);

    // Before a name the page lacks, nothing is stored: it is neither drawn nor hit.
    EXPECT_EQ(page.insertItem(game, "lost", std::make_unique<SpriteItem>("BOX", 0, 0), "nowhere"), nullptr);
    EXPECT_EQ(page.item("lost"), nullptr);
    page.removeItem("a");
    page.removeItem("absent");
    EXPECT_EQ(page.order, (std::vector<std::string>{"b", "c"}));

    // A turned item may take its turning point from the sprite's own pivot.
    auto turned = std::make_unique<SpriteItem>("BOX", 0, 0);
    turned->renderState = true;
    turned->useSpritePivot = true;
    EXPECT_EQ(page.insertItem(game, "t", std::move(turned))->pivotX, 20);
}

TEST_F(WidgetTest, SpriteItemsAreHitInTheirBoxGrownByTheirScaleAboutTheUnscaledBox) {
    SpriteItem* plain = sprite("plain", 100, 100);
    SpriteItem* doubled = sprite("doubled", 100, 100);
    doubled->renderState = true;
    doubled->xs = 2;
    // Turning the item about a far point moves neither the box nor its growth.
    doubled->pivotX = 300;
    doubled->angle = 1;
    const struct {
        double x, y;
        bool plain, doubled;
    } cases[] = {
        {80, 90, true, true},    {120, 110, true, true},  {79, 100, false, true},   {60, 100, false, true},
        {59, 100, false, false}, {140, 100, false, true}, {141, 100, false, false}, {100, 111, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plain->checkBounds(game, c.x, c.y), c.plain) << c.x << "," << c.y;
        EXPECT_EQ(doubled->checkBounds(game, c.x, c.y), c.doubled) << c.x << "," << c.y;
    }
    // `scale` 1 brings the box back to the unscaled one, while the drawing stays doubled.
    doubled->scale = 1;
    EXPECT_FALSE(doubled->checkBounds(game, 79, 100));
    EXPECT_TRUE(doubled->checkBounds(game, 80, 100));

    // A click area is all that is hit, whatever the sprite covers.
    plain->clickArea = ClickArea{0, 10, 0, 10};
    EXPECT_TRUE(plain->checkBounds(game, 10, 10));
    EXPECT_FALSE(plain->checkBounds(game, 100, 100));
    // A plain item without a size is never hit.
    Item bare;
    EXPECT_FALSE(bare.checkBounds(game, 0, 0));
    bare.w = 5;
    bare.h = 5;
    EXPECT_TRUE(bare.checkBounds(game, 5, 5));
}

TEST_F(WidgetTest, ActivatedItemsAreTheVisibleSelectableOnesUnderTheTouchesOrNothing) {
    sprite("left", 100, 100);
    sprite("right", 300, 100);
    sprite("hidden", 100, 200)->visible = false;
    sprite("fixed", 300, 200)->selectable = false;
    touchAt({{100, 200}, {300, 200}});
    EXPECT_EQ(page.getActivatedItems(game), std::nullopt) << "false, not an empty list";
    touchAt({});
    EXPECT_EQ(page.getActivatedItems(game), std::nullopt);

    // Two touches on one item list it once.
    touchAt({{95, 100}, {105, 100}});
    EXPECT_EQ(page.getActivatedItems(game), (std::vector<std::string>{"left"}));
    // Only a repeat of the first name found is left out, so a name can be listed twice.
    touchAt({{300, 100}, {100, 100}, {101, 101}, {301, 101}});
    EXPECT_EQ(page.getActivatedItems(game), (std::vector<std::string>{"right", "left", "left"}));
}

TEST_F(WidgetTest, TransformedSpritesAreDrawnScaledTurnedOrOverTheWholeScreen) {
    SpriteItem* item = sprite("scaled", 101, 51);
    item->renderState = true;
    item->xs = 2;
    item->ys = 0.5;
    item->angle = 0.3;
    item->pivotX = 4;
    page.draw(game);
    ASSERT_EQ(sprites.draws.size(), 1u);
    const auto& d = sprites.draws[0];
    EXPECT_EQ(d.x, 50);
    EXPECT_EQ(d.y, 102);
    EXPECT_EQ(d.transform.sx, 2);
    EXPECT_EQ(d.transform.sy, 0.5);
    EXPECT_EQ(d.transform.rotation, 0.3);
    EXPECT_EQ(d.transform.pivotX, 4);
    EXPECT_EQ(sprites.transform().sx, 1) << "reset afterwards";

    // A background covers the screen (480 by 320): stretched when narrower than the screen
    // whatever its aspect, to the screen's height from its own left edge when only less tall.
    const struct {
        double w, h;
        double x, width, height;
    } fits[] = {
        {240, 400, 0, 480, 320},
        {960, 160, (960 - 1920) / 2.0, 1920, 320},
    };
    for (const auto& f : fits) {
        sprites.draws.clear();
        sprites.sizes["BG"] = SpriteSize{f.w, f.h, f.w / 2, f.h / 2};
        SpriteItem bg("BG", 240, 160);
        bg.renderState = true;
        bg.drawToScreenSize = true;
        bg.draw(game);
        ASSERT_EQ(sprites.draws.size(), 1u);
        EXPECT_EQ(sprites.draws[0].x, f.x) << f.w << "x" << f.h;
        EXPECT_EQ(sprites.draws[0].width, f.width);
        EXPECT_EQ(sprites.draws[0].height, f.height);
    }
    // Hidden items are not drawn.
    sprites.draws.clear();
    item->visible = false;
    page.draw(game);
    EXPECT_TRUE(sprites.draws.empty());
}

} // namespace
} // namespace nf
