#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/Clock.h"
#include "base/SharedSlot.h"
#include "base/Thread.h"
#include "base/UserDefaults.h"
#include "support/TestHome.h"

namespace zktest {
namespace {

std::string gHome;

// Gives every test a fresh temporary $HOME (and XDG folders inside it) and removes it afterwards; empties
// the shared slots after each test.
class FreshHome : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zk-home-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        gHome = tmpl;
        setenv("HOME", gHome.c_str(), 1);
        for (const char* var : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) unsetenv(var);
        base::UserDefaults::resetStandardForTesting();  // the next standard() reads this home's files
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        // What a test installed in the process-wide slots goes with it.
        base::resetSharedSlotsForTesting();
        base::UserDefaults::resetStandardForTesting();
        std::error_code ec;
        std::filesystem::remove_all(gHome, ec);
        gHome.clear();
        // A test that stopped half-way must not leave the virtual clock to the next one.
        if (base::Clock::isVirtual()) base::Clock::uninstallVirtual();
    }
};

}  // namespace

const std::string& testHome() { return gHome; }

}  // namespace zktest

int main(int argc, char** argv) {
    // Tests reach a session bus only when tests/support/with-keyring or with-session-bus made a private
    // one; never the user's.
    auto privateBus = [](const char* name) {
        const char* value = std::getenv(name);
        return value && std::string(value) == "1";
    };
    if (!privateBus("ZK_TEST_SECRET_SERVICE") && !privateBus("ZK_TEST_SESSION_BUS")) {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        unsetenv("XDG_RUNTIME_DIR");
    }
    base::Thread::claimMain();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new zktest::FreshHome);
    return RUN_ALL_TESTS();
}
