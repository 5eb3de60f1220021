#include "ZKLauncherAppDelegate.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Paths.h"
#include "sys/SingleInstanceLock.h"
#include "sys/Task.h"
#include "sys/Workspace.h"
#include "support/RunLoopPump.h"
#include "support/TestHome.h"
#include "ui/Application.h"

namespace {

// Each test has its own lock folder and its own stand-in record, both below the test's home.
class ZKLauncherAppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::reset();
        sys::Workspace::shared().reset();
        runtime_ = zktest::testHome() + "/run";
        // Mode 0700 keeps the folder to its owner, as the XDG rules ask of a runtime directory.
        ASSERT_TRUE(base::Files::createDirectory(runtime_, true, 0700));
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        record_ = zktest::testHome() + "/record.txt";
        // Set in this process so that the children started by the tests inherit it and know where
        // to write.
        setenv("ZK_STANDIN_RECORD", record_.c_str(), 1);
        launcher_ = std::make_shared<ZKLauncherAppDelegate>();
        launcher_->setClientExecutablePath(ZK_STANDIN_CLIENT_FILE);
        // The handler captures the fixture, so the launcher must not log after the fixture is
        // gone.
        launcher_->setLogHandler([this](const std::string& line) { log_.push_back(line); });
    }
    void TearDown() override {
        unsetenv("XDG_RUNTIME_DIR");
        unsetenv("ZK_STANDIN_RECORD");
        sys::Workspace::shared().reset();
        ui::Application::reset();
    }

    void run() { launcher_->applicationDidFinishLaunching(base::Notification("ApplicationDidFinishLaunchingNotification")); }
    static std::string marker() { return *ZKLauncherAppDelegate::markerPath(); }
    // A file that cannot be read gives no value, which keeps it apart from an empty one.
    static std::optional<std::string> read(const std::string& path) {
        auto data = base::Files::readFile(path);
        return data ? std::optional(data->toString()) : std::nullopt;
    }
    // The stand-in writes its record in one atomic replace, so a record that exists is whole.
    std::string waitForRecord() const {
        // EXPECT and not ASSERT, because ASSERT needs a function returning void. After a timeout
        // the empty string makes the caller's comparison fail as well.
        EXPECT_TRUE(zktest::pumpUntil([&] { return base::Files::exists(record_); }));
        return read(record_).value_or("");
    }

    std::string runtime_, record_;
    std::shared_ptr<ZKLauncherAppDelegate> launcher_;
    std::vector<std::string> log_;
};

TEST_F(ZKLauncherAppDelegateTest, MarkerLivesInTheSharedGroupContainer) {
    EXPECT_EQ(ZKLauncherAppDelegate::markerPath(), base::Paths::sharedGroupContainer() + "/launcher.txt");
}

TEST_F(ZKLauncherAppDelegateTest, RunningClientIsLeftAloneAndNoMarkerIsWritten) {
    sys::Task client(ZK_STANDIN_CLIENT_FILE, {"--hold-lock"});
    ASSERT_TRUE(client.launch());
    ASSERT_EQ(waitForRecord(), "holding\n");
    int launches = 0;
    // Replaces the real start with a counter, so a wrong launch would be noticed without a process
    // being created.
    sys::Workspace::shared().setLauncher([&](const sys::Workspace::Launch&) -> std::expected<pid_t, base::Error> {
        ++launches;
        return 1;
    });

    run();

    EXPECT_EQ(log_, std::vector<std::string>{"Zelkara already running"});
    EXPECT_EQ(launches, 0);
    EXPECT_FALSE(base::Files::exists(marker()));
    EXPECT_TRUE(ui::Application::shared().isTerminated());
    client.terminate();
    (void)client.waitUntilExit();  // ended by the test
}

TEST_F(ZKLauncherAppDelegateTest, ClientIsStartedWithTheMarkerTheVariableAndTheArgument) {
    run();

    EXPECT_EQ(log_, std::vector<std::string>{"Zelkara launched"});
    EXPECT_TRUE(ui::Application::shared().isTerminated());
    // The client found the marker at its start, and was given exactly the one argument.
    EXPECT_EQ(waitForRecord(), "arg=ZKOpenedByLauncherArg\nenv=ZKOpenedByLauncher\nmarker=1\n");
    EXPECT_EQ(read(marker()), "1");
    struct stat st;
    ASSERT_EQ(::stat(base::Paths::sharedGroupContainer().c_str(), &st), 0);
    // The mask strips the file type bits from st_mode and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(ZKLauncherAppDelegateTest, UnwritableMarkerStillStartsTheClient) {
    // A file where the group container should be: no marker can be written.
    const std::string containers = base::Paths::applicationSupport() + "/Group Containers";
    ASSERT_TRUE(base::Files::createDirectory(base::Paths::applicationSupport()));
    // With a plain file at this path the container folder below it cannot be created. The marker
    // is a hint and not a condition, so the argument and the variable still reach the client.
    ASSERT_TRUE(base::Files::writeAtomically(containers, base::Data::fromString("not a folder")));

    run();

    EXPECT_EQ(log_, std::vector<std::string>{"Zelkara launched"});
    EXPECT_EQ(waitForRecord(), "arg=ZKOpenedByLauncherArg\nenv=ZKOpenedByLauncher\nmarker=(none)\n");
}

