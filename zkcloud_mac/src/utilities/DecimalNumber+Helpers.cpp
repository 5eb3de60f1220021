#include "utilities/DecimalNumber+Helpers.h"

bool isNilOrZero(const std::optional<base::Decimal>& number) {
    return !number || *number == base::Decimal();
}

base::Decimal valueOrZero(const std::optional<base::Decimal>& number) {
    return number.value_or(base::Decimal());
}
