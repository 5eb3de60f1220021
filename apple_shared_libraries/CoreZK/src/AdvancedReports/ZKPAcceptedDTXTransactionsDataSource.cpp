/*
 * Turns the accepted transactions of a review state into sections and rows on demand. The position
 * in the state's list is the section index, and the position among that transaction's matches is
 * the row index. Sections and rows are made anew at each call, so nothing here has to be refreshed
 * when the state is replaced.
 */
#include "AdvancedReports/ZKPAcceptedDTXTransactionsDataSource.h"

#include "AdvancedReports/ZKPAcceptedDTXTransactionReportRow.h"
#include "AdvancedReports/ZKPAcceptedDTXTransactionReportSection.h"
#include "model/accounting/dtx/ZKPDTXAccountReconciliationState.h"
#include "model/accounting/dtx/ZKPDTXTransaction.h"
#include "utilities/ZKPPerformanceTimer.h"

namespace {
constexpr const char* kMatchStatusAccept = "accept";
}  // namespace

std::uint64_t ZKPAcceptedDTXTransactionsDataSource::countAllSections() {
    return state_ ? state_->acceptedTransactions().size() : 0;
}

std::uint64_t ZKPAcceptedDTXTransactionsDataSource::countObjectsInSectionAtIndex(std::uint64_t sectionIndex) {
    if (!state_ || sectionIndex >= state_->acceptedTransactions().size()) return 0;
    const auto& accepted = state_->acceptedTransactions()[sectionIndex];
    // A null entry still counts as a section, so the indexes after it do not shift; it has no rows
    // and its section value is null.
    return accepted ? accepted->matchedTransactions().size() : 0;
}

base::Value ZKPAcceptedDTXTransactionsDataSource::fetchSectionAtIndex(std::uint64_t sectionIndex) {
    if (!state_ || sectionIndex >= state_->acceptedTransactions().size()) return {};
    const auto& accepted = state_->acceptedTransactions()[sectionIndex];
    if (!accepted) return {};
    auto section = std::make_shared<ZKPAcceptedDTXTransactionReportSection>();
    section->setAcceptedTransaction(accepted);
    section->setDesc(accepted->txnDescription());
    section->setAmount(accepted->openBalance());
    section->setMatchStatus(kMatchStatusAccept);
    return base::Value(std::static_pointer_cast<base::Object>(section));
}

base::Value ZKPAcceptedDTXTransactionsDataSource::fetchObjectAtIndexPath(const base::IndexPath& indexPath,
                                                                         TAVRObjectFetchCache& cache) {
    (void)cache;  // rows are made from the state, nothing is read ahead
    // The path needs a section and a row, in that order. For example, {2, 0} is the first match of
    // the third accepted transaction.
    if (!state_ || indexPath.length() < 2) return {};
    const auto section = indexPath.indexAtPosition(0);
    const auto row = indexPath.indexAtPosition(1);
    if (section >= state_->acceptedTransactions().size()) return {};
    const auto& accepted = state_->acceptedTransactions()[section];
    // The section bound was checked above, and a null entry is rejected before its matches are
    // read.
    if (!accepted || row >= accepted->matchedTransactions().size()) return {};
    auto made = std::make_shared<ZKPAcceptedDTXTransactionReportRow>();
    made->setDtxTransaction(accepted);
    made->setMatchedTransaction(accepted->matchedTransactions()[row]);
    if (!timer_) timer_ = ZKPPerformanceTimer::timer();
    timer_->logLapWithDescription(std::string("End of fetching customer data"), true);
    return base::Value(std::static_pointer_cast<base::Object>(made));
}
