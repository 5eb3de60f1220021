/*
 * Runs the configuration manager singleton through its whole life against a test-owned resources
 * folder, keychain store, reachability backend, virtual clock and local HTTPS service. A document
 * can come from the shipped Config.json, the encrypted cache or a download, and its "origin" value
 * shows which one is in force. The first call that needs the singleton loads a document and starts
 * a download, so a test must arrange files, defaults and server replies before that call. Results
 * then arrive while the test pumps the run loop, and two notification counters show what was
 * announced. Lookup tests skip the sources and install a document directly.
 */
#include "zkw/ZKWConfigurationManager.h"
#include "zkw/ZKWCommon.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "Stalwick/utilities/LogCapture.h"
#include "base/Bundle.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/JSON.h"
#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "config/ZKPAppConfig.h"
#include "login/SecurityUtil.h"
#include "net/LoadingContext.h"
#include "net/TrustSettings.h"
#include "security/Keychain.h"
#include "security/MemoryKeychainStore.h"
#include "support/Deadline.h"
#include "support/RunLoopPump.h"
#include "support/TestHome.h"
#include "support/TestService.h"
#include "sys/Reachability.h"
#include "sys/ScriptableReachabilityBackend.h"

namespace {

using zktest::TestService;
using Manager = ZKWConfigurationManager;

// The three documents differ in "origin", so a single lookup tells where the current one came
// from. Keep those values distinct, or a test could pass with a document from the wrong source.
constexpr std::string_view kShipped = R"({"default":{"print":"print-default","app":"app"},"ZKWCommon":{"origin":"shipped"}})";
constexpr std::string_view kRemote = R"({"default":{"app":"app"},"ZKWCommon":{"origin":"remote"}})";
constexpr std::string_view kCached = R"({"default":{"app":"app"},"ZKWCommon":{"origin":"cached"}})";

// Fixture that replaces the surroundings of the manager for one test and puts them back
// afterwards. It does not create the manager itself: that happens at the first sharedInstance() in
// a test body, which leaves room to seed the cache, change the server's reply or go offline first.
class ZKWConfigurationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The memory store goes in before CleanUp, so that anything using the default keychain
        // store from here on works on the test's own store.
        security::Keychain::setDefaultStore(keychain);
        SecurityUtil::CleanUp();
        sys::Reachability::setBackend(reachability);
        reachability->setFlags("0.0.0.0", sys::kReachabilityReachable);
        // The service answers over TLS with its own certificate authority, so downloads need this
        // extra CA file to succeed.
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        // Has to be read before writeResources, which overwrites the variable.
        if (const char* dir = std::getenv("ZK_RESOURCES_DIR")) savedResources = dir;
        writeResources("1.0.0", kShipped);
        // The maker's download host is served by the test service.
        ASSERT_TRUE(net::LoadingContext::shared()->setAddressForHost(ZKWCommon::getStaticContentHost(), 443, "127.0.0.1",
                                                                     static_cast<std::uint16_t>(service.port())));
        // The wildcard covers the version folder, so the same reply serves 1.0.0 and 1.1.0. Body
        // and status are read under one lock, so a request gets a matching pair even if setRemote
        // runs at the same moment.
        service.on("GET", "/desktop/dev/config/*", [this](const TestService::Request&) {
            std::lock_guard lock(mutex);
            return TestService::Reply::text(remote, status, "application/json");
        });
        // Counts replacements of the document. The counter is a plain int without a lock, so the
        // tests depend on notifications being delivered on the thread that pumps the run loop.
        changedToken = base::NotificationCenter::defaultCenter().addObserver(
            ZKWConfigDidChangeNotification, nullptr, [this](const base::Notification& n) {
                EXPECT_EQ(n.object, Manager::sharedInstance());
                ++changed;
            });
        availableToken = base::NotificationCenter::defaultCenter().addObserver(
            ZKWConfigAvailableNotification, nullptr, [this](const base::Notification&) { ++available; });
    }
    void TearDown() override {
        // The manager goes first, and the pump then lets queued work finish while the service,
        // trust settings and resources folder are still in place. Restoring those earlier would
        // let leftover work run against the real environment.
        Manager::cleanup();
        zktest::pumpPending();
        ZKPAppConfig::cleanup();
        // The optional keeps "was not set" apart from "was set", so the variable is removed again
        // if it was absent. The shipped-file test at the end reads this variable and needs the
        // original value.
        if (savedResources)
            setenv("ZK_RESOURCES_DIR", savedResources->c_str(), 1);
        else
            unsetenv("ZK_RESOURCES_DIR");
        base::Bundle::resetMain();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        net::LoadingContext::shared()->removeAllHostAddresses();
        sys::Reachability::setBackend(nullptr);
        SecurityUtil::CleanUp();
        security::Keychain::setDefaultStore(nullptr);
    }

    // A resources folder of the test's own: its Info.plist carries the short version.
    void writeResources(std::string_view version, std::string_view shipped) {
        // Can be called again during a test to imitate a client update or another shipped
        // document. The version ends up both in the cache file name and in the download path, as
        // ZKWConfiguration.archive.1.1.0 and config/1.1.0/Config.json show.
        const std::string dir = zktest::testHome() + "/resources";
        ASSERT_TRUE(base::Files::createDirectory(dir));
        const std::string plist = std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>CFBundleExecutable</key><string>Zelkara</string>
<key>TavrikDomains</key><array><string>zelkara-online.example</string></array>
<key>CFBundleShortVersionString</key><string>)") + std::string(version) + "</string>\n</dict></plist>\n";
        ASSERT_TRUE(base::Files::writeAtomically(dir + "/Info.plist", base::Data::fromString(plist)));
        ASSERT_TRUE(base::Files::writeAtomically(dir + "/Config.json", base::Data::fromString(shipped)));
        setenv("ZK_RESOURCES_DIR", dir.c_str(), 1);
        // Comes last, so that the main bundle is looked up again only once the files and the
        // variable are in place.
        base::Bundle::resetMain();
    }
    // Affects requests answered after this call; a document already downloaded stays as it is. The
    // lock is the one the reply handler takes.
    void setRemote(std::string_view body, int code = 200) {
        std::lock_guard lock(mutex);
        remote = body;
        status = code;
    }
    // Also starts the manager if none exists, for instance after cleanup(). The first call in a
    // test is therefore the moment of loading, not just a read.
    static std::string origin() { return Manager::sharedInstance()->configurationForKey("ZKWCommon").get("origin").stringValue(); }
    // Decrypts the cache file at the path for the current version. A file that is gone or cannot
    // be decrypted gives the marker text, which no test document equals.
    static std::string cacheText() {
        auto plain = SecurityUtil::decryptFromFile(*Manager::cacheFilePath());
        return plain ? plain->toString() : "<unreadable>";
    }
    // Counts requests since the service was created, not since the last start of the manager, so
    // tests with several starts compare against an earlier count.
    std::size_t downloads() const { return service.requestCount(); }

    // Lets tests cross refresh periods of several minutes with Clock::advance instead of waiting.
    base::Clock::VirtualScope clock;
    std::shared_ptr<security::MemoryKeychainStore> keychain = std::make_shared<security::MemoryKeychainStore>();
    std::shared_ptr<sys::ScriptableReachabilityBackend> reachability = std::make_shared<sys::ScriptableReachabilityBackend>();
    TestService service;
    std::optional<std::string> savedResources;
    // Guards remote and status only.
    std::mutex mutex;
    std::string remote{kRemote};
    int status = 200;
    int changed = 0;
    int available = 0;
    base::ObserverToken changedToken;
    base::ObserverToken availableToken;
};

