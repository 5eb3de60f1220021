#pragma once

#include <expected>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Date.h"
#include "base/Error.h"
#include "base/Object.h"
#include "base/ObserverToken.h"
#include "base/Value.h"
#include "reports/ZKPReportDateFilter.h"
#include "reports/ZKPReportDelegate.h"
#include "sql/ResultSet.h"

namespace base {
struct Notification;
}
class ZKPCustomer;
class ZKPUpdatedEntitiesList;

// Base of the synchronous classic reports over the company cache. A report runs its queries on the
// calling thread's cache connection, keeps its results in plain members and, when created observing,
// regenerates when ZKPN_DATA_RELOAD_REQUIRED is posted (on the posting thread) and then tells its delegate.
// No locks: one thread at a time generates and reads a report.
//
// Conventions of every report: the table set is chosen at each generation by the data-services flag (the
// V3 tables keyed by `id`, else the older tables whose transactions name their customer by its external
// id); a deletion filter keeps rows whose `deleted` is NULL or not 1; computed bounds enter the SQL as
// seconds since 1970 in fixed notation with six decimals; stored values (identifiers) are always bound. A
// failed query reads as no rows.
class ZKPReport : public base::Object {
public:
    using CustomerList = std::vector<std::shared_ptr<ZKPCustomer>>;

    // With `autoGenerate` the report observes ZKPN_DATA_RELOAD_REQUIRED from any sender until it is
    // destroyed. Nothing is generated here.
    explicit ZKPReport(bool autoGenerate = true);
    ~ZKPReport() override;
    ZKPReport(const ZKPReport&) = delete;
    ZKPReport& operator=(const ZKPReport&) = delete;

    std::string className() const override { return "ZKPReport"; }
    static const base::Class& runtimeClass;

    // Builds the results; nothing in the base class.
    virtual void generate() {}
    // The reaction to a cache change (list or none): generate, then the delegate, when there is one.
    virtual void entitiesCacheUpdated(const std::shared_ptr<ZKPUpdatedEntitiesList>& list);
    // entitiesCacheUpdated with the notification's object when it is an updated-entities list, else none.
    void entitiesCacheUpdatedNotification(const base::Notification& notification);

    // Never null: setting none puts an empty filter.
    const std::shared_ptr<ZKPReportDateFilter>& dateFilter() const { return dateFilter_; }
    void setDateFilter(std::shared_ptr<ZKPReportDateFilter> filter);
    std::shared_ptr<ZKPReportDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZKPReportDelegate>& delegate) { delegate_ = delegate; }
    bool isObservingReloads() const { return static_cast<bool>(reloadToken_); }

    // The deletion filter, unqualified and for a table name or alias.
    static constexpr std::string_view kNotDeleted = "(deleted IS NULL OR deleted != 1)";
    static std::string notDeleted(std::string_view table);
    // The test that keeps a row of the table (or alias) whose amount column reads as a decimal: a damaged
    // row is left out with a log line naming the table and the row. The names come from the calling code.
    static std::string soundAmount(std::string_view table, std::string_view column);
    // A computed bound as SQL text: seconds since 1970 written "%f" (POSIX); NULL for a date that is no
    // number, so that it matches nothing.
    static std::string secondsText(base::Date date);

protected:
    // The data-services flag of the application context, read at each call.
    static bool usesV3Tables();
    // A filtering reaction's test: a change without list or with an empty one, or one naming a type.
    static bool touchesTypes(const std::shared_ptr<ZKPUpdatedEntitiesList>& list,
                             std::initializer_list<std::string_view> types);
    // A SELECT on the calling thread's cache connection, its placeholders bound to `args`.
    [[nodiscard]] static std::expected<sql::ResultSet, base::Error> query(std::string_view sql,
                                                                          std::vector<base::Value> args = {});
    // Customer objects for id values, in their order, from the financial data provider (details or
    // summaries); values without a customer are skipped.
    static CustomerList customersWithIds(const std::vector<std::string>& ids, bool details);
    // Older tables: customer external id -> internal id, for the customers whose two ids differ (the
    // customer objects hold one id, the external one).
    static std::unordered_map<std::string, std::string> olderInternalIds();
    // Today as a held day (12:00 UTC of the local date) and as local midnight.
    static base::Date todayDay();
    static base::Date startOfToday();
    // The entry of a map keyed by customer id for the customer's external id; null without one.
    static const std::string* externalIdOf(const std::shared_ptr<ZKPCustomer>& customer);
    template <class Map>
    static const typename Map::mapped_type* entryForCustomer(const Map& map,
                                                             const std::shared_ptr<ZKPCustomer>& customer) {
        const std::string* id = externalIdOf(customer);
        if (!id) return nullptr;
        const auto found = map.find(*id);
        return found == map.end() ? nullptr : &found->second;
    }

private:
    std::shared_ptr<ZKPReportDateFilter> dateFilter_;
    std::weak_ptr<ZKPReportDelegate> delegate_;
    base::ObserverToken reloadToken_;
};
