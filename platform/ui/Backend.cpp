#include "ui/Backend.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/SequenceChecker.h"
#include "base/Thread.h"

namespace ui {
namespace {

std::unique_ptr<Backend>& slot() {
    static std::unique_ptr<Backend> backend = std::make_unique<Backend>();
    return backend;
}

bool displayPresent() {
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* value = std::getenv(name);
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

void Backend::install(std::unique_ptr<Backend> backend) {
    ZK_DCHECK_MAIN_THREAD();
    auto old = std::exchange(slot(), backend ? std::move(backend) : std::make_unique<Backend>());
    old.reset();
}

}  // namespace ui
