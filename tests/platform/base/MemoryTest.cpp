#include "base/Memory.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
namespace {

// Through a volatile pointer, so that the compiler keeps each allocation.
void* (*volatile allocate)(std::size_t) = std::malloc;
void (*volatile release)(void*) = std::free;

std::size_t mappedBytes() { return mallinfo2().hblkhd; }

}  // namespace
#endif

// glibc alone would serve the second block from a heap: freeing the first raised its bound to 30 MiB. (The
// second is larger than any free block a heap of this process's tests may hold.)
TEST(MemoryTest, ALargeBlockIsMappedAfterALargerOneWasFreed) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator is not glibc's";
#else
    base::keepLargeBlocksMapped();
    (void)malloc_trim(0);  // the heap's top as small as at a process's start, whatever ran before
    void* larger = allocate(30 << 20);
    ASSERT_NE(larger, nullptr);
    std::memset(larger, 1, 64);
    release(larger);
    const std::size_t before = mappedBytes();
    void* block = allocate(20 << 20);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, 64);
    EXPECT_GE(mappedBytes(), before + (20 << 20));
    release(block);
    EXPECT_EQ(mappedBytes(), before);
#endif
}
