/*
 * Turns a tar archive into a folder under the Volumes folder, and removes it again, with plain
 * file operations. attach unpacks into a hidden scratch folder, checks what came out and renames
 * the one volume folder into place, so a half-unpacked volume never appears under its final name.
 * detach normalizes the path it is given, asks isBusy whether a process uses the folder, and then
 * deletes it. No list of attached volumes is kept: the folders on disk are the whole state.
 */
#include "sys/DiskImages.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/Files.h"
#include "sys/SystemFolders.h"
#include "sys/Task.h"

namespace sys {

namespace {

base::Error imageError(int code, const std::string& message, const std::string& path) {
    base::Dictionary info;
    info.set(std::string(base::kLocalizedDescriptionKey), base::Value(message));
    info.set(std::string(base::kFilePathErrorKey), base::Value(path));
    return base::Error(std::string(kDiskImageErrorDomain), code, std::move(info));
}

std::string volumesFolder() { return SystemFolders::map("/Volumes"); }

// The added slash keeps siblings apart: "/Volumes/Foo 1" starts with "/Volumes/Foo" but is not
// inside it.
bool inside(const std::string& path, const std::string& folder) {
    return path == folder || path.starts_with(folder + "/");
}

}  // namespace

std::expected<std::string, base::Error> DiskImages::attach(const std::string& imagePath) {
    namespace fs = std::filesystem;
    const std::string volumes = volumesFolder();
    if (auto made = base::Files::createDirectory(volumes); !made) return std::unexpected(made.error());
    // Made inside the Volumes folder so that the later rename only moves an entry between
    // neighbouring folders; the leading dot keeps detach from taking it for a volume.
    std::string scratch = volumes + "/.attach-XXXXXX";
    if (!::mkdtemp(scratch.data())) return std::unexpected(base::Files::posixError(errno, scratch));
    auto fail = [&](base::Error error) -> std::expected<std::string, base::Error> {
        (void)base::Files::remove(scratch);  // best effort; the error below is what counts
        return std::unexpected(std::move(error));
    };
    auto unpacked = Task::run("tar", {"-x", "-f", imagePath, "-C", scratch, "--no-same-owner"});
    if (!unpacked) return fail(unpacked.error());
    if (unpacked->status != 0)
        return fail(imageError(EINVAL, "attach failed - not recognized: " + unpacked->standardError, imagePath));
    auto names = base::Files::list(scratch);
    // A dotted name is refused here because detach would not accept it afterwards.
    if (!names || names->size() != 1 || !base::Files::isDirectory(scratch + "/" + names->front()) ||
        names->front().starts_with("."))
        return fail(imageError(EINVAL, "attach failed - no volume in image", imagePath));
    std::string mountPoint = volumes + "/" + names->front();
    // With "Foo" and "Foo 1" taken, n = 1 and then n = 2 are tried, and the result is "Foo 2".
    for (int n = 1; base::Files::exists(mountPoint); ++n) mountPoint = volumes + "/" + names->front() + " " + std::to_string(n);
    std::error_code ec;
    fs::rename(scratch + "/" + names->front(), mountPoint, ec);
    if (ec) return fail(base::Files::posixError(ec.value(), mountPoint));
    (void)base::Files::remove(scratch);  // empty now
    return mountPoint;
}

bool DiskImages::isBusy(const std::string& mountPoint) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Processes may end during the walk, so errors go to error codes instead of exceptions; a link
    // that cannot be read gives an empty path, which matches no mount point.
    for (fs::directory_iterator proc("/proc", ec), end; !ec && proc != end; proc.increment(ec)) {
        const std::string name = proc->path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code e;
        if (inside(fs::read_symlink(proc->path() / "cwd", e).string(), mountPoint)) return true;
        for (fs::directory_iterator fd(proc->path() / "fd", e), fdEnd; !e && fd != fdEnd; fd.increment(e)) {
            std::error_code r;
            if (inside(fs::read_symlink(fd->path(), r).string(), mountPoint)) return true;
        }
    }
    return false;
}

std::expected<void, base::Error> DiskImages::detach(const std::string& mountPoint) {
    namespace fs = std::filesystem;
    // Normalizing turns "/Volumes/A/../B/" into "/Volumes/B/", and the loop drops the final slash;
    // otherwise the parent check below would see "/Volumes/B" as the parent.
    std::string path = fs::path(mountPoint).lexically_normal().string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const std::string volumes = volumesFolder();
    if (fs::path(path).parent_path().string() != volumes || fs::path(path).filename().string().starts_with(".") ||
        !base::Files::isDirectory(path))
        return std::unexpected(imageError(ENOENT, "detach failed - No such file or directory", mountPoint));
    if (isBusy(path)) return std::unexpected(imageError(EBUSY, "detach failed - Resource busy", mountPoint));
    if (auto removed = base::Files::remove(path); !removed) return std::unexpected(removed.error());
    return {};
}

}  // namespace sys
