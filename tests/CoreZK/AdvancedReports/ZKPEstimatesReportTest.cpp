/*
 * Checks the estimates report: which rows a key shows, how they are split into sections by status,
 * and what makes the keys expire. Rows are written to the database, a data source is calculated
 * for a key, and the tests read it in two directions, from a position to a row through the grouped
 * array and from an id back to a position. Both directions must agree even though the sections are
 * shown in another order than the rows have in the underlying table. The expiry tests make keys
 * valid by hand and then send a notification, a filter or an upstream expiry.
 */
#include <gtest/gtest.h>

#include "AdvancedReports/ZKPEstimateReportSection.h"
#include "AdvancedReports/ZKPEstimatesReport.h"
#include "AdvancedReports/ZKPEstimatesReportResult.h"
#include "AdvancedReports/ZKPEstimatesReportResultDataSource.h"
#include "AdvancedReports/ZKPPaymentsReport.h"
#include "AdvancedReports/ZKPSalesReceiptsReport.h"
#include "CoreZK/AdvancedReports/SalesTransactionReportTestSupport.h"
#include "base/NotificationCenter.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"

namespace {

using namespace salestest;
using Sections = std::vector<std::vector<std::string>>;

class ZKPEstimatesReportTest : public SalesTransactionTest {
protected:
    // The shared helper inserts a row without a status and the UPDATE adds it, so a null status
    // leaves an estimate with none. The number defaults to the id, which lets a test ignore it
    // unless it sorts or searches by number.
    void estimate(const char* id, const char* customer, const char* status, double offset, const char* total = "10",
                  const char* number = nullptr, int deleted = 0) {
        transaction("estimate_table_v3", "estimateNumber", id, customer, offset, total, number ? number : id, deleted);
        ASSERT_TRUE(manager->executeSQLUpdate("UPDATE estimate_table_v3 SET status = ? WHERE id = ?",
                                              {text(status), text(id)}));
    }
    // Null if the calculated source has another class, so callers assert the pointer before using
    // it.
    std::shared_ptr<ZKPEstimatesReportResultDataSource> dataSource(std::string_view key) {
        return std::dynamic_pointer_cast<ZKPEstimatesReportResultDataSource>(calculate<ZKPEstimatesReport>(key));
    }
    // Reads the section objects from the source itself and not through the grouped array. A
    // section of another class shows up as "(none)" instead of being skipped, so the count stays
    // right.
    static std::vector<std::string> titles(const std::shared_ptr<ZKPEstimatesReportResultDataSource>& source) {
        std::vector<std::string> out;
        for (std::uint64_t s = 0; s < source->countAllSections(); ++s) {
            auto section = std::dynamic_pointer_cast<ZKPEstimateReportSection>(source->fetchSectionAtIndex(s).asObject());
            out.push_back(section ? section->sectionName() : "(none)");
        }
        return out;
    }
    // The probe row carries nothing but the id, so the source has to work out the position from
    // that alone. No position means that the key does not show the estimate.
    static std::optional<base::IndexPath> positionOf(const std::shared_ptr<ZKPEstimatesReportResultDataSource>& source,
                                                     const std::string& id) {
        auto row = std::make_shared<ZKPEstimateReportObject>();
        row->setTxnId(id);
        return source->indexPathOfObject(base::Value(std::static_pointer_cast<base::Object>(row)));
    }
};

TEST_F(ZKPEstimatesReportTest, KeysStatusesAndValueClass) {
    auto report = ZKPAdvancedReport::make<ZKPEstimatesReport>();
    EXPECT_EQ(report->allResultKeys(),
              (ZKPAdvancedReport::ResultKeySet{"allEstimatesList", "pendingEstimatesList", "acceptedEstimatesList",
                                               "closedEstimatesList", "rejectedEstimatesList"}));
    const struct {
        std::string_view key;
        std::optional<std::string> status;
    } cases[] = {{kAllEstimatesListKey, std::nullopt},   {kPendingEstimatesListKey, "Pending"},
                 {kAcceptedEstimatesListKey, "Accepted"}, {kClosedEstimatesListKey, "Closed"},
                 {kRejectedEstimatesListKey, "Rejected"}, {"other", std::nullopt}};
    // An unknown key gives no status, just like the key of the all list, so an empty answer does
    // not prove that a key is valid.
    for (const auto& c : cases) EXPECT_EQ(ZKPEstimatesReport::statusForResultKey(c.key), c.status) << c.key;
    EXPECT_TRUE(std::dynamic_pointer_cast<ZKPEstimatesReportResult>(report->newResultValueForKey(kAllEstimatesListKey)));
}

TEST_F(ZKPEstimatesReportTest, TheAllListShowsPendingFirstAndSortsEachStatusByDateTotalNumberAndName) {
    estimate("p1", "P", "Pending", 0);
    estimate("p2", "P", "Pending", 1);
    // The four accepted rows share a date. a4 comes first by its total of 30, although its number
    // is the lowest; a3 follows because number 200 goes before 100; a1 and a2 tie on all three and
    // fall back to the customer.
    estimate("a1", "A", "Accepted", 2, "10", "100");
    estimate("a2", "Z", "Accepted", 2, "10", "100");  // same day, total and number: by customer name
    estimate("a3", "P", "Accepted", 2, "10", "200");
    estimate("a4", "P", "Accepted", 2, "30", "050");
    estimate("c1", "T", "Closed", 0);
    estimate("r1", "S", "Rejected", 5);
    // Deleted, and with the latest date: it would head the pending section if deleted rows were
    // counted.
    estimate("gone", "P", "Pending", 9, "10", nullptr, 1);
    auto source = dataSource(kAllEstimatesListKey);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->rowCount(), 8);
    EXPECT_EQ(titles(source), (std::vector<std::string>{"Pending", "Accepted", "Closed", "Rejected"}));
    EXPECT_EQ(sectionsOf(TAVRSparseGroupedArray::groupedArrayWithDataSource(source)),
              (Sections{{"p2", "p1"}, {"a4", "a3", "a1", "a2"}, {"c1"}, {"r1"}}));
    // Positions by rowid: the table runs Accepted, Closed, Pending, Rejected.
    const struct {
        const char* id;
        std::optional<base::IndexPath> at;
    } cases[] = {{"p1", base::IndexPath{0, 1}}, {"a4", base::IndexPath{1, 0}}, {"c1", base::IndexPath{2, 0}},
                 {"r1", base::IndexPath{3, 0}}, {"gone", std::nullopt},          {"unknown", std::nullopt}};
    // The source has to map table order to shown order. p1 is the seventh table row, after four
    // accepted, one closed and p2, yet its position is section 0, row 1, because the pending range
    // is moved to the front.
    for (const auto& c : cases) EXPECT_EQ(positionOf(source, c.id), c.at) << c.id;
}

