#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "base/TimeZone.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"

namespace reporttest {

// 2026-06-15 10:00:00 UTC: the local day is the 15th in UTC and the 16th from UTC+14 on.
constexpr double kNow = 1781517600.0;

// A company cache with the shipped schema, the application in V3 (parameter true) or v2 mode (false), the
// virtual clock at kNow, and writers of fixture rows into the table set of the mode.
class ClassicReportTest : public accessortest::AccessorTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        auto config = ZKPAppConfig::sharedInstance();
        config->setDefaultCDMVersion(std::string(GetParam() ? "V3" : "V2"));
        config->setConfigurationPath(nullptr);
        base::Clock::installVirtual(base::Date(kNow));
    }
    void TearDown() override {
        base::TimeZone::setSystemTimeZoneForTesting(std::nullopt);
        base::Clock::uninstallVirtual();
        ZKPAppConfig::sharedInstance()->setDefaultCDMVersion(std::nullopt);
        ZKPFinancialDataProvider::cleanupSharedInstances();
        AccessorTest::TearDown();
    }
    bool v3() const { return GetParam(); }

    // Today as a held day, and `days` days from it.
    static base::Date today() { return sameDayNoonUTC(base::Clock::now()); }
    static base::Date day(int days) { return dateByAddingDaysUTC(today(), days); }
    static base::Value when(std::optional<base::Date> date) {
        return date ? base::Value(date->timeIntervalSince1970()) : base::Value();
    }
    static base::Value text(const char* value) { return value ? base::Value(value) : base::Value(); }

    void run(const std::string& sql, std::vector<base::Value> args) {
        ASSERT_TRUE(manager->executeSQLUpdate(sql, std::move(args))) << sql;
    }

    struct Customer {
        const char* id;
        const char* name;
        const char* parent = nullptr;
        int active = 1;
        double lastUpdateTime = kNow - 86400 * 40;
        int deleted = 0;
        const char* internalId = nullptr;  // older tables: when it differs from the id
    };
    void customer(const Customer& c, std::optional<bool> tables = std::nullopt) {
        if (tables.value_or(v3())) {
            run("INSERT INTO customer_table_v3 (id, name, parentId, active, lastUpdateTime, deleted) VALUES "
                "(?, ?, ?, ?, ?, ?)",
                {text(c.id), text(c.name), text(c.parent), base::Value(std::int64_t{c.active}),
                 base::Value(c.lastUpdateTime), base::Value(std::int64_t{c.deleted})});
        } else {
            run("INSERT INTO customer_table (internalId, externalId, name, parentCustomerId, active, "
                "lastUpdateTime, "
                "deleted) VALUES (?, ?, ?, ?, ?, ?, ?)",
                {text(c.internalId ? c.internalId : c.id), text(c.id), text(c.name), text(c.parent),
                 base::Value(std::int64_t{c.active}), base::Value(c.lastUpdateTime),
                 base::Value(std::int64_t{c.deleted})});
        }
    }

    struct Invoice {
        const char* id;
        const char* customerId;
        std::optional<base::Date> txnDate;
        std::optional<base::Date> dueDate;
        const char* total = "0";
        const char* balance = "0";
        std::optional<int> deleted = 0;
        const char* status = nullptr;
        double lastUpdateTime = kNow - 86400 * 40;
    };
    void invoice(const Invoice& i, std::optional<bool> tables = std::nullopt) {
        const bool v3Tables = tables.value_or(v3());
        run(base::format(
                "INSERT INTO %@ (%@, invoiceNumber, customerId, txnDate, dueDate, totalAmount, balance, "
                "deleted, status, lastUpdateTime, createTime) VALUES (%@?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                v3Tables ? "invoice_table_v3" : "invoice_table", v3Tables ? "id" : "internalId, externalId",
                v3Tables ? "" : "?, "),
            v3Tables
                ? std::vector<base::Value>{text(i.id), base::Value(std::string("N") + i.id),
                                           text(i.customerId), when(i.txnDate), when(i.dueDate),
                                           text(i.total), text(i.balance),
                                           i.deleted ? base::Value(std::int64_t{*i.deleted}) : base::Value(),
                                           text(i.status), base::Value(i.lastUpdateTime),
                                           base::Value(kNow - 1e6)}
                : std::vector<base::Value>{
                      text(i.id), text(i.id), base::Value(std::string("N") + i.id), text(i.customerId),
                      when(i.txnDate), when(i.dueDate), text(i.total), text(i.balance),
                      i.deleted ? base::Value(std::int64_t{*i.deleted}) : base::Value(), text(i.status),
                      base::Value(i.lastUpdateTime), base::Value(kNow - 1e6)});
    }

    void receipt(const char* id, const char* customerId, const char* total, std::optional<base::Date> txnDate,
                 int deleted = 0, double lastUpdateTime = kNow - 86400 * 40) {
        if (v3()) {
            run("INSERT INTO salesreceipt_table_v3 (id, customerId, totalAmount, txnDate, deleted, "
                "lastUpdateTime) "
                "VALUES (?, ?, ?, ?, ?, ?)",
                {text(id), text(customerId), text(total), when(txnDate), base::Value(std::int64_t{deleted}),
                 base::Value(lastUpdateTime)});
        } else {
            run("INSERT INTO sales_receipt_table (internalId, externalId, customerId, totalAmount, txnDate, "
                "deleted, "
                "lastUpdateTime) VALUES (?, ?, ?, ?, ?, ?, ?)",
                {text(id), text(id), text(customerId), text(total), when(txnDate),
                 base::Value(std::int64_t{deleted}), base::Value(lastUpdateTime)});
        }
    }

    void estimate(const char* id, const char* customerId, std::optional<base::Date> txnDate,
                  const char* status, const char* total, int deleted = 0) {
        if (v3()) {
            run("INSERT INTO estimate_table_v3 (id, estimateNumber, customerId, txnDate, status, "
                "totalAmount, deleted) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)",
                {text(id), base::Value(std::string("E") + id), text(customerId), when(txnDate), text(status),
                 text(total), base::Value(std::int64_t{deleted})});
        } else {
            run("INSERT INTO estimate_table (internalId, externalId, estimateNumber, customerId, txnDate, "
                "status, "
                "totalAmount, deleted) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                {text(id), text(id), base::Value(std::string("E") + id), text(customerId), when(txnDate),
                 text(status), text(total), base::Value(std::int64_t{deleted})});
        }
    }

    template <class List>
    static std::vector<std::string> idsOf(const List& list) {
        std::vector<std::string> ids;
        for (const auto& entity : list) ids.push_back(entity->externalId().value_or("-"));
        return ids;
    }
    static base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }
};

inline std::string tables(const ::testing::TestParamInfo<bool>& info) { return info.param ? "V3" : "Older"; }

}  // namespace reporttest
