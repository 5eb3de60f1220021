/*
 * Runs the sales receipts and received payments reports over rows inserted into the database and
 * compares the transaction ids they list, section by section. Most tests first insert rows, then
 * refresh the search indexes if they search, and last calculate a report, since a report can list
 * only what was stored before it ran. Giving both reports matching rows shows where they agree, as
 * in sort order and date limits, and where they differ, as in transactions without a customer.
 */
#include <gtest/gtest.h>

#include "AdvancedReports/ZKPCustomerHierarchyObject.h"
#include "AdvancedReports/ZKPPaymentsReport.h"
#include "AdvancedReports/ZKPPaymentsReportResult.h"
#include "AdvancedReports/ZKPPaymentsReportResultDataSource.h"
#include "AdvancedReports/ZKPSalesReceiptsReport.h"
#include "AdvancedReports/ZKPSalesReceiptsReportResult.h"
#include "AdvancedReports/ZKPSalesReceiptsReportResultDataSource.h"
#include "CoreZK/AdvancedReports/SalesTransactionReportTestSupport.h"

// The sales receipts report beside the received payments report, which is built the same way.
namespace {

using namespace salestest;
using Sections = std::vector<std::vector<std::string>>;

class ZKPSalesReceiptsReportTest : public SalesTransactionTest {
protected:
    // When number is null the id doubles as the receipt number, so a test that doesn't care about
    // numbers can still search for a receipt by its id.
    void receipt(const char* id, const char* customer, double offset, const char* total = "10",
                 const char* number = nullptr, int deleted = 0) {
        transaction("salesreceipt_table_v3", "salesReceiptNumber", id, customer, offset, total, number ? number : id,
                    deleted);
    }
    void payment(const char* id, const char* customer, double offset, const char* total = "10", int deleted = 0) {
        transaction("received_payment_table_v3", "paymentNumber", id, customer, offset, total, id, deleted);
    }
    // Call this after the last insert, because the payment index is filled by copying the rows
    // present at that moment. The index is emptied first so that a second call doesn't insert the
    // same docid twice. Each docid is the payment's rowid, which ties an index entry to its row.
    void indexBoth() {
        indexForSearch("salesreceipt_table_v3", "salesreceipt_fts_table_v3", "salesReceiptNumber");
        sql("DELETE FROM received_payment_fts_table_v3");
        sql("INSERT INTO received_payment_fts_table_v3 (docid, paymentNumber) SELECT rowid, paymentNumber FROM "
            "received_payment_table_v3");
    }
    // Each inner vector holds the ids of one section in listed order. Without an argument the
    // report gets a null filter.
    Sections receipts(std::shared_ptr<ZKPAdvancedReportFilter> with = nullptr) {
        return sections<ZKPSalesReceiptsReport>(kAllSalesReceiptsListKey, std::move(with));
    }
    Sections payments(std::shared_ptr<ZKPAdvancedReportFilter> with = nullptr) {
        return sections<ZKPPaymentsReport>(kPaymentsReportAllPaymentsKey, std::move(with));
    }
};

TEST_F(ZKPSalesReceiptsReportTest, KeysAndValueClasses) {
    auto receiptsReport = ZKPAdvancedReport::make<ZKPSalesReceiptsReport>();
    auto paymentsReport = ZKPAdvancedReport::make<ZKPPaymentsReport>();
    // The key texts are spelled out here, so changing the value of either constant fails this test
    // even though the others would still pass.
    EXPECT_EQ(receiptsReport->allResultKeys(), (ZKPAdvancedReport::ResultKeySet{"allSalesReceiptsList"}));
    EXPECT_EQ(paymentsReport->allResultKeys(), (ZKPAdvancedReport::ResultKeySet{"kPaymentsReportAllPaymentsKey"}));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZKPSalesReceiptsReportResult>(
        receiptsReport->newResultValueForKey(kAllSalesReceiptsListKey)));
    EXPECT_TRUE(
        std::dynamic_pointer_cast<ZKPPaymentsReportResult>(paymentsReport->newResultValueForKey(kPaymentsReportAllPaymentsKey)));
}

