// SdlSpriteRenderer: shapes and sprites as SDL geometry, through the one drawing transform.
#include "platform/sdl/sdl_sprite_renderer.h"

#include "base/finite.h"

#include <algorithm>
#include <climits>
#include <cmath>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Draws rectangles, lines, sprites and composites into an SDL renderer, taking logical coordinates
// through one transform to output points. Most shapes end as SDL geometry or fills. On the
// software renderer, sprites with a rotation step are instead drawn from a cache of pictures
// already turned, and where AVX2 is present these pictures and large translucent fills are blended
// here, on pixels read out of the renderer and held. Held pixels are newer than the renderer's
// own, so they have to be written back before SDL draws, the clip changes or the frame begins.
// Between beginGroup and endGroup they stay held from one draw to the next.
#define NF_WIDE_BLEND 1
#endif

namespace nf {

namespace {

Uint8 unitToByte(double v) {
    // Written as a negated test so that NaN gives 0 as well. Otherwise 0.5 becomes 128, and
    // anything above 1 becomes 255.
    if (!(v > 0)) {
        return 0;
    }
    return static_cast<Uint8>(std::lround(std::min(v, 1.0) * 255));
}

Uint8 clampByte(int v) {
    return static_cast<Uint8>(std::clamp(v, 0, 255));
}

// Asked of points after the transform, because a large but finite double can become infinite as a
// float.
bool finite(const SDL_FPoint* points, int count) {
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) {
            return false;
        }
    }
    return true;
}

SDL_Vertex vertex(SDL_FPoint p, SDL_Color c, SDL_FPoint uv = {0, 0}) {
    return SDL_Vertex{p, c, uv};
}

// Keeps the part of a convex polygon with low <= x <= high (or y, when not alongX).
void clipToSlab(std::vector<SDL_FPoint>& polygon, bool alongX, float low, float high) {
    // Clips against one line: each corner inside is kept, and each edge that crosses the line adds
    // its crossing point. An empty polygon stays empty, as the loop then never runs.
    auto clip = [&](float limit, bool keepAbove) {
        std::vector<SDL_FPoint> kept;
        const std::size_t n = polygon.size();
        for (std::size_t i = 0; i < n; ++i) {
            const SDL_FPoint a = polygon[i];
            const SDL_FPoint b = polygon[(i + 1) % n];
            const float va = alongX ? a.x : a.y;
            const float vb = alongX ? b.x : b.y;
            const bool aIn = keepAbove ? va >= limit : va <= limit;
            const bool bIn = keepAbove ? vb >= limit : vb <= limit;
            if (aIn) {
                kept.push_back(a);
            }
            if (aIn != bIn) {
                // Exactly one end is inside, so va and vb differ and the division is defined. An
                // edge from (0, 0) to (40, 20) cut at x = 16 has t = 0.4 and crosses at (16, 8).
                const float t = (limit - va) / (vb - va);
                SDL_FPoint cut{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
                (alongX ? cut.x : cut.y) = limit;
                // The cut coordinate was set to the limit itself rather than left to rounding, so
                // two neighbouring slabs meet on exactly the same seam.
                kept.push_back(cut);
            }
        }
        polygon = std::move(kept);
    };
    clip(low, true);
    clip(high, false);
}

#if defined(NF_WIDE_BLEND)
// Two 16-byte rows of a table side by side.
__attribute__((target("avx2"))) inline __m256i bothOf(const __m128i* rows, int low, int high) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(rows + low)), _mm_loadu_si128(rows + high),
                                   1);
}

// Four output pixels, weighed across (16 bits a channel), blended onto the four under them as
// SDL blends: a clear pixel leaves what is under it, an opaque one replaces it whole, any other
// is weighed with SDL's own rounding.
__attribute__((target("avx2"))) inline __m128i blendOver(__m256i top, __m128i underBytes) {
    const __m256i full = _mm256_set1_epi16(255);
    // A pixel's four lanes run blue, green, red, alpha. Setting 255 in the alpha lane makes the
    // alpha weigh itself by 255 while the colours are weighed by the alpha.
    const __m256i alphaLanes = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    const __m256i under = _mm256_cvtepu8_epi16(underBytes);
    // Copies each pixel's alpha, its fourth lane, into all four of its lanes, so one multiply
    // weighs the whole pixel.
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(top, 0xff), 0xff);
    // With alpha 128, colour 200 over 100 gives (200 * 128 >> 8) + (100 * 127 >> 8) = 100 + 49 =
    // 149. The xor with 255 is 255 - alpha, and the products, at most 65025, fit an unsigned
    // 16-bit lane.
    const __m256i mixed =
        _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(top, _mm256_or_si256(alpha, alphaLanes)), 8),
                         _mm256_srli_epi16(_mm256_mullo_epi16(under, _mm256_xor_si256(alpha, full)), 8));
    // The shift by 8 falls short at the ends: at full alpha 200 would come out as 200 * 255 >> 8 =
    // 199. Opaque and clear pixels are therefore picked out and taken unchanged.
    const __m256i shown = _mm256_blendv_epi8(mixed, top, _mm256_cmpeq_epi16(alpha, full));
    const __m256i blended = _mm256_blendv_epi8(shown, under, _mm256_cmpeq_epi16(alpha, _mm256_setzero_si256()));
    // Packing works within each 128-bit half, which leaves the four pixels in quarters 0 and 2;
    // the permute brings those two together in the low half.
    return _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi16(blended, blended), 0x08));
}

// x / 255 rounded down, as (x + 1 + (x >> 8)) >> 8: exact for the products of two bytes.
__attribute__((target("avx2"))) inline __m256i byteQuotient(__m256i x) {
    // 254 gives 255 >> 8 = 0 and 255 gives 256 >> 8 = 1. The largest product, 65025, sums to
    // 65280, which still fits 16 bits.
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), _mm256_set1_epi16(1)),
                             8);
}

// The same four pixels under an opacity below 255, as SDL blends a faded picture: the alpha is
// faded, the colour weighed by it, both rounded down at each step.
__attribute__((target("avx2"))) inline __m128i blendFaded(__m256i top, __m128i underBytes, __m256i opacity) {
    const __m256i full = _mm256_set1_epi16(255);
    const __m256i alphaLanes = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
    const __m256i under = _mm256_cvtepu8_epi16(underBytes);
    // With alpha 200 and opacity 128 the faded alpha is 25600 / 255 = 100. Colour 90 then adds 35,
    // and 60 beneath it adds 60 * 155 / 255 = 36, for 71 in all.
    const __m256i alpha = byteQuotient(
        _mm256_mullo_epi16(_mm256_shufflehi_epi16(_mm256_shufflelo_epi16(top, 0xff), 0xff), opacity));
    // The alpha lane takes the faded alpha itself; weighing it like the colours would multiply it
    // by itself.
    const __m256i weighed = _mm256_blendv_epi8(byteQuotient(_mm256_mullo_epi16(top, alpha)), alpha, alphaLanes);
    const __m256i blended =
        _mm256_add_epi16(weighed, byteQuotient(_mm256_mullo_epi16(under, _mm256_sub_epi16(full, alpha))));
    return _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi16(blended, blended), 0x08));
}

// Two output pixels weighed across: each takes its source pixel and the next (side by side in
// `pairs`) by its weights, in 128ths squared.
__attribute__((target("avx2"))) inline __m256i across(const __m128i* pairs, int source, int nextSource,
                                                      __m256i weights) {
    // Each 32-bit sum is one channel of a source pixel and of its right neighbour, times their
    // weights. Both the column and the row weights add up to 128, so the total is scaled by 128 *
    // 128, and shifting by 14 removes that.
    return _mm256_srli_epi32(_mm256_madd_epi16(bothOf(pairs, source, nextSource), weights), 14);
}

