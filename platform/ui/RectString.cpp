#include "ui/RectString.h"

#include <charconv>
#include <cstdio>

namespace ui {

namespace {

std::string number(double value) {
    char buffer[32];
    const int length = std::snprintf(buffer, sizeof buffer, "%g", value);
    return std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

bool startsNumber(std::string_view text, std::size_t at) {
    const char c = text[at];
    if (c >= '0' && c <= '9') return true;
    if ((c == '-' || c == '+' || c == '.') && at + 1 < text.size()) {
        const char next = text[at + 1];
        return (next >= '0' && next <= '9') || (c != '.' && next == '.');
    }
    return false;
}

}  // namespace

std::string stringFromRect(const Rect& rect) {
    return "{{" + number(rect.x) + ", " + number(rect.y) + "}, {" + number(rect.width) + ", " + number(rect.height) +
           "}}";
}

Rect rectFromString(std::string_view text) {
    double values[4] = {0, 0, 0, 0};
    std::size_t found = 0;
    std::size_t at = 0;
    while (found < 4 && at < text.size()) {
        if (!startsNumber(text, at)) {
            ++at;
            continue;
        }
        const char* begin = text.data() + at + (text[at] == '+' ? 1 : 0);
        double value = 0;
        const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
        if (error != std::errc() || end == begin) {
            ++at;
            continue;
        }
        values[found++] = value;
        at = static_cast<std::size_t>(end - text.data());
    }
    return {values[0], values[1], values[2], values[3]};
}

}  // namespace ui
