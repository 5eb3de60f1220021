/*
 * Opens a V2 cache at a fixed virtual time and fills its tables with short rows. The customer and
 * invoice helpers start from default columns, merged() lays the test's own columns over them, and
 * insert() turns the result into one INSERT with bound values. The clock starts before the base
 * SetUp and ends after the base TearDown, so the open and the clean-up see the virtual time as
 * well. The ids() functions turn lists of objects into strings that a test can compare.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CoreZK/data_provider/CacheTestSupport.h"
#include "base/Clock.h"
#include "base/TimeZone.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"

namespace v2sales {

using Row = std::vector<std::pair<std::string, base::Value>>;

inline base::Value t(const char* text) { return base::Value(std::string(text)); }
inline base::Value n(std::int64_t number) { return base::Value(number); }
// Takes the number as text, so an amount such as 10.1 does not pass through a binary double.
inline base::Value d(const char* decimal) { return base::Value(base::Decimal::fromString(decimal)); }

// An open v2 cache in V2 mode on a virtual clock, with helpers that write rows of the v2 tables.
class V2SalesTest : public cachetest::DBManagerTest {
protected:
    // 2024-03-10 15:00 UTC: a different local day east of UTC+9 and west of UTC−15.
    static constexpr double kNow = 1710082800.0;

    void SetUp() override {
        clock_.emplace(base::Date(kNow));
        cachetest::DBManagerTest::SetUp();
        std::shared_ptr<ZKPError> error;
        ASSERT_TRUE(manager->openOrCreateDB(&error));
        auto config = ZKPAppConfig::sharedInstance();
        config->setDefaultCDMVersion(std::string("V2"));
        config->setConfigurationPath(nullptr);
    }
    void TearDown() override {
        // The test time zone is process-wide, so it is put back here even for tests that did not
        // change it.
        base::TimeZone::setSystemTimeZoneForTesting(std::nullopt);
        ZKPAppConfig::sharedInstance()->setDefaultCDMVersion(std::nullopt);
        ZKPFinancialDataProvider::resetSharedInstance();
        ZKPFinancialDataProvider::cleanupSharedInstances();
        cachetest::DBManagerTest::TearDown();
        clock_.reset();
    }
    std::shared_ptr<ZKPFinancialDataProvider> provider() const {
        return ZKPFinancialDataProvider::_sharedInstance();
    }

    // Columns a and b give "(a, b) VALUES (?, ?)" with both values bound. Table and column names
    // go into the SQL as written, so they must be plain identifiers. An empty row would give "()
    // VALUES ()", which SQLite rejects.
    void insert(const std::string& table, const Row& row) {
        std::string columns, marks;
        std::vector<base::Value> values;
        for (const auto& [column, value] : row) {
            columns += (columns.empty() ? "" : ", ") + column;
            marks += marks.empty() ? "?" : ", ?";
            values.push_back(value);
        }
        ASSERT_TRUE(manager->executeSQLUpdate(
            "INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")", std::move(values)))
            << table;
    }
    // The row's columns, those of `more` replacing or added.
    static Row merged(Row row, const Row& more) {
        // A replaced column keeps its place and a new one goes to the end. The search covers
        // columns added by this loop, so if `more` names a column twice the last value wins. A
        // null value replaces a default and is written as NULL.
        for (const auto& [column, value] : more) {
            auto at =
                std::find_if(row.begin(), row.end(), [&](const auto& held) { return held.first == column; });
            if (at != row.end())
                at->second = value;
            else
                row.emplace_back(column, value);
        }
        return row;
    }
    void customer(const char* id, const char* name, const Row& more = {}) {
        insert("customer_table",
               merged({{"internalId", t(id)}, {"externalId", t(id)}, {"name", t(name)}, {"active", n(1)}},
                      more));
    }
    // The defaults describe an unpaid invoice: the balance equals the total and the status is
    // "Open". Overriding one leaves the others alone, so a paid invoice needs both its balance and
    // its status given.
    void invoice(const char* id, const char* customerId, const Row& more = {}) {
        insert("invoice_table", merged({{"internalId", t(id)},
                                        {"externalId", t(id)},
                                        {"customerId", t(customerId)},
                                        {"balance", d("10")},
                                        {"totalAmount", d("10")},
                                        {"status", t("Open")}},
                                       more));
    }
    // Today's day value and the noon-UTC day `days` from it.
    static base::Date today() { return sameDayNoonUTC(base::Clock::now()); }
    // Negative numbers give earlier days. The days are added in UTC, so a daylight-saving change
    // in the local zone does not move the result off noon.
    static base::Value day(std::int64_t days) { return base::Value(dateByAddingDaysUTC(today(), days)); }
    static void useZone(const char* zone) {
        base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::withIdentifier(zone));
    }

private:
    // Optional so that SetUp and TearDown decide when the virtual time starts and ends.
    std::optional<base::Clock::VirtualScope> clock_;
};

// A null object shows as "null" and one without an id as "-", so both keep their place in the
// list.
template <class T>
std::vector<std::string> ids(const std::vector<std::shared_ptr<T>>& objects) {
    std::vector<std::string> made;
    for (const auto& object : objects) made.push_back(object ? object->internalId().value_or("-") : "null");
    return made;
}

// An absent list becomes the single entry "none", which tells it apart from an empty list.
template <class T>
std::vector<std::string> ids(const std::optional<std::vector<std::shared_ptr<T>>>& objects) {
    return objects ? ids(*objects) : std::vector<std::string>{"none"};
}

}  // namespace v2sales
