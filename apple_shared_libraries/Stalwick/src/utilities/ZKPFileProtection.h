#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Value.h"

// The file protection classes of the platform the client was designed for. This platform has none: the
// client's files are private by their modes (0600 in 0700 folders), so each operation has nothing to do.
// It stands below the logger and the other utilities, which both use it.
struct ZKPFileProtection {
    static std::optional<base::Dictionary> defaultDataProtectionAttributes() { return std::nullopt; }
    static std::uint64_t defaultDataProtectionOptions() { return 0; }
    static bool addDefaultDataProtectionForFile(const std::string&) { return true; }
    static bool setDataProtection(std::string_view, const std::string&) { return true; }
    static void assertDataIsProtected(const std::string&) {}
};
