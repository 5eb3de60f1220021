/*
 * Checks the shared ZKPFinancialDataAccessor from the outside: tests store entities as JSON
 * through the per-type accessors, then read them back through the facade and compare ids, error
 * codes and log text. The fixture fetches the facade after the base set-up, and helpers seed the
 * contacts that several tests share. Configuration, current company and accessors are reached
 * through process-wide instances, so a test that changes one must put it back or leave that to the
 * tear-down. Calls with nothing to return are covered too, keeping an empty answer distinct from
 * an error.
 */
#include "data_provider/data_accessor/ZKPFinancialDataAccessor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "CoreZK/support/AccountingTestConfiguration.h"
#include "Stalwick/utilities/LogCapture.h"
#include "app/ZKPAppContext.h"
#include "base/Files.h"
#include "base/Format.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "data_provider/data_accessor/ZKPEstimateDA.h"
#include "data_provider/data_accessor/ZKPSalesTaxCodeDataAccessor.h"
#include "data_provider/data_accessor/ZKPVendorDA.h"
#include "model/accounting/ZKPBill.h"
#include "model/accounting/ZKPBillPayment.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPDeposit.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPJob.h"
#include "model/accounting/ZKPJobRef.h"
#include "model/accounting/ZKPJournalEntry.h"
#include "model/accounting/ZKPPurchase.h"
#include "model/accounting/ZKPReceivePayment.h"
#include "model/accounting/ZKPRefundReceipt.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTemplate.h"
#include "model/accounting/ZKPTransfer.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPVendor.h"
#include "utilities/ZKPUtilities.h"

namespace {

using accessortest::batch;
using accessortest::json;

class FinancialDataAccessorTest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        facade = ZKPFinancialDataAccessor::sharedInstance();
    }
    void TearDown() override {
        // The country sits on the shared configuration path, so a value such as "GB" would
        // otherwise carry over into the next test. The path may be null, hence the guard.
        if (auto path = ZKPAppConfig::sharedInstance()->configurationPath()) path->setCountry(std::nullopt);
        AccessorTest::TearDown();
    }
    // Stores a JSON array through the given accessor and requires both signs of success: a true
    // return and no error object. The checks are EXPECTs, so a failed write is reported with its
    // JSON but the calling test carries on.
    void write(ZKPDataAccessor& accessor, std::string_view jsonArray) {
        std::shared_ptr<ZKPError> error;
        EXPECT_TRUE(accessor.updateEntities(batch(jsonArray), base::Date(0), nullptr, nullptr, &error)) << jsonArray;
        EXPECT_FALSE(error);
    }
    // Seeds customer c1 "Ann", job j1 "Deck" whose parent is c1, and vendor v1 "Supplies". The job
    // goes through the customer accessor, marked by its Job flag. Tests below depend on these
    // exact ids, names and the parent link.
    void customers() {
        write(*ZKPCustomerDataAccessor::accessor(), R"([{"Id":"c1","DisplayName":"Ann","Active":true},
            {"Id":"j1","DisplayName":"Deck","Active":true,"Job":true,"ParentRef":{"value":"c1"}}])");
        write(*ZKPVendorDA::accessor(), R"([{"Id":"v1","DisplayName":"Supplies","Active":true}])");
    }
    std::shared_ptr<ZKPFinancialDataAccessor> facade;
};

}  // namespace

TEST_F(FinancialDataAccessorTest, TheProviderAnswersTheFacadeInV3ModeUnlessAnotherIsInstalled) {
    ZKPAppConfig::sharedInstance()->setDefaultCDMVersion("V3");
    EXPECT_EQ(ZKPFinancialDataProvider::sharedInstance(), std::static_pointer_cast<ZKPFinancialDataProvider>(facade));
    // The version is a setting on the shared configuration, which is why the test ends by setting
    // V3 again.
    ZKPAppConfig::sharedInstance()->setDefaultCDMVersion("V2");
    EXPECT_EQ(ZKPFinancialDataProvider::sharedInstance(), ZKPFinancialDataProvider::_sharedInstance());  // the v2 provider
    ZKPAppConfig::sharedInstance()->setDefaultCDMVersion("V3");
}

