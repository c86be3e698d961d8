// Tests of the SDL2_ttf font renderer with a real face: measures in reference pixels at any
// density, outlines, wrapping, anchors and the transform on a software picture, and the fonts
// it refuses.
#include "platform/sdl/sdl_font_renderer.h"

#include "support/inert_services.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace nf {
namespace {

// Draws text onto a software picture and judges it by the measures the renderer returns and by the
// box of lit pixels left behind. The fixture copies a real face into a temporary folder, writes
// font descriptions that name it, and opens a picture at a chosen density. A test loads a font,
// which also makes it current, draws, and then reads the ink. Opening a picture again throws away
// the font renderer, so fonts must be loaded anew after it. Where the face is not installed the
// tests are skipped.
constexpr const char* kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The inked box of a picture (pixels brighter than half), in output pixels.
struct Ink {
    // The box starts inside out, so the first lit pixel sets all four edges through min and max.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    // `right` stays at -1 until a pixel is found, and pixel columns start at 0.
    bool empty() const { return right < 0; }
};

// Owns the picture, the SDL renderer that draws into it and the font renderer on top, and takes
// them down in the opposite order.
class FontPicture : public ::testing::Test {
protected:
    // A picture of `scale` output pixels per logical pixel.
    void open(int scale) {
        // Lets a test call open() a second time, at another density, without leaking the first
        // picture.
        close();
        // The surface has output pixels: at scale 3 it is 480 by 180.
        surface_ =
            SDL_CreateRGBSurfaceWithFormat(0, kWidth * scale, kHeight * scale, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        // SDL now multiplies drawing coordinates by the scale, so x = 10 lands on pixel column 30
        // at scale 3.
        SDL_RenderSetLogicalSize(renderer_, kWidth, kHeight);
        // The transform is given as a callback, not a value, so a test can change `transform`
        // after open() and the next draw follows it.
        fonts = std::make_unique<SdlFontRenderer>(
            renderer_, [this] { return transform; },
            [this](std::string_view l) { logLines.emplace_back(l); });
        clear();
    }
    void SetUp() override {
        // A skip here leaves out the test body, but TearDown() still runs, with nothing opened;
        // close() has to cope with null pointers.
        if (!std::filesystem::exists(kFace)) {
            GTEST_SKIP() << "no DejaVu face at " << kFace;
        }
        std::filesystem::create_directories(folder.path() + "/fonts/480x320");
        // The face goes one folder above the descriptions, and the descriptions name it without
        // any path.
        std::filesystem::copy_file(kFace, folder / "fonts/DejaVuSans.ttf");
        // The comma after the last colour value is deliberate: a description may end a list that
        // way.
        writeFont("FONT_BASIC", "face = \"DejaVuSans.ttf\"\nsize = 14\ncolor = { 255, 255, 255, }\n");
        writeFont("FONT_OUTLINED", "face = \"DejaVuSans.ttf\"\nsize = 14\ncolor = { 255, 255, 255 }\n"
                                   "outline = 1\noutlineColor = { 0, 0, 0 }\n");
        open(1);
    }
    void TearDown() override { close(); }

    void close() {
        // The font renderer goes first, while the SDL renderer its textures were made with still
        // exists.
        fonts.reset();
        if (renderer_) {
            // Before the surface, which the renderer draws into.
            SDL_DestroyRenderer(renderer_);
            SDL_FreeSurface(surface_);
        }
        // Cleared so that a second close() does nothing.
        renderer_ = nullptr;
        surface_ = nullptr;
    }
    void clear() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    void writeFont(const std::string& name, const std::string& text) {
        test::writeText(fontPath(name), text);
    }
    std::string fontPath(const std::string& name) { return folder / ("fonts/480x320/" + name + ".dat"); }
    void load(const char* name) {
        // A failed ASSERT leaves only this helper, not the test that called it, but the test is
        // still marked as failed.
        ASSERT_TRUE(fonts->loadFont(fontPath(name))) << (logLines.empty() ? "" : logLines.back());
        // The name a font is set by is its file's name without the folder and ".dat".
        fonts->setCurrentFont(name);
    }

    Ink ink() {
        // SDL may hold draw calls back in a batch; without the flush the pixels could still be
        // missing from the surface.
        SDL_RenderFlush(renderer_);
        Ink box;
        for (int y = 0; y < surface_->h; ++y) {
            // Rows are `pitch` bytes apart, which may be more than width * 4, so the step is made
            // in bytes before the cast to pixels.
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) +
                                                              y * surface_->pitch);
            for (int x = 0; x < surface_->w; ++x) {
                Uint8 r, g, b;
                SDL_GetRGB(row[x], surface_->format, &r, &g, &b);
                // Red alone is enough for light text on a black ground, and the threshold leaves
                // out faint smoothed edges.
                if (r > 128) {
                    box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
                }
            }
        }
        return box;
    }

