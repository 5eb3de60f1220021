/*
 * Runs the sales receipt and refund receipt accessors over the same kind of JSON, since one
 * builder makes payloads for both. Receipts are written in batches and read back as details,
 * summaries and lists, with the customers stored beforehand so that references resolve. The tests
 * mark where the two accessors differ, such as deleted receipts, which the sales list leaves out
 * and the refund list keeps. Others cover the charge record of a card payment, custom sales tax,
 * and the sharing of line accessors between callers.
 */
#include "data_provider/data_accessor/ZKPSalesReceiptDA.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "base/Format.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "data_provider/data_accessor/ZKPSalesTransactionLineItemDA.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPRefundReceipt.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTaxItemSummary.h"

using accessortest::batch;

namespace {

class ReceiptDATest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        sales = ZKPSalesReceiptDA::accessor();
        refunds = ZKPRefundReceiptDA::accessor();
        ASSERT_TRUE(sales && refunds);
        // c2 is inactive, which the list tests rely on to see receipts left out because of their
        // customer.
        write(*ZKPCustomerDataAccessor::accessor(), R"([{"Id":"c1","DisplayName":"Ann","Active":true},
            {"Id":"c2","DisplayName":"Bob","Active":false}])");
    }
    // Checks the return value and the error; the count is only there because the call needs it.
    void write(ZKPDataAccessor& accessor, std::string_view jsonArray) {
        std::uint64_t count = 0;
        std::shared_ptr<ZKPError> error;
        EXPECT_TRUE(accessor.updateEntities(batch(jsonArray), base::Date(0), &count, nullptr, &error)) << jsonArray;
        EXPECT_FALSE(error);
    }
    // One receipt of the customer (none for an empty id) with the extra members given.
    static std::string receipt(const std::string& id, const std::string& customer, const std::string& extra = "") {
        // Each optional part brings its own comma: the customer member ends with one, and extra
        // gets one in front. Either can be left out and the JSON stays valid. The document number
        // is N followed by the id, so r1 becomes Nr1.
        return base::format(R"({"Id":"%@","SyncToken":"0",%@"TotalAmt":25.5,"TxnDate":"2024-02-01","DocNumber":"N%@")"
                            R"(%@})",
                            id, customer.empty() ? "" : R"("CustomerRef":{"value":")" + customer + R"("},)", id,
                            extra.empty() ? "" : "," + extra);
    }
    // A template, so that lists of sales receipts and of refunds both fit. A receipt without an id
    // shows as a question mark and fails the comparison instead of being dereferenced.
    template <class List>
    static std::vector<std::string> ids(const List& list) {
        std::vector<std::string> out;
        for (const auto& r : list) out.push_back(r->internalId().value_or("?"));
        return out;
    }
    std::shared_ptr<ZKPSalesReceiptDA> sales;
    std::shared_ptr<ZKPRefundReceiptDA> refunds;
};

TEST_F(ReceiptDATest, TheColumnListsAndHooks) {
    // The counts guard the column lists: adding or removing a column has to be matched here.
    EXPECT_EQ(sales->queryMetaData().fieldNames.size(), 46u);
    EXPECT_EQ(refunds->queryMetaData().fieldNames.size(), 31u);
    EXPECT_EQ(sales->getTxnType(), "SalesReceipt");
    EXPECT_EQ(refunds->getTxnType(), "RefundReceipt");
    EXPECT_EQ(sales->getReferenceNumberFieldName(), "salesReceiptNumber");
    EXPECT_EQ(refunds->getReferenceNumberFieldName(), "docNumber");
    // Shared pointers compare by address, so this asks for the very same accessor object, not just
    // one of the same class. The casts bring both sides to one pointer type.
    EXPECT_EQ(sales->getLineItemAccessor(),
              std::static_pointer_cast<ZKPTransactionLineItemDA>(ZKPSalesReceiptLineItemDA::accessor()));
    // Looking an accessor up by its entity type name must lead to the shared instance held by the
    // fixture, not to a second one.
    EXPECT_EQ(ZKPDataAccessor::accessorForV3EntityType(std::string("SalesReceipt")),
              std::static_pointer_cast<ZKPDataAccessor>(sales));
    EXPECT_EQ(ZKPDataAccessor::accessorForV3EntityType(std::string("RefundReceipt")),
              std::static_pointer_cast<ZKPDataAccessor>(refunds));
}

TEST_F(ReceiptDATest, TheRefundLineAccessorIsMadeOnceForEveryThread) {
    // All slots exist before a thread starts and the vector does not grow afterwards, so the
    // references stay valid. Each thread writes its own slot, which needs no lock.
    std::vector<std::shared_ptr<ZKPTransactionLineItemDA>> seen(4);
    std::vector<std::thread> threads;
    // slot is itself a reference, so the capture reaches the vector element and does not depend on
    // the loop variable after the turn ends.
    for (auto& slot : seen) threads.emplace_back([&] { slot = refunds->getLineItemAccessor(); });
    // Joining before the slots are read makes the threads' writes visible here. A thread destroyed
    // while still joinable would end the program.
    for (auto& t : threads) t.join();
    ASSERT_TRUE(seen[0]);
    for (const auto& s : seen) EXPECT_EQ(s, seen[0]);
    // Refunds differ from sales receipts here: their hook returns an object of its own, not the
    // one that ZKPRefundReceiptLineItemDA::accessor() gives.
    EXPECT_NE(seen[0], std::static_pointer_cast<ZKPTransactionLineItemDA>(ZKPRefundReceiptLineItemDA::accessor()));
}

