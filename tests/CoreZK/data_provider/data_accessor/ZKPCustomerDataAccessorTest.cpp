/*
 * Exercises the customer accessor against the local SQL cache: JSON entities go in through
 * updateOneEntity and come back as objects, as raw rows or as ids in an expected order. Log text
 * and traced statements show what the results alone don't, such as a refused flag or a read
 * answered from memory. The accessor keeps objects in a memory cache, so the order of writes and
 * reads matters, and several tests compare pointers to prove that one object is shared. Tests that
 * need invoices execute kInvoiceTable before they insert a row.
 */
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "base/Clock.h"
#include "base/Error.h"
#include "base/Format.h"
#include "base/TimeZone.h"
#include "data_provider/ZKPEntitiesUpdateInfo.h"
#include "data_provider/data_accessor/ZKPCustomerSubFields.h"
#include "error_handling/ZKPError.h"
#include "data_provider/data_accessor/ZKPTermsDA.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPEmailAddress.h"
#include "model/accounting/ZKPJob.h"
#include "model/accounting/ZKPTerms.h"

namespace {

using accessortest::batch;
using accessortest::json;
using CustomerList = ZKPCustomerDataAccessor::CustomerList;

// Invoices as the statements over them read them; the invoice accessor's own table replaces this one.
constexpr const char* kInvoiceTable =
    "CREATE TABLE IF NOT EXISTS invoice_table_v3 (id TEXT PRIMARY KEY, customerId TEXT, balance NUMERIC, "
    "dueDate REAL, status TEXT, deleted INTEGER)";

class CustomerDataAccessorTest : public accessortest::AccessorTest {
protected:
    // A fatal failure here makes GoogleTest skip the test body, which is why the tests use da
    // without checking it again.
    void SetUp() override {
        AccessorTest::SetUp();
        da = ZKPCustomerDataAccessor::accessor();
        ASSERT_TRUE(da);
    }
    // A customer or (with a parent) a job; `extra` adds JSON members.
    void write(const std::string& id, const std::string& name, const std::string& parent = "",
               const std::string& extra = "") {
        // Builds the object piece by piece and closes it last: write("2", "Kitchen", "1") sends
        // {"Id":"2","DisplayName":"Kitchen","Active":true,"ParentRef":{"value":"1"}}.
        std::string text = base::format(R"({"Id":"%@","DisplayName":"%@","Active":true)", id, name);
        if (!parent.empty()) text += base::format(R"(,"ParentRef":{"value":"%@"})", parent);
        // An extra that names Active repeats the key after the fixed true. The tests with inactive
        // customers rely on the later member taking effect.
        if (!extra.empty()) text += "," + extra;
        // ASSERT_TRUE returns from this helper only; the calling test goes on with its next line
        // after a failed write.
        ASSERT_TRUE(da->updateOneEntity(json(text + "}"))) << text;
    }
    void invoice(const std::string& id, const std::string& customer, const std::string& balance, double dueDays,
                 const char* status = nullptr, bool deleted = false) {
        // Counts whole days of 86400 seconds from noon UTC of the current day, so every whole
        // dueDays lands on noon again. With the clock at 1718460000 in zone UTC, 0 gives
        // 1718452800 and -1 gives 1718366400.
        const double due = sameDayNoonUTC(base::Clock::now()).timeIntervalSince1970() + dueDays * 86400;
        // A status left out goes in as an empty Value, not as an empty string.
        ASSERT_TRUE(manager->executeSQLUpdate(
            "INSERT INTO invoice_table_v3 (id, customerId, balance, dueDate, status, deleted) VALUES (?,?,?,?,?,?)",
            {base::Value(id), base::Value(customer), base::Value(base::Decimal::fromString(balance)), base::Value(due),
             status ? base::Value(std::string(status)) : base::Value(), base::Value(deleted ? 1 : 0)}));
    }
    static std::vector<std::string> ids(const CustomerList& list) {
        std::vector<std::string> out;
        // An object without an id shows up as "?", so it makes a compared list differ instead of
        // going unnoticed.
        for (const auto& c : list) out.push_back(c->internalId().value_or("?"));
        return out;
    }
    static std::vector<std::string> ids(const ZKPCustomerDataAccessor::SubFieldsList& list) {
        std::vector<std::string> out;
        for (const auto& row : list) out.push_back(row->id().value_or("?"));
        return out;
    }
    // Searches for the table name as plain text, so a statement counts whether it reads
    // customer_table_v3, writes it or merely joins it.
    static bool touchesCustomers(const std::vector<std::string>& statements) {
        for (const auto& sql : statements) {
            if (sql.find("customer_table_v3") != std::string::npos) return true;
        }
        return false;
    }
    std::shared_ptr<ZKPCustomerDataAccessor> da;
};

TEST_F(CustomerDataAccessorTest, ARowWithAParentIdIsAJobCarryingTheParentId) {
    // One balance is a JSON number and the other a string; both have to come back as exact
    // decimals.
    write("1", "Acme", "", R"("Balance":12.50,"BalanceWithJobs":"20.25")");
    write("2", "Kitchen", "1", R"("BillWithParent":false)");
    auto customer = da->getCustomerDetailById(std::string("1"));
    ASSERT_TRUE(customer);
    EXPECT_TRUE(zkpIsExactlyCustomer(customer.get()));
    EXPECT_EQ(customer->openBalance(), base::Decimal::fromString("12.50"));
    EXPECT_EQ(customer->openBalanceWithJobs(), base::Decimal::fromString("20.25"));  // the stored total stays
    // Customer 1 was read before its job, so its object is already in memory. That lets the job's
    // parent be compared with it by pointer further down.
    auto job = std::dynamic_pointer_cast<ZKPJob>(da->getCustomerDetailById(std::string("2")));
    ASSERT_TRUE(job);
    ASSERT_TRUE(job->parentCustomer());
    EXPECT_EQ(job->parentCustomer()->internalId(), "1");
    EXPECT_FALSE(job->billWithParent());
    EXPECT_EQ(job->parent(), customer);  // the chain comes from the memory cache
    // Positions count from zero, so activeIndex 34 is the last of the 35 detail fields. Adding or
    // moving a column in the select list means adjusting these numbers with it.
    EXPECT_EQ(da->detailsFieldCount(), 35u);
    EXPECT_EQ(da->idIndex, 0);
    EXPECT_EQ(da->deletedIndex, 10);
    EXPECT_EQ(da->activeIndex, 34);
}

TEST_F(CustomerDataAccessorTest, WritesTheColumnsAndReadsTheDetailsWithTheirDependents) {
    // The customer refers to its terms by id only, so the row T1 has to be stored before the
    // customer is read for the name to be found. P9 and X1 get no row on purpose and come back
    // empty.
    ASSERT_TRUE(ZKPDataAccessor::accessor<ZKPTermsDA>()->updateOneEntity(json(R"({"Id":"T1","Name":"Net 30"})")));
    write("1", "Acme", "", R"("MetaData":{"CreateTime":"2024-01-02T03:04:05Z","LastUpdatedTime":"2024-02-03T04:05:06Z"},
        "SyncToken":"3","CreditLimit":"1000.10","Title":"Dr","GivenName":"Ann","MiddleName":"B","FamilyName":"Cole",
        "Suffix":"Jr","CompanyName":"Acme Ltd","Organization":true,"ContactName":"Ann","PrintOnCheckName":"Acme Ltd",
        "CurrencyRef":{"value":"USD"},"Notes":"VIP","SalesTermRef":{"value":"T1"},"PaymentMethodRef":{"value":"P9"},
        "DefaultTaxCodeRef":{"value":"X1"},"PreferredDeliveryMethod":"Email","ResaleNum":"R-7")");
    // rows joins the columns of a row with | and shows a null as -, so this customer has no parent
    // id and an estimates flag of 0.
    EXPECT_EQ(rows("SELECT id, syncToken, termsId, currencyCode, parentId, fetchedEstimates FROM customer_table_v3"),
              (std::vector<std::string>{"1|3|T1|USD|-|0"}));
    auto c = da->getCustomerDetailById(std::string("1"));
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->createTime());
    EXPECT_EQ(c->syncToken(), "3");
    EXPECT_EQ(c->creditLimit(), base::Decimal::fromString("1000.10"));
    EXPECT_EQ(c->title(), "Dr");
    EXPECT_EQ(c->middleName(), "B");
    EXPECT_EQ(c->lastName(), "Cole");
    EXPECT_EQ(c->companyName(), "Acme Ltd");
    EXPECT_TRUE(c->isOrganization());
    EXPECT_EQ(c->note(), "VIP");
    EXPECT_EQ(c->deliveryMethod(), "Email");
    EXPECT_EQ(c->resaleNumber(), "R-7");
    ASSERT_TRUE(c->terms());
    EXPECT_EQ(c->terms()->name(), "Net 30");  // read in full
    EXPECT_FALSE(c->paymentMethod());          // no such row
    EXPECT_FALSE(c->salesTaxCode());
    EXPECT_TRUE(c->isActive());
    EXPECT_EQ(da->getNumberOfCustomers(), 1);
}

