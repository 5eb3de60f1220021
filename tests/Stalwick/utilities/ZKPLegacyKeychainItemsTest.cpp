/*
 * Checks how legacy keychain accounts are named per server, and how timestamps become text and
 * dates again. The account is built from the server URL in the configuration, so switching that
 * URL switches which token item is read or written. The fixture adds an in-memory keychain and the
 * legacy service name to what its base class sets up.
 */
#include <gtest/gtest.h>

#include "Stalwick/config/ConfigTestSupport.h"
#include "security/Keychain.h"
#include "security/MemoryKeychainStore.h"
#include "utilities/ZKPKeychainUtils.h"
#include "utilities/ZKPLegacyKeychainItems.h"

namespace {

class ZKPLegacyKeychainItemsTest : public configtest::ConfigTest {
protected:
    void SetUp() override {
        // The base class is set up first and torn down last, so its configuration is there for as
        // long as the keychain is in use.
        ConfigTest::SetUp();
        store = std::make_shared<security::MemoryKeychainStore>();
        security::Keychain::setDefaultStore(store);
        ZKPKeychainUtils::setServiceName(std::string(kLegacyKeychainService));
    }
    void TearDown() override {
        ZKPKeychainUtils::setServiceName(std::nullopt);
        security::Keychain::setDefaultStore(nullptr);
        ConfigTest::TearDown();
    }

    static std::optional<std::string> tokenOfCurrentServer() {
        auto account = ZKPLegacyKeychainItems::accountForCurrentServer(kLegacyKeychainToken);
        EXPECT_TRUE(account);
        // Without a server URL there is no account; the empty key then makes the read fail too, so
        // the helper fails the test instead of crashing.
        auto value = ZKPKeychainUtils::getPasswordForKey(account.value_or(""));
        EXPECT_TRUE(value);
        return value ? *value : std::nullopt;
    }

    std::shared_ptr<security::MemoryKeychainStore> store;
};

TEST_F(ZKPLegacyKeychainItemsTest, AccountsJoinTheBaseUrlAndTheName) {
    // The parts are simply joined: no slash is added, so the base URL has to bring its own.
    EXPECT_EQ(ZKPLegacyKeychainItems::accountForServer("https://a.example/", "tokenSecret"),
              "https://a.example/tokenSecret");
    EXPECT_EQ(ZKPLegacyKeychainItems::accountForCurrentServer(kLegacyKeychainToken), std::nullopt);
}

TEST_F(ZKPLegacyKeychainItemsTest, EachEnvironmentHasItsOwnTokenItems) {
    config()->setServerUrl("https://a.example/");
    ASSERT_TRUE(ZKPKeychainUtils::storeKey(
        *ZKPLegacyKeychainItems::accountForCurrentServer(kLegacyKeychainToken), "token-a", true));

    config()->setServerUrl("https://b.example/");
    // token-a is still stored, but under the other server's account.
    EXPECT_EQ(tokenOfCurrentServer(), std::nullopt);
    ASSERT_TRUE(ZKPKeychainUtils::storeKey(
        *ZKPLegacyKeychainItems::accountForCurrentServer(kLegacyKeychainToken), "token-b", true));

    config()->setServerUrl("https://a.example/");
    EXPECT_EQ(tokenOfCurrentServer(), "token-a");
    ASSERT_EQ(store->items().size(), 2u);
    EXPECT_EQ(store->items()[0].account, "https://a.example/token");
    EXPECT_EQ(store->items()[1].account, "https://b.example/token");
}

TEST_F(ZKPLegacyKeychainItemsTest, TimestampTexts) {
    EXPECT_EQ(ZKPLegacyKeychainItems::timestampText(base::Date(1700000000.25)), "1700000000.250000");
    EXPECT_EQ(ZKPLegacyKeychainItems::timestampText(std::nullopt), "");

    struct Case {
        std::optional<std::string_view> text;
        std::optional<double> seconds;
    };
    // Parsing skips leading blanks and stops where the number ends, so " 12.5xyz" gives 12.5. Text
    // without a number gives no date, rather than the date for zero seconds.
    const Case cases[] = {
        {"1700000000.250000", 1700000000.25}, {" 12.5xyz", 12.5},    {"-3", -3.0}, {"", std::nullopt},
        {std::nullopt, std::nullopt},         {"abc", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.value_or("<none>")));
        auto date = ZKPLegacyKeychainItems::dateFromTimestampText(c.text);
        ASSERT_EQ(date.has_value(), c.seconds.has_value());
        if (date) {
            EXPECT_DOUBLE_EQ(date->timeIntervalSince1970(), *c.seconds);
        }
    }
}

}  // namespace
