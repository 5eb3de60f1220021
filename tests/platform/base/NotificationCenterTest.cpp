/*
 * Checks which observers a post reaches, in what order and on which thread, and how long a
 * registration lasts. The fixture gives its tests a private center and a list of labels: observe()
 * registers a callback that appends its label, so the list after a post shows both who was called
 * and in what order. A registration ends with the token returned for it or with an owner object,
 * and some tests end one while a post is running or while other threads post. The last test uses
 * the shared default center instead.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/OperationQueue.h"
#include "base/Thread.h"

namespace {

using base::Notification;
using base::NotificationCenter;

// Tokens held in a test body are destroyed before these members, so those observers are gone
// before the list they write to.
class NotificationCenterTest : public ::testing::Test {
protected:
    std::shared_ptr<NotificationCenter> center_ = NotificationCenter::make();
    std::vector<std::string> calls_;
    // The caller must keep the returned token, as dropping it removes the observer. An empty name
    // observes every name, and a null sender accepts a post from any sender or none.
    base::ObserverToken observe(const std::string& label, std::string_view name,
                                const std::shared_ptr<void>& sender = {}) {
        // The label is copied into the callback, because the argument may be a temporary that is
        // gone by the time of a post.
        return center_->addObserver(name, sender,
                                    [this, label](const Notification&) { calls_.push_back(label); });
    }
};

TEST_F(NotificationCenterTest, ObserversRunInRegistrationOrderOnThePostingThread) {
    auto t1 = observe("first", "Changed");
    auto t2 = observe("any name", "");
    auto t3 = observe("third", "Changed");
    auto other = observe("other", "Other");
    base::Dictionary info;
    info.set("key", base::Value("value"));
    // Stays nullopt if the callback does not run, which differs from the empty string it stores
    // when the key is missing.
    std::optional<std::string> seenInfo;
    auto t4 = center_->addObserver("Changed", nullptr, [&](const Notification& n) {
        seenInfo = n.userInfo.find("key") ? n.userInfo.find("key")->stringValue() : "";
    });
    center_->post("Changed", nullptr, info);
    EXPECT_EQ(calls_, (std::vector<std::string>{"first", "any name", "third"}));
    EXPECT_EQ(seenInfo, "value");
}

// Observers of one name and of every name interleave in registration order, whichever name is posted.
TEST_F(NotificationCenterTest, NamedAndEveryNameObserversKeepRegistrationOrderPerName) {
    std::vector<base::ObserverToken> tokens;
    tokens.push_back(observe("any 1", ""));
    tokens.push_back(observe("A 1", "A"));
    tokens.push_back(observe("any 2", ""));
    tokens.push_back(observe("B", "B"));
    tokens.push_back(observe("A 2", "A"));
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {"A", {"any 1", "A 1", "any 2", "A 2"}},
        {"B", {"any 1", "any 2", "B"}},
        {"C", {"any 1", "any 2"}},
    };
    for (const auto& [name, expected] : cases) {
        calls_.clear();
        center_->post(Notification(name));
        EXPECT_EQ(calls_, expected) << name;
    }
    // Erasing moves the later tokens down by assignment, so the overwritten token must give up its
    // observer while "B" and "A 2" keep theirs.
    tokens.erase(tokens.begin() + 2);  // "any 2"
    calls_.clear();
    center_->post("A");
    EXPECT_EQ(calls_, (std::vector<std::string>{"any 1", "A 1", "A 2"}));
}

TEST_F(NotificationCenterTest, SenderIsComparedByIdentity) {
    // Equal text in two separate objects: a comparison by value would call "from a" for the post
    // from b as well.
    auto a = std::make_shared<std::string>("same");
    auto b = std::make_shared<std::string>("same");
    auto ta = observe("from a", "Ping", a);
    auto tany = observe("from any", "Ping");
    center_->post("Ping", a);
    center_->post("Ping", b);
    center_->post("Ping");
    EXPECT_EQ(calls_, (std::vector<std::string>{"from a", "from any", "from any", "from any"}));
}

TEST_F(NotificationCenterTest, SenderThatIsGoneMatchesNothing) {
    auto a = std::make_shared<int>(1);
    auto ta = observe("from a", "Ping", a);
    const void* address = a.get();
    a.reset();
    // The deleter does nothing, as this pointer owns no object. It just repeats the old address,
    // so a center that compared raw addresses would call the observer.
    std::shared_ptr<void> fake(const_cast<void*>(address), [](void*) {});  // same address, another object
    center_->post("Ping", fake);
    EXPECT_TRUE(calls_.empty());
}

TEST_F(NotificationCenterTest, DestroyingTheTokenRemovesTheObserver) {
    {
        auto token = observe("gone", "Ping");
        EXPECT_EQ(center_->observerCount(), 1u);
    }
    // The count falls as soon as the token goes, without waiting for the next post to clear out
    // dead entries.
    EXPECT_EQ(center_->observerCount(), 0u);
    center_->post("Ping");
    EXPECT_TRUE(calls_.empty());
}

TEST_F(NotificationCenterTest, ObserversComeAndGoDuringAPost) {
    // Declared ahead of the callbacks, which reach these tokens by reference and change them
    // during the post.
    base::ObserverToken second, added, third;
    auto first = center_->addObserver("Ping", nullptr, [&](const Notification&) {
        calls_.push_back("first");
        second.reset();                    // removed before its turn: not called
        added = observe("added", "Ping");  // added during the post: not called by it
    });
    second = observe("second", "Ping");
    third = center_->addObserver("Ping", nullptr, [&](const Notification&) {
        calls_.push_back("third");
        third.reset();  // removing itself while it runs
    });
    center_->post("Ping");
    EXPECT_EQ(calls_, (std::vector<std::string>{"first", "third"}));
    calls_.clear();
    // Without this reset the first observer would run again and put a new token in place of the
    // one under test.
    first.reset();
    center_->post("Ping");
    EXPECT_EQ(calls_, (std::vector<std::string>{"added"}));
}

TEST_F(NotificationCenterTest, OwnerTiedObserversEndWithTheirOwner) {
    auto owner = std::make_shared<int>(7);
    // No token is kept here: the owner's lifetime decides how long the observer stays.
    center_->addObserver(owner, "Ping", nullptr, [&](const Notification&) { calls_.push_back("owner"); });
    center_->post("Ping");
    owner.reset();
    center_->post("Ping");
    EXPECT_EQ(calls_, (std::vector<std::string>{"owner"}));
    EXPECT_EQ(center_->observerCount(), 0u);

    auto other = std::make_shared<int>(8);
    auto sender = std::make_shared<int>(9);
    center_->addObserver(other, "A", nullptr, [&](const Notification&) { calls_.push_back("A"); });
    center_->addObserver(other, "B", sender, [&](const Notification&) { calls_.push_back("B"); });
    // Name and sender narrow the removal, so the same owner's observer of "A" stays. With the
    // owner alone, as below, its remaining observers go.
    center_->removeObserver(other.get(), "B", sender.get());
    center_->post("A");
    center_->post("B", sender);
    EXPECT_EQ(calls_, (std::vector<std::string>{"owner", "A"}));
    center_->removeObserver(other.get());
    EXPECT_EQ(center_->observerCount(), 0u);
}

TEST_F(NotificationCenterTest, OwnerReleasedElsewhereDuringItsCallLivesUntilTheCallEnds) {
    struct Owner {
        explicit Owner(std::atomic<bool>& d) : destroyed(d) {}
        ~Owner() { destroyed = true; }
        std::atomic<bool>& destroyed;
    };
    std::atomic<bool> destroyed{false};
    auto owner = std::make_shared<Owner>(destroyed);
    // Starts as true, so the test also fails if the observer does not run at all.
    bool destroyedDuringCall = true;
    // The callback moves the test's own reference into the other thread, and the join makes sure
    // it is released before the flag is read. From then on only a reference held by the center can
    // keep the owner alive until the call ends.
    center_->addObserver(owner, "Ping", nullptr, [&](const Notification&) {
        // The owner's last reference goes on another thread while its observer runs here.
        std::thread([last = std::move(owner)]() mutable { last.reset(); }).join();
        destroyedDuringCall = destroyed.load();
    });
    center_->post("Ping");
    EXPECT_FALSE(destroyedDuringCall);
    EXPECT_TRUE(destroyed.load());
    EXPECT_EQ(center_->observerCount(), 0u);
}

TEST_F(NotificationCenterTest, ObserverWithAQueueRunsThereAndThePosterWaits) {
    auto queue = base::OperationQueue::make("observer queue");
    std::atomic<bool> onQueue{false};
    auto token = center_->addObserver("Ping", nullptr, queue, [&](const Notification&) {
        onQueue = base::OperationQueue::currentQueue() == queue && !base::Thread::isMainThread();
    });
    center_->post("Ping");
    EXPECT_TRUE(onQueue.load());  // done before post returned
}

TEST_F(NotificationCenterTest, ConcurrentPostsAndRegistrations) {
    std::atomic<int> hits{0};
    auto keep = center_->addObserver("Ping", nullptr, [&](const Notification&) { hits++; });
    std::vector<std::thread> threads;
    // Four threads post 200 times each, so keep is hit 4 x 200 = 800 times. The token of each
    // round dies with the round, which leaves one observer at the end.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                auto token = center_->addObserver("Ping", nullptr, [](const Notification&) {});
                center_->post("Ping");
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(hits.load(), 800);
    EXPECT_EQ(center_->observerCount(), 1u);
}

TEST(NotificationCenterDefaultTest, DefaultCenterIsShared) {
    EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
    int calls = 0;
    // The token is declared after the counter and so destroyed before it, which takes the observer
    // off the shared center while the counter still exists.
    auto token = NotificationCenter::defaultCenter().addObserver("ZKTestDefaultCenter", nullptr,
                                                                 [&](const Notification&) { calls++; });
    NotificationCenter::defaultCenter().post("ZKTestDefaultCenter");
    EXPECT_EQ(calls, 1);
}

}  // namespace
