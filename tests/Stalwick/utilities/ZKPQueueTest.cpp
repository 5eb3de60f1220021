/*
 * Checks a queue of limited size that drops its oldest item when full, lists its items newest
 * first, hands them out oldest first, and can be searched by a property of its items.
 */
#include <gtest/gtest.h>

#include <vector>

#include "utilities/ZKPQueue.h"

namespace {

base::Array texts(const std::vector<const char*>& items) {
    base::Array out;
    for (const char* item : items) out.emplace_back(item);
    return out;
}

TEST(ZKPQueueTest, BoundedFirstInFirstOut) {
    struct Case {
        std::int32_t capacity;
        std::vector<const char*> enqueued;
        std::vector<const char*> array;  // newest first
        base::Value dequeued;
    };
    // With capacity 3, enqueueing a, b, c, d pushes out a; the array reads d, c, b and dequeue
    // gives b. A capacity of 0 or below keeps nothing, and dequeueing from an empty queue gives a
    // null value.
    const std::vector<Case> cases = {
        {3, {"a", "b", "c", "d"}, {"d", "c", "b"}, base::Value("b")},
        {3, {"a", "b"}, {"b", "a"}, base::Value("a")},
        {1, {"a", "b"}, {"b"}, base::Value("b")},
        {3, {}, {}, base::Value()},
        {0, {"a"}, {}, base::Value()},
        {-1, {"a"}, {}, base::Value()},
    };
    for (const Case& c : cases) {
        ZKPQueue queue(c.capacity);
        for (const char* item : c.enqueued) queue.enqueue(base::Value(item));
        EXPECT_EQ(queue.array(), texts(c.array)) << c.capacity << " " << c.enqueued.size();
        EXPECT_EQ(queue.dequeue(), c.dequeued) << c.capacity << " " << c.enqueued.size();
    }
    ZKPQueue queue(2);
    // A null value is not stored, so a null from dequeue cannot be mistaken for an item.
    queue.enqueue(base::Value());
    EXPECT_TRUE(queue.array().empty());
}

TEST(ZKPQueueTest, FindAnswersTheNewestMatch) {
    ZKPQueue queue(4);
    auto older = std::make_shared<ZKPQueueEntry>(base::Value("realm"), base::Value(1));
    auto newer = std::make_shared<ZKPQueueEntry>(base::Value("realm"), base::Value(2));
    auto other = std::make_shared<ZKPQueueEntry>(base::Value("user"), base::Value(3));
    queue.enqueue(base::Value(older));
    queue.enqueue(base::Value(newer));
    queue.enqueue(base::Value(other));
    queue.enqueue(base::Value("plain text"));  // has no such property

    // Both realm entries match this key, and the later one wins. The older one can still be
    // reached through its own value, and the plain text at the newest end is passed over without
    // an error.
    EXPECT_EQ(queue.findObjectForKey("key", base::Value("realm")).asObject(), newer);
    EXPECT_EQ(queue.findObjectForKey("value", base::Value(1)).asObject(), older);
    EXPECT_EQ(queue.findObjectForKey("key", base::Value("user")).asObject(), other);
    EXPECT_TRUE(queue.findObjectForKey("key", base::Value("none")).isNull());
    EXPECT_TRUE(queue.findObjectForKey("missing", base::Value()).isNull());  // absent never matches
}

}  // namespace
