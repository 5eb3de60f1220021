/*
 * Holds the process's one installed web cache behind a mutex; shared() returns its own reference,
 * so replacing the cache can't destroy one in use.
 */
#include "base/SequenceChecker.h"
#include "zkw/ZKWWebCacheInterface.h"

#include <mutex>

namespace {

base::Mutex gLock;
std::shared_ptr<ZKWWebCacheInterface> gShared;

}  // namespace

std::shared_ptr<ZKWWebCacheInterface> ZKWWebCacheInterface::shared() {
    std::lock_guard lock(gLock);
    return gShared;
}

void ZKWWebCacheInterface::setShared(std::shared_ptr<ZKWWebCacheInterface> cache) {
    std::lock_guard lock(gLock);
    gShared = std::move(cache);
}
