// SdlFontRenderer: font descriptions, TTF faces per density, cached text textures, anchoring,
// measuring and wrapping.
#include "platform/sdl/sdl_font_renderer.h"

#include "base/data_file.h"
#include "base/finite.h"
#include "base/quoted.h"
#include "platform/common/atomic_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>
#include <utility>

namespace nf {

namespace {

// "fonts/hd/TITLE.dat" gives "fonts/hd"; a bare file name gives ".", so a "/" and a name can be
// added to it.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// "fonts/hd/TITLE.dat" gives "TITLE", the key in fonts_ and the name setCurrentFont() expects.
std::string fontName(std::string_view path) {
    if (auto slash = path.find_last_of('/'); slash != std::string_view::npos) {
        path.remove_prefix(slash + 1);
    }
    if (path.ends_with(".dat")) {
        path.remove_suffix(4);
    }
    return std::string(path);
}

// Keeps empty lines: "a\n\nb" gives "a", "" and "b", and an empty text gives one empty line. The
// views point into the text, which must outlive them.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            return lines;
        }
        start = end + 1;
    }
}

// '\r' counts as blank, so wrap() drops it from texts with "\r\n" endings; '\n' is missing because
// splitLines() has already taken it out.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// A colour written { r, g, b } or { r, g, b, a } (0-255); none when it is something else.
std::optional<SDL_Color> readColour(const DataValue& value, SDL_Color fallback) {
    // An absent colour takes the default, while a malformed one returns none and makes loadFont()
    // refuse the font.
    if (value.isNil()) {
        return fallback;
    }
    const DataTable* table = value.asTable();
    if (!table || table->list().size() < 3 || table->list().size() > 4) {
        return std::nullopt;
    }
    // Alpha starts at 255, so a colour with three entries is opaque.
    Uint8 channels[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < table->list().size(); ++i) {
        const std::optional<double> n = finiteNumber(table->list()[i]);
        if (!n) {
            return std::nullopt;
        }
        // Clamped before the cast, which would otherwise wrap: 300 becomes 255 and -5 becomes 0.
        channels[i] = static_cast<Uint8>(std::lround(std::clamp(*n, 0.0, 255.0)));
    }
    return SDL_Color{channels[0], channels[1], channels[2], channels[3]};
}

} // namespace

void SdlFontRenderer::TtfCloser::operator()(TTF_Font* font) const {
    TTF_CloseFont(font);
}

SdlFontRenderer::SdlFontRenderer(SDL_Renderer* renderer, TransformSource transform, Log log)
    : renderer_(renderer), transform_(std::move(transform)), log_(std::move(log)) {
    // SDL_ttf counts its starts, so the result is kept and the destructor quits just when this
    // start succeeded.
    ttfStarted_ = TTF_Init() == 0;
    if (!ttfStarted_) {
        logLine(std::string("fonts: cannot start SDL_ttf (") + TTF_GetError() + "); texts are not drawn");
    }
}

// Both the transform lambda and glyphSprites_ refer to the sprite renderer itself, so it must
// outlive this object.
SdlFontRenderer::SdlFontRenderer(SDL_Renderer* renderer, SpriteRenderer& sprites, Log log)
    : SdlFontRenderer(
          renderer, [&sprites] { return sprites.transform(); }, std::move(log)) {
    glyphSprites_ = &sprites;
}

// Faces must close before TTF_Quit, hence the explicit clear: left to the member destructors they
// would close after it. The textures belong to the SDL renderer, which must still exist here.
SdlFontRenderer::~SdlFontRenderer() {
    for (CachedText& cached : cache_) {
        SDL_DestroyTexture(cached.texture);
    }
    fonts_.clear();
    if (ttfStarted_) {
        TTF_Quit();
    }
}

void SdlFontRenderer::logLine(const std::string& line) const {
    if (log_) {
        log_(line);
    }
}

// Device pixels per logical unit. With unequal scales the larger wins, so 2 by 1.5 gives 2 and
// text is shrunk on one axis, not enlarged. No renderer or an unusable scale gives 1.
double SdlFontRenderer::density() const {
    if (!renderer_) {
        return 1;
    }
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    const double d = std::max(sx, sy);
    return std::isfinite(d) && d > 0 ? d : 1;
}