TEST_F(ZKPSalesReceiptsReportTest, AReceiptWithoutCustomerIsListedWhileAPaymentNeedsAnActiveOne) {
    const struct {
        const char* id;
        const char* customer;
    } rows[] = {{"none", nullptr}, {"idle", "I"}, {"plain", "P"}, {"missing", "X"}};
    // The index is also the day offset, so "none" falls on day 0 and "plain" on day 2. That is why
    // "plain" comes first in the expected receipts: later days lead.
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        receipt(rows[i].id, rows[i].customer, static_cast<double>(i));
        payment(rows[i].id, rows[i].customer, static_cast<double>(i));
    }
    // These rows have the active customer P, so only the deleted flag can keep them out. With
    // offset 9 they would otherwise head both lists.
    receipt("gone", "P", 9, "10", nullptr, 1);
    payment("gone", "P", 9, "10", 1);
    // A receipt naming a customer needs that customer, active.
    EXPECT_EQ(receipts(), (Sections{{"plain", "none"}}));
    EXPECT_EQ(payments(), (Sections{{"plain"}}));
}

TEST_F(ZKPSalesReceiptsReportTest, RowsOfOneDayAreOrderedByTotalThenNumberThenCustomerName) {
    // Each row loses to the next at a different step: r5 wins by its later day despite a total of
    // 1, r4 by total 50 over 10, r3 by number 200 over 100. r2 and r1 tie on all three, leaving
    // the customer to put A before Z.
    receipt("r1", "Z", 0, "10", "100");
    receipt("r2", "A", 0, "10", "100");
    receipt("r3", "P", 0, "10", "200");
    receipt("r4", "P", 0, "50", "001");
    receipt("r5", "P", 1, "1", "001");
    payment("p1", "Z", 0, "10");
    payment("p2", "A", 0, "10");
    payment("p3", "P", 0, "50");
    payment("p4", "P", 1, "1");
    EXPECT_EQ(receipts(), (Sections{{"r5", "r4", "r3", "r2", "r1"}}));
    EXPECT_EQ(payments(), (Sections{{"p4", "p3", "p2", "p1"}}));
    // Positions by rowid, in the one section.
    auto source = std::dynamic_pointer_cast<ZKPSalesReceiptsReportResultDataSource>(
        calculate<ZKPSalesReceiptsReport>(kAllSalesReceiptsListKey));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->rowCount(), 5);
    // Only the transaction id is set, which is enough for the lookup. In the order r5, r4, r3, r2,
    // r1 the id r3 is at row 2 of section 0, and an unlisted id gives nullopt.
    auto row = std::make_shared<ZKPSalesReceiptReportObject>();
    row->setTxnId("r3");
    EXPECT_EQ(source->indexPathOfObject(base::Value(std::static_pointer_cast<base::Object>(row))), (base::IndexPath{0, 2}));
    row->setTxnId("unknown");
    EXPECT_EQ(source->indexPathOfObject(base::Value(std::static_pointer_cast<base::Object>(row))), std::nullopt);
    // The rows read their fields and customers.
    auto grouped = TAVRSparseGroupedArray::groupedArrayWithDataSource(source);
    // Row 1 is r4, the receipt of 50 on day 0 for customer P.
    auto read = std::dynamic_pointer_cast<ZKPSalesReceiptReportObject>(grouped->objectAtIndexPath(base::IndexPath{0, 1}).asObject());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->salesReceiptNumber(), "001");
    EXPECT_EQ(read->totalAmount(), base::Decimal::fromString("50"));
    EXPECT_EQ(read->txnDate(), day(0));
    EXPECT_EQ(read->currencyCode(), "USD");
    ASSERT_TRUE(read->customer());
    EXPECT_EQ(read->customer()->name(), "Plain");
}

TEST_F(ZKPSalesReceiptsReportTest, WithNoMatchingRowsTheListHasNoSection) {
    // The expected value is an empty outer list, which differs from one section holding no rows.
    EXPECT_EQ(receipts(), Sections{});
    EXPECT_EQ(payments(), Sections{});
}

TEST_F(ZKPSalesReceiptsReportTest, ASearchMatchingAnItemFindsReceiptsAndNeverAPayment) {
    receipt("r1", "P", 0);
    receipt("r2", "A", 1);
    payment("p1", "P", 0);
    // Only r1 gets a line with item W, so r2 shows that receipts without the item stay out.
    // Payment p1 shares customer P with r1 and still isn't found.
    sql("INSERT INTO salesreceipt_lineitemtable_v3 (transactionId, lineNumber, itemId) VALUES ('r1', 1, 'W')");
    indexBoth();
    EXPECT_EQ(receipts(searching("Widget")), (Sections{{"r1"}}));
    EXPECT_EQ(payments(searching("Widget")), Sections{});
}

