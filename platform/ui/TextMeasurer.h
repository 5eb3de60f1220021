#pragma once

#include <string_view>

#include "ui/AttributedString.h"
#include "ui/Font.h"
#include "ui/Rect.h"

namespace ui {

// Text geometry with a fixed metric: every composed character advances half the font size (a bold font
// 0.55 of it), a line is 1.2 times the font size high. Lines break at line breaks and, within the given
// width, after the last blank that fits (a word wider than the width is broken between characters);
// trailing blanks do not count to a line's width. Attributed text adds its runs' kerning to each advance.
class TextMeasurer {
public:
    static double advance(const Font& font);
    static double lineHeight(const Font& font);
    // The size of the text on one line per line break (no width limit).
    static Size sizeOfString(std::string_view text, const Font& font);
    // The rectangle the text needs when laid out from the origin within maxSize.width (0: no limit); the
    // height is cut at maxSize.height when that is not 0.
    static Rect boundingRect(std::string_view text, const Font& font, Size maxSize);
    static Rect boundingRect(const AttributedString& text, Size maxSize);
    // The height of text laid out in the given width (the system's "height for width").
    static double heightForWidth(const AttributedString& text, double width);
};

}  // namespace ui
