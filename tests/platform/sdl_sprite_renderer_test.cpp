// Tests of the SDL sprite renderer on a small software picture: clear colour, inclusive
// rectangles, outlines, blending, the drawing transform, clipping, lines and sheet sprites.
#include "platform/sdl/sdl_sprite_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace nf {
namespace {

// The channels are ints rather than bytes, so that differences can be negative and the stream
// operator prints numbers instead of characters. Alpha is not held, so two pixels that differ in
// alpha alone compare equal here.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the colours of a failed
// comparison; without it a failure would show raw bytes.
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// The largest difference of any channel, alpha included, between two pictures of one size.
int worstDifference(const SDL_Surface* got, const SDL_Surface* want) {
    // The size is taken from the first picture alone and pixels are read as 32-bit words, so both
    // must be 32-bit surfaces of the same format and size. Each row is found through its own
    // surface's pitch, since a row may be longer in bytes than its pixels.
    int worst = 0;
    for (int y = 0; y < got->h; ++y) {
        const auto* a = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(got->pixels) + y * got->pitch);
        const auto* b = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(want->pixels) + y * want->pitch);
        for (int x = 0; x < got->w; ++x) {
            // The four bytes of a pixel are compared without being named: shifts of 0, 8, 16 and
            // 24 reach all of them, alpha too, whatever the channel order, as long as both
            // pictures share it.
            for (int shift = 0; shift < 32; shift += 8) {
                worst = std::max(worst, std::abs(static_cast<int>((a[x] >> shift) & 255) -
                                                 static_cast<int>((b[x] >> shift) & 255)));
            }
        }
    }
    return worst;
}

// Random pixels, alpha included, over a picture and the same on a copy of one size.
void scribble(SDL_Surface* picture, SDL_Surface* copy, std::mt19937& random) {
    // This writes straight into the surface's memory, past any renderer. Drawing still queued for
    // that surface must be flushed first, or a pending clear would later wipe out the noise in one
    // picture and not in the other.
    for (int y = 0; y < picture->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
        for (int x = 0; x < picture->w; ++x) {
            // One call of the generator gives 32 random bits, which is a whole pixel.
            row[x] = static_cast<Uint32>(random());
        }
        std::copy_n(row, picture->w, reinterpret_cast<Uint32*>(static_cast<Uint8*>(copy->pixels) + y * copy->pitch));
    }
}

// A whole turn by steps of a 64th at `scale` about the picture's centre: the rounded turn's
// picture is the picture itself, a clear pixel all round.
DrawTransform wholeTurn(double scale, double width, double height) {
    // The turn is exactly 64 steps, so rounding it to a step changes nothing. The pivot is in
    // unscaled pixels: for a 20 x 16 sprite it is (10, 8) at any scale.
    DrawTransform t;
    t.sx = t.sy = scale;
    t.rotation = 2 * std::numbers::pi;
    t.rotationStep = 2 * std::numbers::pi / 64;
    t.pivotX = width / 2;
    t.pivotY = height / 2;
    return t;
}

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};

// Each test gets a new 40 x 30 picture in memory with a software renderer on it, so what was drawn
// can be read back pixel by pixel from the surface.
class SpritePicture : public ::testing::Test {
protected:
    static constexpr int kWidth = 40;
    static constexpr int kHeight = 30;

