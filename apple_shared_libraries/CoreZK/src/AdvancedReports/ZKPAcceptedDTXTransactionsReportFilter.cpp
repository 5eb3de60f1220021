/*
 * Keeps the bank-feed account of the filter under a mutex of its own and carries it into copies.
 * The account object itself is shared between a filter and its copy.
 */
#include "AdvancedReports/ZKPAcceptedDTXTransactionsReportFilter.h"

#include <mutex>

#include "model/accounting/dtx/ZKPDTXAccount.h"

std::shared_ptr<ZKPDTXAccount> ZKPAcceptedDTXTransactionsReportFilter::forAccount() const {
    std::lock_guard lock(accountMutex_);
    return forAccount_;
}

void ZKPAcceptedDTXTransactionsReportFilter::setForAccount(std::shared_ptr<ZKPDTXAccount> account) {
    std::lock_guard lock(accountMutex_);
    forAccount_ = std::move(account);
}

std::shared_ptr<ZKPAdvancedReportFilter> ZKPAcceptedDTXTransactionsReportFilter::newInstance() const {
    return std::make_shared<ZKPAcceptedDTXTransactionsReportFilter>();
}

std::shared_ptr<ZKPAdvancedReportFilter> ZKPAcceptedDTXTransactionsReportFilter::internalCopyWithZone(
    std::shared_ptr<ZKPAdvancedReportFilter> instance) const {
    auto copy = ZKPMutableAdvancedReportFilter::internalCopyWithZone(std::move(instance));
    // forAccount() has released this filter's lock before setForAccount() takes the copy's, so the
    // two are not held together.
    if (auto filter = std::dynamic_pointer_cast<ZKPAcceptedDTXTransactionsReportFilter>(copy))
        filter->setForAccount(forAccount());
    return copy;
}
