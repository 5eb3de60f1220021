/*
 * Maps an estimates list to sections and rows. A section number picks a type from the cached
 * section types, the type and the counts give a range of rows in the list table, and the object is
 * queried from that range; indexPathOfObject goes the opposite way, from a rowid to a section and
 * row. The counts must be set before the first section query, because the types are built then and
 * a later setter does not rebuild them.
 */
#include "AdvancedReports/ZKPEstimatesReportResultDataSource.h"

#include <algorithm>

#include "AdvancedReports/ZKPEstimateReportObject.h"
#include "AdvancedReports/ZKPEstimateReportSection.h"
#include "AdvancedReports/ZKPEstimatesReport.h"
#include "base/ClassBuilder.h"
#include "config/ZKPAppConfig.h"

namespace {
const base::Class& kClass =
    base::ClassBuilder<ZKPEstimatesReportResultDataSource, ZKPSalesTransactionReportDataSource>(
        "ZKPEstimatesReportResultDataSource");

// A negative count becomes 0; a bare cast to unsigned would turn it into a huge length.
std::uint64_t positive(std::int64_t count) { return static_cast<std::uint64_t>(std::max<std::int64_t>(count, 0)); }

struct Title {
    const char* key;
    const char* value;
};
// Indexed by section type, so the entries must stay in the order of the SectionType values.
constexpr Title kTitles[] = {{"ESTIMATE.ZKW.STATUS.PENDING", "Pending"},
                             {"ESTIMATE.ZKW.STATUS.ACCEPTED", "Accepted"},
                             {"ESTIMATE.ZKW.STATUS.CLOSED", "Closed"},
                             {"ESTIMATE.ZKW.STATUS.REJECTED", "Rejected"}};
}  // namespace

bool ZKPEstimatesReportResultDataSource::isAllList() const { return resultKey() == kAllEstimatesListKey; }

std::int64_t ZKPEstimatesReportResultDataSource::countOfType(std::uint64_t type) const {
    switch (type) {
        case kPending: return pendingCount_;
        case kAccepted: return acceptedCount_;
        case kClosed: return closedCount_;
        case kRejected: return rejectedCount_;
        default: return 0;
    }
}

// Types without estimates are left out, so a section number is a position in this vector and not a
// type: pending 2, accepted 0, closed 1, rejected 0 gives {0, 2}, and section 1 is Closed. The
// reference stays valid after the lock is released because the vector is never replaced once
// built.
const std::vector<std::uint64_t>& ZKPEstimatesReportResultDataSource::sectionTypes() {
    std::lock_guard lock(sectionTypesMutex_);
    if (!sectionTypes_) {
        std::vector<std::uint64_t> types;
        for (std::uint64_t type : {kPending, kAccepted, kClosed, kRejected})
            if (countOfType(type) > 0) types.push_back(type);
        sectionTypes_ = std::move(types);
    }
    return *sectionTypes_;
}

std::optional<std::uint64_t> ZKPEstimatesReportResultDataSource::typeAtSection(std::uint64_t section) {
    const auto& types = sectionTypes();
    if (section >= types.size()) return std::nullopt;
    return types[section];
}

ZKPAdvancedReportDataSource::SectionRange ZKPEstimatesReportResultDataSource::rangeOfType(std::uint64_t type) const {
    // Under a status key the whole table is one section, whatever the type.
    if (!isAllList()) return {0, positive(rowCount_)};
    const std::uint64_t accepted = positive(acceptedCount_), closed = positive(closedCount_),
                        pending = positive(pendingCount_), rejected = positive(rejectedCount_);
    // Each start is the sum of the groups before it in table order. With accepted 3, closed 2,
    // pending 4 and rejected 1, the ranges are accepted {0, 3}, closed {3, 2}, pending {5, 4} and
    // rejected {9, 1}.
    switch (type) {
        case kPending: return {accepted + closed, pending};
        case kAccepted: return {0, accepted};
        case kClosed: return {accepted, closed};
        case kRejected: return {accepted + closed + pending, rejected};
        default: return {0, 0};
    }
}

std::uint64_t ZKPEstimatesReportResultDataSource::countAllSections() { return sectionTypes().size(); }

std::uint64_t ZKPEstimatesReportResultDataSource::countObjectsInSectionAtIndex(std::uint64_t section) {
    const auto type = typeAtSection(section);
    return type ? positive(countOfType(*type)) : 0;
}

base::Value ZKPEstimatesReportResultDataSource::fetchSectionAtIndex(std::uint64_t section) {
    const auto type = typeAtSection(section);
    // The second test keeps the index within kTitles.
    if (!type || *type > kRejected) return {};
    const auto& title = kTitles[*type];
    auto made = std::make_shared<ZKPEstimateReportSection>();
    made->setSectionName(
        ZKPAppConfig::sharedInstance()->localizedStringForKey(std::string(title.key), std::string(title.value), std::nullopt)
            .value_or(title.value));
    return base::Value(std::static_pointer_cast<base::Object>(made));
}

base::Value ZKPEstimatesReportResultDataSource::fetchObjectAtIndexPath(const base::IndexPath& indexPath,
                                                                      TAVRObjectFetchCache& cache) {
    const auto type = typeAtSection(indexPath.section());
    // A section number past the end is queried with an empty range.
    const SectionRange range = type ? rangeOfType(*type) : SectionRange{0, 0};
    return queryForObjectOfClass(ZKPEstimateReportObject::runtimeClass, indexPath, listTableName(), range, &cache);
}

std::optional<base::IndexPath> ZKPEstimatesReportResultDataSource::indexPathOfObject(const base::Value& object) {
    const auto* row = dynamic_cast<const ZKPEstimateReportObject*>(object.objectPointer());
    if (!row) return std::nullopt;
    const auto rowid = firstRowidOfTxnId(listTableName(), row->txnId());
    if (!rowid) return std::nullopt;
    // Rowids start at 1, positions at 0.
    const auto p = static_cast<std::uint64_t>(*rowid - 1);
    const auto& types = sectionTypes();
    if (!isAllList()) {
        if (types.empty() || p >= positive(rowCount_)) return std::nullopt;
        return base::IndexPath{0, p};
    }
    // With the counts 3, 2, 4, 1 above and all four sections present, rowid 7 is position 6,
    // inside pending {5, 4}; Pending is section 0, so the path is {0, 1}. A row beyond the four
    // ranges has another status and gets no path.
    for (std::uint64_t type : {kAccepted, kClosed, kPending, kRejected}) {
        const auto range = rangeOfType(type);
        if (p < range.location || p >= range.location + range.length) continue;
        const auto at = std::find(types.begin(), types.end(), type);
        if (at == types.end()) return std::nullopt;
        return base::IndexPath{static_cast<std::uint64_t>(at - types.begin()), p - range.location};
    }
    return std::nullopt;
}
