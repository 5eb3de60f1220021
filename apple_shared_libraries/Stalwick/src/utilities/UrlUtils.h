#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Value.h"

// URL decoding and query parsing shared by the bridge dispatcher and the web container's policy code.
class UrlUtils {
public:
    // Percent escapes replaced by their bytes, read as UTF-8; a plus sign stays a plus sign. Absent for a
    // malformed escape or bytes that are not UTF-8.
    [[nodiscard]] static std::optional<std::string> urlDecode(std::string_view text);

    // The decoded key/value pairs of a query ("a=1&b=&c"): "key=" and a bare "key" map to the empty string,
    // parts that are empty, begin with "=", hold more than one "=" or do not decode are skipped, and a
    // repeated key keeps its last value. With `lowercaseKeys` keys are lower-cased (ASCII letters).
    static base::Dictionary parseUrlQueryParameters(std::string_view query, bool lowercaseKeys = false);
};
