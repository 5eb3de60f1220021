/*
 * Runs open panels, save panels and alerts without a person, by queueing answers on the shared
 * User before each one appears. An answer is used up when its panel or sheet comes to the front,
 * so the queue must follow that order. Answers that do not fit go to the unexpected handler, or
 * throw when none is set. The tests check the response codes, the chosen paths, the records User
 * keeps and the reports for misfits. Real files in a test home back the checks on existence, type
 * and folders.
 */
#include "ui/SavePanel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/Error.h"
#include "support/RunLoopPump.h"
#include "support/TestHome.h"
#include "ui/Alert.h"
#include "ui/Application.h"
#include "ui/OpenPanel.h"
#include "ui/Screen.h"
#include "ui/User.h"

namespace {

using namespace ui;

// Gives each test a home with two csv files, one txt file and a Documents folder, enough for a
// path to be taken or refused for a single reason.
class SavePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::reset();
        User::shared().reset();
        home = zktest::testHome();
        std::filesystem::create_directories(home + "/Documents");
        for (const char* name : {"a.csv", "b.csv", "c.txt"}) std::ofstream(home + "/" + name) << "x";
    }
    void TearDown() override {
        User::shared().reset();
        Application::reset();
    }
    std::string home;
};

TEST_F(SavePanelTest, SheetsAreAnsweredInTheOrderTheyComeToTheFront) {
    auto books = Window::make("Books");
    auto report = Window::make("Report");
    books->makeKeyAndOrderFront();
    report->makeKeyAndOrderFront();
    std::vector<std::string> log;

    auto alert = Alert::make();
    alert->setMessageText("Replace the file?");
    alert->addButton("Replace");
    alert->addButton("Cancel");
    auto open = OpenPanel::make();
    open->setMessage("Choose a statement");
    open->setAllowedFileTypes({"csv"});
    auto save = SavePanel::make();
    save->setDirectoryURL(home + "/Documents");
    save->setNameFieldStringValue("Report.pdf");

    // Queued in the order the sheets reach the front: the alert on Books, the open panel on
    // Report, then the save panel behind it.
    User::shared().willClick("Replace");
    User::shared().willChoose({home + "/a.csv"});
    User::shared().willClick("Save");
    alert->beginSheetModalForWindow(books, [&](std::int64_t code) { log.push_back("alert " + std::to_string(code)); });
    open->beginSheetModalForWindow(report, [&](std::int64_t code) { log.push_back("open " + std::to_string(code)); });
    // The save panel waits for the open panel on the same window.
    save->beginSheetModalForWindow(report, [&](std::int64_t code) { log.push_back("save " + std::to_string(code)); });
    // The alert and the open panel took their answers as they began. The save panel is not in
    // front yet, so its "Save" is still waiting.
    EXPECT_EQ(User::shared().pendingAnswers(), 1u);
    std::string screen = Screen::describe();
    EXPECT_NE(screen.find("Window \"Report\" {0, 0, 0, 0} main\n  Sheet Open panel \"Choose a statement\" types: csv "
                          "files buttons: [Open] [Cancel]\n"),
              std::string::npos)
        << screen;

    // Completion handlers run from the run loop, not inside the begin calls, so the loop has to be
    // pumped. The open panel must finish before the save panel can appear and take its answer.
    ASSERT_TRUE(zktest::pumpUntil([&] { return log.size() == 3; }));
    // 1000 is the alert's first button, Replace, and 1 is the response of a panel that was
    // accepted.
    EXPECT_EQ(log, (std::vector<std::string>{"alert 1000", "open 1", "save 1"}));
    EXPECT_EQ(open->URLs(), (std::vector<std::string>{home + "/a.csv"}));
    // A save panel's result is its directory joined with the name field; the file does not have to
    // exist.
    EXPECT_EQ(save->URL(), home + "/Documents/Report.pdf");
    EXPECT_EQ(report->attachedSheetWindow(), nullptr);
    const auto& records = User::shared().records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].kind, "open panel");
    EXPECT_EQ(records[1].windowTitle, "Report");
    EXPECT_EQ(records[1].answer, "Open");
    EXPECT_EQ(records[1].chosen, open->URLs());
    EXPECT_EQ(records[2].kind, "save panel");
    EXPECT_EQ(records[2].answer, "Save");
}