// One output row of SDL's linear stretch of a picture, blended onto `out` as SDL blends, four
// pixels at a time. `upper` and `lower` are the two source rows, the lower weighted by
// `lowerWeight` 128ths; output pixel x takes source pixels index[x] and index[x] + 1, weighed
// by weights[8x..8x+7]; `pairs` is room for a row of source pixels side by side. Faded, the
// picture is blended under `opacity`.
template <bool Faded>
__attribute__((target("avx2"))) void blendRow(const Uint32* upper, const Uint32* lower, int lowerWeight,
                                              const int* index, const Sint16* weights, __m128i* pairs,
                                              Uint32* out, int from, int to, Uint8 opacity) {
    const __m256i fade = _mm256_set1_epi16(opacity);
    // Down the columns first, as SDL does: two source rows weighted into one, unrounded, each
    // source pixel beside the next for the weighing across.
    const __m128i zero = _mm_setzero_si128();
    // The two weights add up to 128, so a weighted channel is at most 255 * 128 = 32640. That
    // stays within a signed 16-bit lane, which the signed multiply in across relies on.
    const __m128i upperWeight = _mm_set1_epi16(static_cast<Sint16>(128 - lowerWeight));
    const __m128i lowerWeights = _mm_set1_epi16(static_cast<Sint16>(lowerWeight));
    // Only the source pixels this run of output needs are prepared, which relies on the index
    // never falling from left to right. Each step loads two pixels, x and x + 1, so an index may
    // be at most the width less 2; linearTap keeps to that.
    for (int x = index[from]; x <= index[to - 1]; ++x) {
        const __m128i both = _mm_add_epi16(
            _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper + x)), zero),
                            upperWeight),
            _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(lower + x)), zero),
                            lowerWeights));
        // Interleaves the pixel with its right neighbour channel by channel (blue, next blue,
        // green, next green and so on), the order in which the weights are stored.
        _mm_storeu_si128(pairs + x, _mm_unpacklo_epi16(both, _mm_srli_si128(both, 8)));
    }
    // Eight 16-bit weights fill one 16-byte row, so row x holds the weights of output pixel x.
    const auto* weightRows = reinterpret_cast<const __m128i*>(weights);
    int x = from;
    for (; x + 4 <= to; x += 4) {
        // Pixels 0 and 1 in one, 2 and 3 in the other: packed together they come out as 0, 2,
        // 1, 3, put in order by one shuffle.
        const __m256i first = across(pairs, index[x], index[x + 1],
                                     _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weightRows + x)));
        const __m256i second = across(pairs, index[x + 2], index[x + 3],
                                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weightRows + x + 2)));
        const __m256i top = _mm256_permute4x64_epi64(_mm256_packs_epi32(first, second), 0xd8);
        const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         Faded ? blendFaded(top, under, fade) : blendOver(top, under));
    }
    if (x < to) {
        // The last pixels of a row: the lanes past its end repeat its last pixel, unwritten.
        const int last = to - 1;
        // With three pixels left these are x, x + 1, x + 2 and x + 2 again, so no index or weight
        // is read past the run.
        const int at[4] = {x, std::min(x + 1, last), std::min(x + 2, last), std::min(x + 3, last)};
        // Pairing 0 with 2 and 1 with 3 makes the pack below come out in order by itself, so this
        // path needs no permute, unlike the loop above.
        const __m256i even = across(pairs, index[at[0]], index[at[2]], bothOf(weightRows, at[0], at[2]));
        const __m256i odd = across(pairs, index[at[1]], index[at[3]], bothOf(weightRows, at[1], at[3]));
        // Lane 0 is always written, since x < to. The masked load and store leave memory beyond
        // the run untouched, where the row or the locked buffer may already have ended.
        const __m128i mask = _mm_set_epi32(x + 3 <= last ? -1 : 0, x + 2 <= last ? -1 : 0, x + 1 <= last ? -1 : 0, -1);
        const __m256i top = _mm256_packs_epi32(even, odd);
        const __m128i under = _mm_maskload_epi32(reinterpret_cast<const int*>(out + x), mask);
        const __m128i blended = Faded ? blendFaded(top, under, fade) : blendOver(top, under);
        _mm_maskstore_epi32(reinterpret_cast<int*>(out + x), mask, blended);
    }
}

// A row of `count` pixels under a translucent colour, as SDL's software fill blends it: each
// channel c becomes c * (255 - a) / 255 + premultiplied[channel], eight pixels at a time.
__attribute__((target("avx2"))) inline __m256i underFill(__m256i channels, __m256i inverse, __m256i added) {
    // The sum cannot pass 255, because both parts are rounded down: for white at alpha 100 over
    // white it is 155 + 100.
    return _mm256_add_epi16(byteQuotient(_mm256_mullo_epi16(channels, inverse)), added);
}

__attribute__((target("avx2"))) void blendFillRow(Uint32* out, int count, Uint8 inverse, Uint32 premultiplied) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i inv = _mm256_set1_epi16(inverse);
    // Spreads the premultiplied colour to 16 bits a channel in the same lane order as the unpacked
    // pixels, so it can be added to them directly.
    const __m256i add = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(premultiplied)), zero);
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + x));
        const __m256i low = underFill(_mm256_unpacklo_epi8(pixels, zero), inv, add);
        const __m256i high = underFill(_mm256_unpackhi_epi8(pixels, zero), inv, add);
        // Unpacking and packing both work within 128-bit halves, so the pixels return to their own
        // places without a permute.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_packus_epi16(low, high));
    }
    // The up to seven pixels left over use the same rounding as the wide loop, so no seam shows
    // where one takes over. At alpha 128, colour 200 is premultiplied to 100, and 50 beneath it
    // keeps 50 * 127 / 255 = 24, giving 124.
    for (; x < count; ++x) {
        Uint32 mixed = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const unsigned product = ((out[x] >> shift) & 255) * inverse;
            mixed |= (((product + 1 + (product >> 8)) >> 8) + ((premultiplied >> shift) & 255)) << shift;
        }
        out[x] = mixed;
    }
}
#endif

} // namespace

SdlSpriteRenderer::SdlSpriteRenderer(SDL_Renderer* renderer, SpriteSheets::Log log)
    : renderer_(renderer), files_(renderer, std::move(log)) {
    SDL_RendererInfo info;
    // If the renderer cannot be asked, it counts as not being software, which turns off the slabs,
    // the turned pictures and blendFill.
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // How SDL scales the textures made here, as its hint says.
    if (SDL_Texture* probe = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1)) {
        SDL_ScaleMode mode = SDL_ScaleModeNearest;
        // The blending done here reproduces SDL's linear stretch and no other. When new textures
        // scale by nearest pixel, the blend paths decline and leave the stretch to SDL.
        linearScaling_ = SDL_GetTextureScaleMode(probe, &mode) == 0 && mode != SDL_ScaleModeNearest;
        SDL_DestroyTexture(probe);
    }
}

void SdlSpriteRenderer::useColour(SDL_Color colour) {
    // Opaque shapes skip blending: the software renderer then fills them far faster.
    SDL_SetRenderDrawBlendMode(renderer_, colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
}

SdlSpriteRenderer::~SdlSpriteRenderer() {
    // Held pixels lie in the locked blendScratch_, so they have to be written back before that
    // texture goes. The renderer must still be alive at this point.
    releaseHeld();
    forgetTurned();
    SDL_DestroyTexture(stretchScratch_);
    SDL_DestroyTexture(fadeScratch_);
    SDL_DestroyTexture(blendScratch_);
    SDL_DestroyTexture(turnScratch_);
    for (Sheet& sheet : sheets_) {
        SDL_DestroyTexture(sheet.texture);
    }
}

// From here on the draw calls return at once, while sprite sizes and composite bounds can still be
// asked for.
void SdlSpriteRenderer::stopDrawing() {
    releaseHeld();
    drawing_ = false;
    files_.keepSizesOnly();
}

void SdlSpriteRenderer::beginFrame() {
    releaseHeld();
    if (!drawing_) {
        return;
    }
    // The clip is lifted so that the fill behind a letterboxed picture reaches the whole logical
    // screen, and is put back at the end as it was, on or off.
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_RenderSetClipRect(renderer_, nullptr);

    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    SDL_Rect viewport;
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetViewport(renderer_, &viewport);
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    // The viewport comes in logical units, so times the scale it is the picture's size in output
    // pixels. A 480x320 picture in a 1000x600 window is scaled by 1.875 to 900x600: narrower than
    // the window, so there are bars.
    const bool letterboxed =
        std::lround(viewport.w * scaleX) < outputWidth || std::lround(viewport.h * scaleY) < outputHeight;
    if (letterboxed) {
        // A clear covers the whole output and ignores the viewport, so it paints the bars black;
        // the clear colour is then filled over the logical screen alone.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, 255);
        const SDL_Rect screen{0, 0, viewport.w, viewport.h};
        SDL_RenderFillRect(renderer_, &screen);
    } else {
        SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, 255);
        SDL_RenderClear(renderer_);
    }

    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
}