TEST_F(ZKPEstimatesReportTest, WithoutPendingEstimatesTheAllListStartsWithAccepted) {
    estimate("a1", "A", "Accepted", 0);
    estimate("r1", "A", "Rejected", 0);
    auto source = dataSource(kAllEstimatesListKey);
    ASSERT_TRUE(source);
    // An empty status takes up no section, so Accepted is section 0 here and section 1 when
    // pending estimates exist. A section index therefore does not stand for a fixed status.
    EXPECT_EQ(titles(source), (std::vector<std::string>{"Accepted", "Rejected"}));
    EXPECT_EQ(positionOf(source, "a1"), (base::IndexPath{0, 0}));
    EXPECT_EQ(positionOf(source, "r1"), (base::IndexPath{1, 0}));
}

TEST_F(ZKPEstimatesReportTest, EstimatesOfAnInactiveCustomerAreLeftOut) {
    estimate("idle", "I", "Pending", 0);
    estimate("plain", "P", "Pending", 0);
    estimate("nobody", "missing", "Pending", 0);
    // Two rows drop out: idle, whose customer is inactive, and nobody, whose customer id has no
    // matching customer.
    EXPECT_EQ(sections<ZKPEstimatesReport>(kAllEstimatesListKey), (Sections{{"plain"}}));
}

