/*
 * Supplies what the reports share: the reaction to reload notifications, access to the database,
 * SQL fragments, and the step from ids to customer objects. A notification passes through
 * entitiesCacheUpdatedNotification() to the virtual entitiesCacheUpdated(), which a subclass can
 * narrow with touchesTypes() before calling the base version to generate and tell the delegate.
 * The static helpers keep nothing between calls: flag, clock and shared instances are read anew
 * each time.
 */
#include "reports/ZKPReport.h"

#include <cmath>

#include "app/ZKPAppContext.h"
#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "model/accounting/ZKPCustomer.h"

const base::Class& ZKPReport::runtimeClass = base::ClassBuilder<ZKPReport>::lazy("ZKPReport", [](auto&) {});

ZKPReport::ZKPReport(bool autoGenerate) : dateFilter_(std::make_shared<ZKPReportDateFilter>()) {
    if (autoGenerate) {
        // The token goes with the report: destroying the report ends the observation.
        reloadToken_ = base::NotificationCenter::defaultCenter().addObserver(
            ZKPN_DATA_RELOAD_REQUIRED, nullptr, [this](const base::Notification& notification) {
                entitiesCacheUpdatedNotification(notification);
            });
    }
}

// Ends the observation before any member is destroyed, because the callback holds a plain pointer
// to this report.
ZKPReport::~ZKPReport() { reloadToken_.reset(); }

void ZKPReport::setDateFilter(std::shared_ptr<ZKPReportDateFilter> filter) {
    dateFilter_ = filter ? std::move(filter) : std::make_shared<ZKPReportDateFilter>();
}

void ZKPReport::entitiesCacheUpdated(const std::shared_ptr<ZKPUpdatedEntitiesList>&) {
    generate();
    // The delegate is held weakly; locking keeps it alive during the call, and one that is gone is
    // skipped.
    if (auto delegate = delegate_.lock()) delegate->entitiesCacheUpdatedForReport(*this);
}

void ZKPReport::entitiesCacheUpdatedNotification(const base::Notification& notification) {
    // The cast gives null for an object of another type, which touchesTypes() then treats as a
    // change of everything.
    entitiesCacheUpdated(std::dynamic_pointer_cast<ZKPUpdatedEntitiesList>(notification.senderObject()));
}

std::string ZKPReport::notDeleted(std::string_view table) {
    // The NULL test is needed because NULL != 1 is not true in SQL, so rows that never had the
    // flag set would drop out.
    return base::format("(%@.deleted IS NULL OR %@.deleted != 1)", table, table);
}

std::string ZKPReport::soundAmount(std::string_view table, std::string_view column) {
    // For "t" and "balance" this gives ZKP_is_decimal(t.balance, 't row', t.rowid).
    return base::format("ZKP_is_decimal(%@.%@, '%@ row', %@.rowid)", table, column, table, table);
}

std::string ZKPReport::secondsText(base::Date date) {
    const double seconds = date.timeIntervalSince1970();
    // "%f" would write an infinity or NaN as a word, not as a number SQL can read.
    if (!std::isfinite(seconds)) return "NULL";
    return base::format("%f", seconds);
}

bool ZKPReport::usesV3Tables() { return ZKPAppContext::sharedInstance()->usingV3DataServices(); }

bool ZKPReport::touchesTypes(const std::shared_ptr<ZKPUpdatedEntitiesList>& list,
                             std::initializer_list<std::string_view> types) {
    if (!list || list->checkEmpty()) return true;
    for (auto type : types) {
        if (list->containsEntityType(type)) return true;
    }
    return false;
}

std::expected<sql::ResultSet, base::Error> ZKPReport::query(std::string_view sql,
                                                            std::vector<base::Value> args) {
    return ZKPDBManager::sharedInstance()->executeSQLQuery(sql, std::move(args));
}

ZKPReport::CustomerList ZKPReport::customersWithIds(const std::vector<std::string>& ids, bool details) {
    CustomerList out;
    if (ids.empty()) return out;
    auto provider = ZKPFinancialDataProvider::sharedInstance();
    if (!provider) return out;
    const auto found =
        details ? provider->getCustomerDetailsWithIds(ids) : provider->getCustomerSummariesWithIds(ids);
    out.reserve(found.size());
    for (const auto& entity : found) {
        if (auto customer = std::dynamic_pointer_cast<ZKPCustomer>(entity))
            out.push_back(std::move(customer));
    }
    return out;
}

base::Date ZKPReport::todayDay() { return sameDayNoonUTC(base::Clock::now()); }

base::Date ZKPReport::startOfToday() { return startOfDay(base::Clock::now()); }

// The pointer refers to the string inside the customer, so use it only while that customer lives
// and keeps its id.
const std::string* ZKPReport::externalIdOf(const std::shared_ptr<ZKPCustomer>& customer) {
    if (!customer || !customer->externalId()) return nullptr;
    return &*customer->externalId();
}

std::unordered_map<std::string, std::string> ZKPReport::olderInternalIds() {
    std::unordered_map<std::string, std::string> ids;
    // A row lacking either id fails the comparison, so it gets no entry.
    auto rs = query("SELECT externalId, internalId FROM customer_table WHERE internalId != externalId");
    if (!rs) return ids;
    while (rs->next()) {
        auto external = rs->stringForColumnIndex(0);
        auto internal = rs->stringForColumnIndex(1);
        if (external && internal) ids.insert_or_assign(std::move(*external), std::move(*internal));
    }
    return ids;
}
