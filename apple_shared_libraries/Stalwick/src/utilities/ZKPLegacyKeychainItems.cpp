/*
 * Builds account names from a server URL and an item name, and converts dates to and from the text
 * form of their seconds since 1970.
 */
#include "utilities/ZKPLegacyKeychainItems.h"

#include <charconv>
#include <cmath>

#include "base/Format.h"
#include "base/Strings.h"
#include "utilities/ZKPUtilitiesContext.h"

std::string ZKPLegacyKeychainItems::accountForServer(std::string_view baseUrl, std::string_view name) {
    return base::format("%@%@", baseUrl, name);
}

std::optional<std::string> ZKPLegacyKeychainItems::accountForCurrentServer(std::string_view name) {
    const auto& serverUrl = ZKPUtilitiesContext::shared().serverUrl;
    // The provider itself may be unset, which counts as having no URL.
    const auto server = serverUrl ? serverUrl() : std::nullopt;
    if (!server) return std::nullopt;
    return accountForServer(*server, name);
}

std::string ZKPLegacyKeychainItems::timestampText(const std::optional<base::Date>& date) {
    if (!date) return {};
    return base::format("%f", date->timeIntervalSince1970());
}

std::optional<base::Date> ZKPLegacyKeychainItems::dateFromTimestampText(
    const std::optional<std::string_view>& text) {
    if (!text) return std::nullopt;
    std::string_view rest = base::trimWhiteSpaceAndNewlines(*text);
    // std::from_chars accepts a minus sign but no leading plus.
    if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
    double seconds = 0;
    const auto parsed = std::from_chars(rest.data(), rest.data() + rest.size(), seconds);
    // Text after the number is ignored, so "12.5abc" gives 12.5. Empty text and out-of-range
    // numbers fail with an error code, while "inf" and "nan" parse and are rejected by isfinite.
    if (parsed.ec != std::errc() || !std::isfinite(seconds)) return std::nullopt;
    return base::Date(seconds);
}
