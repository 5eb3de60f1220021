#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "base/Error.h"
#include "base/Value.h"

// The value for the key as text; "" when the key is absent.
std::string zkwUrlStringForKey(const base::Dictionary& dictionary, std::string_view key);
// A deep copy made by writing the dictionary as a binary property list and reading it back; the error of
// either step when the dictionary holds what a property list cannot.
[[nodiscard]] std::expected<base::Dictionary, base::Error> mutableCopyDeepWithError(const base::Dictionary& dictionary);
