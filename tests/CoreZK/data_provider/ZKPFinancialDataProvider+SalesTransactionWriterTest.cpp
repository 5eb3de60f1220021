/*
 * Checks how updateEntitiesCache writes invoices, estimates, receipts and payments into the cache
 * tables. A test prepares cached rows, builds incoming entities with the helpers below, writes
 * them as one batch and then reads the tables back with plain SQL. The central questions are when
 * an incoming transaction replaces the cached one, what happens to its line and address rows, and
 * whether a failure undoes the whole batch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreZK/data_provider/V2SalesTablesSupport.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "model/accounting/ZKPAddress.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPEntityState.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPReceivePayment.h"
#include "model/accounting/ZKPReceivePaymentInfo.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "model/accounting/ZKPTerms.h"
#include "model/accounting/ZKPTransactionLineItem.h"

namespace {

using Entities = ZKPEntityList;
using v2sales::d;
using v2sales::n;
using v2sales::t;

// The item carries nothing but an id, as no test here reads item data back. The line's own id is
// what shows later whether a row is new or was cached before.
std::shared_ptr<ZKPTransactionLineItem> line(const char* id, const char* amount) {
    auto made = ZKPTransactionLineItem::makeInternal();
    made->setInternalId(std::string(id));
    auto item = std::make_shared<ZKPItem>();
    item->setInternalId(std::string("item1"));
    made->setItem(item);
    made->setAmount(base::Decimal::fromString(amount));
    return made;
}

// The time and the token are the two values the invoice filter compares with the cached row.
// Leaving out the lines gives a transaction with an empty line list, as the deletion test needs.
template <class T>
std::shared_ptr<T> transaction(const char* id, double time, const char* token,
                               std::vector<std::shared_ptr<ZKPTransactionLineItemBase>> lines = {}) {
    auto made = std::make_shared<T>();
    made->setInternalId(std::string(id));
    made->setLastUpdateTime(base::Date(time));
    made->setSyncToken(std::string(token));
    made->setStatus(std::string("Open"));
    made->setLineItems(std::move(lines));
    return made;
}

// Without an id the customer can only be matched by its name, which is what the lookup test relies
// on.
std::shared_ptr<ZKPCustomer> customerNamed(const char* name, const char* id = nullptr) {
    auto customer = std::make_shared<ZKPCustomer>();
    customer->setName(std::string(name));
    if (id) customer->setInternalId(std::string(id));
    return customer;
}

std::shared_ptr<ZKPAddress> address(const char* line1) {
    auto made = std::make_shared<ZKPAddress>();
    made->setLine1(std::string(line1));
    return made;
}

// Wraps the batch write and the SQL reads so that each test can state its expectations in terms of
// table content.
class ZKPFinancialDataProviderSalesTransactionWriterTest : public v2sales::V2SalesTest {
protected:
    bool write(const Entities& batch, Entities* conflicting = nullptr) const {
        return provider()->updateEntitiesCache(batch, conflicting);
    }
    int count(const std::string& sql) const { return manager->intForSQLQuery(sql); }
    // NULL and a missing row both read as "(none)", which keeps them apart from a stored empty
    // string.
    std::string text(const std::string& sql) const {
        return manager->stringForSQLQuery(sql).value_or("(none)");
    }
    // A failed ASSERT returns only from this helper, not from the test that called it.
    void exec(const std::string& statements) const {
        ASSERT_TRUE(manager->dbConnection()->executeBatchStatements(statements)) << statements;
    }
    // A cached invoice with the given number of line rows.
    void cachedInvoice(const char* id, double time, const char* token, int lines) {
        invoice(
            id, "c1",
            {{"lastUpdateTime", base::Value(time)}, {"syncToken", t(token)}, {"invoiceNumber", t("cached")}});
        // All cached lines carry the id 'old', which no incoming line uses. With a count of 0 only
        // the header exists.
        for (int i = 0; i < lines; ++i)
            insert("invoice_lineitem_table",
                   {{"internalId", t("old")}, {"invoiceId", t(id)}, {"amount", d("1")}});
    }
};

// An incoming invoice is skipped only if the cached one has the same token, is not older and has
// line rows. Failing one of these is enough for it to be written.
TEST_F(ZKPFinancialDataProviderSalesTransactionWriterTest, ChangedInvoiceFilter) {
    struct Case {
        const char* name;
        int cachedLines;  // -1: no cached row
        double cachedTime;
        const char* cachedToken;
        bool written;
    };
    // The incoming invoice always has time 1000 and token "1". A cached time of 500 is older, so
    // it is written; 2000 with the same token is skipped; token "2" is written despite the equal
    // time.
    const Case cases[] = {
        {"not cached", -1, 0, "", true},
        {"cached older", 1, 500, "1", true},
        {"same time and token", 1, 1000, "1", false},
        {"cached newer, same token", 1, 2000, "1", false},
        {"other token", 1, 1000, "2", true},
        {"cached without lines", 0, 1000, "1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from empty tables, otherwise the invoice written by one case would be
        // the cached row of the next.
        exec("DELETE FROM invoice_table; DELETE FROM invoice_lineitem_table;");
        if (c.cachedLines >= 0) cachedInvoice("i1", c.cachedTime, c.cachedToken, c.cachedLines);
        auto incoming = transaction<ZKPInvoice>("i1", 1000, "1", {line("l1", "5"), line("l2", "6")});
        incoming->setInvoiceNumber(std::string("new"));
        ASSERT_TRUE(write({incoming}));
        EXPECT_EQ(text("SELECT invoiceNumber FROM invoice_table"), c.written ? "new" : "cached");
        // In the case "cached older" one old line meets two new ones. A count of 2 and not 3 shows
        // that the old line was removed first.
        EXPECT_EQ(count("SELECT COUNT(*) FROM invoice_lineitem_table WHERE invoiceId='i1'"),
                  c.written ? 2 : c.cachedLines);
    }
    EXPECT_EQ(text("SELECT group_concat(internalId) FROM (SELECT internalId FROM invoice_lineitem_table "
                   "ORDER BY rowid)"),
              "l1,l2");
}

// The cached estimate has time 5000 and the same token as the incoming one at 1000, yet both
// header and lines are written. Age does not protect an estimate.
TEST_F(ZKPFinancialDataProviderSalesTransactionWriterTest, EstimatesAreWrittenWholeEvenWhenOlder) {
    insert("estimate_table", {{"internalId", t("e1")},
                              {"externalId", t("e1")},
                              {"lastUpdateTime", base::Value(5000.0)},
                              {"syncToken", t("1")},
                              {"estimateNumber", t("cached")}});
    auto estimate = transaction<ZKPEstimate>("e1", 1000, "1", {line("l1", "5")});
    estimate->setEstimateNumber(std::string("new"));
    ASSERT_TRUE(write({estimate}));
    EXPECT_EQ(text("SELECT estimateNumber FROM estimate_table"), "new");
    EXPECT_EQ(count("SELECT COUNT(*) FROM estimate_lineitem_table WHERE txnId='e1'"), 1);
}

TEST_F(ZKPFinancialDataProviderSalesTransactionWriterTest,
       PaymentAppliedToTwoInvoicesLeavesTwoLineRowsThatARewriteReplaces) {
    auto payment = std::make_shared<ZKPReceivePayment>();
    payment->setInternalId(std::string("p1"));
    payment->setContact(customerNamed("Acme", "c1"));
    // The result is cast to the base type because the payment's list holds pointers to
    // ZKPPaymentInfo.
    auto applied = [](const char* invoiceId, const char* amount) {
        auto info = std::make_shared<ZKPReceivePaymentInfo>();
        info->setTxnId(std::string(invoiceId));
        info->setAmount(base::Decimal::fromString(amount));
        return std::static_pointer_cast<ZKPPaymentInfo>(info);
    };
    payment->setTxnLineItems(
        ZKPPaymentTransaction::PaymentInfoList{applied("i1", "10"), applied("i2", "20")});
    ASSERT_TRUE(write({payment}));
    payment->setTxnLineItems(
        ZKPPaymentTransaction::PaymentInfoList{applied("i1", "11"), applied("i2", "21")});
    ASSERT_TRUE(write({payment}));
    // The second write changes the amounts from 10 and 20 to 11 and 21. Rows merely added would
    // give four entries here, and a key on the payment alone would leave one.
    EXPECT_EQ(text("SELECT group_concat(txnId || ':' || paymentId || ':' || amount) FROM "
                   "(SELECT * FROM receive_payment_lineitem_table ORDER BY rowid)"),
              "i1:p1:11,i2:p1:21");
    // The customer id comes from the contact set on the payment.
    EXPECT_EQ(text("SELECT customerId FROM receive_payment_table WHERE internalId='p1'"), "c1");
}

TEST_F(ZKPFinancialDataProviderSalesTransactionWriterTest,
       ReceiptWithOnlyACustomShippingAddressReplacesThatRowOnEachWrite) {
    std::vector<std::string> shippingIds;
    // The second pass has a later time and a different street, so it must replace what the first
    // one stored.
    for (double time : {1000.0, 2000.0}) {
        auto receipt = transaction<ZKPSalesReceipt>("r1", time, "1", {line("l1", "5")});
        receipt->setIsCustomerShippingAddress(false);
        receipt->setCustomShippingAddress(address(time < 1500 ? "1 Dock Rd" : "2 Dock Rd"));
        ASSERT_TRUE(write({receipt}));
        // Custom addresses have an empty listElementId, which sets them apart from the row for c9
        // inserted at the end of each pass. Exactly one may exist after every write.
        ASSERT_EQ(count("SELECT COUNT(*) FROM address_table WHERE listElementId=''"), 1);
        // Without a billing address the column holds an empty string; a NULL would read as
        // "(none)".
        EXPECT_EQ(text("SELECT billingAddressId FROM sales_receipt_table"), "");
        const auto shippingId = text("SELECT shippingAddressId FROM sales_receipt_table");
        EXPECT_EQ(text("SELECT line1 || '|' || type || '|' || listElementId FROM address_table WHERE pk=" +
                       shippingId),
                  time < 1500 ? "1 Dock Rd|Shipping|" : "2 Dock Rd|Shipping|");
        shippingIds.push_back(shippingId);
        // A customer's address after it: the next custom row cannot take the freed row id again.
        insert("address_table", {{"listElementId", t("c9")}, {"line1", t("elsewhere")}});
    }
    // The first address gets id 1 and the row for c9 gets 2. The second write removes 1 and
    // inserts its address as 3, so the receipt must have been given the new id.
    EXPECT_EQ(shippingIds, (std::vector<std::string>{"1", "3"}));
}

TEST_F(ZKPFinancialDataProviderSalesTransactionWriterTest, FailedCustomAddressInsertFailsTheBatch) {
    exec(
        "CREATE TRIGGER fail_address BEFORE INSERT ON address_table BEGIN SELECT RAISE(ABORT, 'refused'); "
        "END;");
    // This invoice has no custom address and comes first, so the trigger does not affect it
    // directly. Its absence afterwards shows that the whole batch was rolled back.
    auto plain = transaction<ZKPInvoice>("i0", 1000, "1", {line("l0", "1")});
    auto invoice = transaction<ZKPInvoice>("i1", 1000, "1", {line("l1", "5")});
    invoice->setCustomBillingAddress(address("1 Main St"));
    EXPECT_FALSE(write({plain, invoice}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM invoice_table"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM invoice_lineitem_table"), 0);
}

TEST_F(ZKPFinancialDataProviderSalesTransactionWriterTest,
       DeletedInvoiceWithoutLinesLosesItsLineRowsAndKeepsItsHeader) {
    cachedInvoice("i1", 1000, "1", 2);
    // The time and token both differ from the cached ones, so the filter has no ground to skip
    // this invoice.
    auto deleted = transaction<ZKPInvoice>("i1", 2000, "2");
    deleted->setIsDeleted(true);
    auto state = std::make_shared<ZKPEntityState>();
    state->setIsError(true);
    deleted->setState(state);
    Entities conflicting;
    ASSERT_TRUE(write({deleted}, &conflicting));
    EXPECT_EQ(count("SELECT COUNT(*) FROM invoice_lineitem_table"), 0);
    // The number is still "cached" although the incoming invoice has none: the header is flagged
    // as deleted and not overwritten.
    EXPECT_EQ(text("SELECT invoiceNumber || '|' || deleted FROM invoice_table WHERE internalId='i1'"),
              "cached|1");
    ASSERT_EQ(conflicting.size(), 1u);
    // The caller gets back the very object it passed in, and the write still reports success.
    EXPECT_EQ(conflicting[0], deleted);
}

TEST_F(ZKPFinancialDataProviderSalesTransactionWriterTest, CustomerAndTermsWithoutIdAreLookedUpByName) {
    customer("c1", "Acme");
    insert("terms_table",
           {{"internalId", t("t1")}, {"externalId", t("t1")}, {"name", t("Net 30")}, {"active", n(1)}});
    auto known = transaction<ZKPInvoice>("i1", 1000, "1", {line("l1", "5")});
    known->setCustomer(customerNamed("Acme"));
    auto terms = std::make_shared<ZKPTerms>();
    terms->setName(std::string("Net 30"));
    known->setTerms(terms);
    // A name that matches no cached customer does not fail the batch; the invoice is stored with a
    // NULL customerId.
    auto unknown = transaction<ZKPInvoice>("i2", 1000, "1", {line("l2", "5")});
    unknown->setCustomer(customerNamed("Nobody"));
    ASSERT_TRUE(write({known, unknown}));
    // Joining with || gives NULL if either side is NULL, so this one comparison proves that both
    // ids were filled in.
    EXPECT_EQ(text("SELECT customerId || '|' || termsId FROM invoice_table WHERE internalId='i1'"), "c1|t1");
    EXPECT_EQ(count("SELECT COUNT(*) FROM invoice_table WHERE internalId='i2' AND customerId IS NULL"), 1);
}

}  // namespace
