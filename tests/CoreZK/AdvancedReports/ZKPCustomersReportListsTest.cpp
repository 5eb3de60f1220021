/*
 * Checks the customer lists of the customers report: which customers they take, in which order and
 * under which section titles. Most tests insert rows, call list() and read the outcome through
 * idsOf(), rowsOf() or flatList(). list() runs the two generation steps directly, first the
 * hierarchy and then the data source built with it, so no run loop is needed; the last test goes
 * through the report object and its queue instead. Dates are offsets from today_, which SetUp()
 * fixes at noon UTC.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReportFactory.h"
#include "AdvancedReports/ZKPCustomerHierarchyObject.h"
#include "AdvancedReports/ZKPCustomerReportAlphabeticalObject.h"
#include "AdvancedReports/ZKPCustomerReportObject.h"
#include "AdvancedReports/ZKPCustomerReportOverdueObject.h"
#include "AdvancedReports/ZKPCustomerReportSection.h"
#include "AdvancedReports/ZKPCustomersReport.h"
#include "AdvancedReports/ZKPCustomersReportAlphabeticalCustomersDataSource.h"
#include "AdvancedReports/ZKPCustomersReportListResult.h"
#include "AdvancedReports/ZKPCustomersReportOpenDataSource.h"
#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "base/BlockOperation.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "support/RunLoopPump.h"
#include "utilities/TAVRGroupedArray/TAVRGroupedArray.h"
#include "utilities/TAVRGroupedArray/TAVRSparseGroupedArray.h"

namespace {

constexpr double kDay = 86400;

// The transaction tables the lists read that the shipped schema does not have yet, with the columns the
// statements use.
constexpr const char* kTransactionTables =
    "CREATE TABLE IF NOT EXISTS invoice_table_v3 (id TEXT, customerId TEXT, balance NUMERIC, dueDate REAL, "
    "txnDate REAL, totalAmount NUMERIC, deleted INTEGER, lastUpdateTime REAL);"
    "CREATE TABLE IF NOT EXISTS salesreceipt_table_v3 (id TEXT, customerId TEXT, txnDate REAL, totalAmount NUMERIC, "
    "deleted INTEGER, lastUpdateTime REAL);"
    "CREATE TABLE IF NOT EXISTS estimate_table_v3 (id TEXT, customerId TEXT, deleted INTEGER, lastUpdateTime REAL);"
    "CREATE TABLE IF NOT EXISTS received_payment_table_v3 (id TEXT, customerId TEXT, deleted INTEGER, "
    "lastUpdateTime REAL);"
    "CREATE TABLE IF NOT EXISTS purchase_table_v3 (id TEXT, deleted INTEGER, lastUpdateTime REAL);"
    "CREATE TABLE IF NOT EXISTS purchase_lineitemtable_v3 (transactionId TEXT, customerId TEXT);";

class ZKPCustomersReportListsTest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        // The statements are run one by one. The text ends in a semicolon, so the split can leave
        // an empty last piece, which is skipped.
        for (const auto& statement : base::split(kTransactionTables, ";"))
            if (!statement.empty()) {
                ASSERT_TRUE(manager->executeSQLUpdate(statement));
            }
        // Noon keeps offsets in whole days well away from midnight, so an invoice due in -10 days
        // is overdue by exactly 10.
        today_ = sameDayNoonUTC(base::Clock::now()).timeIntervalSince1970();
    }
    void TearDown() override {
        // Pending database work is finished before the shared reports and the database it uses are
        // torn down.
        drain();
        ZKPAdvancedReportFactory::cleanup();
        AccessorTest::TearDown();
    }
    void sql(const std::string& statement, std::vector<base::Value> args = {}) {
        ASSERT_TRUE(manager->executeSQLUpdate(statement, std::move(args))) << statement;
    }
    // id, name, parent ("" for none), active.
    void customer(const std::string& id, const std::string& name, const std::string& parent = "", int active = 1,
                  double lastUpdate = 0) {
        // An empty parent is stored as NULL, which marks a top-level customer; an empty string
        // would be a parent id that matches nobody.
        sql("INSERT INTO customer_table_v3 (id, name, parentId, active, deleted, lastUpdateTime) VALUES (?, ?, ?, ?, 0, ?)",
            {base::Value(id), base::Value(name), parent.empty() ? base::Value() : base::Value(parent),
             base::Value(static_cast<std::int64_t>(active)), base::Value(lastUpdate)});
    }
    // The transaction date lies 100 days back, outside the 90 days of the top list, so these
    // invoices add nothing to sales unless a test moves the date. The balance is bound as text,
    // which keeps long amounts exact on their way into the statement.
    void openInvoice(const std::string& customerId, double dueInDays, const std::string& balance = "10") {
        sql("INSERT INTO invoice_table_v3 (customerId, balance, dueDate, txnDate, totalAmount, deleted) "
            "VALUES (?, ?, ?, ?, ?, 0)",
            {base::Value(customerId), base::Value(balance), base::Value(today_ + dueInDays * kDay),
             base::Value(today_ - 100 * kDay), base::Value(balance)});
    }
    // Produces a list the way the report does, on the calling thread. The hierarchy is read anew
    // on each call, so customers added since the last call are seen, and it is kept in hierarchy_
    // for the later row reads. The data source is given the hierarchy as well, since rows look up
    // their top-level customer when they are fetched. Null comes back if generation yields
    // nothing.
    std::shared_ptr<ZKPCustomersReportDataSource> list(std::string_view key, std::string_view term = "",
                                                       double latitude = 0, double longitude = 0) {
        auto operation = base::BlockOperation::make();
        hierarchy_ = ZKPCustomersReport::asyncGenerateHierarchyDictionary(*operation);
        auto dataSource = ZKPCustomersReport::asyncGenerateResult(key, term, hierarchy_, *operation, latitude,
                                                                  longitude, base::Clock::now());
        if (dataSource) dataSource->setCustomerHierarchy(hierarchy_);
        return dataSource;
    }
    // Every row of the list as the grouped array reads it, by section.
    static std::vector<std::vector<std::shared_ptr<ZKPCustomerReportObject>>> rowsOf(
        const std::shared_ptr<ZKPCustomersReportDataSource>& dataSource) {
        // Goes through the sparse grouped array rather than the data source itself, so section
        // counts, row counts and row fetches are tested together. A row of an unexpected type
        // becomes null here and "(missing)" in idsOf().
        auto grouped = TAVRSparseGroupedArray::groupedArrayWithDataSource(dataSource);
        std::vector<std::vector<std::shared_ptr<ZKPCustomerReportObject>>> sections;
        for (std::uint64_t s = 0; s < grouped->countAllSections(); ++s) {
            auto& rows = sections.emplace_back();
            for (std::uint64_t r = 0; r < grouped->countObjectsInSectionAtIndex(s); ++r)
                rows.push_back(std::dynamic_pointer_cast<ZKPCustomerReportObject>(
                    grouped->objectAtIndexPath(base::IndexPath{s, r}).asObject()));
        }
        return sections;
    }
    static std::vector<std::string> idsOf(const std::shared_ptr<ZKPCustomersReportDataSource>& dataSource) {
        std::vector<std::string> ids;
        for (const auto& section : rowsOf(dataSource))
            for (const auto& row : section) ids.push_back(row ? row->contactId() : "(missing)");
        return ids;
    }
    // The flat list without a search, as "name@depth".
    std::vector<std::string> flatList() {
        // Reads the grouped list held by the data source, whose entries carry the depth. A wrong
        // data source type or a missing list gives an empty vector, which then fails the
        // comparison instead of crashing.
        auto dataSource = std::dynamic_pointer_cast<ZKPCustomersReportAlphabeticalCustomersDataSource>(
            list(kCustomerFlatHierarchicallySortedListKey));
        std::vector<std::string> out;
        if (!dataSource || !dataSource->groupedCustomerList()) return out;
        for (const auto& entry : dataSource->groupedCustomerList()->allObjects()) {
            auto customer = std::dynamic_pointer_cast<ZKPCustomerHierarchyObject>(entry.asObject());
            out.push_back(customer->name() + "@" + std::to_string(customer->depth()));
        }
        return out;
    }

    // Seconds since 1970 for today at noon UTC; due and transaction dates are counted from it.
    double today_ = 0;
    std::shared_ptr<const ZKPHierarchy> hierarchy_;
};

TEST_F(ZKPCustomersReportListsTest, RowsReadDaysOverdueAndWhetherTheCustomerHasAnOpenInvoice) {
    customer("X", "Xavier");
    customer("Y", "Yolanda");
    customer("Z", "Zed");
    customer("J", "Xavier job", "X");
    openInvoice("X", -10);
    openInvoice("X", -3);
    openInvoice("Y", 5);
    openInvoice("Z", -20, "0");  // paid
    sql("UPDATE invoice_table_v3 SET deleted = 1 WHERE customerId = 'Z'");
    openInvoice("Z", -30);
    sql("UPDATE invoice_table_v3 SET deleted = 1 WHERE customerId = 'Z'");

    struct Case {
        const char* id;
        std::int64_t daysOverdue;
        bool hasInvoice;
    };
    // The earliest due date decides: X has invoices 10 and 3 days late and reads 10. Y is due in 5
    // days and reads -5, so a negative number means days left. Z and J have no open invoice and
    // read 0, which is why hasInvoice is checked beside it. J does not inherit the invoices of its
    // parent X.
    const std::vector<Case> cases{{"X", 10, true}, {"Y", -5, true}, {"Z", 0, false}, {"J", 0, false}};
    // By identifiers (the unsearched flat list) and from a list table (the open list).
    auto flat = rowsOf(list(kCustomerFlatHierarchicallySortedListKey));
    ASSERT_EQ(flat.size(), 1u);
    std::map<std::string, std::shared_ptr<ZKPCustomerReportObject>> byId;
    // Indexed by id because this test is about the contents of the rows, not their order.
    for (const auto& row : flat[0]) byId[row->contactId()] = row;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(byId[c.id]);
        EXPECT_EQ(byId[c.id]->daysOverdue(), c.daysOverdue);
        EXPECT_EQ(byId[c.id]->hasInvoice(), c.hasInvoice);
    }
    ASSERT_TRUE(byId["J"]->rootParentCustomer());
    EXPECT_EQ(byId["J"]->rootParentCustomer()->contactId(), "X");
    EXPECT_FALSE(byId["X"]->rootParentCustomer());
    // A customer missing from the hierarchy reads without a top-level customer.
    auto unknown = list(kCustomerFlatHierarchicallySortedListKey);
    // Swaps in an empty hierarchy after generation. The rows still come, since the list of ids is
    // already fixed; only the lookup of the top-level customer finds nothing, for J too.
    unknown->setCustomerHierarchy(std::make_shared<const ZKPHierarchy>());
    const auto unknownRows = rowsOf(unknown);
    ASSERT_EQ(unknownRows.size(), 1u);
    for (const auto& row : unknownRows[0]) EXPECT_FALSE(row->rootParentCustomer()) << row->contactId();

    auto open = rowsOf(list(kCustomerOpenListKey));
    // Z and J are left out for want of an open invoice, so X and Y stand alone in their sections.
    ASSERT_EQ(open.size(), 2u);  // overdue, due within 7 days
    EXPECT_EQ(open[0][0]->contactId(), "X");
    EXPECT_EQ(open[0][0]->daysOverdue(), 10);
    EXPECT_TRUE(open[0][0]->hasInvoice());
    EXPECT_EQ(open[1][0]->daysOverdue(), -5);
}

TEST_F(ZKPCustomersReportListsTest, OpenBucketsAndTheirSections) {
    struct Case {
        const char* id;
        double dueInDays;
    };
    // The days lie on both sides of each limit. Today (0) and 7 fall in the 7-day bucket, 8 and 30
    // in the 30-day one, 31 beyond it and -1 in overdue, which gives the counts 1, 2, 2 and 1.
    // Both upper limits are thus inclusive.
    for (const Case& c : std::vector<Case>{{"d31", 31}, {"d30", 30}, {"d8", 8}, {"d7", 7}, {"d0", 0}, {"dm1", -1}}) {
        customer(c.id, c.id);
        openInvoice(c.id, c.dueInDays);
    }
    auto open = std::dynamic_pointer_cast<ZKPCustomersReportOpenDataSource>(list(kCustomerOpenListKey));
    ASSERT_TRUE(open);
    EXPECT_EQ(open->overdueCount(), 1);
    EXPECT_EQ(open->dueWithin7DaysCount(), 2);
    EXPECT_EQ(open->dueWithin30DaysCount(), 2);
    EXPECT_EQ(open->dueAfter30DaysCount(), 1);
    EXPECT_EQ(open->sectionTypes(), (std::vector<std::int64_t>{0, 1, 2, 3}));
    std::vector<std::string> titles;
    for (std::uint64_t s = 0; s < open->countAllSections(); ++s) {
        auto section = std::dynamic_pointer_cast<ZKPCustomerReportSection>(open->fetchSectionAtIndex(s).asObject());
        titles.push_back(section->sectionName().value_or("-"));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"OVERDUE", "DUE WITHIN 7 DAYS", "DUE WITHIN 30 DAYS", "DUE AFTER 30 DAYS"}));
    // The ids run by due date across the sections, although the customers were inserted in nearly
    // the opposite order.
    EXPECT_EQ(idsOf(open), (std::vector<std::string>{"dm1", "d0", "d7", "d8", "d30", "d31"}));
}

TEST_F(ZKPCustomersReportListsTest, AnOpenListOfOverdueCustomersHasOneSectionAndAnEmptyOneNone) {
    auto empty = list(kCustomerOpenListKey);
    EXPECT_EQ(empty->countAllSections(), 0u);
    customer("A", "Able");
    customer("B", "Baker");
    openInvoice("A", -2);
    openInvoice("B", -1);
    // B also has an invoice that is not yet due. It must stay in the overdue section alone: a
    // second entry would add a section and repeat B in the ids.
    openInvoice("B", 3);
    auto open = list(kCustomerOpenListKey);
    ASSERT_EQ(open->countAllSections(), 1u);
    auto section = std::dynamic_pointer_cast<ZKPCustomerReportSection>(open->fetchSectionAtIndex(0).asObject());
    EXPECT_EQ(section->sectionName(), "OVERDUE");
    EXPECT_EQ(section->sectionTitleIndex(), 0);
    EXPECT_EQ(idsOf(open), (std::vector<std::string>{"A", "B"}));
}

// Equality asks whether the other object is of the receiver's class or a subclass, so it is not
// symmetric: a plain row equals an overdue row with the same id, but not the other way round. Code
// that searches a collection therefore depends on which side makes the call.
TEST_F(ZKPCustomersReportListsTest, RowsEqualByFamilyAndContactId) {
    auto row = std::make_shared<ZKPCustomerReportObject>();
    auto same = std::make_shared<ZKPCustomerReportObject>();
    auto overdue = std::make_shared<ZKPCustomerReportOverdueObject>();
    auto otherOverdue = std::make_shared<ZKPCustomerReportOverdueObject>();
    auto hierarchy = std::make_shared<ZKPCustomerHierarchyObject>();
    for (auto* each : std::initializer_list<ZKPCustomerHierarchyObject*>{row.get(), same.get(), overdue.get(),
                                                                        otherOverdue.get(), hierarchy.get()})
        each->setContactId("C1");
    EXPECT_TRUE(row->isEqual(*same));
    EXPECT_TRUE(overdue->isEqual(*otherOverdue));
    EXPECT_TRUE(row->isEqual(*overdue));   // a subclass
    EXPECT_FALSE(overdue->isEqual(*row));  // a superclass
    EXPECT_FALSE(row->isEqual(*hierarchy));
    // Since the row counts as equal to the overdue row, their hashes have to agree, or a hashed
    // lookup would miss a match.
    EXPECT_EQ(row->hash(), overdue->hash());
    same->setContactId("C2");
    EXPECT_FALSE(row->isEqual(*same));
    auto blank = std::make_shared<ZKPCustomerReportObject>();
    auto blank2 = std::make_shared<ZKPCustomerReportObject>();
    // Two rows without a contact id are not equal, so unset ids do not make strangers match; an
    // object still equals itself.
    EXPECT_FALSE(blank->isEqual(*blank2));
    EXPECT_TRUE(blank->isEqual(*blank));
}

// Each case loads a small customer table and compares the flattened tree. Names that start with a
// letter come before the others among siblings, at each depth, and a customer is followed by its
// whole subtree before the next sibling. Within a group the query order stays: "Zoo" comes before
// "alpha", so the order is not a case-insensitive one.
TEST_F(ZKPCustomersReportListsTest, TheFlatListOrdersLettersFirstAndWalksDepthFirst) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> customers;  // id, name, parent, active
        std::vector<std::string> expected;
    };
    std::vector<Case> cases{
        {"letters first in query order",
         {{"1", "Zoo", "", "1"}, {"2", "alpha", "", "1"}, {"3", "1st Choice", "", "1"}},
         {"Zoo@0", "alpha@0", "1st Choice@0"}},
        {"letter-named child before digit-named",
         {{"A", "Acme", "", "1"}, {"B", "2nd site", "A", "1"}, {"C", "beta", "A", "1"}},
         {"Acme@0", "beta@1", "2nd site@1"}},
        {"child read before its parent",
         {{"P", "Zeta", "", "1"}, {"K", "Able", "P", "1"}, {"G", "Able sub", "K", "1"}},
         {"Zeta@0", "Able@1", "Able sub@2"}},
        {"inactive parent drops its subtree",
         {{"P", "Parent", "", "0"},
          {"Q", "Child", "P", "1"},
          {"R", "Grandchild", "Q", "1"},
          {"S", "Solo", "", "1"}},
         {"Solo@0"}},
        {"an empty name is letter-named",
         {{"1", "9 lives", "", "1"}, {"2", "", "", "1"}},
         {"@0", "9 lives@0"}},
        {"a non-ASCII letter is a letter, a symbol is not",
         {{"1", "\xE2\x82\xAC Trading", "", "1"}, {"2", "\xC3\x89mile", "", "1"}},
         {"\xC3\x89mile@0", "\xE2\x82\xAC Trading@0"}},
        {"siblings go on after a deep subtree",
         {{"A", "Acme", "", "1"},
          {"A1", "Acme East", "A", "1"},
          {"A11", "Acme East Dock", "A1", "1"},
          {"A2", "Acme West", "A", "1"},
          {"B", "Birch", "", "1"},
          {"A3", "4th Street", "A", "1"}},
         {"Acme@0", "Acme East@1", "Acme East Dock@2", "Acme West@1", "4th Street@1", "Birch@0"}},
        {"a parent cycle and a customer its own parent are left out",
         {{"X", "Xeno", "Y", "1"}, {"Y", "Yarrow", "X", "1"}, {"S", "Self", "S", "1"}, {"T", "Top", "", "1"}},
         {"Top@0"}},
    };
    // Many customers whose parents never come: more ids than the customers themselves.
    Case orphans{"orphans of absent parents are left out", {{"R", "Root", "", "1"}}, {"Root@0"}};
    for (int i = 0; i < 40; ++i)
        orphans.customers.push_back(
            {"o" + std::to_string(i), "Orphan " + std::to_string(i), "gone" + std::to_string(i), "1"});
    // The parent of this one does exist, but o7 is itself an orphan. The walk starts at top-level
    // customers, so nothing below an orphan is reached.
    orphans.customers.push_back({"k", "Kid of orphan 7", "o7", "1"});
    cases.push_back(std::move(orphans));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse ids such as "A" and "P", so the table is emptied between them.
        sql("DELETE FROM customer_table_v3");
        for (const auto& each : c.customers) customer(each[0], each[1], each[2], std::stoi(each[3]));
        EXPECT_EQ(flatList(), c.expected);
    }
}

TEST_F(ZKPCustomersReportListsTest, TheFlatListIsOneUnnamedSectionOrNoneWithoutActiveCustomers) {
    // Builds the list afresh at each call, so the customers added between the checks are taken
    // into account.
    const auto grouped = [&] {
        auto dataSource = std::dynamic_pointer_cast<ZKPCustomersReportAlphabeticalCustomersDataSource>(
            list(kCustomerFlatHierarchicallySortedListKey));
        return dataSource ? dataSource->groupedCustomerList() : nullptr;
    };
    customer("X", "Gone", "", 0);
    // With inactive customers alone the grouped list still exists; it has no sections, rather than
    // being null or holding one empty section.
    ASSERT_TRUE(grouped());
    EXPECT_EQ(grouped()->countAllSections(), 0u);
    customer("A", "Able");
    customer("B", "Baker");
    auto two = grouped();
    ASSERT_EQ(two->countAllSections(), 1u);
    EXPECT_EQ(two->countObjectsInSectionAtIndex(0), 2u);
    auto section = std::dynamic_pointer_cast<ZKPCustomerReportSection>(two->sectionAtIndex(0).asObject());
    ASSERT_TRUE(section);
    // The name is present but empty, which is not the same as an absent name.
    EXPECT_EQ(section->sectionName(), std::optional<std::string>(""));
}

TEST_F(ZKPCustomersReportListsTest, ASearchListsMatchedTopLevelFamiliesAndMatchedSubCustomersAlone) {
    customer("A", "Acme");
    customer("A1", "Acme roof", "A");
    customer("A2", "Zinc works", "A", 0);  // inactive, still in its family
    customer("A3", "beta site", "A2");
    customer("M", "Mango");
    customer("M1", "Quartz job", "M");
    customer("N", "Nothing");
    // The search index is filled by hand, after the customers: docid has to equal the customer's
    // rowid for a match to lead back to its customer.
    sql("INSERT INTO customer_fts_table_v3 (docid, name) SELECT rowid, name FROM customer_table_v3");

    auto acme = list(kCustomerFlatHierarchicallySortedListKey, "acme");
    auto searched = std::dynamic_pointer_cast<ZKPCustomersReportAlphabeticalCustomersDataSource>(acme);
    ASSERT_TRUE(searched);
    EXPECT_TRUE(searched->isFilterApplied());
    // "acme" matches A and A1 by name. A is top-level and so brings its whole family: A2, although
    // inactive, and A3 two levels down, which makes 4 rows.
    EXPECT_EQ(searched->rowCount(), 4);
    // Sorted by the top-level name, the top-level customer first, then case-insensitively by name.
    EXPECT_EQ(idsOf(acme), (std::vector<std::string>{"A", "A1", "A3", "A2"}));

    // Only the sub-customer's name matches, so M1 is listed by itself, without its parent Mango.
    EXPECT_EQ(idsOf(list(kCustomerAlphabeticalListKey, "quartz")), (std::vector<std::string>{"M1"}));
    EXPECT_TRUE(idsOf(list(kCustomerAlphabeticalListKey, "nomatch")).empty());
    // A search narrows the other lists too.
    openInvoice("M1", -1);
    openInvoice("N", -1);
    EXPECT_EQ(idsOf(list(kCustomerOverdueListKey, "quartz")), (std::vector<std::string>{"M1"}));
    // Both invoices are due on the same day. N comes first although it was inserted last, in line
    // with the customers' own names, "Nothing" before "Quartz job"; going by the parent's name,
    // Mango would have put M1 first.
    EXPECT_EQ(idsOf(list(kCustomerOverdueListKey)), (std::vector<std::string>{"N", "M1"}));
}

TEST_F(ZKPCustomersReportListsTest, ASearchedAlphabeticalListFindsTheIndexPathOfItsRows) {
    customer("A", "Acme");
    customer("B", "Acme two");
    customer("C", "Other");
    sql("INSERT INTO customer_fts_table_v3 (docid, name) SELECT rowid, name FROM customer_table_v3");
    auto dataSource = list(kCustomerAlphabeticalListKey, "acme");
    // The objects searched for are new ones that carry nothing but an id. They are found because
    // rows compare by contact id, not by identity.
    auto first = std::make_shared<ZKPCustomerReportAlphabeticalObject>();
    first->setContactId("A");
    auto second = std::make_shared<ZKPCustomerReportAlphabeticalObject>();
    second->setContactId("B");
    auto outside = std::make_shared<ZKPCustomerReportAlphabeticalObject>();
    outside->setContactId("C");
    EXPECT_EQ(dataSource->indexPathOfObject(base::Value(first)), (base::IndexPath{0, 0}));
    EXPECT_EQ(dataSource->indexPathOfObject(base::Value(second)), (base::IndexPath{0, 1}));
    // C exists but does not match the search, so it has no index path here, while the unsearched
    // list below finds it in third place.
    EXPECT_FALSE(dataSource->indexPathOfObject(base::Value(outside)));
    // Unsearched, the position in the flat list.
    auto flat = list(kCustomerAlphabeticalListKey);
    EXPECT_EQ(flat->indexPathOfObject(base::Value(outside)), (base::IndexPath{0, 2}));
}

TEST_F(ZKPCustomersReportListsTest, TheTopListCountsReceiptsOfTheLast90Days) {
    customer("A", "Able");
    customer("B", "Baker");
    const auto receipt = [&](const char* id, double daysAgo, const char* amount) {
        // The date is moved by calendar days in UTC from noon today, so a receipt 90 or 91 days
        // old lies exactly that many days back.
        sql("INSERT INTO salesreceipt_table_v3 (customerId, txnDate, totalAmount, deleted) VALUES (?, ?, ?, 0)",
            {base::Value(id), base::Value(dateByAddingDaysUTC(base::Date(today_), -static_cast<std::int64_t>(daysAgo))
                                              .timeIntervalSince1970()),
             base::Value(std::string(amount))});
    };
    receipt("A", 90, "5");
    // One day too old. If its 500 were counted, B would total 501.25 and stand ahead of A with 5.
    receipt("B", 91, "500");
    receipt("B", 10, "1.25");
    auto top = list(kCustomerTopListKey);
    EXPECT_EQ(top->rowCount(), 2);
    auto rows = rowsOf(top);
    ASSERT_EQ(rows.size(), 1u);
    std::vector<std::string> totals;
    for (const auto& row : rows[0])
        totals.push_back(row->contactId() + "=" + row->valueForKey("totalSales").stringValue());
    EXPECT_EQ(totals, (std::vector<std::string>{"A=5", "B=1.25"}));
    auto section = std::dynamic_pointer_cast<ZKPCustomerReportSection>(top->fetchSectionAtIndex(0).asObject());
    EXPECT_EQ(section->sectionName(), "LAST 90 DAYS");
}

// The overdue balance and the top sales of a row are the exact sums: eleven invoices of 9,999,999,999,999.99
// give 109999999999999.89, a real sum 110000000000000. The top list orders by value, not by the text.
TEST_F(ZKPCustomersReportListsTest, RowBalancesAndSalesAreExactSumsInTheOrderOfTheirValues) {
    customer("A", "Able");
    // Compared as text, B's "99999999999999.9" would sort above A's "109999999999999.89", because
    // 9 is greater than 1. By value A is larger and has to come first, so the amounts also test
    // the ordering.
    customer("B", "Baker");
    for (int i = 0; i < 11; ++i) openInvoice("A", -3, "9999999999999.99");
    for (int i = 0; i < 10; ++i) openInvoice("B", -2, "9999999999999.99");
    // openInvoice() dates its transactions 100 days back; they are moved to 10 days ago so that
    // the top list counts them as sales. The due dates stay, so the overdue list is not affected.
    sql("UPDATE invoice_table_v3 SET txnDate = ?", {base::Value(today_ - 10 * kDay)});
    std::map<std::string, std::string> overdue;
    const auto overdueRows = rowsOf(list(kCustomerOverdueListKey));
    ASSERT_EQ(overdueRows.size(), 1u);
    for (const auto& row : overdueRows[0])
        overdue[row->contactId()] = std::dynamic_pointer_cast<ZKPCustomerReportOverdueObject>(row)->overdueBalance()->toString();
    // Ten times 9,999,999,999,999.99 is 99,999,999,999,999.90; the decimal is printed without the
    // trailing zero.
    EXPECT_EQ(overdue, (std::map<std::string, std::string>{{"A", "109999999999999.89"}, {"B", "99999999999999.9"}}));
    std::vector<std::string> totals;
    const auto topRows = rowsOf(list(kCustomerTopListKey));
    ASSERT_EQ(topRows.size(), 1u);
    for (const auto& row : topRows[0])
        totals.push_back(row->contactId() + "=" + row->valueForKey("totalSales").stringValue());
    EXPECT_EQ(totals, (std::vector<std::string>{"A=109999999999999.89", "B=99999999999999.9"}));
}

TEST_F(ZKPCustomersReportListsTest, TheNearbyListReachesExactlyTheMilesOfItsTitle) {
    customer("A", "At 25 miles");
    customer("B", "Bad geocode");
    customer("C", "Far");
    customer("D", "No billing address");
    customer("E", "At 22 miles");
    customer("F", "Just past 25 miles");
    // Asks the same SQL function that is registered with the database, so the test points follow
    // its own rounding. A failed query gives -1, which the checks on the edge distance below would
    // catch.
    const auto distanceAt = [&](double lat) {
        auto rs = manager->executeSQLQuery("SELECT ZKP_geo_location_distance(0, 0, ?, 0)", {base::Value(lat)});
        return rs && rs->next() ? rs->doubleForColumnIndex(0) : -1.0;
    };
    // The latitude, north of the origin, at which the distance function reads the miles.
    const auto latitudeAt = [&](double miles) {
        // The division gives a first estimate in degrees. Rounding may put it slightly beyond the
        // wanted miles, so the loop steps towards 0 by one representable double at a time until
        // the function reads no more than that distance.
        double latitude = miles / 3958.754641 / 0.017453292519943295;
        while (distanceAt(latitude) > miles) latitude = std::nextafter(latitude, 0.0);
        return latitude;
    };
    const double edge = latitudeAt(25);
    // Makes sure the stepping stopped right at the limit; a point well inside it would not show
    // that 25 miles itself is included.
    ASSERT_NEAR(distanceAt(edge), 25, 1e-9);
    const double past = latitudeAt(25.001);
    ASSERT_GT(distanceAt(past), 25);
    // B's latitude of 1000 is outside the valid range of -90 to 90, C is a whole degree away, and
    // D gets no address row. None of the three may appear.
    sql("INSERT INTO physicaladdress_table_v3 (entityId, entityType, type, latitude, longitude) VALUES "
        "('A', 'Customer', 'Billing', ?, 0), ('B', 'Customer', 'Billing', 1000, 0), ('C', 'Customer', "
        "'Billing', 1, 0), "
        "('E', 'Customer', 'Billing', ?, 0), ('F', 'Customer', 'Billing', ?, 0)",
        {base::Value(edge), base::Value(latitudeAt(22)), base::Value(past)});
    auto nearby = list(kCustomerNearbyListKey);
    // Nearest first: E at 22 miles, then A at the limit. F at 25.001 miles shows that the limit is
    // not rounded to whole miles. The list is asked for from latitude and longitude 0, the
    // defaults of list().
    EXPECT_EQ(idsOf(nearby), (std::vector<std::string>{"E", "A"}));
    auto section = std::dynamic_pointer_cast<ZKPCustomerReportSection>(nearby->fetchSectionAtIndex(0).asObject());
    EXPECT_EQ(section->sectionName(), "WITHIN 25 MILES");
}

TEST_F(ZKPCustomersReportListsTest, TheRecentListTakesCustomersFromTheCutOffAndPurchasesAfterIt) {
    // A is placed exactly on this instant, so the test relies on the list arriving at the same
    // cut-off from its own reading of the clock.
    const double cutOff = dateFromPastDays(base::Clock::now(), 30).timeIntervalSince1970();
    customer("A", "At cut-off", "", 1, cutOff);
    customer("B", "Purchase at cut-off", "", 1, cutOff - 100);
    customer("C", "Purchase after cut-off", "", 1, cutOff - 100);
    customer("D", "Old", "", 1, cutOff - 1);
    // p1 lies on the cut-off and p2 one second after it. B and C themselves were updated before
    // the cut-off, so a purchase is the one thing that can bring them in: p2 brings C, p1 does not
    // bring B.
    sql("INSERT INTO purchase_table_v3 (id, deleted, lastUpdateTime) VALUES ('p1', 0, ?), ('p2', 0, ?)",
        {base::Value(cutOff), base::Value(cutOff + 1)});
    // The customer is named on the line items, not on the purchase, so the list has to join the
    // two tables.
    sql("INSERT INTO purchase_lineitemtable_v3 (transactionId, customerId) VALUES ('p1', 'B'), ('p2', 'C')");
    // Newest first: C counts from its purchase at one second past the cut-off, A from its own
    // update on it.
    EXPECT_EQ(idsOf(list(kCustomerRecentListKey)), (std::vector<std::string>{"C", "A"}));
}

TEST_F(ZKPCustomersReportListsTest, ACancelledOperationYieldsNoList) {
    customer("A", "Able");
    auto operation = base::BlockOperation::make();
    // Cancelled before generation starts, so a list would mean that the flag was ignored. The null
    // hierarchy passed below must not matter either.
    operation->cancel();
    for (auto key : {kCustomerFlatHierarchicallySortedListKey, kCustomerOpenListKey, kCustomerRecentListKey}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(ZKPCustomersReport::asyncGenerateResult(key, "", nullptr, *operation, 0, 0, base::Clock::now()));
    }
    EXPECT_FALSE(ZKPCustomersReport::asyncGenerateHierarchicalArray(*operation));
    // This step returns its list by value, so cancellation shows as an empty result for a
    // non-empty input instead of as null.
    EXPECT_TRUE(ZKPCustomersReport::composeFlatHierarchy({std::make_shared<ZKPCustomerHierarchyObject>()},
                                                         operation.get())
                    .empty());
}

TEST_F(ZKPCustomersReportListsTest, AListKeyBecomesAGroupedArrayWithZeroFigures) {
    customer("A", "Able");
    openInvoice("A", -4);
    // Runs the full path of the report: a request with true starts the calculation, and the loop
    // below pumps and reads with false until the state is valid.
    auto report = ZKPAdvancedReport::makeWithCacheKey<ZKPCustomersReport>("lists");
    (void)report->resultForKey(std::string(kCustomerOverdueListKey), true);
    std::shared_ptr<ZKPCustomersReportListResult> value;
    ASSERT_TRUE(zktest::pumpUntil([&] {
        // Waits for work queued on the report's serial queue, in several rounds because one block
        // may queue another, before the result is read again.
        for (int i = 0; i < 4; ++i) report->serialQueue()->sync([] {});
        value = std::dynamic_pointer_cast<ZKPCustomersReportListResult>(
            report->resultForKey(std::string(kCustomerOverdueListKey), false));
        return value && value->state() == ZKPAdvancedReportResultStateValid;
    }));
    ASSERT_TRUE(value->groupedArray());
    EXPECT_EQ(value->groupedArray()->countAllObjects(), 1u);
    auto row = std::dynamic_pointer_cast<ZKPCustomerReportOverdueObject>(
        value->groupedArray()->objectAtIndexPath(base::IndexPath{0, 0}).asObject());
    ASSERT_TRUE(row);
    // The amount belongs to the row: A's single invoice of 10. The figures of the result as a
    // whole stay at zero for a list key, as the last three checks show, so totals must not be read
    // from it.
    EXPECT_EQ(row->overdueBalance(), base::Decimal::fromString("10"));
    EXPECT_TRUE(row->hasOverdueBalance());
    EXPECT_EQ(value->totalSales(), base::Decimal());
    EXPECT_EQ(value->overdueBalance(), base::Decimal());
    EXPECT_EQ(value->openBalanceCount(), 0);
}

}  // namespace
