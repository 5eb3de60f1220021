#include "base/Files.h"

#include <dirent.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "base/FileDescriptor.h"
#include "base/Paths.h"
#include "base/Random.h"
#include "base/Strings.h"

namespace base {
namespace {

std::string attributeName(std::string_view name) { return "user." + std::string(name); }

// Creates "<prefix>" followed by six random characters, exclusively. Like any new file it takes
// `createMode` less the process's umask.
int createTemporary(const std::string& prefix, mode_t createMode, std::string& temporary) {
    static constexpr char kCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[6];
        randomBytes(random, sizeof random);
        temporary = prefix;
        for (unsigned char r : random) temporary += kCharacters[r % 62];
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Temporary files of a target are named ".<name>.tmp-<pid>-<random>" after the process that writes them.
std::string temporaryPrefix(const std::string& name) { return "." + name + ".tmp-"; }

// Removes the temporary files of a target that a process left behind when it died mid-write. A file
// whose writer still runs (this process or another) is left alone, so concurrent writers keep theirs.
void removeStaleTemporaries(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;  // the write itself reports the folder's trouble
    const std::string prefix = temporaryPrefix(name);
    std::vector<std::string> stale;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view file(entry->d_name);
        if (!file.starts_with(prefix)) continue;
        file.remove_prefix(prefix.size());
        const auto dash = file.find('-');
        if (dash == 0 || dash == std::string_view::npos || file.size() - dash - 1 != 6) continue;
        pid_t pid = 0;
        bool digits = true;
        for (char c : file.substr(0, dash)) {
            if (c < '0' || c > '9' || pid > 100000000) {
                digits = false;
                break;
            }
            pid = pid * 10 + (c - '0');
        }
        if (!digits || pid <= 0 || pid == ::getpid()) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // alive (or not ours to signal): in use
        stale.emplace_back(entry->d_name);
    }
    for (const auto& file : stale) (void)::unlinkat(::dirfd(dir), file.c_str(), 0);  // gone already is fine
    ::closedir(dir);
}

std::string parentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

Error Files::posixError(int code, const std::string& path) {
    char buffer[256];
    // The GNU strerror_r answers a pointer that may or may not be the buffer.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    Dictionary info;
    info.set(std::string(kLocalizedDescriptionKey), std::string(text));
    info.set(std::string(kFilePathErrorKey), path);
    return Error(std::string(kPOSIXErrorDomain), code, std::move(info));
}

std::expected<Data, Error> Files::readFile(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return std::unexpected(posixError(errno, path));
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return std::unexpected(posixError(errno, path));
    if (S_ISDIR(info.st_mode)) return std::unexpected(posixError(EISDIR, path));
    std::vector<std::uint8_t> bytes;
    bytes.reserve(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0);
    std::uint8_t chunk[65536];
    for (;;) {
        ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(posixError(errno, path));
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return Data(std::move(bytes));
}

std::expected<void, Error> Files::writeAtomically(const std::string& path, const Data& data,
                                                  std::optional<unsigned> mode) {
    if (path.empty() || path.back() == '/') return std::unexpected(posixError(EISDIR, path));
    std::string folder = parentOf(path);
    auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);

    if (Paths::isInsideApplicationFolders(folder)) {
        mode = mode.value_or(0600) & ~077u;
    } else if (!mode) {
        struct stat old {};
        if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) mode = old.st_mode & 07777;
    }

    // A mode given or kept is set exactly once the bytes are written (the file stays private until
    // then); a new file takes 0644 less the umask, as files the user makes do.
    removeStaleTemporaries(folder, name);
    std::string temporary;
    FileDescriptor fd(createTemporary(folder + "/" + temporaryPrefix(name) + std::to_string(::getpid()) + "-",
                                      mode ? 0600 : 0644, temporary));
    if (fd.get() < 0) return std::unexpected(posixError(errno, path));

    auto fail = [&](int code) {
        (void)::unlink(temporary.c_str());  // best effort: the error reported is the first one
        return posixError(code, path);
    };
    if (!writeAll(fd.get(), data.bytes(), data.length())) return std::unexpected(fail(errno));
    if (mode && ::fchmod(fd.get(), static_cast<mode_t>(*mode)) != 0) return std::unexpected(fail(errno));
    if (::fsync(fd.get()) != 0) return std::unexpected(fail(errno));
    if (fd.close() != 0) return std::unexpected(fail(errno));
    if (::rename(temporary.c_str(), path.c_str()) != 0) return std::unexpected(fail(errno));

