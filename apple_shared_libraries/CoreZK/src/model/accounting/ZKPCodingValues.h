/*
 * Converts optional fields between the models, their archives and their V3 bodies. Archives store
 * a missing field as a null value, while body values use nullopt, and the decoders turn a null or
 * mismatched value back into none.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Class.h"
#include "base/Coder.h"
#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Value.h"

// Optional fields to and from archive and body values: none is a null value, and a value of another kind
// reads as none.
template <class T>
base::Value zkpOptionalValue(const std::optional<T>& value) {
    return value ? base::Value(*value) : base::Value();
}

// Keeps nullopt instead of a null value, so that setJSONKeyValuePairs can leave the member out.
inline std::optional<base::Value> zkpBodyValue(const std::optional<std::string>& value) {
    return value ? std::optional<base::Value>(*value) : std::nullopt;
}
inline std::optional<base::Value> zkpBodyValue(const std::optional<base::Decimal>& value) {
    return value ? std::optional<base::Value>(*value) : std::nullopt;
}

inline std::optional<std::string> zkpDecodeText(base::Coder& coder, std::string_view key) {
    const base::Value value = coder.decodeObjectOfClass(base::Class::kString, key);
    // The text is copied out because asString points to data tied to the local value, which ends
    // with this call.
    return value.asString() ? std::optional<std::string>(*value.asString()) : std::nullopt;
}

inline std::optional<base::Decimal> zkpDecodeDecimal(base::Coder& coder, std::string_view key) {
    const base::Value value = coder.decodeObjectOfClass(base::Class::kDecimalNumber, key);
    return value.asDecimal() ? std::optional<base::Decimal>(*value.asDecimal()) : std::nullopt;
}

inline std::optional<base::Date> zkpDecodeDate(base::Coder& coder, std::string_view key) {
    return coder.decodeObjectOfClass(base::Class::kDate, key).asDate();
}

inline const char* zkpYesNo(bool flag) { return flag ? "YES" : "NO"; }
