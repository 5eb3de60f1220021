#pragma once

#include <string>

namespace ui {

// A pointer shape, by name.
struct Cursor {
    std::string name = "arrow";

    bool operator==(const Cursor&) const = default;
    static Cursor arrow() { return {"arrow"}; }
    static Cursor pointingHand() { return {"pointingHand"}; }
    static Cursor iBeam() { return {"iBeam"}; }
};

}  // namespace ui