TEST_F(CustomerDataAccessorTest, ATwelveColumnRowIsASummaryCompletedInPlaceByALaterDetailRead) {
    // The create time matters: without a create or update time the object wouldn't count as
    // holding its details, and the last read of this test would go to the table again.
    write("1", "Acme", "", R"("MetaData":{"CreateTime":"2024-01-02T03:04:05Z"},"Title":"Dr")");
    // The constant column brings the row to twelve columns, more than the summary fields alone but
    // well short of the 35 of a detail row, so the object is built as a summary.
    auto found = da->getEntitiesWithSQL(
        base::format("SELECT %@, 7 AS extra FROM customer_table_v3", da->getSummaryFields()), {});
    ASSERT_TRUE(found && found->size() == 1);
    auto summary = std::dynamic_pointer_cast<ZKPCustomer>(found->front());
    ASSERT_TRUE(summary);
    EXPECT_FALSE(summary->hasDetails());
    EXPECT_FALSE(summary->title());

    // Whoever still holds the summary sees the title appear, since the detail read fills the
    // cached object and doesn't put a new one in its place.
    auto detail = da->getCustomerDetailById(std::string("1"));
    EXPECT_EQ(detail, summary);  // the same object
    EXPECT_TRUE(summary->hasDetails());
    EXPECT_EQ(summary->title(), "Dr");

    // Taken after the detail read, so that the statements of that read don't count against the
    // repeated one.
    auto& statements = trace();
    EXPECT_EQ(da->getCustomerDetailById(std::string("1")), summary);
    EXPECT_FALSE(touchesCustomers(statements));
}