// "levels/forest.dat" becomes "forest". A plain name passes through unchanged, so callers may give
// either form.
std::string SdlSpriteRenderer::sheetName(std::string_view path) {
    if (auto slash = path.find_last_of('/'); slash != std::string_view::npos) {
        path.remove_prefix(slash + 1);
    }
    if (path.ends_with(".dat")) {
        path.remove_suffix(4);
    }
    return std::string(path);
}

// Takes ownership of the texture, which is destroyed when the sheet is replaced or released, or
// with the renderer object. The texture may be null: sizes can still be looked up, and drawSprite
// skips such sprites.
void SdlSpriteRenderer::addSheet(const std::string& name, SDL_Texture* texture,
                                 std::vector<std::pair<std::string, SpriteFrame>> frames) {
    Sheet sheet;
    sheet.name = name;
    sheet.texture = texture;
    if (texture) {
        SDL_QueryTexture(texture, nullptr, nullptr, &sheet.textureWidth, &sheet.textureHeight);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // Sheets are drawn at a multiple of reference pixels and scaled down to the output.
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    for (auto& [key, frame] : frames) {
        // When a key comes twice in the list, the later frame wins.
        sheet.frames.insert_or_assign(std::move(key), frame);
    }
    auto it = std::find_if(sheets_.begin(), sheets_.end(), [&](const Sheet& s) { return s.name == name; });
    if (it != sheets_.end()) {
        // Turned pictures are keyed by the texture's address. They have to go before the texture
        // does, as a later texture could get the same address and would then be drawn with the old
        // pictures.
        forgetTurnedOf(it->texture);
        SDL_DestroyTexture(it->texture);
        *it = std::move(sheet);
    } else {
        sheets_.push_back(std::move(sheet));
    }
}

bool SdlSpriteRenderer::loadSheet(const std::string& path) {
    const std::string name = sheetName(path);
    // A sheet already given through addSheet counts as loaded, so the file of that name is not
    // read.
    if (std::any_of(sheets_.begin(), sheets_.end(), [&](const Sheet& s) { return s.name == name; })) {
        return true;
    }
    // A new sheet takes nothing away: the turned pictures of the others stay good.
    return files_.loadSheet(path);
}

void SdlSpriteRenderer::releaseSheet(const std::string& path) {
    const std::string name = sheetName(path);
    // Only the released sheet's turned pictures go: the others stay good, and a level load,
    // which swaps a few sheets, need not turn the particles' pictures again.
    forgetTurnedOf(files_.texture(name));
    // Must come after the line above, which still needs to look up the sheet's texture to find its
    // turned pictures.
    files_.releaseSheet(path);
    auto it = std::find_if(sheets_.begin(), sheets_.end(), [&](const Sheet& s) { return s.name == name; });
    if (it != sheets_.end()) {
        forgetTurnedOf(it->texture);
        SDL_DestroyTexture(it->texture);
        sheets_.erase(it);
    }
}

bool SdlSpriteRenderer::loadComposites(const std::string& path) {
    return files_.loadComposites(path);
}

std::optional<SdlSpriteRenderer::Found> SdlSpriteRenderer::find(std::string_view sheet,
                                                                std::string_view key) const {
    if (key.empty()) {
        // An empty key finds nothing in any sheet.
        return std::nullopt;
    }
    // Sheets loaded from files come before those given to addSheet. Among the latter an empty
    // sheet name searches them all, and the first that has the key wins. The result borrows its
    // texture, so it must not be kept past the sheet's release.
    if (const SheetSprite* sprite = files_.find(sheet, key)) {
        return Found{sprite->texture, sprite->source, sprite->size};
    }
    for (const Sheet& s : sheets_) {
        if (!sheet.empty() && s.name != sheet) {
            continue;
        }
        if (auto it = s.frames.find(key); it != s.frames.end()) {
            return Found{s.texture, it->second.source, it->second.size};
        }
    }
    return std::nullopt;
}

SpriteSize SdlSpriteRenderer::spriteSize(std::string_view sheet, std::string_view key) const {
    auto found = find(sheet, key);
    return found ? found->size : SpriteSize{};
}

Bounds SdlSpriteRenderer::compositeBounds(std::string_view key) const {
    return files_.compositeBounds(key);
}

void SdlSpriteRenderer::drawComposite(std::string_view key, double x, double y) {
    if (!drawing_) {
        return;
    }
    const auto* parts = files_.composite(key);
    if (!parts) {
        return;
    }
    for (const CompositeSpritePart& part : *parts) {
        // Parts are drawn in their listed order, later ones over earlier ones, and each is looked
        // up by key in all sheets.
        drawSprite("", part.sprite, x + part.x, y + part.y);
    }
}

// Turns the point about the pivot, then moves it, then scales it, so tx and ty are in units before
// scaling: x = 5 with tx = 10 and sx = 2 lands at 30. The pivot is counted from the origin passed
// in, so all points of one shape have to be given the same origin.
SDL_FPoint SdlSpriteRenderer::toOutput(double x, double y, double originX, double originY) const {
    const DrawTransform& t = transform_;
    if (t.rotation != 0) {
        const double cx = originX + t.pivotX;
        const double cy = originY + t.pivotY;
        const double c = std::cos(t.rotation);
        const double s = std::sin(t.rotation);
        const double dx = x - cx;
        const double dy = y - cy;
        // With y pointing down, a positive angle turns clockwise on screen: a quarter turn takes
        // (1, 0) from the pivot to (0, 1).
        x = cx + dx * c - dy * s;
        y = cy + dx * s + dy * c;
    }
    return SDL_FPoint{static_cast<float>((x + t.tx) * t.sx), static_cast<float>((y + t.ty) * t.sy)};
}

void SdlSpriteRenderer::drawPolygon(const SDL_FPoint* corners, int count, SDL_Color colour) {
    // Held pixels go back before the early returns too, so they are written back whether or not
    // anything is drawn.
    releaseHeld();
    if (clipEmpty_ || colour.a == 0 || count < 3 || !finite(corners, count)) {
        return;
    }
    SDL_FPoint low = corners[0], high = corners[0];
    for (int i = 1; i < count; ++i) {
        low = {std::min(low.x, corners[i].x), std::min(low.y, corners[i].y)};
        high = {std::max(high.x, corners[i].x), std::max(high.y, corners[i].y)};
    }
    std::vector<SDL_Vertex>& vertices = polygonVertices_;
    std::vector<int>& indices = polygonIndices_;
    vertices.clear();
    indices.clear();
    // Fans triangles out from the first corner, which is right for convex shapes only: four
    // corners give 0, 1, 2 and 0, 2, 3. A piece clipped down to fewer than three corners adds
    // vertices but no triangle.
    auto addFan = [&](const SDL_FPoint* points, int n) {
        const int first = static_cast<int>(vertices.size());
        for (int i = 0; i < n; ++i) {
            vertices.push_back(vertex(points[i], colour));
        }
        for (int i = 1; i + 1 < n; ++i) {
            for (int index : {first, first + i, first + i + 1}) {
                indices.push_back(index);
            }
        }
    };
    constexpr float kSlab = 16;
    const bool alongX = high.x - low.x >= high.y - low.y;
    const float extent = alongX ? high.x - low.x : high.y - low.y;
    if (!software_ || extent <= 2 * kSlab) {
        addFan(corners, count);
    } else {
        // The software renderer walks each triangle's bounding box, so a long slanted shape is
        // cut into slabs along its longer side. The cuts lie on pixel edges: no pixel centre
        // sits on a seam, so none is left out or blended twice.
        const float start = std::floor(alongX ? low.x : low.y);
        const float end = alongX ? high.x : high.y;
        std::vector<SDL_FPoint>& piece = polygonPiece_;
        for (float cut = start; cut < end; cut += kSlab) {
            // Every slab is clipped afresh from the whole shape, because clipping overwrites the
            // piece.
            piece.assign(corners, corners + count);
            clipToSlab(piece, alongX, cut, cut + kSlab);
            addFan(piece.data(), static_cast<int>(piece.size()));
        }
    }
    // Clipping may leave no triangle at all, and then there is nothing to send.
    if (indices.empty()) {
        return;
    }
    useColour(colour);
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void SdlSpriteRenderer::drawTexturedQuad(const SDL_FPoint corners[4], const SDL_FPoint uv[4],
                                         SDL_Color colour, SDL_Texture* texture) {
    releaseHeld();
    if (clipEmpty_ || colour.a == 0 || !finite(corners, 4)) {
        return;
    }
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = vertex(corners[i], colour, uv[i]);
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2, so the corners have to come in
    // order around the quad.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, vertices, 4, indices, 6);
}

// Each side is a quad between an outer edge and the matching inner edge. The four meet along the
// corner diagonals without overlapping, so a translucent ring is not darker at its corners.
void SdlSpriteRenderer::drawRing(const SDL_FPoint outer[4], const SDL_FPoint inner[4], SDL_Color colour) {
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const SDL_FPoint side[4] = {outer[i], outer[j], inner[j], inner[i]};
        drawPolygon(side, 4, colour);
    }
}

void SdlSpriteRenderer::drawSprite(std::string_view sheet, std::string_view key, double x, double y,
                                   SpritePlacement placement, double width, double height, double alpha) {
    if (!drawing_) {
        return;
    }
    auto found = find(sheet, key);
    int textureWidth = 0, textureHeight = 0;
    if (!found || !found->texture || !allFinite({x, y, width, height}) ||
        SDL_QueryTexture(found->texture, nullptr, nullptr, &textureWidth, &textureHeight) != 0 ||
        textureWidth <= 0 || textureHeight <= 0) {
        return;
    }
    const SpriteSize& size = found->size;
    // A width or height of zero or less means the sprite's own size in that direction.
    const double w = width > 0 ? width : size.width;
    const double h = height > 0 ? height : size.height;
    double left = x;
    double top = y;
    switch (placement) {
    case SpritePlacement::Pivot:
        // The pivot is scaled with the picture: 10 in a sprite 40 wide, drawn 80 wide, puts the
        // left edge 20 before x. A sprite of no width would divide by zero, so its pivot is taken
        // as 0.
        left = x - (size.width > 0 ? size.pivotX * w / size.width : 0);
        top = y - (size.height > 0 ? size.pivotY * h / size.height : 0);
        break;
    case SpritePlacement::TopLeft:
        break;
    case SpritePlacement::TopRight:
        left = x - w;
        break;
    case SpritePlacement::BottomLeft:
        top = y - h;
        break;
    case SpritePlacement::BottomRight:
        left = x - w;
        top = y - h;
        break;
    case SpritePlacement::Center:
        left = x - w / 2;
        top = y - h / 2;
        break;
    case SpritePlacement::BottomCenter:
        left = x - w / 2;
        top = y - h;
        break;
    }
    // A rotation step lets the software renderer use a picture turned beforehand to the nearest
    // step. When that declines, the sprite is drawn below at its exact angle.
    if (software_ && transform_.rotationStep > 0 && transform_.rotation != 0 &&
        drawTurned(*found, left, top, w, h, alpha)) {
        return;
    }
    // All four corners pass the sprite's top left as the origin, so they turn about one and the
    // same pivot.
    const SDL_FPoint corners[4] = {toOutput(left, top, left, top), toOutput(left + w, top, left, top),
                                   toOutput(left + w, top + h, left, top),
                                   toOutput(left, top + h, left, top)};
    const SDL_Rect& source = found->source;
    const float u0 = static_cast<float>(source.x) / textureWidth;
    const float v0 = static_cast<float>(source.y) / textureHeight;
    const float u1 = static_cast<float>(source.x + source.w) / textureWidth;
    const float v1 = static_cast<float>(source.y + source.h) / textureHeight;
    const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    // White leaves the picture's colours unchanged, so only the vertex alpha has an effect, fading
    // the sprite.
    drawTexturedQuad(corners, uv, SDL_Color{255, 255, 255, unitToByte(alpha)}, found->texture);
}

std::size_t SdlSpriteRenderer::TurnedKeyHash::operator()(const TurnedKey& key) const {
    const auto& [texture, x, y, w, h, step] = key;
    std::size_t hash = std::hash<const void*>()(texture);
    for (const int part : {x, y, w, h, step}) {
        // Multiplying before each part is mixed in makes the order count, so x = 1, y = 2 is not
        // bound to collide with x = 2, y = 1.
        hash = hash * 1000003u ^ static_cast<std::size_t>(static_cast<unsigned>(part));
    }
    return hash;
}

void SdlSpriteRenderer::forgetTurnedOf(SDL_Texture* sheet) {
    // Null must stop here: to forgetTurned it means every sheet, and a sheet without a texture
    // would empty the whole cache.
    if (sheet) {
        forgetTurned(sheet);
    }
}

void SdlSpriteRenderer::forgetTurned(SDL_Texture* sheet) {
    for (auto it = turned_.begin(); it != turned_.end();) {
        if (sheet && std::get<0>(it->first) != sheet) {
            ++it;
            continue;
        }
        SDL_DestroyTexture(it->second.whole);
        SDL_DestroyTexture(it->second.texture);
        it = turned_.erase(it);
    }
}

// Returns the cached picture of a sprite turned by step / steps of a full circle, making it on
// first use, or null when it cannot be made. The entry belongs to turned_ and is gone once its
// sheet is released or replaced.
SdlSpriteRenderer::Turned* SdlSpriteRenderer::turnedPicture(const Found& found, int step, int steps) {
    const SDL_Rect& source = found.source;
    const auto key = std::make_tuple(found.texture, source.x, source.y, source.w, source.h, step);
    if (auto it = turned_.find(key); it != turned_.end()) {
        return &it->second;
    }
    const double angle = 2 * std::numbers::pi * step / steps;
    const double c = std::cos(angle), s = std::sin(angle);
    Turned turned;
    // The box that holds the turned rectangle, plus a pixel on each side so the edge can fade out.
    // A 10x10 source at 45 degrees needs 14.14, rounded up to 15, so it gets 17.
    turned.width = static_cast<int>(std::ceil(std::abs(source.w * c) + std::abs(source.h * s))) + 2;
    turned.height = static_cast<int>(std::ceil(std::abs(source.w * s) + std::abs(source.h * c))) + 2;
    const int width = turned.width, height = turned.height;
    // Turned on one picture kept for turning, and only the pixels kept: a texture of its own is
    // made only for a draw that needs one.
    SDL_Texture* texture = scratch(turnScratch_, width, height);
    if (!texture) {
        return nullptr;
    }
    int textureWidth = 0, textureHeight = 0;
    SDL_QueryTexture(found.texture, nullptr, nullptr, &textureWidth, &textureHeight);
    // The current target is remembered and set again below, before the read is checked, so a
    // failed read does not leave later draws going to the scratch picture.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, texture);
    const SDL_Rect picture{0, 0, width, height};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    // The scratch may be larger than needed and still hold the last picture turned on it, so the
    // part used now is cleared to transparent first.
    SDL_RenderFillRect(renderer_, &picture);
    // Copied, not blended onto the clear picture, so its edges keep their own alpha.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    // The sheet's texture is shared with ordinary draws, so its blend mode is saved here and
    // restored after the copy.
    SDL_GetTextureBlendMode(found.texture, &mode);
    SDL_SetTextureBlendMode(found.texture, SDL_BLENDMODE_NONE);
    const float cx = static_cast<float>(width) / 2, cy = static_cast<float>(height) / 2;
    const double hw = source.w / 2.0, hh = source.h / 2.0;
    const double local[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    const float u0 = static_cast<float>(source.x) / textureWidth;
    const float v0 = static_cast<float>(source.y) / textureHeight;
    const float u1 = static_cast<float>(source.x + source.w) / textureWidth;
    const float v1 = static_cast<float>(source.y + source.h) / textureHeight;
    const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        // Turns each corner about the source's centre and sets it down around the centre of the
        // scratch area.
        const SDL_FPoint at{cx + static_cast<float>(local[i][0] * c - local[i][1] * s),
                            cy + static_cast<float>(local[i][0] * s + local[i][1] * c)};
        vertices[i] = vertex(at, SDL_Color{255, 255, 255, 255}, uv[i]);
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, found.texture, vertices, 4, indices, 6);
    SDL_SetTextureBlendMode(found.texture, mode);

    std::vector<Uint32>& pixels = turnPixels_;
    pixels.resize(static_cast<std::size_t>(width) * height);
    const bool readBack =
        SDL_RenderReadPixels(renderer_, &picture, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) == 0;
    SDL_SetRenderTarget(renderer_, target);
    if (!readBack) {
        return nullptr;
    }
    // A turned square leaves its corners empty and soft puffs fade out well inside their
    // square: every pixel kept is scaled and blended in each frame it is drawn.
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The top byte is the alpha, so this finds the smallest box around all pixels that are
            // not fully clear. If there are none, right stays -1.
            if (pixels[static_cast<std::size_t>(y) * width + x] >> 24) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    if (right >= left) {
        // The clear pixel around keeps the scaled edge fading to nothing, as on the whole
        // picture; beyond it nothing of the whole picture ever shows, scaled or not.
        left = std::max(left - 1, 0), top = std::max(top - 1, 0);
        right = std::min(right + 1, width - 1), bottom = std::min(bottom + 1, height - 1);
        turned.kept = {left, top, right - left + 1, bottom - top + 1};
        turned.pixels.reserve(static_cast<std::size_t>(turned.kept.w) * turned.kept.h);
        for (int y = top; y <= bottom; ++y) {
            const Uint32* row = pixels.data() + static_cast<std::size_t>(y) * width;
            turned.pixels.insert(turned.pixels.end(), row + left, row + right + 1);
            // Each kept row records its first and last visible column, counted from the kept box.
            // A clear row keeps first = kept.w and last = -1, and blendScaled passes over it
            // because first > last.
            int first = turned.kept.w, last = -1;
            for (int x = left; x <= right; ++x) {
                if (row[x] >> 24) {
                    first = std::min(first, x - left), last = x - left;
                }
            }
            turned.shown.emplace_back(first, last);
        }
    }
    // A fully clear picture is cached too, with no pixels, so it is not turned again on each draw.
    return &turned_.emplace(key, std::move(turned)).first->second;
}

SDL_Texture* SdlSpriteRenderer::turnedTexture(Turned& turned, bool whole) {
    // A reference into the entry, so a texture made below is kept there for later draws. The whole
    // form includes the clear margin; the other holds just the kept box.
    SDL_Texture*& texture = whole ? turned.whole : turned.texture;
    if (texture || turned.pixels.empty()) {
        return texture;
    }
    const SDL_Rect& kept = turned.kept;
    const int width = whole ? turned.width : kept.w, height = whole ? turned.height : kept.h;
    texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    void* locked = nullptr;
    int pitch = 0;
    if (!texture || SDL_LockTexture(texture, nullptr, &locked, &pitch) != 0) {
        SDL_DestroyTexture(texture);
        // Set back to null so that a later call tries again instead of handing out a destroyed
        // texture.
        texture = nullptr;
        return nullptr;
    }
    const int x = whole ? kept.x : 0, y = whole ? kept.y : 0;
    for (int row = 0; row < height; ++row) {
        // Rows are stepped by the pitch in bytes, which may be more than four times the width.
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(locked) + static_cast<std::ptrdiff_t>(row) * pitch);
        // Locked memory holds no defined contents, so each row is cleared before the kept pixels
        // are copied in.
        std::fill(out, out + width, 0u);
        if (row >= y && row < y + kept.h) {
            std::copy_n(turned.pixels.data() + static_cast<std::size_t>(row - y) * kept.w, kept.w, out + x);
        }
    }
    SDL_UnlockTexture(texture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

// Returns a texture at least as large as asked, with whatever contents it had, so callers have to
// write the part they use. On failure both the slot and the result are null.
SDL_Texture* SdlSpriteRenderer::scratch(SDL_Texture*& texture, int width, int height, SDL_TextureAccess access) {
    int haveWidth = 0, haveHeight = 0;
    if (texture && SDL_QueryTexture(texture, nullptr, nullptr, &haveWidth, &haveHeight) == 0 &&
        haveWidth >= width && haveHeight >= height) {
        return texture;
    }
    SDL_DestroyTexture(texture);
    // Grown in steps, so a growing puff does not make a new one every frame.
    const auto roundUp = [](int n, int had) { return std::max(had, (n + 63) / 64 * 64); };
    texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, access, roundUp(width, haveWidth),
                                roundUp(height, haveHeight));
    return texture;
}

SdlSpriteRenderer::Tap SdlSpriteRenderer::linearTap(int sourceSize, int outputSize, int i) {
    // In 16.16 fixed point, as SDL steps it, with the first output pixel's centre rounded as SDL
    // rounds it; before the first source pixel or past the last, the edge pixel alone.
    const int step = static_cast<int>((static_cast<Uint32>(sourceSize) << 16) / static_cast<Uint32>(outputSize));
    const int start = static_cast<int>((static_cast<Sint64>(step) * 0x8000 + 0x8000) >> 16) - 0x8000;
    const int at = start + i * step;
    if (at < 0) {
        return {0, 0};
    }
    if ((at >> 16) > sourceSize - 2) {
        // The last pixel is given as the second of the final pair at full weight, so index + 1
        // stays inside the source. This needs at least two source pixels, which both callers of
        // blendScaled check first.
        return {sourceSize - 2, 128};
    }
    return {at >> 16, (at >> 9) & 127};
}

bool SdlSpriteRenderer::blendStretched(const Turned& turned, const SDL_Rect& to) {
#if !defined(NF_WIDE_BLEND)
    return false;
#else
    // Without AVX2 SDL's own stretch and blend are as quick.
    static const bool wide = __builtin_cpu_supports("avx2");
    const int w = turned.kept.w, h = turned.kept.h;
    // The pictures need two pixels each way for a pair to weigh. The caller has already made sure
    // that the render scale is 1, so the target is in output pixels.
    if (!wide || !linearScaling_ || turned.pixels.size() != static_cast<std::size_t>(w) * h || w < 2 || h < 2) {
        return false;
    }
    SDL_Rect area;
    if (const Shown shown = holdShown(to, area); shown != Shown::Held) {
        // True tells the caller the draw is done, which includes a target wholly outside the clip.
        // False leaves the draw to SDL.
        return shown == Shown::Nothing;
    }
    blendScaled(turned.pixels.data(), w, h, turned, {0, 0}, to, area, 255);
    // Outside a group the pixels go back after every draw, since nothing would promise to release
    // them later.
    if (!grouping_) {
        releaseHeld();
    }
    return true;
#endif
}

bool SdlSpriteRenderer::blendWhole(Turned& turned, const SDL_Rect& to, Uint8 opacity) {
#if !defined(NF_WIDE_BLEND)
    return false;
#else
    const int w = turned.width, h = turned.height;
    if (!blendsHere() || !linearScaling_ || w < 2 || h < 2 || turned.pixels.empty()) {
        return false;
    }
    if (to.w <= 0 || to.h <= 0) {
        return true; // SDL draws nothing narrower or lower than a pixel
    }
    // A scaled picture wholly inside the output SDL stretches straight into the clip, working
    // out anew which part of the picture shows: only one inside the clip comes out as the
    // whole stretched picture, clipped.
    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
    const bool scaled = to.w != w || to.h != h;
    const bool insideOutput = to.x >= 0 && to.y >= 0 && to.x + to.w <= outputW && to.y + to.h <= outputH;
    if (scaled && insideOutput && SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect clip, both;
        SDL_RenderGetClipRect(renderer_, &clip);
        // A target partly cut off by the clip is left to SDL; this path goes on only when the
        // whole target lies within the clip.
        if (!SDL_IntersectRect(&to, &clip, &both) || !SDL_RectEquals(&both, &to)) {
            return false;
        }
    }
    SDL_Rect area;
    if (const Shown shown = holdShown(to, area); shown != Shown::Held) {
        return shown == Shown::Nothing;
    }
    // The full picture with its clear margin is built once from the kept box and then stays with
    // the entry. Scaling it whole, not the box alone, matches what SDL would do with the whole
    // texture.
    if (turned.wholePixels.empty()) {
        const SDL_Rect& kept = turned.kept;
        turned.wholePixels.assign(static_cast<std::size_t>(w) * h, 0u);
        for (int y = 0; y < kept.h; ++y) {
            std::copy_n(turned.pixels.data() + static_cast<std::size_t>(y) * kept.w, kept.w,
                        turned.wholePixels.data() + static_cast<std::size_t>(kept.y + y) * w + kept.x);
        }
    }
    blendScaled(turned.wholePixels.data(), w, h, turned, {turned.kept.x, turned.kept.y}, to, area, opacity);
    if (!grouping_) {
        releaseHeld();
    }
    return true;
#endif
}

#if defined(NF_WIDE_BLEND)
bool SdlSpriteRenderer::blendsHere() const {
    // Without AVX2 SDL's own blends are as quick.
    static const bool wide = __builtin_cpu_supports("avx2");
    float scaleX = 1, scaleY = 1;
    // Held pixels are output pixels, so coordinates can be used on them directly only while the
    // render scale is 1.
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    return wide && scaleX == 1 && scaleY == 1;
}

void SdlSpriteRenderer::blendScaled(const Uint32* pixels, int w, int h, const Turned& turned, SDL_Point keptAt,
                                    const SDL_Rect& to, const SDL_Rect& area, Uint8 opacity) {
    // Each output column's source pixel and the weights of it and the next, four channels each.
    columnIndex_.resize(static_cast<std::size_t>(area.w));
    columnWeights_.resize(static_cast<std::size_t>(area.w) * 8);
    for (int x = 0; x < area.w; ++x) {
        // The column is counted from the target's left edge, not from the visible part's: with the
        // target at -5 and the visible area at 0, the first column is the target's fifth. Clipping
        // therefore does not shift the picture.
        const Tap tap = linearTap(w, to.w, area.x - to.x + x);
        columnIndex_[static_cast<std::size_t>(x)] = tap.index;
        // Four pairs, one for each channel, each with the weight of this pixel and then that of
        // the next.
        for (int lane = 0; lane < 8; lane += 2) {
            columnWeights_[static_cast<std::size_t>(x) * 8 + lane] = static_cast<Sint16>(128 - tap.weight);
            columnWeights_[static_cast<std::size_t>(x) * 8 + lane + 1] = static_cast<Sint16>(tap.weight);
        }
    }
    // The columns of a picture row that are not clear; first > last for none.
    const auto shownOf = [&](int row) {
        const int k = row - keptAt.y;
        if (k < 0 || k >= turned.kept.h) {
            // Lets the min and max below take the other row's range unchanged, and leaves first >
            // last when neither row shows anything.
            return std::pair{INT_MAX, INT_MIN};
        }
        const auto [first, last] = turned.shown[static_cast<std::size_t>(k)];
        return std::pair{first + keptAt.x, last + keptAt.x};
    };
    rowPairs_.resize(static_cast<std::size_t>(w) * 8);
    for (int y = 0; y < area.h; ++y) {
        // A row is blended from this source row and the one below it, and can be skipped only when
        // both are clear.
        const Tap row = linearTap(h, to.h, area.y - to.y + y);
        const auto [upperFirst, upperLast] = shownOf(row.index);
        const auto [lowerFirst, lowerLast] = shownOf(row.index + 1);
        const int first = std::min(upperFirst, lowerFirst), last = std::max(upperLast, lowerLast);
        if (first > last) {
            continue;
        }
        // Only the output pixels that take a source pixel that shows: the rest stay as they are.
        const auto begin = std::partition_point(columnIndex_.begin(), columnIndex_.end(),
                                                [&](int index) { return index + 1 < first; });
        // Both searches rely on the column index never falling. With visible columns 4 to 6,
        // indices 3 to 6 pass: 3 counts because it also takes pixel 4.
        const auto end = std::partition_point(begin, columnIndex_.end(), [&](int index) { return index <= last; });
        if (begin == end) {
            continue;
        }
        const Uint32* upper = pixels + static_cast<std::size_t>(row.index) * w;
        (opacity == 255 ? blendRow<false> : blendRow<true>)(
            upper, upper + w, row.weight, columnIndex_.data(), columnWeights_.data(),
            reinterpret_cast<__m128i*>(rowPairs_.data()), heldAt(area.x, area.y + y),
            static_cast<int>(begin - columnIndex_.begin()), static_cast<int>(end - columnIndex_.begin()), opacity);
    }
}
#endif

bool SdlSpriteRenderer::blendFill(const SDL_FRect& area, SDL_Color colour) {
#if !defined(NF_WIDE_BLEND)
    return false;
#else
    constexpr float kFar = 1e8f;
    // Converting a float beyond the range of int is undefined, so very distant or very large areas
    // are turned away before the casts below.
    if (!blendsHere() || !software_ || std::abs(area.x) > kFar || std::abs(area.y) > kFar ||
        area.w > kFar || area.h > kFar) {
        return false;
    }
    // SDL's software renderer truncates the corner and the size, and fills at least a pixel.
    const SDL_Rect rect{static_cast<int>(area.x), static_cast<int>(area.y), std::max(static_cast<int>(area.w), 1),
                        std::max(static_cast<int>(area.h), 1)};
    // Small ones cost SDL less than reading and writing back the pixels under them.
    constexpr long long kWorthHolding = 64 * 64;
    // Counted before clipping, so below 4096 pixels SDL does the fill.
    if (static_cast<long long>(rect.w) * rect.h < kWorthHolding) {
        return false;
    }
    SDL_Rect drawn;
    if (const Shown shown = holdShown(rect, drawn); shown != Shown::Held) {
        return shown == Shown::Nothing;
    }
    // The colour is weighed by its alpha once, rounded down, instead of once for every pixel.
    const auto premultiply = [&](Uint8 channel) { return static_cast<Uint32>(channel) * colour.a / 255; };
    const Uint32 premultiplied = static_cast<Uint32>(colour.a) << 24 | premultiply(colour.r) << 16 |
                                 premultiply(colour.g) << 8 | premultiply(colour.b);
    for (int y = 0; y < drawn.h; ++y) {
        blendFillRow(heldAt(drawn.x, drawn.y + y), drawn.w, static_cast<Uint8>(255 - colour.a), premultiplied);
    }
    if (!grouping_) {
        releaseHeld();
    }
    return true;
#endif
}

// Works out the part of the target that shows within the output and the clip, and gets its pixels
// held. Nothing means there is nothing to draw; Cannot means the caller has to draw through SDL.
SdlSpriteRenderer::Shown SdlSpriteRenderer::holdShown(const SDL_Rect& target, SDL_Rect& shown) {
    SDL_Rect output;
    SDL_RenderGetViewport(renderer_, &output);
    // Held pixels are addressed from the output's corner, so a viewport that starts elsewhere, as
    // beside letterbox bars, would put them out of place.
    if (output.x != 0 || output.y != 0) {
        return Shown::Cannot;
    }
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer_, &clip);
        SDL_IntersectRect(&output, &clip, &output);
    }
    if (!SDL_IntersectRect(&target, &output, &shown)) {
        return Shown::Nothing;
    }
    // In a group a draw beyond what is held takes the whole output at once: scattered pieces
    // would otherwise copy a growing area out and back many times a frame.
    SDL_Rect both;
    // True when pixels are already held and some of the visible part falls outside them.
    const bool beyond = grouping_ && held_.pixels &&
                        !(SDL_IntersectRect(&shown, &held_.area, &both) && SDL_RectEquals(&both, &shown));
    return hold(beyond ? output : shown) ? Shown::Held : Shown::Cannot;
}

