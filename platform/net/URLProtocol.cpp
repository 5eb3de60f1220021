/*
 * Keeps a mutex-guarded list of protocol classes, newest first, and picks the first that accepts a
 * request. Registering a name again replaces the old entry and moves it to the front.
 */
#include "base/SequenceChecker.h"
#include "net/URLProtocol.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace net {
namespace {
base::Mutex gMutex;
std::vector<URLProtocol::Class>& registry() {
    static auto* classes = new std::vector<URLProtocol::Class>;
    return *classes;
}
}  // namespace

void URLProtocol::registerClass(Class protocolClass) {
    std::lock_guard lock(gMutex);
    auto& r = registry();
    std::erase_if(r, [&](const Class& c) { return c.name == protocolClass.name; });
    r.insert(r.begin(), std::move(protocolClass));
}

void URLProtocol::unregisterClass(const std::string& name) {
    std::lock_guard lock(gMutex);
    std::erase_if(registry(), [&](const Class& c) { return c.name == name; });
}

std::optional<URLProtocol::Class> URLProtocol::classForRequest(const URLRequest& request) {
    std::vector<Class> classes;
    {
        std::lock_guard lock(gMutex);
        // Copied so that canInit runs without the lock; it may then register or unregister classes
        // without deadlock or disturbing the loop below.
        classes = registry();
    }
    for (const auto& c : classes)
        if (c.canInit && c.make && c.canInit(request)) return c;
    return std::nullopt;
}

}  // namespace net