TEST_F(CustomerDataAccessorTest, TheNameLookUpAnswersCustomersAndThePathFindsTheJobInAnyCase) {
    write("1", "Acme");
    write("2", "Kitchen", "1");
    write("3", "Kitchen");  // a customer of the same name as the job
    write("4", "Beta");
    write("5", "Kitchen", "4");
    write("6", "Sink", "2");
    write("7", "Acme Deleted", "", R"("Deleted":true)");
    // Marking comes after the write, because a plain rewrite of a customer clears the deleted
    // mark.
    ASSERT_TRUE(da->markEntityAsDeleted(json(R"({"Id":"7"})")));
    // A path of one segment is looked up among customers only, so "Kitchen" gives 3 and neither of
    // the jobs 2 and 5. In a longer path each segment has to be a job directly under the one
    // before: "Acme:Kitchen:Sink" goes from 1 to 2 to 6, while "Beta:Sink" finds nothing because 6
    // hangs under 2 and Beta is 4.
    struct Case {
        const char* path;
        const char* id;  // nullptr: none
    } cases[] = {{"Kitchen", "3"},       {"Acme:Kitchen", "2"}, {"ACME:kitchen", "2"},   {"beta:KITCHEN", "5"},
                 {"Acme:Kitchen:Sink", "6"}, {"Beta:Sink", nullptr}, {"Acme Deleted", nullptr}, {"", nullptr}};
    for (const auto& c : cases) {
        auto found = da->getCustomerDetailFromFullPathName(std::string(c.path));
        if (!c.id) {
            EXPECT_FALSE(found) << c.path;
            continue;
        }
        ASSERT_TRUE(found) << c.path;
        EXPECT_EQ(found->internalId(), c.id) << c.path;
    }
    // A job isn't found by its bare name even when no customer shares that name.
    write("8", "Only Job", "1");
    EXPECT_FALSE(da->getCustomerDetailFromName(std::string("Only Job")));
    EXPECT_FALSE(da->getCustomerDetailFromFullPathName(std::nullopt));
}

TEST_F(CustomerDataAccessorTest, RewritingACustomerResetsItsFetchedFlagsAndDeletedMark) {
    write("1", "Acme");
    // Sets two of the fetched flags and leaves estimates alone, so the first check also shows that
    // each setter changes its own column.
    EXPECT_TRUE(da->setCustomerPaidInvoiceListFetchedStatus("1"));
    EXPECT_TRUE(da->setCustomerReceivePaymentListFetchedStatus("1"));
    ASSERT_TRUE(da->markEntityAsDeleted(json(R"({"Id":"1"})")));
    EXPECT_EQ(rows("SELECT fetchedEstimates, fetchedPaidInvoices, fetchedReceivePayments, deleted FROM customer_table_v3"),
              (std::vector<std::string>{"0|1|1|1"}));
    EXPECT_TRUE(da->isCustomerDeleted("1"));
    // The same JSON is written again. The flags fall back to 0 and the deleted mark to null, so
    // code that rewrites a customer must expect its lists to count as not fetched.
    write("1", "Acme");
    EXPECT_EQ(rows("SELECT fetchedEstimates, fetchedPaidInvoices, fetchedReceivePayments, deleted FROM customer_table_v3"),
              (std::vector<std::string>{"0|0|0|-"}));
    EXPECT_FALSE(da->isCustomerDeleted("1"));
}

