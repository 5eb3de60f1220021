/*
 * Tests how the operation generator turns model classes, objects and sync rules into read, write,
 * delete and document operations. Page sizes and flags come from fetch parameters, which are
 * filled from the configuration when a data fetcher is made, so tests that depend on them call
 * refill() first. The shared provider is replaced by one whose update times and templates the
 * tests can set. The tests start with whole-class reads and go on to transaction reads, single
 * objects, uploads and deletes, document views and the v2 operations.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreZK/data_provider/ZKPDataFetcherTestSupport.h"
#include "base/Class.h"
#include "data_provider/ZKPDataFetcher.h"
#include "data_provider/ZKPEntityFetchParams.h"
#include "data_provider/ZKPOperationGenerator.h"
#include "data_transfer/ZKPEntityFetchRule.h"
#include "dto/ZKPNvsId.h"
#include "dto/ZKPNvsInvoiceReadOperation.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPEntity.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPTemplate.h"
#include "model/notes/ZKPNote.h"
#include "model/protocol/ZKPDocumentViewOperation.h"
#include "model/protocol/ZKPNvsOperation.h"
#include "model/protocol/ZKPZKEntityOperation.h"
#include "model/protocol/ZKPZKReadOperation.h"

namespace {

using Strings = std::vector<std::string>;

constexpr double kT1 = 1700000000.0;

// Answers the templates it holds by name.
class TemplateProvider : public fetchertest::RecordingProvider {
public:
    std::shared_ptr<ZKPTemplate> getTemplateByName(const OptionalString& name) const override {
        // The name is noted whether or not a template is found. A null name is looked up as an
        // empty one, and a miss answers null.
        asked.push_back(name.value_or(""));
        auto it = templates.find(name.value_or(""));
        return it == templates.end() ? nullptr : it->second;
    }
    mutable Strings asked;
    std::map<std::string, std::shared_ptr<ZKPTemplate>> templates;
};

// Gives each test a generator and a provider that it can fill with templates and update times.
class OperationGeneratorTest : public fetchertest::FetcherTest {
protected:
    void SetUp() override {
        FetcherTest::SetUp();
        templates = std::make_shared<TemplateProvider>();
        ZKPFinancialDataProvider::setSharedInstance(templates);
        // The inherited pointer must name the same object as the shared instance, or the base
        // fixture and the generator would work with different providers.
        provider = templates;
    }
    // The fetch parameters as a fetcher made now leaves them.
    void refill(const base::Dictionary& keys) {
        // The keys must be in place first, because making the fetcher is what turns them into
        // parameters. The fetcher itself is not needed and is dropped.
        configure(keys);
        (void)ZKPDataFetcher::dataFetcher();
    }
    // Finds a class by its name at run time, so a table of strings can drive a test; the name has
    // to be a registered one.
    const base::Class& named(const std::string& name) {
        const base::Class* cls = base::Class::named(name);
        EXPECT_TRUE(cls) << name;
        return *cls;
    }

    std::shared_ptr<TemplateProvider> templates;
    std::shared_ptr<ZKPOperationGenerator> generator = ZKPOperationGenerator::generator();
};

TEST_F(OperationGeneratorTest, EveryModelClassReadsItsEntityType) {
    refill({});
    // Types cannot be derived from class names: ZKPReceivePayment reads "payment", ZKPGroupItem
    // reads "item_group_component", and "Bill" keeps its capital. Whoever changes one must change
    // this table too.
    const std::vector<std::pair<std::string, std::string>> table = {
        {"ZKPTerms", "term"},
        {"ZKPSalesTaxCode", "taxcode"},
        {"ZKPSalesTax", "sales_tax"},
        {"ZKPCustomerMsg", "customer_msg"},
        {"ZKPDiscount", "discount"},
        {"ZKPCompanyPreferences", "companyPreferences"},
        {"ZKPPaymentMethod", "payment_method"},
        {"ZKPCustomer", "customer"},
        {"ZKPJob", "job"},
        {"ZKPItem", "item"},
        {"ZKPGroupItem", "item_group_component"},
        {"ZKPAccount", "account"},
        {"ZKPTemplate", "template"},
        {"ZKPInvoice", "invoice"},
        {"ZKPSalesReceipt", "sales_receipt"},
        {"ZKPEstimate", "estimate"},
        {"ZKPReceivePayment", "payment"},
        {"ZKPNote", "note"},
        {"ZKPBill", "Bill"}};
    for (const auto& [name, type] : table) {
        SCOPED_TRACE(name);
        auto read = generator->getReadOperationForClass(named(name));
        EXPECT_EQ(read->type, type);
        // A fatal check, because the lines below go through the pointer. A class read starts at
        // page 1 and carries a 32-character token.
        ASSERT_TRUE(read->pagingInfo);
        EXPECT_EQ(read->pagingInfo->page, 1);
        EXPECT_EQ(read->pagingInfo->token.value_or("").size(), 32u);
        EXPECT_FALSE(read->updatedSince) << "never fetched: a full read";
        ZKPEntityFetchRule rule;
        rule.setClientClassName(name);
        // The second way to the same read: a rule that holds only the class name must lead to the
        // same type as the class.
        auto fromRule = generator->readOperationFromSyncRule(rule);
        ASSERT_TRUE(fromRule);
        EXPECT_EQ(fromRule->type, type);
    }
    ZKPEntityFetchRule unknown;
    // A class name that the generator does not map gives no operation, so callers have to expect
    // null from a rule.
    unknown.setClientClassName(std::string("ZKPVendor"));
    EXPECT_FALSE(generator->readOperationFromSyncRule(unknown));
}

TEST_F(OperationGeneratorTest, PageSizesFollowTheConfiguration) {
    struct Case {
        const char* name;
        base::Dictionary keys;
        std::vector<std::pair<std::string, int>> sizes;  // class, page size
    };
    // Customers and items have their own keys, other types use the entity size. Two types are
    // capped: company preferences at 2, so 200 gives 2 but 1 stays 1, and invoices at 300, so 500
    // gives 300 while terms get the full 500. Notes and bills have no parameters and stay at 300
    // even when the key says 20.
    const std::vector<Case> cases = {
        {"Entities200",
         base::Dictionary{
             {"maxEntitiesPerFetch", 200}, {"maxCustomersPerFetch", 40}, {"maxItemsPerFetch", 60}},
         {{"ZKPInvoice", 200},
          {"ZKPSalesReceipt", 200},
          {"ZKPEstimate", 200},
          {"ZKPReceivePayment", 200},
          {"ZKPCompanyPreferences", 2},
          {"ZKPTerms", 200},
          {"ZKPCustomer", 40},
          {"ZKPItem", 60}}},
        {"Entities1",
         base::Dictionary{{"maxEntitiesPerFetch", 1}},
         {{"ZKPCompanyPreferences", 1}, {"ZKPInvoice", 1}}},
        {"Entities500",
         base::Dictionary{{"maxEntitiesPerFetch", 500}},
         {{"ZKPInvoice", 300}, {"ZKPTerms", 500}}},
        // Absent, zero and negative sizes read 300: no read pages by 0.
        {"Absent",
         base::Dictionary{},
         {{"ZKPTerms", 300}, {"ZKPCustomer", 300}, {"ZKPCompanyPreferences", 2}, {"ZKPInvoice", 300}}},
        {"ZeroAndNegative",
         base::Dictionary{{"maxEntitiesPerFetch", 0}, {"maxCustomersPerFetch", -5}},
         {{"ZKPTerms", 300}, {"ZKPCustomer", 300}}},
        {"TypeWithoutParameters",
         base::Dictionary{{"maxEntitiesPerFetch", 20}},
         {{"ZKPNote", 300}, {"ZKPBill", 300}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to run for each case, since the generator reads the parameters and not the
        // configuration keys.
        refill(c.keys);
        for (const auto& [name, size] : c.sizes)
            EXPECT_EQ(generator->getReadOperationForClass(named(name))->pagingInfo->size, size) << name;
    }
}

TEST_F(OperationGeneratorTest, TransactionTypesAskForThinObjectsAndOnlyPaymentsSkipFirstTimePaging) {
    refill({});
    for (std::string type : {"term", "taxcode", "sales_tax", "customer_msg", "discount", "companyPreferences",
                             "payment_method", "customer", "item", "account", "invoice", "sales_receipt",
                             "template", "estimate", "item_group_component", "payment"}) {
        SCOPED_TRACE(type);
        auto params = ZKPEntityFetchParams::getParamsForEntity(type);
        ASSERT_TRUE(params);
        EXPECT_EQ(params->entityName(), type);
        // These four types ask for thin objects. Paging on the first fetch follows a different
        // rule, where payments alone are the exception.
        const bool transaction =
            type == "invoice" || type == "sales_receipt" || type == "estimate" || type == "payment";
        EXPECT_EQ(params->thinObjects(), transaction);
        EXPECT_EQ(params->firstTimePaging(), type != "payment");
    }
    // A type without parameters answers null, which callers have to handle.
    EXPECT_FALSE(ZKPEntityFetchParams::getParamsForEntity("note"));
    // The flag must also travel from the parameters into the operation that is sent.
    EXPECT_TRUE(generator->getReadOperationForClass(ZKPInvoice::runtimeClass)->thinObjects);
}

TEST_F(OperationGeneratorTest, JobsHaveParametersOnlyWhenTheInformantEnablesThem) {
    // Parameters are kept per type outside the fixture, so a job entry from an earlier test could
    // still be there and hide what refill() does.
    ZKPEntityFetchParams::removeParamsForEntity("job");
    refill({});
    EXPECT_FALSE(ZKPEntityFetchParams::getParamsForEntity("job"));
    // With the informant named, the job entry appears and takes its page size from its own key.
    refill(base::Dictionary{{"enablingInformant", "ZKWEnablingInformant"}, {"maxJobsPerFetch", 25}});
    auto job = ZKPEntityFetchParams::getParamsForEntity("job");
    ASSERT_TRUE(job);
    EXPECT_EQ(job->maxEntitiesPerPage(), 25);
}

TEST_F(OperationGeneratorTest, TransactionReadsTakeTheirUpdateTimePageSizeAndCustomers) {
    refill(base::Dictionary{{"maxEntitiesPerFetch", 200}});
    // The stored update time that a read falls back on when the caller gives none.
    templates->times["invoice"] = base::Date(kT1);
    const base::Date given(kT1 + 99);
    struct Case {
        const char* name;
        std::optional<base::Date> updatedSince;
        std::int32_t pageSize;
        std::optional<base::Date> expectedSince;
        std::int32_t expectedSize;
    };
    // The distant past asks for a full read, so no time is sent although one is stored. No time at
    // all means the stored one, and a given time wins over it. A page size of 0 stands for the
    // configured 200, while 50 is used as it is.
    for (const Case& c :
         {Case{"DistantPast", base::Date::distantPast(), 0, std::nullopt, 200},
          Case{"None", std::nullopt, 50, base::Date(kT1), 50}, Case{"Given", given, 0, given, 200}}) {
        SCOPED_TRACE(c.name);
        auto read = generator->getReadOperationForTransactionClass(ZKPInvoice::runtimeClass, nullptr,
                                                                   c.updatedSince, std::nullopt, c.pageSize);
        EXPECT_EQ(read->updatedSince, c.expectedSince);
        EXPECT_EQ(read->pagingInfo->size, c.expectedSize);
        EXPECT_FALSE(read->transactionFilter);
        EXPECT_TRUE(read->partyReferenceIdList.empty());
    }
    auto a = std::make_shared<ZKPCustomer>();
    // Customers are named in the read by their external id; no internal id is set here.
    a->setExternalId(std::string("X-1"));
    auto read =
        generator->getReadOperationForTransactionClass(ZKPEstimate::runtimeClass, nullptr, std::nullopt,
                                                       std::vector<ZKPOperationGenerator::EntityPtr>{a}, 0);
    ASSERT_EQ(read->partyReferenceIdList.size(), 1u);
    EXPECT_EQ(read->partyReferenceIdList[0]->id, "X-1");
    // No entities give no list at all, not an empty one.
    EXPECT_FALSE(ZKPOperationGenerator::getReferenceIdListForEntities(ZKPOperationGenerator::EntityList{}));

    auto open = generator->getReadOperationForTransactionClassWithStatus(ZKPInvoice::runtimeClass,
                                                                         std::string("open"));
    ASSERT_TRUE(open->transactionFilter);
    EXPECT_EQ(open->transactionFilter->status, "open");
    // Filtering by status does not switch off the stored update time, so this is still an
    // incremental read.
    EXPECT_EQ(open->updatedSince, base::Date(kT1));
    EXPECT_FALSE(generator->getReadOperationForTransactionClass(ZKPInvoice::runtimeClass)->transactionFilter);
    // A filter with neither a status nor the other two values would restrict nothing, so none is
    // made.
    EXPECT_FALSE(
        ZKPOperationGenerator::getTransactionFilterWithStatus(std::nullopt, std::nullopt, std::nullopt));
}

TEST_F(OperationGeneratorTest, ADetailReadNamesOneIdWithoutPaging) {
    auto invoice = std::make_shared<ZKPInvoice>();
    invoice->setInternalId(std::string("77"));
    // The detail read has to wait for this write, and the link between them is the operation id.
    auto write = std::make_shared<ZKPZKWriteOperation>();
    auto read = generator->getDetailReadOperationForObject(invoice, write);
    EXPECT_EQ(read->type, "invoice");
    ASSERT_EQ(read->idList.size(), 1u);
    EXPECT_EQ(read->idList[0]->id, "77");
    // One object is asked for by id, so paging and update times have no meaning here and must stay
    // unset.
    EXPECT_FALSE(read->pagingInfo);
    EXPECT_FALSE(read->updatedSince);
    EXPECT_FALSE(read->usesUpdateTime());
    ASSERT_TRUE(read->dependencies() && read->dependencies()->size() == 1u);
    EXPECT_EQ((*read->dependencies())[0]->operationId, write->operationId());
    // A missing object is treated as a programming error and throws; it does not give a null or
    // empty operation.
    EXPECT_THROW((void)generator->getDetailReadOperationForObject(nullptr, nullptr),
                 base::InternalInconsistency);
}

TEST_F(OperationGeneratorTest, UploadsAndDeletesCarryTheirDependents) {
    auto customer = std::make_shared<ZKPCustomer>();
    customer->setInternalId(std::string("C1"));
    auto invoice = std::make_shared<ZKPInvoice>();
    auto operations = generator->getOperationsToUpdate(invoice, {customer});
    // The write for the invoice comes first, followed by a read for the dependent customer. That
    // read names the write as its dependency, so it brings the customer as it is after the upload.
    ASSERT_EQ(operations.size(), 2u);
    auto write = std::dynamic_pointer_cast<ZKPZKWriteOperation>(operations[0]);
    ASSERT_TRUE(write);
    EXPECT_EQ(write->type, "invoice");
    // The id is remembered on the invoice itself, which is how a second upload of the same object
    // can find it.
    EXPECT_EQ(invoice->createOperationId(), write->operationId());
    auto again = generator->getOperationsToUpdate(invoice, {});
    EXPECT_EQ(again.at(0)->operationId(), write->operationId())
        << "a repeated upload reuses the operation id";
    auto dependent = std::dynamic_pointer_cast<ZKPZKReadOperation>(operations[1]);
    ASSERT_TRUE(dependent && dependent->dependencies());
    EXPECT_EQ((*dependent->dependencies())[0]->operationId, write->operationId());

    // These three values plus the id are set to tell apart what a delete sends and what it leaves
    // out.
    customer->setSyncToken(std::string("3"));
    customer->setLastUpdateTime(base::Date(kT1));
    customer->setName(std::string("Ann"));
    auto deletes = generator->getOperationsToDelete(customer, {});
    ASSERT_EQ(deletes.size(), 1u);
    auto remove = std::dynamic_pointer_cast<ZKPZKDeleteOperation>(deletes[0]);
    ASSERT_TRUE(remove && remove->entities.size() == 1u);
    EXPECT_EQ(remove->type, "customer");
    auto sent = std::dynamic_pointer_cast<ZKPCustomer>(remove->entities[0]);
    ASSERT_TRUE(sent);
    // The delete carries a separate object that holds just the id, the sync token and the update
    // time. The name on the original customer is not copied over.
    EXPECT_NE(sent, customer);
    EXPECT_EQ(sent->internalId(), "C1");
    EXPECT_EQ(sent->syncToken(), "3");
    EXPECT_EQ(sent->lastUpdateTime(), base::Date(kT1));
    EXPECT_FALSE(sent->name()) << "nothing else is sent";
}

TEST_F(OperationGeneratorTest, ADocumentWithoutTemplateCarriesItsClasssDefault) {
    auto fallback = std::make_shared<ZKPTemplate>();
    // The name under which the generator looks for the default template of an invoice.
    templates->templates["Tavrik Product Invoice"] = fallback;
    auto invoice = std::make_shared<ZKPInvoice>();
    invoice->setInternalId(std::string("9"));
    auto document = generator->getDocumentViewOperation(invoice);
    EXPECT_EQ(document->appInstanceId, "app-77");
    ASSERT_TRUE(document->entity);
    EXPECT_EQ(document->entity->id(), "9");
    EXPECT_EQ(document->entity->type(), "invoice");
    // Compared by pointer, because both templates in this test are empty and would look alike by
    // content.
    EXPECT_EQ(document->templateEntity, fallback);

    auto own = std::make_shared<ZKPTemplate>();
    invoice->setTemplate(own);
    // A template set on the invoice wins, even though the default can still be found by name.
    EXPECT_EQ(generator->getDocumentViewOperation(invoice)->templateEntity, own);
}

TEST_F(OperationGeneratorTest, V2OperationsCarryTheTransactionsId) {
    auto invoice = std::make_shared<ZKPInvoice>();
    // The id must reach the operation as it stands, with the part before the exclamation mark left
    // in place.
    invoice->setInternalId(std::string("QB!42"));
    auto read = generator->getNvsTxnReadOperation(invoice);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->type(), "invoice");
    ASSERT_EQ(read->transactionIdSet().size(), 1u);
    EXPECT_EQ(read->transactionIdSet()[0]->zkpId(), "QB!42");
    EXPECT_TRUE(generator->getNvsTxnModOperation(invoice));
    EXPECT_EQ(ZKPOperationGenerator::getAssertionMessageForNilObject(),
              "Creating Operations for Nil Entities is not allowed");
}

}  // namespace
