/*
 * Keeps shared hierarchies and id sets in one mutex-guarded, process-wide map under integer
 * handles, so SQL can pass an object as a number. A Registration adds its object when constructed
 * and removes it when destroyed; the lookups turn a handle back into a shared pointer. Handle 0
 * stands for no object.
 */
#include "base/SequenceChecker.h"
#include "db/ZKPSQLObjectRegistry.h"

#include <mutex>
#include <unordered_map>
#include <utility>
#include <variant>

namespace {

using Entry = std::variant<std::shared_ptr<const ZKPHierarchy>, std::shared_ptr<const ZKPSQLObjectRegistry::IdSet>>;

struct Registry {
    base::Mutex mutex;
    std::int64_t last = 0;
    std::unordered_map<std::int64_t, Entry> entries;

    std::int64_t add(Entry entry) {
        std::lock_guard lock(mutex);
        // The increment comes first, so the first handle is 1 and 0 stays free; a removed handle
        // is not given out again.
        entries.emplace(++last, std::move(entry));
        return last;
    }
    void remove(std::int64_t handle) {
        std::lock_guard lock(mutex);
        entries.erase(handle);
    }
    template <class T>
    std::shared_ptr<const T> find(std::int64_t handle) {
        std::lock_guard lock(mutex);
        auto found = entries.find(handle);
        if (found == entries.end()) return nullptr;
        // A handle of the other kind yields null, as an unknown one does. The pointer is copied
        // under the lock, so the object outlives a later removal while the caller holds it.
        auto* p = std::get_if<std::shared_ptr<const T>>(&found->second);
        return p ? *p : nullptr;
    }
};

Registry& registry() {
    static Registry* r = new Registry;  // lives for the process: statements may finish during exit
    return *r;
}

}  // namespace

ZKPSQLObjectRegistry::Registration::Registration(std::shared_ptr<const ZKPHierarchy> hierarchy)
    : handle_(hierarchy ? registry().add(std::move(hierarchy)) : 0) {}

ZKPSQLObjectRegistry::Registration::Registration(std::shared_ptr<const IdSet> ids)
    : handle_(ids ? registry().add(std::move(ids)) : 0) {}

ZKPSQLObjectRegistry::Registration::Registration(Registration&& other) noexcept
    : handle_(std::exchange(other.handle_, 0)) {}

ZKPSQLObjectRegistry::Registration& ZKPSQLObjectRegistry::Registration::operator=(Registration&& other) noexcept {
    // Without this test a self-move would remove the entry and leave handle 0.
    if (this != &other) {
        if (handle_) registry().remove(handle_);
        handle_ = std::exchange(other.handle_, 0);
    }
    return *this;
}

ZKPSQLObjectRegistry::Registration::~Registration() {
    if (handle_) registry().remove(handle_);
}

std::shared_ptr<const ZKPHierarchy> ZKPSQLObjectRegistry::hierarchy(std::int64_t handle) {
    return handle ? registry().find<ZKPHierarchy>(handle) : nullptr;
}

std::shared_ptr<const ZKPSQLObjectRegistry::IdSet> ZKPSQLObjectRegistry::idSet(std::int64_t handle) {
    return handle ? registry().find<IdSet>(handle) : nullptr;
}