TEST_F(CustomerDataAccessorTest, AFetchedFlagReachesObjectsNotYetHeldInDetail) {
    // An object holds its details once it has a create or update time.
    write("1", "Acme", "", R"("MetaData":{"CreateTime":"2024-01-02T03:04:05Z"})");
    write("2", "Beta", "", R"("MetaData":{"CreateTime":"2024-01-02T03:04:05Z"})");
    // Customer 1 is now held in detail and customer 2 is about to be held as a summary only. Both
    // flag calls change the row, but only the later detail read of 2 goes back to the row and
    // picks the flag up.
    auto held = da->getCustomerDetailById(std::string("1"));
    ASSERT_TRUE(held);
    ASSERT_TRUE(da->getSummaryById(std::string("2")));
    EXPECT_TRUE(da->setCustomerEstimateListFetchedStatus("1"));
    EXPECT_TRUE(da->setCustomerSalesReceiptListFetchedStatus("2"));
    EXPECT_FALSE(held->fetchedEstimates());  // the cached detail is answered again
    auto summary = da->getCustomerDetailById(std::string("2"));
    ASSERT_TRUE(summary);
    EXPECT_TRUE(summary->fetchedSalesReceipts());  // a summary is completed from the row

    // Only the four flag columns reach the statement.
    zktest::LogCapture log;
    // The flag is a column name, which SQL can't take as a bound parameter, so it becomes part of
    // the statement's text. A name outside the known four has to be refused before that; the call
    // returns false, logs it and leaves the row as it was.
    EXPECT_FALSE(da->setCustomerTxnListFetchedStatus("1", "name=name, deleted"));
    EXPECT_NE(log.text().find("Unable to set name=name, deleted to true for customer 1"), std::string::npos);
    EXPECT_EQ(rows("SELECT deleted FROM customer_table_v3 WHERE id='1'"), (std::vector<std::string>{"-"}));
}

TEST_F(CustomerDataAccessorTest, AFailedPostalWriteStoresNoOtherContactRows) {
    const auto entities = batch(R"([{"Id":"1","DisplayName":"Acme","BillAddr":{"Line1":"1 Main St"},
        "PrimaryEmailAddr":{"Address":"a@example.com"},"PrimaryPhone":{"FreeFormNumber":"555"},
        "WebAddr":{"URI":"https://example.com"}}])");
    // Storing the batch once with all tables present shows that the JSON itself is fine, so the
    // later failure can only come from the dropped table.
    ASSERT_TRUE(da->updateContainedEntities(entities));
    EXPECT_EQ(rows("SELECT entityId, entityType, address FROM emailaddress_table_v3"),
              (std::vector<std::string>{"1|Customer|a@example.com"}));
    // An object with nothing but an id is enough here: the contact rows are found by the
    // customer's id and attached to the object passed in.
    auto customer = std::make_shared<ZKPCustomer>();
    customer->setInternalId(std::string("1"));
    EXPECT_TRUE(da->readContactInfoForCustomers({customer}));
    ASSERT_TRUE(customer->emailAddresses() && customer->physicalAddresses());
    EXPECT_EQ(customer->emailAddresses()->size(), 1u);
    EXPECT_EQ(customer->physicalAddresses()->size(), 1u);

    // Emptying these three tables lets the checks below tell new rows from those of the first
    // pass. Dropping the postal table is what makes the second pass fail.
    ASSERT_TRUE(manager->executeSQLUpdate("DELETE FROM emailaddress_table_v3"));
    ASSERT_TRUE(manager->executeSQLUpdate("DELETE FROM phonenumber_table_v3"));
    ASSERT_TRUE(manager->executeSQLUpdate("DELETE FROM webaddress_table_v3"));
    ASSERT_TRUE(manager->executeSQLUpdate("DROP TABLE physicaladdress_table_v3"));
    EXPECT_FALSE(da->updateContainedEntities(entities));
    EXPECT_TRUE(rows("SELECT * FROM emailaddress_table_v3").empty());
    EXPECT_TRUE(rows("SELECT * FROM phonenumber_table_v3").empty());
    EXPECT_TRUE(rows("SELECT * FROM webaddress_table_v3").empty());
    // An empty batch succeeds even with the postal table gone, as there is nothing to write.
    EXPECT_TRUE(da->updateContainedEntities({}));
}

