#pragma once

#include <expected>

#include "error_handling/ZKPError.h"

// The answer of an entity's or a validator's check: nothing on success, else the error whose code names the
// first rule that failed.
using ZKPValidationResult = std::expected<void, ZKPError>;

inline ZKPValidationResult zkpValidationFailure(std::int64_t code) { return std::unexpected(ZKPError(code)); }
