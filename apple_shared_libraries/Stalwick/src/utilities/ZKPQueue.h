#pragma once

#include <cstdint>
#include <string_view>

#include "base/Object.h"
#include "base/Value.h"

// A key and a value, readable by key-value coding ("key", "value").
class ZKPQueueEntry : public base::Object {
public:
    ZKPQueueEntry() = default;
    ZKPQueueEntry(base::Value key, base::Value value) : key_(std::move(key)), value_(std::move(value)) {}
    const base::Value& key() const { return key_; }
    void setKey(base::Value key) { key_ = std::move(key); }
    const base::Value& value() const { return value_; }
    void setValue(base::Value value) { value_ = std::move(value); }

private:
    base::Value key_, value_;
};

// A first-in first-out queue of at most `capacity` objects, newest first in `array`; enqueuing into a full
// queue drops the oldest. Takes no locks.
class ZKPQueue : public base::Object {
public:
    explicit ZKPQueue(std::int32_t capacity) : capacity_(capacity) {}

    // A null value is not queued.
    void enqueue(base::Value object);
    // The oldest object; null when the queue is empty.
    base::Value dequeue();
    // The newest object whose property `key` (key-value coding) equals `value`; an object without that
    // property never matches. Null when nothing matches.
    [[nodiscard]] base::Value findObjectForKey(std::string_view key, const base::Value& value) const;

    const base::Array& array() const { return array_; }
    std::int32_t capacity() const { return capacity_; }

private:
    base::Array array_;
    const std::int32_t capacity_;
};
