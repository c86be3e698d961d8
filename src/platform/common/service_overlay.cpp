// The local game service's own screen (see service_overlay.h).
#include "platform/common/service_overlay.h"

#include <algorithm>

namespace nf {

namespace {

// The fonts the game loads for its game-service notice.
constexpr const char* kRowFont = "FONT_GAMECENTER_BASIC";
constexpr const char* kHeadingFont = "FONT_GAMECENTER_NUMBERS";
constexpr double kMargin = 10;
constexpr double kMark = 8;

} // namespace

// Later shapes cover earlier ones, so the order is shade, panel, outline, then text. Sizes come
// from the fonts, and the row font is left as the current one.
void drawServiceOverlay(SpriteRenderer& sprites, FontRenderer& fonts, const ServiceOverlay& overlay,
                        double width, double height) {
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // sizes.
    if (!(width > 0) || !(height > 0)) {
        return;
    }
    sprites.resetTransform();
    sprites.drawRect(0, 0, width - 1, height - 1, 0.02, 0.02, 0.06, 0.78);
    fonts.setCurrentFont(kHeadingFont);
    const double headingHeight = fonts.leading();
    // leading() answers for the current font, so each font is selected before it is measured.
    fonts.setCurrentFont(kRowFont);
    const double row = fonts.leading() + 3;
    const double panelW = std::min(width - 2 * kMargin, 400.0);
    // The extra row is room for the footer. With a heading of 20 and rows of 15, three rows want
    // 20 + 15 * 4 + 30 = 110.
    const double wanted = headingHeight + row * (static_cast<double>(overlay.rows.size()) + 1) + 3 * kMargin;
    // On a low screen the panel is capped, and the row loop then drops what does not fit.
    const double panelH = std::min(height - 2 * kMargin, wanted);
    const double left = (width - panelW) / 2, top = (height - panelH) / 2;
    const double right = left + panelW, bottom = top + panelH;
    sprites.drawRect(left, top, right, bottom, 0.1, 0.09, 0.18, 0.97);
    sprites.drawRect(left, top, right, bottom, 0.55, 0.5, 0.75, 1, true);

    fonts.setCurrentFont(kHeadingFont);
    fonts.drawText(overlay.heading, width / 2, top + kMargin / 2, HAnchor::HCenter, VAnchor::Top);
    const double firstRow = top + kMargin + headingHeight;
    sprites.drawRect(left + kMargin, firstRow - 3, right - kMargin, firstRow - 3, 0.55, 0.5, 0.75, 1);

    fonts.setCurrentFont(kRowFont);
    // The top of the footer's strip, which no row may cross. In a panel of 110 starting at 0 it is
    // 85: rows at 30, 45 and 60 fit, and a fourth at 75 would reach 90.
    const double lastRow = bottom - kMargin - row;
    double y = firstRow;
    for (const ServiceOverlayRow& r : overlay.rows) {
        if (y + row > lastRow) {
            break;
        }
        const double middle = y + row / 2;
        const double markLeft = left + kMargin;
        // Marked rows get a filled box and the others only its outline.
        if (r.marked) {
            sprites.drawRect(markLeft, middle - kMark / 2, markLeft + kMark, middle + kMark / 2, 1, 0.78, 0.2,
                             1);
        } else {
            sprites.drawRect(markLeft, middle - kMark / 2, markLeft + kMark, middle + kMark / 2, 0.6, 0.58,
                             0.7, 1, true);
        }
        fonts.drawText(r.label, markLeft + kMark + 6, middle, HAnchor::Left, VAnchor::VCenter);
        fonts.drawText(r.value, right - kMargin, middle, HAnchor::Right, VAnchor::VCenter);
        y += row;
    }
    fonts.drawText(overlay.footer, width / 2, bottom - kMargin / 2, HAnchor::HCenter, VAnchor::Bottom);
}

} // namespace nf
