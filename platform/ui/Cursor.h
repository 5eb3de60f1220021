#pragma once

#include <string>
#include <vector>

namespace ui {

// A pointer shape, by name.
struct Cursor {
    std::string name = "arrow";

    bool operator==(const Cursor&) const = default;
    static Cursor arrow() { return {"arrow"}; }
    static Cursor pointingHand() { return {"pointingHand"}; }
    static Cursor iBeam() { return {"iBeam"}; }
    static Cursor closedHand() { return {"closedHand"}; }

    // The cursor stack: push makes the cursor the current one until it is popped. The headless desktop
    // keeps the stack as a record, the current cursor last; arrow when empty.
    void push() const { stack().push_back(*this); }
    static void pop() {
        if (!stack().empty()) stack().pop_back();
    }
    static Cursor current() { return stack().empty() ? arrow() : stack().back(); }
    static const std::vector<Cursor>& pushedCursors() { return stack(); }
    static void resetStack() { stack().clear(); }

private:
    static std::vector<Cursor>& stack();
};

}  // namespace ui
