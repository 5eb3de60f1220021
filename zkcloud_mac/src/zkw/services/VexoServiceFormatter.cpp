#include "zkw/services/VexoServiceFormatter.h"

#include <memory>

#include "base/DateFormatter.h"
#include "base/Locale.h"
#include "base/TimeZone.h"

const base::DateFormatter& VexoServiceFormatter::formatter() {
    // A function-local static: made once, under the runtime's initialisation lock.
    static const std::unique_ptr<base::DateFormatter> shared = [] {
        return std::make_unique<base::DateFormatter>("yyyy-MM-dd", base::Locale("en_US_POSIX"),
                                                     base::TimeZone::systemTimeZone());
    }();
    return *shared;
}

std::string VexoServiceFormatter::stringFromDate(base::Date date) {
    return formatter().stringFromDate(date);
}

std::optional<base::Date> VexoServiceFormatter::dateFromString(std::string_view text) {
    return formatter().dateFromString(text);
}
