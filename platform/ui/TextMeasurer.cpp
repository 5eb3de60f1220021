/*
 * Measures text in two steps. addGlyphs turns composed characters into Glyph entries with fixed
 * metrics, and layout fills lines greedily from that list and returns a rectangle at the origin.
 * Both boundingRect overloads run these two steps, while sizeOfString and heightForWidth only
 * choose the limits passed to them. Nothing is kept between calls.
 */
#include "ui/TextMeasurer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/Strings.h"

namespace ui {
namespace {

// A line break has zero advance but keeps its height, so an empty line still counts. blank and
// lineBreak are never both set.
struct Glyph {
    double advance;
    double height;
    bool blank;
    bool lineBreak;
};

// Appends to out, so the runs of attributed text form one list and a line can continue across
// runs.
void addGlyphs(std::vector<Glyph>& out, std::string_view text, const Font& font, double kerning = 0) {
    auto bounds = base::composedCharacterBoundaries(text);
    std::size_t start = 0;
    for (std::size_t end : bounds) {
        if (end <= start) continue;
        std::string_view piece = text.substr(start, end - start);
        start = end;
        base::CodePoint cp = base::decodeUtf8(piece, 0);
        // The pair is compared as a whole piece because cp holds only its first code point.
        bool lineBreak = piece == "\r\n" || base::isNewline(cp.value);
        bool blank = !lineBreak && base::isWhiteSpace(cp.value);
        out.push_back({lineBreak ? 0 : TextMeasurer::advance(font) + kerning, TextMeasurer::lineHeight(font), blank, lineBreak});
    }
}

Rect layout(const std::vector<Glyph>& glyphs, Size maxSize) {
    double limit = maxSize.width > 0 ? maxSize.width : 0;
    double widest = 0, height = 0;
    std::size_t i = 0, n = glyphs.size();
    if (n == 0) return {};
    while (i < n) {
        // One line from i: take glyphs while they fit; break after the last blank, else between characters.
        double width = 0, lineHeight = 0, widthAtBreak = -1;
        // n + 1 means no blank seen yet; a real break position is at most n.
        std::size_t j = i, breakAt = n + 1;
        bool hardBreak = false;
        for (; j < n; ++j) {
            const Glyph& g = glyphs[j];
            lineHeight = std::max(lineHeight, g.height);
            if (g.lineBreak) {
                hardBreak = true;
                break;
            }
            // Blanks never overflow a line, and j > i puts at least one glyph on it, so the outer
            // loop advances even in a tiny width. The 1e-9 absorbs rounding in the summed
            // advances.
            if (limit > 0 && !g.blank && width + g.advance > limit + 1e-9 && j > i) break;
            width += g.advance;
            if (g.blank) {
                breakAt = j + 1;
                widthAtBreak = width;
            }
        }
        // At size 10 and width 20, "ab cde" overflows at "d"; the line ends after the blank,
        // measures 15 - 5 = 10, and "cde" starts the next.
        std::size_t next;
        double lineWidth;
        if (hardBreak) {
            next = j + 1;
            lineWidth = width;
        } else if (j < n && breakAt <= n && breakAt > i) {
            next = breakAt;
            lineWidth = widthAtBreak;
        } else {
            next = j;
            lineWidth = width;
        }
        // Trailing blanks do not count.
        for (std::size_t k = (hardBreak ? j : next); k > i && glyphs[k - 1].blank; --k) lineWidth -= glyphs[k - 1].advance;
        widest = std::max(widest, lineWidth);
        height += lineHeight;
        i = next;
        // At size 10, "a\n" is 12 + 12 = 24 high.
        if (hardBreak && i == n) height += glyphs[j].height;  // a final line break starts an empty line
    }
    if (maxSize.height > 0) height = std::min(height, maxSize.height);
    return {0, 0, widest, height};
}

}  // namespace

double TextMeasurer::advance(const Font& font) { return font.size * (font.bold ? 0.55 : 0.5); }
double TextMeasurer::lineHeight(const Font& font) { return font.size * 1.2; }

Size TextMeasurer::sizeOfString(std::string_view text, const Font& font) {
    return boundingRect(text, font, {}).size();
}

Rect TextMeasurer::boundingRect(std::string_view text, const Font& font, Size maxSize) {
    std::vector<Glyph> glyphs;
    addGlyphs(glyphs, text, font);
    return layout(glyphs, maxSize);
}

Rect TextMeasurer::boundingRect(const AttributedString& text, Size maxSize) {
    std::vector<Glyph> glyphs;
    for (const auto& run : text.runs()) addGlyphs(glyphs, run.text, run.attributes.font, run.attributes.kerning.value_or(0));
    return layout(glyphs, maxSize);
}

double TextMeasurer::heightForWidth(const AttributedString& text, double width) {
    return boundingRect(text, {width, 0}).height;
}

}  // namespace ui
