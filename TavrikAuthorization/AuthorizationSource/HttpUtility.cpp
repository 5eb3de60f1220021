#include "HttpUtility.h"

#include <algorithm>

#include "base/PercentEncoding.h"

std::string HttpUtility::escapeDataString(std::string_view text) {
    return base::percentEncode(text, base::AllowedCharacters::unreserved());
}

std::optional<std::string> HttpUtility::unescapeDataString(std::string_view text) {
    std::string plusAsSpace(text);
    std::replace(plusAsSpace.begin(), plusAsSpace.end(), '+', ' ');
    return base::percentDecode(plusAsSpace);
}

base::Dictionary HttpUtility::parseQueryString(std::string_view query) {
    base::Dictionary result;
    std::size_t start = 0;
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        const std::string_view piece = query.substr(start, end - start);
        start = end + 1;

        const std::size_t equals = piece.find('=');
        if (equals == std::string_view::npos) continue;
        const std::size_t second = piece.find('=', equals + 1);
        const std::string_view namePart = piece.substr(0, equals);
        const std::string_view valuePart =
            piece.substr(equals + 1, second == std::string_view::npos ? std::string_view::npos : second - equals - 1);

        auto name = unescapeDataString(namePart);
        if (!name) continue;
        auto value = unescapeDataString(valuePart);
        if (value) {
            result.set(std::move(*name), std::move(*value));
        } else {
            result.remove(*name);
        }
    }
    return result;
}
