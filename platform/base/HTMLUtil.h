#pragma once

#include <string>
#include <string_view>

#include "base/Value.h"

namespace base {

// The character references of HTML that the maker's services write into their texts.
class HTMLUtil {
public:
    // Every named reference of HTML ("&eacute;", "&nbsp;", the older names without ";" such as "&amp" unless
    // a letter, digit or "=" follows) and every numeric one ("&#39;", "&#x2F;", ";" optional) decoded as
    // HTML reads them, in one pass: what a reference makes is not read again ("&amp;lt;" gives "&lt;").
    // An "&" that begins no reference stays.
    static std::string unescapeString(std::string_view text);
    // The value with every string inside it (array elements, dictionary values) unescaped once; keys and
    // other values unchanged.
    static base::Value unescapeStringValues(const base::Value& value);
};

}  // namespace base
