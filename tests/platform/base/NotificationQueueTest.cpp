/*
 * Checks when a queued notification is posted, which queued ones are merged and how waiting ones
 * are dropped. The fixture's queue feeds a private center, whose observer takes every name and
 * records it with its sender, so posted_ shows the posts in order. ASAP and WhenIdle entries wait
 * until the test pumps the run loop, while Now posts inside enqueue itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/NotificationQueue.h"
#include "base/RunLoop.h"
#include "support/RunLoopPump.h"

namespace {

using base::Notification;
using base::NotificationQueue;

// The member order matters: queue_ needs center_, and token_ comes after posted_ so that the
// observer is removed before its list is destroyed.
class NotificationQueueTest : public ::testing::Test {
protected:
    std::shared_ptr<base::NotificationCenter> center_ = base::NotificationCenter::make();
    NotificationQueue queue_{*center_};
    std::vector<std::string> posted_;
    // The sender is read as a std::string, so objects passed as senders here must be strings.
    // Without one the name is recorded alone.
    base::ObserverToken token_ = center_->addObserver("", nullptr, [this](const Notification& n) {
        posted_.push_back(n.name + (n.object ? "/" + *n.objectAs<std::string>() : ""));
    });
    std::shared_ptr<void> a_ = std::make_shared<std::string>("a");
    std::shared_ptr<void> b_ = std::make_shared<std::string>("b");
};

TEST_F(NotificationQueueTest, AsSoonAsPossiblePostsAtTheNextTurn) {
    queue_.enqueue(Notification("One"), NotificationQueue::PostingStyle::ASAP);
    queue_.enqueue(Notification("Two"), NotificationQueue::PostingStyle::ASAP);
    EXPECT_TRUE(posted_.empty());
    zktest::pumpUntil([&] { return posted_.size() == 2; });
    EXPECT_EQ(posted_, (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(queue_.waitingCount(), 0u);
}

TEST_F(NotificationQueueTest, CoalescingOnNameAndSender) {
    using Q = NotificationQueue;
    struct Case {
        unsigned mask;
        std::vector<std::string> expected;
    };
    // Every row queues Sync/a, Sync/a, Sync/b and Other/a, and the earliest of the matching ones
    // is kept. By name alone Sync/b merges into the first Sync/a; by sender alone Other/a does.
    const std::vector<Case> cases = {
        {Q::kCoalesceOnName | Q::kCoalesceOnSender, {"Sync/a", "Sync/b", "Other/a"}},
        {Q::kCoalesceOnName, {"Sync/a", "Other/a"}},
        {Q::kCoalesceOnSender, {"Sync/a", "Sync/b"}},
        {Q::kCoalesceNone, {"Sync/a", "Sync/a", "Sync/b", "Other/a"}},
    };
    for (const auto& c : cases) {
        posted_.clear();
        queue_.enqueue(Notification("Sync", a_), Q::PostingStyle::ASAP, c.mask);
        queue_.enqueue(Notification("Sync", a_), Q::PostingStyle::ASAP, c.mask);
        queue_.enqueue(Notification("Sync", b_), Q::PostingStyle::ASAP, c.mask);
        queue_.enqueue(Notification("Other", a_), Q::PostingStyle::ASAP, c.mask);
        // Empties the queue, so that nothing is left for the next mask to merge with.
        zktest::pumpPending();
        EXPECT_EQ(posted_, c.expected) << "mask " << c.mask;
    }
}

TEST_F(NotificationQueueTest, PostNowDropsTheWaitingOnesItMatches) {
    queue_.enqueue(Notification("Sync", a_), NotificationQueue::PostingStyle::ASAP);
    queue_.enqueue(Notification("Keep"), NotificationQueue::PostingStyle::ASAP);
    // No mask is given, yet the waiting Sync/a is dropped and so posted once in all. "Keep" stays
    // for the next turn.
    queue_.enqueue(Notification("Sync", a_), NotificationQueue::PostingStyle::Now);
    EXPECT_EQ(posted_, (std::vector<std::string>{"Sync/a"}));
    zktest::pumpPending();
    EXPECT_EQ(posted_, (std::vector<std::string>{"Sync/a", "Keep"}));
}

TEST_F(NotificationQueueTest, WhenIdlePostsWhenTheLoopIsAboutToWait) {
    // Queued first but expected last: both the ASAP post and the task go ahead of it.
    queue_.enqueue(Notification("Idle"), NotificationQueue::PostingStyle::WhenIdle);
    queue_.enqueue(Notification("Soon"), NotificationQueue::PostingStyle::ASAP);
    base::RunLoop::main().perform([this] { posted_.push_back("task"); });
    zktest::pumpUntil([&] { return posted_.size() == 3; });
    EXPECT_EQ(posted_, (std::vector<std::string>{"Soon", "task", "Idle"}));
}

TEST_F(NotificationQueueTest, DequeueMatching) {
    queue_.enqueue(Notification("Sync", a_), NotificationQueue::PostingStyle::ASAP);
    queue_.enqueue(Notification("Sync", b_), NotificationQueue::PostingStyle::ASAP);
    queue_.dequeueNotificationsMatching(
        Notification("Sync", a_), NotificationQueue::kCoalesceOnName | NotificationQueue::kCoalesceOnSender);
    // The name matches for both, but the sender spares Sync/b.
    EXPECT_EQ(queue_.waitingCount(), 1u);
    zktest::pumpPending();
    EXPECT_EQ(posted_, (std::vector<std::string>{"Sync/b"}));
}

TEST(NotificationQueueDefaultTest, OneQueuePerThread) {
    NotificationQueue* mine = &NotificationQueue::defaultQueue();
    NotificationQueue* other = nullptr;
    // The pointer is just compared after the thread has ended, not followed.
    std::thread([&] { other = &NotificationQueue::defaultQueue(); }).join();
    EXPECT_NE(mine, other);
    EXPECT_EQ(mine, &NotificationQueue::defaultQueue());
}

}  // namespace