    static constexpr int kWidth = 160;
    static constexpr int kHeight = 60;
    test::TempFolder folder;
    std::vector<std::string> logLines;
    DrawTransform transform;
    std::unique_ptr<SdlFontRenderer> fonts;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST_F(FontPicture, MeasuresAreReferencePixelsWhateverTheDensity) {
    load("FONT_BASIC");
    const double width = fonts->textWidth("Play again");
    const double ascent = fonts->ascent(), descent = fonts->descent(), leading = fonts->leading();
    // Ranges, not exact numbers, because the measures depend on the installed face and the font
    // library.
    EXPECT_GT(width, 50);
    EXPECT_LT(width, 100);
    EXPECT_GT(ascent, 10);
    EXPECT_LT(ascent, 16);
    EXPECT_GT(descent, 1);
    EXPECT_LT(descent, 6);
    // The step from line to line is never less than the height of a line, so lines do not overlap.
    EXPECT_GE(leading, ascent + descent);
    EXPECT_LT(fonts->textWidth("iiii"), fonts->textWidth("WWWW"));
    EXPECT_EQ(fonts->textWidth(""), 0);
    EXPECT_EQ(fonts->textWidth("ab\nPlay again"), width); // the widest line
    fonts->drawText("Play again", 10, 10, HAnchor::Left, VAnchor::Top);
    const Ink single = ink();
    ASSERT_FALSE(single.empty());

    // Three output pixels per logical one: the face is opened three times as large, the measures
    // stay (to rounding) where they were and the text covers the same logical box.
    open(3);
    EXPECT_EQ(fonts->density(), 3);
    // The second open() made a new font renderer that knows no fonts.
    load("FONT_BASIC");
    // A face opened at three times the size rounds its glyphs differently, so dividing by 3 comes
    // close to the first width but need not equal it.
    EXPECT_NEAR(fonts->textWidth("Play again"), width, 1.5);
    EXPECT_NEAR(fonts->ascent(), ascent, 0.7);
    EXPECT_NEAR(fonts->leading(), leading, 0.7);
    fonts->drawText("Play again", 10, 10, HAnchor::Left, VAnchor::Top);
    const Ink triple = ink();
    ASSERT_FALSE(triple.empty());
    // Ink is in output pixels: a left edge at 11 in the first picture should be near 33 in this
    // one.
    EXPECT_NEAR(triple.left, 3 * single.left, 3);
    EXPECT_NEAR(triple.top, 3 * single.top, 3);
    EXPECT_NEAR(triple.right - triple.left, 3 * (single.right - single.left), 5);
}

TEST_F(FontPicture, AnOutlineAddsItsWidthOnEverySide) {
    load("FONT_BASIC");
    // Measured before the second load, which makes the outlined font current.
    const double plain = fonts->textWidth("Score"), ascent = fonts->ascent(), descent = fonts->descent();
    load("FONT_OUTLINED");
    EXPECT_EQ(fonts->currentFont(), "FONT_OUTLINED");
    // An outline of 1 adds a pixel on the left and one on the right; above and below, the ascent
    // and the descent take one each.
    EXPECT_EQ(fonts->textWidth("Score"), plain + 2);
    EXPECT_EQ(fonts->ascent(), ascent + 1);
    EXPECT_EQ(fonts->descent(), descent + 1);
}

TEST_F(FontPicture, WrapBreaksAtBlanksAndKeepsLongWordsWhole) {
    load("FONT_BASIC");
    const double word = fonts->textWidth("slingshot");
    // Holds the blank between the words as well, so it is more than twice `word`.
    const double two = fonts->textWidth("slingshot slingshot");
    const struct {
        const char* text;
        // `two + 0.5` has room for two words and not a third, the half pixel being slack for
        // rounding. `word / 2` is narrower than the long word, which still gets a line of its own,
        // unbroken.
        double width;
        // Runs of blanks shrink to one and blanks at the ends go. A newline always breaks, so two
        // in a row leave an empty line, while empty text gives no lines at all.
        std::vector<std::string> lines;
    } cases[] = {
        {"slingshot slingshot slingshot", two + 0.5, {"slingshot slingshot", "slingshot"}},
        {"slingshot slingshot slingshot", 1000, {"slingshot slingshot slingshot"}},
        {"slingshot   slingshot", two + 0.5, {"slingshot slingshot"}},
        {"  slingshot  ", 1000, {"slingshot"}},
        {"a slingshot b", word / 2, {"a", "slingshot", "b"}},
        {"one\ntwo three", 1000, {"one", "two three"}},
        {"one\n\ntwo", 1000, {"one", "", "two"}},
        {"", 100, {}},
    };
    for (const auto& c : cases) {
        const WrappedText wrapped = fonts->wrap(c.text, c.width);
        EXPECT_EQ(wrapped.lines, c.lines) << c.text << " at " << c.width;
        double widest = 0;
        for (const std::string& line : wrapped.lines) {
            widest = std::max(widest, fonts->textWidth(line));
        }
        // The width reported is that of the widest line, not the limit asked for: with a limit of
        // 1000 it is still the text's own width.
        EXPECT_EQ(wrapped.width, widest) << c.text;
    }
}

TEST_F(FontPicture, AnchorsPlaceTheTextAroundThePoint) {
    load("FONT_BASIC");
    const double width = fonts->textWidth("HHH");
    const struct {
        HAnchor h;
        VAnchor v;
        double expectLeft;
    } cases[] = {
        {HAnchor::Left, VAnchor::Top, 80},
        {HAnchor::HCenter, VAnchor::VCenter, 80 - width / 2},
        {HAnchor::Right, VAnchor::Bottom, 80 - width},
        {HAnchor::Left, VAnchor::Baseline, 80},
    };
    for (const auto& c : cases) {
        // Otherwise ink from the case before would widen the box.
        clear();
        fonts->drawText("HHH", 80, 30, c.h, c.v);
        const Ink drawn = ink();
        ASSERT_FALSE(drawn.empty());
        // Glyphs have a little empty space at their sides, so the ink starts near the anchor's
        // edge, not exactly on it.
        EXPECT_NEAR(drawn.left, c.expectLeft, 2.5);
        // `right` is the last lit column itself; adding 1 gives the edge after it, which can be
        // compared with a width.
        EXPECT_NEAR(drawn.right + 1, c.expectLeft + width, 2.5);
        switch (c.v) {
        case VAnchor::Top:
            EXPECT_GE(drawn.top, 30);
            break;
        case VAnchor::VCenter:
            // The line is centred with its descent included, but "H" has nothing below the
            // baseline, so its ink sits a little above the centre.
            EXPECT_NEAR((drawn.top + drawn.bottom) / 2.0, 30, 3);
            break;
        case VAnchor::Bottom:
            EXPECT_LE(drawn.bottom, 29);
            // The anchor is the line's lower edge, so the last row that may hold ink is 29.
            break;
        // "H" stands on the baseline.
        case VAnchor::Baseline:
            EXPECT_NEAR(drawn.bottom + 1, 30, 1);
            break;
        }
    }
}

TEST_F(FontPicture, TextGoesThroughTheDrawingTransform) {
    load("FONT_BASIC");
    fonts->drawText("HHH", 0, 0, HAnchor::Left, VAnchor::Top);
    const Ink plain = ink();
    clear();
    transform.tx = 10;
    transform.ty = 5;
    transform.sx = transform.sy = 2;
    fonts->drawText("HHH", 0, 0, HAnchor::Left, VAnchor::Top);
    const Ink moved = ink();
    ASSERT_FALSE(plain.empty());
    ASSERT_FALSE(moved.empty());
    // The shift is scaled along with the text: x = 0 goes to (0 + 10) * 2 = 20, and y = 0 to (0 +
    // 5) * 2 = 10. A shift applied after the scale would give 10 and 5.
    EXPECT_NEAR(moved.left, 20 + 2 * plain.left, 2);
    EXPECT_NEAR(moved.top, 10 + 2 * plain.top, 2);
    EXPECT_NEAR(moved.right - moved.left, 2 * (plain.right - plain.left), 3);
}

// Records the glyph sprites the font renderer draws.
class GlyphSprites : public InertSpriteRenderer {
public:
    // Knows a single sprite, 16 wide and 20 high; the empty size for any other key is how the font
    // renderer learns that a sprite is lacking.
    SpriteSize spriteSize(std::string_view, std::string_view key) const override {
        return key == "EGG" ? SpriteSize{16, 20, 8, 10} : SpriteSize{};
    }
    void drawSprite(std::string_view, std::string_view key, double x, double y, SpritePlacement placement,
                    double width, double height, double) override {
        // The key is copied into a string, because the view is only good for the duration of the
        // call.
        draws.push_back({std::string(key), x, y, width, height});
        EXPECT_EQ(placement, SpritePlacement::TopLeft);
    }
    struct Draw {
        std::string key;
        double x, y, width, height;
    };
    std::vector<Draw> draws;
};

TEST_F(FontPicture, AMappedCharacterIsDrawnAsItsSpriteOnTheBaseline) {
    writeFont("FONT_EGG", "face = \"DejaVuSans.ttf\"\nsize = 14\nglyphSprites = { [\"^\"] = \"EGG\", "
                          "[\"*\"] = \"UNKNOWN\", }\n");
    load("FONT_EGG");
    // Without sprites to draw with, the characters stay text.
    const double caret = fonts->textWidth("^");
    fonts->drawText("1^", 10, 10, HAnchor::Left, VAnchor::Top);
    EXPECT_FALSE(ink().empty());

    GlyphSprites sprites;
    fonts->setGlyphSprites(&sprites);
    const double ascent = fonts->ascent();
    // The sprite is scaled to the height of the ascent and keeps its proportions: with an ascent
    // of 15 it would be 16 * 15 / 20 = 12 wide.
    const double eggWidth = 16.0 * ascent / 20;
    EXPECT_NEAR(fonts->textWidth("^"), eggWidth, 0.01);
    EXPECT_NE(fonts->textWidth("^"), caret);
    // A mixed line is the sum of its parts: the text pieces by the face, the sprite by its scaled
    // width.
    EXPECT_NEAR(fonts->textWidth("1^1"), 2 * fonts->textWidth("1") + eggWidth, 0.01);
    // A sprite the sheets lack leaves its character as text.
    EXPECT_EQ(fonts->textWidth("*"), fonts->textWidth("x*") - fonts->textWidth("x"));

    clear();
    fonts->drawText("1^1", 100, 10, HAnchor::Right, VAnchor::Top);
    ASSERT_EQ(sprites.draws.size(), 1u);
    const GlyphSprites::Draw& egg = sprites.draws[0];
    EXPECT_EQ(egg.key, "EGG");
    // Anchored on the right, the line begins at 100 minus its whole width, and the sprite follows
    // the first "1".
    EXPECT_NEAR(egg.x, 100 - fonts->textWidth("1^1") + fonts->textWidth("1"), 0.01);
    EXPECT_NEAR(egg.height, ascent, 0.01);
    // Its foot on the baseline: the line's top plus the ascent.
    EXPECT_NEAR(egg.y + egg.height, 10 + ascent, 0.01);
    // The sprite recorder paints nothing, so the ink here is only that of the two digits.
    const Ink digits = ink();
    ASSERT_FALSE(digits.empty());
    EXPECT_LT(digits.left, egg.x) << "the text on either side is still drawn";
    EXPECT_GT(digits.right, egg.x + egg.width);
}

TEST_F(FontPicture, FontsThatCannotLoadAreLoggedAndDrawNothing) {
    // Each row spoils one thing: the file, the syntax, the face, the size, the colour or the
    // sprite map. FONT_FACE_PATH is refused although its path leads to a real face, because a face
    // must be a plain name. In the last two rows a sprite's key is two characters long, or is left
    // out.
    const struct {
        const char* name;
        const char* description; // null: no file
    } cases[] = {
        {"FONT_MISSING", nullptr},
        {"FONT_BROKEN", "face = \"DejaVuSans.ttf\"\nsize = \n"},
        {"FONT_NO_FACE", "face = \"Absent.ttf\"\nsize = 14\n"},
        {"FONT_FACE_PATH", "face = \"../fonts/DejaVuSans.ttf\"\nsize = 14\n"},
        {"FONT_NOT_A_FACE", "face = \"FONT_NOT_A_FACE.dat\"\nsize = 14\n"},
        {"FONT_NO_SIZE", "face = \"DejaVuSans.ttf\"\n"},
        {"FONT_BAD_COLOUR", "face = \"DejaVuSans.ttf\"\nsize = 14\ncolor = \"white\"\n"},
        {"FONT_BAD_GLYPH", "face = \"DejaVuSans.ttf\"\nsize = 14\nglyphSprites = { ab = \"EGG\", }\n"},
        {"FONT_GLYPH_LIST", "face = \"DejaVuSans.ttf\"\nsize = 14\nglyphSprites = { \"EGG\", }\n"},
    };
    for (const auto& c : cases) {
        logLines.clear();
        if (c.description) {
            writeFont(c.name, c.description);
        }
        // The face file check sees the description itself beside it for FONT_NOT_A_FACE.
        if (std::string(c.name) == "FONT_NOT_A_FACE") {
            // With a file of that name in the face folder, the load fails because the content is
            // no font, not because nothing was found.
            std::filesystem::copy_file(fontPath(c.name), folder / "fonts/FONT_NOT_A_FACE.dat");
        }
        EXPECT_FALSE(fonts->loadFont(fontPath(c.name))) << c.name;
        // One message for each failure, and it names the font.
        ASSERT_EQ(logLines.size(), 1u) << c.name;
        EXPECT_NE(logLines[0].find(c.name), std::string::npos) << logLines[0];
        EXPECT_FALSE(fonts->hasFont(c.name));
    }

    // Without a current font nothing is drawn and everything measures 0.
    // A font that never loaded is named once: by its load, or by the first attempt to use it.
    logLines.clear();
    fonts->setCurrentFont("FONT_MISSING");
    // Its failed load was logged above, so trying to use it adds nothing.
    EXPECT_TRUE(logLines.empty());
    fonts->setCurrentFont("FONT_NEVER_LOADED");
    fonts->setCurrentFont("FONT_NEVER_LOADED");
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("FONT_NEVER_LOADED"), std::string::npos);
    EXPECT_EQ(fonts->currentFont(), "");
    fonts->drawText("HHH", 10, 10, HAnchor::Left, VAnchor::Top);
    EXPECT_TRUE(ink().empty());
    EXPECT_EQ(fonts->textWidth("HHH"), 0);
    EXPECT_EQ(fonts->leading(), 0);
    EXPECT_EQ(fonts->wrap("a b", 10).width, 0);

