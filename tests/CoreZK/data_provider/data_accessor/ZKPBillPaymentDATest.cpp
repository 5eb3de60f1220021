/*
 * Writes bill payments as JSON through the payment accessor and checks the stored columns and the
 * objects read back. The fixture seeds the accounts, vendor and department that the payments name
 * by id, so that a read can resolve them. Payments go in through the bulk write, after which the
 * helper clears the accessor's cache and the next detail read uses the tables. The lookups report
 * a failure both in the returned result and in an optional error slot, and the tests check the two
 * together.
 */
#include "data_provider/data_accessor/ZKPBillPaymentDA.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "base/Format.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPBillDA.h"
#include "data_provider/data_accessor/ZKPDepartmentDA.h"
#include "data_provider/data_accessor/ZKPVendorDA.h"
#include "error_handling/ZKPError.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPBillPayment.h"
#include "model/accounting/ZKPBillableTransaction.h"
#include "model/accounting/ZKPDepartment.h"
#include "model/accounting/ZKPVendor.h"

using accessortest::json;

namespace {

class BillPaymentDATest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        da = ZKPBillPaymentDA::accessor();
        ASSERT_TRUE(da);
        // One payables account and two paying accounts are stored, so the check and credit card
        // cases can each resolve to an account of their own.
        for (const char* text : {R"({"Id":"ap","Name":"Payables","Active":true})",
                                 R"({"Id":"bank","Name":"Checking","Active":true})",
                                 R"({"Id":"card","Name":"Visa","Active":true})"})
            ASSERT_TRUE(ZKPAccountDA::accessor()->updateOneEntity(json(text)));
        ASSERT_TRUE(ZKPVendorDA::accessor()->updateOneEntity(json(R"({"Id":"v1","DisplayName":"Shop","Active":true})")));
        ASSERT_TRUE(ZKPDepartmentDA::accessor()->updateOneEntity(
            json(R"({"Id":"d1","Name":"East","Active":true,"SubDepartment":false,"FullyQualifiedName":"East"})")));
    }
    void write(const std::string& jsonArray) {
        std::uint64_t count = 0;
        std::shared_ptr<ZKPError> error;
        ASSERT_TRUE(da->updateEntities(accessortest::batch(jsonArray), base::Date(0), &count, nullptr, &error))
            << jsonArray;
        ASSERT_FALSE(error);
        // Despite its name, this is called on the payment accessor and drops its cached payments;
        // the cache test below depends on that.
        da->clearBillsCache();
    }
    // Returns null both for a failed lookup and for a result that holds no payment. Pass a slot to
    // see the error of a failed one.
    std::shared_ptr<ZKPBillPayment> detail(const std::string& id, std::shared_ptr<ZKPError>* error = nullptr) {
        auto found = da->getBillPaymentDetail(id, error);
        return found ? std::dynamic_pointer_cast<ZKPBillPayment>(*found) : nullptr;
    }
    std::shared_ptr<ZKPBillPaymentDA> da;
};

// The line links to bill "b1", which SetUp does not store. A test that expects the line to have
// its transaction must write that bill itself.
constexpr const char* kCheckPayment = R"([{"Id":"p1","SyncToken":"2","DocNumber":"1001","PrivateNote":"March",
    "TxnDate":"2026-03-04","PayType":"Check","CheckPayment":{"BankAccountRef":{"value":"bank"}},
    "VendorRef":{"value":"v1"},"APAccountRef":{"value":"ap"},"DepartmentRef":{"value":"d1"},
    "TotalAmt":50.25,"ExchangeRate":1,"CurrencyRef":{"value":"USD"},
    "MetaData":{"CreateTime":"2026-03-04T10:00:00Z","LastUpdatedTime":"2026-03-05T11:00:00Z"},
    "Line":[{"Amount":50.25,"LinkedTxn":[{"TxnId":"b1","TxnType":"Bill"}]}]}])";

}  // namespace