TEST_F(ReceiptDATest, ACardPaidReceiptReadsBackWithItsChargeRecord) {
    // Both receipts name the same TxnSource, but only the first has card data, so the second shows
    // that a source alone does not make a charge record.
    write(*sales, "[" + receipt("card", "c1", R"("TxnSource":"ZKMobile","CreditCardPayment":{)"
                                              R"("CreditChargeInfo":{"NameOnAcct":"Ann Lee","Number":"4111111111111234"},)"
                                              R"("CreditChargeResponse":{"CCTransId":"T77","AuthCode":"A1","Status":"Completed",)"
                                              R"("TxnAuthorizationTime":"2024-02-01T10:30:00Z"}})") +
                      "," + receipt("cash", "c1", R"("TxnSource":"ZKMobile")") + "]");
    // The payload holds the whole number 4111111111111234, and this column keeps just its last
    // four digits.
    EXPECT_EQ(rows("SELECT cardLast4Digits FROM salesreceipt_table_v3 WHERE id='card'"),
              std::vector<std::string>{"1234"});
    std::shared_ptr<ZKPError> error;
    const auto card = sales->getSalesReceiptDetail(std::string("card"), &error);
    ASSERT_TRUE(card);
    EXPECT_FALSE(error);
    EXPECT_EQ(card->salesReceiptNumber(), "Ncard");
    ASSERT_TRUE(card->customer());
    EXPECT_EQ(card->customer()->name(), "Ann");
    const auto& charge = card->masReceipt();
    ASSERT_TRUE(charge);
    EXPECT_EQ(charge->cardHolderName, "Ann Lee");
    EXPECT_EQ(charge->cardLast4Digits(), "1234");
    EXPECT_EQ(charge->chargeTransactionId, "T77");
    EXPECT_EQ(charge->chargeTransactionDate, parseRFC3339DateTime("2024-02-01T10:30:00Z"));
    EXPECT_EQ(charge->chargeAuthCode, "A1");
    EXPECT_EQ(charge->chargeStatus, "Completed");
    EXPECT_EQ(charge->txnSource, "ZKMobile");
    // The error argument may be null when the caller does not need the reason.
    const auto cash = sales->getSalesReceiptDetail(std::string("cash"), nullptr);
    ASSERT_TRUE(cash);
    EXPECT_FALSE(cash->masReceipt());
}

TEST_F(ReceiptDATest, ASummaryIsNotDue) {
    write(*sales, "[" + receipt("s1", "c1", R"("Deposit":5)") + "]");
    std::shared_ptr<ZKPError> error;
    const auto summary = sales->getSalesReceiptSummary(std::string("s1"), &error);
    ASSERT_TRUE(summary);
    // The summary reports zero days due and no deposit, although the payload has a Deposit of 5.
    // The total of 25.5 does come through.
    EXPECT_EQ(summary->numDaysDue(), 0);
    EXPECT_FALSE(summary->hasDeposit());
    EXPECT_EQ(summary->totalAmount(), base::Decimal::fromString("25.5"));
    EXPECT_FALSE(sales->getSalesReceiptSummary(std::string("none"), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), kZKPErrorEntityNotFound);
}

TEST_F(ReceiptDATest, TheListsLeaveOutDeletedPendingAndInactiveCustomersReceipts) {
    // Each receipt stands for one filter: deleted, pending, inactive customer, no customer, and a
    // as the one that passes them all.
    write(*sales, "[" + receipt("a", "c1") + "," + receipt("deleted", "c1", R"("Deleted":true)") + "," +
                      receipt("pending", "c1", R"("TxnStatus":"Pending")") + "," + receipt("inactive", "c2") + "," +
                      receipt("none", "") + "]");
    // The second key names no column. It has to be dropped before the query is built, or its text
    // would end up in the ORDER BY part.
    const std::vector<ZKPSortDescriptor> byId{{"id", true}, {"id; DROP TABLE x", true}};
    EXPECT_EQ(ids(sales->getAllSalesReceiptsForCustomer(std::string("c1"), byId)), std::vector<std::string>{"a"});
    // Asking for an inactive customer by id does return its receipt; the inactive filter applies
    // to the list over all customers below.
    EXPECT_EQ(ids(sales->getAllSalesReceiptsForCustomer(std::string("c2"), byId)), std::vector<std::string>{"inactive"});
    // A receipt without a customer stays in the list, so a missing customer must not be treated
    // like an inactive one. An inner join to the customers would lose it.
    EXPECT_EQ(ids(sales->getAllSalesReceipts(byId)), (std::vector<std::string>{"a", "none"}));
    EXPECT_EQ(ids(sales->getAllSalesReceiptsForCustomerAndJobs(std::string("c1"), byId)), std::vector<std::string>{"a"});
    // An unknown customer gives an empty list rather than an absent one.
    EXPECT_TRUE(sales->getAllSalesReceiptsForCustomer(std::string("c9"), std::nullopt).empty());
}

