// Tests of the sprite sheet loader: sizes and pivots in reference pixels, the "" sheet, loading
// twice, releasing, composite bounds and the indexes and pictures it refuses.
#include "platform/sdl/sprite_sheets.h"

#include "platform/temp_folder.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nf {
namespace {

// Runs the sprite sheet loader on real files: the fixture writes small pictures and text indexes
// into a temporary folder, and the tests load them and check sizes, pivots, bounds, log lines and
// drawn pixels. Both sheets define the key SHARED with different widths, which reveals the sheet
// that answered when a search names none. Textures belong to a software renderer that draws into a
// memory surface, so no window is needed and pixels can be read back. Log lines are collected in
// the fixture, where a test can count them or require that there are none.
class SpriteSheetsTest : public ::testing::Test {
protected:
    SpriteSheetsTest() {
        // The format has 32 bits per pixel because targetAt reads the surface as an array of
        // Uint32.
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        // A 16x8 picture: red on the left half, blue on the right.
        writePicture("PICTURE_A.png", 16, 8);
        writePicture("PICTURE_B.png", 16, 8);
        // With a density of 2, a part 8 pixels wide in the picture measures 4 reference pixels.
        test::writeText(folder / "480x320/SHEET_A.dat",
                        "image = \"PICTURE_A.png\"\ndensity = 2\nsprites = {\n"
                        "  RED = { x = 0, y = 0, w = 8, h = 8, pivotX = 2, pivotY = 2 },\n"
                        "  BLUE = { x = 8, y = 0, w = 8, h = 8, pivotX = 0, pivotY = 4 },\n"
                        "  SHARED = { x = 0, y = 0, w = 8, h = 8 },\n}\n");
        test::writeText(
            folder / "480x320/SHEET_B.dat",
            "image = \"PICTURE_B.png\"\nsprites = {\n  SHARED = { x = 8, y = 0, w = 8, h = 4 },\n}\n");
        sheets = std::make_unique<SpriteSheets>(renderer_,
                                                [this](std::string_view l) { logLines.emplace_back(l); });
    }
    ~SpriteSheetsTest() override {
        // Members are destroyed only after this body has run, so the sheets must be let go by hand
        // here: their textures belong to the renderer, and the renderer draws into the surface.
        sheets.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
    }

