#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Decimal.h"
#include "base/Object.h"

// The texts under which amounts are found by the cache's full-text search: an amount formatted with two
// (or up to seven) fraction digits, with and without grouping separators, and for amounts below 1 also with
// a leading zero. The formatting belongs to the cache's formatters; they install their implementation with
// setShared. Until one is installed every amount answers the empty text.
class ZKPSearchableAmounts : public base::Object {
public:
    static std::shared_ptr<ZKPSearchableAmounts> shared();
    static void setShared(std::shared_ptr<ZKPSearchableAmounts> texts);

    // The empty text for no amount.
    static std::string searchableTwoDecimals(const std::optional<base::Decimal>& amount);
    static std::string searchableSevenDecimals(const std::optional<base::Decimal>& amount);

protected:
    virtual std::string twoDecimalsText(const base::Decimal& amount) const = 0;
    virtual std::string sevenDecimalsText(const base::Decimal& amount) const = 0;
};
