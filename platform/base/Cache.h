#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/SequenceChecker.h"

namespace base {

// A discardable key-value cache, safe to use from several threads. Entries may disappear at any time
// (holders must be ready to make them again); this one drops them only when told to.
template <class Key, class V, class Hash = std::hash<Key>>
class Cache {
public:
    std::optional<V> objectForKey(const Key& key) const {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(key);
        if (it == entries_.end()) return std::nullopt;
        return it->second;
    }
    void setObject(V object, const Key& key) {
        std::lock_guard lock(mutex_);
        entries_.insert_or_assign(key, std::move(object));
    }
    // Each (key, object) of `entries`, moved in under one lock; `entries` is left empty.
    void setObjects(std::vector<std::pair<Key, V>>& entries) {
        std::lock_guard lock(mutex_);
        for (auto& [key, object] : entries) entries_.insert_or_assign(std::move(key), std::move(object));
        entries.clear();
    }
    // The entry, removed from the cache; none when there is none.
    std::optional<V> takeObjectForKey(const Key& key) {
        std::lock_guard lock(mutex_);
        auto node = entries_.extract(key);
        if (node.empty()) return std::nullopt;
        return std::optional<V>(std::move(node.mapped()));
    }
    void removeObjectForKey(const Key& key) {
        std::lock_guard lock(mutex_);
        entries_.erase(key);
    }
    void removeAllObjects() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }
    std::size_t count() const {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }

private:
    mutable base::Mutex mutex_;
    std::unordered_map<Key, V, Hash> entries_;
};

}  // namespace base
