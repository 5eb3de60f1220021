/*
 * Tests how purchases are filtered, grouped and totalled, on a small fixed set of rows. Most tests
 * go through arrangement(), which builds the customer and account hierarchies once, takes the
 * query for a key from a short-lived report and calls the static generators; sectionsOf() then
 * turns the result into headings and row ids for comparison. Others use a live report to check
 * expiry, the upstream hierarchies and the stored result. New rows must be in the tables before
 * the call that is to see them, and for accounts and customers before the first arrangement.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AdvancedReports/ZKPAccountHierarchyObject.h"
#include "AdvancedReports/ZKPAccountsReport.h"
#include "AdvancedReports/ZKPCustomerHierarchyObject.h"
#include "AdvancedReports/ZKPAdvancedReportFactory.h"
#include "AdvancedReports/ZKPCustomersReport.h"
#include "AdvancedReports/ZKPPurchaseReportObject.h"
#include "AdvancedReports/ZKPPurchaseReportSection.h"
#include "AdvancedReports/ZKPPurchasesReport.h"
#include "AdvancedReports/ZKPPurchasesReportAllPurchasesDataSource.h"
#include "AdvancedReports/ZKPPurchasesReportByCategoryDataSource.h"
#include "AdvancedReports/ZKPPurchasesReportBySectionDataSource.h"
#include "AdvancedReports/ZKPPurchasesReportFilter.h"
#include "AdvancedReports/ZKPPurchasesReportResult.h"
#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "base/BlockOperation.h"
#include "base/NotificationCenter.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "support/RunLoopPump.h"
#include "utilities/TAVRGroupedArray/TAVRGroupedArray.h"
#include "utilities/TAVRGroupedArray/TAVRSparseGroupedArray.h"

namespace {

using State = ZKPAdvancedReportResultState;
constexpr double kDay = 86400;
constexpr double kMarch1 = 1772366400;  // 2026-03-01 12:00 UTC

// Counts days from noon UTC on 1 March, so day(1) is noon on 2 March and day(-59) falls on 1
// January. Noon keeps the calendar day the same in time zones less than twelve hours from UTC.
base::Date day(double offset) { return base::Date(kMarch1 + offset * kDay); }

std::shared_ptr<ZKPPurchasesReportFilter> filter() { return std::make_shared<ZKPPurchasesReportFilter>(); }

// One section of a list: "<section id>:<name>:<total>" and its row ids.
struct Section {
    std::string heading;
    std::vector<std::string> rows;
    // Compares heading and rows, in order; the vector comparisons in the tests need it.
    bool operator==(const Section&) const = default;
};

// Found by GoogleTest through the namespace of Section. Without it a failed comparison would print
// raw bytes instead of the heading and ids.
void PrintTo(const Section& section, std::ostream* out) {
    *out << section.heading << "=";
    for (const auto& row : section.rows) *out << row << ",";
}

class ZKPPurchasesReportTest : public accessortest::AccessorTest {
protected:
    // The expected totals in the tests are sums over these rows, so a changed amount, day or flag
    // here shifts several of them at once.
    void SetUp() override {
        AccessorTest::SetUp();
        sql("INSERT INTO account_table_v3 (id, name, parentId, active, deleted) VALUES "
            "('bank', 'Bank', NULL, 1, 0), ('card', 'Card', NULL, 1, 0), ('exp', 'Expenses', NULL, 1, 0), "
            "('meals', 'Meals', 'exp', 1, 0), ('dinner', 'Dinner', 'meals', 1, 0), ('travel', 'Travel', NULL, 1, 0), "
            "('old', 'Old', NULL, 0, 0)");
        // S is a child of T, so purchases from S can be rolled up to the top customer T.
        sql("INSERT INTO customer_table_v3 (id, name, parentId, active, deleted) VALUES "
            "('T', 'Top', NULL, 1, 0), ('S', 'Sub', 'T', 1, 0)");
        // V1 and V2 share a name, which makes grouping by name and grouping by id give different
        // results.
        sql("INSERT INTO vendor_table_v3 (id, name, active, deleted) VALUES ('V1', 'Acme', 1, 0), ('V2', 'Acme', 1, 0), "
            "('V3', 'Zed', 1, 0)");
        // id, day, total, payee type, payee, payment account, payment type, credit, deleted
        purchase("p1", 0, "100", "Vendor", "V1", "bank", "Cash");
        purchase("p2", 1, "50", "Vendor", "V2", "bank", "Check");
        purchase("p3", 2, "35", "Vendor", "V1", "card", "CreditCard");
        // From a sub-customer and without a payment type, which the filter treats as a kind of its
        // own.
        purchase("p4", 3, "20", "Customer", "S", "bank", nullptr);
        // Customer M is in no table, so this purchase has a payee id that cannot be resolved.
        purchase("p5", 4, "15", "Customer", "M", "card", "Cash");
        // No payee, and paid from the inactive account; it falls out of the account list and comes
        // last in the payee lists.
        purchase("p6", 5, "10", nullptr, nullptr, "old", nullptr);
        // A credit: the amount is stored positive and lowers a total by 40.
        purchase("p7", 6, "40", "Vendor", "V3", "bank", nullptr, 1);
        // Deleted, with a large amount, so that a list which counts it by mistake is off by 99.
        purchase("p8", 7, "99", "Vendor", "V3", "bank", "Cash", 0, 1);
        // The lines of p1 lie in two top-level categories, 60 under Expenses through Dinner and 40
        // under Travel, and add up to its total of 100.
        line("p1", 1, "dinner", "60");
        line("p1", 2, "travel", "40");
        line("p2", 1, "exp", "50");
        line("p3", 1, "travel", "35");
        // The credit flag is set on the line as well, because category totals are summed from
        // lines and not from the purchase.
        line("p7", 1, "meals", "40", 1);
        line("p8", 1, "exp", "99");
    }
    // Pending work ends first, then the shared reports go, and the base teardown comes last.
    void TearDown() override {
        drain();
        ZKPAdvancedReportFactory::cleanup();
        AccessorTest::TearDown();
    }
    // Adds the statement to the failure text; a failure leaves the helper but not the calling
    // test.
    void sql(const std::string& statement) { ASSERT_TRUE(manager->executeSQLUpdate(statement)) << statement; }
    // Maps a null pointer to SQL NULL, so that a purchase without payee or payment type stores no
    // value instead of an empty text.
    static base::Value text(const char* value) { return value ? base::Value(std::string(value)) : base::Value(); }
    // The id is also stored as the purchase number, which lets the search test find "p2" by its
    // number. Credit and deleted default to 0.
    void purchase(const char* id, double offset, const char* total, const char* type, const char* payee,
                  const char* account, const char* paymentType, int credit = 0, int deleted = 0) {
        ASSERT_TRUE(manager->executeSQLUpdate(
            "INSERT INTO purchase_table_v3 (id, txnDate, totalAmount, entityType, entityRef, accountRef, paymentType, "
            "isCredit, deleted, purchaseNumber) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {text(id), base::Value(day(offset).timeIntervalSince1970()), text(total), text(type), text(payee),
             text(account), text(paymentType), base::Value(static_cast<std::int64_t>(credit)),
             base::Value(static_cast<std::int64_t>(deleted)), text(id)}));
    }
    void line(const char* id, int number, const char* account, const char* amount, int credit = 0) {
        ASSERT_TRUE(manager->executeSQLUpdate(
            "INSERT INTO purchase_lineitemtable_v3 (transactionId, lineNumber, accountId, amount, isCredit) VALUES "
            "(?, ?, ?, ?, ?)",
            {text(id), base::Value(static_cast<std::int64_t>(number)), text(account), text(amount),
             base::Value(static_cast<std::int64_t>(credit))}));
    }
    // Reads both hierarchies from the tables and keeps them for the rest of the test. Accounts or
    // customers inserted later are not in them, while purchases are read anew by each arrangement.
    void hierarchies() {
        auto operation = base::BlockOperation::make();
        customers_ = ZKPCustomersReport::asyncGenerateHierarchyDictionary(*operation);
        accounts_ = ZKPAccountsReport::asyncGenerateHierarchyDictionary(*operation);
        ASSERT_TRUE(customers_);
        ASSERT_TRUE(accounts_);
    }
    // The key's arrangement under the filter, as the calculation builds it.
    std::shared_ptr<ZKPPurchasesReportDataSource> arrangement(std::string_view key,
                                                              std::shared_ptr<ZKPPurchasesReportFilter> with = nullptr) {
        // Built on first use, so a test can still add rows before its first arrangement.
        if (!customers_) hierarchies();
        auto report = ZKPAdvancedReport::make<ZKPPurchasesReport>();
        if (with) report->updateFilter(with);
        // The query is made from the report's filter, so the filter has to have been taken over
        // before queryForKey().
        settle(report);
        const auto query = report->queryForKey(key);
        auto operation = base::BlockOperation::make();
        // Categories have their own generator, since one purchase can belong to several sections
        // by its lines.
        if (key == kPurchasesReportByCategoryKey)
            return ZKPPurchasesReport::asyncGenerateByCategoryResult(customers_, accounts_, query, *operation);
        return ZKPPurchasesReport::asyncGenerateResult(key, customers_, accounts_, query, *operation);
    }
    // Gives a section as text, with "-" for a part that is not set. The contact is tried before
    // the account, so a payee section shows the payee. Date sections have neither and start with
    // "-:-:".
    static std::string headingOf(const base::Value& value) {
        auto section = std::dynamic_pointer_cast<ZKPPurchaseReportSection>(value.asObject());
        if (!section) return "(none)";
        const auto id = section->contactId() ? section->contactId() : section->accountId();
        const auto name = section->contactName() ? section->contactName() : section->accountName();
        return id.value_or("-") + ":" + name.value_or("-") + ":" + (section->total() ? section->total()->toString() : "-");
    }
    static std::vector<Section> sectionsOf(const std::shared_ptr<TAVRGroupedArray>& grouped) {
        std::vector<Section> out;
        for (std::uint64_t s = 0; s < grouped->countAllSections(); ++s) {
            Section section{headingOf(grouped->sectionAtIndex(s)), {}};
            for (std::uint64_t r = 0; r < grouped->countObjectsInSectionAtIndex(s); ++r) {
                // Rows are fetched one by one through the index path, which also exercises the
                // lookup behind the sparse array. A null row becomes "(missing)" and does not end
                // the loop.
                auto row = std::dynamic_pointer_cast<ZKPPurchaseReportObject>(
                    grouped->objectAtIndexPath(base::IndexPath{s, r}).asObject());
                section.rows.push_back(row ? row->txnId() : "(missing)");
            }
            out.push_back(std::move(section));
        }
        return out;
    }
    // A null data source gives an empty list, so a failed calculation shows up as a mismatch and
    // not as a crash.
    static std::vector<Section> sectionsOf(const std::shared_ptr<ZKPPurchasesReportDataSource>& dataSource) {
        if (!dataSource) return {};
        return sectionsOf(TAVRSparseGroupedArray::groupedArrayWithDataSource(dataSource));
    }
    // The list of all purchases has one section, so the first one holds the ids. No section means
    // no match.
    std::vector<std::string> allIds(std::shared_ptr<ZKPPurchasesReportFilter> with) {
        const auto sections = sectionsOf(arrangement(kPurchasesReportAllPurchasesKey, std::move(with)));
        return sections.empty() ? std::vector<std::string>{} : sections.front().rows;
    }
    // Repeated because a block on the queue may add further blocks; each pass waits for those
    // queued before it.
    static void settle(const std::shared_ptr<ZKPAdvancedReport>& report) {
        for (int i = 0; i < 4; ++i) report->serialQueue()->sync([] {});
    }
    // Reads the state without starting a calculation; a missing value counts as indeterminate.
    static State stateOf(const std::shared_ptr<ZKPAdvancedReport>& report, const std::string& key) {
        settle(report);
        auto value = report->resultForKey(key, false);
        return value ? value->state() : ZKPAdvancedReportResultStateIndeterminate;
    }
    // Marks the key as begun and finished with an empty result, so that expiry can be tested
    // without a calculation.
    static void makeValid(const std::shared_ptr<ZKPAdvancedReport>& report, const std::string& key) {
        report->reportProcessingDidBeginForKey(key);
        settle(report);
        report->reportProcessingDidFinishForKey(key, {});
        settle(report);
    }

    // Both hierarchies are read-only and shared with the generators; they stay null until
    // hierarchies() has run.
    std::shared_ptr<const ZKPHierarchy> customers_;
    std::shared_ptr<const ZKPHierarchy> accounts_;
};

TEST_F(ZKPPurchasesReportTest, FilterConditionsComeFromTheFieldsSetTogether) {
    // The bounds are day(0) and day(2): 1772366400 plus 2 times 86400 is 1772539200. Both are
    // written into the text, with six decimals.
    const std::string range = "AND purchase_table_v3.txnDate BETWEEN 1772366400.000000 AND 1772539200.000000 ";
    const std::string contact = "AND purchase_table_v3.entityType = ? AND purchase_table_v3.entityRef = ? ";
    // Dates and contact work in pairs: one date, or a type without an id, adds no condition.
    // Payment types 0, 1 and 2 have names, while 3 and -1 both ask for purchases without a payment
    // type. Contact values are bound, hence two arguments; dates and payment types are part of the
    // text and add none.
    const struct {
        std::optional<double> start, end;
        std::optional<std::string> type, id;
        std::optional<std::int64_t> paidBy;
        std::string sql;
        std::size_t arguments;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, "", 0},
        {0, std::nullopt, std::nullopt, std::nullopt, std::nullopt, "", 0},
        {std::nullopt, 2, std::nullopt, std::nullopt, std::nullopt, "", 0},
        {0, 2, std::nullopt, std::nullopt, std::nullopt, range, 0},
        {std::nullopt, std::nullopt, "Vendor", std::nullopt, std::nullopt, "", 0},
        {std::nullopt, std::nullopt, std::nullopt, "V1", std::nullopt, "", 0},
        {std::nullopt, std::nullopt, "Vendor", "V1", std::nullopt, contact, 2},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0, "AND purchase_table_v3.paymentType = 'Cash' ", 0},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1, "AND purchase_table_v3.paymentType = 'Check' ", 0},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, 2, "AND purchase_table_v3.paymentType = 'CreditCard' ", 0},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, 3, "AND purchase_table_v3.paymentType IS NULL ", 0},
        {0, 2, "Vendor", "V1", -1, range + contact + "AND purchase_table_v3.paymentType IS NULL ", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        auto f = filter();
        // Left alone when the case has no date, so that an unset field is tested and not a date of
        // zero.
        if (c.start) f->setStartDateInclusive(day(*c.start));
        if (c.end) f->setEndDateInclusive(day(*c.end));
        f->setContactEntityType(c.type);
        f->setContactId(c.id);
        f->setPaidBy(c.paidBy);
        EXPECT_EQ(f->filterSQL(), c.sql);
        EXPECT_EQ(f->filterArguments().size(), c.arguments);
    }
}

TEST_F(ZKPPurchasesReportTest, TheConditionTextIsKeptWhileACopyMakesItsOwn) {
    auto f = filter();
    // Set before the first filterSQL() call, which is the one that builds the text and keeps it.
    f->setPaidBy(1);
    EXPECT_EQ(f->filterSQL(), "AND purchase_table_v3.paymentType = 'Check' ");
    f->setPaidBy(2);
    f->setContactEntityType(std::string("Vendor"));
    f->setContactId(std::string("V1"));
    // The text still names Check although the fields have moved on to credit card and a vendor.
    // The arguments stay empty with it; if they followed the fields, they would not match the
    // placeholders in the kept text.
    EXPECT_EQ(f->filterSQL(), "AND purchase_table_v3.paymentType = 'Check' ");
    EXPECT_TRUE(f->filterArguments().empty());
    // The copy takes the fields but not the built text, so its first call yields the vendor and
    // credit card conditions. Changing a filter that has been used therefore means copying it
    // first.
    auto copy = std::dynamic_pointer_cast<ZKPPurchasesReportFilter>(f->copyFilter());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->filterSQL(),
              "AND purchase_table_v3.entityType = ? AND purchase_table_v3.entityRef = ? AND "
              "purchase_table_v3.paymentType = 'CreditCard' ");
    EXPECT_EQ(copy->filterArguments(), (std::vector<base::Value>{base::Value("Vendor"), base::Value("V1")}));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZKPPurchasesReportFilter>(
        std::static_pointer_cast<ZKPAdvancedReportFilter>(f->mutableCopy())));
    // Equality looks at the fields: the two filters are equal even though their texts now differ.
    EXPECT_TRUE(copy->isEqual(*f));
}

TEST_F(ZKPPurchasesReportTest, FilterEquality) {
    // A value against no value is unequal, just like two different values. The last case differs
    // in the search term alone, which comes from the general filter part.
    const struct {
        std::optional<std::string> typeA, typeB;
        std::optional<std::int64_t> paidA, paidB;
        const char* termB;
        bool equal;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, true},
        {"Vendor", "Vendor", 1, 1, nullptr, true},
        {"Vendor", std::nullopt, std::nullopt, std::nullopt, nullptr, false},
        {"Vendor", "Customer", std::nullopt, std::nullopt, nullptr, false},
        {std::nullopt, std::nullopt, 1, std::nullopt, nullptr, false},
        {std::nullopt, std::nullopt, 1, 2, nullptr, false},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "other", false},
    };
    for (const auto& c : cases) {
        auto a = filter();
        auto b = filter();
        a->setContactEntityType(c.typeA);
        b->setContactEntityType(c.typeB);
        a->setPaidBy(c.paidA);
        b->setPaidBy(c.paidB);
        if (c.termB) b->setSearchTerm(std::string(c.termB));
        EXPECT_EQ(a->isEqual(*b), c.equal);
        // Checked in both directions, so that a field set on just one side is noticed whichever
        // filter is asked.
        EXPECT_EQ(b->isEqual(*a), c.equal);
    }
    // A general filter is not equal to a purchases filter, even with nothing set on either.
    EXPECT_FALSE(filter()->isEqual(ZKPMutableAdvancedReportFilter()));
}

TEST_F(ZKPPurchasesReportTest, FiltersKeepThePurchasesTheyName) {
    // Lists run from the newest day to the oldest. The deleted p8 is missing throughout, also from
    // the Cash case that it would otherwise match. Days 1 to 3 keep p2, p3 and p4, so both ends of
    // the range belong to it. A type without an id and a start without an end leave the list
    // complete.
    const struct {
        std::optional<std::int64_t> paidBy;
        std::optional<std::string> type, id;
        std::optional<double> start, end;
        std::vector<std::string> ids;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         {"p7", "p6", "p5", "p4", "p3", "p2", "p1"}},
        {0, std::nullopt, std::nullopt, std::nullopt, std::nullopt, {"p5", "p1"}},
        {1, std::nullopt, std::nullopt, std::nullopt, std::nullopt, {"p2"}},
        {2, std::nullopt, std::nullopt, std::nullopt, std::nullopt, {"p3"}},
        {3, std::nullopt, std::nullopt, std::nullopt, std::nullopt, {"p7", "p6", "p4"}},
        {std::nullopt, "Vendor", "V1", std::nullopt, std::nullopt, {"p3", "p1"}},
        {std::nullopt, "Vendor", std::nullopt, std::nullopt, std::nullopt, {"p7", "p6", "p5", "p4", "p3", "p2", "p1"}},
        {std::nullopt, std::nullopt, std::nullopt, 1, 3, {"p4", "p3", "p2"}},
        {std::nullopt, std::nullopt, std::nullopt, 1, std::nullopt, {"p7", "p6", "p5", "p4", "p3", "p2", "p1"}},
    };
    for (const auto& c : cases) {
        auto f = filter();
        f->setPaidBy(c.paidBy);
        f->setContactEntityType(c.type);
        f->setContactId(c.id);
        if (c.start) f->setStartDateInclusive(day(*c.start));
        if (c.end) f->setEndDateInclusive(day(*c.end));
        EXPECT_EQ(allIds(f), c.ids) << f->description();
    }
}

TEST_F(ZKPPurchasesReportTest, ByVendorKeepsVendorsOfOneNameApartAndPutsPurchasesWithoutPayeeLast) {
    // V1 has 100 + 35 = 135 and V2 has 50 under the same name. Zed holds just the credit, so its
    // total is -40. The purchases from customers, p4 and p5, are left out, while p6 without a
    // payee closes the list.
    const std::vector<Section> expected{
        {"V1:Acme:135", {"p3", "p1"}}, {"V2:Acme:50", {"p2"}}, {"V3:Zed:-40", {"p7"}}, {"-:-:10", {"p6"}}};
    auto dataSource = arrangement(kPurchasesReportByVendorKey);
    EXPECT_EQ(sectionsOf(dataSource), expected);
    // A row's index path is that of its section.
    auto row = std::make_shared<ZKPPurchaseReportObject>();
    // The id is enough for the lookup; the other fields of the probe stay unset.
    row->setTxnId("p2");
    EXPECT_EQ(dataSource->indexPathOfObject(base::Value(std::static_pointer_cast<base::Object>(row))),
              (base::IndexPath{1, 0}));
    // Deleted, so it is in no section and has no index path.
    row->setTxnId("p8");
    EXPECT_FALSE(dataSource->indexPathOfObject(base::Value(std::static_pointer_cast<base::Object>(row))));
}

TEST_F(ZKPPurchasesReportTest, ByCustomerRollsUpToTheTopCustomerAndKeepsAnUnknownCustomerUnderItsOwnId) {
    auto dataSource = arrangement(kPurchasesReportByCustomerKey);
    // p4 was bought from S and is counted under its top customer T. M is not in the hierarchy, so
    // its section keeps the id, has no name and comes ahead of the named customer.
    const std::vector<Section> expected{{"M:-:15", {"p5"}}, {"T:Top:20", {"p4"}}, {"-:-:10", {"p6"}}};
    EXPECT_EQ(sectionsOf(dataSource), expected);
    auto grouped = TAVRSparseGroupedArray::groupedArrayWithDataSource(dataSource);
    auto sub = std::dynamic_pointer_cast<ZKPPurchaseReportObject>(grouped->objectAtIndexPath(base::IndexPath{1, 0}).asObject());
    ASSERT_TRUE(sub);
    // The row itself still shows the sub-customer, with the top customer's name in front, although
    // the section is that of the top customer.
    EXPECT_EQ(sub->purchasedFromDisplayName(), "Top...Sub");
    ASSERT_TRUE(sub->rootCustomerPurchasedFrom());
    EXPECT_EQ(sub->rootCustomerPurchasedFrom()->contactId(), "T");
    auto unknown = std::dynamic_pointer_cast<ZKPPurchaseReportObject>(grouped->objectAtIndexPath(base::IndexPath{0, 0}).asObject());
    ASSERT_TRUE(unknown);
    // Without a hierarchy entry there is no name to show; the id is not used in its place.
    EXPECT_FALSE(unknown->purchasedFromDisplayName());
}

TEST_F(ZKPPurchasesReportTest, RowsReadTheirFieldsAndAreCompletedFromTheHierarchies) {
    // Three attachments of different category and age. The newest, a3, is in the category that
    // does not count as a receipt.
    sql("INSERT INTO attachable_table_v3 (id, category, lastUpdateTime) VALUES ('a1', 'Receipt', 5), ('a2', 'Image', 9), "
        "('a3', 'Other', 20)");
    // a1 is also linked to the id p2, but as a bill. The link counts by id and type together, so
    // p2 has no receipt.
    sql("INSERT INTO attachable_association_table_v3 (attachableId, linkedEntityId, linkedEntityType) VALUES "
        "('a1', 'p1', 'Purchase'), ('a2', 'p1', 'Purchase'), ('a3', 'p1', 'Purchase'), ('a1', 'p2', 'Bill')");
    auto grouped = TAVRSparseGroupedArray::groupedArrayWithDataSource(arrangement(kPurchasesReportAllPurchasesKey));
    // Keyed by id, so the checks do not depend on the order of the list.
    std::map<std::string, std::shared_ptr<ZKPPurchaseReportObject>> rows;
    for (std::uint64_t r = 0; r < grouped->countObjectsInSectionAtIndex(0); ++r) {
        auto row = std::dynamic_pointer_cast<ZKPPurchaseReportObject>(grouped->objectAtIndexPath(base::IndexPath{0, r}).asObject());
        ASSERT_TRUE(row);
        rows[row->txnId()] = row;
    }
    const auto& p1 = rows.at("p1");
    EXPECT_EQ(p1->totalAmount(), base::Decimal::fromString("100"));
    EXPECT_EQ(p1->txnDate(), day(0));
    // a1 and a2 count, a3 does not. Of the two, a2 has the later update time, 9 against 5, and is
    // the one named by the row.
    EXPECT_EQ(p1->receiptCount(), 2u);
    EXPECT_EQ(p1->firstAttachableId(), "a2");
    EXPECT_EQ(p1->lineItemCount(), 2u);
    EXPECT_EQ(p1->firstLineItemAccountId(), "dinner");
    EXPECT_EQ(p1->purchasedFromDisplayName(), "Acme");
    ASSERT_TRUE(p1->firstLineItemAccount());
    ASSERT_TRUE(p1->firstLineItemRootAccount());
    // The root is found two steps up, from Dinner over Meals to Expenses. It is taken from the
    // account hierarchy and not stored with the line.
    EXPECT_EQ(p1->firstLineItemRootAccount()->accountId(), "exp");
    EXPECT_EQ(rows.at("p2")->receiptCount(), 0u);
    EXPECT_FALSE(rows.at("p2")->firstLineItemRootAccount());  // a top-level account
    EXPECT_TRUE(rows.at("p7")->isCredit());
    // A purchase without a payee has no vendor name, and the row is still delivered.
    EXPECT_FALSE(rows.at("p6")->purchasedFromVendorName());
}

TEST_F(ZKPPurchasesReportTest, ByAccountByCategoryAndByDate) {
    // Payment accounts: the inactive one is left out.
    EXPECT_EQ(sectionsOf(arrangement(kPurchasesReportByAccountKey)),
              (std::vector<Section>{{"bank:Bank:130", {"p7", "p4", "p2", "p1"}}, {"card:Card:50", {"p5", "p3"}}}));
    // Categories: a purchase with lines in two top-level categories is in both; a credit lowers its total.
    auto byCategory = std::dynamic_pointer_cast<ZKPPurchasesReportByCategoryDataSource>(
        arrangement(kPurchasesReportByCategoryKey));
    // The section lookup exists on this type alone, so the general data source has to be cast
    // first.
    ASSERT_TRUE(byCategory);
    // Expenses is 60 from p1 plus 50 from p2 less the credit of 40 from p7, which is 70. Travel is
    // 40 from p1 plus 35 from p3, which is 75. Lines deep in the tree count for their top-level
    // category, and the line of the deleted p8 is left out.
    EXPECT_EQ(sectionsOf(byCategory), (std::vector<Section>{{"exp:Expenses:70", {"p7", "p2", "p1"}},
                                                            {"travel:Travel:75", {"p3", "p1"}}}));
    ASSERT_TRUE(byCategory->sectionLookupDictionary());
    // Maps the top-level account id to the section index; it has to match the order of the
    // sections above.
    EXPECT_EQ(*byCategory->sectionLookupDictionary(),
              (ZKPPurchasesReportByCategoryDataSource::SectionLookup{{"exp", 0}, {"travel", 1}}));
    auto row = std::make_shared<ZKPPurchaseReportObject>();
    row->setTxnId("p1");
    // p1 is in both sections; the lookup answers with the first, where it stands behind p7 and p2.
    EXPECT_EQ(byCategory->indexPathOfObject(base::Value(std::static_pointer_cast<base::Object>(row))),
              (base::IndexPath{0, 2}));
    // Dates: from 1 March to 15 April by week (Sunday 1 to Saturday 7 March is one); within ten days by day.
    purchase("p9", 7, "1", nullptr, nullptr, "bank", nullptr);  // Sunday 8 March
    // More than one whole month apart, which leads to weeks. The two sections are 8 March with p9
    // and the week before it with the rest, newest first.
    auto weeks = filter();
    weeks->setStartDateInclusive(day(0));
    weeks->setEndDateInclusive(day(45));
    const auto byWeek = sectionsOf(arrangement(kPurchasesReportByDateKey, weeks));
    ASSERT_EQ(byWeek.size(), 2u);
    EXPECT_EQ(byWeek[0].rows, std::vector<std::string>{"p9"});
    // Eight days hold a purchase that is not deleted: p1 to p7 on days 0 to 6 and p9 on day 7.
    // Days without purchases get no section.
    auto days = filter();
    days->setStartDateInclusive(day(0));
    days->setEndDateInclusive(day(9));
    EXPECT_EQ(sectionsOf(arrangement(kPurchasesReportByDateKey, days)).size(), 8u);
    // Without dates in the filter the list is grouped by month, and these purchases all fall in
    // March.
    const auto months = sectionsOf(arrangement(kPurchasesReportByDateKey));
    ASSERT_EQ(months.size(), 1u);
    EXPECT_EQ(months[0].rows, (std::vector<std::string>{"p9", "p7", "p6", "p5", "p4", "p3", "p2", "p1"}));
    // 100 + 50 + 35 + 20 + 15 + 10 + 1 less the credit of 40 is 191. The heading has neither
    // contact nor account.
    EXPECT_EQ(months[0].heading, "-:-:191");
}

TEST_F(ZKPPurchasesReportTest, DateGroupingFollowsTheWholeMonthsBetweenTheDays) {
    // No whole month between the days gives days, one gives weeks and two give months. 21 March to
    // 10 April crosses into a new month but is 20 days long, so it stays with days. A range that
    // runs backwards falls to months.
    const struct {
        double start, end;
        std::int64_t grouping;
    } cases[] = {
        {0, 10, ZKPPurchasesReport::kDateGroupingDay},    // ten days apart
        {0, 45, ZKPPurchasesReport::kDateGroupingWeek},   // 1 March to 15 April
        {-59, 30, ZKPPurchasesReport::kDateGroupingMonth},  // 1 January to 31 March
        {20, 40, ZKPPurchasesReport::kDateGroupingDay},   // 21 March to 10 April: not a whole month
        {45, 0, ZKPPurchasesReport::kDateGroupingMonth},  // backwards
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZKPPurchasesReport::dateGroupingFromDate(day(c.start), day(c.end)), c.grouping) << c.start << " " << c.end;
}

TEST_F(ZKPPurchasesReportTest, SearchesMatchPayeesNumbersAndCategories) {
    // The search reads these full-text tables and not the plain ones, so they are filled before
    // the first filter is used. The rowid is kept as docid to lead from a hit back to its row.
    sql("INSERT INTO vendor_fts_table_v3 (docid, name) SELECT rowid, name FROM vendor_table_v3");
    sql("INSERT INTO account_fts_table_v3 (docid, name) SELECT rowid, name FROM account_table_v3");
    sql("INSERT INTO customer_fts_table_v3 (docid, name) SELECT rowid, name FROM customer_table_v3");
    sql("INSERT INTO purchase_fts_table_v3 (docid, purchaseNumber) SELECT rowid, purchaseNumber FROM purchase_table_v3");
    // Each term is meant to hit through a different field. Zed gives p7 alone although p8 has the
    // same vendor, because p8 is deleted.
    const struct {
        const char* term;
        std::vector<std::string> ids;
    } cases[] = {
        {"Zed", {"p7"}},
        {"Top", {"p4"}},                 // a sub-customer's top customer
        {"Travel", {"p3", "p1"}},        // a line's account
        {"Card", {"p5", "p3"}},          // the payment account
        {"Dinner", {"p1"}},              // a sub-account's own name
        {"p2", {"p2"}},                  // the purchase number
        {"nothing", {}},
    };
    for (const auto& c : cases) {
        auto f = filter();
        f->setSearchTerm(std::string(c.term));
        EXPECT_EQ(allIds(f), c.ids) << c.term;
    }
}

TEST_F(ZKPPurchasesReportTest, StaleEntityTypesExpireEveryKeyOrNothing) {
    // A missing list and an empty one both expire the keys. Otherwise a type has to be one the
    // report reads: purchases, their attachments, accounts, customers and vendors. Items, tax
    // codes and invoices leave the results valid.
    const struct {
        bool list;
        std::vector<std::string> types;
        bool expired;
    } cases[] = {{false, {}, true},          {true, {}, true},          {true, {"item"}, false},
                 {true, {"attachable"}, true}, {true, {"Purchase"}, true}, {true, {"account"}, true},
                 {true, {"customer"}, true},  {true, {"vendor"}, true},  {true, {"taxcode", "invoice"}, false}};
    for (const auto& c : cases) {
        // A new report for each case, so its keys start valid and an earlier expiry cannot carry
        // over.
        auto report = ZKPAdvancedReport::make<ZKPPurchasesReport>();
        for (const auto& key : report->allResultKeys()) makeValid(report, key);
        std::shared_ptr<ZKPUpdatedEntitiesList> list;
        if (c.list) {
            list = std::make_shared<ZKPUpdatedEntitiesList>();
            for (const auto& type : c.types) list->addEntityType(type);
        }
        base::NotificationCenter::defaultCenter().post(ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE, list);
        // Checked for the whole key set, as the report expires its keys together and not by type.
        for (const auto& key : report->allResultKeys())
            EXPECT_EQ(stateOf(report, key), c.expired ? ZKPAdvancedReportResultStateExpired : ZKPAdvancedReportResultStateValid)
                << key << " " << (c.types.empty() ? "(none)" : c.types.front());
    }
}

TEST_F(ZKPPurchasesReportTest, AnExpiredCustomerHierarchyLeavesTheTopLevelCategoriesValid) {
    const std::string topLevel(kPurchasesReportTopLevelCategoriesKey);
    // The top-level categories are built from accounts alone. An expired customer hierarchy leaves
    // them as they are, while an expired account hierarchy reaches them too.
    const struct {
        std::string_view upstream;
        bool topLevelExpires;
    } cases[] = {{kSharedResultKey_CustomerHierarchy, false}, {kSharedResultKey_AccountHierarchy, true}};
    for (const auto& c : cases) {
        auto report = ZKPAdvancedReport::make<ZKPPurchasesReport>();
        for (const auto& key : report->allResultKeys()) makeValid(report, key);
        // Called on the report's serial queue, as its state belongs there; the synchronous call
        // keeps the captured locals alive.
        report->serialQueue()->sync([&] { report->upstreamResultExpiredOnReport(nullptr, std::string(c.upstream)); });
        for (const auto& key : report->allResultKeys()) {
            // Keys other than the top-level one expire in both cases; the flag matters for that
            // one key.
            const bool expires = key != topLevel || c.topLevelExpires;
            EXPECT_EQ(stateOf(report, key), expires ? ZKPAdvancedReportResultStateExpired : ZKPAdvancedReportResultStateValid)
                << key << " after " << c.upstream;
        }
    }
}

TEST_F(ZKPPurchasesReportTest, OnlyADifferentFilterExpiresTheKeys) {
    auto report = ZKPAdvancedReport::make<ZKPPurchasesReport>();
    const std::string key(kPurchasesReportByVendorKey);
    auto paid = filter();
    paid->setPaidBy(1);
    // Set before the key is made valid, since this first change of filter would itself expire it.
    report->updateFilter(paid);
    settle(report);
    makeValid(report, key);
    // Equal in content but a different object, so the report has to compare the fields to see that
    // nothing changed.
    auto same = filter();
    same->setPaidBy(1);
    report->updateFilter(same);
    EXPECT_EQ(stateOf(report, key), ZKPAdvancedReportResultStateValid);
    auto other = filter();
    other->setPaidBy(2);
    report->updateFilter(other);
    EXPECT_EQ(stateOf(report, key), ZKPAdvancedReportResultStateExpired);
}

TEST_F(ZKPPurchasesReportTest, KeysAreCalculatedFromTheSharedHierarchies) {
    auto report = ZKPAdvancedReport::makeWithCacheKey<ZKPPurchasesReport>("purchases");
    // Both hierarchies come from upstream reports here, unlike in arrangement(), which hands them
    // in directly.
    ASSERT_TRUE(report->upstreamReportInfoForKey(std::string(kSharedResultKey_CustomerHierarchy)));
    ASSERT_TRUE(report->upstreamReportInfoForKey(std::string(kSharedResultKey_AccountHierarchy)));
    auto calculate = [&](std::string_view key) {
        (void)report->resultForKey(std::string(key), true);
        // Pumps until the key is valid, which includes the calculation of the hierarchies it
        // depends on. A timeout is recorded together with the key.
        EXPECT_TRUE(zktest::pumpUntil([&] { return stateOf(report, std::string(key)) == ZKPAdvancedReportResultStateValid; }))
            << key;
        return std::dynamic_pointer_cast<ZKPPurchasesReportResult>(report->resultForKey(std::string(key), false));
    };
    auto byCategory = calculate(kPurchasesReportByCategoryKey);
    ASSERT_TRUE(byCategory && byCategory->groupedArray());
    EXPECT_EQ(sectionsOf(byCategory->groupedArray()).size(), 2u);
    ASSERT_TRUE(byCategory->sectionLookupDictionary());
    // Shows that the section lookup made by the data source arrives in the stored result, with
    // Travel at index 1.
    EXPECT_EQ(byCategory->sectionLookupDictionary()->at("travel"), 1);
    // The top-level categories: one section of category totals, by total, whose section object is the sum.
    auto topLevel = calculate(kPurchasesReportTopLevelCategoriesKey);
    ASSERT_TRUE(topLevel && topLevel->groupedArray());
    const auto& grouped = topLevel->groupedArray();
    ASSERT_EQ(grouped->countAllSections(), 1u);
    // The section object is a plain number here and not a section with a heading: 75 + 70 = 145.
    EXPECT_EQ(grouped->sectionAtIndex(0), base::Value(base::Decimal::fromString("145")));
    std::vector<std::string> totals;
    // The entries in this list are section objects themselves, so headingOf() can read them like
    // headings.
    for (const auto& entry : grouped->objectsInSectionAtIndex(0)) totals.push_back(headingOf(entry));
    // The larger total comes first, so Travel stands ahead of Expenses, the reverse of their order
    // in the category list.
    EXPECT_EQ(totals, (std::vector<std::string>{"travel:Travel:75", "exp:Expenses:70"}));
}

}  // namespace
