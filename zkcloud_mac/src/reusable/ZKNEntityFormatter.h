#pragma once

#include <optional>
#include <string>

#include "base/Date.h"

class ZKPAddressInterface;

// Display texts of entity values.
class ZKNEntityFormatter {
public:
    ZKNEntityFormatter() = delete;

    // Up to three lines: line 1, line 2, then city, state and zip ("Austin, TX 78701"); a city line that
    // the text already holds is not repeated. Missing parts are left out; blanks and tabs are trimmed from
    // both ends, line breaks are not.
    static std::string formatAddress(const ZKPAddressInterface* address);
    // The medium date style of the current locale, no time ("Jan 5, 2015").
    static std::optional<std::string> formatDate(const std::optional<base::Date>& date);
};
