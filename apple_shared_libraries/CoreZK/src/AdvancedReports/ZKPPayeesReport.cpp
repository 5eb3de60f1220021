/*
 * Assembles the lists of payees from vendor and customer lists that two other reports calculate,
 * and reads no rows itself. A request for one of its keys asks upstream for the one or three lists
 * that key needs, and the reply goes on to continueCalculationForResultWithKey. A vendors or
 * customers list is passed through unchanged; the combined list is a data source over all three,
 * set up on the database queue. Changes travel along the same links: a new filter is handed up to
 * the other reports, and an expired upstream list expires the keys that depend on it.
 */
#include "AdvancedReports/ZKPPayeesReport.h"

#include <vector>

#include "AdvancedReports/ZKPAdvancedReportResultGroupedArray.h"
#include "AdvancedReports/ZKPCustomersReport.h"
#include "AdvancedReports/ZKPPayeesReportAllPayeesDataSource.h"
#include "AdvancedReports/ZKPPayeesReportResult.h"
#include "AdvancedReports/ZKPVendorsReport.h"
#include "base/BlockOperation.h"
#include "base/ClassBuilder.h"
#include "utilities/TAVRGroupedArray/TAVRSparseGroupedArray.h"

namespace {

const base::Class& kClass =
    base::ClassBuilder<ZKPPayeesReport, ZKPAdvancedReport>::lazy("ZKPPayeesReport", [](auto&) {});

bool isPayeesKey(std::string_view key) {
    return key == kPayeesReportAllPayeesKey || key == kPayeesReportVendorsKey || key == kPayeesReportCustomersKey;
}

// The upstream keys, in the order they are registered and handed the filter.
const std::vector<std::string>& upstreamKeys() {
    static const std::vector<std::string>* const keys = new std::vector<std::string>{
        std::string(kTopVendorsWithCompanyNamesFlatListKey), std::string(kVendorsWithCompanyNamesFlatListKey),
        std::string(kCustomerFlatHierarchicallySortedListKey), std::string(kVendorsWithCompanyNamesListKey),
        std::string(kCustomerAlphabeticalListKey)};
    return *keys;
}

// A key without a result, a result of another type and a result without a list all come out as
// null, which hasRows counts as having no rows.
std::shared_ptr<TAVRGroupedArray> groupedArrayOf(const UpstreamResultRequestInfo::ResultsByKey& results,
                                                 std::string_view key) {
    auto found = results.find(std::string(key));
    if (found == results.end()) return nullptr;
    auto value = std::dynamic_pointer_cast<ZKPAdvancedReportResultGroupedArray>(found->second);
    return value ? value->groupedArray() : nullptr;
}

bool hasRows(const std::shared_ptr<TAVRGroupedArray>& list) { return list && list->countAllObjects() > 0; }

}  // namespace

const ZKPAdvancedReport::ResultKeySet& ZKPPayeesReport::allResultKeys() const {
    static const ResultKeySet* const keys = new ResultKeySet{
        std::string(kPayeesReportAllPayeesKey), std::string(kPayeesReportVendorsKey),
        std::string(kPayeesReportCustomersKey)};
    return *keys;
}

ZKPAdvancedReportResultKlass ZKPPayeesReport::reportResultKlass() const {
    return [] { return std::make_shared<ZKPPayeesReportResult>(); };
}

// A missing or unknown key has no result value, so the keys accepted here must match those in
// allResultKeys.
std::shared_ptr<ZKPAdvancedReportResult> ZKPPayeesReport::newResultValueForKey(
    std::optional<std::string_view> key) const {
    if (!key || !isPayeesKey(*key)) return nullptr;
    return std::make_shared<ZKPPayeesReportResult>();
}

