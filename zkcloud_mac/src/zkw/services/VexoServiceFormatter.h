#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"

namespace base {
class DateFormatter;
}

// The one "yyyy-MM-dd" date formatter of the services clients: locale "en_US_POSIX", the default time
// zone. Made on first use under a lock; any thread.
class VexoServiceFormatter {
public:
    static const base::DateFormatter& formatter();
    static std::string stringFromDate(base::Date date);
    // Local midnight of the day; none when the text does not match.
    static std::optional<base::Date> dateFromString(std::string_view text);
};
