/*
 * Stores payments from JSON batches and reads them back as details, lists, month counts and from
 * the invoice side. The fixture first stores customers and invoices, because payments name them by
 * id and the reads look them up. One customer is inactive and one invoice deleted, so the tests
 * can tell which reads leave such records out. A detail read that misses a referenced record still
 * returns the payment and reports the gap through the error argument.
 */
#include "data_provider/data_accessor/ZKPReceivePaymentDA.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "base/Format.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "data_provider/data_accessor/ZKPInvoiceDA.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPReceivePayment.h"

using accessortest::batch;

namespace {

class ReceivePaymentDATest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        da = ZKPReceivePaymentDA::accessor();
        ASSERT_TRUE(da);
        write(*ZKPCustomerDataAccessor::accessor(), R"([{"Id":"c1","DisplayName":"Ann","Active":true},
            {"Id":"c2","DisplayName":"Bob","Active":false}])");
        write(*ZKPInvoiceDA::accessor(), R"([
            {"Id":"i1","SyncToken":"0","CustomerRef":{"value":"c1"},"TotalAmt":100,"Balance":40,"TxnDate":"2024-01-01",
             "DueDate":"2024-02-01"},
            {"Id":"i2","SyncToken":"0","CustomerRef":{"value":"c1"},"TotalAmt":50,"Balance":0,"TxnDate":"2024-01-01",
             "DueDate":"2024-01-15","Deleted":true}])");
    }
    // The count is needed for the call but not checked. Failure shows in the return value or the
    // error, and the JSON is printed to tell which batch it was.
    void write(ZKPDataAccessor& accessor, std::string_view jsonArray) {
        std::uint64_t count = 0;
        std::shared_ptr<ZKPError> error;
        EXPECT_TRUE(accessor.updateEntities(batch(jsonArray), base::Date(0), &count, nullptr, &error)) << jsonArray;
        EXPECT_FALSE(error);
    }
    // Builds one payment object; id p1 gives the reference number Pp1. The extra text is raw JSON
    // members without a leading comma, which is added here only when there is something to add,
    // because a trailing comma would make the object invalid.
    static std::string payment(const std::string& id, const std::string& extra, const std::string& customer = "c1",
                               const std::string& day = "2024-02-10") {
        return base::format(R"({"Id":"%@","SyncToken":"0","CustomerRef":{"value":"%@"},"TotalAmt":60,"TxnDate":"%@",)"
                            R"("PaymentRefNum":"P%@"%@})",
                            id, customer, day, id, extra.empty() ? "" : "," + extra);
    }
    // The amount is passed as text and placed without quotes, so 15.25 reaches the parser as a
    // number. The parameters run type, id, amount, while the template takes amount, id, type, so
    // the arguments are reordered below.
    static std::string link(const char* type, const char* id, const char* amount) {
        return base::format(R"({"Amount":%@,"LinkedTxn":[{"TxnId":"%@","TxnType":"%@","TxnLineId":"0"}]})", std::string(amount),
                            std::string(id), std::string(type));
    }
    std::shared_ptr<ZKPReceivePaymentDA> da;
};

TEST_F(ReceivePaymentDATest, OnlyTheInvoiceLineIsWrittenAndTheCreditMemoAmountIsStored) {
    write(*da, "[" + payment("p1", R"("Line":[)" + link("CreditMemo", "m1", "15.25") + "," + link("Invoice", "i1", "60") +
                                       "," + link("JournalEntry", "j1", "3") + "]") + "]");
    // The line number is the position in the payload's Line array, not a count of stored rows: the
    // invoice link stands second, after the credit memo, and its single row gets 2.
    EXPECT_EQ(rows("SELECT paymentTransactionId, paymentLineNumber, invoiceId, amount FROM received_payment_lineitem_table_v3"),
              std::vector<std::string>{"p1|2|i1|60"});
    // A credit memo link makes no row of its own; its amount is kept on the payment.
    EXPECT_EQ(rows("SELECT creditMemoAmount FROM received_payment_table_v3"), std::vector<std::string>{"15.25"});
    std::shared_ptr<ZKPError> error;
    const auto read = da->getPaymentDetail(std::string("p1"), &error);
    ASSERT_TRUE(read);
    EXPECT_FALSE(error);
    EXPECT_EQ(read->creditMemoAmount(), "15.25");
    EXPECT_EQ(read->paymentNumber(), "Pp1");
    ASSERT_TRUE(read->contact());
    EXPECT_EQ(read->contact()->name(), "Ann");
    ASSERT_TRUE(read->txnLineItems());
    ASSERT_EQ(read->txnLineItems()->size(), 1u);
    EXPECT_EQ(read->txnLineItems()->front()->txnId(), "i1");
    // The link resolves to an invoice object because SetUp stored i1.
    EXPECT_TRUE(read->txnLineItems()->front()->transaction());
}

