// Reference pictures: a screenshot of the program compared with its reference in tests/fixtures,
// with a tolerance, or made the reference when the environment asks for it
// (NF_UPDATE_REFERENCE_SCREENS=1, which `make reference-screens` sets).
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace nf::test {

// A pixel differs when one of its channels is off by more than this...
inline constexpr int kReferenceChannelTolerance = 16;
// ...and a picture differs when more than this share of its pixels do.
inline constexpr double kReferencePixelShare = 0.005;

inline bool updatingReferences() {
    const char* update = std::getenv("NF_UPDATE_REFERENCE_SCREENS");
    return update && *update && std::string(update) != "0";
}

using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

inline Surface loadRgba(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        return Surface(nullptr, SDL_FreeSurface);
    }
    Surface picture(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    SDL_FreeSurface(loaded);
    return picture;
}

// The share of pixels of two pictures of one size that differ by more than the tolerance.
inline double differingShare(const SDL_Surface& a, const SDL_Surface& b) {
    long differing = 0;
    for (int y = 0; y < a.h; ++y) {
        const auto* pa = static_cast<const Uint8*>(a.pixels) + y * a.pitch;
        const auto* pb = static_cast<const Uint8*>(b.pixels) + y * b.pitch;
        for (int x = 0; x < a.w * 4; x += 4) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                worst = std::max(worst, std::abs(pa[x + c] - pb[x + c]));
            }
            differing += worst > kReferenceChannelTolerance;
        }
    }
    return static_cast<double>(differing) / (static_cast<double>(a.w) * a.h);
}

// Compares `shot` with `reference`, or copies it there when the references are being made. A
// picture that fails is kept as reference-screens-failed/<its reference's name> in the folder
// the test runs in, to look at.
inline void expectLooksLikeReference(const std::string& shot, const std::string& reference) {
    namespace fs = std::filesystem;
    if (updatingReferences()) {
        std::error_code ec;
        fs::copy_file(shot, reference, fs::copy_options::overwrite_existing, ec);
        ASSERT_FALSE(ec) << "cannot write " << reference << ": " << ec.message();
        return;
    }
    Surface expected = loadRgba(reference);
    Surface actual = loadRgba(shot);
    ASSERT_TRUE(expected) << reference << ": " << IMG_GetError() << " (make reference-screens writes it)";
    ASSERT_TRUE(actual) << shot << ": " << IMG_GetError();
    ASSERT_EQ(actual->w, expected->w);
    ASSERT_EQ(actual->h, expected->h);
    const double share = differingShare(*actual, *expected);
    if (share > kReferencePixelShare) {
        std::error_code ec;
        fs::create_directories("reference-screens-failed", ec);
        const fs::path kept = fs::path("reference-screens-failed") / fs::path(reference).filename();
        fs::copy_file(shot, kept, fs::copy_options::overwrite_existing, ec);
        ADD_FAILURE() << share * 100 << " % of the pixels differ from " << reference
                      << "; this run's picture is " << fs::absolute(kept).string();
    }
}

} // namespace nf::test
