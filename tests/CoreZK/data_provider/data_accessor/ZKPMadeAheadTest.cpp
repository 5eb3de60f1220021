/*
 * Tests a container that computes indexed values ahead of use on helper tasks while a consumer
 * takes them in order. A shared set of counters records how often the maker ran for an index and
 * whether it ran after finishing. One test checks that results and counts do not depend on the
 * number of helpers, the other that finish() stops further making.
 */
#include "data_provider/data_accessor/ZKPMadeAhead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "base/DispatchGroup.h"
#include "support/RunLoopPump.h"

namespace {

struct Counts {
    explicit Counts(std::size_t n) : made(n) {}
    std::vector<std::atomic<int>> made;
    std::atomic<bool> open{true};
    std::atomic<int> afterFinish{0};
};

// Squares, each index counted; none for multiples of 5, a throw for multiples of 7.
ZKPMadeAhead<long>::Maker squares(const std::shared_ptr<Counts>& counts) {
    // The lambda owns a share of the counters, so they outlive a helper task that still holds the
    // maker.
    return [counts](std::size_t i) -> std::optional<long> {
        if (!counts->open) ++counts->afterFinish;
        // Counted before the throw, so failed indexes count as made. The throw is tested first: 31
        // leaves 3 when divided by 7 and 1 when divided by 5, and it throws.
        ++counts->made[i];
        if (i % 7 == 3) throw std::runtime_error("no square");
        if (i % 5 == 1) return std::nullopt;
        return static_cast<long>(i * i);
    };
}

TEST(MadeAheadTest, EveryIndexIsMadeOnceWhoeverMakesIt) {
    // With 0 helpers, take() has to make each value itself.
    for (std::size_t helpers : {0u, 1u, 4u}) {
        constexpr std::size_t kCount = 200;
        auto counts = std::make_shared<Counts>(kCount);
        {
            ZKPMadeAhead<long> made(kCount, squares(counts), helpers, 7);
            for (std::size_t i = 0; i < kCount; ++i) {
                const long* value = made.take(i);
                // A throwing maker and one that returns nothing look the same to the caller: a
                // null pointer.
                if (i % 7 == 3 || i % 5 == 1) {
                    EXPECT_EQ(value, nullptr) << i;
                } else {
                    ASSERT_NE(value, nullptr) << i;
                    EXPECT_EQ(*value, static_cast<long>(i * i));
                }
            }
            EXPECT_EQ(made.take(kCount), nullptr);
        }
        for (std::size_t i = 0; i < kCount; ++i) EXPECT_EQ(counts->made[i].load(), 1) << helpers << " helpers, " << i;
    }
}

TEST(MadeAheadTest, NoHelperMakesAnythingOnceItIsFinished) {
    constexpr std::size_t kCount = 4000;
    auto counts = std::make_shared<Counts>(kCount);
    {
        ZKPMadeAhead<long> made(kCount, squares(counts), 4, 1);
        EXPECT_NE(made.take(0), nullptr);
        made.finish();
        // Cleared after finish() returns, so a maker call that begins later is counted in
        // afterFinish.
        counts->open = false;
    }
    // Tasks queued after the helpers start after them; once these are all running, every helper has begun.
    constexpr int kBarrier = 32;
    auto group = base::DispatchGroup::make();
    for (int i = 0; i < kBarrier; ++i) group->async(base::DispatchQueue::global(), [] {});
    ASSERT_TRUE(group->wait(zktest::kEventTimeoutSeconds));
    EXPECT_EQ(counts->afterFinish.load(), 0);
    int total = 0;
    for (const auto& n : counts->made) {
        EXPECT_LE(n.load(), 1);
        total += n.load();
    }
    // Index 0 was taken above, so at least one value was made; how many more depends on timing.
    EXPECT_GE(total, 1);
}

}  // namespace