TEST_F(ReceivePaymentDATest, TheStoredPaymentColumns) {
    struct Case {
        const char* name;
        std::string extra;
        const char* column;
        const char* stored;
    };
    // Credit memo amounts are added up, and a total of zero is stored as no value: 5 and -5 leave
    // a dash, not 0. A LinkedTxn that is text instead of a list adds nothing but does not stop the
    // payment from being stored. Of a card number the last four characters are kept, so
    // 4111111111114321 gives 4321, while x12 is shorter than that and stays whole.
    const std::vector<Case> cases = {
        {"zeroCreditMemo", R"("Line":[)" + link("CreditMemo", "m1", "5") + "," + link("CreditMemo", "m2", "-5") + "]",
         "creditMemoAmount", "-"},
        {"malformedLine", R"("Line":[{"Amount":5,"LinkedTxn":"CreditMemo"}])", "creditMemoAmount", "-"},
        {"cheque", R"("CheckPayment":{"CheckNum":"1001"})", "checkNumber", "1001"},
        {"cash", R"("CashPayment":{})", "checkNumber", "-"},
        {"card", R"("CreditCardPayment":{"CreditChargeInfo":{"Number":"4111111111114321","NameOnAcct":"Ann"}})",
         "cardLast4Digits", "4321"},
        {"shortCard", R"("CreditCardPayment":{"CreditChargeInfo":{"Number":"x12"}})", "cardLast4Digits", "x12"},
    };
    // The case name doubles as the payment id, so all payments share the table and the WHERE
    // clause picks out the right one.
    for (const auto& c : cases) {
        write(*da, "[" + payment(c.name, c.extra) + "]");
        EXPECT_EQ(rows(base::format("SELECT %@ FROM received_payment_table_v3 WHERE id='%@'", std::string(c.column),
                                    std::string(c.name))),
                  std::vector<std::string>{c.stored})
            << c.name;
    }
    const auto zero = da->getPaymentDetail(std::string("zeroCreditMemo"), nullptr);
    ASSERT_TRUE(zero);
    // The empty column must read back as no amount, so a caller cannot take it for a credit memo
    // of zero.
    EXPECT_FALSE(zero->creditMemoAmount());
    // A charge without a transaction id has no receipt, though its holder is stored.
    const auto card = da->getPaymentDetail(std::string("card"), nullptr);
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->masReceipt());
}

TEST_F(ReceivePaymentDATest, ACardChargeReadsBackWithItsReceipt) {
    write(*da, "[" + payment("card", R"("TxnSource":"ZKMobile","CreditCardPayment":{"CreditChargeInfo":)"
                                     R"({"Number":"4111111111114321","NameOnAcct":"Ann"},"CreditChargeResponse":)"
                                     R"({"CCTransId":"T1","AuthCode":"A","Status":"Completed"}})") + "]");
    const auto card = da->getPaymentDetail(std::string("card"), nullptr);
    // The CCTransId in the charge response makes the difference: the same card without a response
    // reads back with no receipt.
    ASSERT_TRUE(card && card->masReceipt());
    EXPECT_EQ(card->masReceipt()->cardLast4Digits(), "4321");
    EXPECT_EQ(card->masReceipt()->chargeTransactionId, "T1");
    EXPECT_EQ(card->masReceipt()->txnSource, "ZKMobile");
}

TEST_F(ReceivePaymentDATest, PaymentsAndInvoicesBothWays) {
    // Each payment tests a different filter: live is ordinary, gone is deleted, and inactive
    // belongs to the inactive customer c2.
    write(*da, "[" + payment("live", R"("Line":[)" + link("Invoice", "i1", "10") + "," + link("Invoice", "i2", "5") + "]") +
                   "," + payment("gone", R"("Deleted":true,"Line":[)" + link("Invoice", "i1", "10") + "]") + "," +
                   payment("inactive", "", "c2") + "]");
    ZKPInvoice invoice;
    invoice.setInternalId(std::string("i1"));
    const auto payments = da->getPaymentsForInvoice(invoice);
    ASSERT_TRUE(payments);
    // The deleted payment also links to i1 but is left out of the invoice's payments.
    ASSERT_EQ(payments->size(), 1u);
    EXPECT_EQ(payments->front()->internalId(), "live");
    ZKPReceivePayment live;
    live.setInternalId(std::string("live"));
    const auto invoices = da->getInvoicesForPayment(live);
    ASSERT_TRUE(invoices);
    // The other direction does not filter: the deleted invoice i2 is still listed, with its
    // deleted flag set, so the payment can account for both links.
    ASSERT_EQ(invoices->size(), 2u);
    EXPECT_EQ((*invoices)[1]->internalId(), "i2");
    EXPECT_TRUE((*invoices)[1]->isDeleted());
    ZKPInvoice none;
    // An invoice without an internal id gives no list at all, so the result has to be tested
    // before it is used.
    EXPECT_FALSE(da->getPaymentsForInvoice(none));
    const auto all = da->getAllReceivePayments(std::nullopt);
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 1u);
    EXPECT_EQ(all->front()->internalId(), "live");
    // The count follows a wider rule than the list above: it gives 2 of the three stored payments,
    // where the list returns one.
    EXPECT_EQ(da->getNumPayments(), 2);
}

