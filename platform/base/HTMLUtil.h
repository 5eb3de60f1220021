#pragma once

#include <string>
#include <string_view>

#include "base/Value.h"

namespace base {

// The HTML entities the maker's services write into their texts.
class HTMLUtil {
public:
    // "&amp;" to "&", "&lt;" to "<", "&gt;" to ">", "&quot;" to '"', "&#x27;" to "'", "&#x2F;" to "/", in one
    // pass: what a replacement makes is not read again ("&amp;lt;" gives "&lt;").
    static std::string unescapeString(std::string_view text);
    // The value with every string inside it (array elements, dictionary values) unescaped once; keys and
    // other values unchanged.
    static base::Value unescapeStringValues(const base::Value& value);
};

}  // namespace base