TEST_F(ZKWConfigurationManagerTest, SectionsOverlayDefaultsAndAreCopies) {
    auto manager = Manager::sharedInstance();
    // "default" supplies what a section lacks. Here the section keeps its own "print", inherits
    // "app", and its "nested" comes out as {"b":2}, not as a merge with {"a":1}.
    manager->setZkwConfigProperties(base::Dictionary{
        {"default", base::Dictionary{{"print", "print-default"}, {"app", "app"}, {"nested", base::Dictionary{{"a", 1}}}}},
        {"ZKWWebViewController", base::Dictionary{{"print", "print-own"}, {"nested", base::Dictionary{{"b", 2}}}}},
    });
    base::Dictionary with = manager->configurationForKey("ZKWWebViewController");
    EXPECT_EQ(with.get("print").stringValue(), "print-own");
    EXPECT_EQ(with.get("app").stringValue(), "app");
    // An object value replaces the inherited one whole.
    EXPECT_EQ(with.get("nested"), base::Value(base::Dictionary{{"b", 2}}));
    // With false the defaults are left out, so only the section's own "print" and "nested" remain,
    // hence a size of 2.
    base::Dictionary alone = manager->configurationForKey("ZKWWebViewController", false);
    EXPECT_EQ(alone.size(), 2u);
    EXPECT_FALSE(alone.contains("app"));
    // An unknown section is no error: it yields the defaults alone, or an empty dictionary when
    // defaults are not wanted.
    EXPECT_EQ(manager->configurationForKey("Missing").get("print").stringValue(), "print-default");
    EXPECT_TRUE(manager->configurationForKey("Missing", false).empty());

    // A reader's copy is its own.
    with.set("print", "changed");
    EXPECT_EQ(manager->configurationForKey("ZKWWebViewController").get("print").stringValue(), "print-own");
    // A replaced document is read afresh.
    manager->setZkwConfigProperties(base::Dictionary{{"ZKWWebViewController", base::Dictionary{{"print", "new"}}}});
    EXPECT_EQ(manager->configurationForKey("ZKWWebViewController").get("print").stringValue(), "new");
    // The new document has no "default", so a size above 1 would mean that values of the previous
    // document were still being merged in.
    EXPECT_EQ(manager->configurationForKey("ZKWWebViewController").size(), 1u);
    // Without a document, lookups return empty results and pattern tests return false.
    manager->setZkwConfigProperties(std::nullopt);
    EXPECT_TRUE(manager->configurationForKey("ZKWWebViewController").empty());
    EXPECT_FALSE(Manager::stringContainsPattern("anything", "print", "ZKWWebViewController"));
}

