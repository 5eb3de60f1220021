#include "utilities/MacEnvironmentUtils.h"

#include <gtest/gtest.h>

#include "sys/SystemInfo.h"
#include "ui/Screen.h"

namespace {

TEST(MacEnvironmentUtilsTest, MachineFacts) {
    struct Facts : sys::SystemInfo::Provider {
        double uptime() override { return 12.5; }
        unsigned processorCount() override { return 8; }
    };
    auto saved = sys::SystemInfo::provider();
    sys::SystemInfo::setProvider(std::make_shared<Facts>());
    EXPECT_EQ(MacEnvironmentUtils::machineInfo(), MacEnvironmentUtils::getOSVersion() + "; uptime: 12.500000, cores: 8");
    sys::SystemInfo::setProvider(saved);
    EXPECT_FALSE(MacEnvironmentUtils::getOSVersion().empty());
    EXPECT_EQ(MacEnvironmentUtils::getScreenResolutionRect(), ui::Screen::mainVisibleFrame());
}

}  // namespace