// The point must lie inside held_.area. Rows step by the pitch in bytes, and columns by whole
// pixels, hence the two casts.
Uint32* SdlSpriteRenderer::heldAt(int x, int y) const {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(held_.pixels) +
                                     static_cast<std::ptrdiff_t>(y - held_.area.y) * held_.pitch) +
           (x - held_.area.x);
}

// Makes sure the pixels of `area` are held. If they already are, nothing is copied; otherwise the
// old and new areas are joined and read again as one. On failure nothing is held, but earlier
// blending has already been written back.
bool SdlSpriteRenderer::hold(const SDL_Rect& area) {
    if (held_.pixels && SDL_HasIntersection(&area, &held_.area)) {
        SDL_Rect both;
        SDL_IntersectRect(&area, &held_.area, &both);
        if (SDL_RectEquals(&both, &area)) {
            return true;
        }
    }
    SDL_Rect wanted = area;
    if (held_.pixels) {
        SDL_UnionRect(&held_.area, &area, &wanted);
    }
    // Must come before the read, so that what was blended so far is part of what is read. It also
    // unlocks the scratch texture, which the next line may replace by a larger one.
    releaseHeld();
    // From an odd column: SDL copies rows that lie on 8 bytes with stores that bypass the
    // cache, and the next puff would read them straight back from memory.
    SDL_Texture* canvas = scratch(blendScratch_, wanted.w + 1, wanted.h, SDL_TEXTUREACCESS_STREAMING);
    // The extra column asked for above makes room for this offset of 1, and releaseHeld has to
    // copy from the same place.
    const SDL_Rect part{1, 0, wanted.w, wanted.h};
    void* pixels = nullptr;
    int pitch = 0;
    if (!canvas || SDL_LockTexture(canvas, &part, &pixels, &pitch) != 0) {
        return false;
    }
    if (SDL_RenderReadPixels(renderer_, &wanted, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) != 0) {
        SDL_UnlockTexture(canvas);
        return false;
    }
    held_ = {wanted, pixels, pitch};
    return true;
}

