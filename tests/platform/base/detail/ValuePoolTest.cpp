#include "base/detail/ValuePool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

}  // namespace