TEST_F(CustomerDataAccessorTest, ABatchWhosePostalWriteFailsIsAbandonedWhole) {
    auto info = std::make_shared<ZKPEntitiesUpdateInfo>();
    std::optional<base::Date> mark;
    std::shared_ptr<ZKPError> error;
    // Hides the fixture's write inside this test. It sends a whole batch through the static cache
    // update and returns the number of entities stored. Both calls share mark, info and error, so
    // the check for no error after the first call is what gives the second check its meaning.
    auto write = [&](const char* text) {
        return ZKPDataAccessor::updateCacheWithV3Entities(batch(text), std::string("Customer"), base::Date(0), &mark,
                                                          info.get(), &error);
    };
    EXPECT_EQ(write(R"([{"Id":"1","SyncToken":"0","DisplayName":"Acme","Active":true,
        "PrimaryEmailAddr":{"Address":"a@example.com"},"BillAddr":{"Line1":"1 Main St"}}])"), 1u);
    EXPECT_FALSE(error);
    ASSERT_TRUE(manager->executeSQLUpdate("DROP TABLE physicaladdress_table_v3"));
    // This batch carries no postal address and still fails once the table is gone. The customer,
    // email and phone tables are intact, yet the old name and address must survive and no phone
    // row may stay: either all of a batch is kept or none of it.
    EXPECT_EQ(write(R"([{"Id":"1","SyncToken":"1","DisplayName":"Acme Two","Active":true,
        "PrimaryEmailAddr":{"Address":"b@example.com"},"PrimaryPhone":{"FreeFormNumber":"555"}}])"), 0u);
    EXPECT_TRUE(error);
    EXPECT_EQ(rows("SELECT name FROM customer_table_v3"), (std::vector<std::string>{"Acme"}));
    EXPECT_EQ(rows("SELECT address FROM emailaddress_table_v3"), (std::vector<std::string>{"a@example.com"}));
    EXPECT_TRUE(rows("SELECT * FROM phonenumber_table_v3").empty());
}

TEST_F(CustomerDataAccessorTest, TheFullListPutsJobsDepthFirstAfterTheirParentsAndRollsUpBalances) {
    write("c1", "Zeta", "", R"("Balance":100,"BalanceWithJobs":1)");
    write("j1", "Job A", "c1", R"("Balance":20)");
    write("j2", "Job B", "c1", R"("Balance":30)");
    write("s1", "Sub", "j1", R"("Balance":5)");
    write("c2", "3M");
    write("c3", "alpha");
    // An inactive job drops out of the list and takes its active sub-job s3 with it, since s3 then
    // has no listed parent to follow.
    write("j3", "Idle", "c3", R"("Active":false)");
    write("s3", "Under idle", "j3");
    write("c4", "");  // nameless
    zktest::LogCapture log;
    const std::vector<ZKPSortDescriptor> byName{{"name", true}};
    // Ids in descending order would give c4, c3, c2, c1. c4 drops out for want of a name, and c2
    // moves to the end because "3M" doesn't start with a letter, which leaves c3, c1, c2. Siblings
    // follow the same sort, so j2 precedes j1, and s1 comes right after its own parent j1.
    const auto list = da->getAllCustomersSortedBy({{"id", false}});
    EXPECT_EQ(ids(list), (std::vector<std::string>{"c3", "c1", "j2", "j1", "s1", "c2"}));
    EXPECT_NE(log.text().find("Encountered a customer without a name!"), std::string::npos);
    const auto byNameList = da->getAllCustomersSortedBy(byName);
    // "Zeta" sorts before "alpha" in the query; both come before "3M".
    EXPECT_EQ(ids(byNameList), (std::vector<std::string>{"c1", "j1", "s1", "j2", "c3", "c2"}));
    // Totals are added from the bottom up: s1 has 5, j1 gets 20 + 5 = 25, and c1 gets 100 + 25 +
    // 30 = 155.
    EXPECT_EQ(byNameList[0]->openBalanceWithJobs(), base::Decimal::fromString("155"));  // not the stored 1
    EXPECT_EQ(byNameList[1]->openBalanceWithJobs(), base::Decimal::fromString("25"));
    EXPECT_EQ(byNameList[2]->parent(), byNameList[1]);
    EXPECT_EQ(byNameList[1]->parent(), byNameList[0]);
    EXPECT_EQ(byNameList[5]->openBalanceWithJobs(), base::Decimal::fromString("0"));  // no balance counts as zero

    // The light rows come out in the same order, and validate against the full list.
    const auto light = ZKPCustomerDataAccessor::testReadingSubsetOfCustomerFields(byName);
    EXPECT_EQ(ids(light), ids(byNameList));
    // Validation throws at the first difference, so getting through means the same count and the
    // same ids in the same order.
    EXPECT_NO_THROW(da->validateNewResults(light, byNameList));
    EXPECT_TRUE(manager->tableExists(ZKPCustomerDataAccessor::kSubObjectsTableName));

    // Fetching the addresses along with the customers must leave the order unchanged.
    auto withAddresses = da->getAllCustomersAndAddressesSortedBy(byName);
    EXPECT_EQ(ids(withAddresses), ids(byNameList));
}

