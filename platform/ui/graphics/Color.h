#pragma once

namespace ui {

// A colour as red, green, blue and alpha components from 0 to 1 (alpha not premultiplied).
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    bool operator==(const Color&) const = default;
};

}  // namespace ui
