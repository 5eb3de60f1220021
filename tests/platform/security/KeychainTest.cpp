/*
 * Runs one set of keychain checks against three stores, so that memory, file and Secret Service
 * answer alike, then covers injected failures, error texts and the choice of the default store
 * separately. The parameterised tests get a Keychain from SetUp, which calls the backend's
 * factory, and mostly reduce results to a number with Keychain::statusOf. Steps within a test
 * build on what earlier ones stored, so their order matters. The last test changes the
 * process-wide default store and environment variables.
 */
#include "security/Keychain.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "security/FileKeychainStore.h"
#include "security/MemoryKeychainStore.h"
#include "support/TestHome.h"
#include "TestKeyring.h"

namespace {

using namespace security;

// The label is copied from item.service because the service parameter has already been moved from.
// generic("KeyChain", "a", "x") thus carries the label "KeyChain", which the delete test relies on
// when it matches by service and label together.
KeychainItem generic(std::string service, std::string account, std::string data, std::string group = {}) {
    KeychainItem item;
    item.service = std::move(service);
    item.account = std::move(account);
    item.label = item.service;
    item.accessGroup = std::move(group);
    item.data = base::Data::fromString(data);
    return item;
}

KeychainItem internet(std::string server, std::string protocol, std::string account, std::string data) {
    KeychainItem item;
    item.itemClass = ItemClass::InternetPassword;
    item.server = std::move(server);
    item.protocol = std::move(protocol);
    item.account = std::move(account);
    item.data = base::Data::fromString(data);
    return item;
}

// Holds a factory instead of a store, so nothing is opened or emptied while the test parameters
// are being registered; SetUp calls it once for each test.
struct Backend {
    const char* name;
    std::function<std::shared_ptr<KeychainStore>()> make;
    bool needsKeyring = false;
};

class KeychainSemanticsTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and the test body is then not run, so keychain may stay
        // null here and the factory is not called.
        if (GetParam().needsKeyring && !zktest::keyringAbsence().empty())
            GTEST_SKIP() << "no Secret Service: " << zktest::keyringAbsence();
        keychain = std::make_unique<Keychain>(GetParam().make());
    }
    std::unique_ptr<Keychain> keychain;
};