TEST_F(ZKWConfigurationManagerTest, PatternTests) {
    auto manager = Manager::sharedInstance();
    // Each key shows one shape a pattern entry can take. In BAD_REGEX the first entry does not
    // compile, yet "pdf$" after it still matches "report.pdf" as an expression. As plain text it
    // does not, because the dollar sign is then an ordinary character. The caret and backslash in
    // CARET fail as plain text for the same reason.
    manager->setZkwConfigProperties(base::Dictionary{
        {"default", base::Dictionary{{"INHERITED", base::Array{"/inherited"}}}},
        {"ZKWWebViewController",
         base::Dictionary{
             {"AS_OBJECT", base::Dictionary{{"first", "/invoice"}, {"second", "/bill"}}},
             {"AS_STRING", "/invoice"},
             {"AS_NUMBER", 42},
             {"EMPTY", base::Array{}},
             {"CARET", base::Array{"^https://app\\.zelkara"}},
             {"PLAIN", base::Array{"https://app.zelkara"}},
             {"BAD_REGEX", base::Array{"(unclosed", "pdf$"}},
         }},
    });
    // One text and key are put to both lookups: contains is the expected answer of the plain text
    // search, regex that of the regular expression search.
    struct Case {
        std::string_view text, key;
        bool contains, regex;
    };
    const Case cases[] = {
        // Either member's value of an object; the member names play no part.
        {"https://x.example/app/invoice?id=1", "AS_OBJECT", true, true},
        {"https://x.example/app/bill", "AS_OBJECT", true, true},
        {"https://x.example/app/first", "AS_OBJECT", false, false},
        // A single string, a number, an empty list or a missing key match nothing.
        {"https://x.example/app/invoice", "AS_STRING", false, false},
        {"42", "AS_NUMBER", false, false},
        {"anything", "EMPTY", false, false},
        {"anything", "MISSING", false, false},
        // Lists inherited from "default".
        {"https://x.example/inherited/page", "INHERITED", true, true},
        // A caret anchors the regular expression at the start; the plain text is found anywhere.
        {"https://app.zelkara-online.example/app", "CARET", false, true},
        {"see https://app.zelkara-online.example/app", "CARET", false, false},
        {"see https://app.zelkara-online.example/app", "PLAIN", true, true},
        // Case matters; a pattern that does not compile is skipped.
        {"HTTPS://APP.ZELKARA-ONLINE.EXAMPLE", "PLAIN", false, false},
        {"report.pdf", "BAD_REGEX", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::string(c.text));
        EXPECT_EQ(Manager::stringContainsPattern(c.text, c.key, "ZKWWebViewController"), c.contains);
        EXPECT_EQ(Manager::stringMatchesRegularExpression(c.text, c.key, "ZKWWebViewController"), c.regex);
    }
}

