#include "base/detail/ValuePool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// The memory flags ("VmFlags" of /proc/self/smaps) of the mapping holding `address`.
std::string mappingFlags(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        unsigned long long from = 0, to = 0;
        if (std::sscanf(line.c_str(), "%llx-%llx ", &from, &to) == 2)  // a mapping's first line
            inside = at >= from && at < to;
        else if (inside && line.rfind("VmFlags:", 0) == 0)
            return line.substr(8) + " ";
    }
    return {};
}

// A thread's first region is not advised to huge pages: one is resident whole once the kernel gives it,
// and most threads make a few small values only. In a process of its own, so that the thread takes a fresh
// region rather than one an ended thread left.
TEST(ValuePoolDeathTest, AThreadsFirstRegionStaysInSmallPages) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string flags;
            std::thread([&] {
                void* block = base::detail::poolAllocate(48);
                flags = mappingFlags(block);
                base::detail::poolFree(block, 48);
            }).join();
            std::fprintf(stderr, "flags:%s\n", flags.c_str());
            std::_Exit(!flags.empty() && flags.find(" hg ") == std::string::npos ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Blocks freed on one thread reach the others in batches: each comes out once, none twice, and the freed
// ones are taken again before new ones are carved.
TEST(ValuePoolTest, BlocksHandedBetweenThreadsComeOutOnceEach) {
    constexpr std::size_t kSize = 48, kCount = 20000;
    for (int round = 0; round < 3; ++round) {
        std::vector<void*> blocks(kCount);
        std::thread([&] {
            for (auto& block : blocks) block = base::detail::poolAllocate(kSize);
        }).join();
        std::thread([&] {  // frees them all and ends: its batches go to the shared store
            for (void* block : blocks) base::detail::poolFree(block, kSize);
        }).join();
        std::set<void*> seen;
        std::thread([&] {
            for (std::size_t i = 0; i < kCount; ++i) {
                void* block = base::detail::poolAllocate(kSize);
                ASSERT_TRUE(seen.insert(block).second) << "handed out twice";
                std::memset(block, 0x5a, kSize);  // the whole block is the caller's
            }
            for (void* block : seen) base::detail::poolFree(block, kSize);
        }).join();
        EXPECT_EQ(seen.size(), kCount);
        const std::set<void*> freed(blocks.begin(), blocks.end());
        std::size_t reused = 0;
        for (void* block : seen) reused += freed.count(block);
        EXPECT_GT(reused, kCount / 2);
    }
}

}  // namespace
