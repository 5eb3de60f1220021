#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sys/DistributedNotificationCenter.h"

namespace {

TEST(DistributedNotificationCenterTest, PostsAreRecordedAndHeardInOrder) {
    auto& center = sys::DistributedNotificationCenter::defaultCenter();
    center.clearRecordedNotices();
    std::vector<std::string> heard;
    center.setListener([&](const sys::DistributedNotificationCenter::Notice& notice) { heard.push_back(notice.object); });
    center.postNotificationName(std::string(sys::kDownloadFileFinishedNotice), "/home/u/Downloads/a.pdf");
    center.postNotificationName("other", "b");
    center.setListener({});
    center.postNotificationName("unheard", "c");
    auto notices = center.recordedNotices();
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[0].name, "com.apple.DownloadFileFinished");
    EXPECT_EQ(notices[0].object, "/home/u/Downloads/a.pdf");
    EXPECT_EQ(heard, (std::vector<std::string>{"/home/u/Downloads/a.pdf", "b"}));
    center.clearRecordedNotices();
    EXPECT_TRUE(center.recordedNotices().empty());
}

}  // namespace
