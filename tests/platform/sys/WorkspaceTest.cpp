/*
 * Checks how files, web addresses and programs are started, and that print requests are recorded.
 * The workspace tests swap in a launcher that only notes what it was asked to start, so they open
 * nothing on the desktop. The task tests run real child processes and compare exit status and
 * output.
 */
#include "sys/Workspace.h"

#include <gtest/gtest.h>

#include "base/Data.h"
#include "base/Files.h"
#include "support/TestHome.h"
#include "sys/PDFView.h"
#include "sys/PrintOperation.h"
#include "sys/Task.h"

namespace {

using namespace sys;

class WorkspaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Workspace::shared().reset();
        // Stands in for starting a process: it keeps the request and reports a made-up process id.
        // It captures the fixture, so TearDown resets the workspace before the fixture goes away.
        Workspace::shared().setLauncher([this](const Workspace::Launch& launch) -> std::expected<pid_t, base::Error> {
            launches.push_back(launch);
            return 4242;
        });
    }
    void TearDown() override { Workspace::shared().reset(); }
    std::vector<Workspace::Launch> launches;
};

TEST_F(WorkspaceTest, OnlyWebAndMailURLsGoToTheDesktop) {
    struct Case {
        const char* url;
        bool opened;
    };
    // The scheme is matched without regard to case, but it alone is not enough: "http:" with
    // nothing after it is refused, as is an address with a line break inside.
    const Case cases[] = {
        {"https://app.example.invalid/app/homepage", true},
        {"HTTP://example.invalid", true},
        {"mailto:support@example.invalid", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-x", false},
        {"http:", false},
        {"https://example.invalid/\nsecond", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        launches.clear();
        EXPECT_EQ(Workspace::shared().openURL(c.url).has_value(), c.opened);
        ASSERT_EQ(launches.size(), c.opened ? 1u : 0u);
        if (c.opened) {
            EXPECT_EQ(launches[0].path, "xdg-open");
            EXPECT_EQ(launches[0].arguments, std::vector<std::string>{c.url});
        }
    }
}

TEST_F(WorkspaceTest, FilesAndApplicationsAreLaunchedWithArgumentsAndEnvironment) {
    std::string file = zktest::testHome() + "/report.pdf";
    ASSERT_TRUE(base::Files::writeAtomically(file, base::Data::fromString("%PDF")));
    ASSERT_TRUE(Workspace::shared().openFile(file));
    ASSERT_TRUE(Workspace::shared().openFile(file, std::string("/usr/bin/evince")));
    EXPECT_FALSE(Workspace::shared().openFile(zktest::testHome() + "/missing.pdf"));
    auto pid = Workspace::shared().launchApplication("/bin/true", {"ZKOpenedByLauncherArg"},
                                                     {{"ZKOpenedByLauncher", "ZKOpenedByLauncher"}});
    ASSERT_TRUE(pid);
    EXPECT_FALSE(Workspace::shared().launchApplication(zktest::testHome() + "/nowhere/Zelkara"));
    // Five requests were made, but the missing file and the missing program were refused before
    // the launcher was called, which leaves three.
    ASSERT_EQ(launches.size(), 3u);
    EXPECT_EQ(launches[0].path, "xdg-open");
    EXPECT_EQ(launches[1].path, "/usr/bin/evince");
    EXPECT_EQ(launches[1].arguments, std::vector<std::string>{file});
    EXPECT_EQ(launches[2].arguments, std::vector<std::string>{"ZKOpenedByLauncherArg"});
    EXPECT_EQ(launches[2].environment.at("ZKOpenedByLauncher"), "ZKOpenedByLauncher");
}

TEST(TaskTest, ArgumentsReachTheProgramAsTheyAre) {
    // The arguments go to the program without a shell in between, so neither the command
    // substitution nor the semicolon has any effect.
    auto result = Task::run("printf", {"%s|%s", "$(echo injected)", "a;b"});
    ASSERT_TRUE(result) << result.error().description();
    EXPECT_EQ(result->status, 0);
    EXPECT_EQ(result->standardOutput, "$(echo injected)|a;b");

    std::string big(200000, 'x');  // more than a pipe holds, both ways
    // cat writes while it is still being fed. Sending all the input before reading any output
    // would fill both pipes and leave the two processes waiting for each other.
    auto echoed = Task::run("cat", {}, big);
    ASSERT_TRUE(echoed);
    EXPECT_EQ(echoed->standardOutput.size(), big.size());

    auto failing = Task::run("sh", {"-c", "echo oops >&2; exit 3"});
    // A program that ran and exited with 3 still gives a result; an error is kept for one that
    // could not be started, as with the path below.
    ASSERT_TRUE(failing);
    EXPECT_EQ(failing->status, 3);
    EXPECT_EQ(failing->standardError, "oops\n");
    EXPECT_FALSE(Task::run("/nonexistent/program", {}));

    Task env("sh", {"-c", "printf %s \"$ONLY\""});
    env.setEnvironment({{"ONLY", "this"}, {"PATH", "/usr/bin:/bin"}});
    env.setCapturesOutput(true);
    ASSERT_TRUE(env.launch());
    EXPECT_EQ(env.waitUntilExit().standardOutput, "this");
}

TEST(PrintOperationTest, RequestsAreRecorded) {
    // The list of requests is shared by the whole process, so it is emptied before and after.
    PrintOperation::clearRecordedRequests();
    auto pdf = PDFView::make();
    pdf->setDocumentPath("/tmp/report.pdf");
    pdf->print("Report");
    ASSERT_TRUE(PrintOperation::printOperationWithView(ui::View::make({0, 0, 10, 10}), "Page")->runOperation());
    ASSERT_EQ(PrintOperation::recordedRequests().size(), 2u);
    EXPECT_EQ(PrintOperation::recordedRequests()[0].source, "pdf: /tmp/report.pdf");
    EXPECT_EQ(PrintOperation::recordedRequests()[1].source, "view: View {0, 0, 10, 10}");
    PrintOperation::clearRecordedRequests();
}

}  // namespace
