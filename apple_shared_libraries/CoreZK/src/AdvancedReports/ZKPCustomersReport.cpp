#include "AdvancedReports/ZKPCustomersReport.h"

#include "AdvancedReports/ZKPCustomerHierarchyObject.h"
#include "AdvancedReports/ZKPCustomerHierarchyResult.h"
#include "AdvancedReports/ZKPCustomerLocationObject.h"
#include "AdvancedReports/ZKPCustomersReportFilter.h"
#include "AdvancedReports/ZKPCustomersReportListResult.h"
#include "base/BlockOperation.h"
#include "base/ClassBuilder.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "model/accounting/ZKPGeoLocation.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPPerformanceTimer.h"

namespace {

const base::Class& kClass = base::ClassBuilder<ZKPCustomersReport, ZKPAdvancedReport>("ZKPCustomersReport");

constexpr const char* kHierarchySQL = "SELECT id, name, parentId FROM customer_table_v3";
constexpr const char* kLocationsSQL =
    "SELECT entityId, latitude, longitude FROM physicaladdress_table_v3 WHERE type = 'Billing' AND "
    "entityType = 'Customer' AND longitude != 10000 AND longitude != 1000 AND latitude != 10000 AND latitude != 1000";

bool isListKey(std::string_view key) {
    return key == kCustomerFlatHierarchicallySortedListKey || key == kCustomerAlphabeticalListKey ||
           key == kCustomerOverdueListKey || key == kCustomerOpenListKey || key == kCustomerRecentListKey ||
           key == kCustomerNearbyListKey || key == kCustomerTopListKey;
}

void storeHierarchy(ZKPAdvancedReportResult& value, std::shared_ptr<const ZKPHierarchy> dictionary) {
    if (auto* result = dynamic_cast<ZKPCustomerHierarchyResult*>(&value))
        result->setCustomerDictionary(std::move(dictionary));
}

void storeLocations(ZKPAdvancedReportResult& value,
                    std::shared_ptr<const ZKPCustomersReport::LocationsDictionary> dictionary) {
    if (auto* result = dynamic_cast<ZKPCustomerLocationsResult*>(&value))
        result->setCustomerLocationsDictionary(std::move(dictionary));
}

}  // namespace

const ZKPAdvancedReport::ResultKeySet& ZKPCustomersReport::allResultKeys() const {
    static const ResultKeySet* const keys = new ResultKeySet{
        std::string(kSharedResultKey_CustomerHierarchy), std::string(kSharedResultKey_CustomerLocations),
        std::string(kCustomerFlatHierarchicallySortedListKey), std::string(kCustomerAlphabeticalListKey),
        std::string(kCustomerOverdueListKey), std::string(kCustomerOpenListKey), std::string(kCustomerRecentListKey),
        std::string(kCustomerNearbyListKey), std::string(kCustomerTopListKey)};
    return *keys;
}

std::shared_ptr<ZKPAdvancedReportResult> ZKPCustomersReport::newResultValueForKey(
    std::optional<std::string_view> key) const {
    if (!key) return nullptr;
    if (*key == kSharedResultKey_CustomerHierarchy) return std::make_shared<ZKPCustomerHierarchyResult>();
    if (*key == kSharedResultKey_CustomerLocations) return std::make_shared<ZKPCustomerLocationsResult>();
    if (isListKey(*key)) return std::make_shared<ZKPCustomersReportListResult>();
    return nullptr;
}

void ZKPCustomersReport::setupUpstreamReports() {
    registerForGlobalSharedUpstreamResultKey(std::string(kSharedResultKey_CustomerHierarchy));
}

void ZKPCustomersReport::upstreamResultExpiredOnReport(const std::shared_ptr<ZKPAdvancedReport>&,
                                                       const std::string& key) {
    if (key == kSharedResultKey_CustomerHierarchy) reportResultExpiredForKey(std::nullopt);
}

void ZKPCustomersReport::beginCalculationForResultWithKey(const std::string& key) {
    reportProcessingDidBeginForKey(key);
    if (key == kSharedResultKey_CustomerHierarchy) {
        queueStep<ZKPHierarchy>(key, &asyncGenerateHierarchyDictionary, &storeHierarchy);
        return;
    }
    if (key == kSharedResultKey_CustomerLocations) {
        queueStep<LocationsDictionary>(key, &asyncGenerateCustomerLocationsDictionary, &storeLocations);
        return;
    }
    const auto origin = originOfFilter(currentFilter());
    std::weak_ptr<ZKPCustomersReport> weakSelf = std::static_pointer_cast<ZKPCustomersReport>(shared_from_this());
    requestUpstreamResultsWithKeys(
        {std::string(kSharedResultKey_CustomerHierarchy)}, key, true,
        [weakSelf, origin](const std::string& downstreamKey, const UpstreamResultRequestInfo::ResultsByKey& results) {
            auto self = weakSelf.lock();
            if (!self) return;
            std::shared_ptr<const ZKPHierarchy> hierarchy;
            if (auto found = results.find(std::string(kSharedResultKey_CustomerHierarchy)); found != results.end())
                if (auto value = std::dynamic_pointer_cast<ZKPCustomerHierarchyResult>(found->second))
                    hierarchy = value->customerDictionary();
            self->continueCalculationForResultWithKey(downstreamKey, hierarchy, origin);
        });
}