// Opens the faces for one density, keeping the old ones until every new one is ready; a failure
// leaves the font as it was. Size 20 at density 1.5 opens at 30 pixels.
bool SdlFontRenderer::openAt(Font& font, double density, const std::string& name) const {
    // An exact comparison is enough, since openedDensity is a copy of the value passed in earlier.
    if (font.inner && font.openedDensity == density) {
        return true;
    }
    if (!ttfStarted_) {
        return false;
    }
    const int pixels = std::max(1, static_cast<int>(std::lround(font.size * density)));
    TtfFont inner(TTF_OpenFont(font.facePath.c_str(), pixels));
    if (!inner) {
        logLine("font " + name + ": cannot open face " + font.facePath + " (" + TTF_GetError() + ")");
        return false;
    }
    // Any outline above 0 gets at least one pixel, so a thin one does not round away at a low
    // density.
    const int outlinePixels =
        font.outline > 0 ? std::max(1, static_cast<int>(std::lround(font.outline * density))) : 0;
    // The outline width is a setting of the face itself, so fill and outline need a face each.
    // Measurements come from the inner face, which is why the other methods add outlinePixels
    // themselves.
    TtfFont outer;
    if (outlinePixels > 0) {
        outer.reset(TTF_OpenFont(font.facePath.c_str(), pixels));
        if (!outer) {
            logLine("font " + name + ": cannot open face " + font.facePath + " (" + TTF_GetError() + ")");
            return false;
        }
        TTF_SetFontOutline(outer.get(), outlinePixels);
    }
    font.inner = std::move(inner);
    font.outer = std::move(outer);
    font.outlinePixels = outlinePixels;
    font.openedDensity = density;
    return true;
}

// Fills a fresh Font and puts it in fonts_ after every check has passed and its face has opened,
// so a refused reload leaves an earlier font of that name in use.
bool SdlFontRenderer::loadFont(const std::string& path) {
    const std::string name = fontName(path);
    auto refuse = [&](const std::string& why) {
        logLine("font " + name + ": " + why + "; not loaded");
        // Named once: making it current later keeps the current font without another line.
        reportedNames_.insert(name);
        return false;
    };
    FileText file = readWholeFile(path);
    if (file.status == FileReadStatus::Missing) {
        return refuse(path + " is missing");
    }
    if (file.status == FileReadStatus::Failed) {
        return refuse("cannot read " + path + ": " + file.error);
    }
    Result<DataValue> description = readDataFile(file.text, path);
    if (!description) {
        return refuse(description.error);
    }
    const DataValue& top = *description.value;

    auto font = std::make_unique<Font>();
    const std::string* face = top["face"].string();
    // The name is joined to folder paths below, so it has to be a plain file name that cannot lead
    // elsewhere.
    if (!face || !isCheckedName(*face)) {
        return refuse(path + ": face " +
                      (face ? inQuotes(*face) + " is not a plain file name" : "is missing"));
    }
    auto size = top["size"].number();
    if (!size || !std::isfinite(*size) || *size <= 0 || *size > 1000) {
        return refuse(path + ": size must be a number above 0");
    }
    font->size = *size;
    // A missing outline means 0, but one that is present and not a number is refused.
    auto outline = top["outline"].isNil() ? std::optional<double>(0) : top["outline"].number();
    if (!outline || !std::isfinite(*outline) || *outline < 0 || *outline > 100) {
        return refuse(path + ": outline must be a number, 0 or more");
    }
    font->outline = *outline;
    auto colour = readColour(top["color"], font->color);
    auto outlineColour = readColour(top["outlineColor"], font->outlineColor);
    if (!colour || !outlineColour) {
        return refuse(path + ": colours are written { r, g, b } with 0-255");
    }
    font->color = *colour;
    font->outlineColor = *outlineColour;
    const DataValue& glyphs = top["glyphSprites"];
    if (!glyphs.isNil()) {
        const DataTable* table = glyphs.asTable();
        // Positional entries have no character to stand for, so a table holding any is refused.
        if (!table || !table->list().empty()) {
            return refuse(path + ": glyphSprites maps characters to sprite keys, { [\"^\"] = \"KEY\" }");
        }
        for (const auto& [character, sprite] : table->named()) {
            const std::string* key = sprite.string();
            // Size 1 means one byte, because pieces() compares byte by byte. A character outside
            // ASCII takes several bytes in UTF-8 and is refused.
            if (character.size() != 1 || !key || key->empty()) {
                return refuse(path + ": glyphSprites entry \"" + character +
                              "\" must be one character naming a sprite key");
            }
            font->glyphSprites[character[0]] = *key;
        }
    }

    // Faces are shared by every profile: they sit in the folder above the profile folders.
    const std::string beside = folderOf(path);
    std::error_code ec;
    // For "fonts/hd/TITLE.dat" this looks in "fonts" first and then in "fonts/hd"; the first hit
    // wins.
    for (const std::string& folder : {folderOf(beside), beside}) {
        if (std::filesystem::is_regular_file(folder + "/" + *face, ec)) {
            font->facePath = folder + "/" + *face;
            break;
        }
    }
    if (font->facePath.empty()) {
        return refuse("face " + *face + " is in neither " + folderOf(beside) + " nor " + beside);
    }
    // Opened now, so that a bad face shows at load and not at the first draw. openAt() has logged
    // the reason, so only the name is noted here.
    if (!openAt(*font, density(), name)) {
        reportedNames_.insert(name);
        return false;
    }
    // Cached textures are found by font name, so those of a replaced font would go on being drawn.
    dropTextures(name);
    // Replacing an entry destroys the old Font, so the raw pointers to it, current or previous,
    // are set to the new one below.
    Font* loaded = fonts_.insert_or_assign(name, std::move(font)).first->second.get();
    if (name == current_) {
        currentFont_ = loaded;
    }
    if (name == previous_) {
        previousFont_ = loaded;
    }
    return true;
}