// A nested quantifier backtracks exponentially on a URL that almost matches. Each configured pattern has
// a time limit: one that runs past it matches nothing, the patterns after it are still tried, and the
// time-out is logged once per pattern.
TEST_F(ZKWConfigurationManagerTest, RunawayPatternsGiveUpAndMatchNothing) {
    auto manager = Manager::sharedInstance();
    manager->setZkwConfigProperties(base::Dictionary{
        {"ZKWWebViewController",
         base::Dictionary{{"RUNAWAY", base::Array{"^https://([a-z0-9]+)*\\.example/", "([a-z]+)+!", "/later$"}}}},
    });
    // Forty letters can be split into consecutive groups in 2^39 ways, and a backtracking matcher
    // may try them all before it finds that ".example/" or "!" is missing. A much shorter text
    // could fail quickly and never reach the time limit.
    const std::string almost = "https://" + std::string(40, 'a');
    zktest::LogCapture log;
    zktest::finishesWithin(std::chrono::seconds(20), [&] {
        // Repeating the lookups gives the log a chance to show duplicates. The second expectation
        // can hold only through the third pattern, "/later$", after both costly ones have been
        // given up.
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(Manager::stringMatchesRegularExpression(almost, "RUNAWAY", "ZKWWebViewController"));
            EXPECT_TRUE(Manager::stringMatchesRegularExpression(almost + "/later", "RUNAWAY", "ZKWWebViewController"));
        }
    });
    // A pattern that matches in time still matches.
    EXPECT_TRUE(Manager::stringMatchesRegularExpression("https://app.example/", "RUNAWAY", "ZKWWebViewController"));
    const std::string text = log.text();
    for (const char* pattern : {"^https://([a-z0-9]+)*\\.example/ is taken as not matching", "([a-z]+)+! is taken"}) {
        SCOPED_TRACE(pattern);
        // The first search must succeed and a second one, starting one character further on, must
        // not: exactly one message per pattern despite six lookups.
        const auto first = text.find(pattern);
        EXPECT_NE(first, std::string::npos) << text;
        EXPECT_EQ(text.find(pattern, first + 1), std::string::npos) << text;
    }
    EXPECT_EQ(text.find("/later is taken"), std::string::npos) << text;
}

// Readers on other threads always see one whole document while the main thread replaces it.
TEST_F(ZKWConfigurationManagerTest, LookupsFromOtherThreadsSeeWholeDocuments) {
    auto manager = Manager::sharedInstance();
    // Builds a document whose mark appears in the section, the defaults and the list, so
    // generation 7 has "/gen7" in all three places.
    auto document = [](int generation) {
        const std::string mark = "/gen" + std::to_string(generation);
        return base::Dictionary{{"default", base::Dictionary{{"gen", mark}}},
                                {"ZKWCommon", base::Dictionary{{"LIST", base::Array{mark}}, {"gen", mark}}}};
    };
    // Installed before the readers start, since a lookup without a "gen" value would be counted as
    // torn.
    manager->setZkwConfigProperties(document(0));
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            while (!stop) {
                const std::string gen = manager->configurationForKey("ZKWCommon").get("gen").stringValue();
                // The two lookups may fall on either side of a replacement and return different
                // generations, which is allowed. Only a missing value counts as torn, so do not
                // tighten this into a comparison of the two marks.
                if (gen.empty() || manager->configurationForKey("Other").get("gen").stringValue().empty()) ++torn;
                (void)Manager::stringContainsPattern("https://x.example" + gen, "LIST", "ZKWCommon");
                (void)Manager::stringMatchesRegularExpression(gen, "LIST", "ZKWCommon");
            }
        });
    for (int generation = 1; generation <= 200; ++generation) manager->setZkwConfigProperties(document(generation));
    stop = true;
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(torn.load(), 0);
    // Once the writer is done, only the last generation may match. A hit for "/gen199" would mean
    // that patterns of a replaced document are still in use.
    EXPECT_TRUE(Manager::stringContainsPattern("https://x.example/gen200", "LIST", "ZKWCommon"));
    EXPECT_FALSE(Manager::stringContainsPattern("https://x.example/gen199", "LIST", "ZKWCommon"));
}

