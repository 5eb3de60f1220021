#include "zkw/OAuthManager+ZKTHelpers.h"

#include <gtest/gtest.h>

#include "oauth/OAuthContext.h"
#include "oauth/OAuthManager.h"

namespace {

// The client switch puts the accountant's context aside and brings it back whole.
TEST(OAuthManagerZKTHelpersTest, ReadsAndReplacesTheWholeContext) {
    OAuthManager manager;
    auto accountant = oauthContext(manager);
    auto client = std::make_shared<OAuthContext>();
    setOauthContext(manager, client);
    EXPECT_EQ(oauthContext(manager), client);
    EXPECT_EQ(manager.context(), client);
    setOauthContext(manager, accountant);
    EXPECT_EQ(oauthContext(manager), accountant);
}

}  // namespace
