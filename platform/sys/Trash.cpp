/*
 * Moves items into the trash folder, pairing each with an info file. Both entry points make the
 * path absolute, ensure the folders exist, claim a name through reserve() and then move with
 * trashNamed(). The info file is created before the move and acts as the claim on the name, so two
 * callers cannot take the same one; if the move fails, it is deleted again and the name is free.
 */
#include "sys/Trash.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "base/Clock.h"
#include "base/DateFormatter.h"
#include "base/FileDescriptor.h"
#include "base/Files.h"
#include "base/Paths.h"


namespace sys {

namespace {

std::string trashRoot() { return base::Paths::applicationSupport() + "/Trash"; }

std::string deletionDate() {
    base::DateFormatter formatter("yyyy-MM-dd'T'HH:mm:ss", base::Locale("en_US_POSIX"), base::TimeZone::systemTimeZone());
    return formatter.stringFromDate(base::Clock::now());
}

// Percent-encodes byte by byte and keeps slashes: a space becomes %20, and a two-byte é becomes
// %C3%A9. The unsigned loop variable keeps c >> 4 within 0 to 15 for bytes above 127.
std::string escapedPath(const std::string& path) {
    std::string out;
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') out += static_cast<char>(c);
        else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Reserves the name by creating its info file exclusively; false when taken.
std::expected<bool, base::Error> reserve(const std::string& name, const std::string& original) {
    const std::string info = trashRoot() + "/info/" + name + ".trashinfo";
    // An item may sit in files without an info file, so this is checked as well as the exclusive
    // create below.
    if (base::Files::exists(trashRoot() + "/files/" + name)) return false;
    const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return false;
        return std::unexpected(base::Files::posixError(errno, info));
    }
    const std::string text = "[Trash Info]\nPath=" + escapedPath(original) + "\nDeletionDate=" + deletionDate() + "\n";
    const bool written = base::writeAll(fd, text.data(), text.size());
    ::close(fd);
    // A half-written info file would keep the name taken, so it is removed.
    if (!written) {
        ::unlink(info.c_str());
        return std::unexpected(base::Files::posixError(EIO, info));
    }
    return true;
}

std::expected<void, base::Error> moveInto(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    // Only a move between file systems falls through to copying; other errors, such as EEXIST for
    // a taken target, are returned with the item untouched.
    if (errno != EXDEV) return std::unexpected(base::Files::posixError(errno, from));
    std::error_code ec;
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks, ec);
    // A failed copy removes the partial target and leaves the source; the source is deleted only
    // after the copy reported no error.
    if (ec) {
        std::filesystem::remove_all(to, ec);
        return std::unexpected(base::Files::posixError(EXDEV, from));
    }
    std::filesystem::remove_all(from, ec);
    return {};
}

std::expected<std::string, base::Error> trashNamed(const std::string& path, const std::string& name) {
    const std::string target = trashRoot() + "/files/" + name;
    if (auto moved = moveInto(path, target); !moved) {
        ::unlink((trashRoot() + "/info/" + name + ".trashinfo").c_str());
        return std::unexpected(moved.error());
    }
    return target;
}

std::expected<std::string, base::Error> absolute(const std::string& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as existing and can be
    // trashed itself.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
        return std::unexpected(base::Files::posixError(ENOENT, path));
    return std::filesystem::absolute(path, ec).lexically_normal().string();
}

}  // namespace

std::string Trash::filesDirectory() {
    for (const char* sub : {"/files", "/info"})
        if (!base::Files::createDirectory(trashRoot() + sub, true, 0700)) return {};
    return trashRoot() + "/files";
}

std::expected<std::string, base::Error> Trash::trashItem(const std::string& path) {
    auto original = absolute(path);
    if (!original) return std::unexpected(original.error());
    if (filesDirectory().empty()) return std::unexpected(base::Files::posixError(EACCES, trashRoot()));
    const std::filesystem::path p(*original);
    const std::string stem = p.stem().string(), extension = p.extension().string();
    for (int n = 1; n < 10000; ++n) {
        // archive.tar.gz is tried as it is, then as archive.tar.2.gz, since only the last
        // extension is split off; .profile has none and becomes .profile.2.
        const std::string name = n == 1 ? p.filename().string() : stem + "." + std::to_string(n) + extension;
        auto reserved = reserve(name, *original);
        if (!reserved) return std::unexpected(reserved.error());
        if (*reserved) return trashNamed(*original, name);
    }
    return std::unexpected(base::Files::posixError(EEXIST, path));
}

std::expected<std::string, base::Error> Trash::trashItemAs(const std::string& path, const std::string& name) {
    auto original = absolute(path);
    if (!original) return std::unexpected(original.error());
    // A slash in the name would make it a path below or outside the two folders, so it is refused
    // before anything is created.
    if (!base::Files::staysInside(name) || name.find('/') != std::string::npos)
        return std::unexpected(base::Files::posixError(EINVAL, name));
    if (filesDirectory().empty()) return std::unexpected(base::Files::posixError(EACCES, trashRoot()));
    auto reserved = reserve(name, *original);
    if (!reserved) return std::unexpected(reserved.error());
    if (!*reserved) return std::unexpected(base::Files::posixError(EEXIST, trashRoot() + "/files/" + name));
    return trashNamed(*original, name);
}

}  // namespace sys
