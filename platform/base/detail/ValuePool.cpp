#include "base/SequenceChecker.h"
#include "base/detail/ValuePool.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace base::detail {

constinit thread_local PoolCache poolCache __attribute__((tls_model("initial-exec"))) {};

// A free block stays addressable only in its first word (the link); the rest is poisoned until reuse.
void poolPoison(void* block, std::size_t size) noexcept {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + sizeof(void*), size - sizeof(void*));
#else
    (void)block, (void)size;
#endif
}

void poolUnpoison(void* block, std::size_t size) noexcept {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(block, size);
#else
    (void)block, (void)size;
#endif
}

namespace {

// Carved into blocks by one thread at a time; the size and alignment of a huge page, so that a large
// tree costs few TLB entries. A thread's first region is left to small pages: a huge page is resident
// whole once touched, and most threads make a few small values only.
constexpr std::size_t kRegionBytes = 2 << 20;

using Block = PoolBlock;

struct Chain {
    Block* head = nullptr;
    std::size_t count = 0;
};

constexpr std::size_t blockSize(std::size_t cls) { return (cls + 1) * kPoolGranule; }

struct Shared {
    base::Mutex mutex;
    std::vector<Chain> chains[kPoolClasses];
    std::atomic<std::size_t> available[kPoolClasses] = {};
    // Uncarved ends of regions left by threads that ended.
    std::vector<std::pair<char*, char*>> spareRegions;
    // Every region ever taken; blocks are never given back to the system.
    std::vector<void*> regions;
};

Shared& shared() {
    static Shared* s = new Shared;
    return *s;
}

void pushShared(Shared& s, std::size_t cls, Chain chain) {
    s.chains[cls].push_back(chain);
    s.available[cls].fetch_add(1, std::memory_order_relaxed);
}

void pushLocal(PoolCache& c, std::size_t cls, void* block) {
    Block* b = static_cast<Block*>(block);
    b->next = c.heads[cls];
    poolPoison(b, blockSize(cls));
    c.heads[cls] = b;
    ++c.counts[cls];
}

struct Retirer {
    ~Retirer() {
        PoolCache& c = poolCache;
        Shared& s = shared();
        std::lock_guard lock(s.mutex);
        for (std::size_t cls = 0; cls < kPoolClasses; ++cls) {
            if (c.heads[cls]) pushShared(s, cls, Chain{c.heads[cls], c.counts[cls]});
            if (c.full[cls]) pushShared(s, cls, Chain{c.full[cls], c.fullCounts[cls]});
            c.heads[cls] = c.full[cls] = nullptr;
            c.counts[cls] = c.fullCounts[cls] = 0;
        }
        if (c.bump != c.bumpEnd) s.spareRegions.emplace_back(c.bump, c.bumpEnd);
        c.bump = c.bumpEnd = nullptr;
        c.retired = true;
    }
};

void registerThread(PoolCache& c) {
    thread_local Retirer retirer;
    (void)retirer;
    c.registered = true;
}

void* carve(PoolCache& c, std::size_t size) {
    if (static_cast<std::size_t>(c.bumpEnd - c.bump) < size) {
        // The rest of the old region is too small for this class: one block of a smaller one.
        if (const std::size_t rest = static_cast<std::size_t>(c.bumpEnd - c.bump); rest != 0)
            pushLocal(c, rest / kPoolGranule - 1, c.bump);
        c.bump = c.bumpEnd = nullptr;
        Shared& s = shared();
        std::lock_guard lock(s.mutex);
        auto spare = std::find_if(s.spareRegions.begin(), s.spareRegions.end(), [&](const auto& r) {
            return static_cast<std::size_t>(r.second - r.first) >= size;
        });
        if (spare != s.spareRegions.end()) {
            c.bump = spare->first;
            c.bumpEnd = spare->second;
            s.spareRegions.erase(spare);
        } else {
            s.regions.reserve(s.regions.size() + 1);
            char* region = static_cast<char*>(::operator new(kRegionBytes, std::align_val_t{kRegionBytes}));
            s.regions.push_back(region);
            // Advice only; no harm when refused.
            ::madvise(region, kRegionBytes, c.regions++ == 0 ? MADV_NOHUGEPAGE : MADV_HUGEPAGE);
            c.bump = region;
            c.bumpEnd = region + kRegionBytes;
        }
    }
    void* block = c.bump;
    c.bump += size;
    return block;
}

// Takes one block of the class from the shared store (the caller holds its lock); null when empty.
Block* takeShared(Shared& s, std::size_t cls) {
    ZK_DCHECK_HELD(s.mutex);
    auto& chains = s.chains[cls];
    if (chains.empty()) return nullptr;
    Chain& chain = chains.back();
    Block* b = chain.head;
    poolUnpoison(b, blockSize(cls));
    chain.head = b->next;
    if (--chain.count == 0) {
        chains.pop_back();
        s.available[cls].fetch_sub(1, std::memory_order_relaxed);
    }
    return b;
}

}  // namespace

