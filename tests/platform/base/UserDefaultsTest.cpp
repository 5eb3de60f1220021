/*
 * Exercises the defaults store against real files in a test home folder: values are set, written
 * by synchronize or by the destructor, and read again through a new instance. The standard
 * instance is shared by the whole process, and its file depends on the environment and on the main
 * bundle, so tests that change these put them back. After a reset the tests call standard() again
 * and do not go on using the old reference. Later tests cover refused values, the order of the
 * domains, observers, threads and file permissions.
 */
#include "base/UserDefaults.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <thread>

#include "base/Bundle.h"
#include "base/Files.h"
#include "base/PropertyList.h"
#include "support/TestHome.h"

namespace {

// Resetting before and after a test keeps the shared instance from carrying state either way. The
// reset drops the instance but leaves its file in place, which is what lets a test reopen its own
// data.
class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { base::UserDefaults::resetStandardForTesting(); }
    void TearDown() override { base::UserDefaults::resetStandardForTesting(); }
    // Holds only while XDG_CONFIG_HOME is unset and the main bundle names no other identifier.
    std::string standardPath() const { return zktest::testHome() + "/.config/com.zelkara.desktop.plist"; }
};

TEST_F(UserDefaultsTest, RoundTripThroughTheFileWithoutTheRegistrationDomain) {
    {
        auto& d = base::UserDefaults::standard();
        EXPECT_EQ(d.path(), standardPath());
        // One key is only registered and the other is set below as well, so the file shows both
        // that registered values stay out and that a stored value wins.
        d.registerDefaults({{"KEY_registered", base::Value(5)}, {"KEY_hostUrl", base::Value("https://reg")}});
        d.setString("https://stored", "KEY_hostUrl");
        d.setBool(true, "flag");
        d.setInteger(-42, "count");
        d.setDouble(2.5, "kAppUpdaterOptionalUpdateVersion");
        d.setObject(base::Value(base::Array{base::Value("a"), base::Value(1)}), "list");
        d.setObject(base::Value(base::Dictionary{{"k", base::Value("v")}}), "map");
        d.setObject(base::Value(base::Data::fromString("bytes")), "blob");
        EXPECT_FALSE(base::Files::exists(standardPath()));  // nothing written until asked
        EXPECT_TRUE(d.synchronize());
    }
    auto file = base::PropertyList::readFile(standardPath());
    ASSERT_TRUE(file.has_value());
    // Seven keys were set above; KEY_registered would have been the eighth.
    EXPECT_EQ(file->count(), 7u);
    EXPECT_EQ((*file)["KEY_hostUrl"], base::Value("https://stored"));
    EXPECT_TRUE((*file)["KEY_registered"].isNull());

    // Without this reset the checks below would be answered from memory and would say nothing
    // about the file.
    base::UserDefaults::resetStandardForTesting();
    auto& d = base::UserDefaults::standard();
    EXPECT_EQ(d.stringForKey("KEY_hostUrl"), "https://stored");
    EXPECT_TRUE(d.boolForKey("flag"));
    EXPECT_EQ(d.integerForKey("count"), -42);
    EXPECT_EQ(d.doubleForKey("kAppUpdaterOptionalUpdateVersion"), 2.5);
    EXPECT_EQ(d.arrayForKey("list")->size(), 2u);
    EXPECT_EQ((*d.dictionaryForKey("map"))["k"], base::Value("v"));
    EXPECT_EQ(d.dataForKey("blob")->toString(), "bytes");
    EXPECT_TRUE(d.objectForKey("KEY_registered").isNull());  // registration is per launch
}

TEST_F(UserDefaultsTest, DomainIsTheMainBundlesIdentifier) {
    std::string resources = zktest::testHome() + "/resources";
    ASSERT_TRUE(base::Files::createDirectory(resources));
    ASSERT_TRUE(base::PropertyList::writeFile(resources + "/Info.plist",
                                               base::Value(base::Dictionary{{"CFBundleIdentifier", base::Value("com.example.app")}}),
                                               base::PropertyList::Format::XML));
    const char* previous = std::getenv("ZK_RESOURCES_DIR");
    // setenv may invalidate the pointer that getenv returned, so the value is copied first. Later
    // the pointer only tells whether the variable existed, so that an unset one is unset again and
    // not left empty.
    std::string saved = previous ? previous : "";
    setenv("ZK_RESOURCES_DIR", resources.c_str(), 1);
    // The main bundle has to be looked up again after the variable changes, and before standard()
    // is first called in this test, because the domain name comes from it.
    base::Bundle::resetMain();
    EXPECT_EQ(base::UserDefaults::standard().domainName(), "com.example.app");
    EXPECT_EQ(base::UserDefaults::standard().path(), zktest::testHome() + "/.config/com.example.app.plist");
    if (previous) setenv("ZK_RESOURCES_DIR", saved.c_str(), 1);
    else unsetenv("ZK_RESOURCES_DIR");
    // TearDown resets only the defaults; without this the next test would still see
    // com.example.app as the main bundle.
    base::Bundle::resetMain();
}