TEST_F(ZKWConfigurationManagerTest, HelpersReplaceTheDocumentAndAnnounceIt) {
    auto manager = Manager::sharedInstance();
    // Waiting first keeps the download from arriving later and overwriting the values set below.
    // It also fixes the count at 1, so that setObject and removeObjectForKey bring it to 3.
    ASSERT_TRUE(zktest::pumpUntil([&] { return changed == 1; }));  // the start-up download
    manager->setObject(base::Dictionary{{"origin", "set"}}, "ZKWCommon");
    EXPECT_EQ(origin(), "set");
    EXPECT_EQ(manager->objectForKey("ZKWCommon"), base::Value(base::Dictionary{{"origin", "set"}}));
    manager->removeObjectForKey("ZKWCommon");
    EXPECT_TRUE(manager->objectForKey("ZKWCommon").isNull());
    ASSERT_TRUE(zktest::pumpUntil([&] { return changed == 3; }));

    const std::string resources = zktest::testHome() + "/resources";
    ASSERT_TRUE(base::Files::writeAtomically(resources + "/Other.json", base::Data::fromString(kCached)));
    // This file really exists one level above the resources folder and says "shipped". The
    // "remote" expected below therefore shows that the path was refused, not that the file was
    // missing.
    ASSERT_TRUE(base::Files::writeAtomically(zktest::testHome() + "/Outside.json", base::Data::fromString(kShipped)));
    Manager::bootstrapFromFilePath("/../Outside.json");
    EXPECT_EQ(origin(), "remote");  // the cache, written by the start-up download: nothing read from outside
    Manager::bootstrapFromFilePath("/Other.json");
    EXPECT_EQ(origin(), "cached");
}

// At start: the shipped file, because the cache is not a record of this format; the download then
// replaces the document and rewrites the cache.
TEST_F(ZKWConfigurationManagerTest, UnreadableCacheGivesShippedUntilTheDownloadRewritesIt) {
    auto cipher = SecurityUtil::encrypt(base::Data::fromString(kCached));
    ASSERT_TRUE(cipher);
    // Drops the first byte of a valid record, leaving data that is encrypted but no longer in the
    // expected format.
    const base::Data withoutVersion(cipher->bytes() + 1, cipher->length() - 1);
    for (const base::Data& stale : {base::Data::fromString(kCached), withoutVersion}) {
        // The second round must count its own change only; the first round has already left a 1
        // here.
        changed = 0;
        auto path = Manager::cacheFilePath();
        ASSERT_TRUE(path);
        ASSERT_TRUE(base::Files::writeAtomically(*path, stale));
        EXPECT_EQ(origin(), "shipped");
        ASSERT_TRUE(zktest::pumpUntil([&] { return changed == 1; }));
        EXPECT_EQ(origin(), "remote");
        EXPECT_EQ(cacheText(), kRemote);
        // Ends this manager but leaves the cache file, so the next origin() is a fresh start that
        // meets whatever the file holds by then.
        Manager::cleanup();
    }
    // The next start reads the cache.
    EXPECT_EQ(origin(), "remote");
    // The cached document equals the download, so this start announces availability and not a
    // change. The counter is not reset in the loop, so it must still have been 0 until now.
    ASSERT_TRUE(zktest::pumpUntil([&] { return available == 1; }));
    EXPECT_EQ(changed, 1);  // from the second start only
    EXPECT_EQ(service.lastRequest("/desktop/dev/config/1.0.0/Config.json")->method, "GET");
}

// A download equal to the document (in value, not in bytes) still rewrites the cache and posts only
// ZKW_CONFIG_AVAILABLE_NOTIFICATION.
TEST_F(ZKWConfigurationManagerTest, EqualDownloadRewritesTheCache) {
    // Same members and values as kRemote, with other spacing and order. The cache is later
    // expected to hold exactly this text, which shows that the downloaded bytes are stored rather
    // than the document written out again.
    const std::string spaced = R"({ "ZKWCommon" : { "origin" : "remote" }, "default" : { "app" : "app" } })";
    ASSERT_TRUE(SecurityUtil::encryptToFile(base::Data::fromString(kRemote), *Manager::cacheFilePath()));
    setRemote(spaced);
    EXPECT_EQ(origin(), "remote");
    ASSERT_TRUE(zktest::pumpUntil([&] { return available == 1; }));
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(cacheText(), spaced);
}

