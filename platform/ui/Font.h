#pragma once

#include <string>

namespace ui {

// A font by name and size. Text is measured with a fixed metric (TextMeasurer), so sizes are the same on
// every machine.
struct Font {
    std::string name = "System";
    double size = 13;
    bool bold = false;

    bool operator==(const Font&) const = default;
    static Font system(double size = 13) { return {"System", size, false}; }
    static Font boldSystem(double size = 13) { return {"System", size, true}; }
    static Font named(std::string name, double size) { return {std::move(name), size, false}; }
    // The font for text a person types or reads in documents.
    static Font user(double size = 12) { return {"User", size, false}; }
};

}  // namespace ui
