/*
 * Checks the summary reads of invoices, sales receipts, payments and estimates: which rows a list
 * takes in, in what order, and what a read answers when terms or a customer can't be found. Each
 * test inserts its own rows and compares the ids in order, so a missing, extra or misplaced row
 * fails the same assertion. Lists answer entities alone, while the single reads ending in Error
 * pair the value with an error, which is where an unresolved reference shows. Dates are given as
 * day offsets from today, and the tests on day arithmetic repeat under several time zones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreZK/data_provider/V2SalesTablesSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "data_provider/data_accessor/ZKPEntitiesMemCache.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPReceivePayment.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "model/accounting/ZKPTerms.h"

namespace {

using namespace v2sales;

// Searched for as a part of the captured log, so whatever surrounds the message there doesn't
// matter.
constexpr std::string_view kTermsMissing =
    "Terms id referenced in invoice not found in terms table. Need to fetch from server.";

// Adds no rows of its own: a test has to insert the customers that its transactions refer to.
class TransactionSummariesTest : public V2SalesTest {};

// I1 refers to terms T9, which have no row, and I2 to T1, which do. I1 must stay in the list with
// terms that carry the id and no name.
TEST_F(TransactionSummariesTest, AnInvoiceWithUncachedTermsHasPlaceholderTermsAndError500000) {
    customer("C1", "Acme");
    insert("terms_table", {{"internalId", t("T1")}, {"externalId", t("T1")}, {"name", t("Net 30")}});
    invoice("I1", "C1", {{"termsId", t("T9")}});
    invoice("I2", "C1", {{"termsId", t("T1")}});
    // The capture has to exist before the list is read, because the message is logged during that
    // read.
    zktest::LogCapture log;
    const auto open = provider()->getAllOpenInvoices(std::vector<ZKPSortDescriptor>{{"invoiceNumber", true}});
    ASSERT_EQ(ids(open), (std::vector<std::string>{"I1", "I2"}));
    ASSERT_TRUE((*open)[0]->terms());
    EXPECT_EQ((*open)[0]->terms()->externalId(), "T9");
    EXPECT_FALSE((*open)[0]->terms()->name());
    EXPECT_EQ((*open)[1]->terms()->name(), "Net 30");
    EXPECT_NE(log.text().find(kTermsMissing), std::string::npos) << log.text();

    // Read alone, the same invoice reports what the list could only log: the value is there and
    // the error comes with it.
    const auto unresolved = provider()->getInvoiceSummaryError(std::string("I1"));
    ASSERT_TRUE(unresolved.value);
    EXPECT_EQ(unresolved.value->internalId(), "I1");
    ASSERT_TRUE(unresolved.error);
    EXPECT_EQ(unresolved.error->code(), 500000);
    const auto resolved = provider()->getInvoiceSummaryError(std::string("I2"));
    EXPECT_TRUE(resolved.value);
    EXPECT_FALSE(resolved.error);
}

// A sort key that names neither a column nor an alias is dropped, and the remaining keys still
// apply.
TEST_F(TransactionSummariesTest, OnlySortKeysNamingAColumnOrAnAliasReachTheOrder) {
    customer("C1", "Bravo");
    customer("C2", "Alpha");
    invoice("I1", "C1", {{"balance", d("5")}});
    invoice("I2", "C2", {{"balance", d("9")}});
    invoice("I3", "C1", {{"balance", d("7")}});
    // The first key is no column name, so only the descending balance is left: 9, 7, 5 gives I2,
    // I3, I1.
    const std::vector<ZKPSortDescriptor> byBalance{{"balance) DESC; DROP TABLE invoice_table; --", true},
                                                   {"balance", false}};
    EXPECT_EQ(ids(provider()->getAllOpenInvoices(byBalance)), (std::vector<std::string>{"I2", "I3", "I1"}));
    // Here the customer's name sorts first and puts I2 of C2 ahead. The two invoices of C1 tie on
    // it and follow by balance, 5 before 7. That rows come back at all also shows that the table
    // outlived the first read.
    const std::vector<ZKPSortDescriptor> byName{{"customerName", true}, {"invoice_table.balance", true}};
    EXPECT_EQ(ids(provider()->getAllOpenInvoices(byName)), (std::vector<std::string>{"I2", "I1", "I3"}));
}

// P1 has a balance and fell due three days ago, so its status is the one thing that keeps it out
// of both lists.
TEST_F(TransactionSummariesTest, APendingInvoiceIsInNoListAndItsReadGives500000) {
    customer("C1", "Acme");
    insert("invoice_table", {{"internalId", t("P1")},
                             {"externalId", t("X1")},
                             {"customerId", t("C1")},
                             {"balance", d("5")},
                             {"dueDate", day(-3)},
                             {"status", t("Pending")}});
    // In SQL a comparison with NULL is not true, so a bare "status differs from Pending" would
    // lose this row too.
    invoice("I1", "C1", {{"status", base::Value()}});  // no status: not pending
    EXPECT_EQ(ids(provider()->getAllOpenInvoices(std::nullopt)), (std::vector<std::string>{"I1"}));
    EXPECT_EQ(ids(provider()->getAllOverdueInvoices(std::nullopt)), std::vector<std::string>{});
    // By either id: the filters hold for both halves of the identifier condition.
    for (const char* id : {"P1", "X1"}) {
        SCOPED_TRACE(id);
        const auto read = provider()->getInvoiceSummaryError(std::string(id));
        EXPECT_FALSE(read.value);
        ASSERT_TRUE(read.error);
        EXPECT_EQ(read.error->code(), 500000);
    }
    // An id that matches no row gives neither value nor error, whereas the pending invoice gives
    // the error. Callers can tell the two cases apart.
    const auto absent = provider()->getInvoiceSummaryError(std::string("nowhere"));
    EXPECT_FALSE(absent.value);
    EXPECT_FALSE(absent.error);
    // value() would throw on an empty optional, so this expects a filled optional that holds a
    // null invoice.
    EXPECT_FALSE(provider()->getInvoiceSummary(std::string("nowhere")).value());
}

// R1 names no customer, R2 names one without a row, and R3 names an existing one. Only R2 is an
// error, and none of the three loses its receipt.
TEST_F(TransactionSummariesTest, ReceiptsWithoutCustomerAreValidAndAGoneCustomerGives500000) {
    customer("C1", "Acme");
    insert("sales_receipt_table",
           {{"internalId", t("R1")}, {"externalId", t("R1")}, {"totalAmount", d("4")}});
    insert("sales_receipt_table",
           {{"internalId", t("R2")}, {"externalId", t("R2")}, {"customerId", t("Gone")}});
    insert("sales_receipt_table",
           {{"internalId", t("R3")}, {"externalId", t("R3")}, {"customerId", t("C1")}});
    // The list keeps R2 although its customer can't be found. The sort key is written with its
    // table name here.
    EXPECT_EQ(ids(provider()->getAllSalesReceipts(
                  std::vector<ZKPSortDescriptor>{{"sales_receipt_table.internalId", true}})),
              (std::vector<std::string>{"R1", "R2", "R3"}));
    // The two flags are the expected outcome: whether the receipt has a customer, and whether the
    // read carries an error.
    struct Case {
        const char* id;
        bool customer;
        bool error;
    };
    for (const Case& k : {Case{"R1", false, false}, Case{"R2", false, true}, Case{"R3", true, false}}) {
        SCOPED_TRACE(k.id);
        const auto read = provider()->getSalesReceiptSummaryError(std::string(k.id));
        ASSERT_TRUE(read.value);  // answered even with the error
        EXPECT_EQ(read.value->customer() != nullptr, k.customer);
        EXPECT_EQ(read.error.has_value(), k.error);
        if (read.error) {
            EXPECT_EQ(read.error->code(), 500000);
        }
    }
}

// P1 has a total of 0 and no credit, which counts as voided: the company list leaves it out and
// the customer's list keeps it.
TEST_F(TransactionSummariesTest, VoidedPaymentsAreLeftOutOfTheCompanyListOnly) {
    customer("C1", "Acme");
    insert("receive_payment_table",
           {{"internalId", t("P1")}, {"customerId", t("C1")}, {"totalAmount", d("0")}});
    insert("receive_payment_table", {{"internalId", t("P2")},
                                     {"customerId", t("C1")},
                                     {"totalAmount", d("7")},
                                     {"note", t("own note")},
                                     {"depositToAccountId", t("A1")}});
    // The total is 0 here as well, but the credit memo amount of 3 keeps the payment in the
    // company list.
    insert("receive_payment_table", {{"internalId", t("P3")},
                                     {"customerId", t("C1")},
                                     {"totalAmount", d("0")},
                                     {"creditMemoAmount", t("3")}});
    const std::vector<ZKPSortDescriptor> byId{{"paymentId", true}};
    const auto company = provider()->getAllReceivePayments(byId);
    EXPECT_EQ(ids(company), (std::vector<std::string>{"P2", "P3"}));
    EXPECT_EQ(ids(provider()->getAllReceivePaymentsForCustomer(std::string("C1"), byId)),
              (std::vector<std::string>{"P1", "P2", "P3"}));
    // P1 is filtered out, so index 0 is P2, the payment with a note and a deposit account.
    const auto& paid = (*company)[0];
    EXPECT_EQ(paid->note(), "own note");
    ASSERT_TRUE(paid->contact());
    EXPECT_EQ(paid->contact()->name(), "Acme");
    // The test inserts no account row for A1; the id stored with the payment is enough to give it
    // an account.
    ASSERT_TRUE(paid->depositToAccount());
    EXPECT_EQ(paid->depositToAccount()->externalId(), "A1");
}

// The limit picks by date and the sort then orders only what was picked. With a limit of 2 the
// newest active ones are E4 and E1, ordered by total as 50, 90. A limit of 3 adds E2, whose 20
// comes first. Sorting before limiting would have given E3 and E2 in the first case.
TEST_F(TransactionSummariesTest, TheNewestEstimatesOfALimitAreOrderedByTheSort) {
    customer("C1", "Acme");
    const struct {
        const char* id;
        std::int64_t daysAgo;
        const char* total;
    } rows[] = {{"E1", 1, "50"}, {"E2", 2, "20"}, {"E3", 3, "10"}, {"E4", 0, "90"}};
    for (const auto& r : rows)
        insert("estimate_table", {{"internalId", t(r.id)},
                                  {"customerId", t("C1")},
                                  {"txnDate", day(-r.daysAgo)},
                                  {"totalAmount", d(r.total)},
                                  {"active", n(1)}});
    // Dated today and with the lowest total, E5 would head both results if the active filter were
    // lost.
    insert("estimate_table", {{"internalId", t("E5")},
                              {"customerId", t("C1")},
                              {"txnDate", day(0)},
                              {"totalAmount", d("1")},
                              {"active", n(0)}});
    const std::vector<ZKPSortDescriptor> byTotal{{"totalAmount", true}};
    EXPECT_EQ(ids(provider()->getRecentActiveEstimates(byTotal, 2)), (std::vector<std::string>{"E1", "E4"}));
    EXPECT_EQ(ids(provider()->getRecentActiveEstimatesForCustomer(std::string("C1"), byTotal, 3)),
              (std::vector<std::string>{"E2", "E1", "E4"}));
    // The temporary table is gone after the read.
    EXPECT_EQ(
        manager->intForSQLQuery("SELECT COUNT(*) FROM sqlite_temp_master WHERE name='temp_estimate_table'"),
        0);
}

// The zones lie at UTC, 14 hours ahead and 12 hours behind; the sign in Etc/GMT names is reversed.
// Whatever the hour of the run, at least one of the outer two has a calendar day other than UTC's,
// so a read that counted in UTC days would be caught.
TEST_F(TransactionSummariesTest, PastDaysZeroGivesTheEstimatesDatedTodayInEveryZone) {
    customer("C1", "Acme");
    for (const char* zone : {"UTC", "Pacific/Kiritimati", "Etc/GMT+12"}) {
        SCOPED_TRACE(zone);
        // The zone is switched before the rows are written, so that their days and the read's idea
        // of today agree.
        useZone(zone);
        // The same ids are inserted on each pass, so the rows of the previous zone have to go
        // first.
        ASSERT_TRUE(manager->executeSQLUpdate("DELETE FROM estimate_table"));
        insert("estimate_table",
               {{"internalId", t("Today")}, {"customerId", t("C1")}, {"txnDate", day(0)}, {"active", n(1)}});
        insert("estimate_table", {{"internalId", t("Yesterday")},
                                  {"customerId", t("C1")},
                                  {"txnDate", day(-1)},
                                  {"active", n(1)}});
        EXPECT_EQ(ids(provider()->getActiveEstimatesInPastDays(std::nullopt, 0)),
                  (std::vector<std::string>{"Today"}));
        // The customer form takes the number of days before the sort, the reverse of the call
        // above. One past day covers yesterday and today.
        EXPECT_EQ(ids(provider()->getActiveEstimatesInPastDaysForCustomer(
                      std::string("C1"), 1, std::vector<ZKPSortDescriptor>{{"txnDate", true}})),
                  (std::vector<std::string>{"Yesterday", "Today"}));
    }
}

// The count is positive once an invoice is late: due yesterday gives 1, due tomorrow gives -1. Due
// today and no due date both give 0.
TEST_F(TransactionSummariesTest, DaysDueCountFromTodaysDayValue) {
    customer("C1", "Acme");
    const struct {
        const char* id;
        std::int64_t offset;
        std::int32_t days;
    } rows[] = {{"Yesterday", -1, 1}, {"Tomorrow", 1, -1}, {"Today", 0, 0}, {"NoDueDate", 0, 0}};
    for (const char* zone : {"UTC", "Pacific/Kiritimati", "Etc/GMT+12"}) {
        SCOPED_TRACE(zone);
        useZone(zone);
        ASSERT_TRUE(manager->executeSQLUpdate("DELETE FROM invoice_table"));
        // NoDueDate gets an explicit null in the column, so its offset in the table above is never
        // used.
        for (const auto& r : rows)
            invoice(r.id, "C1",
                    {{"dueDate", std::string_view(r.id) == "NoDueDate" ? base::Value() : day(r.offset)}});
        for (const auto& r : rows) {
            const auto read = provider()->getInvoiceSummaryError(std::string(r.id));
            ASSERT_TRUE(read.value) << r.id;
            EXPECT_EQ(read.value->numDaysDue(), r.days) << r.id;
        }
        // An invoice due today isn't overdue yet, and one without a due date never enters the
        // list.
        EXPECT_EQ(ids(provider()->getAllOverdueInvoices(std::nullopt)),
                  (std::vector<std::string>{"Yesterday"}));
    }
}

// The list and the count follow different rules: the pending P1 is missing from the list but
// included in the number. The count can't be taken for the length of the list.
TEST_F(TransactionSummariesTest, TheOverdueCountIncludesAPendingInvoice) {
    customer("C1", "Acme");
    invoice("I1", "C1", {{"dueDate", day(-2)}});
    invoice("P1", "C1", {{"dueDate", day(-2)}, {"status", t("Pending")}});
    invoice("Later", "C1", {{"dueDate", day(2)}});
    EXPECT_EQ(ids(provider()->getAllOverdueInvoices(std::nullopt)), (std::vector<std::string>{"I1"}));
    EXPECT_EQ(provider()->getNumOverdueInvoices(), 2);
}

// Invoices and customers both have a column named note, so a customer built during an invoice read
// could pick up the invoice's text.
TEST_F(TransactionSummariesTest, ACustomerFirstBuiltFromAnInvoiceRowCarriesItsOwnNote) {
    customer("C1", "Acme", {{"note", t("customer note")}});
    invoice("I1", "C1", {{"note", t("invoice note")}});
    // Emptying the caches makes the invoice read build the customer itself instead of finding one
    // already made.
    provider()->clearMemoryCaches();
    const auto read = provider()->getInvoiceSummaryError(std::string("I1"));
    ASSERT_TRUE(read.value);
    EXPECT_EQ(read.value->note(), "invoice note");
    ASSERT_TRUE(read.value->customer());
    EXPECT_EQ(read.value->customer()->note(), "customer note");
}

// J1 is billed with its parent and J2 is not. The unpaid list takes the customer and J1, while the
// open list takes in J2 as well.
TEST_F(TransactionSummariesTest, CustomerAndJobsListsConcatenateEachIdentifiersRead) {
    customer("C1", "Acme");
    customer("J1", "Billed job", {{"parentCustomerId", t("C1")}, {"billWithParent", n(1)}});
    customer("J2", "Own job", {{"parentCustomerId", t("C1")}, {"billWithParent", n(0)}});
    // Inserted in an order other than the expected one, so the result can't match by insertion
    // order alone.
    invoice("I-J2", "J2");
    invoice("I-C1", "C1");
    invoice("I-J1", "J1");
    const std::vector<ZKPSortDescriptor> none;
    const auto unpaid = ids(provider()->getAllUnpaidInvoicesForCustomerAndJobs(std::string("C1"), none));
    EXPECT_EQ(unpaid, (std::vector<std::string>{"I-C1", "I-J1"}));
    const auto open = ids(provider()->getAllOpenInvoicesForCustomerAndJobs(std::string("C1"), std::nullopt));
    // Only the size and the first entry are fixed: the customer's own invoice leads, and the order
    // of the jobs after it is left open.
    ASSERT_EQ(open.size(), 3u);
    EXPECT_EQ(open.front(), "I-C1");
}

}  // namespace
