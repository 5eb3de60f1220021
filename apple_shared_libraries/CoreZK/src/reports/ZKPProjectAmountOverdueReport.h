#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Decimal.h"
#include "reports/ZKPTransactionSummaryReport.h"

class ZKPProject;

// The overdue balance of one project: its linked V3 invoices with a positive balance, not pending, due
// before today.
class ZKPProjectAmountOverdueReport : public ZKPTransactionSummaryReport {
public:
    using ZKPTransactionSummaryReport::ZKPTransactionSummaryReport;

    std::string className() const override { return "ZKPProjectAmountOverdueReport"; }
    static const base::Class& runtimeClass;

    void generateForProject(const ZKPProject& project);
    // Runs the (empty) generation and tells the delegate for a change of invoices only.
    void entitiesCacheUpdated(const std::shared_ptr<ZKPUpdatedEntitiesList>& list) override;

    // None when no invoice matches.
    const std::optional<base::Decimal>& totalAmountOverdue() const { return totalAmountOverdue_; }

private:
    std::optional<base::Decimal> totalAmountOverdue_;
};