TEST_F(BillPaymentDATest, APaymentReadsBackWithItsReferencesAndLines) {
    // The bill has to exist before the payment is read, since the line's transaction is looked up
    // by the linked id. With it in place the read leaves the error slot null.
    ASSERT_TRUE(ZKPBillDA::accessor()->updateOneEntity(json(R"({"Id":"b1","DueDate":"2026-04-01"})")));
    write(kCheckPayment);
    std::shared_ptr<ZKPError> error;
    auto p = detail("p1", &error);
    ASSERT_TRUE(p);
    EXPECT_FALSE(error);
    EXPECT_EQ(p->syncToken(), "2");
    EXPECT_EQ(p->paymentNumber(), "1001");
    EXPECT_EQ(p->note(), "March");
    EXPECT_EQ(p->txnDate(), parseV3DataServicesTxnDate("2026-03-04"));
    EXPECT_EQ(p->lastUpdateTime(), parseRFC3339DateTime("2026-03-05T11:00:00Z"));
    EXPECT_EQ(p->totalAmount(), base::Decimal::fromString("50.25"));
    EXPECT_EQ(p->currency(), "USD");
    ASSERT_TRUE(p->contact());
    EXPECT_EQ(p->contact()->name(), "Shop");
    ASSERT_TRUE(p->apAccount());
    EXPECT_EQ(p->apAccount()->name(), "Payables");
    ASSERT_TRUE(p->department());
    EXPECT_EQ(p->department()->name(), "East");
    ASSERT_TRUE(p->txnLineItems());
    ASSERT_EQ(p->txnLineItems()->size(), 1u);
    const auto& line = p->txnLineItems()->front();
    // The line carries the id of the payment that owns it, while its transaction is the bill that
    // was paid.
    EXPECT_EQ(line->paymentId(), "p1");
    EXPECT_EQ(line->amount(), base::Decimal::fromString("50.25"));
    ASSERT_TRUE(line->transaction());
    EXPECT_EQ(line->transaction()->internalId(), "b1");
    EXPECT_EQ(da->getTransactionReferenceNumbersFromTxnIds({"p1"}), std::vector<std::string>{"1001"});
}

TEST_F(BillPaymentDATest, PayTypeIsStoredAsANumberWithItsPayingAccount) {
    // The pay type decides both the stored number and which member supplies the account. The Cash
    // row carries a filled CheckPayment member on purpose: for a type that is neither Check nor
    // CreditCard, the number is -1 and that account is ignored.
    const struct {
        const char* payType;
        const char* accountMember;
        std::int64_t stored;
        const char* account;
    } cases[] = {
        {"Check", R"("CheckPayment":{"BankAccountRef":{"value":"bank"}})", 0, "bank"},
        {"CreditCard", R"("CreditCardPayment":{"CCAccountRef":{"value":"card"}})", 1, "card"},
        {"Cash", R"("CheckPayment":{"BankAccountRef":{"value":"bank"}})", -1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payType);
        // Each round reuses the id "p", so the write replaces the row of the round before and the
        // query finds just one. The helper also clears the cache, so detail() cannot return the
        // previous round's payment.
        write(base::format(R"([{"Id":"p","PayType":"%@",%@}])", std::string(c.payType), std::string(c.accountMember)));
        // The credit card round expects "1|card" and the Cash round "-1|-", where "-" marks the
        // absent account.
        EXPECT_EQ(rows("SELECT payType, paymentAccountId FROM bill_payment_table_v3 WHERE id='p'"),
                  std::vector<std::string>{base::format("%@|%@", std::to_string(c.stored),
                                                        std::string(c.account ? c.account : "-"))});
        auto p = detail("p");
        ASSERT_TRUE(p);
        EXPECT_EQ(p->paymentType(), c.stored);
        if (c.account) {
            ASSERT_TRUE(p->paymentAccount());
            EXPECT_EQ(p->paymentAccount()->internalId(), c.account);
        } else {
            EXPECT_FALSE(p->paymentAccount());
        }
    }
}

