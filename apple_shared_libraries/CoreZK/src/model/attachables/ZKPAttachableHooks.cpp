/*
 * Keeps one process-wide hooks object behind a mutex; the base class's own methods serve as the
 * defaults.
 */
#include "model/attachables/ZKPAttachableHooks.h"

#include <mutex>

namespace {
std::mutex gMutex;
// Call with gMutex held. The pointer is never freed, so it outlives static destruction.
std::shared_ptr<ZKPAttachableHooks>& installed() {
    static auto* hooks = new std::shared_ptr<ZKPAttachableHooks>(std::make_shared<ZKPAttachableHooks>());
    return *hooks;
}
}  // namespace

void ZKPAttachableHooks::setClockDeltaWithTemporaryDownloadUri(const std::string&) {}

void ZKPAttachableHooks::recacheFileDataForId(const std::string&, std::int64_t, const std::string&) {}

bool ZKPAttachableHooks::temporaryDownloadUriHasExpired(const std::optional<std::string>& uri) {
    return !uri || uri->empty();
}

// Returns a counted copy, so hooks replaced during a call live until the caller lets go.
std::shared_ptr<ZKPAttachableHooks> ZKPAttachableHooks::shared() {
    std::lock_guard lock(gMutex);
    return installed();
}

void ZKPAttachableHooks::install(std::shared_ptr<ZKPAttachableHooks> hooks) {
    std::lock_guard lock(gMutex);
    installed() = hooks ? std::move(hooks) : std::make_shared<ZKPAttachableHooks>();
}
