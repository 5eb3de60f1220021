/*
 * Picks the engine for a new web view: what the installed factory makes, or the headless engine
 * when no factory is set or it answers null.
 */
#include "web/WebEngine.h"

#include <mutex>

#include "base/SequenceChecker.h"
#include "web/detail/HeadlessEngine.h"

namespace web {

namespace {

base::Mutex& factoryMutex() {
    static base::Mutex mutex;
    return mutex;
}

WebEngine::Factory& factory() {
    static WebEngine::Factory installed;
    return installed;
}

}  // namespace

WebEngine::~WebEngine() = default;

void WebEngine::setFactory(Factory newFactory) {
    std::lock_guard lock(factoryMutex());
    factory() = std::move(newFactory);
}

std::unique_ptr<WebEngine> WebEngine::make() {
    Factory chosen;
    {
        std::lock_guard lock(factoryMutex());
        // Copied so that the factory runs with the mutex released and may itself call setFactory.
        chosen = factory();
    }
    if (chosen) {
        if (auto engine = chosen()) return engine;
    }
    return std::make_unique<detail::HeadlessEngine>();
}

}  // namespace web
