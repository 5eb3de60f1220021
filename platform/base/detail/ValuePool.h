#pragma once

#include <cstddef>
#include <new>

namespace base::detail {

// Small blocks for the parts of a Value that live out of line (strings, decimals, containers and
// dictionary entries). Each thread keeps the blocks it frees for its next allocations, so building
// and freeing one document after another reuses the same memory instead of faulting in fresh pages;
// what a thread holds beyond a bound, and all it holds when it ends, goes to a shared store that the
// other threads draw from. Sizes above kPoolLargest go to operator new. A block may be freed on any
// thread, always with the size it was allocated with.
inline constexpr std::size_t kPoolLargest = 2048;  // the block of a record of 40 fields read from JSON
inline constexpr std::size_t kPoolGranule = 16;
inline constexpr std::size_t kPoolClasses = kPoolLargest / kPoolGranule;

struct PoolBlock {
    PoolBlock* next;
};

// The calling thread's free blocks by size class. Trivially destructible, so it stays usable while
// other thread-local objects are destroyed.
struct PoolCache {
    PoolBlock* heads[kPoolClasses];
    std::size_t counts[kPoolClasses];
    PoolBlock* full[kPoolClasses];  // a whole batch set aside, taken over when `heads` runs dry
    std::size_t fullCounts[kPoolClasses];
    char* bump;  // the part of the thread's region not yet carved
    char* bumpEnd;
    std::size_t regions;  // how many regions the thread has taken
    bool registered;      // the thread hands its blocks on when it ends
    bool retired;         // it is ending: blocks come from and go to the shared store directly
};

// Initial-exec: the library is loaded with the program, and the general model costs a call per access.
extern constinit thread_local PoolCache poolCache __attribute__((tls_model("initial-exec")));

void* poolRefill(std::size_t cls);
void poolFreeSlowly(void* block, std::size_t size) noexcept;
void poolGiveBatch(std::size_t cls) noexcept;
void poolPoison(void* block, std::size_t size) noexcept;
void poolUnpoison(void* block, std::size_t size) noexcept;

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPoolPoisons = true;
#else
inline constexpr bool kPoolPoisons = false;
#endif

inline void* poolAllocate(std::size_t size) {
    if (size > kPoolLargest || size == 0) [[unlikely]] return poolRefill(size);
    const std::size_t cls = (size - 1) / kPoolGranule;
    PoolCache& c = poolCache;
    if (PoolBlock* b = c.heads[cls]) [[likely]] {
        if constexpr (kPoolPoisons) poolUnpoison(b, (cls + 1) * kPoolGranule);
        // (No prefetch of the next block: a tree read after a free finds its blocks cold, and asking for them
        // ahead made reading slower, not faster.)
        c.heads[cls] = b->next;
        --c.counts[cls];
        return b;
    }
    return poolRefill(size);
}

// Blocks moved between a thread and the shared store at once: 64 KB of them, at least 32.
inline constexpr std::size_t poolBatch(std::size_t cls) {
    const std::size_t n = (64u << 10) / ((cls + 1) * kPoolGranule);
    return n < 32 ? 32 : n;
}

inline void poolFree(void* block, std::size_t size) noexcept {
    PoolCache& c = poolCache;
    if (size > kPoolLargest || size == 0 || !c.registered || c.retired) [[unlikely]] {
        poolFreeSlowly(block, size);
        return;
    }
    const std::size_t cls = (size - 1) / kPoolGranule;
    PoolBlock* b = static_cast<PoolBlock*>(block);
    b->next = c.heads[cls];
    if constexpr (kPoolPoisons) poolPoison(b, (cls + 1) * kPoolGranule);
    c.heads[cls] = b;
    if (++c.counts[cls] >= poolBatch(cls)) [[unlikely]] poolGiveBatch(cls);
}

template <class T, class... Args>
T* poolNew(Args&&... args) {
    static_assert(alignof(T) <= 16);
    void* block = poolAllocate(sizeof(T));
    try {
        return ::new (block) T(static_cast<Args&&>(args)...);
    } catch (...) {
        poolFree(block, sizeof(T));
        throw;
    }
}

template <class T>
void poolDelete(T* object) noexcept {
    object->~T();
    poolFree(object, sizeof(T));
}

// poolAllocate and poolFree out of line, for code outside this library (the thread's cache is reached
// from here only).
void* poolAllocateOutOfLine(std::size_t size);
void poolFreeOutOfLine(void* block, std::size_t size) noexcept;

// A standard allocator over the pool, for std::allocate_shared: an object and its control block in one
// block. Types aligned beyond the pool's granule go to operator new.
template <class T>
struct PoolAllocator {
    using value_type = T;

    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        if constexpr (alignof(T) > kPoolGranule)
            return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{alignof(T)}));
        else
            return static_cast<T*>(poolAllocateOutOfLine(n * sizeof(T)));  // above the pool's sizes: operator new
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if constexpr (alignof(T) > kPoolGranule)
            ::operator delete(p, std::align_val_t{alignof(T)});
        else
            poolFreeOutOfLine(p, n * sizeof(T));
    }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
};

}  // namespace base::detail
