#pragma once

#include <optional>

#include "base/Decimal.h"

// None or zero.
bool isNilOrZero(const std::optional<base::Decimal>& number);
// The number, or zero for none.
base::Decimal valueOrZero(const std::optional<base::Decimal>& number);