    SpritePicture() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        // The logical size equals the picture's own, so one drawing unit is one pixel and the
        // tests can state exact pixel coordinates.
        SDL_RenderSetLogicalSize(renderer_, kWidth, kHeight);
        sprites = std::make_unique<SdlSpriteRenderer>(renderer_);
        // The first frame is begun here, so a test can draw at once; it calls beginFrame itself
        // only to wipe the picture between its steps.
        sprites->beginFrame();
    }
    ~SpritePicture() override {
        // The sprite renderer goes first because it was built on renderer_, and the surface goes
        // last because renderer_ draws into its memory.
        sprites.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }

    Rgb at(int x, int y) {
        // SDL may hold drawing commands back in a queue. Without the flush the surface would still
        // show the picture from before the latest calls.
        SDL_RenderFlush(renderer_);
        // The pitch counts bytes, so the row is found with a byte pointer before the pixel is read
        // as a 32-bit word. The coordinates are not checked: x must be in 0..39 and y in 0..29.
        const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
        Uint8 r, g, b;
        SDL_GetRGB(pixel, surface_->format, &r, &g, &b);
        return {r, g, b};
    }

    // The points of the picture in the given colour.
    std::vector<std::pair<int, int>> pointsOf(Rgb colour) {
        // Only exact matches count, so pixels blended at a soft edge are left out. The points come
        // row by row, and no point appears twice.
        std::vector<std::pair<int, int>> points;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (at(x, y) == colour) {
                    points.push_back({x, y});
                }
            }
        }
        return points;
    }

    // The corners are inclusive. The check joins the bounding box with the number of points: since
    // the points are distinct, a box of the right size holding as many points as its area has no
    // holes. For (2, 3) to (5, 6) that is 4 * 4 = 16 points.
    void expectFilled(int left, int top, int right, int bottom, Rgb colour) {
        auto points = pointsOf(colour);
        // With no points the limits below would keep their starting values of 40, 30 and -1 and
        // give misleading failures. The assertion leaves this helper only; the calling test goes
        // on.
        ASSERT_FALSE(points.empty());
        int minX = kWidth, minY = kHeight, maxX = -1, maxY = -1;
        for (auto [x, y] : points) {
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
        EXPECT_EQ(minX, left);
        EXPECT_EQ(minY, top);
        EXPECT_EQ(maxX, right);
        EXPECT_EQ(maxY, bottom);
        EXPECT_EQ(points.size(), static_cast<std::size_t>((right - left + 1) * (bottom - top + 1)));
    }

    // The tests are classes derived from the fixture and can't reach its private members, so they
    // get the renderer and the surface through these two.
    SDL_Renderer* renderer() { return renderer_; }
    SDL_Surface* picture() { return surface_; }

    // The sheet "SHEET_A" with one green 2 x 2 sprite "DOT", pivot (1, 1), drawn at twice its
    // reference size on the sheet's texture.
    void addDotSheet() {
        SDL_Texture* texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
        std::vector<Uint32> green(16, 0xff00ff00);
        // The last argument is the length of a row in bytes: 4 pixels of 4 bytes.
        SDL_UpdateTexture(texture, nullptr, green.data(), 16);
        SdlSpriteRenderer::SpriteFrame frame;
        frame.source = {0, 0, 4, 4};
        frame.size = {2, 2, 1, 1};
        // The sheet is registered under the name that sheetName makes from a path. The tests then
        // look it up as "SHEET_A", so directory and extension must both be dropped.
        sprites->addSheet(SdlSpriteRenderer::sheetName("images/SHEET_A.dat"), texture, {{"DOT", frame}});
    }

    // Held by pointer so that a test can replace it: the two noise tests build a new one after
    // changing SDL's scaling hint.
    std::unique_ptr<SdlSpriteRenderer> sprites;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST_F(SpritePicture, EveryFrameStartsClearedWithTheLatestClearColour) {
    EXPECT_EQ(at(0, 0), kBlack);
    // The white rectangle covers the whole picture, so the later checks fail if beginFrame leaves
    // anything standing. The colours of drawRect run from 0 to 1, while setClearColor takes 0 to
    // 255.
    sprites->drawRect(0, 0, 39, 29, 1, 1, 1, 1);
    sprites->setClearColor(10, 20, 30);
    sprites->beginFrame();
    EXPECT_EQ(at(0, 0), (Rgb{10, 20, 30}));
    EXPECT_EQ(at(39, 29), (Rgb{10, 20, 30}));
}

TEST_F(SpritePicture, RectanglesCoverTheirInclusiveCornersInEitherOrder) {
    // The far corner is given first. Both corners belong to the rectangle, so columns 2 to 5 and
    // rows 3 to 6 are filled.
    sprites->drawRect(5, 6, 2, 3, 1, 0, 0, 1);
    expectFilled(2, 3, 5, 6, kRed);
}

TEST_F(SpritePicture, OpacityBlendsOverWhatIsThere) {
    sprites->drawRect(0, 0, 9, 9, 1, 1, 1, 0.5);
    Rgb c = at(4, 4);
    // Half of white over black is 255 * 0.5 = 127.5; the margin of 2 allows for rounding in the
    // blend.
    EXPECT_NEAR(c.r, 128, 2);
    EXPECT_EQ(c.r, c.g);
    // A rectangle of zero opacity must leave the blended colour exactly as it was.
    sprites->drawRect(0, 0, 9, 9, 1, 1, 1, 0);
    EXPECT_EQ(at(4, 4), c);
}

TEST_F(SpritePicture, OutlineIsOnePixelAlongTheEdges) {
    sprites->drawRect(10, 10, 19, 17, 1, 0, 0, 1, true);
    auto points = pointsOf(kRed);
    // The rectangle is 10 wide and 8 high: two full rows of 10 and two columns of the 6 rows
    // between them make 32 points, with each corner counted once.
    EXPECT_EQ(points.size(), 2u * 10 + 2u * 6);
    EXPECT_EQ(at(10, 10), kRed);
    EXPECT_EQ(at(19, 17), kRed);
    EXPECT_EQ(at(14, 13), kBlack);
}

TEST_F(SpritePicture, TransformTranslatesThenScales) {
    sprites->setTransform({.tx = 1, .ty = 2, .sx = 2, .sy = 3});
    sprites->drawRect(0, 0, 1, 0, 1, 0, 0, 1);
    // (p + t) * s: x from (0+1)*2 to (2+1)*2, y from (0+2)*3 to (1+2)*3.
    expectFilled(2, 6, 5, 8, kRed);
}

TEST_F(SpritePicture, NegativeScaleMirrors) {
    sprites->setTransform({.tx = -40, .ty = 0, .sx = -1, .sy = 1});
    sprites->drawRect(0, 0, 3, 1, 1, 0, 0, 1);
    // The rectangle spans x from 0 to 4, which becomes (0 - 40) * -1 = 40 and (4 - 40) * -1 = 36.
    // The ends swap places, and the filled pixels are 36 to 39.
    expectFilled(36, 0, 39, 1, kRed);
}

TEST_F(SpritePicture, RotationTurnsAboutThePivotInTheItemsOwnPixels) {
    // A 10 x 2 bar turned a quarter about its own point (0, 1): it stands along x = 19..20 below y = 6.
    sprites->setTransform(
        {.tx = 0, .ty = 0, .sx = 1, .sy = 1, .rotation = std::numbers::pi / 2, .pivotX = 0, .pivotY = 1});
    sprites->drawRect(20, 5, 29, 6, 1, 0, 0, 1);
    // The pivot lies at (20, 6) and stays in place. The length of 10 now runs down from y = 6 to
    // 16, and the bar's one pixel to either side of the pivot line becomes x from 19 to 21, so the
    // last pixels are 20 and 15.
    expectFilled(19, 6, 20, 15, kRed);
}

TEST_F(SpritePicture, ClipKeepsDrawingInsideAndAnEmptyClipDrawsNothing) {
    // The shift of 100 would move the rectangle off the 40-wide picture. Red pixels below
    // therefore also prove that resetTransform took effect.
    sprites->setTransform({.tx = 100, .ty = 0, .sx = 1, .sy = 1});
    sprites->resetTransform();
    sprites->setClip(4, 5, 6, 3);
    sprites->drawRect(0, 0, 39, 29, 1, 0, 0, 1);
    // The clip is a corner and a size: 4 + 6 - 1 = 9 is the last column and 5 + 3 - 1 = 7 the last
    // row.
    expectFilled(4, 5, 9, 7, kRed);

    sprites->beginFrame();
    // A clip of zero width must mean that nothing is drawn, not that there is no clip.
    sprites->setClip(4, 5, 0, 3);
    sprites->drawRect(0, 0, 39, 29, 1, 0, 0, 1);
    // drawLine takes its colour from 0 to 255, unlike drawRect with its 0 to 1.
    sprites->drawLine(0, 0, 39, 29, 3, 255, 0, 0);
    EXPECT_TRUE(pointsOf(kRed).empty());

    sprites->resetClip();
    sprites->drawRect(0, 0, 39, 29, 1, 0, 0, 1);
    EXPECT_EQ(pointsOf(kRed).size(), static_cast<std::size_t>(kWidth * kHeight));
}

TEST_F(SpritePicture, LinesHaveTheirWidthAcrossTheirLength) {
    sprites->drawLine(2, 10, 30, 10, 4, 255, 0, 0);
    // The width of 4 lies evenly about y = 10, from 8 to 12, so rows 8 to 11 are filled. The end
    // point is not included: from 2 to 30 the last column is 29.
    expectFilled(2, 8, 29, 11, kRed);
    sprites->beginFrame();
    sprites->drawLine(5, 1, 5, 20, 1, 255, 0, 0, 255);
    // A width of 1 about x = 5 spans 4.5 to 5.5, which falls between two columns; the expected
    // result is column 4.
    expectFilled(4, 1, 4, 19, kRed);
}

TEST_F(SpritePicture, LongSlantedShapesHaveNoGapsAndNoDoubleBlending) {
    // Half-white over black, each pixel once: a single shade, and no column of the line left empty.
    auto shadesAndThinnestColumn = [&](int fromX, int toX) {
        std::vector<Rgb> shades;
        int thinnest = kHeight;
        for (int x = 0; x < kWidth; ++x) {
            int lit = 0;
            for (int y = 0; y < kHeight; ++y) {
                const Rgb c = at(x, y);
                if (c != kBlack) {
                    ++lit;
                    // The list gathers each different colour that isn't black. A pixel blended
                    // twice would be about 192 instead of 128 and add a second shade.
                    if (std::find(shades.begin(), shades.end(), c) == shades.end()) {
                        shades.push_back(c);
                    }
                }
            }
            // Columns outside the given range still count for the shades but not for the thinnest
            // column.
            if (x >= fromX && x <= toX) {
                thinnest = std::min(thinnest, lit);
            }
        }
        return std::pair{shades.size(), thinnest};
    };
    sprites->drawLine(0, 2, 39, 27, 3, 255, 255, 255, 128);
    // The first and last two columns are left out because the line's ends are cut at a slant
    // there. Between them a width of 3 at this slope measures about 3 * 46.3 / 39 = 3.6 pixels
    // vertically, so a column must have at least 3 lit.
    EXPECT_EQ(shadesAndThinnestColumn(2, 37), (std::pair<std::size_t, int>{1, 3}));

    sprites->beginFrame();
    sprites->setTransform({.rotation = 0.4});
    sprites->drawRect(5, 2, 30, 8, 1, 1, 1, 0.5, true);
    // The range from 0 to -1 is empty, so just the shades are checked: the four edges of the
    // turned outline must not blend twice where they meet.
    EXPECT_EQ(shadesAndThinnestColumn(0, -1).first, 1u);
}

TEST_F(SpritePicture, SheetSpritesMeasureAndDrawByPivotAndPlacement) {
    addDotSheet();

    EXPECT_EQ(sprites->spriteSize("SHEET_A", "DOT").width, 2);
    EXPECT_EQ(sprites->spriteSize("", "DOT").pivotY, 1);
    // An unknown sheet or sprite is answered with a size of zero rather than an error.
    EXPECT_EQ(sprites->spriteSize("SHEET_B", "DOT").width, 0);
    EXPECT_EQ(sprites->spriteSize("SHEET_A", "").width, 0);
    EXPECT_EQ(sprites->spriteSize("SHEET_A", "NOPE").height, 0);

    const Rgb green3{0, 255, 0};
    sprites->drawSprite("SHEET_A", "DOT", 10, 10);
    // The pivot (1, 1) is put on (10, 10), so the sprite begins at (9, 9). It covers 2 x 2 pixels,
    // its reference size, although its source is 4 x 4.
    expectFilled(9, 9, 10, 10, green3);
    sprites->beginFrame();
    sprites->drawSprite("", "DOT", 10, 10, SpritePlacement::BottomRight, 4, 6);
    // Here the given size of 4 x 6 replaces the sprite's own, and its bottom right corner lies on
    // (10, 10): columns 6 to 9 and rows 4 to 9.
    expectFilled(6, 4, 9, 9, green3);

    // The sheet is released by its path, though it was added under its short name. After that,
    // drawing from it must do nothing.
    sprites->releaseSheet("images/SHEET_A.dat");
    sprites->beginFrame();
    sprites->drawSprite("SHEET_A", "DOT", 10, 10);
    EXPECT_TRUE(pointsOf(green3).empty());
    EXPECT_EQ(sprites->spriteSize("", "DOT").width, 0);
}

// A turn that may be rounded takes the turned-once path of the software renderer, small
// pictures drawn directly and big ones stretched first: either must cover what the exact turn
// covers, follow a replaced sheet and keep its opacity.
TEST_F(SpritePicture, ARoundedTurnDrawsLikeTheExactTurnAndFollowsItsSheet) {
    auto addBar = [&](Uint32 colour) {
        SDL_Texture* texture =
            SDL_CreateTexture(renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 16, 6);
        std::vector<Uint32> pixels(16 * 6, colour);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), 16 * 4);
        SdlSpriteRenderer::SpriteFrame frame;
        frame.source = {0, 0, 16, 6};
        frame.size = {16, 6, 8, 3};
        sprites->addSheet("BARS", texture, {{"BAR", frame}});
    };
    for (double scale : {1.0, 3.0}) {
        SCOPED_TRACE(scale);
        auto drawBar = [&](double rotation, double step, double alpha = 1) {
            sprites->beginFrame();
            DrawTransform t;
            t.sx = t.sy = scale;
            t.rotation = rotation;
            t.rotationStep = step;
            t.pivotX = 8;
            t.pivotY = 3;
            sprites->setTransform(t);
            // The position is divided by the scale because the transform multiplies it again, so
            // the bar's centre stays at (20, 15) for both scales.
            sprites->drawSprite("BARS", "BAR", 20 / scale, 15 / scale, SpritePlacement::Center, 0, 0, alpha);
            sprites->resetTransform();
        };
        addBar(0xffff0000);
        const double step = 2 * std::numbers::pi / 64;
        // A step of 0 asks for the exact turn, which serves as the reference for the rounded ones.
        drawBar(std::numbers::pi / 4, 0);
        const auto exact = pointsOf(kRed);
        // This keeps the percentages below from passing on an almost empty picture: the bar has 96
        // pixels at scale 1, and blended edge pixels are not counted as red.
        ASSERT_GT(exact.size(), 60u);
        // pi / 4 is exactly 8 steps of a 64th. The second angle is 8.3 steps, and it is compared
        // with the same reference at 8 steps.
        for (double rotation : {std::numbers::pi / 4, std::numbers::pi / 4 + 0.3 * step}) {
            SCOPED_TRACE(rotation);
            drawBar(rotation, step);
            const auto rounded = pointsOf(kRed);
            std::size_t shared = 0;
            for (const auto& point : rounded) {
                shared += std::find(exact.begin(), exact.end(), point) != exact.end();
            }
            // The two bounds work together: this one catches missing parts, the next one a picture
            // that has grown. With 96 exact points, more than 76 must be shared and fewer than 115
            // may be red in all.
            EXPECT_GT(shared, exact.size() * 8 / 10);
            EXPECT_LT(rounded.size(), exact.size() * 12 / 10);
        }
        drawBar(std::numbers::pi / 4, step, 0.5);
        EXPECT_NEAR(at(20, 15).r, 128, 2);

        // The same sheet name with another picture: no turned copy of the old one is drawn.
        addBar(0xff0000ff);
        drawBar(std::numbers::pi / 4, step);
        EXPECT_TRUE(pointsOf(kRed).empty());
        // The lack of red would also hold if nothing had been drawn; the blue centre shows that
        // the new picture was.
        EXPECT_EQ(at(20, 15), (Rgb{0, 0, 255}));
    }
}