TEST_F(ZKWConfigurationManagerTest, FailedDownloadsKeepDocumentAndCache) {
    ASSERT_TRUE(SecurityUtil::encryptToFile(base::Data::fromString(kCached), *Manager::cacheFilePath()));
    zktest::LogCapture log;
    // Counts both kinds of failure message over the whole log, so the total grows by one per
    // round: 1, 2, 3.
    auto failures = [&] {
        const std::string text = log.text();
        std::size_t count = 0;
        for (std::string_view line : {"HTTP status code 500", "Error parsing ZKW Properties"})
            for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
        return count;
    };
    std::size_t expected = 0;
    // A 500 reply is rejected although its body is valid JSON, a 200 reply is rejected if it does
    // not parse, and so is "[1]", which parses but is not an object.
    for (auto [body, code] : {std::pair<std::string_view, int>{"{}", 500}, {"not json", 200}, {"[1]", 200}}) {
        setRemote(body, code);
        Manager::cleanup();
        EXPECT_EQ(origin(), "cached");
        ++expected;
        ASSERT_TRUE(zktest::pumpUntil([&] { return failures() == expected; }));
    }
    EXPECT_EQ(origin(), "cached");
    EXPECT_EQ(cacheText(), kCached);
    // Both counters only go up, so a sum of 0 proves that neither notification was posted.
    EXPECT_EQ(changed + available, 0);
}

// DoNotLoadRemoteConfig: the cache is skipped, one download still runs at start, and every refresh
// reloads the shipped file and announces a change.
TEST_F(ZKWConfigurationManagerTest, DoNotLoadRemoteConfig) {
    // A usable cache is put in place on purpose: reading it would give "cached" instead of the
    // expected "shipped".
    ASSERT_TRUE(SecurityUtil::encryptToFile(base::Data::fromString(kCached), *Manager::cacheFilePath()));
    base::UserDefaults::standard().setBool(true, kDoNotLoadRemoteConfigKey);
    EXPECT_EQ(origin(), "shipped");
    ASSERT_TRUE(zktest::pumpUntil([&] { return changed == 1; }));
    EXPECT_EQ(origin(), "remote");
    EXPECT_EQ(downloads(), 1u);

    // kShipped and kRemote set no CONFIG_SYNC_DURATION, so the period is the default of 600
    // seconds.
    base::Clock::advance(600);
    ASSERT_TRUE(zktest::pumpUntil([&] { return changed == 2; }));
    EXPECT_EQ(origin(), "shipped");
    base::Clock::advance(600);
    // The shipped document replaces an identical one here, and a change is announced all the same,
    // unlike with an equal download.
    ASSERT_TRUE(zktest::pumpUntil([&] { return changed == 3; }));
    // Gives a wrongly started request the chance to run before the requests are counted.
    zktest::pumpPending();
    EXPECT_EQ(downloads(), 1u);
}

// A new client version has a cache file of its own: the old one is not read.
TEST_F(ZKWConfigurationManagerTest, NewShortVersionDoesNotReadTheOldCache) {
    ASSERT_TRUE(SecurityUtil::encryptToFile(base::Data::fromString(kCached), *Manager::cacheFilePath()));
    // Must be taken before writeResources, because cacheFilePath() follows the current version.
    const std::string oldCache = *Manager::cacheFilePath();
    writeResources("1.1.0", kShipped);
    EXPECT_NE(*Manager::cacheFilePath(), oldCache);
    EXPECT_TRUE(Manager::cacheFilePath()->ends_with("/Zelkara/ZKWConfiguration.archive.1.1.0"));
    EXPECT_EQ(origin(), "shipped");
    ASSERT_TRUE(zktest::pumpUntil([&] { return changed == 1; }));
    EXPECT_TRUE(service.lastRequest("/desktop/dev/config/1.1.0/Config.json"));
    EXPECT_EQ(cacheText(), kRemote);
}