TEST_F(ReceiptDATest, TheRefundListKeepsDeletedReceiptsAndThoseWithoutACustomer) {
    // Before anything is stored the list is empty, not an error.
    EXPECT_TRUE(refunds->getAllRefundReceipts(std::nullopt).empty());
    write(*refunds, "[" + receipt("r1", "c1", R"("Balance":0,"BillEmail":{"Address":"a@b.c"})") + "," +
                        receipt("r2", "c1", R"("Deleted":true)") + "," + receipt("r3", "") + "," +
                        receipt("r4", "c2") + "]");
    const auto all = refunds->getAllRefundReceipts(std::vector<ZKPSortDescriptor>{{"docNumber", false}});
    // Sorted by document number downwards: Nr3, Nr2, Nr1. The deleted r2 is kept, and r4 is
    // missing because its customer c2 is inactive.
    EXPECT_EQ(ids(all), (std::vector<std::string>{"r3", "r2", "r1"}));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2]->receiptNumber(), "Nr1");
    EXPECT_EQ(all[2]->transactionEmailAddress(), "a@b.c");
    EXPECT_TRUE(all[1]->isDeleted());
    const auto header = refunds->getDetailById(std::string("r1"));
    // The result is an optional that holds a pointer, which is why the next line dereferences
    // twice.
    ASSERT_TRUE(header);
    EXPECT_TRUE((*header)->internalId() == "r1");
}

TEST_F(ReceiptDATest, AnUnknownRefundIdAnswersNilWithTheWarning) {
    // Capture starts before the call so that the warning logged during it is caught.
    zktest::LogCapture log;
    std::shared_ptr<ZKPError> error;
    EXPECT_FALSE(refunds->getRefundReceiptDetail(std::string("nope"), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), kZKPErrorEntityNotFound);
    EXPECT_NE(log.text().find("A dependent entity was missing from refund receipt."), std::string::npos) << log.text();
    // The same failure without an error slot must still just answer null, so the accessor cannot
    // write through the argument unchecked.
    EXPECT_FALSE(refunds->getRefundReceiptDetail(std::string("nope"), nullptr));
}

}  // namespace

TEST_F(ReceiptDATest, ACustomSalesTaxReceiptOrRefundReadsBackWithItsCustomTax) {
    // One percentage line: 8 percent of the taxable 10 gives the tax of 0.8. The test stores no
    // tax code named CustomSalesTax, so the code, its rate and its summary must come from what was
    // kept with the transaction.
    const std::string taxed = R"("TxnTaxDetail":{"TxnTaxCodeRef":{"value":"CustomSalesTax"},"TotalTax":0.8,)"
                              R"("TaxLine":[{"Amount":0.8,"DetailType":"TaxLineDetail","TaxLineDetail":{)"
                              R"("PercentBased":true,"TaxPercent":8,"NetAmountTaxable":10}}]},)"
                              R"("Line":[{"Id":"1","DetailType":"SalesItemLineDetail","Amount":10,)"
                              R"("SalesItemLineDetail":{"ItemRef":{"value":"9"},"Qty":1,"UnitPrice":10}}])";
    write(*sales, "[" + receipt("cst", "c1", taxed) + "]");
    // The refund uses the same id as the sales receipt, so each accessor has to find its own
    // record under cst.
    write(*refunds, "[" + receipt("cst", "c1", taxed) + "]");
    std::shared_ptr<ZKPError> error;
    // Held through the common base type, so one loop can make the same checks on both. The entity
    // type in the messages tells which of the two failed.
    const std::shared_ptr<ZKPSalesTransaction> read[] = {
        sales->getSalesReceiptDetail(std::string("cst"), &error),
        refunds->getRefundReceiptDetail(std::string("cst"), &error)};
    EXPECT_FALSE(error);
    for (const auto& txn : read) {
        ASSERT_TRUE(txn);
        ASSERT_TRUE(txn->salesTaxCode()) << txn->v3EntityType();
        EXPECT_EQ(txn->salesTaxCode()->externalId(), "CustomSalesTax") << txn->v3EntityType();
        // Checked before at(), which throws for a missing key and would end the test without the
        // entity type in its message.
        ASSERT_TRUE(txn->taxItemSummaries().contains("CustomSalesTax")) << txn->v3EntityType();
        const auto& summary = txn->taxItemSummaries().at("CustomSalesTax");
        EXPECT_EQ(summary->taxAmount(), base::Decimal::fromString("0.8")) << txn->v3EntityType();
        ASSERT_TRUE(summary->taxItem()) << txn->v3EntityType();
        EXPECT_EQ(summary->taxItem()->taxRate(), base::Decimal::fromString("8")) << txn->v3EntityType();
    }
}
