#include <gtest/gtest.h>

#include "base/ClassBuilder.h"
#include "utilities/ZKLWeakForwarder.h"

namespace {

class ForwardedTarget : public base::Object {
public:
    int pings = 0;
    int ping(int by) { return pings += by; }
};

const base::Class& kTarget = base::ClassBuilder<ForwardedTarget>("ZKLForwardedTarget")
                                 .operation("ping", [](ForwardedTarget& t, const std::vector<base::Value>& args) {
                                     return base::Value(static_cast<std::int64_t>(t.ping(args.empty() ? 1 : static_cast<int>(args[0].integerValue()))));
                                 });

class Owner : public base::Object {};

TEST(ZKLWeakForwarderTest, ForwardsWhileTheTargetLivesAndDropsAfterwards) {
    auto target = std::make_shared<ForwardedTarget>();
    Owner owner;
    const auto forwarder = ZKLWeakForwarder::forwardTo(target, owner);
    EXPECT_EQ(forwarder->realDelegate(), target);
    EXPECT_EQ(forwarder->realDelegateClass(), &kTarget);

    EXPECT_TRUE(forwarder->respondsTo("ping"));
    EXPECT_EQ(forwarder->perform("ping", {base::Value(2)}), base::Value(2));
    EXPECT_EQ(forwarder->send<ForwardedTarget>([](ForwardedTarget& t) { return t.ping(3); }), 5);
    EXPECT_TRUE(forwarder->perform("unknown").isNull());

    target.reset();
    EXPECT_FALSE(forwarder->realDelegate());
    EXPECT_FALSE(forwarder->respondsTo("ping"));
    EXPECT_TRUE(forwarder->perform("ping").isNull());
    EXPECT_EQ(forwarder->send<ForwardedTarget>([](ForwardedTarget& t) { return t.ping(1); }), 0);
    forwarder->send<ForwardedTarget>([](ForwardedTarget& t) { t.ping(1); });  // dropped
}

TEST(ZKLWeakForwarderTest, LivesExactlyAsLongAsItsOwner) {
    auto target = std::make_shared<ForwardedTarget>();
    std::weak_ptr<ZKLWeakForwarder> weak;
    {
        auto owner = std::make_shared<Owner>();
        weak = ZKLWeakForwarder::forwardTo(target, *owner);
        EXPECT_FALSE(weak.expired());  // the owner keeps it
        EXPECT_TRUE(owner->associatedObject(weak.lock().get()));
    }
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(target.use_count(), 1);  // the target was never held
}

}  // namespace
