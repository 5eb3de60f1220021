/*
 * Carries a transaction's head fields as optionals and its lines as shared pointers.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Object.h"

// A forward declaration is enough for a vector of shared pointers; code that reads a line's
// members must include its header.
class V3TransactionLineDTO;

// A transaction: number, day, currency, notes, status and lines.
class V3TransactionDTO : public base::Object {
public:
    std::optional<std::string> docNumber;
    std::optional<base::Date> txnDate;
    std::optional<std::string> location;
    std::optional<std::string> currencyCode;
    std::optional<base::Decimal> exchangeRate;
    std::optional<std::string> privateNote;
    std::optional<std::string> txnStatus;
    std::vector<std::shared_ptr<V3TransactionLineDTO>> lines;

    std::string description() const override;
    static const base::Class& runtimeClass;
};
