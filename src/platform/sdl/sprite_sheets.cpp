// SpriteSheets: reads sheet indexes, their pictures and composite sets, and answers lookups.
#include "platform/sdl/sprite_sheets.h"

#include "base/data_file.h"
#include "base/quoted.h"
#include "platform/common/atomic_file.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

namespace nf {

namespace {

// The file's top-level table, or a message naming the file.
Result<DataValue> readIndex(const std::string& path) {
    FileText file = readWholeFile(path);
    if (file.status == FileReadStatus::Missing) {
        return Result<DataValue>::failure(path + " is missing");
    }
    if (file.status == FileReadStatus::Failed) {
        return Result<DataValue>::failure("cannot read " + path + ": " + file.error);
    }
    return readDataFile(file.text, path);
}

// Keeps everything before the last slash, so "art/ui.dat" gives "art". A bare "ui.dat" gives "."
// and the joined picture path still points beside the index; "/ui.dat" gives an empty string,
// which the "/" added by the callers turns back into the root.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// A finite number no smaller than `low`, or none.
std::optional<double> numberAtLeast(const DataValue& value, double low) {
    auto n = value.number();
    // NaN compares false with everything, so the comparison with `low` alone would let it through;
    // isfinite stops it and infinity as well.
    if (!n || !std::isfinite(*n) || *n < low) {
        return std::nullopt;
    }
    return n;
}

// The width and height a PNG file's header gives, without decoding the picture.
std::optional<std::pair<int, int>> pngSize(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        return std::nullopt;
    }
    // 24 bytes reach just past the height: an 8-byte signature, the first chunk's 4-byte length,
    // its type at 12, the width at 16 and the height at 20. A shorter file fails the read and
    // counts as no PNG.
    unsigned char header[24] = {};
    const bool read = SDL_RWread(file, header, 1, sizeof header) == sizeof header;
    SDL_RWclose(file);
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!read || !std::equal(std::begin(kSignature), std::end(kSignature), header) ||
        std::string_view(reinterpret_cast<const char*>(header + 12), 4) != "IHDR") {
        return std::nullopt;
    }
    // The most significant byte comes first, so bytes 00 00 01 00 give 256. The first byte is
    // widened to long before its shift; where long has 32 bits a top byte of 0x80 or more comes
    // out negative, which the test for 0 or less below refuses.
    auto bigEndian = [&](int at) {
        return static_cast<long>(header[at]) << 24 | header[at + 1] << 16 | header[at + 2] << 8 |
               header[at + 3];
    };
    const long width = bigEndian(16), height = bigEndian(20);
    if (width <= 0 || height <= 0 || width > std::numeric_limits<int>::max() ||
        height > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return std::pair{static_cast<int>(width), static_cast<int>(height)};
}

} // namespace

SpriteSheets::SpriteSheets(SDL_Renderer* renderer, Log log) : renderer_(renderer), log_(std::move(log)) {}

SpriteSheets::~SpriteSheets() {
    // get() waits for a decode still running, so no worker outlives this object, and hands over a
    // surface that no loadSheet took. A failed decode left null, which SDL_FreeSurface ignores.
    for (auto& [path, decoded] : prefetched_) {
        SDL_FreeSurface(decoded.get().picture);
    }
    for (auto& sheet : sheets_) {
        // SDL_DestroyRenderer frees a renderer's textures too, so this object must be destroyed
        // before the renderer it was given.
        SDL_DestroyTexture(sheet->texture);
    }
}

void SpriteSheets::logLine(const std::string& line) const {
    // Calling an empty std::function throws, so without a log the line is dropped.
    if (log_) {
        log_(line);
    }
}

// Gives "ui" for "art/ui.dat". Folders do not count, so two indexes with the same file name in
// different folders are one sheet to this class, and the second is taken as already loaded.
std::string SpriteSheets::sheetName(std::string_view path) {
    if (auto slash = path.find_last_of('/'); slash != std::string_view::npos) {
        path.remove_prefix(slash + 1);
    }
    if (path.ends_with(".dat")) {
        path.remove_suffix(4);
    }
    return std::string(path);
}

bool SpriteSheets::isLoaded(std::string_view sheet) const {
    return sheetIndex_.find(sheet) != sheetIndex_.end();
}

// Both indexes point into the sheets. The Sheet objects sit behind unique_ptr and unordered_map
// does not move its elements, so growth of sheets_ leaves the pointers good, but an erased sheet's
// pointers dangle until this runs.
void SpriteSheets::reindex() {
    sheetIndex_.clear();
    spriteIndex_.clear();
    for (const auto& sheet : sheets_) {
        sheetIndex_.emplace(sheet->name, sheet.get());
        for (const auto& [key, sprite] : sheet->sprites) {
            // emplace leaves an existing key alone, and sheets_ is in load order, so the sheet
            // loaded first wins a key that several share.
            spriteIndex_.emplace(key, &sprite);
        }
    }
}