TEST_F(FinancialDataAccessorTest, ATransactionNumberIsKeptOnlyWithADigitAndPerCompany) {
    // A number without a digit is not stored, so "INV-A" and "--" read back as nullopt. The last
    // row starts with the UTF-8 bytes of the Arabic-Indic digit three, showing that digits outside
    // ASCII count as well.
    const struct {
        const char* number;
        std::optional<std::string> stored;
    } cases[] = {{"INV-A", std::nullopt}, {"--", std::nullopt}, {"INV-7", "INV-7"}, {"\xd9\xa3-A", "\xd9\xa3-A"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // Each case saves under its own type key, for example "TypeINV-7", so a rejected number
        // cannot appear stored because of an earlier row.
        facade->saveLastUsedTransactionNumber(std::string(c.number), std::string("Type") + c.number);
        EXPECT_EQ(facade->getLastUsedTransactionNumberForTransactionType(std::string("Type") + c.number), c.stored);
    }
    facade->saveLastUsedTransactionNumber(std::string("12"), "Invoice");
    EXPECT_EQ(facade->getLastUsedTransactionNumberForTransactionType("Invoice"), "12");
    const auto file = ZKPUtilities::getDocumentsAbsolutePath("txnNumbers.plist");
    ASSERT_TRUE(base::Files::exists(file));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file-type bits and leaves the permissions, which must be read and write
    // for the owner and nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    auto context = ZKPAppContext::sharedInstance();
    // Company 456 must not see the "12" saved under 123. It then saves "900" under the same type
    // name, and switching back must still give "12", so neither company overwrites the other.
    context->setCurrentRealm(cachetest::realm("456", "Other"));
    EXPECT_EQ(facade->getLastUsedTransactionNumberForTransactionType("Invoice"), std::nullopt);
    facade->saveLastUsedTransactionNumber(std::string("900"), "Invoice");
    context->setCurrentRealm(cachetest::realm("123", "Acme"));
    EXPECT_EQ(facade->getLastUsedTransactionNumberForTransactionType("Invoice"), "12");
}

TEST_F(FinancialDataAccessorTest, EveryTransactionClassFindsItsAccessorByEitherName) {
    const struct {
        const base::Class* transactionClass;
        const char* accessor;
    } cases[] = {
        {&ZKPEstimate::runtimeClass, "ZKPEstimateDA"},         {&ZKPInvoice::runtimeClass, "ZKPInvoiceDA"},
        {&ZKPSalesReceipt::runtimeClass, "ZKPSalesReceiptDA"}, {&ZKPReceivePayment::runtimeClass, "ZKPReceivePaymentDA"},
        {&ZKPPurchase::runtimeClass, "ZKPPurchaseDA"},         {&ZKPBill::runtimeClass, "ZKPBillDA"},
        {&ZKPBillPayment::runtimeClass, "ZKPBillPaymentDA"},   {&ZKPJournalEntry::runtimeClass, "ZKPJournalEntryDA"},
        {&ZKPDeposit::runtimeClass, "ZKPDepositDA"},           {&ZKPTransfer::runtimeClass, "ZKPTransferDA"},
        {&ZKPRefundReceipt::runtimeClass, "ZKPRefundReceiptDA"},
    };
    for (const auto& c : cases) {
        // Both the entity type and the v3 entity type must lead to the same accessor, so the
        // eleven rows make 22 lookups.
        for (const auto& name : {ZKPEntityBase::entityType(*c.transactionClass), ZKPEntityBase::v3EntityType(*c.transactionClass)}) {
            SCOPED_TRACE(name);
            auto found = facade->getAccessorForTxnType(name);
            ASSERT_TRUE(found);
            EXPECT_EQ(found->className(), c.accessor);
        }
    }
    zktest::LogCapture log;
    EXPECT_FALSE(facade->getAccessorForTxnType(std::string("CreditMemo")));
    EXPECT_NE(log.text().find("Accessor for transaction type: CreditMemo is not yet supported in ZKP"), std::string::npos)
        << log.text();
    // An unsupported type yields a result that holds a value, and that value is empty. Callers
    // therefore cannot rely on an error to notice it.
    EXPECT_FALSE(facade->getTransactionDetail(std::string("1"), "CreditMemo").value());
}

TEST_F(FinancialDataAccessorTest, TheDefaultTaxCodeIsNilUnderAGlobalConfigurationAndThePseudoCodeOtherwise) {
    auto codes = ZKPSalesTaxCodeDataAccessor::accessor();
    // Both codes are stored before either country is tried, so the empty answers under GB come
    // from the configuration and not from missing rows.
    ASSERT_TRUE(codes->updateOneEntity(json(R"({"Id":"TAX","Name":"TAX","Active":true})")));
    ASSERT_TRUE(codes->updateOneEntity(json(R"({"Id":"NON","Name":"NON","Active":true})")));
    accountingtest::TestPlatformConfiguration configuration(base::Dictionary{{"useDummyTemplate", false}});
    auto path = ZKPAppConfig::sharedInstance()->configurationPath();
    ASSERT_TRUE(path);
    path->setCountry("GB");
    ASSERT_TRUE(path->isGlobal());
    EXPECT_FALSE(facade->getDefaultTaxCode(true));
    EXPECT_FALSE(facade->getDefaultTaxCode(false));
    path->setCountry("US");
    ASSERT_FALSE(path->isGlobal());
    auto taxable = facade->getDefaultTaxCode(true);
    auto nonTaxable = facade->getDefaultTaxCode(false);
    ASSERT_TRUE(taxable && nonTaxable);
    EXPECT_EQ(taxable->internalId(), "TAX");
    EXPECT_EQ(nonTaxable->internalId(), "NON");
}

TEST_F(FinancialDataAccessorTest, TheDuplicateNameCheck) {
    customers();
    auto ann = facade->getCustomerDetailById(std::string("c1"));
    ASSERT_TRUE(ann);
    // A stored contact does not clash with its own record, so saving Ann unchanged is allowed.
    EXPECT_EQ(facade->isDuplicateContactName(*ann), std::nullopt);

    auto newCustomer = std::make_shared<ZKPCustomer>();
    // The new customer takes the name of vendor v1, which shows that the check reaches across
    // contact types.
    newCustomer->setName(std::string("Supplies"));
    auto found = facade->isDuplicateContactName(*newCustomer);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->code(), 502);

    auto job = std::make_shared<ZKPJob>();
    // "DECK" matches the stored "Deck" under the same parent c1, so case is ignored. A clash
    // between jobs has its own code, 526 rather than 502.
    job->setName(std::string("DECK"));
    auto parent = std::make_shared<ZKPJobRef>();
    parent->setInternalId(std::string("c1"));
    job->setParentCustomer(parent);
    found = facade->isDuplicateContactName(*job);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->code(), 526);
    job->setName(std::string("Porch"));
    EXPECT_EQ(facade->isDuplicateContactName(*job), std::nullopt);
}