void SdlSpriteRenderer::releaseHeld() {
    if (!held_.pixels) {
        return;
    }
    const SDL_Rect part{1, 0, held_.area.w, held_.area.h};
    // The pixels are a finished result, already blended over what was there, so they are unlocked
    // and copied back without blending. A second blend would count the alpha twice.
    SDL_UnlockTexture(blendScratch_);
    SDL_SetTextureBlendMode(blendScratch_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, blendScratch_, &part, &held_.area);
    held_ = {};
}

void SdlSpriteRenderer::beginGroup() {
    // Until endGroup, draws blended here leave their pixels held, so many overlapping sprites
    // share one read and one write. A draw that goes through SDL still writes them back in
    // between.
    grouping_ = true;
}

void SdlSpriteRenderer::endGroup() {
    // The flag is cleared and the pixels written back together, so nothing stays held after a
    // group.
    grouping_ = false;
    releaseHeld();
}

void SdlSpriteRenderer::drawStretched(Turned& turned, const SDL_FRect& target, Uint8 alpha) {
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    // The output size SDL gives the target; a source of that size is blended without scaling.
    const SDL_Rect stretched{0, 0, static_cast<int>(target.w * scaleX), static_cast<int>(target.h * scaleY)};
    if (stretched.w <= 0 || stretched.h <= 0) {
        return;
    }
    // SDL truncates the corner to whole output pixels, as here; one far off is left to SDL.
    constexpr float kFar = 1e8f;
    // Blending here covers full opacity at a scale of 1. Faded or scaled pictures take the path
    // through scratch textures below.
    if (alpha == 255 && scaleX == 1 && scaleY == 1 && std::abs(target.x) < kFar && std::abs(target.y) < kFar &&
        blendStretched(turned, {static_cast<int>(target.x), static_cast<int>(target.y), stretched.w, stretched.h})) {
        return;
    }
    // Must happen while the canvas is still the target: the held pixels are copied to whatever
    // target is set, and the steps below change it.
    releaseHeld();
    SDL_Texture* canvas = SDL_GetRenderTarget(renderer_);
    SDL_Texture* kept = turnedTexture(turned, false);
    if (!kept) {
        return;
    }
    SDL_Texture* picture = kept;
    SDL_Rect from{0, 0, turned.kept.w, turned.kept.h};
    if (alpha < 255) {
        picture = scratch(fadeScratch_, from.w, from.h);
        if (!picture) {
            return;
        }
        SDL_SetRenderTarget(renderer_, picture);
        // Copying without blending writes the picture's alpha times the fade into the scratch and
        // leaves the colours as they are. The fade is thus done before the stretch, and the
        // texture's settings are put back afterwards.
        SDL_SetTextureBlendMode(kept, SDL_BLENDMODE_NONE);
        SDL_SetTextureAlphaMod(kept, alpha);
        SDL_RenderCopy(renderer_, kept, nullptr, &from);
        SDL_SetTextureBlendMode(kept, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(kept, 255);
    }
    SDL_Texture* stretch = scratch(stretchScratch_, stretched.w, stretched.h);
    if (!stretch) {
        SDL_SetRenderTarget(renderer_, canvas);
        return;
    }
    SDL_SetRenderTarget(renderer_, stretch);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    // Scales the picture into the scratch without blending, so that the last step can blend at
    // equal size onto the canvas.
    SDL_RenderCopy(renderer_, picture, &from, &stretched);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, canvas);
    SDL_SetTextureBlendMode(stretch, SDL_BLENDMODE_BLEND);
    SDL_RenderCopyF(renderer_, stretch, &stretched, &target);
}