    // An unknown name keeps the font that is current.
    load("FONT_BASIC");
    // This load failed earlier, so the name is as unknown as one never tried.
    fonts->setCurrentFont("FONT_NO_FACE");
    EXPECT_EQ(fonts->currentFont(), "FONT_BASIC");
    EXPECT_GT(fonts->textWidth("HHH"), 0);
}

TEST_F(FontPicture, SwitchingAmongFontsMeasuresWithTheOneSetAndItsLatestLoad) {
    writeFont("FONT_SMALL", "face = \"DejaVuSans.ttf\"\nsize = 8\n");
    writeFont("FONT_BIG", "face = \"DejaVuSans.ttf\"\nsize = 20\n");
    for (const char* name : {"FONT_SMALL", "FONT_BIG", "FONT_BASIC"}) {
        load(name);
    }
    // The width of the same text in each font, taken once as the reference for all the switching
    // below.
    std::map<std::string, double> width;
    for (const char* name : {"FONT_SMALL", "FONT_BIG", "FONT_BASIC"}) {
        fonts->setCurrentFont(name);
        width[name] = fonts->textWidth("HHH");
    }
    // The three widths must differ, or measuring with the wrong font would go unnoticed further
    // down.
    ASSERT_LT(width["FONT_SMALL"], width["FONT_BASIC"]);
    ASSERT_LT(width["FONT_BASIC"], width["FONT_BIG"]);
    // Back and forth between two, then to a third and back, as the HUD and the panels go.
    for (const char* name : {"FONT_SMALL", "FONT_BIG", "FONT_SMALL", "FONT_BIG", "FONT_BASIC", "FONT_BIG",
                             "FONT_BASIC", "FONT_SMALL", "FONT_SMALL", "FONT_BASIC"}) {
        fonts->setCurrentFont(name);
        EXPECT_EQ(fonts->currentFont(), name);
        // Exact equality, since the same font measures the same text; a width left over from the
        // font before would differ.
        EXPECT_EQ(fonts->textWidth("HHH"), width[name]) << name;
    }
    // A font loaded anew under a name in use is the one measured from then on, current or not.
    writeFont("FONT_BIG", "face = \"DejaVuSans.ttf\"\nsize = 8\n");
    ASSERT_TRUE(fonts->loadFont(fontPath("FONT_BIG")));
    fonts->setCurrentFont("FONT_BIG");
    // FONT_BIG was not current when it was loaded again. At size 8 it must now match FONT_SMALL,
    // which has the same face and size.
    EXPECT_EQ(fonts->textWidth("HHH"), width["FONT_SMALL"]);
    writeFont("FONT_BIG", "face = \"DejaVuSans.ttf\"\nsize = 14\n");
    ASSERT_TRUE(fonts->loadFont(fontPath("FONT_BIG")));
    // Loaded again while current, so the new size 14 counts without another setCurrentFont().
    EXPECT_EQ(fonts->textWidth("HHH"), width["FONT_BASIC"]);
    // Another font is current during the third load, so FONT_BIG is replaced while out of use and
    // then set again.
    fonts->setCurrentFont("FONT_SMALL");
    writeFont("FONT_BIG", "face = \"DejaVuSans.ttf\"\nsize = 20\n");
    ASSERT_TRUE(fonts->loadFont(fontPath("FONT_BIG")));
    fonts->setCurrentFont("FONT_BIG");
    EXPECT_EQ(fonts->textWidth("HHH"), width["FONT_BIG"]);
}

TEST_F(FontPicture, RenderedTextsAreKeptForAWhileOnly) {
    load("FONT_BASIC");
    // Every number is a different text, so each needs a picture of its own, and 300 of them are
    // enough to fill the cache.
    for (int i = 0; i < 300; ++i) {
        fonts->drawText(std::to_string(i), 10, 10, HAnchor::Left, VAnchor::Top);
    }
    EXPECT_EQ(fonts->cachedTextureCount(), SdlFontRenderer::kTextureCacheSize);
    fonts->drawText("0", 10, 10, HAnchor::Left, VAnchor::Top);
    // One more draw with the cache full leaves the count at its limit.
    EXPECT_EQ(fonts->cachedTextureCount(), SdlFontRenderer::kTextureCacheSize);
}

} // namespace
} // namespace nf