TEST_F(FinancialDataAccessorTest, ACustomersRecentEstimatesIncludeItsJobs) {
    customers();
    // For the second pair the placeholders give Id e2, CustomerRef j1 and DocNumber Ee2. That
    // estimate belongs to the job, so asking for c1 finds it only if the customer's jobs are
    // included.
    for (const auto& [id, owner] : {std::pair{"e1", "c1"}, std::pair{"e2", "j1"}})
        write(*ZKPEstimateDA::accessor(),
              base::format(R"([{"Id":"%@","SyncToken":"0","CustomerRef":{"value":"%@"},"TotalAmt":100,)"
                           R"("TxnDate":"2024-02-01","DocNumber":"E%@","MetaData":{"LastUpdatedTime":"2024-02-01T10:00:00Z"}}])",
                           std::string(id), std::string(owner), std::string(id)));
    std::vector<std::string> ids;
    for (const auto& e : facade->getRecentActiveEstimatesForCustomer(std::string("c1"), std::nullopt, 5))
        ids.push_back(e->internalId().value_or("?"));
    EXPECT_EQ(ids, (std::vector<std::string>{"e1", "e2"}));
}

TEST_F(FinancialDataAccessorTest, CleanupDropsTheAccessorsAndTheNextReadBuildsNewOnes) {
    customers();
    // Kept from before the cleanup so that the last check can tell a newly built accessor from the
    // old one.
    const auto before = ZKPCustomerDataAccessor::accessor();
    ASSERT_TRUE(facade->getCustomerDetailById(std::string("c1")));
    forgetConnection();
    facade->cleanup();
    EXPECT_FALSE(manager->isDBOpen());
    // Cleanup leaves the database closed, so it has to be opened again before the next read.
    // Finding c1 afterwards shows that the stored rows outlive the accessors.
    ASSERT_TRUE(manager->openOrCreateDB(nullptr));
    drain();
    EXPECT_TRUE(facade->getCustomerDetailById(std::string("c1")));
    EXPECT_NE(ZKPCustomerDataAccessor::accessor(), before);
}