template <class Dictionary>
void ZKPCustomersReport::queueStep(const std::string& key,
                                   std::shared_ptr<const Dictionary> (*step)(const base::Operation&),
                                   void (*store)(ZKPAdvancedReportResult&, std::shared_ptr<const Dictionary>)) {
    std::weak_ptr<ZKPCustomersReport> weakSelf = std::static_pointer_cast<ZKPCustomersReport>(shared_from_this());
    // The step's answer, handed from the DB queue to the completion (which runs after it, on the main queue).
    auto outcome = std::make_shared<std::shared_ptr<const Dictionary>>();
    auto operation = ZKPDBManager::sharedInstance()->executeAsync(
        [step, outcome](base::Operation& running) -> base::Value {
            *outcome = step(running);
            return {};
        },
        [weakSelf, key, outcome, store](const std::shared_ptr<base::Operation>& done, const base::Value&) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->operationCompletedForKey(key, done);
            if (!done || done->isCancelled()) return;
            // A failed query is no empty hierarchy: the key is not made valid.
            if (!*outcome) {
                self->reportProcessingCanceledForKey(key);
                return;
            }
            self->reportProcessingDidFinishForKey(
                key, [store, dictionary = *outcome](const std::shared_ptr<ZKPAdvancedReportResult>& value) {
                    if (value) store(*value, dictionary);
                });
        });
    storeOperation(key, operation);
}

void ZKPCustomersReport::cancelCalculationForResultWithKey(std::optional<std::string> key) {
    if (!key) {
        for (const auto& each : allResultKeys()) cancelCalculationForResultWithKey(each);
        return;
    }
    auto operation = takeOperation(*key);
    reportProcessingCanceledForKey(key);
    if (operation) operation->cancel();
}

void ZKPCustomersReport::filterChangedFrom(const std::shared_ptr<ZKPAdvancedReportFilter>& previous) {
    const auto current = currentFilter();
    if (!previous && !current) return;
    if (previous && current && current->isEqual(*previous)) return;
    reportResultExpiredForKey(std::nullopt);
}

void ZKPCustomersReport::memoryCacheMayBeStale(const base::Notification& notification) {
    const auto list = std::dynamic_pointer_cast<ZKPUpdatedEntitiesList>(notification.senderObject());
    if (!list || list->checkEmpty() || list->containsEntityType("invoice") || list->containsEntityType("job") ||
        list->containsEntityType("customer")) {
        reportResultExpiredForKey(std::nullopt);
        return;
    }
    if (list->containsEntityType("sales_receipt")) {
        reportResultExpiredForKey(std::string(kCustomerRecentListKey));
        reportResultExpiredForKey(std::string(kCustomerTopListKey));
        return;
    }
    for (const auto* type : {"estimate", "payment", "Purchase", "attachable"}) {
        if (list->containsEntityType(type)) {
            reportResultExpiredForKey(std::string(kCustomerRecentListKey));
            return;
        }
    }
}

ZKPGeoLocation::Coordinate ZKPCustomersReport::originOfFilter(const std::shared_ptr<ZKPAdvancedReportFilter>& filter) {
    const auto customers = std::dynamic_pointer_cast<ZKPCustomersReportFilter>(filter);
    const auto location = customers ? customers->currentLocation() : nullptr;
    return location ? location->coordinate() : ZKPGeoLocation::Coordinate{};
}

void ZKPCustomersReport::continueCalculationForResultWithKey(const std::string& key,
                                                             const std::shared_ptr<const ZKPHierarchy>&,
                                                             ZKPGeoLocation::Coordinate) {
    reportProcessingCanceledForKey(key);
}

std::shared_ptr<const ZKPHierarchy> ZKPCustomersReport::asyncGenerateHierarchyDictionary(
    const base::Operation& operation) {
    if (operation.isCancelled()) return nullptr;
    ZKPPerformanceTimer timer;
    auto rows = ZKPDBManager::sharedInstance()->executeSQLQuery(kHierarchySQL);
    if (!rows) {
        ZKP_LOG_ERROR("Unable to read the customer hierarchy");
        return nullptr;
    }
    auto dictionary = std::make_shared<ZKPHierarchy>();
    while (rows->next()) {
        auto customer = std::make_shared<ZKPCustomerHierarchyObject>();
        customer->setContactId(rows->stringForColumnIndex(0).value_or(""));
        customer->setName(rows->stringForColumnIndex(1).value_or(""));
        customer->setParentId(rows->stringForColumnIndex(2));
        const std::string id = customer->contactId();
        dictionary->insert_or_assign(id, std::move(customer));
    }
    rows->close();
    if (rows->lastError()) {  // the rows ended on an error, not at their end
        ZKP_LOG_ERROR("Unable to read the customer hierarchy");
        return nullptr;
    }
    timer.logLapWithDescription("ZKPCustomersReport hierarchy dictionary built");
    return dictionary;
}

std::shared_ptr<const ZKPCustomersReport::LocationsDictionary>
ZKPCustomersReport::asyncGenerateCustomerLocationsDictionary(const base::Operation& operation) {
    if (operation.isCancelled()) return nullptr;
    ZKPPerformanceTimer timer;
    auto rows = ZKPDBManager::sharedInstance()->executeSQLQuery(kLocationsSQL);
    if (!rows) {
        ZKP_LOG_ERROR("Unable to read the customer locations");
        return nullptr;
    }
    auto dictionary = std::make_shared<LocationsDictionary>();
    while (rows->next()) {
        auto location = std::make_shared<ZKPCustomerLocationObject>();
        location->setContactId(rows->stringForColumnIndex(0).value_or(""));
        location->setLatitude(rows->doubleForColumnIndex(1));
        location->setLongitude(rows->doubleForColumnIndex(2));
        const std::string id = location->contactId();
        dictionary->insert_or_assign(id, std::move(location));
    }
    rows->close();
    if (rows->lastError()) {
        ZKP_LOG_ERROR("Unable to read the customer locations");
        return nullptr;
    }
    timer.logLapWithDescription("ZKPCustomersReport customer locations dictionary built");
    return dictionary;
}