TEST_F(CustomerDataAccessorTest, ValidationReportsADifferentCountOrId) {
    write("1", "Acme");
    write("2", "Beta");
    const auto full = da->getAllCustomersSortedBy({{"name", true}});
    // Sorting the other way gives 2, 1 against the full list's 1, 2, so the very first pair
    // differs.
    auto light = ZKPCustomerDataAccessor::queryForCustomerSubObjects({{"name", false}});
    ASSERT_EQ(ids(light), (std::vector<std::string>{"2", "1"}));
    zktest::LogCapture log;
    // The exception is caught by hand because its text is checked too. It names the customer of
    // the full list first and the light row second, while the log line puts the light id first: "2
    // != 1".
    try {
        da->validateNewResults(light, full);
        ADD_FAILURE() << "no failure";
    } catch (const base::InternalInconsistency& failure) {
        EXPECT_EQ(std::string(failure.what()),
                  base::format("Internal id of %@ doesn't match the internal id of %@", full[0]->description(),
                               light[0]->description()));
    }
    EXPECT_NE(log.text().find("Validation ERROR: 2 != 1"), std::string::npos);
    // The light list is now just 2 against 1, 2, so both the count and the first id differ. The
    // message shows that the count is compared first.
    light.pop_back();
    try {
        da->validateNewResults(light, full);
        ADD_FAILURE() << "no failure";
    } catch (const base::InternalInconsistency& failure) {
        EXPECT_EQ(std::string(failure.what()), "Counts don't match");
    }
    EXPECT_EQ(light[0]->description(), "id=2; name=Beta; parentId=(null)");
}

TEST_F(CustomerDataAccessorTest, OverdueAndUpcomingListsReadOpenInvoicesAgainstToday) {
    base::Clock::VirtualScope clock(base::Date(1718460000));  // 2024-06-15 14:00 UTC, the 16th at UTC+14
    ASSERT_TRUE(manager->executeSQLUpdate(kInvoiceTable));
    write("1", "Acme", "", R"("Balance":120)");
    write("2", "Beta");
    write("3", "Gamma", "", R"("Active":false)");
    // Due days are held days of the local calendar: "yesterday" is overdue in every zone.
    for (const char* zone : {"UTC", "Pacific/Kiritimati", "Pacific/Pago_Pago"}) {
        base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::withIdentifier(zone));
        // The due dates depend on the local day, so the invoices are written afresh for each zone.
        // At 14:00 UTC on the 15th it is 04:00 on the 16th in Kiritimati and 03:00 on the 15th in
        // Pago Pago.
        ASSERT_TRUE(manager->executeSQLUpdate("DELETE FROM invoice_table_v3"));
        invoice("i1", "1", "40", -10);
        invoice("i2", "1", "60", -1);
        invoice("i3", "1", "20", 1);  // due tomorrow
        // From here on each invoice has one reason to be left out: pending in either spelling,
        // deleted, nothing left to pay, or an inactive customer. Beta therefore appears in neither
        // list, although it has past and future due dates.
        invoice("i4", "2", "70", -5, "pending");
        invoice("i5", "2", "80", 3, "PENDING");
        invoice("i6", "2", "90", -5, nullptr, true);
        invoice("i7", "2", "0", -5);   // paid
        invoice("i8", "3", "50", -5);  // inactive customer
        const auto overdue = da->getAllCustomersWithOverdueInvoices({});
        ASSERT_EQ(ids(overdue), (std::vector<std::string>{"1"})) << zone;
        // i1 and i2 add up to 40 + 60 = 100. i3 isn't due yet, so it adds nothing here and is what
        // puts customer 1 on the upcoming list.
        EXPECT_EQ(overdue[0]->overdueBalance(), base::Decimal::fromString("100")) << zone;
        EXPECT_EQ(overdue[0]->openBalanceWithJobs(), base::Decimal::fromString("120")) << zone;
        EXPECT_EQ(ids(da->getAllCustomersWithUpcomingInvoices({})), (std::vector<std::string>{"1"})) << zone;
    }
    // Lifts the zone override, which is a static setting and would otherwise carry over into later
    // tests.
    base::TimeZone::setSystemTimeZoneForTesting(std::nullopt);
}

