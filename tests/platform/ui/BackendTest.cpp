/*
 * Checks which backend a start chooses, and how alerts and save panels behave when the backend
 * says that a person answers. With such a backend a dialog that has no queued scripted answer
 * stays open until pressButton() or answer() settles it. The backend, the scripted user and the
 * application are shared by the process, so the fixture puts them back after each test.
 */
#include "ui/Backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/RunLoopPump.h"
#include "ui/Alert.h"
#include "ui/Application.h"
#include "ui/OpenPanel.h"
#include "ui/SavePanel.h"
#include "ui/User.h"
#include "ui/Window.h"

namespace {

using namespace ui;

// Sets (or, with none, removes) an environment variable for the test's length.
class EnvScope {
public:
    EnvScope(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before the change, because setenv may invalidate the pointer
        // that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    // The optional tells a variable that was not set, which is removed again, from one that had a
    // value.
    ~EnvScope() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Not copied, so the name must outlive the scope, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

// A backend with a person at the screen who answers what the scripted user has no answer for.
class PersonBackend : public Backend {
public:
    std::string_view name() const override { return "person"; }
    bool personAnswers() const override { return true; }
};

class BackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::reset();
        User::shared().reset();
    }
    void TearDown() override {
        // Takes the test's backend out, so that a later test does not wait for a person.
        Backend::install(nullptr);
        User::shared().reset();
        Application::reset();
    }
};

TEST_F(BackendTest, StartStaysHeadlessWithoutADisplayOrWhenAskedTo) {
    // Writable arrays, because a string literal does not convert to the char* that the argument
    // lists hold.
    char program[] = "zelkara", headless[] = "--headless";
    char* plain[] = {program};
    char* asked[] = {program, headless};
    {
        EnvScope wayland("WAYLAND_DISPLAY", std::nullopt), x11("DISPLAY", std::nullopt);
        EXPECT_EQ(Backend::start(plain).name(), "headless");
    }
    {
        // A display is named here, so only the "--headless" argument can keep the start headless.
        EnvScope wayland("WAYLAND_DISPLAY", std::nullopt), x11("DISPLAY", ":99");
        EXPECT_EQ(Backend::start(asked).name(), "headless");
    }
    EXPECT_FALSE(Backend::current().personAnswers());
}

TEST_F(BackendTest, APersonAnswersAlertsThatNoScriptedAnswerIsQueuedFor) {
    Backend::install(std::make_unique<PersonBackend>());
    auto window = Window::make("Books");
    window->makeKeyAndOrderFront();
    auto alert = Alert::make();
    alert->setMessageText("Delete?");
    alert->addButton("Delete");
    alert->addButton("Cancel");
    std::optional<std::int64_t> answer;
    // The call returns while the sheet is still open; the result arrives later through the
    // callback, which is why answer starts empty.
    alert->beginSheetModalForWindow(window, [&](std::int64_t code) { answer = code; });
    zktest::pumpPending();
    // Not reported as unexpected: it waits for the person.
    EXPECT_TRUE(alert->isShown());
    EXPECT_FALSE(answer);
    // Asserted rather than expected, since the checks after it index the list.
    ASSERT_EQ(User::shared().records().size(), 1u);
    EXPECT_EQ(User::shared().records()[0].kind, "sheet");
    // Buttons count from 0 in the order they were added, so 1 is "Cancel" and gives the second
    // button's code.
    alert->pressButton(1);  // what the desktop's dialog does for the person's click
    EXPECT_EQ(answer, kAlertSecondButtonReturn);
    EXPECT_EQ(User::shared().records()[0].answer, "Cancel");

    // A queued answer still wins over the person.
    auto again = Alert::make();
    again->addButton("OK");
    User::shared().willClick("OK");
    EXPECT_EQ(again->runModal(), kAlertFirstButtonReturn);
}

TEST_F(BackendTest, APersonsChoiceInAPanelIsCheckedLikeAScriptedOne) {
    Backend::install(std::make_unique<PersonBackend>());
    auto window = Window::make("Books");
    window->makeKeyAndOrderFront();
    // The first two fields are what the person gives, the last two what the panel makes of it: OK
    // with books.txt comes out as Cancel without a URL.
    struct Case {
        std::int64_t response;
        std::vector<std::string> paths;
        std::int64_t expected;
        std::optional<std::string> url;
    };
    const Case cases[] = {
        {kModalResponseOK, {"/tmp/books.csv"}, kModalResponseOK, "/tmp/books.csv"},
        {kModalResponseOK, {"/tmp/books.txt"}, kModalResponseCancel, std::nullopt},  // not an allowed type
        {kModalResponseCancel, {}, kModalResponseCancel, std::nullopt},
    };
    for (const auto& c : cases) {
        auto panel = SavePanel::make();
        panel->setAllowedFileTypes({"csv"});
        std::optional<std::int64_t> got;
        panel->beginSheetModalForWindow(window, [&](std::int64_t code) { got = code; });
        zktest::pumpPending();
        ASSERT_TRUE(panel->awaitsPerson());
        EXPECT_FALSE(got);
        panel->answer(c.response, c.paths);
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(panel->URL(), c.url);
        EXPECT_FALSE(panel->awaitsPerson());
        // This path would pass the type check, so an unchanged URL shows that the panel takes no
        // second answer.
        panel->answer(kModalResponseOK, {"/tmp/twice.csv"});  // answered once only
        EXPECT_EQ(panel->URL(), c.url);
    }
}

}  // namespace
