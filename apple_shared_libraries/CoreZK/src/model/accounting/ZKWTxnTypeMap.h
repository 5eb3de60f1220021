#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/Class.h"
#include "error_handling/ZKPError.h"

class ZKPTransaction;

// The service's numeric transaction types: their display names and, for the types the model has a class
// for, the full transaction read from the local cache. Class operations only.
class ZKWTxnTypeMap {
public:
    static constexpr std::int64_t kErrorUnsupportedType = 1178;

    ZKWTxnTypeMap() = delete;

    // The localized name of the type (its key and default text, default strings table); the empty text for
    // a type without a name.
    static std::string localizedStringForTransactionType(std::int64_t type);
    // The model class of the type; null for a type without one. The map is made once, on first use.
    static const base::Class* classForTransactionType(std::int64_t type);
    // The full transaction of the type's class (by its V3 entity type) and id from the local cache, errors
    // of that read passing through; a type without a class logs a warning and fails with 1178.
    [[nodiscard]] static std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> getDetailByType(
        std::int64_t type, const std::optional<std::string>& entityId);
};
