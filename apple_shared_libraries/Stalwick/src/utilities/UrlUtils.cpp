#include "utilities/UrlUtils.h"

#include "base/Ascii.h"
#include "base/PercentEncoding.h"

std::optional<std::string> UrlUtils::urlDecode(std::string_view text) { return base::percentDecode(text); }

base::Dictionary UrlUtils::parseUrlQueryParameters(std::string_view query, bool lowercaseKeys) {
    base::Dictionary parameters;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (part.empty()) continue;

        const std::size_t eq = part.find('=');
        if (eq == 0) continue;
        const std::string_view rawKey = part.substr(0, eq);
        std::string_view rawValue;
        if (eq != std::string_view::npos) {
            rawValue = part.substr(eq + 1);
            if (rawValue.find('=') != std::string_view::npos) continue;
        }
        auto key = urlDecode(rawKey);
        auto value = urlDecode(rawValue);
        if (!key || !value) continue;
        if (lowercaseKeys) *key = base::asciiLowercased(*key);
        parameters.set(std::move(*key), std::move(*value));
    }
    return parameters;
}
