#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Object.h"

namespace base {
class Class;
}

// Localized names, numbers and model classes of sales transactions and of the report rows that stand for
// them, and the short e-delivery status label of a sales document. Never fails: unknown kinds and objects
// give none, missing status data "".
class ZKLTransactionUtils : public base::Object {
public:
    // Sales-transaction kinds.
    static constexpr std::int64_t kEstimate = 0;
    static constexpr std::int64_t kInvoice = 1;
    static constexpr std::int64_t kSalesReceipt = 2;
    static constexpr std::int64_t kPayment = 3;

    std::string className() const override { return "ZKLTransactionUtils"; }

    static std::optional<std::string> getSalesTransactionName(std::int64_t kind);
    static std::optional<std::string> getSalesTransactionNameFromReportObject(const std::shared_ptr<base::Object>& row);
    static std::optional<std::string> getSalesTransactionNumber(const std::shared_ptr<base::Object>& row);
    // ZKPInvoice, ZKPEstimate, ZKPSalesReceipt or ZKPReceivePayment for the matching report row.
    static const base::Class* getSalesTransactionClass(const std::shared_ptr<base::Object>& row);
    // "(Sent)", "(Viewed)", "(Delivery error)" (localized), or "".
    static std::string updateStatusLabelFor(const std::shared_ptr<base::Object>& transaction);
};