int SdlSpriteRenderer::turnSteps(double rotationStep) {
    const double steps = std::round(2 * std::numbers::pi / rotationStep);
    // A step of pi / 32 gives 64 turns. A step of zero or NaN, or one giving fewer than 4 or more
    // than 1024 turns, gives 0, which callers take as no turned pictures.
    return steps >= 4 && steps <= 1024 ? static_cast<int>(steps) : 0;
}

void SdlSpriteRenderer::prepareTurns(std::string_view sheet, std::string_view key, double rotationStep) {
    const int steps = turnSteps(rotationStep);
    if (!software_ || !drawing_ || steps == 0) {
        return;
    }
    auto found = find(sheet, key);
    if (!found || !found->texture || found->source.w <= 0 || found->source.h <= 0) {
        return;
    }
    for (int step = 0; step < steps; ++step) {
        // Fills the cache ahead of time so that the first draw at each angle does not have to turn
        // the picture. A failure is ignored here, since a draw asks for the picture again.
        turnedPicture(*found, step, steps);
    }
}

// Draws the sprite from a picture turned to the nearest step. True means there is nothing left to
// do, also when nothing shows; false sends drawSprite on to draw the quad at its exact angle.
bool SdlSpriteRenderer::drawTurned(const Found& found, double left, double top, double w, double h,
                                   double alpha) {
    const DrawTransform& t = transform_;
    const SDL_Rect& source = found.source;
    // Compares the horizontal and vertical scale by cross-multiplying: a 20x10 source drawn 40x20
    // under equal sx and sy passes, while 40x10 does not. The tolerance is relative, to absorb
    // rounding.
    if (clipEmpty_ || source.w <= 0 || source.h <= 0 || t.sx <= 0 || t.sy <= 0 ||
        std::abs(t.sx * w * source.h - t.sy * h * source.w) > 1e-6 * t.sx * w * source.h) {
        // Only an evenly scaled, unmirrored picture turns as a whole.
        return false;
    }
    const int steps = turnSteps(t.rotationStep);
    if (steps == 0) {
        return false;
    }
    // Brings negative and repeated turns into 0 to steps - 1: with 64 steps, a turn of -pi / 2 is
    // -16, which becomes 48.
    const int step = static_cast<int>(
        ((std::lround(t.rotation / (2 * std::numbers::pi) * steps) % steps) + steps) % steps);
    // Where the picture's centre lands with the rounded turn.
    DrawTransform rounded = t;
    rounded.rotation = 2 * std::numbers::pi * step / steps;
    // toOutput reads transform_, so the rounded angle is put in just for this one call and taken
    // out on the line after. The centre then swings about the pivot by the same angle as the
    // picture itself.
    const DrawTransform exact = std::exchange(transform_, rounded);
    const SDL_FPoint centre = toOutput(left + w / 2, top + h / 2, left, top);
    transform_ = exact;
    Turned* turned = turnedPicture(found, step, steps);
    if (!turned) {
        return false;
    }
    const Uint8 opacity = unitToByte(alpha);
    if (turned->pixels.empty() || opacity == 0) {
        return true;
    }
    // Output units per picture pixel.
    const double k = t.sx * w / source.w;
    // The whole turned picture, clear margin included, laid around the centre: 17 pixels at k = 2
    // are 34 wide and start 17 to the left of it.
    const SDL_FRect whole{static_cast<float>(centre.x - turned->width * k / 2),
                          static_cast<float>(centre.y - turned->height * k / 2),
                          static_cast<float>(turned->width * k), static_cast<float>(turned->height * k)};
    // Small pictures cost less the direct way than the extra copies take.
    constexpr double kStretchedArea = 48 * 48;
    if (static_cast<double>(whole.w) * whole.h < kStretchedArea) {
        // SDL truncates the corner and the size to whole output pixels.
        constexpr float kFar = 1e8f;
        if (std::abs(whole.x) < kFar && std::abs(whole.y) < kFar &&
            blendWhole(*turned, {static_cast<int>(whole.x), static_cast<int>(whole.y), static_cast<int>(whole.w),
                                 static_cast<int>(whole.h)},
                       opacity)) {
            return true;
        }
        if (SDL_Texture* texture = turnedTexture(*turned, true)) {
            releaseHeld();
            // Set on each draw that uses this texture, so the value left behind does not matter.
            SDL_SetTextureAlphaMod(texture, opacity);
            SDL_RenderCopyF(renderer_, texture, nullptr, &whole);
        }
        return true;
    }
    const SDL_Rect& kept = turned->kept;
    // The kept box is moved by its place in the whole picture: kept.x = 3 at k = 2 starts 6 to the
    // right of the whole picture's edge.
    const SDL_FRect target{static_cast<float>(whole.x + kept.x * k), static_cast<float>(whole.y + kept.y * k),
                           static_cast<float>(kept.w * k), static_cast<float>(kept.h * k)};
    drawStretched(*turned, target, opacity);
    return true;
}

