#include "automation/ZKNEventMonitor.h"

#include <gtest/gtest.h>

#include "ui/Application.h"

namespace {

class ZKNEventMonitorTest : public ::testing::Test {
protected:
    void SetUp() override { ui::Application::reset(); }
    void TearDown() override { ZKNEventMonitor::cleanup(); }
};

TEST_F(ZKNEventMonitorTest, SeesEveryEventButMouseMoves) {
    EXPECT_EQ(ZKNEventMonitor::kLocalEventMask, ~(std::uint64_t{1} << 5));
    auto& application = ui::Application::shared();
    const std::size_t before = application.localMonitorCount();
    auto monitor = ZKNEventMonitor::sharedInstance();
    ASSERT_EQ(monitor, ZKNEventMonitor::sharedInstance());
    EXPECT_TRUE(monitor->localMonitor());
    EXPECT_FALSE(monitor->globalMonitor());
    EXPECT_EQ(application.localMonitorCount(), before + 1);

    application.dispatchEvent(ui::Event::keyDown("a"));
    EXPECT_EQ(monitor->eventsSeen(), 1u);
    application.dispatchEvent(ui::Event::mouse(ui::EventType::MouseMoved, {10, 10}, nullptr, 0));
    EXPECT_EQ(monitor->eventsSeen(), 1u);
    application.dispatchEvent(ui::Event::mouse(ui::EventType::LeftMouseDown, {10, 10}, nullptr));
    EXPECT_EQ(monitor->eventsSeen(), 2u);

    monitor->cleanupMonitors();
    EXPECT_FALSE(monitor->localMonitor());
    EXPECT_EQ(application.localMonitorCount(), before);
    application.dispatchEvent(ui::Event::keyDown("b"));
    EXPECT_EQ(monitor->eventsSeen(), 2u);
}

TEST_F(ZKNEventMonitorTest, GoingAwayRemovesTheMonitor) {
    auto& application = ui::Application::shared();
    const std::size_t before = application.localMonitorCount();
    (void)ZKNEventMonitor::sharedInstance();
    EXPECT_EQ(application.localMonitorCount(), before + 1);
    ZKNEventMonitor::cleanup();
    EXPECT_EQ(application.localMonitorCount(), before);
}

}  // namespace
