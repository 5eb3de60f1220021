#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Value.h"

// Escaping of form and URL values, and query splitting. Stateless; any thread.
class HttpUtility {
public:
    // UTF-8 bytes outside the unreserved characters of RFC 3986 (letters, digits, "-", ".", "_", "~")
    // become "%XX"; a space becomes "%20".
    static std::string escapeDataString(std::string_view text);
    // "+" becomes a space, then escapes become bytes; absent for a malformed escape or bytes that are not
    // UTF-8.
    [[nodiscard]] static std::optional<std::string> unescapeDataString(std::string_view text);
    // "name=value&name=value" to name -> value (texts). A piece without "=" is skipped, a value is cut at
    // a second "=", a later name replaces an earlier one, a value that does not unescape removes its name
    // and a name that does not unescape skips its piece.
    static base::Dictionary parseQueryString(std::string_view query);
};
