#pragma once

#include <expected>
#include <string>

#include "base/Error.h"

namespace sys {

// The user's Trash, the desktop's trash folder ($XDG_DATA_HOME/Trash): trashed items go to "files", each
// with a "<name>.trashinfo" in "info" that records where it came from and when.
class Trash {
public:
    // "<Trash>/files"; made when missing. Empty when it cannot be made.
    static std::string filesDirectory();
    // Moves the item into the Trash under its own name, or "<stem>.2<ext>", "<stem>.3<ext>", ... when that
    // is taken; answers where it went. An item on another file system is copied and then removed.
    [[nodiscard]] static std::expected<std::string, base::Error> trashItem(const std::string& path);
    // Moves the item into the Trash under the given name; fails (EEXIST) when the name is taken.
    [[nodiscard]] static std::expected<std::string, base::Error> trashItemAs(const std::string& path, const std::string& name);
};

}  // namespace sys