TEST_F(ReceivePaymentDATest, PaymentsAreCountedByMonthLatestFirst) {
    write(*da, "[" + payment("a", "", "c1", "2014-01-05") + "," + payment("b", "", "c1", "2014-01-20") + "," +
                   payment("c", "", "c1", "2014-03-02") + "]");
    const auto months = da->getNumPaymentsByMonth();
    // Entries exist only for months with payments: nothing stands for 2014-02, so position cannot
    // be used to work out the month. January's two payments share one entry.
    ASSERT_EQ(months.size(), 2u);
    EXPECT_EQ(months[0]["2014-03"], base::Value(base::Decimal::fromInt64(1)));
    EXPECT_EQ(months[1]["2014-01"], base::Value(base::Decimal::fromInt64(2)));
}

TEST_F(ReceivePaymentDATest, ADeletionStubKeepsNoLineRows) {
    write(*da, "[" + payment("p1", R"("Line":[)" + link("Invoice", "i1", "10") + "]") + "]");
    // The stub carries an id and a status but no Line, so the rows of the first write have to be
    // removed by payment id.
    write(*da, R"([{"Id":"p1","status":"Deleted"}])");
    EXPECT_TRUE(rows("SELECT * FROM received_payment_lineitem_table_v3").empty());
}

}  // namespace

namespace {

TEST_F(ReceivePaymentDATest, AMissingInvoiceOrCustomerIsAnsweredWithTheError) {
    // i9 and c9 are never stored: p1 has one missing and one known invoice, and p2 has a missing
    // customer.
    write(*da, "[" + payment("p1", R"("Line":[)" + link("Invoice", "i9", "10") + "," + link("Invoice", "i1", "5") + "]") +
                   "," + payment("p2", "", "c9") + "]");
    zktest::LogCapture log;
    std::shared_ptr<ZKPError> error;
    const auto read = da->getPaymentDetail(std::string("p1"), &error);
    // Payment and error come back together here. An error does not mean that there is no result,
    // so callers have to look at both.
    ASSERT_TRUE(read);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), kZKPErrorEntityNotFound);
    EXPECT_NE(log.text().find("Payments with missing invoices found"), std::string::npos) << log.text();
    ASSERT_TRUE(read->txnLineItems());
    ASSERT_EQ(read->txnLineItems()->size(), 2u);
    // The invoice with a due date first; the missing one is a bare invoice of its id.
    EXPECT_EQ(read->txnLineItems()->front()->txnId(), "i1");
    ASSERT_TRUE(read->txnLineItems()->back()->transaction());
    EXPECT_EQ(read->txnLineItems()->back()->transaction()->internalId(), "i9");
    // Cleared so that the next check cannot pass on the error left by the previous read.
    error.reset();
    const auto orphan = da->getPaymentDetail(std::string("p2"), &error);
    ASSERT_TRUE(orphan);
    EXPECT_FALSE(orphan->contact());
    ASSERT_TRUE(error);
    error.reset();
    // When the payment itself is unknown, nothing is returned beside the error, unlike the two
    // reads above.
    EXPECT_FALSE(da->getPaymentDetail(std::string("none"), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), kZKPErrorEntityNotFound);
}

TEST_F(ReceivePaymentDATest, ACustomersPaymentsWithItsJobs) {
    // A job is a customer of its own that points to its parent through ParentRef, so j1 belongs
    // under c1.
    write(*ZKPCustomerDataAccessor::accessor(),
          R"([{"Id":"j1","DisplayName":"Ann:Job","Active":true,"Job":true,"ParentRef":{"value":"c1"}}])");
    // b is stored before a, so the order a, b in the result must come from the sort and not from
    // insertion.
    write(*da, "[" + payment("b", "") + "," + payment("a", "") + "," + payment("job", "", "j1") + "," +
                   payment("gone", R"("Deleted":true)") + "]");
    std::vector<std::string> ids;
    for (const auto& p : da->getAllReceivePaymentsForCustomerAndJobs(std::string("c1"),
                                                                     std::vector<ZKPSortDescriptor>{{"id", true}}))
        ids.push_back(p->internalId().value_or("?"));
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "b", "job"}));
    // Having no payments gives an absent list here, while the variant with jobs returns a list
    // that can be walked directly.
    EXPECT_FALSE(da->getAllReceivePaymentsForCustomer(std::string("c9"), std::nullopt));
}

}  // namespace
