/*
 * Tests how the classic reports build a date condition, when they regenerate after a reload
 * notification, and how amounts are credited up the customer parent links. The reload tests wrap
 * reports in a counting subclass, post to the shared notification center and read the counts
 * straight after, so they rely on delivery finishing before the post returns. Counts build up
 * within a test, so each expected number depends on the posts before it. The parent map is first
 * read from customer rows, then the walk over such a map is tested without any tables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CoreZK/reports/ClassicReportTestSupport.h"
#include "base/NotificationCenter.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "reports/ZKPInvoicesByDateReport.h"
#include "reports/ZKPOpenCustomersReport.h"
#include "reports/ZKPOverdueCustomersReport.h"
#include "reports/ZKPOverdueInvoicesReport.h"
#include "reports/ZKPPaidCustomersReport.h"
#include "reports/ZKPProjectAmountOverdueReport.h"
#include "reports/ZKPRecentCustomersAndTxnReport.h"
#include "reports/ZKPReport.h"
#include "reports/ZKPSalesByCustomerSummaryReport.h"
#include "reports/ZKPTransactionReport.h"
#include "reports/ZKPTransactionSummaryReport.h"
#include "reports/ZKPUnpaidInvoicesCountReport.h"

namespace {

using reporttest::ClassicReportTest;

// Overrides the virtual generate, so a generation that the report starts itself on a reload is
// counted as well as a direct call. The inherited constructors let a test still pass false to a
// wrapped report.
template <class Report>
class Counting : public Report {
public:
    using Report::Report;
    void generate() override {
        ++generated;
        Report::generate();
    }
    int generated = 0;
};

// Keeps the address of each report in the order it was told. The addresses are only compared, so
// an entry may outlive its report.
class RecordingDelegate : public ZKPReportDelegate {
public:
    void entitiesCacheUpdatedForReport(ZKPReport& report) override { told.push_back(&report); }
    std::vector<ZKPReport*> told;
};

// A null list is posted by name alone, without an object, which is a different case for the
// reports than a notification carrying a list.
void postReload(std::shared_ptr<ZKPUpdatedEntitiesList> list) {
    if (list)
        base::NotificationCenter::defaultCenter().post(
            base::Notification(std::string(ZKPN_DATA_RELOAD_REQUIRED), list));
    else
        base::NotificationCenter::defaultCenter().post(ZKPN_DATA_RELOAD_REQUIRED);
}

std::shared_ptr<ZKPUpdatedEntitiesList> listOf(std::initializer_list<const char*> types) {
    auto list = std::make_shared<ZKPUpdatedEntitiesList>();
    for (const char* type : types) list->addEntityType(type);
    return list;
}

class ZKPReportReloadTest : public ClassicReportTest {};

TEST(ZKPReportDateFilterTest, TheConditionHasABoundForEachDateGivenBothInclusive) {
    // The half second in the upper bound shows that the condition keeps fractions of a second
    // instead of cutting dates to whole seconds.
    const base::Date from(1781438400.0), to(1781524800.5);
    struct Case {
        std::optional<base::Date> from, to;
        const char* condition;
    } cases[] = {
        {std::nullopt, std::nullopt, ""},
        {from, std::nullopt, "txnDate >= 1781438400.000000"},
        {std::nullopt, to, "txnDate <= 1781524800.500000"},
        {from, to, "txnDate >= 1781438400.000000 AND txnDate <= 1781524800.500000"},
    };
    ZKPTransactionReport report(false);
    // One report serves all the cases, so a bound left over from an earlier filter would show up
    // in the next condition.
    for (const auto& c : cases) {
        report.setDateFilter(std::make_shared<ZKPReportDateFilter>(c.from, c.to));
        EXPECT_EQ(report.getDateConditional(), c.condition);
    }
    // A filter replaced by none is an empty one; a date that is no number matches nothing.
    report.setDateFilter(nullptr);
    EXPECT_EQ(report.getDateConditional(), "");
    // In SQL a comparison with NULL is never true, so this condition selects no rows. Leaving the
    // bound out would select them all instead.
    report.setDateFilter(std::make_shared<ZKPReportDateFilter>(base::Date(std::nan("")), std::nullopt));
    EXPECT_EQ(report.getDateConditional(), "txnDate >= NULL");
}

TEST_P(ZKPReportReloadTest, AReloadWithoutObjectRegeneratesEveryObservingReportAndTellsItsDelegate) {
    auto plain = std::make_shared<Counting<ZKPOverdueCustomersReport>>();
    auto filtering = std::make_shared<Counting<ZKPSalesByCustomerSummaryReport>>();
    // False builds the report without observing reloads, so its count stays at 0.
    auto deaf = std::make_shared<Counting<ZKPOverdueCustomersReport>>(false);
    auto delegate = std::make_shared<RecordingDelegate>();
    plain->setDelegate(delegate);
    filtering->setDelegate(delegate);
    EXPECT_TRUE(plain->isObservingReloads());
    EXPECT_FALSE(deaf->isObservingReloads());

    postReload(nullptr);
    EXPECT_EQ(plain->generated, 1);
    EXPECT_EQ(filtering->generated, 1);
    EXPECT_EQ(deaf->generated, 0);
    // The reports are told about in the order they were made, once each.
    EXPECT_EQ(delegate->told, (std::vector<ZKPReport*>{plain.get(), filtering.get()}));

    // An empty list counts as none; a list of other types passes the filtering report only by the base one.
    postReload(std::make_shared<ZKPUpdatedEntitiesList>());
    EXPECT_EQ(filtering->generated, 2);
    // The sales report does not watch vendor and stays at 2, while the overdue customers report
    // takes any change and goes from 2 to 3.
    postReload(listOf({"vendor"}));
    EXPECT_EQ(plain->generated, 3);
    EXPECT_EQ(filtering->generated, 2);
    postReload(listOf({"sales_receipt"}));
    EXPECT_EQ(filtering->generated, 3);

    // A gone delegate is not told; a gone report stops observing.
    delegate.reset();
    // The sales_receipt post had already brought plain to 4, so this post makes 5 and the one
    // after it 6.
    postReload(nullptr);
    EXPECT_EQ(plain->generated, 5);
    auto* observed = filtering.get();
    filtering.reset();
    postReload(nullptr);
    EXPECT_EQ(plain->generated, 6);
    (void)observed;  // destroyed: reaching it here would be a use after free under the sanitizer
}

TEST_P(ZKPReportReloadTest, EachReportRegeneratesForItsWatchedTypesOnly) {
    auto sales = std::make_shared<Counting<ZKPSalesByCustomerSummaryReport>>();
    auto overdue = std::make_shared<Counting<ZKPOverdueInvoicesReport>>();
    auto recent = std::make_shared<Counting<ZKPRecentCustomersAndTxnReport>>();
    auto unpaid = std::make_shared<Counting<ZKPUnpaidInvoicesCountReport>>();
    auto project = std::make_shared<Counting<ZKPProjectAmountOverdueReport>>();
    auto open = std::make_shared<Counting<ZKPOpenCustomersReport>>();
    auto paid = std::make_shared<Counting<ZKPPaidCustomersReport>>();
    auto byDate = std::make_shared<Counting<ZKPInvoicesByDateReport>>();
    // The counters are read through functions because each Counting type is a class of its own,
    // with no common base that has the count.
    struct Case {
        const char* name;
        std::function<int()> generated;
        std::string watched;  // types, or "*" for every change
    } cases[] = {
        {"sales", [&] { return sales->generated; }, " customer invoice sales_receipt "},
        {"overdue", [&] { return overdue->generated; }, " customer invoice "},
        {"recent", [&] { return recent->generated; },
         " customer invoice estimate payment Purchase sales_receipt "},
        {"unpaid", [&] { return unpaid->generated; }, " customer invoice "},
        {"project", [&] { return project->generated; }, " invoice "},
        {"open", [&] { return open->generated; }, "*"},
        {"paid", [&] { return paid->generated; }, "*"},
        {"by date", [&] { return byDate->generated; }, "*"},
    };
    int posted = 0;
    for (const char* type :
         {"customer", "invoice", "sales_receipt", "estimate", "payment", "Purchase", "vendor"}) {
        // The counts run on from one type to the next, so each post is judged by the difference it
        // makes.
        std::vector<int> before;
        for (const auto& c : cases) before.push_back(c.generated());
        postReload(listOf({type}));
        ++posted;
        for (std::size_t k = 0; k < std::size(cases); ++k) {
            // Both the watched list and the searched type have spaces around each name, so only a
            // whole name matches. The search is case sensitive: Purchase matches only with its
            // capital.
            const bool watched = cases[k].watched == "*" ||
                                 cases[k].watched.find(" " + std::string(type) + " ") != std::string::npos;
            EXPECT_EQ(cases[k].generated() - before[k], watched ? 1 : 0) << cases[k].name << " " << type;
        }
    }
    // Seven types are posted, so a report that takes every change ends at 7.
    EXPECT_EQ(open->generated, posted);
}

class ZKPTransactionSummaryReportTest : public ClassicReportTest {};

TEST_P(ZKPTransactionSummaryReportTest, TheParentMapIsReadFromTheV3CustomersWhateverTheFlag) {
    EXPECT_TRUE(ZKPTransactionSummaryReport::buildV3CustomerRelationshipMap().empty());
    customer({"top", "Top"}, true);
    customer({"job", "Top:Job", "top"}, true);
    customer({"sub", "Top:Job:Sub", "job"}, true);
    // This customer goes into the older table. If that table were read, its link to top would
    // appear as a third entry in the map.
    customer({"older", "Older", "top"}, false);
    const auto map = ZKPTransactionSummaryReport::buildV3CustomerRelationshipMap();
    // Only customers with a parent have an entry, so top appears as a value but not as a key.
    EXPECT_EQ(map, (ZKPTransactionSummaryReport::ParentMap{{"job", "top"}, {"sub", "job"}}));
}

TEST(ZKPTransactionSummaryReportRollUpTest, CreditsEachAncestorOnceAndEndsAtACycle) {
    // Each entry leads from a child to its parent. The links cover a chain of three, a cycle of
    // three, a customer that is its own parent, and an empty parent, which counts as no parent.
    const ZKPTransactionSummaryReport::ParentMap map{
        {"sub", "job"}, {"job", "top"}, {"a", "b"}, {"b", "c"}, {"c", "a"}, {"self", "self"}, {"blank", ""}};
    struct Case {
        const char* id;
        std::vector<std::string> credited;
    } cases[] = {
        {"sub", {"sub", "job", "top"}}, {"top", {"top"}}, {"a", {"a", "b", "c"}}, {"self", {"self"}},
        {"blank", {"blank"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> credited;
        // The customer itself is credited first, then its ancestors going up. From a the walk
        // credits a, b and c, and stops because the next parent is a again.
        ZKPTransactionSummaryReport::rollUp(map, c.id,
                                            [&](const std::string& id) { credited.push_back(id); });
        EXPECT_EQ(credited, c.credited) << c.id;
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, ZKPReportReloadTest, ::testing::Bool(), reporttest::tables);
INSTANTIATE_TEST_SUITE_P(Tables, ZKPTransactionSummaryReportTest, ::testing::Bool(), reporttest::tables);

}  // namespace