std::vector<std::string> SpriteSheets::sheetNames() const {
    std::vector<std::string> names;
    for (const auto& s : sheets_) {
        names.push_back(s->name);
    }
    return names;
}

// Nothing is added to sheets_ until the index, the picture and every sprite have passed, so a
// refusal leaves the loaded sheets as they were. A refused sheet is not remembered: another call
// reads the files again and logs again.
bool SpriteSheets::loadSheet(const std::string& path) {
    const std::string name = sheetName(path);
    if (isLoaded(name)) {
        return true;
    }
    auto refuse = [&](const std::string& why) {
        logLine("sprite sheet " + name + ": " + why + "; not loaded");
        return false;
    };
    Result<DataValue> index = readIndex(path);
    if (!index) {
        return refuse(index.error);
    }
    const DataValue& top = *index.value;
    const std::string* image = top["image"].string();
    if (!image || !isCheckedName(*image)) {
        return refuse(path + ": image " +
                      (image ? inQuotes(*image) + " is not a plain file name" : "is missing"));
    }
    double density = 1;
    if (!top["density"].isNil()) {
        auto d = numberAtLeast(top["density"], 0);
        // numberAtLeast lets 0 itself through, and the sizes below are divided by the density, so
        // 0 is refused here.
        if (!d || *d <= 0) {
            return refuse(path + ": density must be a number above 0");
        }
        density = *d;
    }
    const DataTable* entries = top["sprites"].asTable();
    if (!entries) {
        return refuse(path + ": no sprites table");
    }

    const std::string picturePath = folderOf(path) + "/" + *image;
    SDL_Surface* picture = nullptr;
    int pictureWidth = 0, pictureHeight = 0;
    // With sizes only, `picture` stays null: the bounds checks use the header's size, no texture
    // is made, and the SDL_FreeSurface calls below do nothing.
    if (sizesOnly_) {
        auto size = pngSize(picturePath);
        if (!size) {
            return refuse("cannot read picture " + picturePath + " (not a PNG file)");
        }
        std::tie(pictureWidth, pictureHeight) = *size;
    } else {
        Decoded decoded = decode(picturePath);
        // The surface belongs to this function from here on, so each refusal further down must
        // free it first.
        picture = decoded.picture;
        if (!picture) {
            return refuse("cannot read picture " + picturePath + " (" + decoded.error + ")");
        }
        pictureWidth = picture->w;
        pictureHeight = picture->h;
    }

    auto sheet = std::make_unique<Sheet>();
    sheet->name = name;
    for (const auto& [key, entry] : entries->named()) {
        auto x = numberAtLeast(entry["x"], 0), y = numberAtLeast(entry["y"], 0);
        auto w = numberAtLeast(entry["w"], 0), h = numberAtLeast(entry["h"], 0);
        // Half of the largest int, 1073741823. Two such values add up to 2147483646, so x + w and
        // y + h below cannot overflow, and the casts to int stay in range.
        const double big = std::numeric_limits<int>::max() / 2;
        if (!x || !y || !w || !h || *x > big || *y > big || *w > big || *h > big) {
            SDL_FreeSurface(picture);
            return refuse(path + ": sprite " + key + " needs x, y, w and h, each 0 or more");
        }
        SheetSprite sprite;
        sprite.source =
            SDL_Rect{static_cast<int>(*x), static_cast<int>(*y), static_cast<int>(*w), static_cast<int>(*h)};
        if (sprite.source.x + sprite.source.w > pictureWidth ||
            sprite.source.y + sprite.source.h > pictureHeight) {
            SDL_FreeSurface(picture);
            return refuse(path + ": sprite " + key + " lies outside the " + std::to_string(pictureWidth) +
                          "x" + std::to_string(pictureHeight) + " picture");
        }
        // Only the size is divided: a 33 pixel wide sprite at density 2 keeps a 33 pixel source
        // and is 16.5 reference pixels wide. Pivots are taken as written in the index, already in
        // reference pixels.
        sprite.size.width = *w / density;
        sprite.size.height = *h / density;
        sprite.size.pivotX = entry["pivotX"].numberOr(0);
        sprite.size.pivotY = entry["pivotY"].numberOr(0);
        // One unusable pivot coordinate resets both, so the sprite hangs from its top-left corner
        // instead of the whole sheet being refused.
        if (!std::isfinite(sprite.size.pivotX) || !std::isfinite(sprite.size.pivotY)) {
            sprite.size.pivotX = sprite.size.pivotY = 0;
        }
        sheet->sprites.insert_or_assign(key, sprite);
    }

    if (renderer_ && picture) {
        sheet->texture = SDL_CreateTextureFromSurface(renderer_, picture);
        if (!sheet->texture) {
            // SDL_GetError returns a pointer to SDL's own buffer, so the text is copied before
            // another SDL call can change it.
            const std::string error = SDL_GetError();
            SDL_FreeSurface(picture);
            return refuse("cannot make a texture of " + picturePath + " (" + error + ")");
        }
        SDL_SetTextureBlendMode(sheet->texture, SDL_BLENDMODE_BLEND);
        // Pictures are drawn at a multiple of reference pixels and scaled to the output.
        SDL_SetTextureScaleMode(sheet->texture, SDL_ScaleModeLinear);
    }
    // The texture has its own copy of the pixels, so the surface is no longer needed.
    SDL_FreeSurface(picture);
    // The texture exists only after all entries were checked, so the sprites get it in a second
    // pass, and before the move below empties `sheet`.
    for (auto& [key, sprite] : sheet->sprites) {
        sprite.texture = sheet->texture;
    }
    sheets_.push_back(std::move(sheet));
    reindex();
    return true;
}

