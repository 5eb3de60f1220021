#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "CoreZK/support/AccountingTestConfiguration.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "base/Locale.h"
#include "base/Operation.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPAttachableDA.h"
#include "data_provider/data_accessor/ZKPCompanyInfoDA.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/attachables/ZKPAttachable.h"
#include "model/feed/ZKPFeedNode.h"
#include "model/feed/ZKPNoteFeedNode.h"
#include "model/feed/ZKPTxnFeedNode.h"
#include "utilities/ZKPFormatterFactory.h"

namespace feedreporttest {

// 2023-11-14 22:13:20 UTC.
constexpr double kNow = 1700000000.0;

// An operation that reads as cancelled from its `cancelAt`-th question on, counting the questions.
class CancellingOperation : public base::Operation {
public:
    explicit CancellingOperation(int cancelAt) : cancelAt_(cancelAt) {}
    bool isCancelled() const override { return ++questions >= cancelAt_; }
    mutable int questions = 0;

private:
    int cancelAt_;
};

// A company cache with the shipped schema, a configuration naming `informant` as the enabling informant
// (ZKWEnablingInformant enables purchases), English texts and a virtual clock.
class FeedReportTest : public accessortest::AccessorTest {
protected:
    explicit FeedReportTest(const char* informant = "ZKWEnablingInformant") : informant_(informant) {}

    void SetUp() override {
        AccessorTest::SetUp();
        configuration_ = std::make_unique<accountingtest::TestPlatformConfiguration>(
            base::Dictionary{{"enablingInformant", informant_}});
        base::Locale::setCurrentForTesting(base::Locale("en_US"));
        ZKPFormatterFactory::resetFormatters();
    }
    void TearDown() override {
        ZKPFormatterFactory::resetFormatters();
        base::Locale::setCurrentForTesting(std::nullopt);
        configuration_.reset();
        AccessorTest::TearDown();
    }

    // Today's day (12:00 UTC) moved by whole days.
    static double day(std::int64_t fromToday) {
        return dateByAddingDaysUTC(sameDayNoonUTC(base::Clock::now()), fromToday).timeIntervalSince1970();
    }