void SdlSpriteRenderer::drawRect(double x1, double y1, double x2, double y2, double r, double g, double b,
                                 double alpha, bool outlineOnly) {
    if (!drawing_ || !allFinite({x1, y1, x2, y2})) {
        return;
    }
    // Inclusive corners: the rectangle covers the pixel at each corner.
    const double left = std::min(x1, x2);
    const double top = std::min(y1, y2);
    // Corners 10 and 19 cover ten pixels, from edge 10 to edge 20, hence the added 1. The corners
    // may come in either order.
    const double right = std::max(x1, x2) + 1;
    const double bottom = std::max(y1, y2) + 1;
    const SDL_Color colour{unitToByte(r), unitToByte(g), unitToByte(b), unitToByte(alpha)};
    const SDL_FPoint outer[4] = {toOutput(left, top, left, top), toOutput(right, top, left, top),
                                 toOutput(right, bottom, left, top), toOutput(left, bottom, left, top)};
    if (transform_.rotation == 0) {
        drawUprightRect(outer[0], outer[2], colour, outlineOnly);
        return;
    }
    // The outline is one logical pixel wide however the transform scales.
    const double insetX = transform_.sx != 0 ? 1 / std::abs(transform_.sx) : 0;
    const double insetY = transform_.sy != 0 ? 1 / std::abs(transform_.sy) : 0;
    // An outline with no room inside for a hole is drawn as a filled shape.
    if (!outlineOnly || right - left <= 2 * insetX || bottom - top <= 2 * insetY) {
        drawPolygon(outer, 4, colour);
        return;
    }
    const double il = left + insetX, it = top + insetY, ir = right - insetX, ib = bottom - insetY;
    const SDL_FPoint inner[4] = {toOutput(il, it, left, top), toOutput(ir, it, left, top),
                                 toOutput(ir, ib, left, top), toOutput(il, ib, left, top)};
    drawRing(outer, inner, colour);
}