    void writePicture(const std::string& name, int w, int h) {
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        // The right half takes what the left leaves, so an odd width is still filled: 5 pixels
        // split into 2 and 3.
        SDL_Rect left{0, 0, w / 2, h}, right{w / 2, 0, w - w / 2, h};
        SDL_FillRect(picture, &left, SDL_MapRGBA(picture->format, 255, 0, 0, 255));
        SDL_FillRect(picture, &right, SDL_MapRGBA(picture->format, 0, 0, 255, 255));
        // Saving a PNG does not create folders, and the first picture is written before any index
        // has made this one.
        std::filesystem::create_directories(folder.path() + "/480x320");
        ASSERT_EQ(IMG_SavePNG(picture, (folder / ("480x320/" + name)).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(picture);
    }

    // The colour the renderer's target holds at (x, y), as 0xRRGGBB.
    Uint32 targetAt(int x, int y) {
        // SDL may hold draw commands back in a batch, so they must be carried out before the
        // surface is read directly.
        SDL_RenderFlush(renderer_);
        Uint8 r, g, b;
        // The pitch is the length of a row in bytes, so y * pitch / 4 is the index of the row's
        // first pixel, even if rows are padded.
        SDL_GetRGB(static_cast<const Uint32*>(target_->pixels)[y * target_->pitch / 4 + x], target_->format,
                   &r, &g, &b);
        return Uint32(r) << 16 | Uint32(g) << 8 | b;
    }

    std::string sheetPath(const char* name) { return folder / ("480x320/" + std::string(name) + ".dat"); }

    test::TempFolder folder;
    std::vector<std::string> logLines;
    std::unique_ptr<SpriteSheets> sheets;
    SDL_Renderer* renderer_ = nullptr;

private:
    SDL_Surface* target_ = nullptr;
};

TEST_F(SpriteSheetsTest, SpritesMeasureInReferencePixelsAndUseTheirPartOfThePicture) {
    ASSERT_TRUE(sheets->loadSheet(sheetPath("SHEET_A")));
    EXPECT_TRUE(logLines.empty());
    const SheetSprite* blue = sheets->find("SHEET_A", "BLUE");
    ASSERT_NE(blue, nullptr);
    ASSERT_NE(blue->texture, nullptr);
    EXPECT_EQ(blue->source.x, 8);
    EXPECT_EQ(blue->source.w, 8);
    EXPECT_EQ(blue->size.width, 4);
    EXPECT_EQ(blue->size.height, 4);
    EXPECT_EQ(blue->size.pivotX, 0);
    EXPECT_EQ(blue->size.pivotY, 4);

    // The blue part is stretched over the whole target. Had the source rectangle been ignored, the
    // red half would show at (1, 1).
    SDL_Rect whole{0, 0, 16, 16};
    SDL_RenderCopy(renderer_, blue->texture, &blue->source, &whole);
    EXPECT_EQ(targetAt(1, 1), 0x0000FFu);
    EXPECT_EQ(targetAt(14, 14), 0x0000FFu);

    // A width of 0 marks a lookup that must fail: a key held by another sheet, an unknown key, an
    // empty key and an unknown sheet.
    const struct {
        const char* sheet;
        const char* key;
        double width;
    } cases[] = {
        {"SHEET_A", "RED", 4},  {"", "RED", 4}, {"SHEET_B", "RED", 0},
        {"SHEET_A", "NOPE", 0}, {"", "", 0},    {"NOPE", "RED", 0},
    };
    for (const auto& c : cases) {
        const SpriteSize size = sheets->spriteSize(c.sheet, c.key);
        EXPECT_EQ(size.width, c.width) << c.sheet << "/" << c.key;
        if (c.width == 0) {
            EXPECT_EQ(size.height, 0);
            EXPECT_EQ(sheets->find(c.sheet, c.key), nullptr);
        }
    }
}

TEST_F(SpriteSheetsTest, TheEmptySheetSearchesInLoadOrderAndSheetsLoadOnce) {
    ASSERT_TRUE(sheets->loadSheet(sheetPath("SHEET_A")));
    ASSERT_TRUE(sheets->loadSheet(sheetPath("SHEET_B")));
    // The same sheet by another path is still the one sheet of that name.
    ASSERT_TRUE(sheets->loadSheet(sheetPath("SHEET_A")));
    // Nothing was written at this path, so the call can succeed only because the name SHEET_A is
    // already loaded.
    ASSERT_TRUE(sheets->loadSheet(folder / "elsewhere/SHEET_A.dat"));
    EXPECT_EQ(sheets->sheetNames(), (std::vector<std::string>{"SHEET_A", "SHEET_B"}));
    // Both sheets hold SHARED. SHEET_A was loaded first, so its 8 pixels at density 2 answer with
    // 4.
    EXPECT_EQ(sheets->spriteSize("", "SHARED").width, 4);
    EXPECT_EQ(sheets->spriteSize("SHEET_B", "SHARED").width, 8); // density 1 when none is given

    sheets->releaseSheet(sheetPath("SHEET_A"));
    // Releasing a sheet a second time, or one that was never loaded, changes nothing and logs
    // nothing. One release is enough even after several loads, as loads are not counted.
    sheets->releaseSheet(sheetPath("SHEET_A"));
    sheets->releaseSheet(folder / "480x320/NEVER_LOADED.dat");
    EXPECT_EQ(sheets->sheetNames(), (std::vector<std::string>{"SHEET_B"}));
    EXPECT_EQ(sheets->spriteSize("", "SHARED").width, 8);
    EXPECT_EQ(sheets->find("", "RED"), nullptr);

    // A sheet loaded again joins at the end of the search order; it does not get its old place
    // back.
    ASSERT_TRUE(sheets->loadSheet(sheetPath("SHEET_A")));
    EXPECT_EQ(sheets->sheetNames(), (std::vector<std::string>{"SHEET_B", "SHEET_A"}));
    EXPECT_TRUE(logLines.empty());
}

TEST_F(SpriteSheetsTest, BrokenIndexesAndPicturesAreLoggedOnceAndNotLoaded) {
    // NOT_A_PICTURE names a file that exists but holds index text, so it has to be refused for its
    // content. OUTSIDE reaches to 12 + 8 = 20 in a picture 16 pixels wide.
    const struct {
        const char* name;
        const char* index; // null: no index file
    } cases[] = {
        {"NO_INDEX", nullptr},
        {"BAD_SYNTAX", "image = \"PICTURE_A.png\"\nsprites = {\n"},
        {"UP_A_FOLDER", "image = \"../PICTURE_A.png\"\nsprites = {}\n"},
        {"IN_A_FOLDER", "image = \"sub/PICTURE_A.png\"\nsprites = {}\n"},
        {"NO_IMAGE", "sprites = {}\n"},
        {"NO_PICTURE", "image = \"ABSENT.png\"\nsprites = {}\n"},
        {"NOT_A_PICTURE", "image = \"SHEET_A.dat\"\nsprites = {}\n"},
        {"OUTSIDE", "image = \"PICTURE_A.png\"\nsprites = { K = { x = 12, y = 0, w = 8, h = 8 } }\n"},
        {"NO_WIDTH", "image = \"PICTURE_A.png\"\nsprites = { K = { x = 0, y = 0, h = 8 } }\n"},
        {"NEGATIVE", "image = \"PICTURE_A.png\"\nsprites = { K = { x = -1, y = 0, w = 2, h = 8 } }\n"},
        {"ZERO_DENSITY", "image = \"PICTURE_A.png\"\ndensity = 0\nsprites = {}\n"},
    };
    std::vector<std::string> paths;
    for (const auto& c : cases) {
        if (c.index) {
            test::writeText(sheetPath(c.name), c.index);
        }
        paths.push_back(sheetPath(c.name));
    }
    // Decoding the pictures at the load, decoding them ahead on worker threads, and reading only
    // their sizes from the PNG header.
    for (const char* mode : {"decoded", "prefetched", "sizes only"}) {
        // The modes run on one loader, and nothing here turns keepSizesOnly off again, so that
        // mode has to come last.
        if (std::string(mode) == "prefetched") {
            sheets->prefetch(paths);
        } else if (std::string(mode) == "sizes only") {
            sheets->keepSizesOnly();
        }
        for (const auto& c : cases) {
            // Emptied before each load, so the one line counted comes from loadSheet itself, in
            // the prefetched mode as well. A refused sheet is tried afresh in the next mode and
            // logs again.
            logLines.clear();
            EXPECT_FALSE(sheets->loadSheet(sheetPath(c.name))) << c.name << ", " << mode;
            ASSERT_EQ(logLines.size(), 1u) << c.name << ", " << mode;
            EXPECT_NE(logLines[0].find(c.name), std::string::npos) << logLines[0];
            EXPECT_FALSE(sheets->isLoaded(c.name)) << c.name;
        }
        EXPECT_TRUE(sheets->sheetNames().empty());
        // Three of the refused indexes define K, so a sheet that was only partly taken in would
        // show up here.
        EXPECT_EQ(sheets->spriteSize("", "K").width, 0);
    }
}

TEST_F(SpriteSheetsTest, PrefetchedSheetsLoadAsTheyWouldAtOnce) {
    SpriteSheets prefetched(renderer_, {});
    // SHEET_A is listed twice, and the loads below run in the opposite order, so the search order
    // has to follow the loads and not the prefetch.
    prefetched.prefetch({sheetPath("SHEET_A"), sheetPath("SHEET_B"), sheetPath("SHEET_A")});
    ASSERT_TRUE(prefetched.loadSheet(sheetPath("SHEET_B")));
    ASSERT_TRUE(prefetched.loadSheet(sheetPath("SHEET_A")));
    ASSERT_TRUE(sheets->loadSheet(sheetPath("SHEET_B")));
    ASSERT_TRUE(sheets->loadSheet(sheetPath("SHEET_A")));
    // SHARED gives the order away: from SHEET_B it is 8 wide with its source at x 8, from SHEET_A
    // it is 4 wide with its source at x 0.
    for (const char* key : {"RED", "BLUE", "SHARED"}) {
        const SheetSprite* ahead = prefetched.find("", key);
        const SheetSprite* atOnce = sheets->find("", key);
        ASSERT_TRUE(ahead && atOnce) << key;
        EXPECT_NE(ahead->texture, nullptr) << key;
        EXPECT_EQ(ahead->size.width, atOnce->size.width) << key;
        EXPECT_EQ(ahead->size.height, atOnce->size.height) << key;
        EXPECT_EQ(ahead->source.x, atOnce->source.x) << key;
    }
    // The sheet loaded first answers for "" as it does when loaded at once.
    EXPECT_EQ(prefetched.spriteSize("", "SHARED").height, sheets->spriteSize("", "SHARED").height);
    // A prefetch that is never taken up is let go with the sheets.
    SpriteSheets unused(renderer_, {});
    unused.prefetch({sheetPath("SHEET_A")});
}

TEST_F(SpriteSheetsTest, CompositeBoundsAreTheUnionOfTheirLoadedParts) {
    test::writeText(
        folder / "480x320/TUTORIALS_composprites.dat",
        "composites = {\n"
        "  TUTORIAL_1 = { { sprite = \"RED\", x = 0, y = 0 }, { sprite = \"BLUE\", x = 10, y = 0 },\n"
        "                 { sprite = \"NOT_DRAWN\", x = 100, y = 100 } },\n"
        "  TUTORIAL_2 = { { sprite = \"NOT_DRAWN\", x = 5, y = 5 } },\n"
        "}\n");
    // Composite sets load before their sheets; parts are looked up when asked for.
    ASSERT_TRUE(sheets->loadComposites(folder / "480x320/TUTORIALS_composprites.dat"));
    EXPECT_EQ(sheets->compositeBounds("TUTORIAL_1").right, 0);
    ASSERT_TRUE(sheets->loadSheet(sheetPath("SHEET_A")));

    // RED's pivot (2, 2) at (0, 0); BLUE's pivot (0, 4) at (10, 0).
    const Bounds b = sheets->compositeBounds("TUTORIAL_1");
    // In reference pixels both parts are 4 by 4. RED covers -2 to 2 on both axes; BLUE covers 10
    // to 14 across and -4 to 0 down. NOT_DRAWN is in no loaded sheet, so its place at (100, 100)
    // does not stretch the union.
    EXPECT_EQ(b.left, -2);
    EXPECT_EQ(b.top, -4);
    EXPECT_EQ(b.right, 14);
    EXPECT_EQ(b.bottom, 2);
    ASSERT_NE(sheets->composite("TUTORIAL_1"), nullptr);
    // The part without a sprite is left out of the bounds but stays in the composite's list.
    EXPECT_EQ(sheets->composite("TUTORIAL_1")->size(), 3u);

    // Empty bounds come back for a composite with no loaded part, for an unknown name and for an
    // empty name.
    for (const char* key : {"TUTORIAL_2", "TUTORIAL_9", ""}) {
        const Bounds none = sheets->compositeBounds(key);
        EXPECT_EQ(none.right - none.left, 0) << key;
        EXPECT_EQ(none.bottom - none.top, 0) << key;
    }

    logLines.clear();
    // The only part of X names no sprite, which is enough to refuse the file, and X must not be
    // found afterwards.
    test::writeText(folder / "480x320/BROKEN_composprites.dat", "composites = { X = { { x = 1 } } }\n");
    EXPECT_FALSE(sheets->loadComposites(folder / "480x320/BROKEN_composprites.dat"));
    EXPECT_FALSE(sheets->loadComposites(folder / "480x320/MISSING_composprites.dat"));
    ASSERT_EQ(logLines.size(), 2u);
    EXPECT_NE(logLines[0].find("BROKEN_composprites"), std::string::npos) << logLines[0];
    EXPECT_NE(logLines[1].find("MISSING_composprites"), std::string::npos) << logLines[1];
    EXPECT_EQ(sheets->composite("X"), nullptr);
}

TEST_F(SpriteSheetsTest, WithoutARendererOrAskedToSheetsKeepTheirSizesOnly) {
    SpriteSheets noRenderer(nullptr, {});
    SpriteSheets undecoded(renderer_, {});
    undecoded.keepSizesOnly();
    ASSERT_TRUE(sheets->loadSheet(sheetPath("SHEET_A")));
    for (SpriteSheets* sizesOnly : {&noRenderer, &undecoded}) {
        ASSERT_TRUE(sizesOnly->loadSheet(sheetPath("SHEET_A")));
        for (const char* key : {"RED", "BLUE"}) {
            const SheetSprite* sprite = sizesOnly->find("", key);
            ASSERT_NE(sprite, nullptr) << key;
            // A sprite can be found and still have no texture, so a caller that draws has to check
            // for both.
            EXPECT_EQ(sprite->texture, nullptr) << key;
            const SpriteSize decoded = sheets->spriteSize("", key);
            EXPECT_EQ(sprite->size.width, decoded.width) << key;
            EXPECT_EQ(sprite->size.height, decoded.height) << key;
            EXPECT_EQ(sprite->size.pivotX, decoded.pivotX) << key;
            EXPECT_EQ(sprite->size.pivotY, decoded.pivotY) << key;
        }
    }
    EXPECT_EQ(undecoded.spriteSize("", "RED").width, 4);
}

} // namespace
} // namespace nf