TEST_F(ZKPEstimatesReportTest, AnotherOrMissingStatusLeavesTheFourRangesIntact) {
    estimate("a1", "A", "Accepted", 0);
    estimate("c1", "A", "Closed", 0);
    estimate("d1", "A", "Draft", 0);
    estimate("n1", "A", nullptr, 0);
    estimate("p1", "A", "Pending", 0);
    auto source = dataSource(kAllEstimatesListKey);
    ASSERT_TRUE(source);
    // All five rows are in the table but three are shown. In alphabetical order Draft falls
    // between Closed and Pending, and SQLite sorts NULL first, so the ranges of the four statuses
    // neither start at the first row nor touch one another.
    EXPECT_EQ(source->rowCount(), 5);
    EXPECT_EQ(sectionsOf(TAVRSparseGroupedArray::groupedArrayWithDataSource(source)), (Sections{{"p1"}, {"a1"}, {"c1"}}));
    EXPECT_EQ(positionOf(source, "c1"), (base::IndexPath{2, 0}));
    EXPECT_EQ(positionOf(source, "d1"), std::nullopt);
    EXPECT_EQ(positionOf(source, "n1"), std::nullopt);
}

TEST_F(ZKPEstimatesReportTest, AStatusKeyListsItsStatusInOneSectionOrHasNone) {
    estimate("c1", "A", "Closed", 0);
    estimate("c2", "P", "Closed", 1);
    estimate("a1", "P", "Accepted", 1);
    const struct {
        std::string_view key;
        Sections sections;
        std::vector<std::string> titles;
    } cases[] = {{kClosedEstimatesListKey, {{"c2", "c1"}}, {"Closed"}},
                 {kAcceptedEstimatesListKey, {{"a1"}}, {"Accepted"}},
                 {kRejectedEstimatesListKey, {}, {}},
                 {kPendingEstimatesListKey, {}, {}}};
    // A status without estimates gives a source with no sections, not one empty section with a
    // title.
    for (const auto& c : cases) {
        auto source = dataSource(c.key);
        ASSERT_TRUE(source);
        EXPECT_EQ(sectionsOf(TAVRSparseGroupedArray::groupedArrayWithDataSource(source)), c.sections) << c.key;
        EXPECT_EQ(titles(source), c.titles) << c.key;
    }
    auto closed = dataSource(kClosedEstimatesListKey);
    EXPECT_EQ(positionOf(closed, "c1"), (base::IndexPath{0, 1}));
    // a1 exists but is accepted, so it has no position under the closed key.
    EXPECT_EQ(positionOf(closed, "a1"), std::nullopt);
}

TEST_F(ZKPEstimatesReportTest, ASearchFindsNumbersItemsCustomersAndSubCustomersOfANamedParent) {
    estimate("e1", "P", "Pending", 0, "10", "Q-17");
    estimate("e2", "G", "Pending", 1);
    estimate("e3", "A", "Pending", 2);
    sql("INSERT INTO estimate_lineitemtable_v3 (transactionId, lineNumber, itemId) VALUES ('e3', 1, 'W')");
    // Runs after the inserts so that the estimates are there to be indexed.
    indexForSearch("estimate_table_v3", "estimate_fts_table_v3", "estimateNumber");
    const struct {
        const char* term;
        Sections sections;
    } cases[] = {{"Q-17", {{"e1"}}}, {"Widget", {{"e3"}}}, {"Plain", {{"e1"}}}, {"Top", {{"e2"}}}, {"Grand", {{"e2"}}},
                 {"nothing", {}}};
    // e2 is found by two names, that of its customer and that of a customer above it. e3 is found
    // through its line item, whose item is the Widget, and e1 by number as well as by customer.
    for (const auto& c : cases) EXPECT_EQ(sections<ZKPEstimatesReport>(kAllEstimatesListKey, searching(c.term)), c.sections) << c.term;
}