// Remembers the last two fonts, so a caller alternating between them swaps names and pointers
// without a map search or a string copy. An unknown name changes nothing.
void SdlFontRenderer::setCurrentFont(std::string_view name) {
    // The HUD sets its fonts every frame; a font once loaded stays until the renderer goes.
    if (currentFont_ && name == current_) {
        return;
    }
    if (previousFont_ && name == previous_) {
        std::swap(current_, previous_);
        std::swap(currentFont_, previousFont_);
        return;
    }
    if (auto it = fonts_.find(name); it != fonts_.end()) {
        // Moves the current name into previous_; the name left in current_ is overwritten two
        // lines down.
        std::swap(current_, previous_);
        previousFont_ = currentFont_;
        current_.assign(name);
        currentFont_ = it->second.get();
        return;
    }
    // insert() reports true just the first time, so a missing font asked for every frame is logged
    // once.
    if (reportedNames_.insert(std::string(name)).second) {
        logLine("font " + std::string(name) + " is not loaded; keeping " +
                (current_.empty() ? std::string("no font") : current_));
    }
}

// The way in for measuring and drawing: it brings the faces to the present density first. Null
// means no font is current or its face never opened.
SdlFontRenderer::Font* SdlFontRenderer::currentReady() const {
    if (!currentFont_) {
        return nullptr;
    }
    Font& font = *currentFont_;
    // After a resize the faces are opened anew for the new density; should that fail, the
    // font goes on at the density it has.
    openAt(font, density(), current_);
    return font.inner ? &font : nullptr;
}

// In device pixels, with the outline on both sides: a 40 pixel line with a 2 pixel outline is 44.
// The copy supplies the terminator SDL_ttf needs. A failed measurement counts as 0.
int SdlFontRenderer::pixelWidth(const Font& font, std::string_view line) const {
    if (line.empty()) {
        return 0;
    }
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font.inner.get(), std::string(line).c_str(), &w, &h) != 0) {
        return 0;
    }
    return w + 2 * font.outlinePixels;
}

