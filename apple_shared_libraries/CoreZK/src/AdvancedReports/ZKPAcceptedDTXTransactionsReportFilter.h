#pragma once

#include <memory>
#include <string>

#include "AdvancedReports/ZKPMutableAdvancedReportFilter.h"
#include "base/SequenceChecker.h"

class ZKPDTXAccount;

// The accepted bank-feed transactions report's filter: the base filter and the bank-feed account to list.
class ZKPAcceptedDTXTransactionsReportFilter : public ZKPMutableAdvancedReportFilter {
public:
    ZKPAcceptedDTXTransactionsReportFilter() = default;
    std::string className() const override { return "ZKPAcceptedDTXTransactionsReportFilter"; }

    std::shared_ptr<ZKPDTXAccount> forAccount() const;
    void setForAccount(std::shared_ptr<ZKPDTXAccount> account);

protected:
    std::shared_ptr<ZKPAdvancedReportFilter> newInstance() const override;
    // The base copy and the same account.
    std::shared_ptr<ZKPAdvancedReportFilter> internalCopyWithZone(
        std::shared_ptr<ZKPAdvancedReportFilter> instance) const override;

private:
    mutable base::Mutex accountMutex_;
    std::shared_ptr<ZKPDTXAccount> forAccount_;
};
