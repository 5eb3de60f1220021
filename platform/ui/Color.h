#pragma once

#include <cstdio>
#include <string>

namespace ui {

// A device RGB colour, channels from 0 to 1.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    bool operator==(const Color&) const = default;
    // Channels given from 0 to 255.
    static Color rgb(double r, double g, double b, double a = 1) { return {r / 255, g / 255, b / 255, a}; }
    static Color white() { return {1, 1, 1, 1}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }
    // The system's colour of table grid lines and separators.
    static Color gridColor() { return {0.8, 0.8, 0.8, 1}; }
    // The system's background of controls (text fields, date pickers).
    static Color controlBackgroundColor() { return white(); }
    static Color darkGrayColor() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
    // "#RRGGBBAA".
    std::string describe() const {
        auto byte = [](double v) { return static_cast<unsigned>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255 + 0.5); };
        char text[16];
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(red), byte(green), byte(blue), byte(alpha));
        return text;
    }
};

}  // namespace ui
