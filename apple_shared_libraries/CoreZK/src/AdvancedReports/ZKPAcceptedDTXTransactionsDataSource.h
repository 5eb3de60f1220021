#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "AdvancedReports/ZKPAdvancedReportDataSource.h"

class ZKPDTXAccountReconciliationState;
class ZKPPerformanceTimer;

// The accepted transactions of one review state as a sectioned list, read from the state whenever asked:
// one section per accepted transaction, one row per ledger transaction it was matched to. Without a state
// it lists nothing.
class ZKPAcceptedDTXTransactionsDataSource : public ZKPAdvancedReportDataSource {
public:
    std::string className() const override { return "ZKPAcceptedDTXTransactionsDataSource"; }

    const std::shared_ptr<ZKPDTXAccountReconciliationState>& reconciliationState() const { return state_; }
    void setReconciliationState(std::shared_ptr<ZKPDTXAccountReconciliationState> state) {
        state_ = std::move(state);
    }

    std::uint64_t countAllSections() override;
    std::uint64_t countObjectsInSectionAtIndex(std::uint64_t sectionIndex) override;
    // A ZKPAcceptedDTXTransactionReportSection; null past the end.
    base::Value fetchSectionAtIndex(std::uint64_t sectionIndex) override;
    // A ZKPAcceptedDTXTransactionReportRow; null past the end. The cache is not used.
    base::Value fetchObjectAtIndexPath(const base::IndexPath& indexPath,
                                       TAVRObjectFetchCache& cache) override;

private:
    std::shared_ptr<ZKPDTXAccountReconciliationState> state_;
    std::shared_ptr<ZKPPerformanceTimer> timer_;
};