TEST_F(SavePanelTest, ChoicesThePanelCannotTakeAreReportedAndCancel) {
    // In a report, H stands for the test home, which is known only at run time. Each refused row
    // breaks one rule: none.csv, for example, has an allowed type and fails just because it is
    // missing. The last row shows that the csv filter does not apply to a folder when folders may
    // be chosen.
    struct Case {
        const char* name;
        std::vector<std::string> paths;
        bool folders, multiple;
        std::string report;  // empty: taken
    } cases[] = {
        {"two files", {"/a.csv", "/b.csv"}, false, true, ""},
        {"two where one", {"/a.csv", "/b.csv"}, false, false, "several chosen where one is allowed"},
        {"missing", {"/none.csv"}, false, false, "\"H/none.csv\" does not exist"},
        {"wrong type", {"/c.txt"}, false, false, "\"H/c.txt\" is not of an allowed type"},
        {"folder", {"/Documents"}, false, false, "\"H/Documents\" is a folder"},
        {"folder allowed", {"/Documents"}, true, false, ""},
    };
    for (const auto& c : cases) {
        User::shared().reset();
        std::string reported;
        // With a handler set, a misfit is reported and the panel goes on to cancel instead of
        // throwing. The handler writes to this round's string, so it is set again for each case.
        User::shared().setUnexpectedHandler([&](const std::string& what) { reported = what; });
        auto panel = OpenPanel::make();
        panel->setAllowedFileTypes({"csv"});
        panel->setCanChooseDirectories(c.folders);
        panel->setAllowsMultipleSelection(c.multiple);
        std::vector<std::string> paths;
        for (const auto& p : c.paths) paths.push_back(home + p);
        User::shared().willChoose(paths);
        std::int64_t code = panel->runModal();
        std::string expected = c.report;
        // Replaces the single letter H and keeps the slash, so "H/c.txt" becomes the full path of
        // c.txt in the test home.
        if (auto at = expected.find("H/"); at != std::string::npos) expected.replace(at, 1, home);
        if (c.report.empty()) {
            EXPECT_EQ(code, kModalResponseOK) << c.name;
            EXPECT_EQ(panel->URLs(), paths) << c.name;
            EXPECT_EQ(reported, "") << c.name;
        } else {
            EXPECT_EQ(code, kModalResponseCancel) << c.name;
            EXPECT_TRUE(panel->URLs().empty()) << c.name;
            // The report continues with a description of the panel after the reason, so only its
            // beginning is compared.
            EXPECT_EQ(reported.substr(0, expected.size()), expected) << c.name;
        }
        EXPECT_FALSE(panel->isVisible()) << c.name;
    }
}

TEST_F(SavePanelTest, CancelAndMisfitAnswers) {
    std::string reported;
    User::shared().setUnexpectedHandler([&](const std::string& what) { reported = what; });
    auto panel = SavePanel::make();
    User::shared().willClick("Cancel");
    EXPECT_EQ(panel->runModal(), kModalResponseCancel);
    EXPECT_EQ(User::shared().records().back().answer, "Cancel");

    // The prompt without a name to save under, and a path answer for an alert.
    User::shared().willClick("Save");
    EXPECT_EQ(panel->runModal(), kModalResponseCancel);
    EXPECT_EQ(reported, "nothing chosen in Save panel \"\" buttons: [Save] [Cancel]");
    User::shared().willChoose({"relative.pdf"});
    EXPECT_EQ(panel->runModal(), kModalResponseCancel);
    EXPECT_EQ(reported, "\"relative.pdf\" is not an absolute path in Save panel \"\" buttons: [Save] [Cancel]");

    auto alert = Alert::make();
    alert->setMessageText("Saved");
    User::shared().willChoose({"/x"});
    // An alert given no buttons shows OK. An answer of paths does not fit it, and the alert then
    // returns its first button, where a panel would return cancel.
    EXPECT_EQ(alert->runModal(), kAlertFirstButtonReturn);
    EXPECT_EQ(reported, "a choice of paths for Alert [warning] \"Saved\" buttons: [OK]");

    // Unanswered, the default report throws and the sheet goes away.
    User::shared().setUnexpectedHandler(nullptr);
    auto window = Window::make("W");
    window->makeKeyAndOrderFront();
    bool completed = false;
    EXPECT_THROW(panel->beginSheetModalForWindow(window, [&](std::int64_t) { completed = true; }),
                 base::InternalInconsistency);
    // The failed sheet must not stay attached to its window, and its completion handler is not
    // called.
    EXPECT_EQ(window->attachedSheetWindow(), nullptr);
    EXPECT_FALSE(completed);
}

}  // namespace