TEST_F(ZKLauncherAppDelegateTest, FailedStartIsLoggedAndLeavesNoMarker) {
    const std::string folder = zktest::testHome() + "/clients";
    ASSERT_TRUE(base::Files::createDirectory(folder));
    struct Case {
        const char* name;
        const char* contents;  // none: no file
        unsigned mode;
        // The error that starting such a file gives: no file at all, a file without execute
        // permission, and an executable file in no format the system can run.
        int errnoValue;
    } cases[] = {
        {"missing", nullptr, 0, ENOENT},
        {"not-executable", "#!/bin/sh\nexit 0\n", 0644, EACCES},
        {"not-a-program", "garbage", 0755, ENOEXEC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        // The launcher object is reused, but the terminated state and the log lines of the
        // previous case would satisfy the checks below, so both are cleared.
        ui::Application::reset();
        const std::string client = folder + "/" + c.name;
        if (c.contents) {
            ASSERT_TRUE(base::Files::writeAtomically(client, base::Data::fromString(c.contents), c.mode));
        }
        // A marker the client never read goes too: this start was not the client's.
        ASSERT_TRUE(base::Files::createDirectory(base::Paths::sharedGroupContainer()));
        ASSERT_TRUE(base::Files::writeAtomically(marker(), base::Data::fromString("1")));
        launcher_->setClientExecutablePath(client);

        run();

        ASSERT_EQ(log_.size(), 1u);
        EXPECT_TRUE(log_[0].starts_with("Zelkara could not be launched. Error: Error Domain=")) << log_[0];
        // The space after the number keeps a short code from matching the beginning of a longer
        // one, such as 8 in 85.
        EXPECT_NE(log_[0].find("Code=" + std::to_string(c.errnoValue) + " "), std::string::npos) << log_[0];
        EXPECT_FALSE(base::Files::exists(marker()));
        EXPECT_TRUE(ui::Application::shared().isTerminated());
    }
    EXPECT_FALSE(base::Files::exists(record_));
}

// The program itself, installed beside a client named as the real one.
TEST_F(ZKLauncherAppDelegateTest, ProgramStartsTheClientBesideIt) {
    const std::string folder = zktest::testHome() + "/app";
    ASSERT_TRUE(base::Files::createDirectory(folder));
    // Both files go into one folder because the program finds its client by name beside itself.
    // They are written with 0755 so that they can be executed.
    for (auto [from, to] : {std::pair{ZK_LAUNCHER_PROGRAM_FILE, "ZKW Launcher"}, std::pair{ZK_STANDIN_CLIENT_FILE, "Zelkara"}}) {
        auto bytes = base::Files::readFile(from);
        ASSERT_TRUE(bytes);
        ASSERT_TRUE(base::Files::writeAtomically(folder + "/" + to, *bytes, 0755));
    }

    auto result = sys::Task::run(folder + "/ZKW Launcher", {});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 0);
    // As a program, the launcher sends its log line to standard error.
    EXPECT_EQ(result->standardError, "Zelkara launched\n");
    EXPECT_EQ(waitForRecord(), "arg=ZKOpenedByLauncherArg\nenv=ZKOpenedByLauncher\nmarker=1\n");

    // A second run while a copy holds the lock starts nothing.
    ASSERT_TRUE(base::Files::remove(record_));
    sys::Task client(ZK_STANDIN_CLIENT_FILE, {"--hold-lock"});
    ASSERT_TRUE(client.launch());
    ASSERT_EQ(waitForRecord(), "holding\n");
    // Removed so that a marker found after the second run could only come from that run.
    ASSERT_TRUE(base::Files::remove(marker()));
    result = sys::Task::run(folder + "/ZKW Launcher", {});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->standardError, "Zelkara already running\n");
    EXPECT_FALSE(base::Files::exists(marker()));
    client.terminate();
    (void)client.waitUntilExit();  // ended by the test
}

}  // namespace
