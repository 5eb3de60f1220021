#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/SequenceChecker.h"

namespace sys {

// Posted with a file's path once a download landed in the Downloads folder.
inline constexpr std::string_view kDownloadFileFinishedNotice = "com.apple.DownloadFileFinished";

// The system-wide notices other programs of the desktop may hear ("a file finished downloading"). This
// desktop has no such bus: every notice is recorded (and handed to a listener when one is set), so that a
// desktop integration or a test can see it. Any thread.
class DistributedNotificationCenter {
public:
    struct Notice {
        std::string name;
        std::string object;
    };

    static DistributedNotificationCenter& defaultCenter();

    void postNotificationName(std::string name, std::string object);
    std::vector<Notice> recordedNotices() const;
    void clearRecordedNotices();
    // Called after each post, on the posting thread; empty removes it.
    void setListener(std::function<void(const Notice&)> listener);

private:
    DistributedNotificationCenter() = default;
    mutable base::Mutex mutex_;
    std::vector<Notice> notices_;
    std::function<void(const Notice&)> listener_;
};

}  // namespace sys