    void exec(const std::string& sql, std::vector<base::Value> args = {}) {
        ASSERT_TRUE(manager->executeSQLUpdate(sql, std::move(args))) << sql;
    }
    void customer(const std::string& id, const std::string& parent = "") {
        std::string text = base::format(R"({"Id":"%@","DisplayName":"N%@","Active":true)", id, id);
        if (!parent.empty()) text += base::format(R"(,"ParentRef":{"value":"%@"})", parent);
        ASSERT_TRUE(ZKPCustomerDataAccessor::accessor()->updateOneEntity(accessortest::json(text + "}")));
    }
    std::shared_ptr<ZKPCustomer> customerObject(const std::string& id) {
        auto found = ZKPCustomerDataAccessor::accessor()->getCustomerDetailById(id);
        EXPECT_TRUE(found) << id;
        return found;
    }
    void account(const std::string& id, const std::string& name) {
        ASSERT_TRUE(ZKPAccountDA::accessor()->updateOneEntity(accessortest::json(base::format(
            R"({"Id":"%@","Name":"%@","Active":true,"SubAccount":false,"AccountType":"Expense"})", id,
            name))));
    }
    void companyInfo(const std::string& created, const std::string& updated) {
        std::string meta = base::format(R"("CreateTime":"%@")", created);
        if (!updated.empty()) meta += base::format(R"(,"LastUpdatedTime":"%@")", updated);
        ASSERT_TRUE(ZKPDataAccessor::accessor<ZKPCompanyInfoDA>()->updateOneEntity(accessortest::json(
            base::format(R"({"Id":"1","SyncToken":"0","CompanyName":"Acme","MetaData":{%@}})", meta))));
    }
    struct Invoice {
        std::string id;
        std::string customer;
        double updated;
        std::optional<double> due = std::nullopt;
        std::string balance = "0";
        std::optional<double> delivered = std::nullopt;
        std::string email = "";
        int deleted = 0;
        double created = 0;
    };
    void invoice(const Invoice& i) {
        exec(
            "INSERT INTO invoice_table_v3 (id, createTime, lastUpdateTime, syncToken, invoiceNumber, "
            "customerId, "
            "txnDate, dueDate, totalAmount, balance, deleted, deliveryTime, emailAddress) "
            "VALUES (?, ?, ?, '0', ?, ?, ?, ?, '100', ?, ?, ?, ?)",
            {base::Value(i.id), base::Value(i.created ? i.created : i.updated), base::Value(i.updated),
             base::Value("INV-" + i.id), base::Value(i.customer), base::Value(day(-10)),
             i.due ? base::Value(*i.due) : base::Value(), base::Value(i.balance),
             base::Value(static_cast<std::int64_t>(i.deleted)),
             i.delivered ? base::Value(*i.delivered) : base::Value(),
             i.email.empty() ? base::Value() : base::Value(i.email)});
    }
    void estimate(const std::string& id, const std::string& customer, double updated, double expires) {
        exec(
            "INSERT INTO estimate_table_v3 (id, createTime, lastUpdateTime, syncToken, estimateNumber, "
            "customerId, "
            "txnDate, totalAmount, status, expirationDate, deleted) VALUES (?, ?, ?, '0', ?, ?, ?, '50', "
            "'Pending', ?, 0)",
            {base::Value(id), base::Value(updated), base::Value(updated), base::Value("EST-" + id),
             base::Value(customer), base::Value(day(-3)), base::Value(expires)});
    }
    // A purchase with its lines, each "account:customer".
    void purchase(const std::string& id, const std::string& payeeType, const std::string& payee,
                  double updated, const std::vector<std::pair<std::string, std::string>>& lines) {
        exec(
            "INSERT INTO purchase_table_v3 (id, createTime, lastUpdateTime, txnDate, syncToken, "
            "purchaseNumber, "
            "accountRef, paymentType, entityType, entityRef, totalAmount, deleted) "
            "VALUES (?, ?, ?, ?, '0', ?, '90', 'Cash', ?, ?, '25', 0)",
            {base::Value(id), base::Value(updated), base::Value(updated), base::Value(day(-2)),
             base::Value("P-" + id), base::Value(payeeType), base::Value(payee)});
        std::int64_t number = 0;
        for (const auto& [accountId, customerId] : lines) {
            exec(
                "INSERT INTO purchase_lineitemtable_v3 (transactionId, lineNumber, lineItemType, accountId, "
                "customerId, amount) VALUES (?, ?, 'AccountBasedExpenseLineDetail', ?, ?, '5')",
                {base::Value(id), base::Value(++number), base::Value(accountId),
                 customerId.empty() ? base::Value() : base::Value(customerId)});
        }
    }
    // An attachment updated at `seconds`, of `category` (none: no "Category"), linked to `links`
    // ("Customer:1", ...).
    void note(const std::string& id, double seconds, const char* category,
              const std::vector<std::string>& links, const std::string& extra = "") {
        std::string refs;
        for (const auto& link : links) {
            const auto colon = link.find(':');
            refs += base::format(R"(%@{"EntityRef":{"type":"%@","value":"%@"}})",
                                 std::string(refs.empty() ? "" : ","), link.substr(0, colon),
                                 link.substr(colon + 1));
        }
        std::string text = base::format(
            R"({"Id":"%@","SyncToken":"1","Note":"note %@","MetaData":{"CreateTime":"%@","LastUpdatedTime":"%@"},"AttachableRef":[%@])",
            id, id, iso(seconds), iso(seconds), refs);
        if (category) text += base::format(R"(,"Category":"%@")", std::string(category));
        if (!extra.empty()) text += "," + extra;
        std::shared_ptr<ZKPError> error;
        ASSERT_TRUE(ZKPDataAccessor::accessor<ZKPAttachableDA>()->updateEntities(
            accessortest::batch("[" + text + "}]"), std::nullopt, nullptr, nullptr, &error));
    }
    static std::string iso(double seconds) {
        const auto t = static_cast<std::time_t>(seconds);
        std::tm tm{};
        gmtime_r(&t, &tm);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
        return text;
    }

    // "Invoice:7", "Note:a1", "Company:0" ... for each node.
    template <class List>
    static std::vector<std::string> labels(const List& nodes) {
        std::vector<std::string> out;
        for (const auto& node : nodes) out.push_back(label(*node));
        return out;
    }
    static std::string label(const ZKPFeedNode& node) {
        if (const auto* txn = dynamic_cast<const ZKPTxnFeedNode*>(&node)) {
            return txn->txnType().value_or("?") + ":" + txn->txnId().value_or("?");
        }
        if (const auto* note = dynamic_cast<const ZKPNoteFeedNode*>(&node)) {
            return "Note:" + (note->attachable() ? note->attachable()->internalId().value_or("?") : "?");
        }
        return "Other";
    }

    const char* informant_;
    std::unique_ptr<accountingtest::TestPlatformConfiguration> configuration_;
    base::Clock::VirtualScope clock_{base::Date(kNow)};
};

}  // namespace feedreporttest
