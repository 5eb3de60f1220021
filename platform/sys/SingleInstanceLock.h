#pragma once

#include <sys/types.h>

#include <expected>
#include <optional>
#include <string>

#include "base/Error.h"
#include "base/FileDescriptor.h"

namespace sys {

inline constexpr std::string_view kSingleInstanceErrorDomain = "SingleInstanceErrorDomain";
// Error code when another live process holds the lock; its pid is under "OwnerPID".
inline constexpr std::int64_t kSingleInstanceHeldElsewhere = 1;

// One running copy per user and bundle identifier: a lock file "<identifier>.lock" (mode 0600) in the
// user's runtime folder, held with an exclusive file lock and holding the owner's pid. The lock goes
// when its owner ends, however it ends. Main thread only.
class SingleInstanceLock {
public:
    // $XDG_RUNTIME_DIR, else "/tmp/zelkara-<uid>" (made with mode 0700 and checked to be the user's own).
    static std::string defaultDirectory();
    [[nodiscard]] static std::expected<SingleInstanceLock, base::Error> acquire(const std::string& bundleIdentifier,
                                                                               const std::string& directory = defaultDirectory());
    // The pid in the lock file when that process is alive (checked against /proc); none otherwise.
    static std::optional<pid_t> ownerOf(const std::string& bundleIdentifier, const std::string& directory = defaultDirectory());

    SingleInstanceLock(SingleInstanceLock&&) noexcept = default;
    SingleInstanceLock& operator=(SingleInstanceLock&&) noexcept = default;
    ~SingleInstanceLock();
    // Gives the lock up (the file is emptied and stays).
    void release();
    const std::string& path() const { return path_; }

private:
    SingleInstanceLock(std::string path, base::FileDescriptor fd) : path_(std::move(path)), fd_(std::move(fd)) {}
    std::string path_;
    base::FileDescriptor fd_;
};

// Whether a process with this pid is alive (its /proc entry exists and it is no zombie).
bool processIsAlive(pid_t pid);
// The executable of a process, from /proc; none when it cannot be read.
std::optional<std::string> executablePathOfProcess(pid_t pid);

}  // namespace sys
