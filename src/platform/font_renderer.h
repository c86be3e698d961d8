// Font renderer: bitmap fonts, one current font, anchored drawing, measuring and wrapping.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nf {

enum class HAnchor { Left, HCenter, Right };
enum class VAnchor { Top, VCenter, Bottom, Baseline };

struct WrappedText {
    std::vector<std::string> lines;
    double width = 0;
};

class FontRenderer {
public:
    virtual ~FontRenderer() = default;
    virtual bool loadFont(const std::string& path) = 0;
    // By file name without folder and ".dat".
    virtual void setCurrentFont(std::string_view name) = 0;
    virtual void drawText(std::string_view text, double x, double y, HAnchor h, VAnchor v) = 0;
    virtual double textWidth(std::string_view text) const = 0;
    virtual double leading() const = 0;
    virtual double ascent() const = 0;
    virtual double descent() const = 0;
    virtual WrappedText wrap(std::string_view text, double width) const = 0;
};

} // namespace nf