void SdlSpriteRenderer::drawUprightRect(SDL_FPoint a, SDL_FPoint b, SDL_Color colour, bool outlineOnly) {
    if (clipEmpty_ || colour.a == 0 || !finite(&a, 1) || !finite(&b, 1)) {
        releaseHeld();
        return;
    }
    // The two points are opposite corners in no fixed order, because a negative scale can swap
    // them.
    const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const float top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    // At two units or less the strips below would cover the shape or come out with a negative
    // length, so it is filled.
    const bool filled = !outlineOnly || right - left <= 2 || bottom - top <= 2;
    const SDL_FRect area{left, top, right - left, bottom - top};
    // The one path here that may leave pixels held: blendFill works on them directly, while
    // everything after it draws through SDL and releases them first.
    if (filled && colour.a < 255 && blendFill(area, colour)) {
        return;
    }
    releaseHeld();
    useColour(colour);
    if (filled) {
        SDL_RenderFillRectF(renderer_, &area);
        return;
    }
    // Four strips that do not overlap, so a translucent outline is even.
    const SDL_FRect strips[4] = {{left, top, right - left, 1},
                                 {left, bottom - 1, right - left, 1},
                                 {left, top + 1, 1, bottom - top - 2},
                                 {right - 1, top + 1, 1, bottom - top - 2}};
    SDL_RenderFillRectsF(renderer_, strips, 4);
}

void SdlSpriteRenderer::drawLine(double x1, double y1, double x2, double y2, double width, int r, int g,
                                 int b, int a) {
    if (!drawing_ || !allFinite({x1, y1, x2, y2, width})) {
        return;
    }
    // The pivot is counted from the top left of the line's bounding box, as it is from a
    // rectangle's corner.
    const double originX = std::min(x1, x2);
    const double originY = std::min(y1, y2);
    const SDL_FPoint p = toOutput(x1, y1, originX, originY);
    const SDL_FPoint q = toOutput(x2, y2, originX, originY);
    const SDL_Color colour{clampByte(r), clampByte(g), clampByte(b), clampByte(a)};
    if (clipEmpty_ || colour.a == 0 || !finite(&p, 1) || !finite(&q, 1)) {
        return;
    }
    // Thin lines too become quads: SDL's own lines turn blocky once the output is scaled.
    const double half = std::max(width, 1.0) / 2;
    double dx = q.x - p.x;
    double dy = q.y - p.y;
    const double length = std::hypot(dx, dy);
    if (length < 1e-9) {
        // A line of no length shows as a dot as wide as the line.
        drawUprightRect({static_cast<float>(p.x - half), static_cast<float>(p.y - half)},
                        {static_cast<float>(p.x + half), static_cast<float>(p.y + half)}, colour, false);
        return;
    }
    dx /= length;
    dy /= length;
    // The line's direction turned a quarter, half the width long. From (0, 5) to (10, 5) with
    // width 2 it is (0, 1), giving corners at y = 6 and y = 4.
    const auto nx = static_cast<float>(-dy * half);
    const auto ny = static_cast<float>(dx * half);
    const SDL_FPoint corners[4] = {
        {p.x + nx, p.y + ny}, {q.x + nx, q.y + ny}, {q.x - nx, q.y - ny}, {p.x - nx, p.y - ny}};
    // A level or upright line is a plain rectangle, so two opposite corners are enough and no
    // triangles are needed.
    if (nx == 0 || ny == 0) {
        drawUprightRect(corners[0], corners[2], colour, false);
    } else {
        drawPolygon(corners, 4, colour);
    }
}

void SdlSpriteRenderer::setClip(double x, double y, double width, double height) {
    // Held pixels are copied back through the clip, so this has to happen under the old one.
    releaseHeld();
    if (!allFinite({x, y, width, height})) {
        // A clip that is not finite is ignored, and the earlier one stays in force.
        return;
    }
    const long left = std::lround(x);
    const long top = std::lround(y);
    // Edges are rounded, not sizes, so neighbouring clips meet without a gap: x = 10.4 and width
    // 5.2 give 10 to 16, and one starting at 15.6 begins at 16.
    const long right = std::lround(x + width);
    const long bottom = std::lround(y + height);
    // An empty clip is kept as a flag that the shape drawing tests, and SDL's own clip is left as
    // it was. The next clip with an area, or resetClip, clears the flag.
    clipEmpty_ = right <= left || bottom <= top;
    if (clipEmpty_) {
        return;
    }
    const SDL_Rect clip{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                        static_cast<int>(bottom - top)};
    SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlSpriteRenderer::resetClip() {
    releaseHeld();
    clipEmpty_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlSpriteRenderer::setClearColor(int r, int g, int b) {
    // Takes effect at the next beginFrame; what is already drawn stays as it is.
    clear_ = SDL_Color{clampByte(r), clampByte(g), clampByte(b), 255};
}

} // namespace nf
