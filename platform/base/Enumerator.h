#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

#include "base/Error.h"
#include "base/Object.h"
#include "base/Value.h"

namespace base {

// Options of block enumeration.
enum EnumerationOptions : std::uint64_t {
    EnumerationConcurrent = 1u << 0,
    EnumerationReverse = 1u << 1,
};

// The iteration state of bulk (fast) enumeration. `state` is 0 on the first call; the callee keeps what it
// needs in `state` and `extra`, points `itemsPtr` at the items it hands out (the caller's buffer or its
// own storage) and `mutationsPtr` at a counter that changes whenever the collection changes.
struct FastEnumerationState {
    std::uint64_t state = 0;
    const Value* itemsPtr = nullptr;
    const std::uint64_t* mutationsPtr = nullptr;
    std::uint64_t extra[5] = {0, 0, 0, 0, 0};
};

// The message of an enumeration whose collection changed under it.
inline std::string mutatedWhileEnumeratingMessage(const Object& collection) {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(&collection));
    return "Collection <" + collection.className() + ": " + address + "> was mutated while being enumerated.";
}

// Bulk iteration: each call hands out the next items (at most `capacity`, through state.itemsPtr) and
// answers how many; 0 is the end. A range-for loop over a FastEnumeration runs it and throws
// InternalInconsistency when the collection changes while it runs.
class FastEnumeration {
public:
    virtual ~FastEnumeration() = default;
    virtual std::size_t countByEnumerating(FastEnumerationState& state, Value* buffer, std::size_t capacity) = 0;

    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Value;
        using difference_type = std::ptrdiff_t;
        using pointer = const Value*;
        using reference = const Value&;

        Iterator() = default;
        explicit Iterator(FastEnumeration* source) : source_(source) { fetch(); }
        // The state may point into the iterator's own buffer: it stays where a range-for made it.
        Iterator(const Iterator&) = delete;
        Iterator& operator=(const Iterator&) = delete;

        const Value& operator*() const { return state_.itemsPtr[index_]; }
        const Value* operator->() const { return &state_.itemsPtr[index_]; }
        Iterator& operator++() {
            if (++index_ == count_) fetch();
            else checkMutation();
            return *this;
        }
        bool operator==(std::default_sentinel_t) const { return source_ == nullptr; }

    private:
        void fetch() {
            if (!source_) return;
            if (state_.state != 0) checkMutation();
            index_ = 0;
            count_ = source_->countByEnumerating(state_, buffer_.data(), buffer_.size());
            if (count_ == 0) {
                source_ = nullptr;
                return;
            }
            if (!started_) {
                started_ = true;
                mutations_ = state_.mutationsPtr ? *state_.mutationsPtr : 0;
            }
        }
        void checkMutation() const {
            if (state_.mutationsPtr && *state_.mutationsPtr != mutations_) {
                const auto* object = dynamic_cast<const Object*>(source_);
                throw InternalInconsistency(object ? mutatedWhileEnumeratingMessage(*object)
                                                   : "Collection was mutated while being enumerated.");
            }
        }

        FastEnumeration* source_ = nullptr;
        FastEnumerationState state_;
        std::array<Value, 16> buffer_;
        std::size_t index_ = 0;
        std::size_t count_ = 0;
        std::uint64_t mutations_ = 0;
        bool started_ = false;
    };

    Iterator begin() { return Iterator(this); }
    std::default_sentinel_t end() { return {}; }
};

// An object that hands out the items of a collection one at a time.
class Enumerator : public Object, public FastEnumeration {
public:
    // The next item; null at the end.
    virtual Value nextObject() = 0;
    // The items not handed out yet; they are consumed.
    virtual Array allObjects() {
        Array out;
        for (Value v = nextObject(); !v.isNull(); v = nextObject()) out.push_back(std::move(v));
        return out;
    }
    // One item per call, sharing the cursor of nextObject.
    std::size_t countByEnumerating(FastEnumerationState& state, Value* buffer, std::size_t capacity) override {
        if (capacity == 0) return 0;
        if (state.state == 0) {
            state.state = 1;
            state.mutationsPtr = &state.extra[0];  // an enumerator's own changes are not mutations
        }
        buffer[0] = nextObject();
        state.itemsPtr = buffer;
        return buffer[0].isNull() ? 0 : 1;
    }
};

}  // namespace base