TEST_P(KeychainSemanticsTest, StatusCodesOfEveryOperation) {
    Keychain& k = *keychain;
    auto q = [](std::string s, std::string a) { return KeychainQuery::genericPassword(std::move(s), std::move(a)); };
    auto status = [](const auto& r) { return Keychain::statusOf(r); };
    KeychainQuery bad = q("S", "a");
    bad.server = "h";
    KeychainQuery keyQuery;
    keyQuery.itemClass = ItemClass::SymmetricKey;
    KeychainChanges newData;
    newData.data = base::Data::fromString("two");
    KeychainChanges toAccountB;
    toAccountB.account = "b";
    KeychainChanges toLabel;
    toLabel.label = "renamed";
    KeychainItem badKey;
    badKey.itemClass = ItemClass::SymmetricKey;
    badKey.keySizeInBits = 256;
    badKey.data = base::Data::fromString("short");

    struct Step {
        const char* what;
        std::function<std::int32_t()> run;
        std::int32_t status;
    };
    // The steps share one keychain and run top to bottom in the loop below; building the table
    // runs nothing. S/a, S/a in group g and S/b are the generic items stored, so the first delete
    // of S/a leaves the other, the second removes it and the third finds none. Moving or dropping
    // a step changes the status that later ones should see.
    const Step steps[] = {
        {"find in an empty keychain", [&] { return status(k.findAttributes(q("S", "a"))); }, kStatusItemNotFound},
        {"delete in an empty keychain", [&] { return status(k.deleteItems(q("S", "a"))); }, kStatusItemNotFound},
        {"add S/a", [&] { return status(k.add(generic("S", "a", "one"))); }, kStatusSuccess},
        {"add S/a again", [&] { return status(k.add(generic("S", "a", "other"))); }, kStatusDuplicateItem},
        {"add S/a in group g", [&] { return status(k.add(generic("S", "a", "grouped", "g"))); }, kStatusSuccess},
        {"add S/b", [&] { return status(k.add(generic("S", "b", "bee"))); }, kStatusSuccess},
        {"add internet", [&] { return status(k.add(internet("h.example", "htps", "a", "web"))); }, kStatusSuccess},
        {"add internet again", [&] { return status(k.add(internet("h.example", "htps", "a", "x"))); },
         kStatusDuplicateItem},
        {"add internet, other protocol", [&] { return status(k.add(internet("h.example", "http", "a", "x"))); },
         kStatusSuccess},
        {"find S/a", [&] { return status(k.findData(q("S", "a"))); }, kStatusSuccess},
        {"find S/c", [&] { return status(k.findData(q("S", "c"))); }, kStatusItemNotFound},
        {"generic query naming a server", [&] { return status(k.findAttributes(bad)); }, kStatusParam},
        {"generic item with a server", [&] {
             auto item = generic("S", "z", "x");
             item.server = "h";
             return status(k.add(item));
         }, kStatusParam},
        {"key of the wrong size", [&] { return status(k.add(badKey)); }, kStatusParam},
        {"update with no change", [&] { return status(k.update(q("S", "a"), {})); }, kStatusParam},
        {"update a key's data", [&] { return status(k.update(keyQuery, newData)); }, kStatusParam},
        {"update S/zzz", [&] { return status(k.update(q("S", "zzz"), newData)); }, kStatusItemNotFound},
        {"update S/a into S/b", [&] { return status(k.update(q("S", "a"), toAccountB)); }, kStatusDuplicateItem},
        {"update S/a's data", [&] { return status(k.update(q("S", "a"), newData)); }, kStatusSuccess},
        {"update every S label", [&] {
             // The match limit is left at its default, with which deleteItems takes one item per
             // call. The update still has to reach S/b, added after both S/a items: the check of
             // its label after the loop fails otherwise.
             KeychainQuery all;
             all.service = "S";
             return status(k.update(all, toLabel));
         }, kStatusSuccess},
        {"delete one S/a", [&] { return status(k.deleteItems(q("S", "a"))); }, kStatusSuccess},
        {"the other S/a is left", [&] { return status(k.findData(q("S", "a"))); }, kStatusSuccess},
        {"delete the other S/a", [&] { return status(k.deleteItems(q("S", "a"))); }, kStatusSuccess},
        {"delete S/a once more", [&] { return status(k.deleteItems(q("S", "a"))); }, kStatusItemNotFound},
        {"S/b is untouched", [&] { return status(k.findData(q("S", "b"))); }, kStatusSuccess},
    };
    for (const auto& step : steps) EXPECT_EQ(step.run(), step.status) << step.what;

    // What the successful steps left behind.
    EXPECT_EQ(k.findData(q("S", "b"))->toString(), "bee");
    EXPECT_EQ(k.findAttributes(q("S", "b"))->label, "renamed");
    // Two internet items match this server and account, one per protocol. The htps one was added
    // first and its data is the answer, not the "x" of the http one.
    EXPECT_EQ(k.findData(KeychainQuery::internetPassword("h.example", "a"))->toString(), "web");
    // No class is set, so the query asks for the default one. The two internet items are still
    // stored; the count of 1 is S/b alone, which also shows that the refused S/z item was not
    // kept.
    KeychainQuery everything;
    everything.matchLimit = MatchLimit::All;
    EXPECT_EQ(k.findItems(everything, false)->size(), 1u);
}

