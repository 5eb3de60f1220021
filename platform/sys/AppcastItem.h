#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Data.h"
#include "base/Error.h"

namespace sys {

inline constexpr std::string_view kUpdaterErrorDomain = "UpdaterErrorDomain";

// One release in an appcast feed (an RSS channel whose items carry the update's archive as enclosure):
//   <item><title/><description/><link/><releaseNotesLink/>
//         <enclosure url="https://..." length="..." version="3.1.13" displayVersion="3.1.13"/></item>
// "version" is the build version that updates compare; "displayVersion" is shown (the version when absent).
class AppcastItem {
public:
    std::string title;
    std::string versionString;
    std::string displayVersionString;
    std::string itemDescription;
    std::optional<std::string> releaseNotesURL;
    std::optional<std::string> fileURL;  // none: an informational item
    std::optional<std::string> infoURL;
    std::int64_t contentLength = 0;

    bool isInformationOnly() const { return !fileURL.has_value(); }

    // The items of a feed document, in document order; items without a version are left out. External
    // entities and network access are never resolved.
    [[nodiscard]] static std::expected<std::vector<AppcastItem>, base::Error> parseAppcast(const base::Data& data);
    // The newest item (numeric version comparison) whose version is newer than hostVersion, or none.
    static std::optional<AppcastItem> bestValidUpdate(const std::vector<AppcastItem>& items, std::string_view hostVersion);
};

}  // namespace sys