// The overdue balance is the exact sum (a real sum of eleven 9,999,999,999,999.99 is 110000000000000), and
// an invoice whose balance is no decimal number drops out with a log line instead of emptying the list.
TEST_F(CustomerDataAccessorTest, TheOverdueBalanceIsExactAndADamagedInvoiceDropsOut) {
    base::Clock::VirtualScope clock(base::Date(1718460000));
    ASSERT_TRUE(manager->executeSQLUpdate(kInvoiceTable));
    write("1", "Acme");
    write("2", "Beta");
    // Eleven times 9999999999999.99 is 110000000000000 less eleven cents, so 109999999999999.89.
    // That takes 17 digits, more than the 15 a double is sure to keep, so adding the balances as
    // doubles would lose the cents.
    for (int i = 0; i < 11; ++i) invoice("a" + std::to_string(i), "1", "9999999999999.99", -3);
    invoice("b1", "2", "7", -3);
    // Inserted by hand because the invoice helper turns its balance into a Decimal first. SQLite
    // keeps 'NaN' as text even in a NUMERIC column, since it can't be converted to a number.
    ASSERT_TRUE(manager->executeSQLUpdate(
        "INSERT INTO invoice_table_v3 (id, customerId, balance, dueDate, deleted) VALUES ('bad', '2', 'NaN', ?, 0)",
        {base::Value(sameDayNoonUTC(base::Clock::now()).timeIntervalSince1970() - 3 * 86400)}));
    zktest::LogCapture log;
    const auto overdue = da->getAllCustomersWithOverdueInvoices({});
    // Beta stays on the list through b1 alone, with an overdue balance of 7.
    ASSERT_EQ(ids(overdue), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(overdue[0]->overdueBalance(), base::Decimal::fromString("109999999999999.89"));
    EXPECT_EQ(overdue[1]->overdueBalance(), base::Decimal::fromString("7"));
    EXPECT_NE(log.text().find("Leaving out invoice bad: a text value is not a decimal number"), std::string::npos);
}

TEST_F(CustomerDataAccessorTest, ExpansionsFollowTheJobsLevelByLevel) {
    write("c", "Acme");
    write("j1", "A", "c", R"("BillWithParent":true)");
    write("j2", "B", "c", R"("BillWithParent":false)");
    write("s1", "A1", "j1", R"("BillWithParent":true)");
    write("s2", "B1", "j2", R"("BillWithParent":true)");  // under a job not billed with its parent
    write("lone", "Lone");
    // Goes level by level with the customer's own id in front: c, then j1 and j2, then s1 and s2.
    // The full customer list goes depth first instead, so the two orders can't be swapped for each
    // other.
    EXPECT_EQ(da->getAllJobIdsForCustomerById(std::string("c")),
              (std::vector<std::string>{"c", "j1", "j2", "s1", "s2"}));
    EXPECT_EQ(da->getAllJobIdsForCustomerById(std::string("lone")), (std::vector<std::string>{"lone"}));
    EXPECT_TRUE(da->getAllJobIdsForCustomerById(std::nullopt).empty());
    // s2 is itself billed with its parent, but j2 above it isn't, so the walk stops at j2 and
    // never gets as far as s2.
    EXPECT_EQ(da->getAllBillableJobIdsForCustomerById(std::string("c")), (std::vector<std::string>{"c", "j1", "s1"}));
    // Having no jobs gives no list here, whereas getAllJobIdsForCustomerById still answers with
    // the customer's own id.
    EXPECT_FALSE(da->getJobsForCustomerById(std::string("lone")));

    auto customer = da->getCustomerDetailById(std::string("c"));
    EXPECT_EQ(ids(da->getAllJobsForCustomer(customer)), (std::vector<std::string>{"c", "j1", "j2", "s1", "s2"}));
    auto sub = da->getCustomerDetailById(std::string("s1"));
    ASSERT_TRUE(sub);
    // Parents come nearest first, j1 before c. The full path name runs the other way, from the top
    // customer down to the job.
    EXPECT_EQ(ids(da->getParentsForJob(*sub)), (std::vector<std::string>{"j1", "c"}));
    EXPECT_EQ(da->getParentNamesForJob(*sub), (std::vector<std::optional<std::string>>{"A", "Acme"}));
    EXPECT_EQ(sub->fullPathName(), "Acme:A:A1");
    zktest::LogCapture log;
    // Passing a plain customer isn't treated as a failure: the answer is an empty list, with a log
    // line.
    EXPECT_TRUE(da->getParentsForJob(*customer).empty());
    EXPECT_NE(log.text().find("getParentsForJob was passed a ZKPJob with a nil parent"), std::string::npos);
}

TEST_F(CustomerDataAccessorTest, AChainThatLoopsEndsInsteadOfRecursing) {
    // The parent b isn't stored yet at this point; a parent id is accepted without its row, which
    // is what makes a loop possible.
    write("a", "A", "b");
    write("b", "B", "a");
    auto a = da->getCustomerDetailById(std::string("a"));
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->parent());
    // The parent of b is the very object that was asked for, so the chain closes on itself and no
    // second a is built.
    EXPECT_EQ(a->parent()->parent(), a);
    a->parent()->setParent(nullptr);  // the loop would keep both alive
}

