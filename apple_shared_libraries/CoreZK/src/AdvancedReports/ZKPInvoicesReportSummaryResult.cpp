/*
 * Keeps the summary rows beside the grouped array, filled from a summary data source or from
 * another summary result. Every access to the row vector here goes through the locked getter and
 * setter.
 */
#include "AdvancedReports/ZKPInvoicesReportSummaryResult.h"

#include <mutex>

#include "AdvancedReports/ZKPInvoiceReportSummaryResultDataSource.h"
#include "base/ClassBuilder.h"

namespace {
const base::Class& kClass =
    base::ClassBuilder<ZKPInvoicesReportSummaryResult, ZKPInvoicesReportResult>("ZKPInvoicesReportSummaryResult");
}

std::shared_ptr<ZKPAdvancedReportResult> ZKPInvoicesReportSummaryResult::newInstance() const {
    return std::make_shared<ZKPInvoicesReportSummaryResult>();
}

std::vector<std::shared_ptr<base::Object>> ZKPInvoicesReportSummaryResult::allSummaries() const {
    // The vector is copied under the lock, so a caller can iterate its copy while another thread
    // sets new rows; the row objects themselves stay shared.
    std::lock_guard lock(summariesMutex_);
    return allSummaries_;
}

void ZKPInvoicesReportSummaryResult::setAllSummaries(std::vector<std::shared_ptr<base::Object>> summaries) {
    std::lock_guard lock(summariesMutex_);
    allSummaries_ = std::move(summaries);
}

void ZKPInvoicesReportSummaryResult::populateResultValueFrom(
    const std::shared_ptr<TAVRSparseGroupedArrayDataSource>& dataSource) {
    ZKPInvoicesReportResult::populateResultValueFrom(dataSource);
    if (auto summary = std::dynamic_pointer_cast<ZKPInvoiceReportSummaryResultDataSource>(dataSource))
        setAllSummaries(summary->allSummaries());
}

void ZKPInvoicesReportSummaryResult::shallowImmutableCopyValueFrom(const ZKPAdvancedReportResult& other) {
    ZKPInvoicesReportResult::shallowImmutableCopyValueFrom(other);
    // The getter releases the other result's mutex before the setter takes this one, so the two
    // locks are never held together.
    if (const auto* summary = dynamic_cast<const ZKPInvoicesReportSummaryResult*>(&other))
        setAllSummaries(summary->allSummaries());
}
