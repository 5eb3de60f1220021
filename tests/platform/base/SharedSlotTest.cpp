/*
 * Exercises a holder of one shared object: reading, replacing, resetting, making on demand and
 * updating by copy. The tests hold pointers from get() across later changes, so they show both
 * what the slot now holds and what an earlier reader still sees. Slots are also emptied together
 * by resetSharedSlotsForTesting(), which reaches local slots and the one behind SharedValue alike.
 * The last test runs one writer against three readers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "base/SharedSlot.h"

namespace {

struct Probe {
    explicit Probe(int v, base::SharedSlot<Probe>* slot = nullptr) : value(v), slot(slot) {}
    // Reads the slot while being released, as an object whose destructor asks for the shared one does.
    ~Probe() {
        // If the slot dropped its old object while holding a lock that cannot be taken twice, this
        // call would never return, so a hang here means the release order was broken.
        if (slot) (void)slot->get();
    }
    int value;
    base::SharedSlot<Probe>* slot;
};

TEST(SharedSlotTest, GetSetResetAndTheMakerOfAnEmptySlot) {
    base::SharedSlot<Probe> plain;
    EXPECT_EQ(plain.get(), nullptr);
    auto one = std::make_shared<Probe>(1);
    plain.set(one);
    EXPECT_EQ(plain.get(), one);
    plain.reset();
    EXPECT_EQ(plain.get(), nullptr);

    int made = 0;
    // The counter shows when the maker runs: the first get() yields 1, the second returns the same
    // pointer, and the get() after reset() yields 2.
    base::SharedSlot<Probe> withMaker([&] { return std::make_shared<Probe>(++made); });
    const auto first = withMaker.get();
    EXPECT_EQ(first->value, 1);
    EXPECT_EQ(withMaker.get(), first);  // made once
    withMaker.reset();
    EXPECT_EQ(withMaker.get()->value, 2);
}

TEST(SharedSlotTest, ReplacedObjectIsReleasedOutsideTheLock) {
    base::SharedSlot<Probe> slot;
    slot.set(std::make_shared<Probe>(1, &slot));
    slot.set(std::make_shared<Probe>(2, &slot));  // the first one's destructor reads the slot
    EXPECT_EQ(slot.get()->value, 2);
    // Releases the second probe while the slot is still fully alive, since its destructor calls
    // get() on that slot.
    slot.reset();
}

TEST(SharedSlotTest, ResetForTestingEmptiesEveryLiveSlot) {
    base::SharedSlot<Probe> a;
    base::SharedSlot<const Probe> b;
    a.set(std::make_shared<Probe>(1));
    b.set(std::make_shared<const Probe>(2));
    base::resetSharedSlotsForTesting();
    EXPECT_EQ(a.get(), nullptr);
    EXPECT_EQ(b.get(), nullptr);
}

TEST(SharedSlotTest, UpdateInstallsAChangedCopyAndKeepsASetThatCameInBetween) {
    struct Hooks {
        int a = 0;
        int b = 0;
    };
    base::SharedSlot<const Hooks> slot;
    slot.update([](Hooks& h) { h.a = 1; });  // from empty: a default one, changed
    const auto first = slot.get();
    EXPECT_EQ(first->a, 1);

    int calls = 0;
    slot.update([&](Hooks& h) {
        // The first call works on a copy of {1, 0} while {7, 7} is installed behind it. The update
        // must then start over from {7, 7}, giving {7, 2} and a call count of 2. Writing back the
        // first copy would lose the 7.
        if (++calls == 1) slot.set(std::make_shared<const Hooks>(Hooks{7, 7}));  // installed meanwhile
        h.b = 2;
    });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(slot.get()->a, 7);
    EXPECT_EQ(slot.get()->b, 2);
    EXPECT_EQ(first->b, 0);  // a reader's copy does not change under it
}

struct Hooks : base::SharedValue<Hooks> {
    int a = 0;
    int b = 0;
};

TEST(SharedSlotTest, SharedValueIsADefaultOneUntilInstalledAndGoesWithTheSlots) {
    EXPECT_EQ(Hooks::shared()->a, 0);
    Hooks installed;
    installed.a = 1;
    Hooks::install(installed);
    Hooks::update([](Hooks& h) { h.b = 2; });
    EXPECT_EQ(Hooks::shared()->a, 1);
    EXPECT_EQ(Hooks::shared()->b, 2);
    base::resetSharedSlotsForTesting();
    EXPECT_EQ(Hooks::shared()->a, 0);
    EXPECT_EQ(Hooks::shared()->b, 0);
}

TEST(SharedSlotTest, ConcurrentReadersSeeAWholeObject) {
    base::SharedSlot<Probe> slot;
    slot.set(std::make_shared<Probe>(0));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                // Only thread 0 writes, and the slot is filled before the threads start, so the
                // readers can dereference get() without a null check.
                if (t == 0) slot.set(std::make_shared<Probe>(i));
                else EXPECT_GE(slot.get()->value, 0);
            }
        });
    for (auto& thread : threads) thread.join();
}

}  // namespace