void SpriteSheets::prefetch(const std::vector<std::string>& paths) {
    if (sizesOnly_) {
        return;
    }
    // Set up here, so the worker threads' loads find the decoder ready.
    IMG_Init(IMG_INIT_PNG);
    // The renderer is asked here, on the calling thread; the workers get only the path and the
    // format and never touch the renderer.
    const Uint32 format = textureFormat();
    for (const std::string& path : paths) {
        if (isLoaded(sheetName(path))) {
            continue;
        }
        Result<DataValue> index = readIndex(path);
        const std::string* image = index ? (*index.value)["image"].string() : nullptr;
        // A broken index is passed over silently, because loadSheet reads the index again and logs
        // the problem then.
        if (!image || !isCheckedName(*image)) {
            continue;
        }
        const std::string picturePath = folderOf(path) + "/" + *image;
        // Two sheets that share a picture start one decode. The first loadSheet takes it and the
        // second decodes the picture itself.
        if (prefetched_.count(picturePath)) {
            continue;
        }
        prefetched_.emplace(picturePath, std::async(std::launch::async, decodeNow, picturePath, format));
    }
}

SpriteSheets::Decoded SpriteSheets::decode(const std::string& picturePath) {
    if (auto it = prefetched_.find(picturePath); it != prefetched_.end()) {
        // Waits if the worker is still busy. A future gives its result once, so the entry is
        // erased, and the caller now owns the surface.
        Decoded decoded = it->second.get();
        prefetched_.erase(it);
        return decoded;
    }
    return decodeNow(picturePath, textureFormat());
}

Uint32 SpriteSheets::textureFormat() const {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) {
        return 0;
    }
    // The format SDL_CreateTextureFromSurface would pick for a picture with alpha.
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
        const Uint32 format = info.texture_formats[i];
        if (!SDL_ISPIXELFORMAT_FOURCC(format) && SDL_ISPIXELFORMAT_ALPHA(format)) {
            return format;
        }
    }
    // 0 tells decodeNow to leave the picture in the format it was loaded in.
    return 0;
}

SpriteSheets::Decoded SpriteSheets::decodeNow(const std::string& picturePath, Uint32 format) {
    Decoded decoded;
    decoded.picture = IMG_Load(picturePath.c_str());
    if (!decoded.picture) {
        // SDL keeps its error text per thread.
        decoded.error = IMG_GetError();
        return decoded;
    }
    // Converted here, on the decoding thread, rather than by the texture's making on the main one.
    if (format != 0 && decoded.picture->format->format != format && decoded.picture->format->Amask != 0) {
        // If the conversion fails, the picture is kept as loaded and the texture is made from
        // that.
        if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded.picture, format, 0)) {
            SDL_FreeSurface(decoded.picture);
            decoded.picture = converted;
        }
    }
    return decoded;
}

void SpriteSheets::releaseSheet(const std::string& path) {
    const std::string name = sheetName(path);
    auto it = std::find_if(sheets_.begin(), sheets_.end(), [&](const auto& s) { return s->name == name; });
    if (it != sheets_.end()) {
        SDL_DestroyTexture((*it)->texture);
        sheets_.erase(it);
        // Besides dropping dangling pointers, this lets a key shared with a later sheet be found
        // there from now on.
        reindex();
    }
}

