/*
 * Checks the write side of the provider: a batch of entities goes to updateEntitiesCache, and
 * plain SQL then shows what reached the tables. Triggers make chosen inserts fail, which brings
 * out how the writers differ: customers and templates are undone as a whole, while terms keep the
 * rows written before the failure. Further tests follow the effects around a write, such as the
 * list of conflicting entities, the customers dropped from the memory cache and the text that is
 * logged. The last test covers a static helper and needs no database.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreZK/data_provider/V2ProviderTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/data_accessor/ZKPEntitiesMemCache.h"
#include "model/accounting/ZKPAddress.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPCustomerRef.h"
#include "model/accounting/ZKPEntityState.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPJob.h"
#include "model/accounting/ZKPJobRef.h"
#include "model/accounting/ZKPPhoneNumber.h"
#include "model/accounting/ZKPTemplate.h"
#include "model/accounting/ZKPTerms.h"
#include "model/accounting/ZKPVendor.h"

namespace {

using Entities = ZKPEntityList;

// An invoice of a class of its own: the writer is chosen by exact class.
class LocalInvoice : public ZKPInvoice {};

// Together with the deleted flag, this state is what puts an entity on the conflicting list.
std::shared_ptr<ZKPEntityState> errorState() {
    auto state = std::make_shared<ZKPEntityState>();
    state->setIsError(true);
    return state;
}

// The update time 1000 and sync token "1" are fixed on purpose. Tests that seed a row with the
// same pair get an entity that looks unchanged against it.
template <class T>
std::shared_ptr<T> entity(const char* id, const char* name) {
    auto made = std::make_shared<T>();
    made->setInternalId(std::string(id));
    made->setName(std::string(name));
    made->setLastUpdateTime(base::Date(1000));
    made->setSyncToken(std::string("1"));
    return made;
}

// Exactly one address and one phone number, so the rows left after a write show whether the old
// details were replaced or added to.
std::shared_ptr<ZKPCustomer> customerWithDetails(const char* id, const char* name) {
    auto customer = entity<ZKPCustomer>(id, name);
    auto address = std::make_shared<ZKPAddress>();
    address->setLine1(std::string("1 Main St"));
    address->setType(std::string("Billing"));
    customer->setPhysicalAddresses(std::vector<std::shared_ptr<ZKPAddress>>{address});
    auto phone = std::make_shared<ZKPPhoneNumber>();
    phone->setNumber(std::string("555"));
    phone->setType(std::string("Phone"));
    customer->setPhoneNumbers(std::vector<std::shared_ptr<ZKPPhoneNumber>>{phone});
    return customer;
}

class ZKPFinancialDataProviderWritersTest : public v2test::V2ProviderTest {
protected:
    // The conflicting list is optional; a test that doesn't look at it passes nothing.
    bool write(const Entities& batch, Entities* conflicting = nullptr) const {
        return provider()->updateEntitiesCache(batch, conflicting);
    }
    // RAISE(ABORT) undoes the failing statement but leaves earlier ones and an open transaction in
    // place. What remains afterwards is therefore the writer's doing, not the trigger's. The
    // trigger is named after its table, so a test can set one per table.
    void failInserts(const std::string& table, const std::string& id) const {
        exec("CREATE TRIGGER fail_" + table + " BEFORE INSERT ON " + table + " WHEN NEW.internalId='" + id +
             "' BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    }
    std::string text(const std::string& sql) const {
        return manager->stringForSQLQuery(sql).value_or("(none)");
    }
};

// An empty batch, an invoice of a derived class and a vendor all count as success although nothing
// is stored, so true doesn't mean that rows were written.
TEST_F(ZKPFinancialDataProviderWritersTest, BatchesOfOtherClassesAnswerTrueAndWriteNothing) {
    auto invoice = std::make_shared<LocalInvoice>();
    invoice->setInternalId(std::string("i1"));
    auto vendor = entity<ZKPVendor>("v1", "Vendor");
    for (const Entities& batch : {Entities{}, Entities{invoice}, Entities{vendor}}) {
        EXPECT_TRUE(write(batch));
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM invoice_table"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM customer_table"), 0);
}

// The seeded row has the job's own time and token, which makes a plain customer's row be skipped.
// The job is written all the same, so the name turns from "Old job" into "Kitchen".
TEST_F(ZKPFinancialDataProviderWritersTest, BatchStartingWithJobGoesToCustomerWriterAndJobIsAlwaysRewritten) {
    exec(
        "INSERT INTO customer_table (internalId, externalId, name, lastUpdateTime, syncToken) "
        "VALUES ('j1', 'j1', 'Old job', 1000, '1')");
    auto job = entity<ZKPJob>("j1", "Kitchen");
    auto parent = std::make_shared<ZKPJobRef>();
    parent->setName(std::string("Parent by name"));  // no id: the top-level customer stands in
    job->setParentCustomer(parent);
    auto top = std::make_shared<ZKPCustomerRef>();
    top->setInternalId(std::string("c1"));
    top->setExternalId(std::string("c1"));
    top->setName(std::string("Acme"));
    job->setTopLevelCustomer(top);
    auto customer = entity<ZKPCustomer>("c2", "Beta");
    // The job comes first and the customer follows in the same batch; both end up in
    // customer_table.
    ASSERT_TRUE(write({job, customer}));
    // The parent's id and name are both taken from the top-level customer, and the parent's own
    // name is not kept. Joining with || gives NULL as soon as one part is NULL, so this one string
    // also proves that all four columns are filled.
    EXPECT_EQ(text("SELECT name || '|' || parentCustomerId || '|' || parentCustomerName || '|' || "
                   "topLevelCustomerId "
                   "FROM customer_table WHERE internalId='j1'"),
              "Kitchen|c1|Acme|c1");
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM customer_table WHERE internalId='c2' AND parentCustomerId IS NULL AND "
              "billWithParent IS NULL"),
        1);
}

// Both customers are deleted, but only the one with the error state is handed back.
TEST_F(ZKPFinancialDataProviderWritersTest, DeletedCustomersWithAnErrorStateAreTheConflictingList) {
    exec(
        "INSERT INTO customer_table (internalId, externalId, name) VALUES ('c1', 'c1', 'A'), ('c2', 'c2', "
        "'B')");
    auto refused = entity<ZKPCustomer>("c1", "A");
    refused->setIsDeleted(true);
    refused->setState(errorState());
    auto deleted = entity<ZKPCustomer>("c2", "B");
    deleted->setIsDeleted(true);
    Entities conflicting;
    ASSERT_TRUE(write({refused, deleted}, &conflicting));
    ASSERT_EQ(conflicting.size(), 1u);
    // Compares pointers: the list holds the caller's own object, not a copy.
    EXPECT_EQ(conflicting[0], refused);
    // Deletion is a flag on a row that stays, and it is set for the conflicting customer too.
    EXPECT_EQ(count("SELECT COUNT(*) FROM customer_table WHERE deleted=1"), 2);
}

// The time and token match the stored row, so the new name is not written. The contact details are
// replaced even so: the number "old" gives way to "555".
TEST_F(ZKPFinancialDataProviderWritersTest, UnchangedPlainCustomerIsSkippedButItsContactDetailsAreReplaced) {
    exec(
        "INSERT INTO customer_table (internalId, externalId, name, lastUpdateTime, syncToken) "
        "VALUES ('c1', 'c1', 'Cached name', 1000, '1');"
        "INSERT INTO phonenumber_table (listElementId, number, type) VALUES ('c1', 'old', 'Phone')");
    auto cached = entity<ZKPCustomer>("c1", "Cached name");
    provider()->customersCache()->addEntity(cached);
    ASSERT_TRUE(write({customerWithDetails("c1", "New name")}));
    EXPECT_EQ(text("SELECT name FROM customer_table WHERE internalId='c1'"), "Cached name");
    EXPECT_EQ(text("SELECT group_concat(number) FROM phonenumber_table WHERE listElementId='c1'"), "555");
    EXPECT_EQ(count("SELECT COUNT(*) FROM address_table WHERE listElementId='c1'"), 1);
    // The customer leaves the cache although its row was skipped; a cached one could otherwise go
    // on showing the old contact details.
    EXPECT_EQ(provider()->customersCache()->getEntity(std::string("c1")), nullptr);
}

// t1 and t2 are written before t3 fails, and they stay.
TEST_F(ZKPFinancialDataProviderWritersTest, ThirdFailingTermLeavesTwoRowsFalseAndNoConflictingList) {
    failInserts("terms_table", "t3");
    auto refused = entity<ZKPTerms>("t0", "Gone");
    refused->setIsDeleted(true);
    refused->setState(errorState());
    Entities conflicting;
    EXPECT_FALSE(write({refused, entity<ZKPTerms>("t1", "Net 15"), entity<ZKPTerms>("t2", "Net 30"),
                        entity<ZKPTerms>("t3", "Net 60")},
                       &conflicting));
    EXPECT_EQ(count("SELECT COUNT(*) FROM terms_table"), 2);
    // t0 is deleted and has an error state, so it would qualify, but a failed batch reports no
    // conflicts.
    EXPECT_TRUE(conflicting.empty());
}

// c1 is written before c2 fails, and everything done for c1 has to be undone, its contact details
// included.
TEST_F(ZKPFinancialDataProviderWritersTest, FailingCustomerInsertLeavesNoTraceAndLogsItsIdNotItsName) {
    // A successful write of c1 would replace this address, so finding it afterwards shows that the
    // replacement was taken back.
    exec("INSERT INTO address_table (listElementId, line1) VALUES ('c1', 'kept')");
    failInserts("customer_table", "c2");
    zktest::LogCapture log;
    EXPECT_FALSE(
        write({customerWithDetails("c1", "Alice Example"), customerWithDetails("c2", "Bob Secretname")}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM customer_table"), 0);
    EXPECT_EQ(text("SELECT group_concat(line1) FROM address_table"), "kept");
    EXPECT_EQ(count("SELECT COUNT(*) FROM phonenumber_table"), 0);
    const auto lines = log.text();
    // The message has to identify the entity by class and id, and the customer's name must not
    // appear anywhere in the log.
    EXPECT_NE(lines.find("Unable to update DB with: ZKPCustomer c2"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("Secretname"), std::string::npos) << lines;
}

// A template batch replaces the whole set instead of adding to it, so a failure halfway must bring
// back the old rows and drop new1.
TEST_F(ZKPFinancialDataProviderWritersTest, FailedTemplateWriteKeepsTheOldTemplates) {
    ASSERT_TRUE(write({entity<ZKPTemplate>("old1", "Old"), entity<ZKPTemplate>("old2", "Older")}));
    failInserts("template_table", "new2");
    EXPECT_FALSE(write({entity<ZKPTemplate>("new1", "New"), entity<ZKPTemplate>("new2", "Newer")}));
    // group_concat promises no order of its own, hence the sorted inner query.
    EXPECT_EQ(text("SELECT group_concat(internalId) FROM (SELECT internalId FROM template_table ORDER BY "
                   "internalId)"),
              "old1,old2");
    // The trigger is still there but matches new2 only, so this batch succeeds and leaves new1
    // alone.
    ASSERT_TRUE(write({entity<ZKPTemplate>("new1", "New")}));
    EXPECT_EQ(text("SELECT group_concat(internalId) FROM template_table"), "new1");
}

// Three flags are set, two of them on an existing row. The third goes to an id without a row,
// which still answers true and still drops that id from the cache.
TEST_F(ZKPFinancialDataProviderWritersTest, FetchedFlagsSetTheirColumnAndDropTheCustomerFromTheCache) {
    exec("INSERT INTO customer_table (internalId, externalId, name) VALUES ('c1', 'c1', 'A')");
    auto p = provider();
    p->customersCache()->addEntity(entity<ZKPCustomer>("c1", "A"));
    p->customersCache()->addEntity(entity<ZKPCustomer>("none", "B"));
    EXPECT_TRUE(p->setCustomerEstimateListFetchedStatus("c1"));
    EXPECT_TRUE(p->setCustomerReceivePaymentListFetchedStatus("c1"));
    EXPECT_TRUE(p->setCustomerPaidInvoiceListFetchedStatus("none"));
    // The paid-invoice flag stays NULL on c1, as it was set for the other id only.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM customer_table WHERE fetchedEstimates=1 AND fetchedReceivePayments=1 AND "
              "fetchedPaidInvoices IS NULL"),
        1);
    EXPECT_EQ(p->customersCache()->count(), 0u);
    // A customer written again loses its flags.
    ASSERT_TRUE(write({entity<ZKPCustomer>("c1", "A")}));
    // The seeded row had no time or token, so the entity differs from it and is written, which
    // clears the flags.
    EXPECT_EQ(count("SELECT COUNT(*) FROM customer_table WHERE fetchedEstimates IS NULL"), 1);
}

// Table and column names can't be bound as SQL parameters, so the provider accepts only names it
// knows. Each call below has at least one name outside that set and must come back false or empty.
TEST_F(ZKPFinancialDataProviderWritersTest, NamesOutsideTheWritersOwnAreRefusedBeforeTheyReachSQL) {
    exec("INSERT INTO customer_table (internalId, externalId, name) VALUES ('c1', 'c1', 'A')");
    auto p = provider();
    EXPECT_FALSE(p->setEntityAsDeleted(std::string("c1"), "customer_table SET name='x'; --", "internalId"));
    EXPECT_FALSE(p->setEntityAsDeleted(std::string("c1"), "customer_table", "name='x' OR internalId"));
    EXPECT_FALSE(p->setCustomerTxnListFetchedStatus("c1", "name"));
    EXPECT_FALSE(p->getLastUpdateTimeForEntity(std::string("c1"), "sqlite_master", "name"));
    // The table and the column both exist, but terms are no line items, so this writer refuses
    // them.
    EXPECT_FALSE(p->updateSalesLineItems({}, "terms_table", "internalId", {"t1"}));
    // The row must be exactly as it was seeded. ifnull is needed because a NULL in deleted would
    // turn the whole string into NULL.
    EXPECT_EQ(text("SELECT name || '|' || ifnull(deleted, 'null') FROM customer_table"), "A|null");
}

// The same object is written three times with the same time and token, so a changed deleted flag
// must be enough to get the row written.
TEST_F(ZKPFinancialDataProviderWritersTest, DeletedThenWrittenAgainIsPresentAgain) {
    auto terms = entity<ZKPTerms>("t1", "Net 30");
    ASSERT_TRUE(write({terms}));
    terms->setIsDeleted(true);
    ASSERT_TRUE(write({terms}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM terms_table WHERE deleted=1"), 1);
    terms->setIsDeleted(false);
    ASSERT_TRUE(write({terms}));
    // Coming back sets the column to NULL rather than 0, so a query for deleted=0 would miss this
    // row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM terms_table WHERE deleted IS NULL"), 1);
}

// Preferences carry no id here, and writing them twice still leaves them under pk 1. The estimate
// setting was never given and is stored as 0.
TEST_F(ZKPFinancialDataProviderWritersTest, CompanyPreferencesAreRowOne) {
    auto preferences = std::make_shared<ZKPCompanyPreferences>();
    preferences->setDaysBillsAreDue(14);
    preferences->setDiscountEnabled(true);
    ASSERT_TRUE(write({preferences}));
    ASSERT_TRUE(write({preferences}));
    EXPECT_EQ(
        text("SELECT pk || '|' || daysBillsAreDue || '|' || discountEnabled || '|' || estimateEnabled FROM "
             "companypreferences_table"),
        "1|14|1|0");
}

}  // namespace

// The result keeps one place per object. A null object and an object without the property both
// give a null value, so positions still line up with the input.
TEST(ZKPFinancialDataProviderPropertyValuesTest, TheNamedPropertyOfEachObjectOrTheObjectsThemselves) {
    auto ann = std::make_shared<ZKPCustomer>();
    ann->setInternalId(std::string("c1"));
    ann->setName(std::string("Ann"));
    auto unnamed = std::make_shared<ZKPCustomer>();
    unnamed->setInternalId(std::string("c2"));
    const std::vector<std::shared_ptr<base::Object>> objects{ann, nullptr, unnamed};

    EXPECT_EQ(ZKPFinancialDataProvider::getPropertyValuesList(objects, std::string("name")),
              (base::Array{base::Value("Ann"), base::Value(), base::Value()}));
    EXPECT_EQ(ZKPFinancialDataProvider::getPropertyValuesList(objects, std::string("internalId")),
              (base::Array{base::Value("c1"), base::Value(), base::Value("c2")}));
    // Without a property name the objects themselves come back, again with a null in the place of
    // the null one.
    const base::Array themselves = ZKPFinancialDataProvider::getPropertyValuesList(objects, std::nullopt);
    ASSERT_EQ(themselves.size(), 3u);
    EXPECT_EQ(themselves[0].asObject(), ann);
    EXPECT_TRUE(themselves[1].isNull());
    EXPECT_EQ(themselves[2].asObject(), unnamed);
    // This overload takes an entity list and answers plain strings instead of values.
    EXPECT_EQ(ZKPFinancialDataProvider::getPropertyValuesList(ZKPEntityList{ann, unnamed}),
              (std::vector<std::string>{"c1", "c2"})) << "the writers' form: the internal ids";
}
