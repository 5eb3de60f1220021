/*
 * Prepares a cache for deposit accessor tests and supplies a sample deposit whose references match
 * it. SetUp writes the referred-to records through their own accessors, write() stores deposits
 * through the accessor under test, and the row helpers read the line and link tables directly with
 * SQL. A test can thus compare what the accessor stored without relying on the accessor to read it
 * back.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "base/Format.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPClassDA.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "data_provider/data_accessor/ZKPDepartmentDA.h"
#include "data_provider/data_accessor/ZKPDepositDA.h"
#include "data_provider/data_accessor/ZKPPaymentMethodDA.h"
#include "error_handling/ZKPError.h"
#include "model/accounting/ZKPCustomer.h"

namespace deposittest {

using accessortest::json;

// An open cache with the accounts, department, class, payment method and customer "c1" deposits refer to;
// the financial data facade reads the lines' contacts.
class DepositDATest : public accessortest::AccessorTest {
protected:
    // The base call opens the cache and must come first, because the accessors write to it. A
    // failed assertion here keeps the test body from running.
    void SetUp() override {
        AccessorTest::SetUp();
        da = ZKPDepositDA::accessor();
        ASSERT_TRUE(da);
        // The ids bank, sales and petty are the ones kDeposit names for its target account, its
        // lines and its cash back. Renaming one means changing both places.
        for (const char* text : {R"({"Id":"bank","Name":"Checking","Active":true})",
                                 R"({"Id":"sales","Name":"Sales","Active":true})",
                                 R"({"Id":"petty","Name":"Petty cash","Active":true})"})
            ASSERT_TRUE(ZKPAccountDA::accessor()->updateOneEntity(json(text)));
        ASSERT_TRUE(ZKPDepartmentDA::accessor()->updateOneEntity(
            json(R"({"Id":"d1","Name":"East","Active":true,"SubDepartment":false,"FullyQualifiedName":"East"})")));
        ASSERT_TRUE(ZKPDataAccessor::accessor<ZKPClassDA>()->updateOneEntity(
            json(R"({"Id":"k1","Name":"Retail","Active":true,"SubClass":false,"FullyQualifiedName":"Retail"})")));
        ASSERT_TRUE(ZKPDataAccessor::accessor<ZKPPaymentMethodDA>()->updateOneEntity(
            json(R"({"Id":"pm1","Name":"Check","Active":true})")));
        ASSERT_TRUE(ZKPCustomerDataAccessor::accessor()->updateOneEntity(
            json(R"({"Id":"c1","DisplayName":"Cy","Active":true})")));
        // Read back from the cache instead of built by hand, so it holds what the accessor stored
        // for c1.
        customer = ZKPCustomerDataAccessor::accessor()->getCustomerDetailById("c1");
        ASSERT_TRUE(customer);
    }
    // Takes a JSON array even for one deposit. The error is checked as well as the return value,
    // so a call that returns true but leaves an error also fails.
    void write(const std::string& jsonArray) {
        std::uint64_t count = 0;
        std::shared_ptr<ZKPError> error;
        ASSERT_TRUE(da->updateEntities(accessortest::batch(jsonArray), base::Date(0), &count, nullptr, &error))
            << jsonArray;
        ASSERT_FALSE(error);
    }
    // Each row reads as lineNumber|description|receivedFrom|receivedFromType, with "-" for NULL.
    // Sorting by line number keeps the order fixed for comparison.
    std::vector<std::string> lineRows(const char* id) {
        return rows(base::format("SELECT lineNumber, description, receivedFrom, receivedFromType FROM "
                                 "deposit_lineitemtable_v3 WHERE transactionId='%@' ORDER BY lineNumber",
                                 std::string(id)));
    }
    // The query sets no order, and SQLite promises none without it, so a test with several links
    // should not depend on their sequence.
    std::vector<std::string> linkRows(const char* id) {
        return rows(base::format("SELECT sourceTxnType, linkedTxnType, linkedTxnId FROM transaction_link_table_v3"
                                 " WHERE sourceTxnId='%@'",
                                 std::string(id)));
    }
    std::shared_ptr<ZKPCustomer> customer;
    std::shared_ptr<ZKPDepositDA> da;
};

// The amounts agree: lines of 40, 30 and 30 make 100, and the cash back of 10 leaves the TotalAmt
// of 90, so a change to one needs a change to the total. The lines differ in shape on purpose of
// coverage: the first has full detail, the second only an amount and two linked payments, the
// third a description and an account but no contact. The deposit also has a link of its own,
// "own", apart from those of its lines.
inline constexpr const char* kDeposit = R"([{"Id":"dep1","SyncToken":"1","TxnDate":"2026-06-01","PrivateNote":"Week",
    "CurrencyRef":{"value":"USD"},"DepositToAccountRef":{"value":"bank"},"TotalAmt":90,"DepartmentRef":{"value":"d1"},
    "CashBack":{"AccountRef":{"value":"petty"},"Memo":"Float","Amount":10},
    "MetaData":{"CreateTime":"2026-06-01T08:00:00Z","LastUpdatedTime":"2026-06-02T09:00:00Z"},
    "LinkedTxn":[{"TxnId":"own","TxnType":"Payment"}],
    "Line":[{"Description":"Cash sale","Amount":40,"DepositLineDetail":{"Entity":{"value":"c1","type":"CUSTOMER"},
               "ClassRef":{"value":"k1"},"AccountRef":{"value":"sales"},"PaymentMethodRef":{"value":"pm1"},
               "CheckNum":"501"}},
            {"Amount":30,"LinkedTxn":[{"TxnId":"pay7","TxnType":"Payment"},{"TxnId":"pay8","TxnType":"Payment"}]},
            {"Description":"Refund","Amount":30,"DepositLineDetail":{"AccountRef":{"value":"sales"}}}]}])";


}  // namespace deposittest