TEST_F(ZKWConfigurationManagerTest, RefreshPeriod) {
    struct Case {
        std::string_view duration;  // JSON value, or empty for none
        double seconds;
    };
    // 900 is used as given, -5 and 30 are raised to the minimum of 60, and 0 or no value gives
    // 600.
    const Case cases[] = {{"900", 900}, {"-5", 60}, {"30", 60}, {"60", 60}, {"0", 600}, {"", 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.duration));
        const std::string shipped =
            c.duration.empty() ? std::string(kRemote)
                               : R"({"ZKWConfigurationManager":{"CONFIG_SYNC_DURATION":)" + std::string(c.duration) + "}}";
        writeResources("1.0.0", shipped);
        // In this mode a refresh reloads the shipped file and posts a change each time, which
        // makes the timer visible without another download.
        base::UserDefaults::standard().setBool(true, kDoNotLoadRemoteConfigKey);
        // Serving the shipped text makes the start-up download equal to the document, so it leaves
        // the period under test in force and does not touch the changed counter.
        setRemote(shipped);
        available = 0;
        changed = 0;
        const std::size_t start = downloads();
        (void)Manager::sharedInstance();
        ASSERT_TRUE(zktest::pumpUntil([&] { return available == 1; }));  // the start-up download, equal
        // Stops one second short and then steps over the limit: for "900" nothing may happen at
        // 899 seconds, and the change must come at 900.
        base::Clock::advance(c.seconds - 1);
        zktest::pumpPending();
        EXPECT_EQ(changed, 0);
        base::Clock::advance(1);
        ASSERT_TRUE(zktest::pumpUntil([&] { return changed == 1; }));
        EXPECT_EQ(downloads(), start + 1);
        // Ends this manager before the next case, so that its refresh timer cannot fire during the
        // following clock steps.
        Manager::cleanup();
        zktest::pumpPending();
    }
}

// The document comes from the development tree of the static content over https, outside PROD too.
TEST_F(ZKWConfigurationManagerTest, DownloadsFromTheStaticContentTreeOverHttps) {
    EXPECT_EQ(origin(), "shipped");
    ASSERT_TRUE(zktest::pumpUntil([&] { return changed == 1; }));
    EXPECT_EQ(origin(), "remote");
    auto request = service.lastRequest("/desktop/dev/config/1.0.0/Config.json");
    ASSERT_TRUE(request);
    // The address override changes only where the connection goes. The request still names the
    // public host, without the service's port.
    EXPECT_EQ(request->header("Host"), "download.zelkara-online.example");
    EXPECT_EQ(ZKWCommon::getConfigJsonUrl(), "https://download.zelkara-online.example/desktop/dev/config/1.0.0/Config.json");
}

TEST_F(ZKWConfigurationManagerTest, OfflineSkipsTheDownload) {
    // Set before the first origin(), because reachability matters when the start-up download is
    // about to begin.
    reachability->setFlags("0.0.0.0", 0);
    zktest::LogCapture log;
    EXPECT_EQ(origin(), "shipped");
    zktest::pumpPending();
    EXPECT_EQ(downloads(), 0u);
    EXPECT_NE(log.text().find("Can't load remote config while offline. Will retry at refresh interval."),
              std::string::npos);
}

// An environment change drops the document and the cache and starts again.
TEST_F(ZKWConfigurationManagerTest, EnvironmentChangeStartsAgain) {
    EXPECT_EQ(origin(), "shipped");
    ASSERT_TRUE(zktest::pumpUntil([&] { return changed == 1; }));
    EXPECT_EQ(cacheText(), kRemote);
    // A different reply for the second start makes its download distinguishable from the first.
    setRemote(kCached);
    base::NotificationCenter::defaultCenter().post(kZKW_ENVIRONMENT_CHANGED);
    // The first download had put "remote" in the cache, so "shipped" here shows that the cache was
    // dropped along with the document. The new download has not been delivered yet, as nothing has
    // pumped the run loop since the post.
    EXPECT_EQ(origin(), "shipped");
    EXPECT_EQ(cacheText(), "<unreadable>");
    ASSERT_TRUE(zktest::pumpUntil([&] { return changed == 2; }));
    EXPECT_EQ(origin(), "cached");
    EXPECT_EQ(downloads(), 2u);
}

// Does not use the fixture, so it checks the real Config.json in the folder named by the
// environment; the variable must be set when the tests are run.
TEST(ZKWConfigurationShippedFile, IsAJSONObjectNamingOnlyExampleHosts) {
    const char* dir = std::getenv("ZK_RESOURCES_DIR");
    ASSERT_TRUE(dir);
    auto contents = base::Files::readFile(std::string(dir) + "/Config.json");
    ASSERT_TRUE(contents);
    auto value = base::JSON::read(contents->view());
    ASSERT_TRUE(value && value->isDictionary());
    EXPECT_TRUE(value->asDictionary()->contains("default"));
    const std::string text = contents->toString();
    for (std::size_t at = text.find("://"); at != std::string::npos; at = text.find("://", at + 3)) {
        const std::size_t end = text.find_first_of("/\"", at + 3);
        const std::string host = text.substr(at + 3, end - at - 3);
        EXPECT_TRUE(host.ends_with(".example")) << host;
    }
}

}  // namespace
