#include "sys/SingleInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "base/BundleIdentifier.h"
#include "base/Files.h"
#include "base/SequenceChecker.h"

namespace sys {
namespace {

base::Error lockError(std::int64_t code, const std::string& what) {
    base::Dictionary info;
    info.set("Description", base::Value(what));
    return base::Error(std::string(kSingleInstanceErrorDomain), code, std::move(info));
}

std::optional<pid_t> readPid(int fd) {
    char text[32] = {};
    ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return std::nullopt;
    char* end = nullptr;
    long pid = std::strtol(text, &end, 10);
    if (pid <= 0 || pid > INT_MAX || (end && *end && *end != '\n')) return std::nullopt;
    return static_cast<pid_t>(pid);
}

}  // namespace

bool processIsAlive(pid_t pid) {
    if (pid <= 0) return false;
    auto stat = base::Files::readFile("/proc/" + std::to_string(pid) + "/stat");
    if (!stat) return false;
    // "pid (comm) S ...": the state follows the last ')'.
    std::string text = stat->toString();
    auto close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z' && text[close + 2] != 'X';
}

std::optional<std::string> executablePathOfProcess(pid_t pid) {
    char buffer[4096];
    ssize_t n = ::readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), buffer, sizeof buffer - 1);
    if (n <= 0) return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(n));
}

std::string SingleInstanceLock::defaultDirectory() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') return runtime;
    return "/tmp/zelkara-" + std::to_string(::getuid());
}

std::expected<SingleInstanceLock, base::Error> SingleInstanceLock::acquire(const std::string& bundleIdentifier,
                                                                          const std::string& directory) {
    if (!base::isSafeBundleIdentifier(bundleIdentifier)) return std::unexpected(lockError(2, "Not a bundle identifier: " + bundleIdentifier));
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
        return std::unexpected(base::Files::posixError(errno, directory));
    struct stat st;
    if (::lstat(directory.c_str(), &st) != 0) return std::unexpected(base::Files::posixError(errno, directory));
    // A shared folder another user made (or a link to one) could let them hold our lock.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 0022))
        return std::unexpected(lockError(3, "The lock folder is not the user's own: " + directory));
    std::string path = directory + "/" + bundleIdentifier + ".lock";
    base::FileDescriptor fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd) return std::unexpected(base::Files::posixError(errno, path));
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        int e = errno;
        if (e != EWOULDBLOCK) return std::unexpected(base::Files::posixError(e, path));
        auto owner = readPid(fd.get());
        auto error = lockError(kSingleInstanceHeldElsewhere, "Another copy is running");
        if (owner && processIsAlive(*owner)) error.userInfo().set("OwnerPID", base::Value(static_cast<std::int64_t>(*owner)));
        return std::unexpected(error);
    }
    std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd.get(), 0) != 0 || !base::writeAll(fd.get(), pid))
        return std::unexpected(base::Files::posixError(errno, path));
    return SingleInstanceLock(std::move(path), std::move(fd));
}

std::optional<pid_t> SingleInstanceLock::ownerOf(const std::string& bundleIdentifier, const std::string& directory) {
    if (!base::isSafeBundleIdentifier(bundleIdentifier)) return std::nullopt;
    base::FileDescriptor fd(::open((directory + "/" + bundleIdentifier + ".lock").c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd) return std::nullopt;
    // A file nobody holds is left over from a copy that ended.
    if (::flock(fd.get(), LOCK_SH | LOCK_NB) == 0) {
        (void)::flock(fd.get(), LOCK_UN);  // only a probe
        return std::nullopt;
    }
    auto pid = readPid(fd.get());
    if (!pid || !processIsAlive(*pid)) return std::nullopt;
    return pid;
}

SingleInstanceLock::~SingleInstanceLock() { release(); }

void SingleInstanceLock::release() {
    ZK_DCHECK_MAIN_THREAD();
    if (!fd_) return;
    // The file stays (removing it would let a copy that opened it just now lock a file nobody else sees);
    // emptied, it names no owner.
    (void)::ftruncate(fd_.get(), 0);  // an unlocked file counts as free whatever it holds
    fd_.reset();
}

}  // namespace sys
