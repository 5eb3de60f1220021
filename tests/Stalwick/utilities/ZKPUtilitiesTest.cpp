#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>

#include "LogCapture.h"
#include "Stalwick/app/AppContextTestSupport.h"
#include "base/NotificationCenter.h"
#include "base/Bundle.h"
#include "base/Clock.h"
#include "base/DateFormatter.h"
#include "base/DecimalHandler.h"
#include "base/Files.h"
#include "base/JSON.h"
#include "base/Locale.h"
#include "base/Paths.h"
#include "base/ProcessInfo.h"
#include "base/TimeZone.h"
#include "base/UserDefaults.h"
#include "support/RunLoopPump.h"
#include "support/TestHome.h"
#include "sys/SystemInfo.h"
#include "ui/Alert.h"
#include "ui/Application.h"
#include "ui/User.h"
#include "ui/Window.h"
#include "utilities/ZKPUtilities.h"

namespace {

namespace fs = std::filesystem;

void writeFile(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// The log lines' texts after the function field (the message), for lines logged by `function`.
bool logHasMessage(const std::string& log, const std::string& message) {
    return log.find("] [ERROR] ") != std::string::npos && log.ends_with(" " + message + "\n");
}

TEST(ZKPUtilitiesTest, UserAgentForAnOperatingSystemText) {
    struct Case {
        const char* os;
        const char* expected;
    };
    const Case cases[] = {
        {"Version 10.15.7 (Build 19H15)", "Zelkara/1.0.0 Version_10.15.7_(Build_19H15)/10.15.7.19H15 Mac/Mac"},
        {"Version 14.2.1 (Build 23C71)", "Zelkara/1.0.0 Version_14.2.1_(Build_23C71)/14.2.1.23C71 Mac/Mac"},
        {"Debian GNU/Linux 12 (bookworm); Linux 6.1.0-18-amd64",
         "Zelkara/1.0.0 Debian_GNU/Linux_12_(bookworm);_Linux_6.1.0-18-amd64/DebianGNU/Linux12(bookworm;Linux6.1.0-18-amd64 "
         "Mac/Mac"},
        {"", "Zelkara/1.0.0 / Mac/Mac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.os);
        base::ProcessInfo::shared().setOperatingSystemVersionForTesting(c.os);
        EXPECT_EQ(ZKPUtilities::buildUserAgent(), c.expected);
    }
    base::ProcessInfo::shared().setOperatingSystemVersionForTesting(std::nullopt);
    EXPECT_EQ(&ZKPUtilities::getUserAgent(), &ZKPUtilities::getUserAgent());  // built once
    EXPECT_TRUE(ZKPUtilities::getUserAgent().starts_with("Zelkara/1.0.0 "));
}

TEST(ZKPUtilitiesTest, IdentityAnswers) {
    EXPECT_EQ(ZKPUtilities::getAppName(), "Zelkara");
    EXPECT_EQ(ZKPUtilities::getAppNameForWebPandLReport(), "Zelkara");
    EXPECT_EQ(ZKPUtilities::getPOSIXLocale().identifier(), "en_US_POSIX");
    EXPECT_EQ(ZKPUtilities::getValueFromProperties("CFBundleShortVersionString"), base::Value("1.0.0"));
    EXPECT_TRUE(ZKPUtilities::getValueFromProperties("NoSuchKey").isNull());
    EXPECT_FALSE(ZKPUtilities::iDeviceIdentifier().has_value());
    EXPECT_FALSE(ZKPUtilities::isIOS8());
    EXPECT_FALSE(ZKPUtilities::isPayrollAppInstalled());
    EXPECT_EQ(ZKPUtilities::payrollURLString(), "dorrup://payroll");
    EXPECT_EQ(ZKPUtilities::sharedInstance(), ZKPUtilities::sharedInstance());
}

class Interfaces : public sys::SystemInfo::Provider {
public:
    explicit Interfaces(std::vector<sys::SystemInfo::NetworkInterface> list) : list_(std::move(list)) {}
    std::vector<sys::SystemInfo::NetworkInterface> networkInterfaces() override { return list_; }

private:
    std::vector<sys::SystemInfo::NetworkInterface> list_;
};

TEST(ZKPUtilitiesTest, IPAddressPrefersEn0ThenPdpIp0) {
    using Interface = sys::SystemInfo::NetworkInterface;
    struct Case {
        std::vector<Interface> interfaces;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {{{"lo", {"127.0.0.1"}, true, true}, {"en0", {"10.0.0.2", "10.0.0.3"}, true, false}}, "10.0.0.3"},
        {{{"pdp_ip0", {"100.64.0.9"}, true, false}, {"en0", {"192.168.1.4"}, true, false}}, "192.168.1.4"},
        {{{"en0", {}, true, false}, {"pdp_ip0", {"100.64.0.9"}, true, false}}, "100.64.0.9"},
        {{{"eth0", {"192.168.1.4"}, true, false}}, "0.0.0.0"},
        {{}, "0.0.0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        sys::SystemInfo::setProvider(std::make_shared<Interfaces>(c.interfaces));
        EXPECT_EQ(ZKPUtilities::getIPAddress(), c.expected);
    }
    sys::SystemInfo::setProvider(nullptr);
}

volatile int gDepthSeen = 0;

void recurse(int depth, const std::function<void()>& body) {
    if (depth == 0) {
        body();
    } else {
        recurse(depth - 1, body);
    }
    gDepthSeen = depth;  // keeps every frame on the stack
}

TEST(ZKPUtilitiesTest, ThreadCallStackHasAtMostTenFrames) {
    std::string stack;
    recurse(20, [&] { stack = ZKPUtilities::threadCallStack(); });
    ASSERT_FALSE(stack.empty());
    EXPECT_EQ(stack.front(), '\n');
    EXPECT_EQ(std::count(stack.begin(), stack.end(), '\n'), 10);
}

// ---- Persistent store

TEST(ZKPUtilitiesTest, ShapeDescriptionNamesTypesIdsAndKeysNeverValues) {
    struct Case {
        const char* json;
        const char* shape;
    } cases[] = {
        {R"({"Id":"42","Name":"Ann","CreditCard":{"Number":"4111111111111111"}})", "{Id=42: Id, Name, CreditCard}"},
        {R"({"Id":7,"Amount":12.5})", "{Id=7: Id, Amount}"},
        {R"({"Id":"4111 1111\n1111","Name":"x"})", "{Id, Name}"},  // not a plain token: left out
        {R"({"Name":"x"})", "{Name}"},
        {R"([1,2,3])", "[3 elements]"},
        {R"("4111111111111111")", "(text)"},
        {"12.5", "(number)"},
        {"null", "(null)"},
    };
    for (const auto& c : cases) {
        auto value = base::JSON::read(c.json, {.allowFragments = true});
        ASSERT_TRUE(value) << c.json;
        EXPECT_EQ(ZKPUtilities::shapeDescription(*value), c.shape) << c.json;
    }
}

TEST(ZKPUtilitiesTest, PersistentValuesByType) {
    ZKPUtilities::addPersistentDataWithKey("text", base::Value("hello"));
    ZKPUtilities::addPersistentDataWithKey("list", base::Value(base::Array{base::Value(1), base::Value("a")}));
    ZKPUtilities::addPersistentBoolWithKey("flag", true);
    ZKPUtilities::addPersistentLongWithKey("count", 9223372036854775807);
    ZKPUtilities::addPersistentDoubleWithKey("ratio", 0.25);

    EXPECT_EQ(ZKPUtilities::getPersistentDataWithKey("text"), base::Value("hello"));
    EXPECT_EQ(ZKPUtilities::getPersistentStringWithKey("text"), "hello");
    EXPECT_EQ(ZKPUtilities::getPersistentDataWithKey("list"), base::Value(base::Array{base::Value(1), base::Value("a")}));
    EXPECT_TRUE(ZKPUtilities::getPersistentBoolWithKey("flag"));
    EXPECT_EQ(ZKPUtilities::getPersistentLongWithKey("count"), 9223372036854775807);
    EXPECT_EQ(ZKPUtilities::getPersistentDoubleWithKey("ratio"), 0.25);

    // Missing keys.
    EXPECT_TRUE(ZKPUtilities::getPersistentDataWithKey("none").isNull());
    EXPECT_FALSE(ZKPUtilities::getPersistentStringWithKey("none").has_value());
    EXPECT_FALSE(ZKPUtilities::getPersistentBoolWithKey("none"));
    EXPECT_EQ(ZKPUtilities::getPersistentLongWithKey("none"), 0);
    EXPECT_EQ(ZKPUtilities::getPersistentDoubleWithKey("none"), 0.0);
    EXPECT_FALSE(ZKPUtilities::hasPersistentDataWithKey("none"));
    EXPECT_TRUE(ZKPUtilities::hasPersistentDataWithKey("flag"));

    // A null value removes the key.
    ZKPUtilities::addPersistentDataWithKey("text", base::Value());
    EXPECT_FALSE(ZKPUtilities::hasPersistentDataWithKey("text"));
}

// The keys in the defaults file, sorted.
std::vector<std::string> storedOnDisk() {
    const std::string path = base::UserDefaults::standard().path();
    base::UserDefaults reread(base::UserDefaults::standard().domainName(), fs::path(path).parent_path().string());
    std::vector<std::string> keys = reread.dictionaryRepresentation().keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

TEST(ZKPUtilitiesTest, WritesWaitForAFlushButRemovalsFlush) {
    ZKPUtilities::addPersistentLongWithKey("ZKWVersion", 3);
    ZKPUtilities::addPersistentLongWithKey("ZKWVersion123", 4);
    ZKPUtilities::addPersistentLongWithKey("KEY_other", 5);
    EXPECT_TRUE(storedOnDisk().empty());  // not flushed yet

    ZKPUtilities::synchronizePersistentData();
    EXPECT_EQ(storedOnDisk(), (std::vector<std::string>{"KEY_other", "ZKWVersion", "ZKWVersion123"}));

    ZKPUtilities::addPersistentLongWithKey("unflushed", 1);
    ZKPUtilities::removePersistentDataWithKey("KEY_other");
    EXPECT_EQ(storedOnDisk(), (std::vector<std::string>{"ZKWVersion", "ZKWVersion123", "unflushed"}));

    ZKPUtilities::removeAllPersistentDataWithKeyPrefix("ZKW");
    EXPECT_EQ(storedOnDisk(), (std::vector<std::string>{"unflushed"}));

    // A prefix that matches nothing only flushes.
    ZKPUtilities::addPersistentLongWithKey("later", 2);
    ZKPUtilities::removeAllPersistentDataWithKeyPrefix("nothing-");
    EXPECT_EQ(storedOnDisk(), (std::vector<std::string>{"later", "unflushed"}));
}

// ---- Identifiers and numbers

TEST(ZKPUtilitiesTest, TokensGuidsAndRandomStrings) {
    const std::regex token("[0-9A-F]{32}");
    const std::regex guid("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> tokens;
    std::set<char> firstDigits;
    for (int i = 0; i < 2000; ++i) {
        const std::string t = ZKPUtilities::generateUniqueToken();
        ASSERT_TRUE(std::regex_match(t, token)) << t;
        tokens.insert(t);
        for (std::size_t word = 0; word < 4; ++word) firstDigits.insert(t[word * 8]);  // zero padding kept
        ASSERT_TRUE(std::regex_match(ZKPUtilities::generateGuid(), guid));
    }
    EXPECT_EQ(tokens.size(), 2000u);
    EXPECT_EQ(firstDigits.size(), 16u);

    for (const std::size_t length : {0, 1, 26, 5000}) {
        const std::string s = ZKPUtilities::getRandomStringOfLength(length);
        EXPECT_EQ(s.size(), length);
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) << s;
    }
    const std::string many = ZKPUtilities::getRandomStringOfLength(5000);
    EXPECT_EQ(std::set<char>(many.begin(), many.end()).size(), 26u);
}

TEST(ZKPUtilitiesTest, DocumentNumberIsSecondsModulo9999) {
    struct Case {
        double seconds;
        const char* expected;
    };
    const Case cases[] = {
        {0, "0"}, {9998.9, "9998"}, {9999, "0"}, {19997.5, "9998"}, {1700000000.7, "17"},
    };
    for (const Case& c : cases) {
        base::Clock::VirtualScope clock{base::Date(c.seconds)};
        EXPECT_EQ(ZKPUtilities::generateRandomDocumentNumber(), c.expected) << c.seconds;
    }
    for (int i = 0; i < 20000; i += 37) {
        base::Clock::VirtualScope clock{base::Date(1700000000.0 + i)};
        EXPECT_LE(std::stoi(ZKPUtilities::generateRandomDocumentNumber()), 9998);
    }
}

TEST(ZKPUtilitiesTest, DecimalHandlerAndSharedFormatters) {
    const base::DecimalHandler& handler = ZKPUtilities::decimalNumberHandlerForZKWAmountOrQty();
    EXPECT_EQ(&handler, &ZKPUtilities::decimalNumberHandlerForZKWAmountOrQty());
    EXPECT_EQ(handler.roundingMode(), base::RoundingMode::Plain);
    EXPECT_EQ(handler.scale(), 7);
    for (auto condition : {base::DecimalCondition::LossOfPrecision, base::DecimalCondition::Underflow,
                           base::DecimalCondition::Overflow, base::DecimalCondition::DivideByZero}) {
        EXPECT_FALSE(handler.raises(condition));
    }

    struct Case {
        std::shared_ptr<base::DateFormatter> formatter;
        const char* pattern;
        const char* zone;
        const char* text;  // of 2023-11-14 22:13:20.250 UTC
    };
    base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::utc());
    const Case cases[] = {
        {ZKPUtilities::rfc3339DateTimeFormatter(), "yyyy-MM-dd'T'HH:mm:ssZ", nullptr, "2023-11-14T22:13:20+0000"},
        {ZKPUtilities::rfc3339DateOnlyFormatter(), "yyyy-MM-dd", nullptr, "2023-11-14"},
        {ZKPUtilities::rfc3339ZuluDateTimeFormatter(), "yyyy-MM-dd'T'HH:mm:ss'Z'", "UTC", "2023-11-14T22:13:20Z"},
        {ZKPUtilities::rfc3339ZuluDateTimeFormatterWithMilliseconds(), "yyyy-MM-dd'T'HH:mm:ss.SSS'Z'", "UTC",
         "2023-11-14T22:13:20.250Z"},
        {ZKPUtilities::serviceUnavailableFormatter(), "EEE, dd MMM yyyy HH:mm:ss zzz", "GMT",
         "Tue, 14 Nov 2023 22:13:20 GMT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(c.formatter->dateFormat(), c.pattern);
        EXPECT_EQ(c.formatter->locale().identifier(), "en_US_POSIX");
        if (c.zone) {
            EXPECT_EQ(c.formatter->timeZone().identifier(), c.zone);
            EXPECT_EQ(c.formatter->stringFromDate(base::Date(1700000000.25)), c.text);
        }
    }
    base::TimeZone::setSystemTimeZoneForTesting(std::nullopt);
    EXPECT_EQ(ZKPUtilities::rfc3339DateOnlyFormatter(), ZKPUtilities::rfc3339DateOnlyFormatter());
}

// ---- Paths and files

TEST(ZKPUtilitiesTest, FoldersAndResources) {
    const std::string documents = base::Paths::documents();
    EXPECT_FALSE(fs::exists(documents));
    EXPECT_EQ(ZKPUtilities::getDocumentsPath(), documents);
    EXPECT_TRUE(fs::is_directory(documents));
    EXPECT_EQ(ZKPUtilities::getDocumentsAbsolutePath("a.db"), documents + "/a.db");

    EXPECT_EQ(ZKPUtilities::getCachesPath(), base::Paths::caches());
    EXPECT_FALSE(fs::exists(base::Paths::caches()));
    EXPECT_EQ(ZKPUtilities::getCachesAbsolutePath("ZKCache"), base::Paths::caches() + "/ZKCache");

    // The client's own cache folder is made, private, at first use.
    const std::string own = base::Paths::applicationCaches();
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(ZKPUtilities::getApplicationCachesPath(), own);
    EXPECT_EQ(fs::status(own).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(ZKPUtilities::getApplicationCachesAbsolutePath("../p.pdf"), own + "/p.pdf");

    // A name never leads out of its folder.
    const std::pair<const char*, const char*> kNames[] = {
        {"/a.txt", "a.txt"}, {"../a.txt", "a.txt"}, {"sub/../../x", "sub/x"}, {"./db//b.db", "db/b.db"},
        {"..", ""}, {"a..b", "a..b"},
    };
    for (const auto& [name, inside] : kNames) {
        EXPECT_EQ(ZKPUtilities::getDocumentsAbsolutePath(name), documents + "/" + inside) << name;
        EXPECT_EQ(ZKPUtilities::getCachesAbsolutePath(name), base::Paths::caches() + "/" + inside) << name;
    }

    const auto info = ZKPUtilities::getResourceFullPath("Info.plist");
    ASSERT_TRUE(info.has_value());
    EXPECT_TRUE(fs::exists(*info));
    EXPECT_FALSE(ZKPUtilities::getResourceFullPath("NoSuchFile.json").has_value());
}

TEST(ZKPUtilitiesTest, DemoDatabaseFolderByCountry) {
    const std::pair<const char*, const char*> cases[] = {
        {"en_US", "demo/US/"}, {"es_US", "demo/US/"}, {"en_AU", "demo/AU/"}, {"en_GB", "demo/AU/"}, {"fr", "demo/AU/"},
    };
    for (const auto& [locale, expected] : cases) {
        base::Locale::setCurrentForTesting(base::Locale(locale));
        EXPECT_EQ(ZKPUtilities::demoDBBundlePath(), expected) << locale;
    }
    base::Locale::setCurrentForTesting(std::nullopt);
}

TEST(ZKPUtilitiesTest, CopyFileIfNeededAndCreateFile) {
    const std::string home = zktest::testHome();
    writeFile(home + "/src.txt", "source");
    writeFile(home + "/existing.txt", "kept");

    EXPECT_TRUE(ZKPUtilities::copyFileIfNeededAtPath(home + "/src.txt", home + "/existing.txt"));
    EXPECT_EQ(zktest::readWholeFile(home + "/existing.txt"), "kept");
    EXPECT_TRUE(ZKPUtilities::copyFileIfNeededAtPath(home + "/src.txt", home + "/copy.txt"));
    EXPECT_EQ(zktest::readWholeFile(home + "/copy.txt"), "source");
    EXPECT_FALSE(ZKPUtilities::copyFileIfNeededAtPath(home + "/missing.txt", home + "/other.txt"));
    EXPECT_FALSE(ZKPUtilities::copyFileIfNeededAtPath(home + "/src.txt", home + "/no/folder/x.txt"));

    // The new file is the user's alone, also where a readable one stood.
    writeFile(home + "/empty.txt", "readable");
    constexpr auto readable = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read;
    fs::permissions(home + "/empty.txt", readable);
    EXPECT_TRUE(ZKPUtilities::createFileWithDefaultProtection(home + "/empty.txt"));
    EXPECT_TRUE(fs::exists(home + "/empty.txt"));
    EXPECT_EQ(fs::file_size(home + "/empty.txt"), 0u);
    EXPECT_EQ(fs::status(home + "/empty.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(ZKPUtilities::createFileWithDefaultProtection(home + "/no/folder/empty.txt"));

    // Protection hooks do nothing here.
    EXPECT_TRUE(ZKPUtilities::addDefaultDataProtectionForFile(home + "/empty.txt"));
    EXPECT_TRUE(ZKPUtilities::setDataProtection("complete", home + "/empty.txt"));
    EXPECT_FALSE(ZKPUtilities::defaultDataProtectionAttributes().has_value());
    EXPECT_EQ(ZKPUtilities::defaultDataProtectionOptions(), 0u);
}

TEST(ZKPUtilitiesTest, BackupExclusionLogsFailures) {
    const std::string home = zktest::testHome();
    const std::string file = home + "/cache.db";
    writeFile(file, "x");
    {
        zktest::LogCapture log;
        EXPECT_FALSE(ZKPUtilities::addSkipBackupAttributeToFile(std::nullopt));
        EXPECT_TRUE(ZKPUtilities::addSkipBackupAttributeToFile(file));
        EXPECT_TRUE(ZKPUtilities::setSkipBackupAttribute(file));
        EXPECT_EQ(log.text(), "");

        EXPECT_FALSE(ZKPUtilities::setSkipBackupAttribute(home + "/gone.db"));
        const std::string text = log.text();
        EXPECT_NE(text.find("] [ERROR] "), std::string::npos) << text;
        EXPECT_NE(text.find("ZKPUtilities::setSkipBackupAttribute"), std::string::npos) << text;
        EXPECT_NE(text.find(" Error excluding gone.db from backup Error Domain=POSIXErrorDomain Code=2 "),
                  std::string::npos)
            << text;
    }
    {
        zktest::LogCapture log;
        if (!base::Files::setXattr(file, "probe", base::Data::fromString("1"))) GTEST_SKIP() << "no extended attributes";
        EXPECT_TRUE(ZKPUtilities::setiOS501SkipBackupAttribute(file));
        const auto value = base::Files::getXattr(file, "com.apple.MobileBackup");
        ASSERT_TRUE(value.has_value());
        const std::uint8_t one = 1;
        EXPECT_EQ(*value, base::Data(&one, 1));

        EXPECT_FALSE(ZKPUtilities::setiOS501SkipBackupAttribute(home + "/gone.db"));
        EXPECT_TRUE(logHasMessage(log.text(), "Error excluding gone.db from backup.")) << log.text();
    }
}

TEST(ZKPUtilitiesTest, DeleteInsecureFiles) {
    const std::string folder = base::Paths::caches() + "/com.zelkara.desktop";
    struct Case {
        std::vector<std::string> files;
        std::vector<std::string> left;  // none and the folder gone when empty
    };
    const std::vector<Case> cases = {
        {{"Cache.db", "Cache.db-shm", "Cache.db-wal", "fsCachedData"}, {"fsCachedData"}},
        {{"Cache.db", "Cache.db-wal"}, {}},
        {{"other"}, {"other"}},
    };
    for (const Case& c : cases) {
        for (const std::string& name : c.files) writeFile(folder + "/" + name, "x");
        ZKPUtilities::deleteInsecureFiles();
        if (c.left.empty()) {
            EXPECT_FALSE(fs::exists(folder));
        } else {
            EXPECT_EQ(base::Files::list(folder).value_or(std::vector<std::string>{}), c.left);
        }
        fs::remove_all(folder);
    }
    fs::create_directories(folder);
    ZKPUtilities::deleteInsecureFiles();  // empty listing: nothing happens
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST(ZKPUtilitiesTest, DeleteInsecureFilesWithoutABundleIdentifierLeavesTheCachesFolderAlone) {
    // A bundle without an Info.plist has no identifier: the shared Caches folder itself is not the app's.
    const std::string resources = zktest::testHome() + "/no-resources";
    fs::create_directories(resources);
    const char* saved = std::getenv("ZK_RESOURCES_DIR");
    const std::string savedValue = saved ? saved : "";
    ::setenv("ZK_RESOURCES_DIR", resources.c_str(), 1);
    base::Bundle::resetMain();

    const std::string otherApp = base::Paths::caches() + "/OtherCache.db";
    writeFile(otherApp, "x");
    ZKPUtilities::deleteInsecureFiles();
    EXPECT_TRUE(fs::exists(otherApp));
    EXPECT_EQ(ZKPUtilities::getApplicationCachesPath(), std::nullopt);
    EXPECT_EQ(ZKPUtilities::getApplicationCachesAbsolutePath("x"), std::nullopt);

    if (saved) {
        ::setenv("ZK_RESOURCES_DIR", savedValue.c_str(), 1);
    } else {
        ::unsetenv("ZK_RESOURCES_DIR");
    }
    base::Bundle::resetMain();
    ASSERT_TRUE(base::Bundle::main()->bundleIdentifier().has_value());
}

// ---- Alerts

class ZKPUtilitiesAlertTest : public ::testing::Test {
protected:
    void TearDown() override {
        ui::Application::reset();
        ui::User::shared().reset();
    }
};

TEST_F(ZKPUtilitiesAlertTest, AlertIsASheetOnTheMainWindowWithOneButton) {
    auto window = ui::Window::make("Zelkara");
    window->makeKeyAndOrderFront();
    ui::User::shared().willClick("Close");

    auto alert = ZKPUtilities::showAlertWithTitle("Title", "Message", "Close", {"Other", "More"});
    EXPECT_TRUE(alert->isShown());
    EXPECT_EQ(window->attachedSheet(), alert);
    EXPECT_EQ(alert->messageText(), "Title");
    EXPECT_EQ(alert->informativeText(), "Message");
    ASSERT_EQ(alert->buttons().size(), 1u);
    EXPECT_EQ(alert->buttons()[0].title, "Close");

    zktest::pumpUntil([&] { return !alert->isShown(); });
    ASSERT_EQ(ui::User::shared().records().size(), 1u);
    EXPECT_EQ(ui::User::shared().records()[0].kind, "sheet");
    EXPECT_EQ(ui::User::shared().records()[0].windowTitle, "Zelkara");

    ui::User::shared().willClick("OK");
    auto info = ZKPUtilities::showInfoAlertWithTitle("T", "M", "OK");
    EXPECT_EQ(window->attachedSheet(), info);
    zktest::pumpUntil([&] { return !info->isShown(); });
}

TEST_F(ZKPUtilitiesAlertTest, WithoutAMainWindowTheAlertIsNotShown) {
    auto alert = ZKPUtilities::showInfoAlertWithTitle("T", "M", "OK", {"Other"}, nullptr);
    EXPECT_FALSE(alert->isShown());
    EXPECT_EQ(alert->messageText(), "T");
    EXPECT_TRUE(ui::User::shared().records().empty());
}

// ---- Regular expressions

TEST(ZKPUtilitiesTest, RegexMatch) {
    struct Case {
        const char* pattern;
        std::string value;
        bool expected;
    };
    const Case cases[] = {
        {"^[0-9]+$", "12345", true},
        {"^[0-9]+$", "123a5", false},
        {"[a-z]+@[a-z]+\\.com", "mail me at bob@example.com now", true},
        {"(ab)+c", "xxababcyy", true},
        {"^a", "ba", false},
        {"", "anything", true},
        {"[", "[", false},              // does not compile
        {"caf", "caf\xC3\xA9", false},  // not ASCII
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZKPUtilities::regexMatch(c.pattern, c.value), c.expected) << c.pattern << " / " << c.value;
    }
    EXPECT_FALSE(ZKPUtilities::regexMatch(nullptr, "x"));
}

TEST(ZKPUtilitiesTest, RegexExtractFirst) {
    struct Case {
        const char* pattern;
        const char* value;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"[0-9]+", "order 1234 and 56", "1234"},
        {"[A-Z]{3}-[0-9]+", "ref: INV-0042.", "INV-0042"},
        {"^abc", "abc", std::nullopt},  // the value does not begin a line
        {"abc$", "xabc", "abc"},
        {"x*", "abc", ""},
        {"zzz", "abc", std::nullopt},
        {"(", "abc", std::nullopt},
        {"(\xC3\xA9)+", "caf\xC3\xA9\xC3\xA9!", "\xC3\xA9\xC3\xA9"},  // bytes of UTF-8 text
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZKPUtilities::regexExtractFirst(c.pattern, c.value), c.expected) << c.pattern << " / " << c.value;
    }
}

// ---- Service versions

class ZKWVersionTest : public apptest::AppContextTest {
protected:
    void SetUp() override {
        AppContextTest::SetUp();
        observation = base::NotificationCenter::defaultCenter().addObserver(
            ZKPN_ZKW_VERSION_CHANGED, nullptr,
            [this](const base::Notification& n) { changes.push_back(*n.objectAs<base::Dictionary>()); });
    }
    static base::Dictionary headers(const char* version) {
        base::Dictionary headers;
        headers.set("Content-Type", base::Value("text/xml"));
        if (version) headers.set("ZKW-VERSION", base::Value(version));
        return headers;
    }

    base::ObserverToken observation;
    std::vector<base::Dictionary> changes;
};

TEST_F(ZKWVersionTest, WithoutARealmOnlyTheOverallVersionIsKept) {
    context()->setCurrentRealm(nullptr);
    EXPECT_FALSE(ZKPUtilities::saveZKWVersionFromResponseHeaders(headers("1.0")));
    EXPECT_FALSE(ZKPUtilities::saveZKWVersionFromResponseHeaders(headers("2.0")));
    EXPECT_EQ(ZKPUtilities::getZKWVersion(), "2.0");
    EXPECT_EQ(ZKPUtilities::getZKWVersionForCurrentCompany(), std::nullopt);
    EXPECT_TRUE(changes.empty());
}

TEST_F(ZKWVersionTest, TheHeaderNameIsMatchedInAnyLetterCase) {
    context()->setCurrentRealm(apptest::makeRealm("111", "First"));
    EXPECT_FALSE(ZKPUtilities::saveZKWVersionFromResponseHeaders(headers("1.0")));
    const struct {
        const char* name;
        bool matches;
    } cases[] = {{"zkw-version", true}, {"Zkw-Version", true}, {"ZKW-VERSIONS", false}, {"ZKW_VERSION", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string version = std::string("2.") + std::to_string(&c - cases);
        const auto before = ZKPUtilities::getZKWVersion();
        EXPECT_EQ(ZKPUtilities::saveZKWVersionFromResponseHeaders(
                      base::Dictionary{{"Content-Type", base::Value("text/xml")}, {c.name, base::Value(version)}}),
                  c.matches);
        EXPECT_EQ(ZKPUtilities::getZKWVersion(), c.matches ? version : before);
        EXPECT_EQ(ZKPUtilities::getZKWVersionForCurrentCompany(), c.matches ? version : before);
    }
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(ZKWVersionTest, AChangeIsPostedOnlyForTheCurrentCompany) {
    context()->setCurrentRealm(apptest::makeRealm("111", "First"));
    EXPECT_FALSE(ZKPUtilities::saveZKWVersionFromResponseHeaders(headers("1.0")));  // first sighting
    EXPECT_FALSE(ZKPUtilities::saveZKWVersionFromResponseHeaders(headers("1.0")));
    EXPECT_FALSE(ZKPUtilities::saveZKWVersionFromResponseHeaders(headers(nullptr)));  // no header
    EXPECT_FALSE(ZKPUtilities::saveZKWVersionFromResponseHeaders(headers("1.0"), "zkw-version"));  // same version
    EXPECT_TRUE(changes.empty());

    // Another company sees 2.0 first: its own first sighting, and the first company is not told.
    context()->setCurrentRealm(apptest::makeRealm("222", "Second"));
    EXPECT_FALSE(ZKPUtilities::saveZKWVersionFromResponseHeaders(headers("2.0")));
    EXPECT_EQ(ZKPUtilities::getZKWVersion(), "2.0");
    EXPECT_TRUE(changes.empty());

    context()->setCurrentRealm(apptest::makeRealm("111", "First"));
    EXPECT_EQ(ZKPUtilities::getZKWVersionForCurrentCompany(), "1.0");
    EXPECT_TRUE(ZKPUtilities::saveZKWVersionFromResponseHeaders(headers("2.0")));
    EXPECT_FALSE(ZKPUtilities::saveZKWVersionFromResponseHeaders(headers("2.0")));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].get("previousZKWVersion"), base::Value("1.0"));
    EXPECT_EQ(changes[0].get("currentZKWVersion"), base::Value("2.0"));
    EXPECT_EQ(ZKPUtilities::getPersistentStringWithKey("111-ZKWVersion"), "2.0");
    EXPECT_EQ(ZKPUtilities::getPersistentStringWithKey("222-ZKWVersion"), "2.0");
}

TEST_F(ZKWVersionTest, UniqueUserKey) {
    EXPECT_EQ(ZKPUtilities::uniqueUserKey("sort", "invoices"), "(null).(null).invoices.sort");
    context()->setCurrentAuthId("a1");
    context()->setCurrentRealm(apptest::makeRealm("111", "First"));
    EXPECT_EQ(ZKPUtilities::uniqueUserKey("sort", "invoices"), "a1.111.invoices.sort");
}

}  // namespace
