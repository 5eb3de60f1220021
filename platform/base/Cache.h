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
        if (admits_ && !admits_(key)) entries_.erase(key);
        else entries_.insert_or_assign(key, std::move(object));
    }
    // Each (key, object) of `entries`, moved in under one lock; `entries` is left empty.
    void setObjects(std::vector<std::pair<Key, V>>& entries) {
        std::lock_guard lock(mutex_);
        for (auto& [key, object] : entries) {
            if (admits_ && !admits_(key)) entries_.erase(key);
            else entries_.insert_or_assign(std::move(key), std::move(object));
        }
        entries.clear();
    }
    // From now on an object set under a key `admits` refuses is not kept (the key's entry goes); with
    // none, every key is kept. It runs under the cache's lock and must not use the cache.
    void setAdmission(std::function<bool(const Key&)> admits) {
        std::lock_guard lock(mutex_);
        admits_ = std::move(admits);
    }
    // How many of the keys keyAt(0), keyAt(1) ... keyAt(count - 1) in a row, from the first, an object set
    // under now would not be kept; under one lock.
    template <class KeyAt>
    std::size_t refusedRun(std::size_t count, KeyAt&& keyAt) const {
        std::lock_guard lock(mutex_);
        if (!admits_) return 0;
        std::size_t n = 0;
        while (n < count && !admits_(keyAt(n))) ++n;
        return n;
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
    std::function<bool(const Key&)> admits_;
};

}  // namespace base