// Big turned pictures are blended by the renderer itself, onto the output's pixels: they must
// come out as SDL's own linear stretch and blend make them, wherever they lie, clipped or not,
// one by one or held together in a group. Noise on both sides shows any pixel taken from the
// wrong place, and SDL's own rounding is kept to the bit.
TEST_F(SpritePicture, BigTurnedPicturesBlendAsSdlsOwnStretchAndBlend) {
    // The old value is copied into a string because the pointer from SDL_GetHint may no longer be
    // valid once the hint is set anew.
    const std::string hint = SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY) ? SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY) : "";
    // SDL fixes a texture's scaling quality when the texture is created, so the hint must be set
    // before the textures below are made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    sprites = std::make_unique<SdlSpriteRenderer>(renderer());
    // The fixed seed makes the noise the same on each run, so a failure can be repeated.
    std::mt19937 random(7);
    auto noise = [&](bool edge) {
        // About a third of the pixels are clear, a third opaque and the rest anywhere from 0 to
        // 254. At the edge an alpha of 0 is raised to 1, so no edge pixel is clear.
        const Uint32 alpha = random() % 3 == 0 ? 0 : random() % 2 ? 255 : random() % 255;
        return (edge && alpha == 0 ? 1 : alpha) << 24 | (random() & 0xffffff);
    };
    // 20 x 16 with no clear pixel at its edge: turned a whole turn, it is itself inside a
    // clear pixel all round.
    constexpr int kW = 20, kH = 16;
    std::vector<Uint32> sprite(kW * kH);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            sprite[y * kW + x] = noise(x == 0 || y == 0 || x == kW - 1 || y == kH - 1);
        }
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kW, kH);
    SDL_UpdateTexture(texture, nullptr, sprite.data(), kW * 4);
    SdlSpriteRenderer::SpriteFrame frame;
    frame.source = {0, 0, kW, kH};
    frame.size = {kW, kH, kW / 2.0, kH / 2.0};
    sprites->addSheet("NOISE", texture, {{"PUFF", frame}});
    // This is the reference for the turned picture: the sprite inside a border of one clear pixel,
    // 22 x 18. A new surface starts zeroed, so only the sprite's rows need copying, each moved one
    // down and one right.
    SDL_Surface* kept = SDL_CreateRGBSurfaceWithFormat(0, kW + 2, kH + 2, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < kH; ++y) {
        std::copy_n(&sprite[y * kW], kW,
                    reinterpret_cast<Uint32*>(static_cast<Uint8*>(kept->pixels) + (y + 1) * kept->pitch) + 1);
    }

    struct Puff {
        double scale, x, y;
    };
    struct Case {
        const char* name;
        std::vector<Puff> puffs;
        bool grouped;
        std::optional<SDL_Rect> clip;
    };
    // The grouped puffs overlap, so a group must blend them in the order they were drawn to match
    // the reference.
    const Case cases[] = {
        {"inside", {{2.2, 20, 15}}, false, {}},
        {"past the left and bottom", {{2.5, 3, 25}}, false, {}},
        {"past the right and top", {{4, 38, -2}}, false, {}},
        {"clipped", {{3, 20, 15}}, false, SDL_Rect{5, 4, 20, 15}},
        {"grouped", {{3, 20, 15}, {2.5, 3, 25}, {3, 26, 13}}, true, {}},
        {"grouped and clipped", {{3, 20, 15}, {4, 38, -2}}, true, SDL_Rect{8, 2, 25, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sprites->beginFrame();
        // beginFrame may leave its clear in SDL's queue; it has to be carried out before the noise
        // is written.
        SDL_RenderFlush(renderer());
        SDL_Surface* shown = picture();
        SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, shown->w, shown->h, 32, SDL_PIXELFORMAT_ARGB8888);
        scribble(shown, expected, random);
        // A null rectangle lifts the clip, so the reference blit may reach the whole surface.
        SDL_SetClipRect(expected, c.clip ? &*c.clip : nullptr);
        if (c.clip) {
            sprites->setClip(c.clip->x, c.clip->y, c.clip->w, c.clip->h);
        }
        if (c.grouped) {
            sprites->beginGroup();
        }
        for (const Puff& puff : c.puffs) {
            sprites->setTransform(wholeTurn(puff.scale, kW, kH));
            sprites->drawSprite("NOISE", "PUFF", puff.x / puff.scale, puff.y / puff.scale, SpritePlacement::Center);
            // SDL's way: the picture stretched to the size SDL gives it, blended at its corner.
            const float w = static_cast<float>((kW + 2) * puff.scale), h = static_cast<float>((kH + 2) * puff.scale);
            SDL_Surface* stretched =
                SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w), static_cast<int>(h), 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_SoftStretchLinear(kept, nullptr, stretched, nullptr);
            SDL_SetSurfaceBlendMode(stretched, SDL_BLENDMODE_BLEND);
            SDL_Rect at{static_cast<int>(static_cast<float>(puff.x - w / 2)),
                        static_cast<int>(static_cast<float>(puff.y - h / 2)), stretched->w, stretched->h};
            SDL_BlitSurface(stretched, nullptr, expected, &at);
            SDL_FreeSurface(stretched);
        }
        if (c.grouped) {
            sprites->endGroup();
        }
        // Transform and clip are put back after each case, since cases without a clip do not set
        // one and would inherit the last.
        sprites->resetTransform();
        sprites->resetClip();
        SDL_RenderFlush(renderer());
        EXPECT_EQ(worstDifference(shown, expected), 0);
        SDL_FreeSurface(expected);
    }
    SDL_FreeSurface(kept);
    // The hint is global to the process, so it is restored for later tests. The checks above use
    // EXPECT, which does not leave the test early and skip this.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, hint.c_str());
}

