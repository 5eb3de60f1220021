/*
 * Checks the feed of transactions, notes and company milestones built for one customer, a customer
 * with its jobs, or the whole company when no customer is given. Each test writes rows to the
 * database, generates the report and compares the labels of the merged list, newest first, such as
 * "Invoice:7". Others look at the SQL itself, at the search and note counts kept between runs, and
 * at a cancelled run, which must leave the earlier results alone. The last part covers the facade
 * that hands the report's results on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CoreZK/reports/FeedReportTestSupport.h"
#include "model/feed/ZKPCompanyFeedNode.h"
#include "model/feed/ZKPCustomerFeed.h"
#include "model/feed/ZKPEstimatesFeed.h"
#include "model/feed/ZKPExpensesFeed.h"
#include "model/feed/ZKPInvoicesFeed.h"
#include "model/feed/ZKPNeedsAttentionFeed.h"
#include "model/feed/ZKPNotesFeed.h"
#include "reports/ZKPCustomerFeedReport.h"

namespace {

using feedreporttest::CancellingOperation;
using feedreporttest::kNow;

class CustomerFeedReportTest : public feedreporttest::FeedReportTest {
protected:
    // Gives "none" when the report has no list, so that an absent feed differs from an empty one.
    std::vector<std::string> feed(const ZKPCustomerFeedReport& report) {
        auto list = report.overallFeedForCustomer();
        return list ? labels(*list) : std::vector<std::string>{"none"};
    }
    // Finds a node by its label and gives null when there is none or when it is not a transaction.
    // The feed must have been generated, since the list is dereferenced.
    std::shared_ptr<ZKPTxnFeedNode> txn(const ZKPCustomerFeedReport& report, const std::string& wanted) {
        for (const auto& node : *report.overallFeedForCustomer()) {
            if (label(*node) == wanted) return std::dynamic_pointer_cast<ZKPTxnFeedNode>(node);
        }
        return nullptr;
    }
    ZKPCustomerFeedReport report;
};

// Runs with purchases switched off by the name passed to the base fixture.
class PurchasesDisabledTest : public feedreporttest::FeedReportTest {
protected:
    PurchasesDisabledTest() : FeedReportTest("ZKPEnablingInformant") {}
};

}  // namespace

TEST_F(CustomerFeedReportTest, ACustomerWithoutJobsAskedWithJobsIsOneIdAndAnEqualityCondition) {
    customer("1");
    customer("2");
    customer("3", "2");
    // Asking for jobs adds ids only if there are some: customer 2 brings job 3 along, customer 1
    // stays alone. Without the flag, customer 2 is alone as well.
    EXPECT_EQ(ZKPCustomerFeedReport::customerIds(customerObject("1"), true), (std::vector<std::string>{"1"}));
    EXPECT_EQ(ZKPCustomerFeedReport::customerIds(customerObject("2"), true),
              (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(ZKPCustomerFeedReport::customerIds(customerObject("2"), false),
              (std::vector<std::string>{"2"}));

    invoice({.id = "7", .customer = "1", .updated = kNow - 100});
    // Taken before the report runs, because the list has to collect the statements that the run
    // executes.
    auto& statements = trace();
    report.generateForCustomer(customerObject("1"), true);
    EXPECT_EQ(feed(report), (std::vector<std::string>{"Invoice:7"}));
    const auto union_ = std::find_if(statements.begin(), statements.end(), [](const auto& s) {
        return s.find("FROM invoice_table_v3") != std::string::npos;
    });
    ASSERT_NE(union_, statements.end());
    // One id must give a plain equality condition, not an IN list with one entry.
    EXPECT_NE(union_->find("customerId = ?"), std::string::npos) << *union_;
    EXPECT_EQ(union_->find(" IN (?"), std::string::npos) << *union_;

    // Six occurrences, each with its own copy of the values.
    const auto many = ZKPCustomerFeedReport::transactionQuery(std::vector<std::string>{"2", "3"});
    // Two ids in each of the six conditions make 2 × 6 = 12 values; a condition added to the query
    // needs its own copy.
    EXPECT_EQ(many.args.size(), 12u);
    std::size_t conditions = 0;
    for (auto at = many.sql.find("IN (?, ?)"); at != std::string::npos;
         at = many.sql.find("IN (?, ?)", at + 1))
        ++conditions;
    EXPECT_EQ(conditions, 6u);
}

TEST_F(CustomerFeedReportTest, CustomerJobsAndCompanyWideRowsComeFromTheUnion) {
    customer("2");
    customer("3", "2");
    invoice({.id = "a", .customer = "2", .updated = kNow - 300});
    invoice({.id = "b", .customer = "3", .updated = kNow - 200});
    // Customer 9 is neither the customer nor its job, so this row shows up only in the
    // company-wide run.
    invoice({.id = "c", .customer = "9", .updated = kNow - 100});
    // The newest row of all, but deleted, so it must be absent from all three results.
    invoice({.id = "d", .customer = "2", .updated = kNow - 50, .deleted = 1});
    report.generateForCustomer(customerObject("2"), false);
    EXPECT_EQ(feed(report), (std::vector<std::string>{"Invoice:a"}));
    report.generateForCustomer(customerObject("2"), true);
    EXPECT_EQ(feed(report), (std::vector<std::string>{"Invoice:b", "Invoice:a"}));
    // A null customer means the whole company; the conditions on customer ids then no longer limit
    // the rows.
    report.generateForCustomer(nullptr, false, false, false, false);
    EXPECT_EQ(feed(report), (std::vector<std::string>{"Invoice:c", "Invoice:b", "Invoice:a"}));
}

TEST_F(CustomerFeedReportTest, PurchasesOfTheCustomerByLineOrPayeeWithTheirCategories) {
    customer("1");
    // Each purchase line below is a pair of account and customer. The account supplies the
    // category, and the customer ties the line to whoever it is billed to.
    account("60", "Meals");
    account("61", "Travel");
    // Paid to a vendor, one line billed to the customer: listed.
    purchase("p1", "Vendor", "v5", kNow - 300, {{"60", "1"}});
    // Paid to the customer, two lines.
    purchase("p2", "Customer", "1", kNow - 200, {{"60", ""}, {"61", ""}});
    // Neither.
    purchase("p3", "Vendor", "v5", kNow - 100, {{"61", "8"}});
    report.generateForCustomer(customerObject("1"));
    EXPECT_EQ(feed(report), (std::vector<std::string>{"Purchase:p2", "Purchase:p1"}));
    const auto p1 = txn(report, "Purchase:p1");
    // A single line gives the name of its account. The payee stays the vendor, although the
    // purchase is listed because of the customer on its line.
    EXPECT_EQ(p1->category(), "Meals");
    EXPECT_EQ(p1->contactType(), "Vendor");
    EXPECT_EQ(p1->contactId(), "v5");
    // Lines with different accounts can't be shown as one category, so a fixed text takes their
    // place.
    EXPECT_EQ(txn(report, "Purchase:p2")->category(), "Multiple Categories");
    EXPECT_EQ(report.expensesFeedForCustomer()->expenses()->size(), 2u);
}

TEST_F(PurchasesDisabledTest, DisabledPurchasesBuildNoNodeButTheBranchIsQueried) {
    customer("1");
    purchase("p1", "Customer", "1", kNow - 300, {{"60", ""}});
    invoice({.id = "7", .customer = "1", .updated = kNow - 100});
    ZKPCustomerFeedReport report;
    auto& statements = trace();
    report.generateForCustomer(customerObject("1"));
    EXPECT_EQ(labels(*report.overallFeedForCustomer()), (std::vector<std::string>{"Invoice:7"}));
    // The switch acts when nodes are built, not in the SQL: the statement still reads the purchase
    // table, and its rows are passed over.
    EXPECT_TRUE(std::any_of(statements.begin(), statements.end(), [](const auto& s) {
        return s.find("FROM invoice_table_v3") != std::string::npos &&
               s.find("FROM purchase_table_v3") != std::string::npos;
    }));
}

TEST_F(CustomerFeedReportTest, AnInvoiceDueYesterdaySortsByItsDueDateWhenThatIsLater) {
    customer("1");
    const double longAgo = day(-5);
    // Updated five days ago but due yesterday with 40 still open, so it moves up to its due date.
    invoice({.id = "late", .customer = "1", .updated = longAgo, .due = day(-1), .balance = "40"});
    // Sorts by its due date too, an hour behind "recent"; by update time alone it would come after
    // "future", which was updated a second later. The zero balance only keeps it out of the
    // overdue invoices.
    invoice({.id = "paid", .customer = "1", .updated = longAgo + 1, .due = day(-2), .balance = "0"});
    invoice({.id = "recent", .customer = "1", .updated = day(-2) + 3600});
    // Its due date is still to come, so the update time of five days ago stands and it ends up
    // last.
    invoice({.id = "future", .customer = "1", .updated = longAgo + 2, .due = day(3), .balance = "40"});
    report.generateForCustomer(customerObject("1"));
    EXPECT_EQ(feed(report),
              (std::vector<std::string>{"Invoice:late", "Invoice:recent", "Invoice:paid", "Invoice:future"}));
    EXPECT_EQ(txn(report, "Invoice:late")->dateModified()->timeIntervalSince1970(), day(-1));
    EXPECT_TRUE(txn(report, "Invoice:late")->isOverdue());
    EXPECT_EQ(report.invoicesFeedForCustomer()->overdueInvoices()->size(), 1u);
}

TEST_F(CustomerFeedReportTest, EstimatesCarryTheirExpiryOnlyCompanyWide) {
    customer("1");
    estimate("e1", "1", kNow - 100, day(2));
    report.generateForCustomer(customerObject("1"));
    // For a single customer the expiry is left empty, and the needs-attention feed, which depends
    // on it, counts nothing.
    EXPECT_FALSE(txn(report, "Estimate:e1")->expirationDate());
    EXPECT_EQ(report.needsAttentionFeedForCustomer()->totalTxns(), 0u);
    report.generateForCustomer(nullptr);
    ASSERT_TRUE(txn(report, "Estimate:e1")->expirationDate());
    EXPECT_EQ(txn(report, "Estimate:e1")->expirationDate()->timeIntervalSince1970(), day(2));
    // The estimate expires in two days, which is within the 14 days counted here.
    EXPECT_EQ(report.needsAttentionFeedForCustomer()->totalUpcomingTxnIn14Days(), 1u);
    EXPECT_EQ(report.estimatesFeedForCustomer()->totalEstimates(), 1u);
}

TEST_F(CustomerFeedReportTest, ATransactionAndANoteOfTheSameSecondPutTheTransactionFirst) {
    customer("1");
    // Invoice and note "n1" share this very second, so their order rests on the tie rule and not
    // on time.
    const double second = 1714557600.0;  // 2024-05-01T10:00:00Z
    invoice({.id = "7", .customer = "1", .updated = second});
    note("n1", second, "Image", {"Customer:1"});
    note("n0", second + 60, "Image", {"Customer:1"});
    // The newest row, but signatures are not feed entries; the two simple notes counted below are
    // n0 and n1.
    note("sig", second + 120, "Signature", {"Customer:1"});
    report.generateForCustomer(customerObject("1"));
    EXPECT_EQ(feed(report), (std::vector<std::string>{"Note:n0", "Invoice:7", "Note:n1"}));
    EXPECT_EQ(report.notesFeedForCustomer()->simpleNotes()->size(), 2u);
}

TEST_F(CustomerFeedReportTest, CompanyMilestonesOneWhenNeverChangedElseTwo) {
    // With equal creation and update times there is one milestone, status 0. A later update adds
    // status 1, which comes first because the feed runs from newest to oldest.
    struct Case {
        const char* updated;
        std::vector<int> statuses;
    } cases[] = {
        {"2024-03-01T10:00:00Z", {0}},
        {"2024-04-01T10:00:00Z", {1, 0}},
    };
    for (const auto& c : cases) {
        companyInfo("2024-03-01T10:00:00Z", c.updated);
        report.generateForCustomer(nullptr);
        std::vector<int> statuses;
        // Looks at company nodes only, so other entries in the feed cannot disturb the comparison.
        for (const auto& node : *report.overallFeedForCustomer()) {
            if (auto company = std::dynamic_pointer_cast<ZKPCompanyFeedNode>(node))
                statuses.push_back(company->status());
        }
        EXPECT_EQ(statuses, c.statuses) << c.updated;
    }
}

TEST_F(CustomerFeedReportTest, ACancelDuringTheRowLoopLeavesThePreviousFeedAndSearch) {
    customer("1");
    invoice({.id = "a", .customer = "1", .updated = kNow - 300});
    invoice({.id = "b", .customer = "1", .updated = kNow - 200});
    report.generateForCustomer(customerObject("1"));
    const auto before = report.overallFeedForCustomer();
    ASSERT_EQ(before->size(), 2u);
    // Sets a search on purpose, so that the cancelled run has a filter string and filtered results
    // it could lose.
    ASSERT_EQ(report.feedFilteredBy("INV-a")->size(), 1u);

    invoice({.id = "c", .customer = "1", .updated = kNow - 100});
    // Asked after the note counts, the receipts and the query, then before each row: the fifth question
    // comes before the second row.
    auto operation = std::make_shared<CancellingOperation>(5);
    report.generateForCustomer(customerObject("1"), false, true, true, true, operation);
    // Exactly five questions show that the run stopped at the cancel, after one row, and did not
    // go on asking.
    EXPECT_EQ(operation->questions, 5);
    // Compares the pointers: the old list itself must remain, not a rebuilt list with equal
    // content.
    EXPECT_EQ(report.overallFeedForCustomer(), before);
    EXPECT_EQ(report.lastFilterString(), "INV-a");
    ASSERT_TRUE(report.lastFilteredResults());

    report.generateForCustomer(customerObject("1"));
    EXPECT_EQ(feed(report), (std::vector<std::string>{"Invoice:c", "Invoice:b", "Invoice:a"}));
    // A completed run replaces the feed, so the old search no longer fits and is dropped.
    EXPECT_FALSE(report.lastFilterString());
}

TEST_F(CustomerFeedReportTest, SearchNoteCountsAndReceipts) {
    customer("1");
    invoice({.id = "7", .customer = "1", .updated = kNow - 300});
    invoice({.id = "8", .customer = "1", .updated = kNow - 200});
    purchase("p1", "Customer", "1", kNow - 100, {{"60", ""}});
    note("n1", kNow - 5000, "Image", {"Invoice:7"}, R"("ContentType":"image/png")");
    note("n2", kNow - 4000, "Other", {"Invoice:7"});
    // Attached to the invoice like the two notes before it, but a signature is not counted, so the
    // invoice has 2 and not 3.
    note("sig", kNow - 3000, "Signature", {"Invoice:7"});
    note("r1", kNow - 2000, "Receipt", {"Purchase:p1"}, R"("ContentType":"image/jpeg")");
    note("r2", kNow - 1000, "Receipt", {"Purchase:p1"}, R"("ContentType":"png")");
    report.generateForCustomer(customerObject("1"));
    ASSERT_TRUE(report.feedToNoteCountsDictionary());
    EXPECT_EQ(*report.feedToNoteCountsDictionary(),
              (ZKPCustomerFeedReport::NoteCounts{{"Invoice:7", 2}, {"Purchase:p1", 2}}));
    // Of the two receipts the newer one is chosen. Its content type is the bare "png", which must
    // be accepted like "image/jpeg".
    EXPECT_EQ(txn(report, "Purchase:p1")->attachableId(), "r2");

    EXPECT_EQ(labels(*report.feedFilteredBy("INV-")), (std::vector<std::string>{"Invoice:8", "Invoice:7"}));
    EXPECT_EQ(labels(*report.feedFilteredBy("INV-8")), (std::vector<std::string>{"Invoice:8"}));
    EXPECT_EQ(report.lastFilterString(), "INV-8");
    // An empty search gives back the full list itself, not a copy, and clears the stored filter
    // string and results.
    EXPECT_EQ(report.feedFilteredBy(""), report.overallFeedForCustomer());
    EXPECT_FALSE(report.lastFilterString());
    EXPECT_FALSE(report.lastFilteredResults());

    // Without note counts the previous counts stay.
    exec("DELETE FROM attachable_association_table_v3");
    report.generateForCustomer(customerObject("1"), false, true, false, true);
    // All associations are gone, yet two entries remain: a run that is not asked for counts leaves
    // the dictionary as it was.
    EXPECT_EQ(report.feedToNoteCountsDictionary()->size(), 2u);
    // Receipts, by contrast, were asked for again, so the deleted association is noticed and the
    // purchase loses its attachment.
    EXPECT_FALSE(txn(report, "Purchase:p1")->attachableId());
}

TEST_F(CustomerFeedReportTest, InsertAndRemoveChangeOnlyTheMergedFeed) {
    customer("1");
    invoice({.id = "7", .customer = "1", .updated = kNow - 300});
    report.generateForCustomer(customerObject("1"));
    // Only type and id are set, which is enough for the label. It has no date, yet it is expected
    // at the head of the feed.
    auto extra = std::make_shared<ZKPTxnFeedNode>();
    extra->setTxnType(std::string("Invoice"));
    extra->setTxnId(std::string("x"));
    report.insertIntoOverallFeedForCustomerFeedNode(extra);
    EXPECT_EQ(feed(report), (std::vector<std::string>{"Invoice:x", "Invoice:7"}));
    report.removeFeedNode(extra);
    EXPECT_EQ(feed(report), (std::vector<std::string>{"Invoice:7"}));
    // The invoices feed still counts the one generated invoice, so neither call reached the
    // separate feeds.
    EXPECT_EQ(report.invoicesFeedForCustomer()->totalInvoices(), 1u);
}

TEST_F(CustomerFeedReportTest, TheFacadeKeepsTheReportsResults) {
    customer("2");
    customer("3", "2");
    invoice({.id = "a", .customer = "2", .updated = kNow - 300});
    invoice({.id = "b", .customer = "3", .updated = kNow - 200});
    note("n1", kNow - 100, "Image", {"Invoice:a"});
    ZKPCustomerFeed facade;
    // Nothing is loaded on construction; both results are absent until the first load.
    EXPECT_FALSE(facade.feed());
    EXPECT_FALSE(facade.feedToNoteCountsDictionary());
    facade.loadFeedForCustomer(customerObject("2"));
    EXPECT_EQ(labels(*facade.feed()), (std::vector<std::string>{"Invoice:a"}));
    ASSERT_TRUE(facade.feedToNoteCountsDictionary());
    // Counts are on by default in the facade, as this load passes the customer alone.
    EXPECT_EQ(facade.feedToNoteCountsDictionary()->at("Invoice:a"), 1);
    facade.loadFeedForCustomer(customerObject("2"), true);
    EXPECT_EQ(labels(*facade.feed()), (std::vector<std::string>{"Invoice:b", "Invoice:a"}));

    const auto kept = facade.feed();
    // Cancels at the very first question. The facade must then keep the list it already had, which
    // the next line checks by pointer.
    facade.loadFeedForCustomer(customerObject("2"), true, true, true, true,
                               std::make_shared<CancellingOperation>(1));
    EXPECT_EQ(facade.feed(), kept);
}

TEST_F(CustomerFeedReportTest, TheCompanyWideNotesAreTheNewestOfCustomersAndOfNothingEachOnce) {
    customer("1");
    customer("2");
    // Linked to two customers, so a join over the associations would give it twice; it must appear
    // once.
    note("two", kNow - 100, "Image", {"Customer:1", "Customer:2"});
    note("free", kNow - 200, "Other", {});
    // Newer than both expected notes but linked only to an invoice, so it is not listed by itself.
    note("txn", kNow - 50, "Other", {"Invoice:7"});
    // The newest of all, and linked to nothing like "free"; being a signature alone keeps it out.
    note("sig", kNow - 10, "Signature", {});
    report.generateForCustomer(nullptr);
    EXPECT_EQ(feed(report), (std::vector<std::string>{"Note:two", "Note:free"}));
}
