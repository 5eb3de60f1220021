#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Data.h"
#include "base/Error.h"

namespace base {

// Domain of errors that carry an errno value as their code.
inline constexpr std::string_view kPOSIXErrorDomain = "POSIXErrorDomain";
// User-info key naming the file an error is about.
inline constexpr std::string_view kFilePathErrorKey = "NSFilePath";

// File-system operations. Failures are POSIX errors (errno as code, the path in the user info).
class Files {
public:
    [[nodiscard]] static std::expected<Data, Error> readFile(const std::string& path);
    // Writes a temporary file in the same folder, syncs it, renames it over `path` and syncs the folder.
    // On failure the old file stays whole and the temporary file is removed. Temporary files of the same
    // target left by a process that died mid-write are removed first; those of live writers stay. The new file takes `mode`
    // when given, else the old file's permissions, else 0644 less the umask. A symbolic link at `path`
    // is replaced by the file; what it pointed to is left alone. A file in the application's own folders
    // (Paths::isInsideApplicationFolders) is the user's alone: 0600 unless `mode` is given, and never with
    // the group's or others' bits.
    [[nodiscard]] static std::expected<void, Error> writeAtomically(const std::string& path, const Data& data,
                                                std::optional<unsigned> mode = std::nullopt);

    static bool exists(const std::string& path);
    // A relative path that cannot leave the folder it is joined to: not absolute, no ".." component.
    static bool staysInside(std::string_view relative);
    // The name made into such a path: leading "/", empty, "." and ".." components are left out, so
    // "/a.txt" gives "a.txt" and "../x/../y" gives "x/y".
    static std::string insideRelativePath(std::string_view name);
    // "<folder>/<name>" when the name passes staysInside, names something below the folder (not empty,
    // not only "." components) and holds no NUL byte; none otherwise.
    static std::optional<std::string> pathInside(const std::string& folder, std::string_view name);
    static bool isDirectory(const std::string& path);
    // With intermediates, missing parents are made and an existing folder is no error. A folder made in
    // the application's own folders takes `mode` without the group's and others' bits (0700).
    [[nodiscard]] static std::expected<void, Error> createDirectory(const std::string& path, bool withIntermediates = true,
                                                unsigned mode = 0755);
    // Takes the group's and others' bits from a file, or from a folder and everything below it; links are
    // neither followed nor changed. Best effort: what cannot be opened or changed is left as it is.
    static void makePrivate(const std::string& path);
    // Removes a file, or a folder with everything in it. A missing path is no error.
    [[nodiscard]] static std::expected<void, Error> remove(const std::string& path);
    // Names of the folder's entries (no "." or ".."), sorted.
    [[nodiscard]] static std::expected<std::vector<std::string>, Error> list(const std::string& directory);
    [[nodiscard]] static std::expected<std::uint64_t, Error> size(const std::string& path);

    // Extended attributes in the user namespace: "name" is stored as "user.name".
    [[nodiscard]] static std::expected<void, Error> setXattr(const std::string& path, std::string_view name, const Data& value);
    [[nodiscard]] static std::expected<Data, Error> getXattr(const std::string& path, std::string_view name);
    [[nodiscard]] static std::expected<void, Error> removeXattr(const std::string& path, std::string_view name);

    // A POSIX error for `code` (an errno value) about `path`.
    [[nodiscard]] static Error posixError(int code, const std::string& path);
};

}  // namespace base
