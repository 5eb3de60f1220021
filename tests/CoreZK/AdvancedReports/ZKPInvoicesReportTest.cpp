/*
 * Checks the invoices report: how invoices are sorted into aging sections, how lists, searches,
 * filters and summaries treat them, and how results pass through the report engine. Most tests
 * insert invoices relative to a fixed noon, calculate one key directly under a virtual clock, and
 * compare section headings, sums and row ids as plain text. The customer hierarchy is built once
 * in a test and shared by its calculations. The time zone is pinned for the whole process, because
 * the C library, SQLite and ICU must agree on which day it is. The last tests go through the
 * report's queue and notifications instead of calling the calculation directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_set>
#include <vector>

#include "AdvancedReports/ARUtilities.h"
#include "AdvancedReports/ZKPCustomerHierarchyObject.h"
#include "AdvancedReports/ZKPCustomersReport.h"
#include "AdvancedReports/ZKPAdvancedReportFactory.h"
#include "AdvancedReports/ZKPInvoiceReportFilter.h"
#include "AdvancedReports/ZKPInvoiceReportListResultDataSource.h"
#include "AdvancedReports/ZKPInvoiceReportObject.h"
#include "AdvancedReports/ZKPInvoiceReportSection.h"
#include "AdvancedReports/ZKPInvoiceReportSummaryResultDataSource.h"
#include "AdvancedReports/ZKPInvoiceReportSummaryResultForOpenAndOverdueDataSource.h"
#include "AdvancedReports/ZKPInvoiceSummaryByCustomerReportObject.h"
#include "AdvancedReports/ZKPInvoiceSummaryByMonthReportObject.h"
#include "AdvancedReports/ZKPInvoicesReport.h"
#include "AdvancedReports/ZKPInvoicesReportCountAndBalanceResult.h"
#include "AdvancedReports/ZKPInvoicesReportResult.h"
#include "AdvancedReports/ZKPInvoicesReportSummaryResult.h"
#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "base/BlockOperation.h"
#include "base/Clock.h"
#include "base/NotificationCenter.h"
#include "base/TimeZone.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "db/ZKPSQLObjectRegistry.h"
#include "support/RunLoopPump.h"
#include "utilities/TAVRGroupedArray/TAVRGroupedArray.h"
#include "utilities/TAVRGroupedArray/TAVRSparseGroupedArray.h"

namespace {

constexpr double kDay = 86400;
// Dates in the tests are this value plus multiples of 86400 seconds, so a whole number of days
// from here is again noon UTC, with no clock change in between.
constexpr double kToday = 1773576000;  // 2026-03-15 12:00 UTC

// Sets the process zone for the C library (TZ, SQLite's 'localtime') and for ICU at once; restores both.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        // Copied into a string at once, since the setenv below may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", zone, 1);
        // The C library goes on using the zone it has read before until tzset() makes it read TZ
        // again.
        tzset();
        base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::withIdentifier(zone));
    }
    ~ZoneScope() {
        if (previous_) setenv("TZ", previous_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
        base::TimeZone::setSystemTimeZoneForTesting(std::nullopt);
    }

private:
    // Empty if TZ was not set at all, which is not the same as TZ set to an empty string; the
    // destructor therefore removes the variable in that case.
    std::optional<std::string> previous_;
};

// A section of a list: "<title>:<sum>" and its row ids.
struct Section {
    std::string heading;
    std::vector<std::string> rows;
    bool operator==(const Section&) const = default;
};

// GoogleTest finds this overload through the argument's namespace and uses it in failure messages,
// so it has to stay beside Section.
void PrintTo(const Section& section, std::ostream* out) {
    *out << section.heading << "=";
    for (const auto& row : section.rows) *out << row << ",";
}

std::shared_ptr<ZKPInvoiceReportFilter> filter() { return std::make_shared<ZKPInvoiceReportFilter>(); }

class ZKPInvoicesReportTest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        pinZone("UTC");
        // J is a job below C, which lets tests tell a customer from its top-level customer. X is
        // inactive, which matters for open and paid invoices in different ways.
        sql("INSERT INTO customer_table_v3 (id, name, parentId, active, deleted) VALUES "
            "('C', 'Cedar', NULL, 1, 0), ('J', 'Juniper job', 'C', 1, 0), ('O', 'Oak', NULL, 1, 0), "
            "('X', 'Gone', NULL, 0, 0)");
    }
    // Drains queued work while the pinned zone is still in force. The zone is given back before
    // the base class ends its part, so it does not leak into the next test.
    void TearDown() override {
        drain();
        ZKPAdvancedReportFactory::cleanup();
        zone_.reset();
        AccessorTest::TearDown();
    }
    // Every test runs in a pinned zone (UTC unless it pins another).
    void pinZone(const char* zone) {
        // The old scope ends first. The new one then records the zone of the process itself and
        // not the one pinned before it, so the last scope restores the right value.
        zone_.reset();
        zone_.emplace(zone);
    }
    // An ASSERT leaves just this helper and not the calling test, which runs on after a failed
    // statement; the streamed text shows which one it was.
    void sql(const std::string& statement) { ASSERT_TRUE(manager->executeSQLUpdate(statement)) << statement; }
    // An invoice due `due` seconds from today's noon (none: undated), dated `dated` days from today.
    void invoice(const std::string& id, const std::string& customer, std::optional<double> due, const char* total,
                 const char* balance, double dated = 0, int deleted = 0) {
        // Amounts are bound as strings, which is what lets a test store one that is not a number.
        // The invoice number is the id with "N-" in front, and a search relies on that.
        ASSERT_TRUE(manager->executeSQLUpdate(
            "INSERT INTO invoice_table_v3 (id, invoiceNumber, customerId, txnDate, dueDate, totalAmount, balance, "
            "currencyCode, deleted) VALUES (?, ?, ?, ?, ?, ?, ?, 'USD', ?)",
            {base::Value(id), base::Value("N-" + id), base::Value(customer), base::Value(kToday + dated * kDay),
             due ? base::Value(kToday + *due) : base::Value(), base::Value(std::string(total)),
             base::Value(std::string(balance)), base::Value(static_cast<std::int64_t>(deleted))}));
    }
    // Copies the rows that exist at the time of the call, with docid equal to rowid so that a
    // match leads back to its row. It has to come after the last insert that a search should find.
    void indexForSearch() {
        sql("INSERT INTO customer_fts_table_v3 (docid, name) SELECT rowid, name FROM customer_table_v3");
        sql("INSERT INTO invoice_fts_table_v3 (docid, invoiceNumber) SELECT rowid, invoiceNumber FROM invoice_table_v3");
    }
    // The key's data source under the filter, as one calculation at kToday (UTC) builds it.
    std::shared_ptr<ZKPInvoicesReportResultDataSource> generate(std::string_view key,
                                                                std::shared_ptr<ZKPInvoiceReportFilter> with = nullptr,
                                                                double now = kToday) {
        auto operation = base::BlockOperation::make();
        // Built at the first call and kept for the rest of the test, so customers added after that
        // would be missing from the hierarchy.
        if (!customers_) customers_ = ZKPCustomersReport::asyncGenerateHierarchyDictionary(*operation);
        auto report = ZKPAdvancedReport::make<ZKPInvoicesReport>();
        if (with) report->updateFilter(with);
        // The filter takes effect on the report's serial queue. Reading currentQuery() before the
        // queue has run could give a query without it.
        for (int i = 0; i < 4; ++i) report->serialQueue()->sync([] {});
        // The calculation below is called directly and hands back its source, so the clock needs
        // to be virtual for this one call only and no run loop has to be pumped.
        base::Clock::VirtualScope clock{base::Date(now)};
        return ZKPInvoicesReport::asyncGenerateResult(std::string(key), customers_, report->currentQuery(), *operation);
    }
    // Null for a key whose source is a summary and not a list; sectionsOf() turns a null source
    // into an empty list.
    std::shared_ptr<ZKPInvoiceReportListResultDataSource> list(std::string_view key,
                                                               std::shared_ptr<ZKPInvoiceReportFilter> with = nullptr) {
        return std::dynamic_pointer_cast<ZKPInvoiceReportListResultDataSource>(generate(key, std::move(with)));
    }
    // A dash marks an absent name or sum. "PAID:-" thus says that the section carries no sum,
    // which is different from a sum of 0.
    static std::string headingOf(const base::Value& value) {
        auto section = std::dynamic_pointer_cast<ZKPInvoiceReportSection>(value.asObject());
        if (!section) return "(none)";
        return section->sectionName().value_or("-") + ":" + (section->sum() ? section->sum()->toString() : "-");
    }
    static std::vector<Section> sectionsOf(const std::shared_ptr<TAVRGroupedArray>& grouped) {
        std::vector<Section> out;
        for (std::uint64_t s = 0; s < grouped->countAllSections(); ++s) {
            Section section{headingOf(grouped->sectionAtIndex(s)), {}};
            // Fetches the rows one by one through the array, so what is compared is the rows
            // delivered and not just their number. A row that cannot be fetched stays in the list
            // as "(missing)".
            for (std::uint64_t r = 0; r < grouped->countObjectsInSectionAtIndex(s); ++r) {
                auto row = std::dynamic_pointer_cast<ZKPInvoiceReportObject>(
                    grouped->objectAtIndexPath(base::IndexPath{s, r}).asObject());
                section.rows.push_back(row ? row->txnId() : "(missing)");
            }
            out.push_back(std::move(section));
        }
        return out;
    }
    static std::vector<Section> sectionsOf(const std::shared_ptr<ZKPInvoicesReportResultDataSource>& dataSource) {
        if (!dataSource) return {};
        return sectionsOf(TAVRSparseGroupedArray::groupedArrayWithDataSource(dataSource));
    }
    // Searches the shown sections from the start, so null means that the key does not show the
    // invoice, even if the table has it.
    static std::shared_ptr<ZKPInvoiceReportObject> rowOf(const std::shared_ptr<ZKPInvoicesReportResultDataSource>& source,
                                                         const std::string& id) {
        auto grouped = TAVRSparseGroupedArray::groupedArrayWithDataSource(source);
        for (std::uint64_t s = 0; s < grouped->countAllSections(); ++s)
            for (std::uint64_t r = 0; r < grouped->countObjectsInSectionAtIndex(s); ++r)
                if (auto row = std::dynamic_pointer_cast<ZKPInvoiceReportObject>(
                        grouped->objectAtIndexPath(base::IndexPath{s, r}).asObject());
                    row && row->txnId() == id)
                    return row;
        return nullptr;
    }
    static std::shared_ptr<ZKPInvoiceReportObject> probe(const std::string& id) {
        auto row = std::make_shared<ZKPInvoiceReportObject>();
        row->setTxnId(id);
        return row;
    }
    // Goes from id to position, the opposite way to sectionsOf(), and asks the source itself. The
    // probe carries the id alone, so the position cannot depend on other fields.
    static std::optional<base::IndexPath> positionOf(const std::shared_ptr<ZKPInvoicesReportResultDataSource>& source,
                                                     const std::string& id) {
        return source->indexPathOfObject(base::Value(std::static_pointer_cast<base::Object>(probe(id))));
    }

    std::shared_ptr<const ZKPHierarchy> customers_;
    // Optional so that a test can change the zone halfway and TearDown can end it at a chosen
    // moment.
    std::optional<ZoneScope> zone_;
};

// ---- Aging

TEST_F(ZKPInvoicesReportTest, AgingBucketsHaveTheirBoundsAtTodaysNoon) {
    // Both bounds belong to the younger bucket: exactly 30 days late is still 1-30, and one second
    // more is 31-60. The same holds at 60 days.
    invoice("d30", "C", -30 * kDay, "10", "10");           // due exactly 30 days before today's noon
    invoice("d30s", "C", -30 * kDay - 1, "20", "20");      // a second earlier
    invoice("d60", "C", -60 * kDay, "30", "30");
    invoice("d60s", "C", -60 * kDay - 1, "40", "40");
    invoice("d0s", "C", -1, "1", "1");                     // a second before today's noon
    invoice("d0", "C", 0, "2", "2");                       // at today's noon
    invoice("d7", "C", 7 * kDay, "3", "3");                // 7 days ahead at the same time
    invoice("d8", "C", 8 * kDay, "4", "4");
    invoice("d31", "C", 31 * kDay, "5", "5");
    pinZone("UTC");
    // The amounts are chosen so that a sum shows which rows went in: 10 + 1 = 11 for d30 and d0s,
    // 20 + 30 = 50 for d30s and d60. Inside a section the oldest due date comes first.
    EXPECT_EQ(sectionsOf(list(kOverdueInvoicesListKey)),
              (std::vector<Section>{{"60+ DAYS PAST DUE:40", {"d60s"}},
                                    {"31-60 DAYS PAST DUE:50", {"d60", "d30s"}},
                                    {"1-30 DAYS PAST DUE:11", {"d30", "d0s"}}}));
    // All late rows share one section here, 1 + 10 + 20 + 30 + 40 = 101. d0, due at noon itself,
    // is not late and adds up with d7 to 5, since exactly 7 days ahead still counts as within 7.
    EXPECT_EQ(sectionsOf(list(kOpenInvoicesListKey)),
              (std::vector<Section>{{"OVERDUE:101", {"d60s", "d60", "d30s", "d30", "d0s"}},
                                    {"DUE WITHIN 7 DAYS:5", {"d0", "d7"}},
                                    {"DUE WITHIN 30 DAYS:4", {"d8"}},
                                    {"DUE AFTER 30 DAYS:5", {"d31"}}}));
    // The overdue-and-open list shows the youngest overdue invoices first.
    EXPECT_EQ(sectionsOf(list(kOverdueAndOpenInvoicesListKey)),
              (std::vector<Section>{{"1-30 DAYS PAST DUE:11", {"d30", "d0s"}},
                                    {"31-60 DAYS PAST DUE:50", {"d60", "d30s"}},
                                    {"60+ DAYS PAST DUE:40", {"d60s"}},
                                    {"DUE WITHIN 7 DAYS:5", {"d0", "d7"}},
                                    {"DUE WITHIN 30 DAYS:4", {"d8"}},
                                    {"DUE AFTER 30 DAYS:5", {"d31"}}}));
}

TEST_F(ZKPInvoicesReportTest, AnInvoiceDueLessThanADayAgoIsOverdueWithZeroDaysDue) {
    invoice("hours", "C", -6 * 3600, "10", "10");
    invoice("days", "C", -3 * kDay - 3600, "10", "10");
    invoice("ahead", "C", 2 * kDay + 3600, "10", "10");
    pinZone("Pacific/Kiritimati");
    // 15 March at local noon, 22:00 UTC the day before: today is still 15 March.
    auto source = generate(kOpenInvoicesListKey, nullptr, kToday - 14 * 3600);
    // The bound is noon UTC of the local date and not the current time: "hours" is due at 06:00
    // UTC on 15 March, eight hours after the virtual now, and is still listed as overdue.
    EXPECT_EQ(sectionsOf(source), (std::vector<Section>{{"OVERDUE:20", {"days", "hours"}},
                                                        {"DUE WITHIN 7 DAYS:10", {"ahead"}}}));
    const struct {
        const char* id;
        std::int64_t days;
        bool overdue, open;
    } cases[] = {{"hours", 0, false, true}, {"days", 3, true, false}, {"ahead", -2, false, true}};
    // The row's own flags count whole days from that noon, cut towards zero: 3 days and 1 hour
    // give 3, 2 days and 1 hour ahead give -2, and 6 hours give 0. So "hours" sits in the overdue
    // section while isOverdue() is false; the section and the flag must not be taken for the same
    // test.
    for (const auto& c : cases) {
        auto row = rowOf(source, c.id);
        ASSERT_TRUE(row) << c.id;
        EXPECT_EQ(row->numDaysDue(), c.days) << c.id;
        EXPECT_EQ(row->isOverdue(), c.overdue) << c.id;
        EXPECT_EQ(row->isOpen(), c.open) << c.id;
        ASSERT_TRUE(row->customer()) << c.id;
        EXPECT_EQ(row->customer()->contactId(), "C");
    }
}

TEST_F(ZKPInvoicesReportTest, AnUndatedOpenInvoiceIsDueAfterThirtyDaysAndListedLast) {
    invoice("late", "C", -2 * kDay, "10", "10");
    invoice("undated", "C", std::nullopt, "7", "7");
    invoice("far", "C", 40 * kDay, "5", "5");
    auto open = list(kOpenInvoicesListKey);
    // Without a due date there is nothing to compare, yet the invoice must not vanish: it joins
    // the last section, 5 + 7 = 12, behind the rows that have a date.
    EXPECT_EQ(sectionsOf(open), (std::vector<Section>{{"OVERDUE:10", {"late"}},
                                                      {"DUE AFTER 30 DAYS:12", {"far", "undated"}}}));
    auto row = rowOf(open, "undated");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->isOpen());
    EXPECT_FALSE(row->isOverdue());
    EXPECT_EQ(sectionsOf(list(kAllInvoicesListKey)),
              (std::vector<Section>{{"OVERDUE:10", {"late"}}, {"OPEN:12", {"far", "undated"}}}));
    auto totals = std::dynamic_pointer_cast<ZKPInvoiceReportSummaryResultForOpenAndOverdueDataSource>(
        generate(kInvoiceSummaryByOpenAndOverdueKey));
    ASSERT_TRUE(totals);
    // The open count takes in the overdue ones: late, undated and far make 3, and of these only
    // late is overdue.
    EXPECT_EQ(totals->openIncludingOverdueCount(), 3);
    EXPECT_EQ(totals->overdueCount(), 1);
}

// ---- Lists

TEST_F(ZKPInvoicesReportTest, PaidAndInactiveCustomersAndNegativeBalances) {
    invoice("open", "X", 5 * kDay, "10", "10");        // of an inactive customer: listed
    invoice("paidX", "X", -5 * kDay, "10", "0", -1);   // paid, inactive customer: not listed
    invoice("paid", "C", -5 * kDay, "30", "0", -2);
    invoice("credit", "C", -5 * kDay, "30", "-5", -1);  // a negative balance
    invoice("gone", "C", -5 * kDay, "30", "0", 0, 1);   // deleted
    auto all = list(kAllInvoicesListKey);
    // Whether a row is open depends on a balance above zero, so credit with -5 lands in the paid
    // section. There the later transaction date comes first: credit is one day old, paid two.
    EXPECT_EQ(sectionsOf(all), (std::vector<Section>{{"OPEN:10", {"open"}}, {"PAID:-", {"credit", "paid"}}}));
    auto credit = rowOf(all, "credit");
    ASSERT_TRUE(credit);
    // The section and the flags differ here. The negative balance is not zero, so the row reports
    // itself as partially paid and not as paid, although it is listed under PAID.
    EXPECT_FALSE(credit->isPaid());
    EXPECT_TRUE(credit->isPartiallyPaid());
    EXPECT_TRUE(rowOf(all, "paid")->isPaid());
    EXPECT_EQ(sectionsOf(list(kPaidInvoicesListKey)), (std::vector<Section>{{"PAID:-", {"credit", "paid"}}}));
    // Only open invoices kept: no paid section.
    auto onlyOpen = filter();
    onlyOpen->setIncludeOnlyOpenInvoices(true);
    EXPECT_EQ(sectionsOf(list(kAllInvoicesListKey, onlyOpen)), (std::vector<Section>{{"OPEN:10", {"open"}}}));
}

TEST_F(ZKPInvoicesReportTest, EmptySectionsAreAbsentAndPositionsMoveUp) {
    invoice("o1", "C", -70 * kDay, "10", "10");
    invoice("o2", "C", -3 * kDay, "10", "10");
    invoice("f1", "C", 40 * kDay, "10", "10");
    invoice("p1", "C", -9 * kDay, "10", "0");
    auto overdue = list(kOverdueInvoicesListKey);
    // The types are numbers within the key's full set of sections, with the empty ones left out:
    // 60+ is 0 and 1-30 is 2. A section's type must therefore not be used as its position.
    EXPECT_EQ(overdue->sectionTypes(), (std::vector<std::uint64_t>{0, 2}));
    auto open = list(kOpenInvoicesListKey);
    // The same for the open list: overdue is type 0 and after 30 days is type 3, shown at
    // positions 0 and 1.
    EXPECT_EQ(open->sectionTypes(), (std::vector<std::uint64_t>{0, 3}));
    // Overdue, open and paid all have rows here, so p1 gets section 2 although its row is read
    // from another table than the first two.
    auto all = list(kAllInvoicesListKey);
    const struct {
        std::shared_ptr<ZKPInvoiceReportListResultDataSource> source;
        const char* id;
        std::optional<base::IndexPath> position;
    } cases[] = {
        {overdue, "o1", base::IndexPath{0, 0}},
        {overdue, "o2", base::IndexPath{1, 0}},  // 31-60 is empty: 1-30 moves up to position 1
        {overdue, "f1", std::nullopt},           // in the open table, in no section of the key
        {open, "f1", base::IndexPath{1, 0}},     // after 30 days, at position 1
        {open, "o2", base::IndexPath{0, 1}},
        {all, "p1", base::IndexPath{2, 0}},      // from the paid table
        {all, "nothing", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(positionOf(c.source, c.id), c.position) << c.id;
}

TEST_F(ZKPInvoicesReportTest, ASearchNarrowsSectionsCountsAndSums) {
    invoice("a1", "J", -3 * kDay, "10", "10");   // a job of Cedar
    invoice("a2", "C", 3 * kDay, "20", "20");
    invoice("b1", "O", -3 * kDay, "40", "40");
    invoice("b2", "O", 3 * kDay, "80", "80");
    invoice("b3", "O", -3 * kDay, "80", "0");
    indexForSearch();
    // The sums must shrink along with the rows. Cedar also finds a1, which belongs to its job J,
    // and the number N-b2 narrows the list to a single invoice. A section that loses all its rows
    // to the search disappears.
    const struct {
        const char* term;
        std::vector<Section> sections;
    } cases[] = {
        {"Cedar", {{"OVERDUE:10", {"a1"}}, {"OPEN:20", {"a2"}}}},  // by the top-level customer too
        {"Oak", {{"OVERDUE:40", {"b1"}}, {"OPEN:80", {"b2"}}, {"PAID:-", {"b3"}}}},
        {"N-b2", {{"OPEN:80", {"b2"}}}},
        {"it's'; DROP TABLE invoice_table_v3; --", {}},
    };
    for (const auto& c : cases) {
        auto f = filter();
        f->setSearchTerm(std::string(c.term));
        EXPECT_EQ(sectionsOf(list(kAllInvoicesListKey, f)), c.sections) << c.term;
    }
    // The last term contained a DROP TABLE statement. Five rows still being there shows that the
    // term was handled as text to look for.
    EXPECT_EQ(manager->intForSQLQuery("SELECT count(*) FROM invoice_table_v3"), 5);
    // The two further forms also take the invoices of the top-level customer of a matching job.
    const ZKPSQLObjectRegistry::Registration handle(customers_);
    const auto ids = [&](const std::string& sql) {
        return ARUtilities_matchingIdsSetUsingSQL(
            *manager, sql, ZKPSalesTransactionReport::searchArguments(handle.handle(), convertToFTSSearchTerm("Juniper")));
    };
    using Ids = std::unordered_set<std::string>;
    // Juniper is the name of J, whose invoice is a1. The other two forms climb from J to Cedar and
    // add a2; the invoices of Oak stay out in all three.
    EXPECT_EQ(ids(ZKPInvoicesReport::ftsSearchQueryForTerm("")), (Ids{"a1"}));
    EXPECT_EQ(ids(ZKPInvoicesReport::ftsSearchQueryForTermNew("")), (Ids{"a1", "a2"}));
    EXPECT_EQ(ids(ZKPInvoicesReport::ftsSearchQueryForTermV3("", "matched")), (Ids{"a1", "a2"}));
}

// ---- Filter

TEST_F(ZKPInvoicesReportTest, FilterConditionTextsAndOrderClause) {
    // The texts follow from kToday: the end is 1773576000 + 2 * 86400 = 1773748800, and the due
    // range starts at 1773576000 - 86400 = 1773489600. The comparison is with the exact text,
    // including the six decimals and the spaces at both ends.
    const std::string txn = " AND (invoice_table_v3.txnDate BETWEEN 1773576000.000000 AND 1773748800.000000) ";
    const std::string due = " AND (invoice_table_v3.dueDate BETWEEN 1773489600.000000 AND 1773576000.000000) ";
    const std::string open = " AND (invoice_table_v3.balance>0)";
    const struct {
        // oneDate and oneDue set the start and leave the end open. Such a half range gives no
        // condition at all.
        bool dates, oneDate, dueDates, oneDue, onlyOpen;
        std::string sql;
        std::string order;
    } cases[] = {
        {false, false, false, false, false, "", "ORDER BY totalAmount DESC"},
        {false, true, false, true, false, "", "ORDER BY totalAmount DESC"},
        {true, false, false, false, false, txn, "ORDER BY totalAmount DESC"},
        {false, false, true, false, false, due, "ORDER BY totalAmount DESC"},
        {true, false, true, false, true, txn + due + open, "ORDER BY totalOpenBalance DESC"},
    };
    for (const auto& c : cases) {
        auto f = filter();
        if (c.dates || c.oneDate) f->setStartDateInclusive(base::Date(kToday));
        if (c.dates) f->setEndDateInclusive(base::Date(kToday + 2 * kDay));
        if (c.dueDates || c.oneDue) f->setDueStartDateInclusive(base::Date(kToday - kDay));
        if (c.dueDates) f->setDueEndDateInclusive(base::Date(kToday));
        // This flag alone switches the summary order from the total amount to the open balance;
        // the date ranges leave the order as it is.
        f->setIncludeOnlyOpenInvoices(c.onlyOpen);
        auto report = ZKPAdvancedReport::make<ZKPInvoicesReport>();
        report->updateFilter(f);
        for (int i = 0; i < 4; ++i) report->serialQueue()->sync([] {});
        EXPECT_EQ(report->currentFilterSQL(), c.sql);
        EXPECT_EQ(report->currentSummaryOrderByClause(), c.order);
    }
}

TEST_F(ZKPInvoicesReportTest, DueDateTypesAreDayRangesAroundToday) {
    // The ranges follow one another without a gap or a shared day: up to -63, -62 to -32, -31 to
    // -1, 0 to 7, 8 to 30, and from 31 on. Type 0 sets no range, and the unknown type 9 is treated
    // like 6.
    const struct {
        std::uint64_t type;
        std::optional<double> start, end;  // days from today; 1e9: the distant past or future
    } cases[] = {{0, std::nullopt, std::nullopt}, {1, -31, -1},  {2, -62, -32}, {3, -1e9, -63},
                 {4, 0, 7},                       {5, 8, 30},    {6, 31, 1e9},  {9, 31, 1e9}};
    // Comparing doubles with == works here because the markers are the same literals as in the
    // table and not the outcome of a calculation.
    const auto day = [](double offset) {
        if (offset == -1e9) return base::Date::distantPast();
        if (offset == 1e9) return base::Date::distantFuture();
        return base::Date(kToday + offset * kDay);
    };
    // These zones lie 14 hours ahead of UTC and 12 hours behind it, as the sign in Etc names is
    // reversed. The chosen times are 09:30 UTC on 15 March and 11:30 UTC on 16 March, so the UTC
    // dates differ while the local date is the same; the ranges must follow the local date.
    for (const char* zone : {"Pacific/Kiritimati", "Etc/GMT+12"}) {
        pinZone(zone);
        // 23:30 local time on 15 March in either zone.
        const double now = std::string(zone) == "Etc/GMT+12" ? kToday + 23.5 * 3600 : kToday - 2.5 * 3600;
        base::Clock::VirtualScope clock{base::Date(now)};
        for (const auto& c : cases) {
            auto f = filter();
            f->setDueDateWithType(c.type);
            EXPECT_EQ(f->dueStartDateInclusive(), c.start ? std::optional(day(*c.start)) : std::nullopt) << zone << c.type;
            EXPECT_EQ(f->dueEndDateInclusive(), c.end ? std::optional(day(*c.end)) : std::nullopt) << zone << c.type;
        }
    }
    // The two numberings agree only up to 3. Sections 6 to 8 become types 4 to 6, two less, and
    // sections 4, 5 and unknown ones become 0, which sets no range.
    const std::pair<std::uint64_t, std::uint64_t> mapping[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0},
                                                               {5, 0}, {6, 4}, {7, 5}, {8, 6}, {9, 0}};
    for (const auto& [section, type] : mapping)
        EXPECT_EQ(ZKPInvoiceReportFilter::dueDateTypeFromReportSectionType(section), type) << section;
}

TEST_F(ZKPInvoicesReportTest, FilterEqualityCopyAndDescription) {
    pinZone("UTC");
    auto a = filter();
    a->setDueStartDateInclusive(base::Date(kToday));
    a->setDueEndDateInclusive(base::Date(kToday + kDay));
    a->setIncludeOnlyOpenInvoices(true);
    auto copy = std::dynamic_pointer_cast<ZKPInvoiceReportFilter>(a->copyFilter());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(a->isEqual(*copy));
    EXPECT_EQ(copy->dueEndDateInclusive(), base::Date(kToday + kDay));
    auto sameDay = std::dynamic_pointer_cast<ZKPInvoiceReportFilter>(a->copyFilter());
    // Equality goes by day: 11:00 and 12:00 UTC count as one value, so a filter does not differ
    // just because it was made at another hour.
    sameDay->setDueStartDateInclusive(base::Date(kToday - 3600));  // the same day
    EXPECT_TRUE(a->isEqual(*sameDay));
    const struct {
        const char* what;
        std::function<void(ZKPInvoiceReportFilter&)> change;
    } changes[] = {
        {"flag", [](ZKPInvoiceReportFilter& f) { f.setIncludeOnlyOpenInvoices(false); }},
        {"due day", [](ZKPInvoiceReportFilter& f) { f.setDueEndDateInclusive(base::Date(kToday + 2 * kDay)); }},
        {"missing due", [](ZKPInvoiceReportFilter& f) { f.setDueStartDateInclusive(std::nullopt); }},
        {"term", [](ZKPInvoiceReportFilter& f) { f.setSearchTerm(std::string("x")); }},
    };
    // Each case changes one field of a new copy, so the inequality can come from that field alone.
    for (const auto& c : changes) {
        auto other = std::dynamic_pointer_cast<ZKPInvoiceReportFilter>(a->copyFilter());
        c.change(*other);
        EXPECT_FALSE(a->isEqual(*other)) << c.what;
    }
    const std::string description = a->description();
    EXPECT_NE(description.find(" due "), std::string::npos) << description;
    EXPECT_TRUE(description.ends_with(" (OPEN ONLY)")) << description;
    // A filter without a due range leaves that part out of its description altogether.
    EXPECT_EQ(filter()->description().find(" due "), std::string::npos);
}

// ---- Summaries and totals

TEST_F(ZKPInvoicesReportTest, SummariesByCustomerKeepJobsApartAndOrderByTheFilter) {
    invoice("j1", "J", 5 * kDay, "100", "0");
    invoice("j2", "J", 5 * kDay, "50", "10");
    invoice("c1", "C", 5 * kDay, "120", "60");
    const auto rowsOf = [](const std::shared_ptr<ZKPInvoicesReportResultDataSource>& source) {
        std::vector<std::string> out;
        auto summary = std::dynamic_pointer_cast<ZKPInvoiceReportSummaryResultDataSource>(source);
        if (!summary) return out;
        for (const auto& object : summary->allSummaries()) {
            auto row = std::dynamic_pointer_cast<ZKPInvoiceSummaryByCustomerReportObject>(object);
            // Adds a visible mark if a summary could not be tied to a customer of the hierarchy,
            // which would make the comparison fail.
            out.push_back(row->customerId().value_or("-") + ":" + row->totalAmount()->toString() + ":" +
                          row->totalOpenBalance()->toString() + (row->customer() ? "" : "(no customer)"));
        }
        return out;
    };
    auto byTotal = generate(kInvoiceSummaryByCustomerKey);
    // J is a job of C but keeps its own row. Its paid invoice counts in the total and not in the
    // open balance: 100 + 50 = 150 and 10. Without the filter the larger total comes first.
    EXPECT_EQ(rowsOf(byTotal), (std::vector<std::string>{"J:150:10", "C:120:60"}));
    auto summary = std::dynamic_pointer_cast<ZKPInvoiceReportSummaryResultDataSource>(byTotal);
    EXPECT_EQ(summary->itemCount(), 2);
    EXPECT_EQ(summary->totalAmount(), base::Decimal::fromInt64(270));
    EXPECT_EQ(summary->totalOpenBalance(), base::Decimal::fromInt64(70));
    // This value is 500 with two summaries present, so it must not be read as their number;
    // itemCount() gives that.
    EXPECT_EQ(summary->totalNumRowsToReadFromDBTable(), 500);
    auto grouped = TAVRSparseGroupedArray::groupedArrayWithDataSource(byTotal);
    ASSERT_EQ(grouped->countAllSections(), 1u);
    // All summaries share one section, whose heading carries the sum of the totals, 150 + 120 =
    // 270.
    EXPECT_EQ(headingOf(grouped->sectionAtIndex(0)), "ALL:270");
    EXPECT_EQ(grouped->countObjectsInSectionAtIndex(0), 2u);
    // The customer id is enough to find a summary. C stands second because 120 comes after 150.
    auto second = std::make_shared<ZKPInvoiceSummaryByCustomerReportObject>();
    second->setCustomerId(std::string("C"));
    EXPECT_EQ(byTotal->indexPathOfObject(base::Value(std::static_pointer_cast<base::Object>(second))),
              (base::IndexPath{0, 1}));
    auto onlyOpen = filter();
    onlyOpen->setIncludeOnlyOpenInvoices(true);
    // The filter changes both rows and order: the paid j1 drops out, which takes the total of J
    // from 150 to 50, and the open balance now puts C first, 60 before 10.
    EXPECT_EQ(rowsOf(generate(kInvoiceSummaryByCustomerKey, onlyOpen)),
              (std::vector<std::string>{"C:120:60", "J:50:10"}));
}

TEST_F(ZKPInvoicesReportTest, MonthsAreTheHeldDaysUTCMonthsInEveryZone) {
    // kToday less 12 hours is midnight, 1773532800 seconds or 20527 days after the epoch. Going
    // back that many days from noon gives 43200, which is noon on the first day.
    invoice("jan", "C", 0, "5", "5", -(kToday - 12 * 3600) / kDay);  // 1 January 1970, 12:00 UTC
    invoice("feb-end", "C", 0, "10", "0", -15);                      // 28 February 2026
    invoice("mar", "C", 0, "20", "20", 0);                           // 15 March 2026
    invoice("mar-end", "C", 0, "40", "40", 16);                      // 31 March 2026
    // This zone is 14 hours ahead, so noon UTC on 28 February and on 31 March is already the first
    // of the next month locally. Months taken from local time would therefore come out one too
    // high for both rows.
    pinZone("Pacific/Kiritimati");
    auto months = std::dynamic_pointer_cast<ZKPInvoiceReportSummaryResultDataSource>(generate(kInvoiceSummaryByMonthKey));
    ASSERT_TRUE(months);
    std::vector<std::string> rows;
    for (const auto& object : months->allSummaries()) {
        auto row = std::dynamic_pointer_cast<ZKPInvoiceSummaryByMonthReportObject>(object);
        rows.push_back(std::to_string(row->monthNumber()) + ":" + row->totalAmount()->toString() + ":" +
                       row->totalOpenBalance()->toString());
    }
    // Months count from 0 for January 1970: February 2026 is 56 * 12 + 1 = 673. The two March
    // invoices add up to 20 + 40 = 60.
    EXPECT_EQ(rows, (std::vector<std::string>{"0:5:5", "673:10:0", "674:60:60"}));
    EXPECT_EQ(months->itemCount(), 3);
}

TEST_F(ZKPInvoicesReportTest, ASearchChangesTheSummariesButNotTheOpenAndOverdueTotals) {
    invoice("a1", "C", -3 * kDay, "10", "10");
    invoice("b1", "O", -3 * kDay, "40", "40");
    invoice("b2", "O", 0, "80", "80");  // due at today's noon: open, not overdue
    indexForSearch();
    auto search = filter();
    search->setSearchTerm(std::string("Oak"));
    const auto customers = [&](std::shared_ptr<ZKPInvoiceReportFilter> with) {
        auto summary = std::dynamic_pointer_cast<ZKPInvoiceReportSummaryResultDataSource>(
            generate(kInvoiceSummaryByCustomerKey, std::move(with)));
        // -1 marks a missing or different source, so it cannot be mistaken for a summary with no
        // rows.
        return summary ? summary->itemCount() : -1;
    };
    EXPECT_EQ(customers(nullptr), 2);
    EXPECT_EQ(customers(search), 1);
    // The totals have to come out alike with and without the search: 10 + 40 + 80 = 130 open and
    // 10 + 40 = 50 overdue. Had the term been applied, Oak alone would give 120 and 40.
    for (auto with : {std::shared_ptr<ZKPInvoiceReportFilter>(), search}) {
        auto totals = std::dynamic_pointer_cast<ZKPInvoiceReportSummaryResultForOpenAndOverdueDataSource>(
            generate(kInvoiceSummaryByOpenAndOverdueKey, with));
        ASSERT_TRUE(totals);
        EXPECT_EQ(totals->openIncludingOverdueCount(), 3);
        EXPECT_EQ(totals->openIncludingOverdueBalance(), base::Decimal::fromInt64(130));
        EXPECT_EQ(totals->overdueCount(), 2);
        EXPECT_EQ(totals->overdueBalance(), base::Decimal::fromInt64(50));
        // This source carries counts and balances only; it has no rows to put into sections.
        EXPECT_EQ(totals->countAllSections(), 0u);
    }
}

// ---- Exact sums

// Eleven invoices of the largest amount of 15 digits: every row and every total of every key is the exact
// 109999999999999.89 (a real sum would give 110000000000000), and the summaries order by value.
TEST_F(ZKPInvoicesReportTest, ElevenLargeInvoicesSumExactlyInEveryRowAndTotal) {
    // 11 * 9999999999999.99 = 109999999999999.89 has 17 digits, more than the 15 that a double can
    // hold for sure. Ten times the amount is 99999999999999.90, whose text drops the last zero.
    const base::Decimal eleven = base::Decimal::fromString("109999999999999.89");
    const base::Decimal ten = base::Decimal::fromString("99999999999999.9");
    for (int i = 0; i < 11; ++i) invoice("c" + std::to_string(i), "C", -3 * kDay, "9999999999999.99", "9999999999999.99");
    for (int i = 0; i < 10; ++i) invoice("o" + std::to_string(i), "O", 3 * kDay, "9999999999999.99", "9999999999999.99");

    auto byCustomer = std::dynamic_pointer_cast<ZKPInvoiceReportSummaryResultDataSource>(
        generate(kInvoiceSummaryByCustomerKey));
    ASSERT_TRUE(byCustomer);
    std::vector<std::string> rows;
    for (const auto& object : byCustomer->allSummaries()) {
        auto row = std::dynamic_pointer_cast<ZKPInvoiceSummaryByCustomerReportObject>(object);
        rows.push_back(row->customerId().value_or("-") + ":" + row->totalAmount()->toString() + ":" +
                       row->totalOpenBalance()->toString());
    }
    // 109999999999999.89 is the larger, though its text sorts before 99999999999999.9.
    EXPECT_EQ(rows, (std::vector<std::string>{"C:109999999999999.89:109999999999999.89",
                                              "O:99999999999999.9:99999999999999.9"}));
    EXPECT_EQ(byCustomer->totalAmount(), eleven + ten);
    EXPECT_EQ(byCustomer->totalOpenBalance(), eleven + ten);

    auto byMonth = std::dynamic_pointer_cast<ZKPInvoiceReportSummaryResultDataSource>(generate(kInvoiceSummaryByMonthKey));
    ASSERT_TRUE(byMonth);
    // All 21 invoices carry the same transaction date, so both customers fall into a single month
    // row that must hold the sum of the two.
    ASSERT_EQ(byMonth->allSummaries().size(), 1u);
    auto month = std::dynamic_pointer_cast<ZKPInvoiceSummaryByMonthReportObject>(byMonth->allSummaries().front());
    EXPECT_EQ(month->totalAmount(), eleven + ten);
    EXPECT_EQ(byMonth->totalOpenBalance(), eleven + ten);

    auto totals = std::dynamic_pointer_cast<ZKPInvoiceReportSummaryResultForOpenAndOverdueDataSource>(
        generate(kInvoiceSummaryByOpenAndOverdueKey));
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->overdueBalance(), eleven);
    EXPECT_EQ(totals->openIncludingOverdueBalance(), eleven + ten);

    auto open = list(kOpenInvoicesListKey);
    ASSERT_TRUE(open);
    // The section sums of the list come from another source than the totals above and have to be
    // just as exact. The ten invoices of O are due in 3 days, hence within seven.
    EXPECT_EQ(open->overdueBalance(), eleven);
    EXPECT_EQ(open->withinSevenBalance(), ten);
    const auto sections = sectionsOf(open);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].heading, "OVERDUE:109999999999999.89");
    EXPECT_EQ(sections[0].rows.size(), 11u);
    EXPECT_EQ(sections[1].heading, "DUE WITHIN 7 DAYS:99999999999999.9");
}

// A row whose amounts are no decimal numbers (as a damaged file or an older build left it) drops out of
// every key with a log line; the good invoices are all shown and summed.
TEST_F(ZKPInvoicesReportTest, ADamagedInvoiceDropsOutWithALogLineAndTheOthersStay) {
    invoice("a1", "C", -3 * kDay, "10", "10");
    invoice("a2", "O", 3 * kDay, "20", "20");
    invoice("p1", "C", -9 * kDay, "30", "0", -1);
    invoice("bad", "C", -3 * kDay, "NaN", "NaN");
    // The total of this one is a good number and only the balance is damaged, yet the whole row
    // has to go: its 40 must not turn up in any total.
    invoice("worse", "O", 3 * kDay, "40", "Infinity");
    // Makes sure that the two bad balances were really stored as text. Had the column turned them
    // into something else, the rest of the test would prove nothing.
    ASSERT_EQ(manager->intForSQLQuery("SELECT count(*) FROM invoice_table_v3 WHERE typeof(balance) = 'text'"), 2);
    // Capturing starts after the inserts, so the text searched at the end comes from the
    // calculations.
    zktest::LogCapture log;
    EXPECT_EQ(sectionsOf(list(kAllInvoicesListKey)),
              (std::vector<Section>{{"OVERDUE:10", {"a1"}}, {"OPEN:20", {"a2"}}, {"PAID:-", {"p1"}}}));
    EXPECT_EQ(sectionsOf(list(kOpenInvoicesListKey)),
              (std::vector<Section>{{"OVERDUE:10", {"a1"}}, {"DUE WITHIN 7 DAYS:20", {"a2"}}}));
    auto totals = std::dynamic_pointer_cast<ZKPInvoiceReportSummaryResultForOpenAndOverdueDataSource>(
        generate(kInvoiceSummaryByOpenAndOverdueKey));
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->openIncludingOverdueCount(), 2);
    EXPECT_EQ(totals->openIncludingOverdueBalance(), base::Decimal::fromInt64(30));
    for (const auto key : {kInvoiceSummaryByCustomerKey, kInvoiceSummaryByMonthKey}) {
        auto summary = std::dynamic_pointer_cast<ZKPInvoiceReportSummaryResultDataSource>(generate(key));
        ASSERT_TRUE(summary) << key;
        // The total includes the paid invoice, 10 + 20 + 30 = 60, while the open balance is 10 +
        // 20 = 30. Both hold for the grouping by customer and by month.
        EXPECT_EQ(summary->totalAmount(), base::Decimal::fromInt64(60)) << key;
        EXPECT_EQ(summary->totalOpenBalance(), base::Decimal::fromInt64(30)) << key;
    }
    const std::string text = log.text();
    EXPECT_NE(text.find("Leaving out invoice bad: a text value is not a decimal number"), std::string::npos) << text;
    EXPECT_NE(text.find("Leaving out invoice worse: a text value is not a decimal number"), std::string::npos);
}

TEST_F(ZKPInvoicesReportTest, NoInvoicesGiveNoSectionsAndEmptySummaries) {
    for (const auto key : {kAllInvoicesListKey, kOpenInvoicesListKey, kOverdueInvoicesListKey, kPaidInvoicesListKey,
                           kOverdueAndOpenInvoicesListKey, kInvoiceSummaryByCustomerKey, kInvoiceSummaryByMonthKey}) {
        auto source = generate(key);
        // An empty table still gives a source, just one without sections. Null is what a cancelled
        // calculation gives, so callers can tell the two apart.
        ASSERT_TRUE(source) << key;
        EXPECT_EQ(source->countAllSections(), 0u) << key;
        if (auto summary = std::dynamic_pointer_cast<ZKPInvoiceReportSummaryResultDataSource>(source)) {
            EXPECT_TRUE(summary->allSummaries().empty()) << key;
        }
    }
}

TEST_F(ZKPInvoicesReportTest, ACancelledCalculationGivesNothing) {
    invoice("a1", "C", -3 * kDay, "10", "10");
    auto operation = base::BlockOperation::make();
    // Cancelled before the call, so the null comes from the cancel; with no hierarchy and an empty
    // query the call has nothing else to work with.
    operation->cancel();
    EXPECT_FALSE(ZKPInvoicesReport::asyncGenerateResult(std::string(kAllInvoicesListKey), nullptr, {}, *operation));
}

// ---- Report

TEST_F(ZKPInvoicesReportTest, KeysResultClassesAndExpiry) {
    auto report = ZKPAdvancedReport::make<ZKPInvoicesReport>();
    EXPECT_EQ(report->allResultKeys().size(), 8u);
    // The constant exists, but the report does not offer it among its eight keys.
    EXPECT_FALSE(report->allResultKeys().contains(std::string(kOpenInvoicesTotalKey)));
    // The call gives back a maker and not an object; the second pair of parentheses builds the
    // value whose class is checked.
    EXPECT_TRUE(std::dynamic_pointer_cast<ZKPInvoicesReportSummaryResult>(
        report->reportResultKlassForKey(kInvoiceSummaryByMonthKey)()));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZKPInvoicesReportCountAndBalanceResult>(
        report->reportResultKlassForKey(kInvoiceSummaryByOpenAndOverdueKey)()));
    // An unknown key falls back to the general result class, whereas the customers report gives
    // null for one.
    EXPECT_EQ(report->reportResultKlassForKey("other")()->className(), "ZKPInvoicesReportResult");
    // Only the customer hierarchy's expiry expires the keys.
    const struct {
        std::string_view upstream;
        bool expired;
    } cases[] = {{"_SHARED_other", false}, {kSharedResultKey_CustomerHierarchy, true}};
    const std::string key(kInvoiceSummaryByCustomerKey);
    const auto settle = [&] {
        for (int i = 0; i < 4; ++i) report->serialQueue()->sync([] {});
    };
    for (const auto& c : cases) {
        // Begin and finish by hand take the key to Valid at the start of each round, with the
        // queue settled in between so that they act in this order. Without this, a key left
        // expired by one case would make the next one meaningless.
        report->reportProcessingDidBeginForKey(key);
        settle();
        report->reportProcessingDidFinishForKey(key, {});
        settle();
        report->serialQueue()->sync([&] { report->upstreamResultExpiredOnReport(nullptr, std::string(c.upstream)); });
        settle();
        EXPECT_EQ(report->resultForKey(key, false)->state(),
                  c.expired ? ZKPAdvancedReportResultStateExpired : ZKPAdvancedReportResultStateValid)
            << c.upstream;
    }
}

TEST_F(ZKPInvoicesReportTest, ResultsAreCalculatedThroughTheEngine) {
    invoice("a1", "J", -3 * kDay, "10", "10");
    invoice("a2", "C", 3 * kDay, "20", "20");
    pinZone("UTC");
    // The calculation runs later, while the loop below pumps, so the clock has to stay virtual for
    // the whole test and not for a single call.
    base::Clock::VirtualScope clock{base::Date(kToday)};
    auto report = ZKPAdvancedReport::makeWithCacheKey<ZKPInvoicesReport>("invoices");
    const auto calculate = [&](std::string_view key) {
        (void)report->resultForKey(std::string(key), true);
        EXPECT_TRUE(zktest::pumpUntil([&] {
            // Asks with false, so that polling does not request the calculation again on each
            // turn.
            auto value = report->resultForKey(std::string(key), false);
            return value && value->state() == ZKPAdvancedReportResultStateValid;
        })) << key;
        return report->resultForKey(std::string(key), false);
    };
    auto all = std::dynamic_pointer_cast<ZKPInvoicesReportResult>(calculate(kAllInvoicesListKey));
    ASSERT_TRUE(all && all->groupedArray());
    EXPECT_EQ(sectionsOf(all->groupedArray()),
              (std::vector<Section>{{"OVERDUE:10", {"a1"}}, {"OPEN:20", {"a2"}}}));
    auto totals = std::dynamic_pointer_cast<ZKPInvoicesReportCountAndBalanceResult>(
        calculate(kInvoiceSummaryByOpenAndOverdueKey));
    ASSERT_TRUE(totals);
    // The open count includes the overdue invoice: a1 and a2 make 2, and of the balance only the
    // 10 of a1 is overdue.
    EXPECT_EQ(totals->openCount(), 2);
    EXPECT_EQ(totals->overdueBalance(), base::Decimal::fromInt64(10));
    auto summary = std::dynamic_pointer_cast<ZKPInvoicesReportSummaryResult>(calculate(kInvoiceSummaryByCustomerKey));
    ASSERT_TRUE(summary);
    // The job J and its parent C each have a row, in line with the direct calculation.
    EXPECT_EQ(summary->allSummaries().size(), 2u);
    // A change of invoices expires every key; one of taxes does not.
    const struct {
        const char* type;
        bool expired;
    } cases[] = {{"taxcode", false}, {"item", true}};
    // The order of the cases matters: the taxcode case expects the key to be still valid, and
    // after the item case nothing makes it valid again.
    for (const auto& c : cases) {
        auto list = std::make_shared<ZKPUpdatedEntitiesList>();
        list->addEntityType(c.type);
        base::NotificationCenter::defaultCenter().post(ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE, list);
        for (int i = 0; i < 4; ++i) report->serialQueue()->sync([] {});
        EXPECT_EQ(report->resultForKey(std::string(kAllInvoicesListKey), false)->state(),
                  c.expired ? ZKPAdvancedReportResultStateExpired : ZKPAdvancedReportResultStateValid)
            << c.type;
    }
}

}  // namespace
