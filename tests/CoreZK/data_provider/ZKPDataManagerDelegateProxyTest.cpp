/*
 * Checks that the shared proxy keeps the delegate it was given until sharedInstance() is called.
 */
#include "data_provider/ZKPDataManagerDelegateProxy.h"

#include <gtest/gtest.h>

namespace {

class Delegate : public ZKPDataManagerDelegateProxyDelegate {
public:
    void proxyDidError(std::int64_t) override {}
};

TEST(ZKPDataManagerDelegateProxyTest, SharedInstanceClearsTheDelegate) {
    auto delegate = std::make_shared<Delegate>();
    auto proxy = ZKPDataManagerDelegateProxy::sharedInstanceWithDelegate(delegate);
    EXPECT_EQ(proxy->delegate(), delegate);
    // This call returns the same proxy but clears its delegate, so the delegate must be checked
    // first.
    EXPECT_EQ(ZKPDataManagerDelegateProxy::sharedInstance(), proxy);
    EXPECT_EQ(proxy->delegate(), nullptr);
    ZKPDataManagerDelegateProxy::cleanup();
}

}  // namespace