std::optional<SpriteSize> SdlFontRenderer::glyphSize(const Font& font, const std::string& sprite) const {
    if (!glyphSprites_) {
        return std::nullopt;
    }
    const SpriteSize size = glyphSprites_->spriteSize("", sprite);
    // Written as "not above 0" so that NaN is turned down too.
    if (!(size.width > 0) || !(size.height > 0)) {
        return std::nullopt;
    }
    // As tall as the font rises above the baseline.
    const double height = TTF_FontAscent(font.inner.get()) / font.openedDensity;
    // Width follows in proportion: a 60 by 30 sprite in a font with an ascent of 20 becomes 40 by
    // 20.
    return SpriteSize{size.width * height / size.height, height, 0, 0};
}

// Cuts a line into text runs and sprites, left to right: with '^' mapped, "A^B" gives "A", the
// sprite and "B". The pieces point into the line and the font's glyphSprites, so both must stay
// unchanged while they are used.
std::vector<SdlFontRenderer::Piece> SdlFontRenderer::pieces(const Font& font, std::string_view line) const {
    std::vector<Piece> out;
    std::size_t runStart = 0;
    auto closeRun = [&](std::size_t end) {
        if (end > runStart) {
            const std::string_view run = line.substr(runStart, end - runStart);
            out.push_back({run, nullptr, pixelWidth(font, run) / font.openedDensity});
        }
    };
    for (std::size_t i = 0; i < line.size() && !font.glyphSprites.empty(); ++i) {
        auto glyph = font.glyphSprites.find(line[i]);
        if (glyph == font.glyphSprites.end()) {
            continue;
        }
        const std::optional<SpriteSize> size = glyphSize(font, glyph->second);
        // Without a usable sprite the character stays in the run and is drawn from the face.
        if (!size) {
            continue;
        }
        closeRun(i);
        // The sprite gets the same outline margin on both sides as a text run, so it does not
        // touch its neighbours' outlines.
        out.push_back(
            {line.substr(i, 1), &glyph->second, size->width + 2.0 * font.outlinePixels / font.openedDensity});
        runStart = i + 1;
    }
    closeRun(line.size());
    return out;
}

double SdlFontRenderer::lineWidth(const Font& font, std::string_view line) const {
    // Fonts without sprites skip the cutting; the line is a single run anyway.
    if (font.glyphSprites.empty()) {
        return pixelWidth(font, line) / font.openedDensity;
    }
    double width = 0;
    for (const Piece& piece : pieces(font, line)) {
        width += piece.width;
    }
    return width;
}

// The widest line counts, in logical units. Without a ready font the width is 0.
double SdlFontRenderer::textWidth(std::string_view text) const {
    const Font* font = currentReady();
    if (!font) {
        return 0;
    }
    double widest = 0;
    for (std::string_view line : splitLines(text)) {
        widest = std::max(widest, lineWidth(*font, line));
    }
    return widest;
}

double SdlFontRenderer::ascent() const {
    const Font* font = currentReady();
    return font ? (TTF_FontAscent(font->inner.get()) + font->outlinePixels) / font->openedDensity : 0;
}

double SdlFontRenderer::descent() const {
    const Font* font = currentReady();
    // SDL_ttf gives the descent as a negative number below the baseline; the sign is turned to
    // make a distance.
    return font ? (-TTF_FontDescent(font->inner.get()) + font->outlinePixels) / font->openedDensity : 0;
}

double SdlFontRenderer::leading() const {
    const Font* font = currentReady();
    if (!font) {
        return 0;
    }
    // Outlined lines keep clear of each other: never less than a line's full height.
    const int extent =
        TTF_FontAscent(font->inner.get()) - TTF_FontDescent(font->inner.get()) + 2 * font->outlinePixels;
    // With ascent 20, descent -5 and a 2 pixel outline the extent is 29, which beats a line skip
    // of 27.
    return std::max(TTF_FontLineSkip(font->inner.get()), extent) / font->openedDensity;
}