TEST_F(FinancialDataAccessorTest, TemplatesAreTheDummyOnlyWhenTheConfigurationAsks) {
    for (const bool dummy : {false, true}) {
        SCOPED_TRACE(dummy);
        // Declared inside the loop, so each pass has its own configuration, which is gone before
        // the next pass creates another.
        accountingtest::TestPlatformConfiguration configuration(base::Dictionary{{"useDummyTemplate", dummy}});
        const auto lastUsed = facade->getLastUsedTemplateForTransactionType("Invoice");
        const auto byId = facade->getTemplate(std::string("1"));
        const auto byName = facade->getTemplateByName(std::string("dummyTemplate"));
        const auto all = facade->getAllTemplatesOfType("Invoice");
        EXPECT_EQ(bool(lastUsed), dummy);
        EXPECT_EQ(bool(byId), dummy);
        EXPECT_EQ(bool(byName), dummy);
        // With the flag off the list itself is absent, not merely empty, so callers must test it
        // before using its size.
        EXPECT_EQ(bool(all), dummy);
        if (dummy) {
            EXPECT_EQ(lastUsed->internalId(), "1");
            EXPECT_EQ(lastUsed->name(), "dummyTemplate");
            EXPECT_EQ(all->size(), 1u);
        }
        // These hold in both passes: even with the dummy switched on, another id or name does not
        // fall back to it.
        EXPECT_FALSE(facade->getTemplate(std::string("2")));
        EXPECT_FALSE(facade->getTemplateByName(std::string("other")));
    }
}

TEST_F(FinancialDataAccessorTest, AContactIsReadByItsNameTypeAndAnythingElseIsLogged) {
    customers();
    const struct {
        std::optional<std::string> id;
        std::optional<std::string> type;
        const char* found;
        // Expected log fragment, or nullptr when the log is not checked. The fragments stop or
        // start beside a printed pointer, since that value varies, while a nil argument prints as
        // 0x0. The differing spellings, FMDName and FDMName, must match the logged text exactly.
        const char* line;
    } cases[] = {
        {"v1", "Vendor", "v1", nullptr},
        {"c1", "Customer", "c1", nullptr},
        {"c1", "Employee", nullptr, "Unsupported nameTypeFMDName Employee"},
        {std::nullopt, "Vendor", nullptr, "id (0x0) and nameTypeFDMName (0x"},
        {"v1", std::nullopt, nullptr, ") and nameTypeFDMName (0x0) must not be nil."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.value_or("(nil)"));
        // A fresh capture for each case keeps a line logged by an earlier row from satisfying this
        // one.
        zktest::LogCapture log;
        const auto contact = facade->getContactDetailById(c.id, c.type);
        EXPECT_EQ(contact ? contact->internalId() : std::nullopt,
                  c.found ? std::optional<std::string>(c.found) : std::nullopt);
        if (c.line) {
            EXPECT_NE(log.text().find(c.line), std::string::npos) << log.text();
        }
    }
    EXPECT_EQ(facade->findContactById(std::string("j1"), ZKPJob::runtimeClass)->internalId(), "j1");
    EXPECT_EQ(facade->findContactById(std::string("v1"), ZKPVendor::runtimeClass)->internalId(), "v1");
    // The id exists, but an invoice class is not a contact class, so the lookup gives nothing.
    EXPECT_FALSE(facade->findContactById(std::string("v1"), ZKPInvoice::runtimeClass));
    // Without a type the facade still finds both a vendor and a customer by id alone.
    EXPECT_EQ(facade->getContactDetailById(std::string("v1"))->internalId(), "v1");
    EXPECT_EQ(facade->getContactDetailById(std::string("c1"))->internalId(), "c1");
}

