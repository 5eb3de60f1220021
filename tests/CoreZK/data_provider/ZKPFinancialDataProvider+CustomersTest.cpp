/*
 * Checks the provider's customer queries against rows written straight into the SQL tables: which
 * objects come back, in what order, with which balances and errors. The fixture turns short row
 * literals into customer records, and a record with a parent id is read back as a job. Some tests
 * change rows after a first read, because customers held in the memory cache are answered without
 * the new values until clearMemoryCaches drops them. Some calls build on others: a job's path
 * resolves only after a list call has linked the jobs to their parents. The last test reads the
 * same customers from two threads at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreZK/data_provider/V2ProviderTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/data_accessor/ZKPEntitiesMemCache.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "model/accounting/ZKPAddress.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPCustomerRef.h"
#include "model/accounting/ZKPJob.h"
#include "model/accounting/ZKPJobRef.h"
#include "model/accounting/ZKPPhoneNumber.h"
#include "model/accounting/ZKPTerms.h"
#include "model/accounting/ZKPVendor.h"

namespace {

using Strings = std::vector<std::string>;

// Works for any container of pointers to contacts. A missing name becomes "-", so it keeps its
// place in the result and differs from an empty one.
template <class List>
Strings namesOf(const List& list) {
    Strings names;
    for (const auto& customer : list) names.push_back(customer->name().value_or("-"));
    return names;
}

class ZKPFinancialDataProviderCustomersTest : public v2test::V2ProviderTest {
protected:
    // The defaults describe a plain top-level customer, so {"c1", "Smith"} is active, not deleted
    // and has a zero balance. The fields are bare pointers: the strings behind them must live
    // until customers() has returned.
    struct Row {
        const char* id;
        const char* name;
        const char* parent = nullptr;  // parentCustomerId
        // A null pointer here is stored as SQL NULL, which is not the same input as "0".
        const char* balance = "0";
        int billWithParent = 1;
        int active = 1;
        int deleted = 0;
    };
    // Customer rows; the v2 tables hold the same text in both id columns.
    void customers(const std::vector<Row>& rows) {
        for (const auto& row : rows) {
            // The fixed parent and top-level texts match no inserted customer, so a test can tell
            // text stored in the row from the name of a linked customer. lastUpdateTime is filled
            // because a row with neither update nor create time is read again on every call.
            ASSERT_TRUE(manager->executeSQLUpdate(
                "INSERT INTO customer_table (internalId, externalId, name, parentCustomerId, "
                "parentCustomerName, "
                "topLevelCustomerId, topLevelCustomerName, openBalance, billWithParent, active, deleted, "
                "lastUpdateTime) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1000)",
                {base::Value(row.id), base::Value(row.id), base::Value(row.name),
                 row.parent ? base::Value(row.parent) : base::Value(), base::Value("parent name"),
                 base::Value("top id"), base::Value("top name"),
                 row.balance ? base::Value(row.balance) : base::Value(),
                 base::Value(std::int64_t{row.billWithParent}), base::Value(std::int64_t{row.active}),
                 base::Value(std::int64_t{row.deleted})}));
        }
    }
    std::shared_ptr<ZKPCustomer> byId(const std::string& id) { return provider()->getCustomerDetailById(id); }
    static std::vector<ZKPSortDescriptor> byName(bool ascending) { return {{"customerName", ascending}}; }
};

// The aliases matter: customerFromResultSet takes its values from the result set under names such
// as customerInternalId, not under the table's own column names.
constexpr const char* kRowColumns =
    "SELECT internalId AS customerInternalId, externalId AS customerExternalId, name AS customerName, "
    "firstName, "
    "lastName, companyName AS customerCompanyName, openBalance AS customerOpenBalance, note, "
    "parentCustomerId, "
    "parentCustomerName, topLevelCustomerId, topLevelCustomerName, billWithParent, deleted AS "
    "customerDeleted "
    "FROM customer_table WHERE internalId=?";

TEST_F(ZKPFinancialDataProviderCustomersTest, ACachedCustomerIsAnsweredUnchangedFromARowWhoseValuesDiffer) {
    customers({{"c1", "Smith", nullptr, "12.50"}, {"j1", "Kitchen", "c1", "3", 0}});
    const auto v2 = provider();
    // Each call runs the query afresh and hands over the new row, so what comes back unchanged
    // must come from the provider's cache and not from a reused result set.
    auto read = [&](const char* id) {
        auto rs = manager->executeSQLQuery(kRowColumns, {base::Value(id)});
        EXPECT_TRUE(rs && rs->next());
        return v2->customerFromResultSet(*rs);
    };
    const auto smith = read("c1");
    ASSERT_TRUE(smith);
    EXPECT_EQ(smith->className(), "ZKPCustomer");
    EXPECT_EQ(smith->openBalance(), base::Decimal::fromString("12.50"));
    // Changes the row behind the provider's back, so that row and cached object now disagree.
    ASSERT_TRUE(manager->executeSQLUpdate(
        "UPDATE customer_table SET name='Jones', openBalance=99 WHERE internalId='c1'"));
    const auto again = read("c1");
    // The same object again, still Smith with 12.50: the id finds the cached customer, and the
    // values Jones and 99 in the new row are not copied into it.
    EXPECT_EQ(again, smith);
    EXPECT_EQ(again->name(), "Smith");
    EXPECT_EQ(again->openBalance(), base::Decimal::fromString("12.50"));

    // The parent id in the row is what makes this a ZKPJob; Smith's row has none and gives a plain
    // ZKPCustomer.
    const auto job = std::dynamic_pointer_cast<ZKPJob>(read("j1"));
    ASSERT_TRUE(job);
    EXPECT_EQ(job->parentCustomer()->externalId(), "c1");
    // The reference carries the text of the row's own column, although the parent's record is
    // named Smith.
    EXPECT_EQ(job->parentCustomer()->name(), "parent name");
    EXPECT_EQ(job->topLevelCustomer()->externalId(), "top id");
    EXPECT_EQ(job->topLevelCustomer()->name(), "top name");
    EXPECT_FALSE(job->billWithParent());
    EXPECT_EQ(v2->customersCache()->getEntity(std::string("j1")), job);

    // A row without the customer's id makes nothing and caches nothing.
    const auto cached = v2->customersCache()->count();
    // A result set with a name but a NULL id; most of the other columns are absent altogether.
    auto rs = manager->executeSQLQuery("SELECT 'Nobody' AS customerName, NULL AS customerInternalId");
    ASSERT_TRUE(rs && rs->next());
    EXPECT_FALSE(v2->customerFromResultSet(*rs));
    EXPECT_EQ(v2->customersCache()->count(), cached);
}

TEST_F(ZKPFinancialDataProviderCustomersTest, DetailsAreReadOnceAndAJobIsLinkedToItsParent) {
    customers({{"c1", "Smith"}, {"j1", "Kitchen", "c1"}});
    // Phone numbers, mail and postal addresses point to their customer through listElementId,
    // while the terms are found the other way round, through the customer's termsId.
    exec(
        "UPDATE customer_table SET termsId='t1', creditLimit='500', currencyCode='USD' WHERE internalId='c1';"
        "INSERT INTO terms_table (internalId, externalId, name, dueDays, active) VALUES ('t1', 't1', 'Net "
        "30', 30, 1);"
        "INSERT INTO phonenumber_table (listElementId, number, type) VALUES ('c1', '555-0100', 'Business');"
        "INSERT INTO emailaddress_table (listElementId, address, type) VALUES ('c1', 'a@example.com', "
        "'Business');"
        "INSERT INTO address_table (listElementId, line1, city, type) VALUES ('c1', '1 Main St', "
        "'Springfield', "
        "'Billing');");
    const auto smith = byId("c1");
    ASSERT_TRUE(smith);
    EXPECT_TRUE(smith->hasDetails());
    EXPECT_EQ(smith->terms()->name(), "Net 30");
    EXPECT_EQ(smith->creditLimit(), base::Decimal::fromInt64(500));
    EXPECT_EQ(smith->currencyCode(), "USD");
    // A customer without numbers has a null list, so the pointer is checked before front() is
    // used.
    ASSERT_TRUE(smith->phoneNumbers());
    EXPECT_EQ(smith->phoneNumbers()->front()->number(), "555-0100");
    EXPECT_EQ(smith->emailAddresses()->front()->address(), "a@example.com");
    EXPECT_EQ(smith->physicalAddresses()->front()->city(), "Springfield");

    exec("UPDATE customer_table SET creditLimit='900' WHERE internalId='c1'");
    EXPECT_EQ(byId("c1"), smith);
    // The row says 900 by now, but a customer whose details are loaded is not filled a second
    // time.
    EXPECT_EQ(smith->creditLimit(), base::Decimal::fromInt64(500));  // filled once

    const auto kitchen = byId("j1");
    ASSERT_TRUE(kitchen);
    EXPECT_EQ(kitchen->parent(), smith);
    // The path is built from the linked parent object; the parent name stored in the row would
    // have given "parent name:Kitchen".
    EXPECT_EQ(kitchen->fullPathName(), "Smith:Kitchen");
    EXPECT_FALSE(byId("nobody"));
    EXPECT_FALSE(provider()->getCustomerDetailById(std::nullopt));

    // Without an update or create time a row is read again on every call.
    exec("UPDATE customer_table SET lastUpdateTime=NULL, creditLimit='10' WHERE internalId='j1'");
    // Drops the job filled above, so that the next call meets the row without any time stamp.
    provider()->clearMemoryCaches();
    EXPECT_EQ(byId("j1")->creditLimit(), base::Decimal::fromInt64(10));
    exec("UPDATE customer_table SET creditLimit='20' WHERE internalId='j1'");
    // No cache was cleared between 10 and 20, unlike Smith's limit, which stayed at 500 after its
    // row had changed.
    EXPECT_EQ(byId("j1")->creditLimit(), base::Decimal::fromInt64(20));
}

TEST_F(ZKPFinancialDataProviderCustomersTest, TheBalanceWithJobsRollsUpEveryJobBelow) {
    // The jobs add up from below: A has 10 of its own and 2 from A1, which makes 12, and B has 5.
    // With Smith's own 1 the total is 18, without it 17.
    const struct {
        const char* ownBalance;
        const char* customerTotal;
    } cases[] = {{"1", "18"}, {nullptr, "17"}};  // a NULL own balance counts as zero
    for (const auto& k : cases) {
        SCOPED_TRACE(k.ownBalance ? k.ownBalance : "NULL");
        exec("DELETE FROM customer_table");
        // The ids repeat in the second round, so without this the customers cached in the first
        // round would answer with their old balances.
        provider()->clearMemoryCaches();
        customers({{"c1", "Smith", nullptr, k.ownBalance},
                   {"a", "A", "c1", "10"},
                   {"b", "B", "c1", "5"},
                   {"a1", "A1", "a", "2"}});
        const auto smith = byId("c1");
        EXPECT_EQ(smith->openBalanceWithJobs(), base::Decimal::fromString(k.customerTotal));
        EXPECT_EQ(byId("a")->openBalanceWithJobs(), base::Decimal::fromInt64(12));
        const auto list = provider()->getAllCustomersWithProperties({}, {});
        ASSERT_TRUE(list);
        // Jobs follow directly behind their parent, level by level down: A1 stands between A and B
        // because it belongs to A.
        EXPECT_EQ(namesOf(*list), (Strings{"Smith", "A", "A1", "B"}));
        // Asked again after the list call, which has walked the same customers: the jobs must not
        // be added to the total a second time.
        EXPECT_EQ(smith->openBalanceWithJobs(), base::Decimal::fromString(k.customerTotal));
    }
}

TEST_F(ZKPFinancialDataProviderCustomersTest, JobWalksGoBreadthFirstAndLeaveOutWhatIsBilledOnItsOwn) {
    // The tree: Top has the jobs A and B, A has A1 and A2, and B has B1. Other stands alone.
    customers({{"c", "Top"},
               {"a", "A", "c"},
               {"b", "B", "c", "0", 0},  // billed on its own
               {"a1", "A1", "a"},
               {"a2", "A2", "a", "0", 1, 0, 1},  // inactive and deleted: still a job
               {"b1", "B1", "b"},
               {"other", "Other"}});
    const auto v2 = provider();
    // The walk starts with the given id itself, then takes a whole level before the next: a and b,
    // then a1, a2 and b1.
    EXPECT_EQ(v2->getAllJobIdsForCustomerById(std::string("c")), (Strings{"c", "a", "b", "a1", "a2", "b1"}));
    // Leaving out b cuts off everything below it: b1 is missing although its own flag says it is
    // billed with its parent.
    EXPECT_EQ(v2->getAllBillableJobIdsForCustomerById(std::string("c")), (Strings{"c", "a", "a1", "a2"}));
    EXPECT_EQ(v2->getAllJobIdsForCustomerById(std::string("b")), (Strings{"b", "b1"}));
    // A customer without jobs still gives its own id, so the result is not empty.
    EXPECT_EQ(v2->getAllJobIdsForCustomerById(std::string("other")), (Strings{"other"}));
    EXPECT_EQ(namesOf(v2->getAllJobsForCustomer(byId("c"))), (Strings{"Top", "A", "B", "A1", "A2", "B1"}));
    // This lookup stops at the direct jobs and, unlike the walks above, leaves out the customer
    // asked for.
    EXPECT_EQ(namesOf(*v2->getJobsForCustomerById(std::string("a"))), (Strings{"A1", "A2"}));
    const auto none = v2->getJobsForCustomerById(std::string("a1"));
    // Having no jobs is an empty list, not a null one, so a caller can tell it from a null result.
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST_F(ZKPFinancialDataProviderCustomersTest, ParentsAreTheChainUpwards) {
    customers({{"c", "Top"}, {"a", "A", "c"}, {"a1", "A1", "a"}});
    const auto v2 = provider();
    const auto a1 = byId("a1");
    // The nearest parent comes first, the top-level customer last, and the job itself is not part
    // of the chain.
    EXPECT_EQ(namesOf(v2->getParentsForJob(*a1)), (Strings{"A", "Top"}));
    // byId returns a ZKPCustomer pointer. The cast is valid because the row a1 has a parent id, so
    // the object really is a ZKPJob.
    EXPECT_EQ(v2->getParentNamesForJob(static_cast<const ZKPJob&>(*a1)), (Strings{"A", "Top"}));
    zktest::LogCapture log;
    // A job made by hand that has never been given a parent. The call must answer with an empty
    // chain and a log entry.
    ZKPJob orphan;
    EXPECT_TRUE(v2->getParentsForJob(orphan).empty());
    EXPECT_NE(log.text().find("getParentsForJob was passed a ZKPJob with a nil parent"), std::string::npos);
}

TEST_F(ZKPFinancialDataProviderCustomersTest, TheListPutsLetterNamesFirstWhateverTheOrder) {
    // Nine rows, of which six are listed: the one with an empty name, the inactive one and the one
    // whose parent does not exist are left out.
    customers({{"w", "3D Works"},
               {"ann", "Ann"},
               {"ae", "Ärger"},
               {"nameless", ""},
               {"gone", "Gone", nullptr, "0", 1, 0},
               {"k", "Kitchen", "ann"},
               {"f", "2nd floor", "ann"},
               {"bath", "Bath", "k"},
               {"stray", "Stray", "missing"}});
    // Only Ann and Ärger change places with the direction. 3D Works stays last, and under Ann the
    // job 2nd floor stays behind Kitchen and Kitchen's own job Bath. Ärger counts as a letter
    // name.
    const struct {
        bool ascending;
        Strings names;
    } cases[] = {
        {true, {"Ann", "Kitchen", "Bath", "2nd floor", "Ärger", "3D Works"}},
        {false, {"Ärger", "Ann", "Kitchen", "Bath", "2nd floor", "3D Works"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.ascending);
        zktest::LogCapture log;
        // Marks where this round's log begins, so that text captured earlier is not counted.
        const std::size_t before = log.text().size();
        const auto list = provider()->getAllCustomersWithProperties({}, byName(k.ascending));
        ASSERT_TRUE(list);
        EXPECT_EQ(namesOf(*list), k.names);
        const std::string logged = log.text().substr(before);
        EXPECT_NE(logged.find("Encountered a customer without a name!"), std::string::npos) << logged;
        // The first and the last occurrence are the same one, so the message was logged exactly
        // once per call.
        EXPECT_EQ(logged.find("Encountered a customer without a name!"),
                  logged.rfind("Encountered a customer without a name!"));
    }
    // A key that names no column does not reach the statement.
    EXPECT_EQ(
        provider()->getAllCustomersWithProperties({}, {{"name; DROP TABLE customer_table", true}})->size(),
        6u);
    // All nine rows are still there, and the list above came back complete in spite of the
    // unusable sort key.
    EXPECT_EQ(count("SELECT COUNT(*) FROM customer_table"), 9);
}

TEST_F(ZKPFinancialDataProviderCustomersTest, APathNamesAJobOnlyOnceItsParentLinkExists) {
    customers({{"c1", "Smith"}, {"j1", "Kitchen", "c1"}, {"c2", "Jones"}, {"j2", "Kitchen", "c2"}});
    const auto v2 = provider();
    // Both rows exist, but no call has linked the job to its parent yet, so the path finds
    // nothing.
    EXPECT_FALSE(v2->getCustomerDetailFromFullPathName(std::string("Smith:Kitchen")));
    // Called for its side effect: building the list links each job to its parent.
    ASSERT_TRUE(v2->getAllCustomersWithProperties({}, {}));
    // Two jobs are called Kitchen, and the part before the colon decides between them; its case
    // does not matter, as "jones" finds Jones. "Kitchen" alone finds nothing, because a job is
    // reachable only by its full path.
    const struct {
        std::optional<std::string> path;
        std::optional<std::string> id;
    } cases[] = {
        {"Smith:Kitchen", "j1"},      {"jones:Kitchen", "j2"},         {"Smith", "c1"},
        {"Kitchen", std::nullopt},    {"Brown:Kitchen", std::nullopt}, {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.path.value_or("(none)"));
        const auto found = v2->getCustomerDetailFromFullPathName(k.path);
        // An unknown path gives a null pointer, which is turned into nullopt so that both kinds of
        // case share one comparison.
        EXPECT_EQ(found ? found->internalId() : std::nullopt, k.id);
    }
}

TEST_F(ZKPFinancialDataProviderCustomersTest, ADuplicateNameIsAnErrorUnlessItIsTheContactItself) {
    customers({{"c1", "Smith"}, {"j1", "Kitchen", "c1"}, {"c2", "Jones"}});
    // A null id stands for a contact not saved yet. The parent reference carries only an external
    // id, which is enough because the test rows hold the same text in both id columns.
    auto job = [](const char* id, const char* name, const char* parent) {
        auto made = std::make_shared<ZKPJob>();
        if (id) made->setInternalId(std::string(id));
        made->setName(std::string(name));
        auto ref = std::make_shared<ZKPJobRef>();
        ref->setExternalId(std::string(parent));
        made->setParentCustomer(ref);
        return made;
    };
    auto customer = [](const char* id, const char* name) {
        auto made = std::make_shared<ZKPCustomer>();
        if (id) made->setInternalId(std::string(id));
        made->setName(std::string(name));
        return made;
    };
    // Names are compared without regard to case and only among neighbours: a job against the jobs
    // of the same parent (526), a customer against other top-level customers (502). So Kitchen is
    // free under Jones and as a customer name, and a contact with its own id does not collide with
    // itself.
    const struct {
        const char* what;
        std::shared_ptr<ZKPContact> contact;
        std::optional<std::int64_t> code;
    } cases[] = {
        {"new job kitchen beside Kitchen", job(nullptr, "kitchen", "c1"), 526},
        {"the same job being edited", job("j1", "KITCHEN", "c1"), std::nullopt},
        {"a job under a customer without jobs", job(nullptr, "Kitchen", "c2"), std::nullopt},
        {"new customer Smith", customer(nullptr, "Smith"), 502},
        {"the same customer being edited", customer("c1", "Smith"), std::nullopt},
        {"a customer named like a job", customer(nullptr, "Kitchen"), std::nullopt},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const auto error = provider()->isDuplicateContactName(*k.contact);
        EXPECT_EQ(error ? std::optional<std::int64_t>(error->code()) : std::nullopt, k.code);
    }
}

TEST_F(ZKPFinancialDataProviderCustomersTest, OpenInvoicesAreCountedByTodaysDay) {
    // Holds the time still, so that the test's idea of today and the provider's cannot fall on
    // different days.
    base::Clock::VirtualScope clock;
    // Due dates are given as noon UTC of a day, so whole days can be added or taken away in
    // seconds.
    const double today = sameDayNoonUTC(base::Clock::now()).timeIntervalSince1970();
    const double day = 86400;
    customers({{"c1", "Smith"}, {"c2", "Jones"}, {"c3", "Idle"}});
    // Smith has two invoices past due, 10.10 and 5.05, which make 15.15; the one due today is not
    // overdue yet and counts as upcoming. The 100 of Jones is past due but pending, and the paid
    // invoice of Idle has no balance, so neither makes its customer overdue.
    const struct {
        const char* customer;
        double due;
        const char* balance;
        const char* status;
    } invoices[] = {
        {"c1", today - day, "10.10", "Open"},
        {"c1", today - 40 * day, "5.05", "Open"},
        {"c1", today, "3", "Open"},
        {"c2", today + day, "7", "Open"},
        {"c2", today - day, "100", "Pending"},
        {"c3", today - day, "0", "Paid"},
    };
    int n = 0;
    for (const auto& invoice : invoices) {
        // Values in a braced list are evaluated from left to right, so ++n runs before the second
        // n and both id columns get the same text, "i1" for the first invoice.
        ASSERT_TRUE(manager->executeSQLUpdate(
            "INSERT INTO invoice_table (internalId, externalId, customerId, dueDate, balance, status) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {base::Value(base::format("i%d", ++n)), base::Value(base::format("i%d", n)),
             base::Value(invoice.customer), base::Value(invoice.due), base::Value(invoice.balance),
             base::Value(invoice.status)}));
    }
    const auto v2 = provider();
    const auto overdue = v2->getAllCustomersWithOverdueInvoices(byName(true));
    ASSERT_EQ(namesOf(overdue), (Strings{"Smith"}));
    EXPECT_EQ(overdue[0]->overdueBalance(), base::Decimal::fromString("15.15"));
    // Smith is in this list as well as in the overdue one, because of the 3 due today.
    EXPECT_EQ(namesOf(v2->getAllCustomersWithUpcomingInvoices(byName(true))), (Strings{"Jones", "Smith"}));
    EXPECT_EQ(namesOf(v2->getAllCustomersWithUpcomingInvoices(byName(false))), (Strings{"Smith", "Jones"}));
}

TEST_F(ZKPFinancialDataProviderCustomersTest, AnInvoiceWithoutAStatusIsNotPending) {
    base::Clock::VirtualScope clock;
    const double today = sameDayNoonUTC(base::Clock::now()).timeIntervalSince1970();
    customers({{"c1", "Smith"}, {"c2", "Jones"}, {"c3", "Brown"}});
    // The status is a base::Value here so that it can be NULL. In SQL a comparison with NULL is
    // neither true nor false, so a bare "not equal to pending" condition would drop such invoices
    // without notice.
    const struct {
        const char* customer;
        double due;
        base::Value status;
    } invoices[] = {
        {"c1", today - 86400, base::Value()},
        {"c2", today + 86400, base::Value()},
        {"c3", today - 86400, base::Value("pending")},
        {"c3", today + 86400, base::Value("Pending")},
    };
    int n = 0;
    for (const auto& invoice : invoices) {
        ASSERT_TRUE(manager->executeSQLUpdate(
            "INSERT INTO invoice_table (internalId, externalId, customerId, dueDate, balance, status) "
            "VALUES (?, ?, ?, ?, '4', ?)",
            {base::Value(base::format("i%d", ++n)), base::Value(base::format("i%d", n)),
             base::Value(invoice.customer), base::Value(invoice.due), invoice.status}));
    }
    const auto v2 = provider();
    const auto overdue = v2->getAllCustomersWithOverdueInvoices(byName(true));
    // Brown is missing here and from the upcoming list below, although one invoice is past due and
    // one is still to come: "pending" and "Pending" both count as pending.
    ASSERT_EQ(namesOf(overdue), (Strings{"Smith"}));
    EXPECT_EQ(overdue[0]->overdueBalance(), base::Decimal::fromString("4"));
    EXPECT_EQ(namesOf(v2->getAllCustomersWithUpcomingInvoices(byName(true))), (Strings{"Jones"}));
}

TEST_F(ZKPFinancialDataProviderCustomersTest, AddressesGoToTheCachedCustomersTheyBelongTo) {
    customers({{"c1", "Smith"}, {"c2", "Jones"}});
    // The pk values are set by hand so that an address can be asked for by number later. Address 4
    // and the second phone number name c9, for which there is no customer row.
    exec(
        "INSERT INTO address_table (pk, listElementId, line1, type, geoCode) VALUES "
        "(1, 'c1', '1 Main St', 'Billing', NULL), (2, '', 'Custom St', 'Billing', NULL), "
        "(3, 'c1', '2 Side St', 'Shipping', NULL), (4, 'c9', 'Elsewhere', 'Billing', NULL);"
        "INSERT INTO phonenumber_table (listElementId, number, type) VALUES ('c2', '555-0101', 'Mobile'), "
        "('c9', '555-0199', 'Mobile');");
    const auto v2 = provider();
    // Loads the customers and hands each its addresses in one call; the phone numbers are still
    // missing after it.
    const auto list = v2->getAllCustomersAndAddressesSortedBy(byName(true));
    ASSERT_EQ(namesOf(list), (Strings{"Jones", "Smith"}));
    const auto& smith = list[1];
    ASSERT_TRUE(smith->physicalAddresses());
    Strings lines;
    for (const auto& address : *smith->physicalAddresses()) lines.push_back(address->line1().value_or(""));
    EXPECT_EQ(lines, (Strings{"1 Main St", "2 Side St"}));
    // Jones has no address row, so his list stays null instead of becoming an empty one.
    EXPECT_FALSE(list[0]->physicalAddresses());
    // Rows that name an unknown customer are passed over and do not create a cache entry for it.
    EXPECT_FALSE(v2->customersCache()->getEntity(std::string("c9")));

    // Fills the customers already in the cache, so the pointers taken from the list before this
    // call show the numbers afterwards.
    v2->fillCustomerPhoneNumbers();
    ASSERT_TRUE(list[0]->phoneNumbers());
    EXPECT_EQ(list[0]->phoneNumbers()->front()->number(), "555-0101");
    EXPECT_FALSE(smith->phoneNumbers());

    // The id is the address row's pk written as text, not the id of a contact.
    EXPECT_EQ(v2->getCustomAddress(std::string("2"))->line1(), "Custom St");
    EXPECT_FALSE(v2->getCustomAddress(std::string("")));
    EXPECT_FALSE(v2->getCustomAddress(std::nullopt));
    EXPECT_FALSE(v2->getCustomAddress(std::string("99")));
    // Contacts without rows of the kind asked for get a null list: c2 has no address, and c1 has
    // addresses but no mail.
    EXPECT_FALSE(v2->getContactAddresses(std::string("c2")));
    EXPECT_FALSE(v2->getContactEmailAddresses(std::string("c1")));
}

TEST_F(ZKPFinancialDataProviderCustomersTest, CountsFlagsAndLookupsByIds) {
    customers({{"c1", "Smith"},
               {"c2", "Gone", nullptr, "0", 1, 1, 1},
               {"c3", "Idle", nullptr, "0", 1, 0},
               {"j1", "Kitchen", "c1"}});
    const auto v2 = provider();
    // Smith and Idle: the inactive customer counts, the deleted one and the job do not.
    EXPECT_EQ(v2->getNumberOfCustomers(), 2);
    EXPECT_TRUE(v2->isCustomerDeleted("c2"));
    EXPECT_FALSE(v2->isCustomerDeleted("c1"));
    // An unknown id is answered with false, so false does not prove that the customer exists.
    EXPECT_FALSE(v2->isCustomerDeleted("nobody"));
    // Unknown ids are skipped without leaving a gap, while the deleted customer c2 is still
    // returned, so the result can be shorter than the list of ids.
    EXPECT_EQ(v2->getCustomerDetailsWithIds({"j1", "nobody", "c2"}).size(), 2u);
    // Summary, detail and name lookups all end at the same cached object.
    EXPECT_EQ(v2->getCustomerSummariesWithIds({"c1"}).front(), byId("c1"));
    EXPECT_EQ(v2->getCustomerDetailFromName(std::string("Smith")), byId("c1"));
    EXPECT_FALSE(v2->getCustomerDetailFromName(std::string("Kitchen")));  // a job
    EXPECT_FALSE(v2->getCustomerDetailFromName(std::string("Gone")));     // deleted
    EXPECT_EQ(v2->findContactById(std::string("j1"), ZKPJob::runtimeClass), byId("j1"));
    EXPECT_EQ(v2->findContactById(std::string("c1"), ZKPCustomer::runtimeClass), byId("c1"));
    // The id exists, but not as a vendor: the class given decides which contacts are searched.
    EXPECT_FALSE(v2->findContactById(std::string("c1"), ZKPVendor::runtimeClass));
}

TEST_F(ZKPFinancialDataProviderCustomersTest, ConcurrentReadersGetWholeCustomers) {
    std::vector<Row> rows;
    std::vector<std::string> ids;
    // The ids must be complete before rows takes their c_str() pointers, because a growing vector
    // moves its strings and would leave those pointers dangling.
    for (int i = 0; i < 40; ++i) ids.push_back(base::format("c%d", i));
    for (const auto& id : ids) rows.push_back({id.c_str(), id.c_str()});
    customers(rows);
    // Every customer gets terms and a phone number, so one that lacks either has been handed out
    // half filled.
    exec(
        "UPDATE customer_table SET termsId='t1';"
        "INSERT INTO terms_table (internalId, externalId, name, active) VALUES ('t1', 't1', 'Net 30', 1);"
        "INSERT INTO phonenumber_table (listElementId, number, type) SELECT internalId, '555', 'Mobile' FROM "
        "customer_table;");
    const auto v2 = provider();
    // Atomic because both threads may count at the same time.
    std::atomic<int> partial{0};
    auto readAll = [&] {
        for (const auto& id : ids) {
            const auto customer = v2->getCustomerDetailById(id);
            if (!customer || !customer->terms() || !customer->phoneNumbers()) ++partial;
        }
    };
    // The cache manager's queue on its connection, the main thread on its own.
    (void)manager->executeAsync(
        [&](base::Operation&) {
            // Goes through the same ids in the same order as the main thread, so both are likely
            // to want the same unfilled customer at once.
            readAll();
            return base::Value();
        },
        nullptr, [](const auto&, const auto&) {});
    readAll();
    // The queued work uses ids, v2 and partial by reference, so it has to be finished before the
    // count is read and before these locals go out of scope.
    drain();
    EXPECT_EQ(partial.load(), 0);
}

}  // namespace
