#include "uiNavigation/ZKNApplication.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "support/RunLoopPump.h"
#include "ui/Event.h"
#include "ui/View.h"
#include "ui/Window.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "zkcloud_mac/support/FakeTracker.h"
#include "zkw/ZKWConfigurationManager.h"

namespace {

// The focused view of the key window: records the keys that reach it; "!" raises.
class KeyRecorder : public ui::View {
public:
    bool acceptsFirstResponder() const override { return true; }
    void keyDown(const ui::Event& event) override {
        if (event.charactersIgnoringModifiers == "!") throw std::runtime_error("index 3 beyond bounds");
        keys.push_back("down " + event.charactersIgnoringModifiers);
    }
    void keyUp(const ui::Event& event) override { keys.push_back("up " + event.charactersIgnoringModifiers); }
    std::vector<std::string> keys;
};

// Records calls in order; once terminating, events are counted as held back instead of sent.
constexpr std::uint64_t kControl = ui::kEventModifierFlagControl;
constexpr std::uint64_t kOption = ui::kEventModifierFlagOption;

class ZKNApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZKNAnalyticsWebTrackerInterface::setShared(tracker);
        setIgnoredKeys("pq");
        ZKNApplication::updateKeyCharsToIgnore();
        app = ZKNApplication::make();
        ui::Application::install(app);
        window = ui::Window::make("Company", {0, 0, 400, 300});
        window->setContentView(recorder);
        window->makeKeyAndOrderFront();
        ASSERT_TRUE(window->makeFirstResponder(recorder));
    }
    void TearDown() override {
        window->close();
        window.reset();
        ui::Application::install(nullptr);
        app.reset();
        ZKWConfigurationManager::cleanup();
        ZKNApplication::updateKeyCharsToIgnore();
        ZKNAnalyticsWebTrackerInterface::setShared(nullptr);
        zktest::pumpPending();
    }
    static void setIgnoredKeys(std::optional<std::string> keys) {
        base::Dictionary section;
        if (keys) section.set("ignoreZKWKeyboardShortcuts", base::Value(*keys));
        ZKWConfigurationManager::sharedInstance()->setZkwConfigProperties(
            base::Dictionary{{"default", base::Value(base::Dictionary())}, {"ZKNApplication", base::Value(section)}});
    }
    void press(const std::string& characters, std::uint64_t flags) {
        auto down = ui::Event::keyDown(characters, flags, window);
        ui::Application::shared().dispatchEvent(down);
        auto up = down;
        up.type = ui::EventType::KeyUp;
        ui::Application::shared().dispatchEvent(up);
    }

    std::shared_ptr<zktest::NiceTracker> tracker = std::make_shared<zktest::NiceTracker>();
    std::shared_ptr<ZKNApplication> app;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<KeyRecorder> recorder = std::make_shared<KeyRecorder>();
};

TEST_F(ZKNApplicationTest, DropsListedControlOptionShortcutsAndPassesEverythingElse) {
    EXPECT_EQ(ZKNApplication::keyCharsToIgnore(), (std::set<std::string>{"p", "q"}));
    struct Case {
        std::string characters;
        std::uint64_t flags;
        bool delivered;
    };
    const std::vector<Case> cases = {
        {"p", kControl | kOption, false},
        {"q", kControl | kOption | ui::kEventModifierFlagShift | ui::kEventModifierFlagCommand, false},
        {"p", kControl, true},
        {"p", kOption, true},
        {"x", kControl | kOption, true},   // not in the list
        {"pq", kControl | kOption, true},  // two characters
        {"", kControl | kOption, false},   // a key without a character
        {"", 0, true},
    };
    for (const auto& c : cases) {
        recorder->keys.clear();
        press(c.characters, c.flags);
        const std::vector<std::string> expected = c.delivered ? std::vector<std::string>{"down " + c.characters, "up " + c.characters}
                                                              : std::vector<std::string>{};
        EXPECT_EQ(recorder->keys, expected) << "'" << c.characters << "' flags " << c.flags;
    }
    EXPECT_TRUE(ZKNApplication::isPossibleIgnoreCombo(ui::Event::keyDown("a", 0x40000 | 0x80000)));
    EXPECT_FALSE(ZKNApplication::isKeyUpDownEvent(ui::Event::mouse(ui::EventType::LeftMouseDown, {}, window)));
}

TEST_F(ZKNApplicationTest, AConfigurationChangeAppliesFromTheNextKey) {
    setIgnoredKeys("z");
    press("p", kControl | kOption);  // the set is rebuilt only on the change notification
    EXPECT_EQ(recorder->keys, (std::vector<std::string>{}));
    base::NotificationCenter::defaultCenter().post(ZKWConfigDidChangeNotification);
    press("p", kControl | kOption);
    press("z", kControl | kOption);
    EXPECT_EQ(recorder->keys, (std::vector<std::string>{"down p", "up p"}));
    // A missing value empties the list; a dead key is still dropped.
    setIgnoredKeys(std::nullopt);
    base::NotificationCenter::defaultCenter().post(ZKWConfigDidChangeNotification);
    EXPECT_TRUE(ZKNApplication::keyCharsToIgnore().empty());
    recorder->keys.clear();
    press("", kControl | kOption);
    press("z", kControl | kOption);
    EXPECT_EQ(recorder->keys, (std::vector<std::string>{"down z", "up z"}));
    // The observation ends with the application object.
    ui::Application::install(nullptr);
    app.reset();
    setIgnoredKeys("k");
    base::NotificationCenter::defaultCenter().post(ZKWConfigDidChangeNotification);
    EXPECT_TRUE(ZKNApplication::keyCharsToIgnore().empty());
}

TEST_F(ZKNApplicationTest, AnExceptionStopsAnalyticsSendingForTheRestOfTheRun) {
    tracker->trackEvent("Login", "Shown", std::nullopt);
    // What came before the tracker was told of the end was sent; what came after is held back.
    std::size_t eventsSent = 0, exceptionsSent = 0;
    EXPECT_CALL(*tracker, setAppIsTerminating(true)).WillOnce([&](bool) {
        eventsSent = tracker->events.size();
        exceptionsSent = tracker->exceptions.size();
    });
    testing::internal::CaptureStderr();
    press("!", 0);
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("index 3 beyond bounds"), std::string::npos) << reported;
    EXPECT_EQ(tracker->exceptionTexts(),
              (std::vector<std::string>{"index 3 beyond bounds ZKNApplication reportException:"}));
    // The dispatch went on: the key up still arrived, and later events are held back.
    EXPECT_EQ(recorder->keys, (std::vector<std::string>{"up !"}));
    tracker->trackEvent("Feedback", "Shown", std::nullopt);
    EXPECT_EQ(tracker->names(), (std::vector<std::string>{"Login/Shown", "Feedback/Shown"}));
    EXPECT_EQ(eventsSent, 1u);
    EXPECT_EQ(exceptionsSent, 0u);
}

}  // namespace