TEST_F(UserDefaultsTest, MissingKeysAndCoercions) {
    auto& d = base::UserDefaults::standard();
    EXPECT_TRUE(d.objectForKey("none").isNull());
    // Texts and containers answer absent for a missing key, while booleans and numbers answer
    // false or zero. Only objectForKey tells a missing number from a stored 0.
    EXPECT_FALSE(d.stringForKey("none"));
    EXPECT_FALSE(d.boolForKey("none"));
    EXPECT_EQ(d.integerForKey("none"), 0);
    EXPECT_EQ(d.doubleForKey("none"), 0.0);
    EXPECT_FALSE(d.arrayForKey("none"));
    EXPECT_FALSE(d.dictionaryForKey("none"));
    EXPECT_FALSE(d.dataForKey("none"));

    d.setString("YES", "text");
    EXPECT_TRUE(d.boolForKey("text"));
    d.setString("12abc", "text");
    EXPECT_EQ(d.integerForKey("text"), 12);
    d.setInteger(7, "number");
    EXPECT_EQ(d.stringForKey("number"), "7");
    // Simple values convert into one another, as 7 to "7" above, but none is wrapped into an
    // array.
    EXPECT_FALSE(d.arrayForKey("number"));
    EXPECT_FALSE(d.stringForKey("unknown"));

    // A property list has no null, and the check looks inside the array to find it.
    EXPECT_THROW(d.setObject(base::Value(base::Array{base::Value()}), "bad"), base::InternalInconsistency);
    // Values the file cannot hold are refused when set, not found out at synchronize.
    EXPECT_THROW(d.setString(std::string("a\0b", 3), "bad"), base::InternalInconsistency);
    EXPECT_THROW(d.setObject(base::Value(base::Date::distantFuture()), "bad"), base::InternalInconsistency);
    // The explicit length 2 keeps the zero byte in the key; made from the bare literal, the string
    // would end after "k" and be an ordinary key.
    EXPECT_THROW(d.setObject(base::Value(base::Dictionary{{std::string("k\0", 2), base::Value(1)}}), "bad"),
                 base::InternalInconsistency);
    EXPECT_THROW(d.setInteger(1, std::string_view("k\0", 2)), base::InternalInconsistency);
    // The refused calls left nothing behind, and the store can still be written.
    EXPECT_TRUE(d.objectForKey("bad").isNull());
    EXPECT_TRUE(d.synchronize());
    // Registered values are held to the same types although they never reach the file.
    EXPECT_THROW(d.registerDefaults({{"bad", base::Value(std::make_shared<base::Object>())}}), base::InternalInconsistency);
}

TEST_F(UserDefaultsTest, DomainsRemovalAndOtherApplications) {
    auto& d = base::UserDefaults::standard();
    d.registerDefaults({{"shared", base::Value("registered")}, {"onlyRegistered", base::Value(1)}});
    d.setString("stored", "shared");
    d.setString("mine", "onlyStored");
    EXPECT_EQ(d.stringForKey("shared"), "stored");

    base::Dictionary all = d.dictionaryRepresentation();
    // The union of both domains: "shared" counts once, beside "onlyRegistered" and "onlyStored".
    // The stored domain alone has two.
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(all["shared"], base::Value("stored"));
    EXPECT_EQ(all["onlyRegistered"], base::Value(1));
    EXPECT_EQ(d.persistentDomain("com.zelkara.desktop")->size(), 2u);

    // Removal takes away the stored value only, so the registered one shows through again.
    d.removeObject("shared");
    EXPECT_EQ(d.stringForKey("shared"), "registered");
    // Setting null acts as a removal; this key has no registered value to fall back on.
    d.setObject(base::Value(), "onlyStored");
    EXPECT_FALSE(d.stringForKey("onlyStored"));

    // Another application's file in the same folder.
    std::string other = zktest::testHome() + "/.config/com.example.other.plist";
    // Nothing has been synchronized in this test, so the folder may not exist yet.
    ASSERT_TRUE(base::Files::createDirectory(zktest::testHome() + "/.config"));
    ASSERT_TRUE(base::PropertyList::writeFile(other, base::Value(base::Dictionary{{"theirs", base::Value(true)}}),
                                               base::PropertyList::Format::XML));
    auto theirs = d.persistentDomain("com.example.other");
    ASSERT_TRUE(theirs);
    EXPECT_EQ((*theirs)["theirs"], base::Value(true));
    EXPECT_FALSE(d.persistentDomain("com.example.missing"));
    // Taken as a path this name would lead to the file just read, so the absent answer comes from
    // refusing the name and not from a missing file.
    EXPECT_FALSE(d.persistentDomain("../.config/com.example.other"));
}