// Fills each line greedily, measuring the whole candidate line with textWidth() so that kerning
// and sprites count. Runs of blanks become one space. A word wider than the limit is not broken
// and gets a line to itself.
WrappedText SdlFontRenderer::wrap(std::string_view text, double width) const {
    WrappedText wrapped;
    if (text.empty()) {
        return wrapped;
    }
    for (std::string_view paragraph : splitLines(text)) {
        std::string line;
        std::size_t at = 0;
        while (at < paragraph.size()) {
            while (at < paragraph.size() && isBlank(paragraph[at])) {
                ++at;
            }
            std::size_t end = at;
            while (end < paragraph.size() && !isBlank(paragraph[end])) {
                ++end;
            }
            // Just blanks were left, so the paragraph has no further word.
            if (end == at) {
                break;
            }
            const std::string_view word = paragraph.substr(at, end - at);
            at = end;
            if (line.empty()) {
                line = word;
                continue;
            }
            std::string longer = line + " ";
            longer += word;
            if (textWidth(longer) <= width) {
                line = std::move(longer);
            } else {
                wrapped.lines.push_back(std::move(line));
                line = word;
            }
        }
        // Pushed even when empty, which keeps blank lines of the source text.
        wrapped.lines.push_back(std::move(line));
    }
    // The result's width is that of the widest line made, which can be below the limit or, with
    // one long word, above it.
    for (const std::string& line : wrapped.lines) {
        wrapped.width = std::max(wrapped.width, textWidth(line));
    }
    return wrapped;
}

