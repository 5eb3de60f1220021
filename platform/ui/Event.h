#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/Rect.h"

namespace ui {

class Window;

// Event types; an event mask has bit (1 << type) for each type it covers.
enum class EventType : int {
    LeftMouseDown = 1,
    LeftMouseUp = 2,
    RightMouseDown = 3,
    RightMouseUp = 4,
    MouseMoved = 5,
    LeftMouseDragged = 6,
    MouseEntered = 8,
    MouseExited = 9,
    KeyDown = 10,
    KeyUp = 11,
    FlagsChanged = 12,
    ScrollWheel = 22,
};

inline constexpr std::uint64_t eventMaskFor(EventType type) { return std::uint64_t{1} << static_cast<int>(type); }
inline constexpr std::uint64_t kEventMaskAny = ~std::uint64_t{0};

// Modifier flags as the desktop reports them.
inline constexpr std::uint64_t kEventModifierFlagCapsLock = 0x10000;
inline constexpr std::uint64_t kEventModifierFlagShift = 0x20000;
inline constexpr std::uint64_t kEventModifierFlagControl = 0x40000;
inline constexpr std::uint64_t kEventModifierFlagOption = 0x80000;
inline constexpr std::uint64_t kEventModifierFlagCommand = 0x100000;
inline constexpr std::uint64_t kEventModifierFlagFunction = 0x800000;
// The flags that take part in matching key equivalents.
inline constexpr std::uint64_t kKeyEquivalentModifierMask =
    kEventModifierFlagShift | kEventModifierFlagControl | kEventModifierFlagOption | kEventModifierFlagCommand;

inline constexpr std::uint16_t kKeyCodeEscape = 53;

// One input event. Locations are in the window's coordinates (origin bottom-left).
struct Event {
    EventType type = EventType::KeyDown;
    std::uint64_t modifierFlags = 0;
    std::string characters;
    std::string charactersIgnoringModifiers;
    // The key's virtual code (kKeyCodeEscape for Escape); 0 when not known.
    std::uint16_t keyCode = 0;
    Point locationInWindow;
    std::int64_t clickCount = 0;
    // Scroll-wheel events: how far to scroll (positive: left and up).
    double scrollingDeltaX = 0;
    double scrollingDeltaY = 0;
    std::weak_ptr<Window> window;
    // Seconds of the host's monotonic clock; 0 when not given.
    double timestamp = 0;

    static Event keyDown(std::string characters, std::uint64_t flags = 0, std::shared_ptr<Window> window = {}) {
        Event e;
        e.type = EventType::KeyDown;
        e.modifierFlags = flags;
        e.charactersIgnoringModifiers = characters;
        e.characters = std::move(characters);
        e.window = window;
        if (e.charactersIgnoringModifiers == "\x1b") e.keyCode = kKeyCodeEscape;
        return e;
    }
    static Event mouse(EventType type, Point location, std::shared_ptr<Window> window, std::int64_t clicks = 1,
                       std::uint64_t flags = 0) {
        Event e;
        e.type = type;
        e.locationInWindow = location;
        e.window = window;
        e.clickCount = clicks;
        e.modifierFlags = flags;
        return e;
    }
    bool isKeyEvent() const { return type == EventType::KeyDown || type == EventType::KeyUp; }
};

}  // namespace ui
