/*
 * Keeps the one running backend and decides at start whether a desktop backend takes the place of
 * the plain one. start calls makeDesktopBackend, which loads the module if need be and calls the
 * maker that registerDesktopBackend stored. A null result on that path leaves the current backend
 * as it is.
 */
#include "ui/Backend.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "base/Paths.h"
#include "base/SequenceChecker.h"
#include "base/Thread.h"

namespace ui {
namespace {

std::unique_ptr<Backend>& slot() {
    // Built on first use, so current() has an object to return even before start.
    static std::unique_ptr<Backend> backend = std::make_unique<Backend>();
    return backend;
}

std::atomic<DesktopBackendMaker>& desktopMaker() {
    // A local static exists by the time it is asked for, even when a maker registers during static
    // initialisation.
    static std::atomic<DesktopBackendMaker> maker{nullptr};
    return maker;
}

// Loads the desktop module beside this library once; it registers its maker as it loads. The module stays
// loaded: GTK and WebKit cannot be unloaded.
DesktopBackendMaker loadDesktopModule() {
    if (auto maker = desktopMaker().load()) return maker;
    // The initialiser runs once, so a failed load is neither tried nor reported again; later calls
    // just return the maker registered by then, or null.
    static const bool loaded = [] {
        const std::string path = base::Paths::folderOfLoadedObject(reinterpret_cast<const void*>(&makeDesktopBackend)) +
                                 "/" + std::string(kDesktopModuleName);
        if (dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return true;
        const char* why = dlerror();
        std::fprintf(stderr, "The desktop module %s did not load: %s\n", path.c_str(), why ? why : "unknown error");
        return false;
    }();
    (void)loaded;  // whether it loaded shows in the registered maker
    return desktopMaker().load();
}

bool displayPresent() {
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as not set.
        if (value && *value) return true;
    }
    return false;
}

}  // namespace

Backend& Backend::current() { return *slot(); }

Backend& Backend::start(std::span<char* const> arguments) {
    ZK_DCHECK_MAIN_THREAD();
    bool headless = false;
    for (const char* argument : arguments)
        if (argument && std::strcmp(argument, "--headless") == 0) headless = true;
    if (!headless && displayPresent()) {
        if (auto desktop = makeDesktopBackend()) install(std::move(desktop));
    }
    return current();
}

void registerDesktopBackend(DesktopBackendMaker maker) { desktopMaker().store(maker); }

std::unique_ptr<Backend> makeDesktopBackend() {
    ZK_DCHECK_MAIN_THREAD();
    auto maker = loadDesktopModule();
    return maker ? maker() : nullptr;
}

void Backend::install(std::unique_ptr<Backend> backend) {
    ZK_DCHECK_MAIN_THREAD();
    // The new backend is in the slot before the old one is destroyed, so an old backend that calls
    // current() from its destructor gets the new one.
    auto old = std::exchange(slot(), backend ? std::move(backend) : std::make_unique<Backend>());
    old.reset();
}

}  // namespace ui
