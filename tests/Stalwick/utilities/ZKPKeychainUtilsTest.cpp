/*
 * Checks how passwords are stored, read and deleted by key, against an in-memory keychain that can
 * be told to refuse a chosen call. The fixture installs that store as the process-wide default and
 * sets the service name, since the static calls under test depend on both, and the teardown takes
 * both back. A missing item is a success without a value when read, but an error when deleted.
 * Several tests also look at the stored items directly, to see what a call left behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "security/Keychain.h"
#include "security/MemoryKeychainStore.h"
#include "utilities/KeychainUtils.h"
#include "utilities/ZKPKeychainUtils.h"

namespace {

// Items in memory; chosen calls (counted from 1 since the last failCall) answer a status instead.
class ScriptedKeychainStore : public security::KeychainStore {
public:
    // Counts before comparing, so the first call after failCall() is number 1. A refused call
    // doesn't reach the items, which therefore stay as they were.
    std::int32_t transact(const Body& body) override {
        ++calls_;
        if (calls_ == failingCall_) return failingStatus_;
        return items_.transact(body);
    }
    // Restarts the count and arms a single refusal; the calls after it pass again, since the count
    // has moved on. Number 0 refuses none, because counting begins at 1.
    void failCall(int call, std::int32_t status) {
        calls_ = 0;
        failingCall_ = call;
        failingStatus_ = status;
    }
    std::vector<security::KeychainItem> items() const { return items_.items(); }

private:
    security::MemoryKeychainStore items_;
    int calls_ = 0;
    int failingCall_ = 0;
    std::int32_t failingStatus_ = 0;
};

class ZKPKeychainUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_shared<ScriptedKeychainStore>();
        security::Keychain::setDefaultStore(store);
        ZKPKeychainUtils::setServiceName("KeyChain");
    }
    void TearDown() override {
        // Both classes keep their service name in static state, which would otherwise carry over
        // into the next test.
        ZKPKeychainUtils::setServiceName(std::nullopt);
        KeychainUtils::setServiceName(std::nullopt);
        security::Keychain::setDefaultStore(nullptr);
    }

    // A missing item and a failed read both give nullopt, but a failed read also fails the test.
    // In a passing test nullopt therefore means that there was no item.
    static std::optional<std::string> read(std::string_view key) {
        auto value = ZKPKeychainUtils::getPasswordForKey(key);
        // The streamed text is evaluated only when the check fails, so error() isn't asked of a
        // success.
        EXPECT_TRUE(value) << value.error().description();
        return value ? *value : std::nullopt;
    }
    // The code is either the keychain's own status or one of the kKeychainUtils values; the domain
    // is the same for both, and no further details come along.
    static void expectError(const base::Error& error, std::int64_t code) {
        EXPECT_EQ(error.domain(), "KeychainUtilsErrorDomain");
        EXPECT_EQ(error.code(), code);
        EXPECT_TRUE(error.userInfo().empty());
    }

    std::shared_ptr<ScriptedKeychainStore> store;
};

TEST_F(ZKPKeychainUtilsTest, StoresOneGenericPasswordPerKey) {
    EXPECT_EQ(read("pinHash"), std::nullopt);  // no item: none, and no error

    ASSERT_TRUE(ZKPKeychainUtils::storeKey("pinHash", "first", false));
    EXPECT_EQ(read("pinHash"), "first");

    const auto items = store->items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].itemClass, security::ItemClass::GenericPassword);
    EXPECT_EQ(items[0].service, "KeyChain");
    EXPECT_EQ(items[0].label, "KeyChain");
    EXPECT_EQ(items[0].account, "pinHash");
    EXPECT_EQ(items[0].data.toString(), "first");
}

TEST_F(ZKPKeychainUtilsTest, UpdateSwitchDecidesWhetherAnExistingValueIsReplaced) {
    ASSERT_TRUE(ZKPKeychainUtils::storeKey("zkpPinEnabled", "NO", false));
    // Without the update switch an existing value stays and the call still succeeds, so the result
    // alone doesn't tell a caller which value is stored.
    ASSERT_TRUE(ZKPKeychainUtils::storeKey("zkpPinEnabled", "YES", false));
    EXPECT_EQ(read("zkpPinEnabled"), "NO");

    ASSERT_TRUE(ZKPKeychainUtils::storeKey("zkpPinEnabled", "YES", true));
    // An empty string is a real value and replaces the old one, unlike nullopt, which counts as a
    // missing argument.
    ASSERT_TRUE(ZKPKeychainUtils::storeKey("zkpPinEnabled", "", true));
    EXPECT_EQ(read("zkpPinEnabled"), "");
    EXPECT_EQ(store->items().size(), 1u);
}

TEST_F(ZKPKeychainUtilsTest, DeleteRemovesTheKeysItems) {
    ASSERT_TRUE(ZKPKeychainUtils::storeKey("DeletedCaches", "YES", false));
    ASSERT_TRUE(ZKPKeychainUtils::deleteItemForKey("DeletedCaches"));
    EXPECT_EQ(read("DeletedCaches"), std::nullopt);

    auto again = ZKPKeychainUtils::deleteItemForKey("DeletedCaches");
    ASSERT_FALSE(again);
    expectError(again.error(), security::kStatusItemNotFound);
}

TEST_F(ZKPKeychainUtilsTest, MissingArgumentsOrServiceName) {
    expectError(ZKPKeychainUtils::getPasswordForKey("").error(), kKeychainUtilsMissingArgument);
    expectError(ZKPKeychainUtils::storeKey("", "v", true).error(), kKeychainUtilsMissingArgument);
    expectError(ZKPKeychainUtils::storeKey("k", std::nullopt, true).error(), kKeychainUtilsMissingArgument);
    expectError(ZKPKeychainUtils::deleteItemForKey("").error(), kKeychainUtilsMissingArgument);

    ZKPKeychainUtils::setServiceName(std::nullopt);
    expectError(ZKPKeychainUtils::getPasswordForKey("k").error(), kKeychainUtilsMissingArgument);
    expectError(ZKPKeychainUtils::storeKey("k", "v", true).error(), kKeychainUtilsMissingArgument);
    expectError(ZKPKeychainUtils::deleteItemForKey("k").error(), kKeychainUtilsMissingArgument);
    // None of the rejected stores may have left an item behind.
    EXPECT_TRUE(store->items().empty());
}

// A call the keychain refuses answers failure with the keychain's status, never success.
TEST_F(ZKPKeychainUtilsTest, RefusedCallsAnswerFailureWithTheStatus) {
    struct Case {
        const char* name;
        bool existing;    // an item for the key exists before the call
        // The numbers follow from the calls that come before the write: for a new key the add is
        // call 2, for an existing item the update is call 3. If storeKey() makes more or fewer
        // calls, they have to change with it.
        int failingCall;  // which keychain call of the operation is refused
        std::function<std::expected<void, base::Error>()> call;
    };
    const Case cases[] = {
        {"add", false, 2, [] { return ZKPKeychainUtils::storeKey("token", "new", true); }},
        {"update", true, 3, [] { return ZKPKeychainUtils::storeKey("token", "new", true); }},
        {"read before a store", true, 1, [] { return ZKPKeychainUtils::storeKey("token", "new", true); }},
        {"delete", true, 1, [] { return ZKPKeychainUtils::deleteItemForKey("token"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (void)ZKPKeychainUtils::deleteItemForKey("token");  // absent or not, the case starts clean
        if (c.existing) {
            ASSERT_TRUE(ZKPKeychainUtils::storeKey("token", "old", false));
        }
        // Armed after the preparation, whose calls would be counted too, and disarmed before
        // read(), so that the final check sees the real items.
        store->failCall(c.failingCall, security::kStatusNotAvailable);
        auto result = c.call();
        // error() needs a failure, so the test ends here if the call succeeded.
        ASSERT_FALSE(result);
        expectError(result.error(), security::kStatusNotAvailable);
        store->failCall(0, 0);
        // The refusal must leave the old value in place, or no item where there was none.
        EXPECT_EQ(read("token"), c.existing ? std::optional<std::string>("old") : std::nullopt);
    }
}

TEST_F(ZKPKeychainUtilsTest, UpdateOfAnItemWithAnotherLabelFails) {
    security::KeychainItem item;
    item.service = "KeyChain";
    item.account = "token";
    // Reading finds the item in spite of this label, so storeKey() goes on to an update. The
    // update asks for the label "KeyChain" as well, matches nothing and reports that the item
    // wasn't found.
    item.label = "other";
    item.data = base::Data::fromString("old");
    ASSERT_TRUE(security::Keychain::defaultKeychain().add(item));

    auto result = ZKPKeychainUtils::storeKey("token", "new", true);
    ASSERT_FALSE(result);
    expectError(result.error(), security::kStatusItemNotFound);
    EXPECT_EQ(read("token"), "old");
}

TEST_F(ZKPKeychainUtilsTest, UnreadableItemIsDeletedAndRewrittenByTheNextStore) {
    security::KeychainItem item;
    item.service = "KeyChain";
    item.label = "KeyChain";
    item.account = "pinHash";
    // Neither byte can occur in UTF-8, so the data can't be turned into a password text.
    item.data = base::Data::fromString("\xff\xfe");
    ASSERT_TRUE(security::Keychain::defaultKeychain().add(item));

    expectError(ZKPKeychainUtils::getPasswordForKey("pinHash").error(), kKeychainUtilsUnreadableItem);
    // The value is written although the update switch is off: an unreadable item doesn't block the
    // store as a readable one would. One item remains afterwards, so the old one was replaced and
    // not joined by a second.
    ASSERT_TRUE(ZKPKeychainUtils::storeKey("pinHash", "fresh", false));
    EXPECT_EQ(read("pinHash"), "fresh");
    EXPECT_EQ(store->items().size(), 1u);
}

TEST_F(ZKPKeychainUtilsTest, EachClassKeepsItsOwnServiceName) {
    KeychainUtils::setServiceName("Zelkara");
    // The same account goes into one store twice; the service name alone keeps the two items
    // apart.
    ASSERT_TRUE(KeychainUtils::storeKey("user@example.com", "remembered", false));
    ASSERT_TRUE(ZKPKeychainUtils::storeKey("user@example.com", "legacy", false));

    EXPECT_EQ(KeychainUtils::getPasswordForKey("user@example.com").value(), "remembered");
    EXPECT_EQ(read("user@example.com"), "legacy");

    // The service in force at the moment of the call applies.
    ZKPKeychainUtils::setServiceName("Zelkara");
    EXPECT_EQ(read("user@example.com"), "remembered");
}

}  // namespace
