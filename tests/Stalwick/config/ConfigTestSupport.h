/*
 * Shared ground for the configuration tests: a fixture that starts each test with a new
 * configuration, and a scope object that points the main bundle at a folder of the test's own.
 * Both work on state that belongs to the whole process (environment variables, the main bundle,
 * the shared configuration, system languages and locale), so what they set they also take back. A
 * test needing resource files creates the folder object before the configuration first reads from
 * the bundle.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Bundle.h"
#include "base/Data.h"
#include "base/Files.h"
#include "base/Locale.h"
#include "base/ProcessInfo.h"
#include "base/PropertyList.h"
#include "config/OAuthManagerInterface.h"
#include "config/ZKPAppConfig.h"
#include "support/TestHome.h"

namespace configtest {

// Stands in for the sign-in manager: counts environment changes.
class FakeOAuthManager : public OAuthManagerInterface {
public:
    void environmentChanged() override { ++environmentChanges; }
    int environmentChanges = 0;
};

// A resources folder in the test's home, made the main bundle's folder for the scope.
class TemporaryResources {
public:
    TemporaryResources() : path_(zktest::testHome() + "/resources") {
        if (const char* previous = std::getenv("ZK_RESOURCES_DIR")) previous_ = previous;
        // EXPECT instead of ASSERT, because a fatal assertion returns from its function and cannot
        // be used in a constructor.
        EXPECT_TRUE(base::Files::createDirectory(path_));
        setenv("ZK_RESOURCES_DIR", path_.c_str(), 1);
        // Makes the main bundle be determined anew, now that the variable names another folder;
        // the destructor does the same after restoring it.
        base::Bundle::resetMain();
    }
    ~TemporaryResources() {
        if (previous_)
            setenv("ZK_RESOURCES_DIR", previous_->c_str(), 1);
        else
            unsetenv("ZK_RESOURCES_DIR");
        base::Bundle::resetMain();
    }
    // A copy would restore the environment a second time when it is destroyed.
    TemporaryResources(const TemporaryResources&) = delete;
    TemporaryResources& operator=(const TemporaryResources&) = delete;

    const std::string& path() const { return path_; }

    void write(const std::string& relative, const std::string& content) const {
        std::string full = path_ + "/" + relative;
        // Creates the parent folders first, so "fr.lproj/help.html" works without a call to
        // makeFolder.
        ASSERT_TRUE(base::Files::createDirectory(full.substr(0, full.find_last_of('/'))));
        ASSERT_TRUE(base::Files::writeAtomically(full, base::Data::fromString(content)));
    }
    void writePlist(const std::string& relative, const base::Dictionary& dictionary) const {
        ASSERT_TRUE(base::PropertyList::writeFile(path_ + "/" + relative, base::Value(dictionary),
                                                   base::PropertyList::Format::XML));
    }
    void makeFolder(const std::string& relative) const {
        ASSERT_TRUE(base::Files::createDirectory(path_ + "/" + relative));
    }
    void remove(const std::string& relative) const { ASSERT_TRUE(base::Files::remove(path_ + "/" + relative)); }

private:
    std::string path_;
    // Empty if the variable was not set before; the destructor then removes it instead of setting
    // it to an empty text.
    std::optional<std::string> previous_;
};

// Every test starts with a fresh shared configuration, known system languages and locale, and no
// sign-in manager, and leaves none of them behind.
class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old configuration goes first. The rest of SetUp does not ask for a new one, so the
        // first call of config() in a test sees the settings made below.
        ZKPAppConfig::cleanup();
        setSystem({"en-US"}, "en_US");
        // Replaces the real command line, so options given to the test runner do not reach the
        // configuration.
        base::ProcessInfo::shared().setArguments(std::vector<std::string>{"Stalwick_tests"});
        unsetenv("ZK_PRODUCTION_BASE_URL");
        signIn = std::make_shared<FakeOAuthManager>();
        OAuthManagerInterface::setShared(signIn);
    }
    void TearDown() override {
        ZKPAppConfig::cleanup();
        OAuthManagerInterface::setShared(nullptr);
        base::Locale::setPreferredLanguagesForTesting(std::nullopt);
        base::Locale::setCurrentForTesting(std::nullopt);
        base::ProcessInfo::shared().setArguments(std::nullopt);
        unsetenv("ZK_PRODUCTION_BASE_URL");
    }

    // Languages and locale are independent of each other and may disagree, such as "en-GB" with
    // "fr_CA". Lists already built by the configuration do not follow until they are reset.
    static void setSystem(std::vector<std::string> languages, std::string locale) {
        base::Locale::setPreferredLanguagesForTesting(std::move(languages));
        base::Locale::setCurrentForTesting(base::Locale(std::move(locale)));
    }
    static std::shared_ptr<ZKPAppConfig> config() { return ZKPAppConfig::sharedInstance(); }
    static std::string endpoint(std::string_view key) {
        // A missing endpoint becomes a visible text, so a comparison fails readably instead of on
        // an empty optional.
        return config()->localizedURLForKey(key).value_or("<none>");
    }

    std::shared_ptr<FakeOAuthManager> signIn;
};

}  // namespace configtest