TEST_F(BillPaymentDATest, AllPaymentsListSoftDeletedOnesAndNoneForAnEmptyTable) {
    EXPECT_FALSE(da->getAllBillPayments());
    write(R"([{"Id":"p1","PayType":"Check"},{"Id":"p2","PayType":"Check"}])");
    // The stub holds just an id and a status. It goes through the same bulk write and flags the
    // stored row instead of removing it, so the list below still has two payments.
    write(R"([{"Id":"p2","status":"Deleted"}])");
    const auto payments = da->getAllBillPayments();
    ASSERT_TRUE(payments);
    ASSERT_EQ(payments->size(), 2u);
    EXPECT_FALSE((*payments)[0]->isDeleted());
    EXPECT_EQ((*payments)[1]->internalId(), "p2");
    EXPECT_TRUE((*payments)[1]->isDeleted());
}

TEST_F(BillPaymentDATest, DetailReadsComeFromTheMemoryCacheUntilItIsCleared) {
    write(kCheckPayment);
    auto first = detail("p1");
    ASSERT_TRUE(first);
    // The row is changed behind the accessor's back, before the trace starts. The cached payment
    // must come back as the same object with no statement run, and the new note appears only after
    // the cache is cleared.
    ASSERT_TRUE(manager->executeSQLUpdate("UPDATE bill_payment_table_v3 SET note='changed' WHERE id='p1'"));
    auto& statements = trace();
    EXPECT_EQ(detail("p1"), first);
    // The first statement is streamed only on failure, when the list is not empty.
    EXPECT_TRUE(statements.empty()) << statements.front();
    da->clearBillsCache();
    auto again = detail("p1");
    ASSERT_TRUE(again);
    EXPECT_NE(again, first);
    EXPECT_EQ(again->note(), "changed");
}

TEST_F(BillPaymentDATest, ANilIdIsNilWithoutErrorAndAMissingRowIsNotFound) {
    std::shared_ptr<ZKPError> error;
    // With no id there is nothing to look up: the result is a success holding null and the slot
    // stays untouched, which lets the same slot serve the failing call below.
    const auto none = da->getBillPaymentDetail(std::nullopt, &error);
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
    EXPECT_FALSE(error);
    const auto missing = da->getBillPaymentDetail(std::string("nope"), &error);
    ASSERT_FALSE(missing);
    // The code is reported twice, in the result and in the slot, so a caller may rely on either.
    EXPECT_EQ(missing.error()->code(), kZKPErrorEntityNotFound);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), kZKPErrorEntityNotFound);
    // This variant answers an unknown id with an empty result and has no slot for the error.
    EXPECT_FALSE(da->getBillPaymentDetailById(std::string("nope")));
}

TEST_F(BillPaymentDATest, MissingReferencesReadAsNil) {
    // None of these ids has a row. The payment must still load, with each reference null, because
    // a missing parent is not an error of the payment itself.
    write(R"([{"Id":"p1","PayType":"Check","CheckPayment":{"BankAccountRef":{"value":"gone"}},
               "VendorRef":{"value":"gone"},"APAccountRef":{"value":"gone"},"DepartmentRef":{"value":"gone"}}])");
    auto p = detail("p1");
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->contact());
    EXPECT_FALSE(p->apAccount());
    EXPECT_FALSE(p->paymentAccount());
    EXPECT_FALSE(p->department());
}

TEST_F(BillPaymentDATest, CachedSubObjectsResolveReferencesWithoutTheirTables) {
    write(kCheckPayment);
    // Filling the caches has to happen before the trace starts, as it may read the very tables
    // that must not appear in the recorded statements.
    da->cacheSubObjects();
    auto& statements = trace();
    auto p = detail("p1");
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->contact());
    ASSERT_TRUE(p->paymentAccount());
    ASSERT_TRUE(p->department());
    // Just the three parent tables are ruled out. The payment itself was dropped from the cache by
    // write(), so statements on its own table are expected here.
    for (const auto& statement : statements)
        for (const char* table : {"vendor_table_v3", "account_table_v3", "department_table_v3"})
            EXPECT_EQ(statement.find(table), std::string::npos) << statement;
}