TEST_F(FinancialDataAccessorTest, ConcurrentSavesOfTransactionNumbersLoseNone) {
    std::vector<std::thread> savers;
    // Four threads save 15 numbers each under 60 distinct keys, so a save lost to another thread
    // shows up as a missing key. The thread index is captured by value because the loop variable
    // changes while the threads run.
    for (int t = 0; t < 4; ++t)
        savers.emplace_back([this, t] {
            for (int i = 0; i < 15; ++i)
                facade->saveLastUsedTransactionNumber(std::to_string(i), base::format("T%d-%d", std::int64_t(t), std::int64_t(i)));
        });
    // All savers must finish before the reads, or a number still being written would look lost.
    // Afterwards key "T2-7", for example, must hold "7".
    for (auto& saver : savers) saver.join();
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(facade->getLastUsedTransactionNumberForTransactionType(
                          base::format("T%d-%d", std::int64_t(t), std::int64_t(i))),
                      std::to_string(i));
}

TEST_F(FinancialDataAccessorTest, FixedAnswersAndReadsWithAnError) {
    // These calls have fixed outcomes here: two report success, updateCustomers reports failure,
    // and the remaining getters return nothing.
    EXPECT_TRUE(facade->updateEntitiesCache({}, nullptr));
    EXPECT_FALSE(facade->updateCustomers({}, nullptr));
    EXPECT_TRUE(facade->deleteCustomAddressesForSalesTransactionId(std::string("1"), "Invoice"));
    EXPECT_FALSE(facade->getAllCustomerMessages());
    EXPECT_FALSE(facade->getItemGroup(std::make_shared<ZKPItem>()));
    EXPECT_FALSE(facade->getAllEmployeesWithProperties({}, std::nullopt));
    EXPECT_FALSE(facade->getCompanyInfo());
    EXPECT_FALSE(facade->getAllPurchasesForTopLevelCategory(nullptr, std::nullopt));

    // An unknown id is an error with the not-found code, for the summary and the full detail
    // alike.
    const auto missing = facade->getInvoiceSummary(std::string("none"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code(), kZKPErrorEntityNotFound);
    const auto detail = facade->getTransactionDetail(std::string("none"), "Invoice");
    ASSERT_FALSE(detail);
    EXPECT_EQ(detail.error().code(), kZKPErrorEntityNotFound);
    // Without an id nothing is read and nothing is wrong.
    const auto withoutId = facade->getTransactionDetail(std::nullopt, "Invoice");
    // The first check is on the result, which must be a success; the next looks inside it and
    // expects no transaction.
    ASSERT_TRUE(withoutId);
    EXPECT_FALSE(*withoutId);

    ASSERT_TRUE(facade->setLastUpdateTimeFor(std::string("Invoice"), base::Date(500), base::Date(600)));
    // Of the two dates passed in, the first is the one read back: 500, not 600.
    EXPECT_EQ(facade->getLastUpdateTimeFor(std::string("Invoice"))->timeIntervalSince1970(), 500);
}

TEST_F(FinancialDataAccessorTest, SalesTaxIsSetUpByThePreferenceOrOutsideAGlobalConfigurationByTaxCodes) {
    accountingtest::TestPlatformConfiguration configuration(base::Dictionary{{"useDummyTemplate", false}});
    auto path = ZKPAppConfig::sharedInstance()->configurationPath();
    ASSERT_TRUE(path);
    // The preference is off and stays off, so any later "set up" answer must come from the stored
    // tax code.
    EXPECT_FALSE(facade->isSalesTaxEnabled());
    ASSERT_TRUE(ZKPSalesTaxCodeDataAccessor::accessor()->updateOneEntity(json(R"({"Id":"5","Name":"City","Active":true})")));
    ASSERT_TRUE(facade->hasTaxCodes());
    path->setCountry("US");
    EXPECT_TRUE(facade->isSalesTaxSetUp());
    // The same tax code is still stored, yet under a global country it no longer counts, and the
    // answer turns false.
    path->setCountry("GB");
    EXPECT_FALSE(facade->isSalesTaxSetUp());
}
