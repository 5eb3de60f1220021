#include <gtest/gtest.h>

#include <memory>

#include "base/Object.h"

namespace {

struct Tracked {
    explicit Tracked(int* destroyed) : destroyed_(destroyed) {}
    ~Tracked() { ++*destroyed_; }
    int* destroyed_;
};

TEST(ObjectTest, AssociatedObjectsLiveAsLongAsTheirObject) {
    int destroyed = 0;
    const int keyA = 0, keyB = 0;
    {
        base::Object object;
        object.setAssociatedObject(&keyA, std::make_shared<Tracked>(&destroyed));
        object.setAssociatedObject(&keyB, std::make_shared<Tracked>(&destroyed));
        EXPECT_TRUE(object.associatedObject(&keyA));
        EXPECT_FALSE(object.associatedObject(&destroyed));

        object.setAssociatedObject(&keyA, std::make_shared<Tracked>(&destroyed));  // replaces
        EXPECT_EQ(destroyed, 1);
        object.setAssociatedObject(&keyB, nullptr);  // removes
        EXPECT_EQ(destroyed, 2);
        EXPECT_FALSE(object.associatedObject(&keyB));

        base::Object copy(object);  // copies start without any
        EXPECT_FALSE(copy.associatedObject(&keyA));
    }
    EXPECT_EQ(destroyed, 3);
}

}  // namespace
