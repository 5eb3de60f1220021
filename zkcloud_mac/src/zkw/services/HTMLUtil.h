#pragma once

#include <string>
#include <string_view>

#include "base/Value.h"

// The HTML entities the services platform writes into its texts.
class HTMLUtil {
public:
    // In this order: "&amp;" to "&", "&lt;" to "<", "&gt;" to ">", "&quot;" to '"', "&#x27;" to "'",
    // "&#x2F;" to "/".
    static std::string unescapeString(std::string_view text);
    // The value with every string inside it (array elements, dictionary values) unescaped once; keys and
    // other values unchanged.
    static base::Value unescapeStringValues(const base::Value& value);
};
