#include "base/SharedSlot.h"

#include <algorithm>
#include <vector>

namespace base {
namespace {

struct Entry {
    void* slot;
    void (*reset)(void*);
};

struct Registry {
    base::Mutex mutex;
    std::vector<Entry> entries;
};

Registry& registry() {
    static Registry* instance = new Registry;  // slots of other files may outlive a static one
    return *instance;
}

}  // namespace

namespace detail {

void registerSharedSlot(void* slot, void (*reset)(void*)) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.entries.push_back({slot, reset});
}

void unregisterSharedSlot(void* slot) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.entries, [slot](const Entry& e) { return e.slot == slot; });
}

}  // namespace detail

void resetSharedSlotsForTesting() {
    std::vector<Entry> entries;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        entries = r.entries;
    }
    // Outside the registry's lock: an object released here may release others that use their slots.
    for (const Entry& e : entries) e.reset(e.slot);
}

}  // namespace base