TEST_F(ZKPEstimatesReportTest, AnItemChangeExpiresEstimatesButNotReceiptsOrPayments) {
    // The three flags say whether that report expires. A customer change reaches all three, an
    // item change the estimates alone, and each report's own type just that report. No list and an
    // empty list both expire everything.
    const struct {
        bool list;
        std::vector<std::string> types;
        bool estimates, receipts, payments;
    } cases[] = {{false, {}, true, true, true},
                 {true, {}, true, true, true},
                 {true, {"item"}, true, false, false},
                 {true, {"customer"}, true, true, true},
                 {true, {"estimate"}, true, false, false},
                 {true, {"sales_receipt"}, false, true, false},
                 {true, {"payment"}, false, false, true},
                 {true, {"invoice", "vendor"}, false, false, false}};
    for (const auto& c : cases) {
        // New reports for each case, so an earlier expiry cannot pass for the effect of this one.
        const std::vector<std::pair<std::shared_ptr<ZKPAdvancedReport>, bool>> reports = {
            {ZKPAdvancedReport::make<ZKPEstimatesReport>(), c.estimates},
            {ZKPAdvancedReport::make<ZKPSalesReceiptsReport>(), c.receipts},
            {ZKPAdvancedReport::make<ZKPPaymentsReport>(), c.payments}};
        for (const auto& [report, expires] : reports)
            for (const auto& key : report->allResultKeys()) makeValid(report, key);
        std::shared_ptr<ZKPUpdatedEntitiesList> list;
        if (c.list) {
            list = std::make_shared<ZKPUpdatedEntitiesList>();
            for (const auto& type : c.types) list->addEntityType(type);
        }
        base::NotificationCenter::defaultCenter().post(ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE, list);
        // Here a report expires as a whole or not at all, so all its keys are compared with one
        // flag.
        for (const auto& [report, expires] : reports)
            for (const auto& key : report->allResultKeys())
                EXPECT_EQ(stateOf(report, key), expires ? ZKPAdvancedReportResultStateExpired : ZKPAdvancedReportResultStateValid)
                    << report->className() << " " << key << " " << (c.types.empty() ? "(none)" : c.types.front());
    }
}

TEST_F(ZKPEstimatesReportTest, ADifferentFilterOrAnExpiredUpstreamExpiresEveryKey) {
    auto report = ZKPAdvancedReport::make<ZKPEstimatesReport>();
    report->updateFilter(searching("a"));
    // The first filter is a change too; its effect has to be over before the keys are made valid.
    settle(report);
    for (const auto& key : report->allResultKeys()) makeValid(report, key);
    report->updateFilter(searching("a"));
    for (const auto& key : report->allResultKeys()) EXPECT_EQ(stateOf(report, key), ZKPAdvancedReportResultStateValid);
    report->updateFilter(searching("b"));
    for (const auto& key : report->allResultKeys()) EXPECT_EQ(stateOf(report, key), ZKPAdvancedReportResultStateExpired);
    // The keys have just expired, so they must be valid again for the next expiry to show.
    for (const auto& key : report->allResultKeys()) makeValid(report, key);
    // The name "any" belongs to no key set up here: this report does not pick out particular
    // upstream keys.
    report->serialQueue()->sync([&] { report->upstreamResultExpiredOnReport(nullptr, "any"); });
    for (const auto& key : report->allResultKeys()) EXPECT_EQ(stateOf(report, key), ZKPAdvancedReportResultStateExpired);
}

}  // namespace
