#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "utilities/ZKPAtomicImmutableValueContainer.h"

namespace {

TEST(ZKPAtomicImmutableValueContainerTest, CompareAndSetGoesByIdentity) {
    ZKPAtomicImmutableValueContainer<std::string> container;
    EXPECT_FALSE(container.value());
    auto first = std::make_shared<const std::string>("first");
    container.nonLockedSetValue(first);
    EXPECT_EQ(container.value(), first);

    auto lookalike = std::make_shared<const std::string>("first");
    auto second = std::make_shared<const std::string>("second");
    EXPECT_FALSE(container.compareAndSetValue(second, lookalike));
    EXPECT_EQ(container.value(), first);
    EXPECT_TRUE(container.compareAndSetValue(second, first));
    EXPECT_EQ(container.value(), second);
    EXPECT_FALSE(container.compareAndSetValue(first, nullptr));

    // A block that answers the same value stores nothing.
    EXPECT_EQ(container.swapUsingBlock([](const auto& current) { return current; }), second);
}

TEST(ZKPAtomicImmutableValueContainerTest, ConcurrentSwapsLoseNoUpdate) {
    constexpr int kThreads = 8;
    constexpr int kUpdates = 100000;
    ZKPAtomicImmutableValueContainer<long> counter;
    counter.nonLockedSetValue(std::make_shared<const long>(0));
    std::atomic<bool> writing{true};
    std::atomic<long> highestSeen{0};

    // A reader holds every value it reads while writers replace it.
    std::thread reader([&] {
        while (writing) {
            const auto value = counter.value();
            highestSeen = std::max(highestSeen.load(), *value);
        }
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([&] {
            for (int i = 0; i < kUpdates / kThreads; ++i)
                counter.swapUsingBlock([](const auto& current) { return std::make_shared<const long>(*current + 1); });
        });
    }
    for (auto& writer : writers) writer.join();
    writing = false;
    reader.join();
    EXPECT_EQ(*counter.value(), kUpdates);
    EXPECT_LE(highestSeen, kUpdates);
}

TEST(ZKPAtomicImmutableValueContainerTest, CopyOnWriteMapKeepsEveryEntry) {
    using Map = std::map<int, int>;
    ZKPAtomicImmutableValueContainer<Map> registry;
    registry.nonLockedSetValue(std::make_shared<const Map>());
    constexpr int kThreads = 8;
    constexpr int kEntries = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEntries; ++i) {
                const auto stored = registry.swapUsingBlock([&](const std::shared_ptr<const Map>& current) {
                    auto copy = std::make_shared<Map>(*current);
                    (*copy)[t * kEntries + i] = t;
                    return std::shared_ptr<const Map>(std::move(copy));
                });
                EXPECT_TRUE(stored->contains(t * kEntries + i));
            }
        });
    }
    for (auto& thread : threads) thread.join();
    const auto map = registry.value();
    ASSERT_EQ(map->size(), static_cast<std::size_t>(kThreads * kEntries));
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(map->at(t * kEntries + kEntries - 1), t);
}

}  // namespace