void ZKPPayeesReport::setupUpstreamReports() {
    const base::Class* vendors = base::Class::named("ZKPVendorsReport");
    const base::Class* customers = base::Class::named("ZKPCustomersReport");
    // Unless both classes are found by name, nothing is registered, not even the keys of the one
    // that was found.
    if (!vendors || !customers) return;
    const std::string cacheKey = className();
    registerForUpstreamReportResultKey(std::string(kTopVendorsWithCompanyNamesFlatListKey), *vendors, cacheKey, nullptr);
    registerForUpstreamReportResultKey(std::string(kVendorsWithCompanyNamesFlatListKey), *vendors, cacheKey, nullptr);
    registerForUpstreamReportResultKey(std::string(kCustomerFlatHierarchicallySortedListKey), *customers, cacheKey,
                                       nullptr);
    registerForUpstreamReportResultKey(std::string(kVendorsWithCompanyNamesListKey), *vendors, cacheKey, nullptr);
    registerForUpstreamReportResultKey(std::string(kCustomerAlphabeticalListKey), *customers, cacheKey, nullptr);
}

// Nothing here applies the filter to rows, so a change takes effect only through the upstream
// reports. This report's own results are expired first, then the filter is passed on for all five
// upstream keys.
void ZKPPayeesReport::filterChangedFrom(const std::shared_ptr<ZKPAdvancedReportFilter>& previous) {
    if (!currentFilterDiffersFrom(previous)) return;
    reportResultExpiredForKey(std::nullopt);
    updateFilterOnUpstreamReportsForKeys(currentFilter(), upstreamKeys());
}

// Stale data reaches this report by another way: upstreamResultExpiredOnReport is told when a
// vendor or customer list has expired.
void ZKPPayeesReport::memoryCacheMayBeStale(const base::Notification&) {}

void ZKPPayeesReport::upstreamResultExpiredOnReport(const std::shared_ptr<ZKPAdvancedReport>&, const std::string& key) {
    // The top vendors appear only in the combined list, so the vendors key keeps its result when
    // they expire.
    if (key == kTopVendorsWithCompanyNamesFlatListKey) {
        reportResultExpiredForKey(std::string(kPayeesReportAllPayeesKey));
    } else if (key == kVendorsWithCompanyNamesFlatListKey || key == kVendorsWithCompanyNamesListKey) {
        reportResultExpiredForKey(std::string(kPayeesReportAllPayeesKey));
        reportResultExpiredForKey(std::string(kPayeesReportVendorsKey));
    } else if (key == kCustomerFlatHierarchicallySortedListKey || key == kCustomerAlphabeticalListKey) {
        reportResultExpiredForKey(std::string(kPayeesReportAllPayeesKey));
        reportResultExpiredForKey(std::string(kPayeesReportCustomersKey));
    }
}

void ZKPPayeesReport::beginCalculationForResultWithKey(const std::string& key) {
    reportProcessingDidBeginForKey(key);
    std::vector<std::string> keys;
    if (key == kPayeesReportAllPayeesKey)
        keys = {std::string(kTopVendorsWithCompanyNamesFlatListKey), std::string(kVendorsWithCompanyNamesFlatListKey),
                std::string(kCustomerFlatHierarchicallySortedListKey)};
    else if (key == kPayeesReportVendorsKey)
        keys = {std::string(kVendorsWithCompanyNamesListKey)};
    else if (key == kPayeesReportCustomersKey)
        keys = {std::string(kCustomerAlphabeticalListKey)};
    else {
        // The start of processing has already been reported, so an unknown key must be reported as
        // canceled, or it would be left as still in progress.
        reportProcessingCanceledForKey(key);
        return;
    }
    // The request may still be waiting when the report is released. A weak pointer lets the report
    // go in the meantime; the reply then finds nothing to lock and is dropped.
    std::weak_ptr<ZKPPayeesReport> weakSelf = std::static_pointer_cast<ZKPPayeesReport>(shared_from_this());
    requestUpstreamResultsWithKeys(
        std::move(keys), key, true,
        [weakSelf](const std::string& downstreamKey, const UpstreamResultRequestInfo::ResultsByKey& results) {
            auto self = weakSelf.lock();
            if (!self) return;
            if (downstreamKey == kPayeesReportAllPayeesKey)
                self->continueCalculationForResultWithKey(
                    downstreamKey, groupedArrayOf(results, kTopVendorsWithCompanyNamesFlatListKey),
                    groupedArrayOf(results, kVendorsWithCompanyNamesFlatListKey),
                    groupedArrayOf(results, kCustomerFlatHierarchicallySortedListKey));
            else if (downstreamKey == kPayeesReportVendorsKey)
                self->continueCalculationForResultWithKey(downstreamKey, nullptr,
                                                          groupedArrayOf(results, kVendorsWithCompanyNamesListKey),
                                                          nullptr);
            else
                self->continueCalculationForResultWithKey(downstreamKey, nullptr, nullptr,
                                                          groupedArrayOf(results, kCustomerAlphabeticalListKey));
        });
}

