// Values fixed by the build: where the title screen's outbound links lead. They are ours alone
// and made up; a release with real pages changes them here and nowhere else.
#pragma once

namespace nf::build {

// The redirect service answering "redirect.php" with the device, product and link type.
inline constexpr const char* kRedirectHost = "https://links.nightfling.example";
inline constexpr const char* kProductId = "nightfling-halloween";
inline constexpr const char* kSocialPageUrl = "https://social.example/nightfling";
inline constexpr const char* kShortMessagePageUrl = "https://chirp.example/nightfling";

} // namespace nf::build