TEST_F(ZKPSalesReceiptsReportTest, AParentCustomersNameFindsItsSubCustomersReceiptsAndPayments) {
    receipt("rTop", "T", 0);
    receipt("rSub", "S", 1);
    receipt("rGrand", "G", 2);
    receipt("rPlain", "P", 3);
    payment("pSub", "S", 1);
    payment("pGrand", "G", 2);
    payment("pPlain", "P", 3);
    indexBoth();
    // Matches keep the usual order, latest day first: G on day 2, S on day 1, T on day 0. rPlain,
    // the latest of all, is left out because its customer isn't under Top.
    EXPECT_EQ(receipts(searching("Top")), (Sections{{"rGrand", "rSub", "rTop"}}));
    EXPECT_EQ(payments(searching("Top")), (Sections{{"pGrand", "pSub"}}));
    // A sub-customer's own name finds only its own.
    EXPECT_EQ(receipts(searching("Sub")), (Sections{{"rSub"}}));
    EXPECT_EQ(payments(searching("pPlain")), (Sections{{"pPlain"}}));
    // The quote and the OR are treated as text to look for, so the result is empty rather than all
    // four receipts or an SQL error.
    EXPECT_EQ(receipts(searching("x' OR 1=1 --")), Sections{});
}

TEST_F(ZKPSalesReceiptsReportTest, TheDateConditionsNameTheirTables) {
    auto filter = std::make_shared<ZKPSalesTransactionReportFilter>();
    filter->setStartDateInclusive(day(0));
    filter->setEndDateInclusive(day(2));
    auto receiptsReport = ZKPAdvancedReport::make<ZKPSalesReceiptsReport>();
    auto paymentsReport = ZKPAdvancedReport::make<ZKPPaymentsReport>();
    receiptsReport->updateFilter(filter);
    paymentsReport->updateFilter(filter);
    settle(receiptsReport);
    settle(paymentsReport);
    // Days are 86400 seconds apart: day(0) is 1772366400 and day(2) is 1772366400 + 2 * 86400 =
    // 1772539200. The two reports share one filter but each puts its own table name before
    // txnDate.
    EXPECT_EQ(receiptsReport->currentFilterSQL(),
              "AND salesreceipt_table_v3.txnDate BETWEEN 1772366400.000000 AND 1772539200.000000");
    EXPECT_EQ(paymentsReport->currentFilterSQL(),
              "AND received_payment_table_v3.txnDate BETWEEN 1772366400.000000 AND 1772539200.000000");
    // BETWEEN includes both ends, so r0 on the lower bound and p2 on the upper bound are listed,
    // while the rows of day 3 fall outside.
    receipt("r0", "P", 0);
    receipt("r3", "P", 3);
    payment("p2", "P", 2);
    payment("p3", "P", 3);
    EXPECT_EQ(receipts(filter), (Sections{{"r0"}}));
    EXPECT_EQ(payments(filter), (Sections{{"p2"}}));
}

TEST_F(ZKPSalesReceiptsReportTest, AnExpiredUpstreamExpiresTheOneKey) {
    for (const auto& report : std::vector<std::shared_ptr<ZKPAdvancedReport>>{
             ZKPAdvancedReport::make<ZKPSalesReceiptsReport>(), ZKPAdvancedReport::make<ZKPPaymentsReport>()}) {
        // Taking the first key covers the whole report only because each report has exactly one.
        // The string is a copy, so it stays usable after the returned set is gone.
        const std::string key = *report->allResultKeys().begin();
        // The result is made valid first so that the expired state below can only come from the
        // upstream call.
        makeValid(report, key);
        // The call runs on the report's own queue, and sync waits for it to finish before the
        // state is read. A null upstream and a key the report doesn't have still expire its
        // result.
        report->serialQueue()->sync([&] { report->upstreamResultExpiredOnReport(nullptr, "any"); });
        EXPECT_EQ(stateOf(report, key), ZKPAdvancedReportResultStateExpired) << key;
    }
}

}  // namespace