void* poolRefill(std::size_t size) {
    if (size > kPoolLargest || size == 0) return ::operator new(size, std::align_val_t{kPoolGranule});
    const std::size_t cls = (size - 1) / kPoolGranule;
    PoolCache& c = poolCache;
    if (!c.registered) registerThread(c);
    if (!c.heads[cls] && c.full[cls]) {
        c.heads[cls] = std::exchange(c.full[cls], nullptr);
        c.counts[cls] = std::exchange(c.fullCounts[cls], 0);
    }
    if (Block* b = c.heads[cls]) {  // the set-aside batch, or the carved rest of an earlier region
        poolUnpoison(b, blockSize(cls));
        c.heads[cls] = b->next;
        --c.counts[cls];
        return b;
    }
    Shared& s = shared();
    if (c.retired) {
        std::lock_guard lock(s.mutex);
        if (Block* b = takeShared(s, cls)) return b;
        return ::operator new(blockSize(cls), std::align_val_t{kPoolGranule});
    }
    if (s.available[cls].load(std::memory_order_relaxed) != 0) {
        std::unique_lock lock(s.mutex);
        auto& chains = s.chains[cls];
        if (!chains.empty()) {
            const Chain chain = chains.back();
            chains.pop_back();
            s.available[cls].fetch_sub(1, std::memory_order_relaxed);
            lock.unlock();
            Block* b = chain.head;
            poolUnpoison(b, blockSize(cls));
            c.heads[cls] = b->next;
            c.counts[cls] = chain.count - 1;
            return b;
        }
    }
    return carve(c, blockSize(cls));
}

void poolFreeSlowly(void* block, std::size_t size) noexcept {
    if (size > kPoolLargest || size == 0) {
        ::operator delete(block, std::align_val_t{kPoolGranule});
        return;
    }
    const std::size_t cls = (size - 1) / kPoolGranule;
    PoolCache& c = poolCache;
    if (!c.registered) registerThread(c);
    if (c.retired) {
        Shared& s = shared();
        std::lock_guard lock(s.mutex);
        Block* b = static_cast<Block*>(block);
        b->next = nullptr;
        poolPoison(b, blockSize(cls));
        pushShared(s, cls, Chain{b, 1});
        return;
    }
    pushLocal(c, cls, block);
    if (c.counts[cls] >= poolBatch(cls)) poolGiveBatch(cls);
}

// The thread's list is a whole batch: it is set aside, and what was set aside before goes to the
// shared store.
void poolGiveBatch(std::size_t cls) noexcept {
    PoolCache& c = poolCache;
    const Chain previous{c.full[cls], c.fullCounts[cls]};
    c.full[cls] = std::exchange(c.heads[cls], nullptr);
    c.fullCounts[cls] = std::exchange(c.counts[cls], 0);
    if (!previous.head) return;
    Shared& s = shared();
    std::lock_guard lock(s.mutex);
    pushShared(s, cls, previous);
}

void* poolAllocateOutOfLine(std::size_t size) { return poolAllocate(size); }

void poolFreeOutOfLine(void* block, std::size_t size) noexcept { poolFree(block, size); }

}  // namespace base::detail