// Lists that the key does not use arrive as null, and one it does use may be null too when
// upstream gave none.
void ZKPPayeesReport::continueCalculationForResultWithKey(const std::string& key,
                                                          std::shared_ptr<TAVRGroupedArray> topVendors,
                                                          std::shared_ptr<TAVRGroupedArray> allVendors,
                                                          std::shared_ptr<TAVRGroupedArray> allCustomers) {
    // The outer block refers to `this` and `key` directly and is only called before this method
    // returns. The inner block owns its list, so it does not depend on the locals here.
    const auto handOn = [this, &key](std::shared_ptr<TAVRGroupedArray> list) {
        reportProcessingDidFinishForKey(key, [list = std::move(list)](const std::shared_ptr<ZKPAdvancedReportResult>& value) {
            if (auto result = std::dynamic_pointer_cast<ZKPPayeesReportResult>(value)) result->setGroupedArray(list);
        });
    };
    // These two keys finish at once without a queued operation, since the upstream list is already
    // in its final shape.
    if (key == kPayeesReportVendorsKey) return handOn(std::move(allVendors));
    if (key == kPayeesReportCustomersKey) return handOn(std::move(allCustomers));
    if (key != kPayeesReportAllPayeesKey) return;
    // The queued block leaves its data source in this holder for the block that fills in the
    // result. If the operation is cancelled first, the holder stays null and the calculation
    // returns false.
    auto outcome = std::make_shared<std::shared_ptr<ZKPPayeesReportAllPayeesDataSource>>();
    calculateOnDatabaseQueue(
        key,
        [topVendors, allVendors, allCustomers, outcome](base::Operation& running) {
            if (running.isCancelled()) return false;
            auto dataSource = std::make_shared<ZKPPayeesReportAllPayeesDataSource>();
            dataSource->setTopVendors(topVendors);
            dataSource->setVendors(allVendors);
            dataSource->setCustomers(allCustomers);
            // The data source gets all three lists, but only those with rows get a section, in the
            // order of these tests. With no top vendors, 12 vendors and 3 customers, the sections
            // are vendors, then customers; with no rows at all there are none.
            std::vector<std::int64_t> types;
            if (hasRows(topVendors)) types.push_back(ZKPPayeesReportAllPayeesDataSource::kTopVendorsSection);
            if (hasRows(allVendors)) types.push_back(ZKPPayeesReportAllPayeesDataSource::kVendorsSection);
            if (hasRows(allCustomers)) types.push_back(ZKPPayeesReportAllPayeesDataSource::kCustomersSection);
            dataSource->setSectionTypes(std::move(types));
            *outcome = std::move(dataSource);
            return *outcome != nullptr;
        },
        [outcome](const std::shared_ptr<ZKPAdvancedReportResult>& value) {
            if (auto result = std::dynamic_pointer_cast<ZKPPayeesReportResult>(value))
                result->setGroupedArray(TAVRSparseGroupedArray::groupedArrayWithDataSource(*outcome));
        });
}

void ZKPPayeesReport::cancelCalculationForResultWithKey(std::optional<std::string> key) {
    cancelFiledOperations(key, /*filedKeysOnly=*/true);
}
