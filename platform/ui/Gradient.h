#pragma once

#include <string>
#include <vector>

#include "ui/Color.h"
#include "ui/GraphicsContext.h"

namespace ui {

// Colours at locations from 0 to 1, in increasing order.
struct Gradient {
    struct Stop {
        Color color;
        double location = 0;
        bool operator==(const Stop&) const = default;
    };
    std::vector<Stop> stops;

    bool operator==(const Gradient&) const = default;
    // Evenly spread from the first colour at 0 to the last at 1.
    static Gradient withColors(const std::vector<Color>& colors) {
        Gradient gradient;
        for (std::size_t i = 0; i < colors.size(); ++i)
            gradient.stops.push_back(
                {colors[i], colors.size() == 1 ? 0.0 : static_cast<double>(i) / static_cast<double>(colors.size() - 1)});
        return gradient;
    }
    // "#RRGGBBAA@0 #RRGGBBAA@1".
    std::string describe() const {
        std::string out;
        for (const Stop& stop : stops) {
            if (!out.empty()) out += ' ';
            out += stop.color.describe() + "@" + formatNumber(stop.location);
        }
        return out;
    }
};

}  // namespace ui
