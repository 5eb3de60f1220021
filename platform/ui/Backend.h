#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace ui {

class Window;

// What shows the toolkit's models to a person. The headless backend draws nothing; the desktop backend
// mirrors the models into real windows and turns a person's clicks and keys into the same events the
// scripted user sends. Code above the platform layer never asks which one runs. Main thread only.
class Backend {
public:
    virtual ~Backend() = default;

    // The running backend: the headless one until start or install chooses another.
    static Backend& current();
    // Chooses at start: the desktop backend when a display is present (WAYLAND_DISPLAY or DISPLAY) and the
    // arguments hold no "--headless", and when it can open that display; else the headless one.
    static Backend& start(std::span<char* const> arguments);
    // Replaces the running backend (none: the headless one); the old one lets go of its windows.
    static void install(std::unique_ptr<Backend> backend);

    virtual std::string_view name() const { return "headless"; }
    // Whether a person at the screen answers alerts and panels that the scripted user has no answer for.
    virtual bool personAnswers() const { return false; }
    // Mirrors the models now (the desktop backend also does so whenever the main run loop is about to wait).
    virtual void update() {}
    // The X11 window showing window (0 headless, on other displays, or while it is not shown).
    virtual std::uint64_t x11Window(const Window& window) const {
        (void)window;
        return 0;
    }
};

// The desktop backend over GTK 4 when the display opens; none otherwise (no display, or a build without it).
// It lives in a module of its own, with the web views' desktop engine, so that programs that open no display
// never map GTK or WebKit: the first call loads kDesktopModuleName from the folder of this library, unless
// the module's code is in the process already (linked in), and asks the maker it registered.
std::unique_ptr<Backend> makeDesktopBackend();
inline constexpr std::string_view kDesktopModuleName = "libzk_desktop.so";
// Called by the desktop module as it loads.
using DesktopBackendMaker = std::unique_ptr<Backend> (*)();
void registerDesktopBackend(DesktopBackendMaker maker);

}  // namespace ui
