#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AdvancedReports/ZKPMutableAdvancedReportFilter.h"
#include "base/Value.h"

// The purchases report's filter: the base filter, a payee (V3 type and id) and a payment type (0 cash,
// 1 cheque, 2 credit card, any other value: no payment type). Its condition text is made from the fields
// at the first request and kept for the filter's life; a copy makes its own.
class ZKPPurchasesReportFilter : public ZKPMutableAdvancedReportFilter {
public:
    ZKPPurchasesReportFilter() = default;
    std::string className() const override { return "ZKPPurchasesReportFilter"; }

    std::optional<std::string> contactEntityType() const;
    void setContactEntityType(std::optional<std::string> type);
    std::optional<std::string> contactId() const;
    void setContactId(std::optional<std::string> id);
    std::optional<std::int64_t> paidBy() const;
    void setPaidBy(std::optional<std::int64_t> paidBy);

    // "" or conditions each written "AND ... " over purchase_table_v3 columns: the inclusive date range
    // (both dates set), the payee (type and id both set), the payment type (set). The payee's values are
    // parameters, bound from filterArguments after the query's own.
    std::string filterSQL() const;
    std::vector<base::Value> filterArguments() const;

    // The same object; else one of this class with the same payee fields and payment type, and the base
    // comparison.
    bool isEqual(const base::Object& other) const override;
    // The base description, then the payee (both set) and the payment type (set).
    std::string description() const override;

protected:
    std::shared_ptr<ZKPAdvancedReportFilter> newInstance() const override;
    // The base copy and the three fields; the condition text is not copied.
    std::shared_ptr<ZKPAdvancedReportFilter> internalCopyWithZone(
        std::shared_ptr<ZKPAdvancedReportFilter> instance) const override;

private:
    struct Conditions {
        std::string text;
        std::vector<base::Value> arguments;
    };
    const Conditions& conditions() const;

    mutable base::Mutex fieldsMutex_;
    std::optional<std::string> contactEntityType_;
    std::optional<std::string> contactId_;
    std::optional<std::int64_t> paidBy_;
    mutable std::optional<Conditions> conditions_;  // under fieldsMutex_; made once
};
