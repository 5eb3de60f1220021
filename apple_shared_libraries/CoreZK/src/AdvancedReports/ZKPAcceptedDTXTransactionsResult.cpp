/*
 * Gives the accepted transactions result its copy hooks: a new empty instance, and a shallow copy
 * that shares the transaction objects when the source is of this class.
 */
#include "AdvancedReports/ZKPAcceptedDTXTransactionsResult.h"

std::shared_ptr<ZKPAdvancedReportResult> ZKPAcceptedDTXTransactionsResult::newInstance() const {
    return std::make_shared<ZKPAcceptedDTXTransactionsResult>();
}

void ZKPAcceptedDTXTransactionsResult::shallowImmutableCopyValueFrom(const ZKPAdvancedReportResult& other) {
    ZKPAdvancedReportResultGroupedArray::shallowImmutableCopyValueFrom(other);
    if (auto source = dynamic_cast<const ZKPAcceptedDTXTransactionsResult*>(&other))
        acceptedTransactions_ = source->acceptedTransactions_;
}