TEST_F(CustomerDataAccessorTest, TheLightMappingIsNilWithoutJobs) {
    write("1", "Acme");
    write("2", "9 Lives");
    write("3", "beta");
    // This local hides the fixture's rows function for the rest of the test.
    const auto rows = ZKPCustomerDataAccessor::queryForCustomerSubObjectsV2({{"name", true}});
    ZKPCustomerDataAccessor::SubFieldsList letter, nonLetter, letterJobs, nonLetterJobs;
    // Fills the four lists passed by reference: customers and jobs, each split by whether the name
    // starts with a letter. "9 Lives" goes to the second group, and both job lists stay empty.
    ZKPCustomerDataAccessor::partitionByName(rows, letter, nonLetter, letterJobs, nonLetterJobs);
    EXPECT_EQ(ids(letter), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(ids(nonLetter), (std::vector<std::string>{"2"}));
    EXPECT_FALSE(ZKPCustomerDataAccessor::mappingForCustomers(rows, letterJobs, nonLetterJobs));
    // The complete light read has to cope with the missing mapping: it still lists the letter
    // names in order and puts "9 Lives" after them.
    EXPECT_EQ(ids(ZKPCustomerDataAccessor::testReadingSubsetOfCustomerFields({{"name", true}})),
              (std::vector<std::string>{"1", "3", "2"}));
}

TEST_F(CustomerDataAccessorTest, TheFullTextTableFollowsRewrittenCustomers) {
    // Has to run before the customers are written, so that the full text table is kept in step
    // with each write from the start.
    ASSERT_TRUE(manager->executeStatementsFromFile("zkmobile_triggers_and_indices_after_initial_data_download.sql"));
    write("1", "Acme");
    write("2", "Beta");
    write("2", "Bravo");  // the last row, replaced: its rowid may come back
    write("1", "Alpha");  // another row, replaced: it takes a new rowid
    auto match = [&](const char* term) {
        // The join goes by rowid, so an index entry left pointing at the old rowid of a replaced
        // customer would give no match.
        return rows(base::format("SELECT customer_table_v3.id FROM customer_table_v3 JOIN customer_fts_table_v3 "
                                 "ON customer_fts_table_v3.docid = customer_table_v3.rowid "
                                 "WHERE customer_fts_table_v3 MATCH '%@' ORDER BY 1",
                                 std::string(term)));
    };
    EXPECT_EQ(match("alpha"), (std::vector<std::string>{"1"}));
    EXPECT_TRUE(match("acme").empty());
    EXPECT_EQ(match("bravo"), (std::vector<std::string>{"2"}));
    // Two customers and two entries: nothing of the replaced Acme and Beta rows is left behind.
    EXPECT_EQ(rows("SELECT count(*) FROM customer_fts_table_v3"), (std::vector<std::string>{"2"}));
    // The import runs over a table that is already filled, and the term must still match customer
    // 1 exactly once.
    ASSERT_TRUE(manager->executeStatementsFromFile("zkmobile_import_into_fts_tables.sql"));
    EXPECT_EQ(match("alpha"), (std::vector<std::string>{"1"}));
}

}  // namespace