void SdlFontRenderer::dropTextures(std::string_view fontName) {
    for (auto it = cache_.begin(); it != cache_.end();) {
        // A key starts with the font name up to the first '\0', so "TITLE" does not match the
        // textures of "TITLE2".
        if (std::string_view(it->key).substr(0, it->key.find('\0')) == fontName) {
            SDL_DestroyTexture(it->texture);
            // Must come before the list erase, which destroys the key it reads.
            cacheIndex_.erase(it->key);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

// Returns the line's texture from a cache ordered by last use, making it on a miss. The density is
// part of the key, so after a resize lines are rendered anew and the old textures age out. The
// pointer holds until the entry is evicted or dropped.
const SdlFontRenderer::CachedText* SdlFontRenderer::texture(const Font& font, const std::string& name,
                                                            std::string_view line) {
    std::string key = name;
    key += '\0';
    key += std::to_string(font.openedDensity);
    key += '\0';
    key += line;
    if (auto hit = cacheIndex_.find(key); hit != cacheIndex_.end()) {
        // Splicing moves the entry to the front without invalidating the iterators kept in
        // cacheIndex_.
        cache_.splice(cache_.begin(), cache_, hit->second);
        return &*hit->second;
    }
    const std::string text(line);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font.inner.get(), text.c_str(), font.color);
    if (!surface) {
        return nullptr;
    }
    if (font.outer) {
        SDL_Surface* outer = TTF_RenderUTF8_Blended(font.outer.get(), text.c_str(), font.outlineColor);
        // Should the outline fail to render, the plain fill is used.
        if (outer) {
            // The fill is blended over the outline; a plain copy would overwrite the outline with
            // the fill's transparent pixels. Outlined glyphs reach outlinePixels further on each
            // side, hence the offset.
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
            SDL_Rect at{font.outlinePixels, font.outlinePixels, surface->w, surface->h};
            SDL_BlitSurface(surface, nullptr, outer, &at);
            SDL_FreeSurface(surface);
            surface = outer;
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    const int width = surface->w, height = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    cache_.push_front(CachedText{key, texture, width, height});
    cacheIndex_.emplace(std::move(key), cache_.begin());
    // Evicts from the back, where the entries unused for longest are. The index entry goes before
    // the node that holds its key.
    while (cache_.size() > kTextureCacheSize) {
        SDL_DestroyTexture(cache_.back().texture);
        cacheIndex_.erase(cache_.back().key);
        cache_.pop_back();
    }
    return &cache_.front();
}

// Places the block by its vertical anchor, then each line by its horizontal one, and draws it
// piece by piece. Positions stay in logical units until drawRun applies the transform.
void SdlFontRenderer::drawText(std::string_view text, double x, double y, HAnchor h, VAnchor v) {
    if (!renderer_ || !drawing_ || text.empty() || !std::isfinite(x) || !std::isfinite(y)) {
        return;
    }
    Font* font = currentReady();
    if (!font) {
        return;
    }
    const double d = font->openedDensity;
    const std::vector<std::string_view> lines = splitLines(text);
    const double lineStep = leading();
    const double lineHeight = (TTF_FontHeight(font->inner.get()) + 2 * font->outlinePixels) / d;
    // The last line adds its height, not a step: three lines with a step of 20 and a height of 18
    // make 58.
    const double blockHeight = (static_cast<double>(lines.size()) - 1) * lineStep + lineHeight;
    double top = y;
    switch (v) {
    case VAnchor::Top:
        break;
    case VAnchor::VCenter:
        top = y - blockHeight / 2;
        break;
    case VAnchor::Bottom:
        top = y - blockHeight;
        break;
    case VAnchor::Baseline:
        // y is the first line's baseline. ascent() includes the outline, as the texture does.
        top = y - ascent();
        break;
    }

    const DrawTransform t = transform_ ? transform_() : DrawTransform{};
    double pivotLeft = x, pivotTop = top;
    // A run of text with its top-left at (left, lineTop); the block turns as one about the pivot,
    // measured from the first line's top-left.
    auto drawRun = [&](const CachedText& cached, double left, double lineTop) {
        const double width = cached.width / d;
        const double height = cached.height / d;
        // The item's top-left and size on the logical screen; a negative scale mirrors.
        double dx = (left + t.tx) * t.sx, dy = (lineTop + t.ty) * t.sy;
        double dw = width * t.sx, dh = height * t.sy;
        int flip = SDL_FLIP_NONE;
        // SDL wants a positive size, so a negative one moves the corner and sets the flip: dx -10
        // with dw -30 becomes dx -40 with dw 30.
        if (dw < 0) {
            dx += dw, dw = -dw, flip |= SDL_FLIP_HORIZONTAL;
        }
        if (dh < 0) {
            dy += dh, dh = -dh, flip |= SDL_FLIP_VERTICAL;
        }
        if (!std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(dw) || !std::isfinite(dh) || dw == 0 ||
            dh == 0) {
            return;
        }
        const SDL_FRect target{static_cast<float>(dx), static_cast<float>(dy), static_cast<float>(dw),
                               static_cast<float>(dh)};
        const SDL_FPoint centre{static_cast<float>((pivotLeft + t.pivotX - left) * std::abs(t.sx)),
                                static_cast<float>((pivotTop + t.pivotY - lineTop) * std::abs(t.sy))};
        const double degrees = t.rotation * 180 / std::numbers::pi;
        SDL_RenderCopyExF(renderer_, cached.texture, nullptr, &target, std::isfinite(degrees) ? degrees : 0,
                          &centre, static_cast<SDL_RendererFlip>(flip));
    };
    const double outline = font->outlinePixels / d;
    // Distance from a line's top to its baseline, used to stand sprites on it.
    const double baseline = outline + TTF_FontAscent(font->inner.get()) / d;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) {
            continue;
        }
        // Cut once, for both the total width that alignment needs and the drawing below.
        const std::vector<Piece> parts = pieces(*font, lines[i]);
        double width = 0;
        for (const Piece& piece : parts) {
            width += piece.width;
        }
        double left = x;
        if (h == HAnchor::HCenter) {
            left = x - width / 2;
        } else if (h == HAnchor::Right) {
            left = x - width;
        }
        const double lineTop = top + static_cast<double>(i) * lineStep;
        // Later lines may start elsewhere when centred or right-aligned, so the first sets the
        // pivot. If it is empty, the pivot stays at x.
        if (i == 0) {
            pivotLeft = left;
        }
        for (const Piece& piece : parts) {
            if (piece.sprite) {
                // pieces() sets a sprite just when glyphSize() gave a size for it, so the size is
                // present here too.
                const std::optional<SpriteSize> size = glyphSize(*font, *piece.sprite);
                glyphSprites_->drawSprite("", *piece.sprite, left + outline,
                                          lineTop + baseline - size->height, SpritePlacement::TopLeft,
                                          size->width, size->height);
            } else if (const CachedText* cached = texture(*font, current_, piece.text)) {
                // A texture that could not be made draws nothing, but the piece still takes up its
                // width.
                drawRun(*cached, left, lineTop);
            }
            left += piece.width;
        }
    }
}

} // namespace nf