TEST_F(SpritePicture, SmallTurnedPiecesBlendAsSdlsOwnScaledCopy) {
    const std::string hint = SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY) ? SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY) : "";
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    sprites = std::make_unique<SdlSpriteRenderer>(renderer());
    std::mt19937 random(5);
    // 12 x 10 with a margin clear to the last bit, so that the whole turned picture is this one
    // with a clear pixel all round; inside it clear pixels may still carry colour.
    constexpr int kW = 12, kH = 10, kMargin = 2;
    std::vector<Uint32> sprite(kW * kH, 0u);
    for (int y = kMargin; y < kH - kMargin; ++y) {
        for (int x = kMargin; x < kW - kMargin; ++x) {
            // About a quarter of the inner pixels get an alpha of 0 but keep random colour bits,
            // which must not show in the scaled result.
            const Uint32 alpha = random() % 4 == 0 ? 0 : random() % 2 ? 255 : random() % 255;
            sprite[y * kW + x] = alpha << 24 | (random() & 0xffffff);
        }
    }
    sprite[kMargin * kW + kMargin] |= 0xff000000; // so that the kept part reaches the margin
    SDL_Texture* texture = SDL_CreateTexture(renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kW, kH);
    SDL_UpdateTexture(texture, nullptr, sprite.data(), kW * 4);
    SdlSpriteRenderer::SpriteFrame frame;
    frame.source = {0, 0, kW, kH};
    frame.size = {kW, kH, kW / 2.0, kH / 2.0};
    sprites->addSheet("NOISE", texture, {{"PIECE", frame}});

    // SDL's own way, on a copy of the picture: the whole turned picture's texture copied scaled
    // and faded to the rectangle the renderer gives it.
    SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdlOwn = SDL_CreateSoftwareRenderer(expected);
    // A texture can be used only with the renderer that made it, so the reference renderer needs
    // its own copy, here 14 x 12 with the clear border.
    SDL_Texture* whole =
        SDL_CreateTexture(sdlOwn, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kW + 2, kH + 2);
    std::vector<Uint32> padded((kW + 2) * (kH + 2), 0u);
    for (int y = 0; y < kH; ++y) {
        std::copy_n(&sprite[y * kW], kW, &padded[(y + 1) * (kW + 2) + 1]);
    }
    SDL_UpdateTexture(whole, nullptr, padded.data(), (kW + 2) * 4);
    SDL_SetTextureBlendMode(whole, SDL_BLENDMODE_BLEND);

    struct Piece {
        double scale, x, y, alpha;
    };
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
        bool grouped;
        std::optional<SDL_Rect> clip;
    };
    const Case cases[] = {
        {"unscaled", {{1, 20, 15, 1}, {1, 7.5, 20.25, 0.5}}, false, {}},
        {"shrunk and grown", {{0.6, 10, 10, 1}, {1.7, 25.3, 14.8, 1}, {3, 20, 15, 1}}, false, {}},
        {"faded", {{0.6, 10, 10, 0.5}, {1.7, 25.3, 14.8, 0.01}, {2.2, 20, 15, 0.998}, {1, 30, 8, 0.3}}, false, {}},
        {"past the edges", {{2.5, 1, 28, 0.7}, {1.3, 39, -1, 1}, {1, 0.5, 2, 0.4}}, false, {}},
        {"inside a clip", {{1.5, 20, 15, 0.8}}, false, SDL_Rect{5, 4, 30, 24}},
        {"across a clip", {{1.5, 20, 15, 0.8}, {1, 10, 10, 0.6}}, false, SDL_Rect{18, 12, 15, 10}},
        {"grouped and scattered", {{1.2, 5, 5, 1}, {0.8, 35, 25, 0.6}, {2, 20, 15, 0.9}, {1, 6, 24, 0.2}}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sprites->beginFrame();
        SDL_RenderFlush(renderer());
        scribble(picture(), expected, random);
        if (c.clip) {
            sprites->setClip(c.clip->x, c.clip->y, c.clip->w, c.clip->h);
            SDL_RenderSetClipRect(sdlOwn, &*c.clip);
        }
        if (c.grouped) {
            sprites->beginGroup();
        }
        for (const Piece& piece : c.pieces) {
            sprites->setTransform(wholeTurn(piece.scale, kW, kH));
            sprites->drawSprite("NOISE", "PIECE", piece.x / piece.scale, piece.y / piece.scale,
                                SpritePlacement::Center, 0, 0, piece.alpha);
            const double w = (kW + 2) * piece.scale, h = (kH + 2) * piece.scale;
            // The rectangle keeps its fractions here: a piece at x = 7.5 and scale 1 begins at 7.5
            // - 7 = 0.5. Any rounding is left to SDL_RenderCopyF.
            const SDL_FRect at{static_cast<float>(piece.x - w / 2), static_cast<float>(piece.y - h / 2),
                               static_cast<float>(w), static_cast<float>(h)};
            // The opacity is rounded to the nearest byte: 0.01 gives 3, 0.5 gives 128, and 0.998
            // gives 254, just short of opaque.
            SDL_SetTextureAlphaMod(whole, static_cast<Uint8>(std::lround(piece.alpha * 255)));
            SDL_RenderCopyF(sdlOwn, whole, nullptr, &at);
        }
        if (c.grouped) {
            sprites->endGroup();
        }
        sprites->resetTransform();
        sprites->resetClip();
        SDL_RenderSetClipRect(sdlOwn, nullptr);
        SDL_RenderFlush(renderer());
        // Both queues must be carried out before the surfaces are compared, and before the next
        // case writes its noise into them.
        SDL_RenderFlush(sdlOwn);
        EXPECT_EQ(worstDifference(picture(), expected), 0);
    }
    // Destroying the renderer also frees its texture; the surface it draws on is freed after it.
    SDL_DestroyRenderer(sdlOwn);
    SDL_FreeSurface(expected);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, hint.c_str());
}

