#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "AdvancedReports/ZKPAdvancedReportSection.h"
#include "base/Decimal.h"

// A section of an invoice list or summary: its type, its localized title and the balance of its rows
// (none for the paid section).
class ZKPInvoiceReportSection : public ZKPAdvancedReportSection {
public:
    std::string className() const override { return "ZKPInvoiceReportSection"; }
    std::string description() const override;

    // A section of the type with the localized text of the title key (the default text when it has none).
    static std::shared_ptr<ZKPInvoiceReportSection> make(std::uint64_t type, std::string_view titleKey,
                                                         std::string_view defaultTitle, std::optional<base::Decimal> sum);

    std::uint64_t type() const { return type_; }
    void setType(std::uint64_t type) { type_ = type; }
    const std::optional<base::Decimal>& sum() const { return sum_; }
    void setSum(std::optional<base::Decimal> sum) { sum_ = std::move(sum); }

private:
    std::uint64_t type_ = 0;
    std::optional<base::Decimal> sum_;
};
