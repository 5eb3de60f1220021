#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Stalwick/config/ConfigTestSupport.h"
#include "oauth/OAuthPersistentState.h"
#include "security/Keychain.h"
#include "security/MemoryKeychainStore.h"
#include "utilities/ZKPKeychainUtils.h"
#include "utilities/ZKPUtilities.h"

namespace {

constexpr const char* kServer = "https://a.example/";

class OAuthPersistentStateTest : public configtest::ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        store = std::make_shared<security::MemoryKeychainStore>();
        security::Keychain::setDefaultStore(store);
        config()->setServerUrl(std::string(kServer));
    }
    void TearDown() override {
        ZKPKeychainUtils::setServiceName(std::nullopt);
        security::Keychain::setDefaultStore(nullptr);
        ConfigTest::TearDown();
    }
    // The item of an account as another user of the keychain class would read it.
    std::optional<std::string> item(const std::string& account) {
        ZKPKeychainUtils::setServiceName("Other");
        for (const auto& stored : store->items())
            if (stored.account == account && stored.service == "KeyChain")
                return std::string(stored.data.view());
        return std::nullopt;
    }
    static std::shared_ptr<OAuthPersistentState> full() {
        auto state = std::make_shared<OAuthPersistentState>();
        state->setToken("tk");
        state->setTokenSecret("ts");
        state->setTokenAcquisitionTimestamp(base::Date(1700000000));
        state->setTokenExpiryTimestamp(base::Date(1700003570.5));
        state->setConsumerKey("ck");
        state->setConsumerSecret("cs");
        state->setRealmId("42");
        state->setUsername("ada");
        return state;
    }

    std::shared_ptr<security::MemoryKeychainStore> store;
};

TEST_F(OAuthPersistentStateTest, SavedValuesLiveUnderTheServerURLAndReadBack) {
    ZKPKeychainUtils::setServiceName("SomethingElse");  // the state sets its own service name
    ASSERT_TRUE(full()->save());
    EXPECT_EQ(item(std::string(kServer) + "token"), "tk");
    EXPECT_EQ(item(std::string(kServer) + "tokenSecret"), "ts");
    EXPECT_EQ(item(std::string(kServer) + "tokenAcquisitionTimestamp"), "1700000000.000000");
    EXPECT_EQ(item(std::string(kServer) + "tokenExpiryTimestamp"), "1700003570.500000");
    EXPECT_EQ(item(std::string(kServer) + "consumerKey"), "ck");
    EXPECT_EQ(item(std::string(kServer) + "realmId"), "42");
    EXPECT_EQ(ZKPUtilities::getPersistentStringWithKey(std::string(kServer) + "currentUserName"), "ada");

    OAuthPersistentState again;
    EXPECT_EQ(again.token(), "tk");
    EXPECT_EQ(again.tokenSecret(), "ts");
    EXPECT_EQ(again.tokenAcquisitionTimestamp(), base::Date(1700000000));
    EXPECT_EQ(again.tokenExpiryTimestamp(), base::Date(1700003570.5));
    EXPECT_EQ(again.consumerKey(), "ck");
    EXPECT_EQ(again.consumerSecret(), "cs");
    EXPECT_EQ(again.realmId(), "42");
    EXPECT_EQ(again.username(), "ada");

    // Another environment has its own set.
    config()->setServerUrl(std::string("https://b.example/"));
    OAuthPersistentState other;
    EXPECT_FALSE(other.token());
    EXPECT_FALSE(other.consumerKey());
    EXPECT_FALSE(other.username());
}

TEST_F(OAuthPersistentStateTest, IncompletePairsAreForgottenOnSave) {
    ASSERT_TRUE(full()->save());
    OAuthPersistentState state;
    state.setTokenSecret(std::nullopt);  // a token without its secret
    state.setConsumerKey(std::nullopt);  // a consumer secret without its key
    ASSERT_TRUE(state.save());
    EXPECT_FALSE(state.token());
    EXPECT_FALSE(state.tokenAcquisitionTimestamp());
    EXPECT_FALSE(state.tokenExpiryTimestamp());
    EXPECT_FALSE(state.consumerSecret());
    for (const char* name : {"token", "tokenSecret", "tokenAcquisitionTimestamp", "tokenExpiryTimestamp",
                             "consumerKey", "consumerSecret"})
        EXPECT_FALSE(item(std::string(kServer) + name)) << name;
    EXPECT_EQ(item(std::string(kServer) + "realmId"), "42");
}

TEST_F(OAuthPersistentStateTest, MissingRealmKeepsTheStoredOneAndMissingUserRemovesIt) {
    ASSERT_TRUE(full()->save());
    OAuthPersistentState state;
    state.setRealmId(std::nullopt);
    state.setUsername(std::nullopt);
    ASSERT_TRUE(state.save());
    OAuthPersistentState again;
    EXPECT_EQ(again.realmId(), "42");
    EXPECT_FALSE(again.username());
}

TEST_F(OAuthPersistentStateTest, ClearsDeleteTheirItemsAndEmptyTimesReadAsNone) {
    ASSERT_TRUE(full()->save());
    OAuthPersistentState state;
    state.clearAccessToken();
    EXPECT_FALSE(state.token());
    EXPECT_FALSE(item(std::string(kServer) + "tokenExpiryTimestamp"));
    EXPECT_EQ(state.consumerKey(), "ck");
    state.clearConsumerKey();
    EXPECT_FALSE(item(std::string(kServer) + "consumerSecret"));
    OAuthPersistentState again;
    EXPECT_FALSE(again.token());
    EXPECT_FALSE(again.consumerKey());
    EXPECT_EQ(again.realmId(), "42");

    EXPECT_EQ(OAuthPersistentState::stringFromTimestamp(std::nullopt), "");
    ZKPKeychainUtils::setServiceName("KeyChain");
    ASSERT_TRUE(ZKPKeychainUtils::storeKey(std::string(kServer) + "tokenAcquisitionTimestamp", "", true));
    EXPECT_FALSE(OAuthPersistentState::timestampForKey("tokenAcquisitionTimestamp"));
}

}  // namespace