TEST_P(KeychainSemanticsTest, AttributesThenDataAsTwoSteps) {
    Keychain& k = *keychain;
    auto item = generic("KeyChain", "https://h/token", "secret");
    item.accessible = "after-first-unlock";
    ASSERT_TRUE(k.add(item));
    auto attributes = k.findAttributes(KeychainQuery::genericPassword("KeyChain", "https://h/token"));
    ASSERT_TRUE(attributes);
    EXPECT_TRUE(attributes->data.empty());
    EXPECT_EQ(attributes->service, "KeyChain");
    EXPECT_EQ(attributes->label, "KeyChain");
    EXPECT_EQ(attributes->accessible, "after-first-unlock");
    // 1.6e9 seconds after 1970 falls in September 2020, so a zero date fails here. A new item has
    // both dates set to the same moment.
    EXPECT_GT(attributes->creationDate.timeIntervalSince1970(), 1.6e9);
    EXPECT_EQ(attributes->creationDate, attributes->modificationDate);
    auto data = k.findData(KeychainQuery::genericPassword("KeyChain", "https://h/token"));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->toString(), "secret");

    // Two updates of the same item leave one item with the second value.
    for (const char* value : {"v1", "v2"}) {
        KeychainChanges changes;
        changes.data = base::Data::fromString(value);
        ASSERT_TRUE(k.update(KeychainQuery::genericPassword("KeyChain", "https://h/token"), changes));
    }
    KeychainQuery all = KeychainQuery::genericPassword("KeyChain", "https://h/token");
    all.matchLimit = MatchLimit::All;
    auto found = k.findItems(all, true);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->front().data.toString(), "v2");
    EXPECT_GE(found->front().modificationDate, found->front().creationDate);
}

TEST_P(KeychainSemanticsTest, DeleteByServiceAndLabelOneOrAll) {
    Keychain& k = *keychain;
    for (const char* account : {"a", "b", "c"}) ASSERT_TRUE(k.add(generic("KeyChain", account, "x")));
    ASSERT_TRUE(k.add(generic("Zelkara", "user", "y")));
    KeychainQuery byName;
    byName.service = "KeyChain";
    byName.label = "KeyChain";

    // Match limit one: one item per call, then not found.
    std::vector<std::int32_t> statuses;
    // Five calls on three items: three succeed and the last two find nothing. The query names no
    // account, so the Zelkara item is the one it must leave alone.
    for (int i = 0; i < 5; ++i) statuses.push_back(Keychain::statusOf(k.deleteItems(byName)));
    EXPECT_EQ(statuses, (std::vector<std::int32_t>{0, 0, 0, kStatusItemNotFound, kStatusItemNotFound}));

    for (const char* account : {"a", "b", "c"}) ASSERT_TRUE(k.add(generic("KeyChain", account, "x")));
    byName.matchLimit = MatchLimit::All;
    EXPECT_TRUE(k.deleteItems(byName));
    EXPECT_EQ(Keychain::statusOf(k.deleteItems(byName)), kStatusItemNotFound);
    EXPECT_TRUE(k.findData(KeychainQuery::genericPassword("Zelkara", "user")));
}

TEST_P(KeychainSemanticsTest, SymmetricKeyIsMadeOnceByTagAndLabel) {
    Keychain& k = *keychain;
    auto first = k.symmetricKey("Zelkara", "Zelkara");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->length(), 32u);
    EXPECT_EQ(*k.symmetricKey("Zelkara", "Zelkara"), *first);
    auto other = k.symmetricKey("Other", "Other");
    ASSERT_TRUE(other);
    EXPECT_NE(*other, *first);

    // The key is an ordinary item of its own class, so a plain query reaches it. Its size is 32
    // bytes * 8 = 256 bits.
    KeychainQuery keys;
    keys.itemClass = ItemClass::SymmetricKey;
    keys.applicationTag = "Zelkara";
    auto item = k.findAttributes(keys);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->label, "Zelkara");
    EXPECT_EQ(item->keySizeInBits, 256u);
    // Found by tag alone, or by label alone.
    EXPECT_EQ(*k.symmetricKey("Zelkara", ""), *first);
    EXPECT_EQ(*k.symmetricKey("", "Other"), *other);
    EXPECT_EQ(Keychain::statusOf(k.symmetricKey("", "")), kStatusParam);
    // Keys and passwords do not mix.
    EXPECT_EQ(Keychain::statusOf(k.findAttributes(KeychainQuery::genericPassword("Zelkara", ""))),
              kStatusItemNotFound);
}