SDL_Texture* SpriteSheets::texture(std::string_view sheet) const {
    auto it = std::find_if(sheets_.begin(), sheets_.end(), [&](const auto& s) { return s->name == sheet; });
    return it != sheets_.end() ? (*it)->texture : nullptr;
}

bool SpriteSheets::loadComposites(const std::string& path) {
    const std::string name = sheetName(path);
    if (std::find(compositeSets_.begin(), compositeSets_.end(), name) != compositeSets_.end()) {
        return true;
    }
    auto refuse = [&](const std::string& why) {
        logLine("composite sprite set " + name + ": " + why + "; not loaded");
        return false;
    };
    Result<DataValue> set = readIndex(path);
    if (!set) {
        return refuse(set.error);
    }
    const DataTable* entries = (*set.value)["composites"].asTable();
    if (!entries) {
        return refuse(path + ": no composites table");
    }
    // The whole set is gathered here first, so a bad part near the end of the file leaves
    // composites_ untouched.
    std::vector<std::pair<std::string, std::vector<CompositeSpritePart>>> read;
    for (const auto& [key, list] : entries->named()) {
        const DataTable* parts = list.asTable();
        if (!parts) {
            return refuse(path + ": composite " + key + " is no list of parts");
        }
        std::vector<CompositeSpritePart> composite;
        for (const DataValue& part : parts->list()) {
            const std::string* sprite = part["sprite"].string();
            // A missing x or y counts as 0; a value that is not finite refuses the whole set.
            const double x = part["x"].numberOr(0), y = part["y"].numberOr(0);
            if (!part.isTable() || !sprite || !std::isfinite(x) || !std::isfinite(y)) {
                return refuse(path + ": composite " + key + " has a part without a sprite key or position");
            }
            composite.push_back({*sprite, x, y});
        }
        read.emplace_back(key, std::move(composite));
    }
    for (auto& [key, composite] : read) {
        // try_emplace keeps a composite that an earlier set already defined.
        composites_.try_emplace(key, std::move(composite));
    }
    // Recorded only after success, so a refused set can be tried again.
    compositeSets_.push_back(name);
    return true;
}

// Takes one hash lookup for any sheet, or two for a named one. The maps accept a string_view
// directly, so no std::string is built per call.
const SheetSprite* SpriteSheets::find(std::string_view sheet, std::string_view key) const {
    if (key.empty()) {
        return nullptr;
    }
    if (sheet.empty()) {
        auto it = spriteIndex_.find(key);
        return it != spriteIndex_.end() ? it->second : nullptr;
    }
    auto named = sheetIndex_.find(sheet);
    if (named == sheetIndex_.end()) {
        return nullptr;
    }
    auto it = named->second->sprites.find(key);
    return it != named->second->sprites.end() ? &it->second : nullptr;
}

SpriteSize SpriteSheets::spriteSize(std::string_view sheet, std::string_view key) const {
    const SheetSprite* sprite = find(sheet, key);
    return sprite ? sprite->size : SpriteSize{};
}

const std::vector<CompositeSpritePart>* SpriteSheets::composite(std::string_view key) const {
    auto it = composites_.find(key);
    return it != composites_.end() ? &it->second : nullptr;
}

// Sprites are looked up at each call, so the result changes as sheets are loaded and released. A
// 10 x 20 sprite with pivot (5, 10) at (0, 0) covers -5, -10 to 5, 10; adding a 4 x 4 one with
// pivot (0, 0) at (8, 0) widens that to -5, -10 to 12, 10.
Bounds SpriteSheets::compositeBounds(std::string_view key) const {
    const std::vector<CompositeSpritePart>* parts = composite(key);
    if (!parts) {
        return {};
    }
    // Starts as none rather than as empty bounds at 0, which would pull the origin into the union
    // even when no part touches it.
    std::optional<Bounds> bounds;
    for (const CompositeSpritePart& part : *parts) {
        const SheetSprite* sprite = find("", part.sprite);
        if (!sprite) {
            continue;
        }
        const double left = part.x - sprite->size.pivotX;
        const double top = part.y - sprite->size.pivotY;
        const Bounds box{left, top, left + sprite->size.width, top + sprite->size.height};
        if (!bounds) {
            bounds = box;
        } else {
            bounds->left = std::min(bounds->left, box.left);
            bounds->top = std::min(bounds->top, box.top);
            bounds->right = std::max(bounds->right, box.right);
            bounds->bottom = std::max(bounds->bottom, box.bottom);
        }
    }
    return bounds.value_or(Bounds{});
}

} // namespace nf