    // The rename is durable once the folder itself is synced; a folder that cannot be opened for that
    // (no read permission) still holds the new file, so this step reports nothing.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) (void)::fsync(dir.get());  // see above: nothing to report
    return {};
}

bool Files::exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool Files::isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::expected<void, Error> Files::createDirectory(const std::string& path, bool withIntermediates, unsigned mode) {
    auto modeFor = [mode](const std::string& folder) {
        return static_cast<mode_t>(Paths::isInsideApplicationFolders(folder) ? mode & ~077u : mode);
    };
    if (!withIntermediates) {
        if (::mkdir(path.c_str(), modeFor(path)) != 0) return std::unexpected(posixError(errno, path));
        return {};
    }
    if (path.empty()) return std::unexpected(posixError(ENOENT, path));
    // Make each component in turn; components that exist must be folders.
    std::size_t position = 0;
    while (position != std::string::npos) {
        position = path.find('/', position + 1);
        std::string prefix = path.substr(0, position);
        if (prefix.empty() || prefix.back() == '/') continue;
        if (::mkdir(prefix.c_str(), modeFor(prefix)) == 0) continue;
        int code = errno;
        if (code == EEXIST && isDirectory(prefix)) continue;
        return std::unexpected(posixError(code == EEXIST ? ENOTDIR : code, path));
    }
    return {};
}

namespace {

// Opens an entry of `folder` (AT_FDCWD: a path) without following a link, narrows its mode and, for a
// folder, its entries' modes. Depth is bounded so a deep tree cannot exhaust the stack.
void makePrivateAt(int folder, const char* name, int depth) {
    FileDescriptor fd(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) return;  // a link, or not ours to open: left as it is
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return;
    if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)) return;
    if ((info.st_mode & 077) != 0) (void)::fchmod(fd.get(), info.st_mode & 07700);  // best effort, see Files.h
    if (!S_ISDIR(info.st_mode) || depth >= 64) return;
    const int listing = ::dup(fd.get());
    if (listing < 0) return;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return;
    }
    while (dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        if (entry->d_type != DT_DIR && entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) continue;
        makePrivateAt(fd.get(), entry->d_name, depth + 1);
    }
    ::closedir(dir);
}

}  // namespace

void Files::makePrivate(const std::string& path) { makePrivateAt(AT_FDCWD, path.c_str(), 0); }

std::expected<void, Error> Files::remove(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return {};
        return std::unexpected(posixError(errno, path));
    }
    if (!S_ISDIR(info.st_mode)) {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) return std::unexpected(posixError(errno, path));
        return {};
    }
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    if (ec) return std::unexpected(posixError(ec.value(), path));
    return {};
}

std::expected<std::vector<std::string>, Error> Files::list(const std::string& directory) {
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) return std::unexpected(posixError(errno, directory));
    std::vector<std::string> names;
    errno = 0;
    while (dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        names.emplace_back(entry->d_name);
    }
    int code = errno;
    ::closedir(dir);
    if (code != 0) return std::unexpected(posixError(code, directory));
    std::sort(names.begin(), names.end());
    return names;
}

std::expected<std::uint64_t, Error> Files::size(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::unexpected(posixError(errno, path));
    return static_cast<std::uint64_t>(info.st_size);
}

std::expected<void, Error> Files::setXattr(const std::string& path, std::string_view name, const Data& value) {
    if (::setxattr(path.c_str(), attributeName(name).c_str(), value.bytes(), value.length(), 0) != 0)
        return std::unexpected(posixError(errno, path));
    return {};
}

std::expected<Data, Error> Files::getXattr(const std::string& path, std::string_view name) {
    std::string attribute = attributeName(name);
    for (;;) {
        ssize_t length = ::getxattr(path.c_str(), attribute.c_str(), nullptr, 0);
        if (length < 0) return std::unexpected(posixError(errno, path));
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
        ssize_t got = ::getxattr(path.c_str(), attribute.c_str(), bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.resize(static_cast<std::size_t>(got));
            return Data(std::move(bytes));
        }
        if (errno != ERANGE) return std::unexpected(posixError(errno, path));
        // The attribute grew between the two calls: ask again.
    }
}

std::expected<void, Error> Files::removeXattr(const std::string& path, std::string_view name) {
    if (::removexattr(path.c_str(), attributeName(name).c_str()) != 0) return std::unexpected(posixError(errno, path));
    return {};
}

std::string Files::insideRelativePath(std::string_view name) {
    std::string out;
    for (std::string_view part : split(name, '/')) {
        if (part.empty() || part == "." || part == "..") continue;
        if (!out.empty()) out += '/';
        out += part;
    }
    return out;
}

std::optional<std::string> Files::pathInside(const std::string& folder, std::string_view name) {
    if (name.find('\0') != std::string_view::npos || !staysInside(name) || insideRelativePath(name).empty())
        return std::nullopt;
    return folder + "/" + std::string(name);
}

bool Files::staysInside(std::string_view relative) {
    if (!relative.empty() && relative.front() == '/') return false;
    for (std::size_t start = 0; start <= relative.size();) {
        std::size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        if (relative.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace base
