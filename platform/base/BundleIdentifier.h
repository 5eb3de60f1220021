#pragma once

#include <string_view>

#include "base/Ascii.h"

namespace base {

// A bundle or group identifier that is safe as one file name: 1 to 200 ASCII letters, digits, '.', '-'
// and '_', not starting with '.' (so never "." or "..", nor a hidden file).
constexpr bool isSafeBundleIdentifier(std::string_view id) {
    if (id.empty() || id.size() > 200 || id[0] == '.') return false;
    for (char c : id)
        if (!isAsciiAlnum(c) && c != '.' && c != '-' && c != '_') return false;
    return true;
}

}  // namespace base
