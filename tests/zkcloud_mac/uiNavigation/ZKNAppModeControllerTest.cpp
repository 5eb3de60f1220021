#include "uiNavigation/ZKNAppModeController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/NotificationCenter.h"
#include "base/Value.h"
#include "ui/Application.h"
#include "uiNavigation/ZKNCompanyController.h"

namespace {

class ZKNAppModeControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        base::Clock::installVirtual();
        ui::Application::reset();
        observation = base::NotificationCenter::defaultCenter().addObserver(
            kProcessTypeDidTransformNotification, nullptr,
            [this](const base::Notification& n) { posted.push_back(n.objectAs<base::Value>()->integerValue()); });
    }
    void TearDown() override {
        observation = {};
        ui::Application::reset();
        base::Clock::uninstallVirtual();
    }
    static ui::Application& app() { return ui::Application::shared(); }

    std::vector<std::int64_t> posted;
    base::ObserverToken observation;
};

TEST_F(ZKNAppModeControllerTest, ADockApplicationIsOnlyActivated) {
    ZKNAppModeController::transformToForegroundApplication(true);
    EXPECT_TRUE(app().isActive());
    EXPECT_TRUE(posted.empty());
    EXPECT_FALSE(app().processType());
}

TEST_F(ZKNAppModeControllerTest, ToTheDockActivatesAfterATenthOfASecond) {
    struct Case {
        const char* name;
        int status;
        ui::ActivationPolicy policy;
        std::vector<std::int64_t> posted;
    };
    const std::vector<Case> cases = {
        {"changed", 0, ui::ActivationPolicy::Regular, {kProcessTypeForeground}},
        {"refused", -50, ui::ActivationPolicy::Accessory, {}},
    };
    for (const auto& c : cases) {
        ui::Application::reset();
        posted.clear();
        (void)app().setActivationPolicy(ui::ActivationPolicy::Accessory);
        app().setProcessTransformStatus(ui::ProcessTransform::ToForegroundApplication, c.status);
        ZKNAppModeController::transformToForegroundApplication(false);
        EXPECT_EQ(app().activationPolicy(), c.policy) << c.name;
        EXPECT_EQ(posted, c.posted) << c.name;
        EXPECT_FALSE(app().isActive()) << c.name;
        base::Clock::advance(0.099);
        EXPECT_FALSE(app().isActive()) << c.name;
        base::Clock::advance(0.001);
        EXPECT_TRUE(app().isActive()) << c.name;
        EXPECT_TRUE(app().lastActivationIgnoredOtherApps()) << c.name;
    }
}

TEST_F(ZKNAppModeControllerTest, ToTheMenuBar) {
    struct Case {
        const char* name;
        ui::ActivationPolicy from;
        int backgroundStatus, elementStatus;
        ui::ActivationPolicy to;
        std::vector<std::int64_t> posted;
    };
    const std::vector<Case> cases = {
        {"changed", ui::ActivationPolicy::Regular, 0, 0, ui::ActivationPolicy::Accessory, {kProcessTypeUIElement}},
        {"background refused", ui::ActivationPolicy::Regular, -50, 0, ui::ActivationPolicy::Accessory, {kProcessTypeUIElement}},
        {"element refused", ui::ActivationPolicy::Regular, 0, -50, ui::ActivationPolicy::Regular, {}},
        {"already there", ui::ActivationPolicy::Accessory, 0, 0, ui::ActivationPolicy::Accessory, {}},
    };
    for (const auto& c : cases) {
        ui::Application::reset();
        posted.clear();
        (void)app().setActivationPolicy(c.from);
        app().setProcessTransformStatus(ui::ProcessTransform::ToBackgroundApplication, c.backgroundStatus);
        app().setProcessTransformStatus(ui::ProcessTransform::ToUIElementApplication, c.elementStatus);
        ZKNAppModeController::transformToStatusItemApplication();
        EXPECT_EQ(app().activationPolicy(), c.to) << c.name;
        EXPECT_EQ(posted, c.posted) << c.name;
    }
}

}  // namespace
