/*
 * Walks the cached response viewer through one whole round: a feed service writes a response to
 * disk, and the viewer lists it, shows its text on selection and deletes it. The steps build on
 * each other, so their order matters.
 */
#include "debugTools/CachedVexoServiceWindowController.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ui/Button.h"
#include "ui/TextView.h"
#include "ui/Window.h"
#include "zkcloud_mac/zkw/services/vexoTestSupport.h"
#include "zkw/activityFeed/v1/ZKWMacActivityFeedService.h"

namespace vexotest {
namespace {

using CachedViewerTest = VexoServiceTest;

TEST_F(CachedViewerTest, ShowsTheCachedResponseAndDeletesIt) {
    auto feed = std::make_shared<ZKWMacActivityFeedService>();
    auto cached = std::make_shared<VexoServiceResponse>(base::Value(base::Dictionary{{"items", base::Value(base::Array{})}}),
                                                        "ZKWMacActivityFeedService", true);
    feed->cacheServiceResponse(cached);
    const auto path = feed->cachePath();
    // Without a file on disk the later check that deletion removed it would pass for nothing.
    ASSERT_TRUE(path && std::filesystem::exists(*path));

    // Made after the response was cached, since the list is expected to be filled from the start.
    auto viewer = CachedVexoServiceWindowController::make();
    ASSERT_EQ(viewer->cachedServiceData().size(), 1u);
    EXPECT_EQ(viewer->serviceDataTableView()->numberOfRows(), 1);
    EXPECT_EQ(viewer->objectValueForTableColumn(nullptr, 0), "ZKWMacActivityFeedService");
    EXPECT_EQ(viewer->serviceDataTextView()->string(), "") << "no row selected";
    EXPECT_FALSE(viewer->deleteRowButton()->isEnabled());

    // Selecting the row fills the text and enables deletion. The date varies, so the text is
    // matched up to it and the JSON part is looked for separately.
    viewer->serviceDataTableView()->selectRowIndexes({0}, false);
    EXPECT_EQ(viewer->serviceDataTextView()->string().rfind("Mock data\n\nParent class: ZKWMacActivityFeedService\n\nDate cached: ", 0), 0u);
    EXPECT_NE(viewer->serviceDataTextView()->string().find("\n\nJson:\n"), std::string::npos);
    ASSERT_TRUE(viewer->deleteRowButton()->isEnabled());

    viewer->deleteRowButton()->performClick();
    EXPECT_EQ(viewer->serviceDataTableView()->numberOfRows(), 0);
    EXPECT_TRUE(viewer->cachedServiceData().empty());
    EXPECT_FALSE(viewer->deleteRowButton()->isEnabled());
    // Deletion must reach the file as well as the list.
    EXPECT_FALSE(std::filesystem::exists(*path));

    // Becoming key reads the cache again, so a leftover entry would come back here.
    viewer->window()->makeKeyAndOrderFront();
    EXPECT_TRUE(viewer->cachedServiceData().empty()) << "re-read from disk when key";
}

}  // namespace
}  // namespace vexotest