TEST_F(UserDefaultsTest, ConfigHomeAndUnwrittenChanges) {
    std::string config = zktest::testHome() + "/xdg";
    // Set before this test's first call of standard(), since the instance made there takes its
    // path from it.
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    base::UserDefaults::standard().setInteger(1, "lost");
    EXPECT_EQ(base::UserDefaults::standard().path(), config + "/com.zelkara.desktop.plist");
    base::UserDefaults::resetStandardForTesting();  // without synchronize: not written
    EXPECT_FALSE(base::Files::exists(config + "/com.zelkara.desktop.plist"));
    {
        // An instance of its own writes its changes when destroyed, in contrast to the reset
        // above, which lost them.
        base::UserDefaults own("com.example.tool");
        own.setInteger(3, "kept");
    }  // written when it goes away
    base::UserDefaults again("com.example.tool");
    EXPECT_EQ(again.integerForKey("kept"), 3);
    // Unset before the first ASSERT, which could leave the test early with the variable still set.
    // From here on the folder is passed to the constructor.
    unsetenv("XDG_CONFIG_HOME");

    // A damaged file reads as an empty domain and is replaced by the next write.
    ASSERT_TRUE(base::Files::writeAtomically(config + "/com.example.broken.plist", base::Data::fromString("garbage")));
    base::UserDefaults broken("com.example.broken", config);
    EXPECT_TRUE(broken.dictionaryRepresentation().empty());
    broken.setBool(true, "fresh");
    EXPECT_TRUE(broken.synchronize());
    EXPECT_TRUE(base::UserDefaults("com.example.broken", config).boolForKey("fresh"));
}

TEST_F(UserDefaultsTest, ObserversHearWritesOnTheWritersThread) {
    auto& d = base::UserDefaults::standard();
    // Gives the key a value to fall back to, so that removing the stored one reports something
    // other than null.
    d.registerDefaults({{"watched", base::Value("fallback")}});
    std::vector<std::pair<std::string, base::Value>> heard;
    std::thread::id heardOn;
    auto token = d.observe("watched", [&](const std::string& key, const base::Value& now) {
        heard.emplace_back(key, now);
        heardOn = std::this_thread::get_id();
        // Reading from inside the callback would deadlock on a lock still held by the writer, and
        // it shows that the new value is already in place.
        EXPECT_EQ(base::UserDefaults::standard().objectForKey("watched"), now);  // no lock held
    });
    d.setString("one", "watched");
    d.setString("other key", "unwatched");
    // The join finishes the callback before heard and heardOn are read here, so they need no lock.
    std::thread([&] { d.setInteger(2, "watched"); }).join();
    EXPECT_NE(heardOn, std::this_thread::get_id());
    d.removeObject("watched");
    d.removeObject("watched");  // nothing to remove: no change
    // The three are "one", 2 and the fallback. The write to another key and the second removal add
    // nothing.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], (std::pair<std::string, base::Value>{"watched", base::Value("one")}));
    EXPECT_EQ(heard[1].second, base::Value(2));
    EXPECT_EQ(heard[2].second, base::Value("fallback"));

    // Giving up the token ends the observation; the write after it must not be heard.
    token.reset();
    d.setString("unheard", "watched");
    EXPECT_EQ(heard.size(), 3u);

    auto late = d.observe("watched", [](const std::string&, const base::Value&) {});
    base::UserDefaults::resetStandardForTesting();
    late.reset();  // outliving its defaults is harmless
}

TEST_F(UserDefaultsTest, ConcurrentWritersAndReaders) {
    auto& d = base::UserDefaults::standard();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&d, t] {
            for (int i = 0; i < 200; ++i) {
                // Each thread writes its own key, so the last value of k0 to k3 is 199 however the
                // threads interleave.
                d.setInteger(i, "k" + std::to_string(t));
                (void)d.dictionaryRepresentation();
                // Rounds 0, 50, 100 and 150 write the file while other threads are changing the
                // store.
                if (i % 50 == 0) d.synchronize();
            }
        });
    for (auto& th : threads) th.join();
    // Writes after round 150 may not be in the file yet, so a last synchronize has to come after
    // the joins and before the reset.
    EXPECT_TRUE(d.synchronize());
    base::UserDefaults::resetStandardForTesting();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(base::UserDefaults::standard().integerForKey("k" + std::to_string(t)), 199);
}

}  // namespace


TEST_F(UserDefaultsTest, TheDomainFileIsTheUsersAlone) {
    struct stat info {};
    {
        auto& d = base::UserDefaults::standard();
        d.setString("owner@example.com", "ZKP_KEY_CURRENT_USER_NAME");
        ASSERT_TRUE(d.synchronize());
    }
    ASSERT_EQ(::stat(standardPath().c_str(), &info), 0);
    // The mask drops the file type from st_mode and keeps the permission and special bits, so the
    // comparison is exact: read and write for the owner, nothing else.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    // A file an earlier version left readable by others is narrowed when the domain is opened.
    base::UserDefaults::resetStandardForTesting();
    // The mode is widened while no instance is open. standard() below then opens the file, and as
    // nothing is written afterwards, the second stat shows the effect of opening alone.
    ASSERT_EQ(::chmod(standardPath().c_str(), 0644), 0);
    EXPECT_EQ(base::UserDefaults::standard().stringForKey("ZKP_KEY_CURRENT_USER_NAME"), "owner@example.com");
    ASSERT_EQ(::stat(standardPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}