// The last lambda turns the backend's name into the ending of the test name, as in
// Backends/KeychainSemanticsTest.StatusCodesOfEveryOperation/Memory. GoogleTest needs these
// endings to be unique.
INSTANTIATE_TEST_SUITE_P(
    Backends, KeychainSemanticsTest,
    ::testing::Values(Backend{"Memory", [] { return std::make_shared<MemoryKeychainStore>(); }},
                      Backend{"File", [] { return std::make_shared<FileKeychainStore>(); }},
                      Backend{"SecretService", [] { return zktest::emptySecretServiceStore(); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeychainTest, FailureInjectionAnswersTheGivenStatus) {
    auto store = std::make_shared<MemoryKeychainStore>();
    Keychain k(store);
    ASSERT_TRUE(k.add(generic("S", "a", "one")));
    // Failures are counted by call: the find and the add below use up the two, and the third call
    // works again.
    store->failNextCalls(2, kStatusNotAvailable);
    EXPECT_EQ(Keychain::statusOf(k.findData(KeychainQuery::genericPassword("S", "a"))), kStatusNotAvailable);
    EXPECT_EQ(Keychain::statusOf(k.add(generic("S", "b", "two"))), kStatusNotAvailable);
    EXPECT_TRUE(k.findData(KeychainQuery::genericPassword("S", "a")));
    EXPECT_EQ(store->items().size(), 1u);  // the failed add left nothing behind

    store->failNextCalls(1, kStatusAuthFailed);
    auto r = k.deleteItems(KeychainQuery::genericPassword("S", "a"));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().domain(), kKeychainErrorDomain);
    EXPECT_EQ(r.error().code(), kStatusAuthFailed);
    EXPECT_EQ(store->items().size(), 1u);
}

TEST(KeychainTest, StatusMessages) {
    struct Case {
        std::int32_t status;
        const char* message;
    };
    // Codes and texts are written out as literals, so a changed constant or message shows up here.
    // A status with no text of its own gets a message with its number in it, and errorForStatus
    // keeps the code as given, for 0 and -12345 alike.
    const Case cases[] = {
        {0, "No error."},
        {-25300, "The item could not be found in the keychain."},
        {-25299, "The item already exists in the keychain."},
        {-25291, "No keychain is available."},
        {-25293, "The keychain failed its authentication check."},
        {-50, "A parameter passed to the keychain was not valid."},
        {-12345, "Unknown keychain status -12345."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Keychain::messageForStatus(c.status), c.message);
        const auto error = Keychain::errorForStatus(c.status);
        EXPECT_EQ(error.domain(), "KeychainErrorDomain");
        EXPECT_EQ(error.code(), c.status);
        EXPECT_EQ(error.localizedDescription(), c.message);
    }
}

TEST(KeychainTest, DefaultKeychainUsesTheLoginStoreUnlessReplaced) {
    auto memory = std::make_shared<MemoryKeychainStore>();
    Keychain::setDefaultStore(memory);
    ASSERT_TRUE(Keychain::defaultKeychain().add(generic("S", "a", "x")));
    EXPECT_EQ(memory->items().size(), 1u);

    // Without a session bus the login store is the file.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied, because the pointer from getenv may not outlive unsetenv. After that, bus just tells
    // whether there was a variable to restore.
    const std::string busAddress = bus ? bus : "";
    // The variable is absent during setDefaultStore(nullptr) and back before defaultKeychain() is
    // called, so the test counts on the store being chosen in the former.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    Keychain::setDefaultStore(nullptr);
    if (bus) setenv("DBUS_SESSION_BUS_ADDRESS", busAddress.c_str(), 1);
    auto file = std::dynamic_pointer_cast<FileKeychainStore>(Keychain::defaultKeychain().store());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->storePath(), zktest::testHome() + "/.local/share/Keychains/login.keychain");
    // The same store object is asked again after each change: folder() follows the variable at the
    // time of the call and keeps no path from construction.
    setenv("XDG_DATA_HOME", (zktest::testHome() + "/data").c_str(), 1);
    EXPECT_EQ(file->folder(), zktest::testHome() + "/data/Keychains");
    // The XDG base directory rules have relative paths ignored, so the folder falls back to the
    // one under the home.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(file->folder(), zktest::testHome() + "/.local/share/Keychains");
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
