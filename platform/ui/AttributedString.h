/*
 * Holds styled text as a list of runs, each a string with one set of attributes. Text enters
 * through append, called directly or by the constructor, and leaves as the runs themselves or
 * joined into one plain string. Equality goes member by member all the way down, so two values are
 * equal only when their runs are split at the same places.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Rect.h"

namespace ui {

enum class TextAlignment { Left = 0, Right = 1, Center = 2, Justified = 3, Natural = 4 };
enum class LineBreakMode { WordWrapping = 0, CharWrapping = 1, Clipping = 2, TruncatingHead = 3, TruncatingTail = 4, TruncatingMiddle = 5 };

// A shadow under text: offset, blur and colour.
struct Shadow {
    Size offset;
    double blurRadius = 0;
    Color color{0, 0, 0, 1.0 / 3};
    bool operator==(const Shadow&) const = default;
};

struct TextAttributes {
    Font font;
    Color foreground = Color::black();
    std::optional<std::string> link;  // a link's URL
    TextAlignment alignment = TextAlignment::Natural;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrapping;
    bool underline = false;
    // Extra space after each character, in points; none leaves the font's own spacing.
    std::optional<double> kerning;
    std::optional<Shadow> shadow;
    bool operator==(const TextAttributes&) const = default;
};

// Text in runs of attributes.
class AttributedString {
public:
    struct Run {
        std::string text;
        TextAttributes attributes;
        bool operator==(const Run&) const = default;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text, TextAttributes attributes = {}) {
        append(std::move(text), std::move(attributes));
    }
    void append(std::string text, TextAttributes attributes = {}) {
        // Empty text adds no run, so empty() need only look at the list, and text built from "" is
        // empty whatever its attributes. Neighbours with equal attributes stay apart: "a" then "b"
        // makes two runs, which is not equal to one run "ab".
        if (!text.empty()) runs_.push_back({std::move(text), std::move(attributes)});
    }
    const std::vector<Run>& runs() const { return runs_; }
    std::string string() const {
        std::string out;
        for (const auto& run : runs_) out += run.text;
        return out;
    }
    bool empty() const { return runs_.empty(); }
    bool operator==(const AttributedString&) const = default;

private:
    std::vector<Run> runs_;
};

}  // namespace ui