TEST(SpriteFill, BigTranslucentRectanglesBlendAsSdlsOwnFill) {
    // Big enough for the renderer's own blend; SDL's fill on a copy of the same picture is what
    // each must give, to the pixel and alpha included.
    constexpr int kW = 150, kH = 100;
    SDL_Surface* shown = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(shown);
    SDL_Renderer* sdlOwn = SDL_CreateSoftwareRenderer(expected);
    SdlSpriteRenderer sprites(renderer);
    std::mt19937 random(11);
    struct Fill {
        SDL_FPoint a, b;
        SDL_Color colour;
    };
    struct Case {
        const char* name;
        std::vector<Fill> fills;
        bool grouped;
        std::optional<SDL_Rect> clip;
    };
    // The alphas include 1 and 254, the faintest and the strongest that still blend. The grouped
    // rectangles overlap from (40, 20) to (100, 80), so their order matters there.
    const Case cases[] = {
        {"inside", {{{10, 8}, {120, 90}, {0, 0, 0, 128}}}, false, {}},
        {"at fractions", {{{3.7f, 2.2f}, {140.9f, 77.5f}, {200, 40, 90, 77}}}, false, {}},
        {"past every edge", {{{-20.5f, -9.75f}, {170, 130}, {255, 255, 255, 1}}}, false, {}},
        {"clipped", {{{0, 0}, {149, 99}, {30, 200, 255, 254}}}, false, SDL_Rect{17, 9, 101, 70}},
        {"grouped", {{{0, 0}, {100, 99}, {0, 0, 0, 160}}, {{40, 20}, {149, 80}, {250, 128, 7, 99}}}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sprites.beginFrame();
        SDL_RenderFlush(renderer);
        scribble(shown, expected, random);
        if (c.clip) {
            sprites.setClip(c.clip->x, c.clip->y, c.clip->w, c.clip->h);
            SDL_RenderSetClipRect(sdlOwn, &*c.clip);
        }
        if (c.grouped) {
            sprites.beginGroup();
        }
        for (const Fill& fill : c.fills) {
            // Dividing by 255 turns the bytes into the 0 to 1 that drawRect takes. An exact match
            // requires the renderer to get back to the same bytes.
            sprites.drawRect(fill.a.x, fill.a.y, fill.b.x, fill.b.y, fill.colour.r / 255.0, fill.colour.g / 255.0,
                             fill.colour.b / 255.0, fill.colour.a / 255.0);
            // The renderer fills its inclusive corners: one pixel past the far corner.
            const SDL_FRect area{fill.a.x, fill.a.y, fill.b.x - fill.a.x + 1, fill.b.y - fill.a.y + 1};
            // SDL's fills overwrite by default, so without this mode the reference would not blend
            // at all.
            SDL_SetRenderDrawBlendMode(sdlOwn, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(sdlOwn, fill.colour.r, fill.colour.g, fill.colour.b, fill.colour.a);
            SDL_RenderFillRectF(sdlOwn, &area);
        }
        if (c.grouped) {
            sprites.endGroup();
        }
        sprites.resetClip();
        SDL_RenderSetClipRect(sdlOwn, nullptr);
        SDL_RenderFlush(renderer);
        SDL_RenderFlush(sdlOwn);
        EXPECT_EQ(worstDifference(shown, expected), 0);
    }
    SDL_DestroyRenderer(sdlOwn);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(expected);
    SDL_FreeSurface(shown);
}

TEST_F(SpritePicture, AfterStopDrawingNothingReachesThePictureButSizesAreAnswered) {
    addDotSheet();
    sprites->stopDrawing();
    EXPECT_FALSE(sprites->drawing());

    sprites->setClearColor(10, 20, 30);
    sprites->beginFrame();
    sprites->drawRect(0, 0, 39, 29, 1, 1, 1, 1);
    sprites->drawLine(0, 0, 39, 29, 3, 255, 0, 0);
    sprites->drawSprite("SHEET_A", "DOT", 10, 10, SpritePlacement::Pivot, 20, 20);
    sprites->setTransform({.tx = 5, .sx = 2, .sy = 2, .rotation = 0.5});
    sprites->drawRect(0, 0, 9, 9, 1, 0, 0, 0.5, true);
    // The picture is still black from the fixture's first frame. All 1200 points must stay so,
    // which shows that not even the new clear colour got through.
    EXPECT_EQ(pointsOf(kBlack).size(), static_cast<std::size_t>(kWidth * kHeight));
    EXPECT_EQ(sprites->spriteSize("SHEET_A", "DOT").width, 2);
    // The transform is still recorded and can be read back after drawing has stopped.
    EXPECT_EQ(sprites->transform().sx, 2);
}

} // namespace
} // namespace nf
