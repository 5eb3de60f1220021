#pragma once

#include <expected>
#include <string>

#include "base/Error.h"

namespace sys {

inline constexpr std::string_view kDiskImageErrorDomain = "DiskImageErrorDomain";

// Disk images: an image is a tar archive (compressed or not) whose one top-level folder is its volume.
// Attaching unpacks it into the Volumes folder (SystemFolders) under the volume's name; detaching
// removes that folder, unless a process holds a file or its working folder inside it ("busy").
class DiskImages {
public:
    // Answers the mount point ("<Volumes>/<volume name>", or "<name> 1", "<name> 2"... when taken).
    [[nodiscard]] static std::expected<std::string, base::Error> attach(const std::string& imagePath);
    // Only folders directly inside the Volumes folder are volumes. EBUSY ("Resource busy") while in use,
    // ENOENT when nothing is attached there.
    [[nodiscard]] static std::expected<void, base::Error> detach(const std::string& mountPoint);
    static bool isBusy(const std::string& mountPoint);
};

}  // namespace sys
