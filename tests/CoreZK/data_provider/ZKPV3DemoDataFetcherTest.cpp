/*
 * Tests the demo fetcher, which plays the server's part by applying uploads and deletes to the
 * local tables and then reporting success after a delay. Fixtures write JSON through the data
 * accessors, a test hands an entity to the fetcher, and the results are read back from the tables,
 * from the recorded saves, and from delegate events and posted notifications. Saves happen during
 * the call, but completion is reported about 0.3 s later and some notifications at 1.0 s, so tests
 * move the virtual clock before they check those. The last test takes the same path through the
 * data manager.
 */
#include "data_provider/ZKPV3DemoDataFetcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "CoreZK/support/FakeFinancialDataProvider.h"
#include "Stalwick/utilities/LogCapture.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/NotificationCenter.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPDataFetcherDelegate.h"
#include "data_provider/ZKPDataManager.h"
#include "data_provider/ZKPDataManagerDelegate.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "data_provider/data_accessor/ZKPAttachableDA.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "data_provider/data_accessor/ZKPEstimateDA.h"
#include "data_provider/data_accessor/ZKPInvoiceDA.h"
#include "data_transfer/ZKPCompanyLogoManager.h"
#include "data_transfer/ZKPV3DataFetcher.h"
#include "model/accounting/ZKPCompanyInfo.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPReceivePayment.h"
#include "model/accounting/ZKPReceivePaymentInfo.h"
#include "model/attachables/ZKPAttachable.h"
#include "net/WQImageCache.h"
#include "sys/Reachability.h"
#include "sys/ScriptableReachabilityBackend.h"
#include "support/RunLoopPump.h"
#include "support/TestHome.h"

namespace {

using accessortest::batch;

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

// Turns callbacks into text so that their order can be compared. Conflicts and failedWithError
// leave no trace in events, so a test that expects an empty list does not rule those two out.
class Delegate : public ZKPDataFetcherDelegate {
public:
    std::vector<std::string> events;
    bool fetcherCanStartDataTransfer(const std::shared_ptr<ZKPDataFetcherProtocol>&) override { return true; }
    // Data may be null: a refresh reports completion without any, and that is recorded as
    // "received nil".
    void fetcherReceivedData(const std::shared_ptr<ZKPDataFetcherProtocol>&, const std::shared_ptr<base::Object>& data) override {
        events.push_back("received " + (data ? data->className() : std::string("nil")));
    }
    void fetcherCompletedDataTransfer(const std::shared_ptr<ZKPDataFetcherProtocol>&) override { events.push_back("complete"); }
    void fetcherDataTransferFailed(const std::shared_ptr<ZKPDataFetcherProtocol>&, const std::optional<base::Error>&,
                                   bool) override {
        events.push_back("failed");
    }
    void fetcherDataTransferHadConflicts(const std::shared_ptr<ZKPDataFetcherProtocol>&,
                                         const std::shared_ptr<base::Object>&) override {}
    void fetcherDataTransferFailedWithError(const std::shared_ptr<ZKPDataFetcherProtocol>&, const base::Dictionary&) override {}
    std::size_t completions() const { return std::count(events.begin(), events.end(), "complete"); }
};

// Records each local save: the class, and for customers the open balance and sync token.
class RecordingDemoFetcher : public ZKPV3DemoDataFetcher {
public:
    std::vector<std::string> saves;
    // The real save runs first and the entry is added after it, so the list shows the order of
    // finished saves. A missing balance is written as 0 and a missing token as "-"; a null entity
    // adds no entry.
    void saveEntity(const Entity& entity) override {
        ZKPV3DemoDataFetcher::saveEntity(entity);
        if (auto customer = std::dynamic_pointer_cast<ZKPCustomer>(entity))
            saves.push_back("customer " + customer->openBalance().value_or(base::Decimal()).toString() + " token " +
                            customer->syncToken().value_or("-"));
        else if (entity)
            saves.push_back(entity->className());
    }
};

class V3DemoDataFetcherTest : public accessortest::AccessorTest {
protected:
    // Starting point for the tests: customer c1 owes 500 at sync token 3, and invoice i1 of 100
    // belongs to c1. The balances and tokens expected below are worked out from these numbers.
    void SetUp() override {
        AccessorTest::SetUp();
        write(*ZKPCustomerDataAccessor::accessor(),
              R"([{"Id":"c1","SyncToken":"3","DisplayName":"Acme","Balance":500,"Active":true,)"
              R"("MetaData":{"LastUpdatedTime":"2024-02-01T10:00:00Z"}}])");
        invoice("i1", "100");
        // The observer is registered without a name or an object and filters by prefix itself. A
        // notification without an object gets the suffix " nil", so the expected texts also check
        // whether an object was sent.
        observers.push_back(base::NotificationCenter::defaultCenter().addObserver(
            "", nullptr, [this](const base::Notification& n) {
                if (n.name.starts_with("ZKPN_")) posted.push_back(n.name + (n.object ? "" : " nil"));
            }));
    }
    void TearDown() override {
        // Drop the observers before pumping, so that notifications still pending are not added to
        // the posted list while the test is being taken down.
        observers.clear();
        zktest::pumpPending(0.05);
        WQImageCache::cleanup();
        AccessorTest::TearDown();
    }
    // Stores entities as if a server batch had arrived. The assertion ends only this helper, not
    // the calling test, so the JSON is printed to show which write failed.
    void write(ZKPDataAccessor& accessor, std::string_view json) {
        std::uint64_t count = 0;
        std::shared_ptr<ZKPError> error;
        ASSERT_TRUE(accessor.updateEntities(batch(json), base::Date(0), &count, nullptr, &error)) << json;
    }
    // Stores a company row with a logo address, so that the logo tests can see it being replaced
    // or cleared.
    void writeCompanyInfo() {
        write(*ZKPDataAccessor::accessorForV3EntityType(std::string("CompanyInfo")),
              R"([{"Id":"1","SyncToken":"0","CompanyName":"Acme","logoUrl":"old.png",)"
              R"("MetaData":{"LastUpdatedTime":"2024-02-01T10:00:00Z"}}])");
    }
    // An empty balance means nothing has been paid, so the total is used. Both amounts go into the
    // JSON unquoted and must therefore be number texts: "100" and "60" describe an invoice of 100
    // with 40 already paid.
    void invoice(const std::string& id, const std::string& total, const std::string& balance = "") {
        write(*ZKPInvoiceDA::accessor(),
              base::format(R"([{"Id":"%@","SyncToken":"0","CustomerRef":{"value":"c1"},"TotalAmt":%@,"Balance":%@,)"
                           R"("TxnDate":"2024-02-01","DocNumber":"1","MetaData":{"LastUpdatedTime":"2024-02-01T10:00:00Z"}}])",
                           id, total, balance.empty() ? total : balance));
    }
    // Reads the customer from the store again, so checks see what was saved and not an object the
    // test changed itself. Gives null when the id is unknown.
    std::shared_ptr<ZKPCustomer> customer(const std::string& id = "c1") {
        auto found = ZKPCustomerDataAccessor::accessor()->getDetailById(id);
        return found ? std::dynamic_pointer_cast<ZKPCustomer>(*found) : nullptr;
    }
    // The same read for other types: T is the model class and DA the accessor whose table is
    // searched. A missing row or a different class gives null.
    template <class T, class DA>
    std::shared_ptr<T> stored(const std::string& id) {
        auto found = DA::accessor()->getDetailById(id);
        return found ? std::dynamic_pointer_cast<T>(*found) : nullptr;
    }
    // Moving the clock alone only makes delayed work due; the pump afterwards runs it. Checks on
    // events or notifications need both steps.
    void advance(double seconds) {
        base::Clock::advance(seconds);
        zktest::pumpPending(0.05);
    }

    // Declared before the fetcher and the delegate, so virtual time is in force when they are
    // built and still there when they are destroyed.
    base::Clock::VirtualScope clock;
    std::shared_ptr<RecordingDemoFetcher> fetcher = std::make_shared<RecordingDemoFetcher>();
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
    std::vector<std::string> posted;
    // Declared after posted, because members are destroyed in reverse order and the callbacks
    // write into that vector.
    std::vector<base::ObserverToken> observers;
};

TEST_F(V3DemoDataFetcherTest, AnInvoiceEditReversesTheStoredTotalThenAppliesTheNewOne) {
    auto edited = stored<ZKPInvoice, ZKPInvoiceDA>("i1");
    ASSERT_TRUE(edited);
    ASSERT_TRUE(edited->customer());
    // Changes the loaded object only. The row still says 100, and that is the amount the fetcher
    // has to take back before it adds the new one.
    edited->setTotalAmount(dec("150"));
    fetcher->uploadNewInvoice(edited, delegate);
    // 500 - 100 = 400 at token 4, then the invoice is saved, then 400 + 150 = 550 at token 5. The
    // invoice must be saved between the two steps, since the first needs the old total and the
    // second the new one.
    EXPECT_EQ(fetcher->saves, (std::vector<std::string>{"customer 400 token 4", "ZKPInvoice", "customer 550 token 5"}));
    auto after = customer();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->openBalance(), dec("550"));
    EXPECT_EQ(after->syncToken(), "5");
    // The delegate hears of completion at 0.3 s, the data-change notifications follow at 1.0 s.
    advance(0.29);
    // At 0.29 s nothing may have been reported yet; the next step reaches 0.31 s and passes the
    // 0.3 s mark.
    EXPECT_TRUE(delegate->events.empty());
    advance(0.02);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"received ZKPInvoice", "complete"}));
    EXPECT_EQ(posted, (std::vector<std::string>{"ZKPN_DATA_TRANSFER_COMPLETE"}));
    // Brings the time to 1.01 s, just past the second delay. Three of each notice are expected,
    // the same number as the saves above.
    advance(0.7);
    EXPECT_EQ(std::count(posted.begin(), posted.end(), "ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE"), 3);
    EXPECT_EQ(std::count(posted.begin(), posted.end(), "ZKPN_DATA_RELOAD_REQUIRED"), 3);
}

TEST_F(V3DemoDataFetcherTest, ANewInvoiceClosesItsSourceEstimateOrLogsThatItHasNone) {
    write(*ZKPEstimateDA::accessor(),
          R"([{"Id":"e1","SyncToken":"0","CustomerRef":{"value":"c1"},"TotalAmt":70,"TxnStatus":"Pending",)"
          R"("TxnDate":"2024-02-01","MetaData":{"LastUpdatedTime":"2024-02-01T10:00:00Z"}}])");
    struct Case {
        bool fromEstimate;
    };
    // The order matters: the linked case closes e1, and the second case checks that an invoice
    // without a source leaves it alone.
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.fromEstimate);
        // A new capture for each case keeps the message of one case out of the check of the other.
        zktest::LogCapture log;
        auto invoice = std::make_shared<ZKPInvoice>();
        invoice->setCustomer(customer());
        invoice->setTotalAmount(dec("70"));
        if (c.fromEstimate) {
            // The linked estimate carries nothing but its id, so the status checked below must
            // have been written to the stored row.
            auto source = std::make_shared<ZKPEstimate>();
            source->setInternalId(std::string("e1"));
            invoice->linkEstimates(ZKPInvoice::EstimateList{source});
        }
        fetcher->uploadNewInvoice(invoice, delegate);
        auto estimate = stored<ZKPEstimate, ZKPEstimateDA>("e1");
        ASSERT_TRUE(estimate);
        EXPECT_EQ(estimate->status(), "Closed");  // the second case leaves it as the first left it
        const bool logged = log.text().find(ZKPV3DemoDataFetcher::kSourceEstimateMissingMessage) != std::string::npos;
        EXPECT_EQ(logged, !c.fromEstimate);
        // The saves add up over both cases, so a count that is still 1 after the second shows that
        // no estimate was saved there.
        EXPECT_EQ(std::count(fetcher->saves.begin(), fetcher->saves.end(), "ZKPEstimate"), 1);
    }
}

TEST_F(V3DemoDataFetcherTest, DeletingAReceivedPaymentRaisesTheInvoiceAndCustomerBalances) {
    // Total 100 with 60 still open, which matches the payment of 40 that is deleted below.
    invoice("i2", "100", "60");
    auto paid = stored<ZKPInvoice, ZKPInvoiceDA>("i2");
    ASSERT_TRUE(paid);
    auto payment = std::make_shared<ZKPReceivePayment>();
    payment->setInternalId(std::string("p1"));
    payment->setContact(customer());
    payment->setTotalAmount(dec("40"));
    auto line = std::make_shared<ZKPReceivePaymentInfo>(paid);
    // The line ties 40 of the payment to i2, and this amount is what goes back onto the invoice.
    line->setTxnId(std::string("i2"));
    line->setAmount(dec("40"));
    payment->addLineItem(line);
    fetcher->deleteTransaction(payment, delegate);
    // Checked before the clock moves: for a delete these notices are posted during the call and
    // without an object, unlike the delayed ones after an invoice edit.
    EXPECT_EQ(posted, (std::vector<std::string>{"ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE nil", "ZKPN_DATA_RELOAD_REQUIRED nil"}));
    auto reversed = stored<ZKPInvoice, ZKPInvoiceDA>("i2");
    ASSERT_TRUE(reversed);
    // The invoice goes from 60 to 60 + 40 = 100, and the customer from 500 to 500 + 40 = 540.
    EXPECT_EQ(reversed->balance(), dec("100"));
    EXPECT_EQ(customer()->openBalance(), dec("540"));
    advance(0.31);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"received ZKPReceivePayment", "complete"}));
}

TEST_F(V3DemoDataFetcherTest, DeletingAListEntityMarksItsNameUnlessItIsAlreadyDeleted) {
    for (bool alreadyDeleted : {false, true}) {
        SCOPED_TRACE(alreadyDeleted);
        auto acme = customer();
        ASSERT_TRUE(acme);
        // The first pass leaves "Acme (deleted)" in the table, so the name is set again to give
        // both passes the same start.
        acme->setName(std::string("Acme"));
        acme->setIsDeleted(alreadyDeleted);
        fetcher->deleteCustomer(acme, delegate);
        // The suffix is added to the passed object as well as to the row. Skipping it for an
        // entity already deleted keeps it from being added twice.
        EXPECT_EQ(acme->name(), alreadyDeleted ? "Acme" : "Acme (deleted)");
        const std::string expected = alreadyDeleted ? "Acme|1" : "Acme (deleted)|1";
        EXPECT_EQ(rows("SELECT name, deleted FROM customer_table_v3 WHERE id='c1'"), std::vector<std::string>{expected});
    }
}

TEST_F(V3DemoDataFetcherTest, TheInheritedUploadsFixUpAndSaveHereWithTheOlderNotice) {
    auto added = std::make_shared<ZKPCustomer>();
    added->setName(std::string("Bea"));
    fetcher->uploadNewCustomer(added, delegate);
    // The new customer had no id, so the fetcher must give it one before saving; the query below
    // depends on that id. The sync token starts at "0".
    ASSERT_TRUE(added->internalId());
    EXPECT_EQ(added->syncToken(), "0");
    EXPECT_EQ(rows(base::format("SELECT name FROM customer_table_v3 WHERE id='%@'", *added->internalId())),
              std::vector<std::string>{"Bea"});
    advance(0.31);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"received ZKPCustomer", "complete"}));
    // This notice has no object, while the same notice after an invoice upload carries one.
    EXPECT_EQ(posted, (std::vector<std::string>{"ZKPN_DATA_TRANSFER_COMPLETE nil"}));
    fetcher->refreshLocalCache(delegate);
    advance(0.31);
    EXPECT_EQ(delegate->events,
              (std::vector<std::string>{"received ZKPCustomer", "complete", "received nil", "complete"}))
        << "a refresh reports no data, then completion";
}

TEST_F(V3DemoDataFetcherTest, NilTellsNobody) {
    fetcher->processEntityLocally(nullptr, delegate);
    fetcher->deleteTransaction(nullptr, delegate);
    // 1.1 s is past both the 0.3 s and the 1.0 s delay, so anything scheduled for a null entity
    // would have shown up by now.
    advance(1.1);
    EXPECT_EQ(delegate->events, std::vector<std::string>{});
    EXPECT_EQ(posted, std::vector<std::string>{});
    EXPECT_EQ(fetcher->saves, std::vector<std::string>{});
}

// An attachable linked to the given cached invoices, with or without a file and a note.
std::shared_ptr<ZKPAttachable> attachable(const std::vector<std::string>& invoices, bool withFile,
                                          std::optional<std::string> note) {
    // The id is fixed at "a1", so a second upload concerns the same attachable and the queries can
    // name it.
    auto made = std::make_shared<ZKPAttachable>();
    made->setInternalId(std::string("a1"));
    if (withFile) made->setFileName(std::string("receipt.jpg"));
    // No note and an empty note are passed on as different values; the test for removing the last
    // link covers both.
    made->setNote(std::move(note));
    ZKPAttachable::Associations links;
    for (const auto& id : invoices) {
        auto link = std::make_shared<ZKPAttachableAssociation>();
        link->setLinkedEntityId(id);
        link->setLinkedEntityType(std::string("Invoice"));
        links.push_back(link);
    }
    made->setAssociations(links);
    return made;
}

TEST_F(V3DemoDataFetcherTest, AnAttachableLinkedToTwoTransactionsGivesThreeCompletionNotices) {
    invoice("i2", "20");
    fetcher->uploadUpdatedAttachable(attachable({"i1", "i2"}, true, std::nullopt), delegate);
    // The update notice is posted during the upload, before any time has passed.
    EXPECT_EQ(posted, (std::vector<std::string>{"ZKPN_ATTACHABLE_UPDATED"}));
    advance(0.31);
    // Two linked transactions give three completions for one upload, so a delegate must not take
    // the first as the end or assume there is just one.
    EXPECT_EQ(delegate->completions(), 3u);
    EXPECT_EQ(delegate->events.front(), "received ZKPAttachable");
    EXPECT_EQ(rows("SELECT id FROM attachable_table_v3"), (std::vector<std::string>{"a1"}));
}

TEST_F(V3DemoDataFetcherTest, RemovingTheLastLinkDeletesAnAttachableWithoutFileOrNote) {
    struct Case {
        std::optional<std::string> note;
        bool kept;
    };
    // An empty note counts as no note, so that attachable is deleted with its last link. "lunch"
    // is content of its own and keeps the row.
    for (const Case& c : {Case{std::nullopt, false}, Case{std::string(""), false}, Case{std::string("lunch"), true}}) {
        SCOPED_TRACE(c.note.value_or("(none)"));
        auto linked = attachable({"i1"}, false, c.note);
        // Uploaded without a delegate, because this step only prepares the row and its link.
        fetcher->uploadUpdatedAttachable(linked, nullptr);
        ASSERT_EQ(rows("SELECT id FROM attachable_table_v3"), (std::vector<std::string>{"a1"}));
        auto invoice = stored<ZKPInvoice, ZKPInvoiceDA>("i1");
        fetcher->deleteAssociationToEntity(invoice, linked, false, delegate);
        EXPECT_EQ(rows("SELECT id FROM attachable_table_v3").size(), c.kept ? 1u : 0u);
        // After the removal the association list is present but empty, so it can be dereferenced
        // without a null result.
        EXPECT_TRUE(linked->associations()->empty());
        (void)ZKPDataAccessor::accessor<ZKPAttachableDA>()->deleteOneEntity(base::Value(linked->toV3Dictionary()));
    }
}

TEST_F(V3DemoDataFetcherTest, ALogoDeleteWithoutCompanyInformationTellsNobody) {
    // Unlike in the two tests below, no company information is given to the provider, and this is
    // what keeps the delegate from being called.
    auto provider = accountingtest::FakeFinancialDataProvider::install();
    auto cache = WQImageCache::sharedInstance();
    ASSERT_TRUE(cache);
    // Puts a logo into the cache first; otherwise the check that it is gone at the end would pass
    // without any delete.
    cache->storeSyncCachedResponseForIdentifier(ZKPCompanyLogoManager::cacheKeyForCompanyLogo(),
                                                base::Data::fromString("JPEG"), 2);
    writeCompanyInfo();
    fetcher->deleteCompanyLogo(delegate);
    // The stored row loses its logo address even though the delegate is told nothing.
    EXPECT_EQ(rows("SELECT logoUrl FROM company_information_table_v3"), std::vector<std::string>{""});
    advance(0.31);
    EXPECT_TRUE(delegate->events.empty());
    EXPECT_FALSE(cache->isCachedForIdentifier(ZKPCompanyLogoManager::cacheKeyForCompanyLogo()));
}

TEST_F(V3DemoDataFetcherTest, TheLogoFileStaysInsideTheImageCacheFolder) {
    auto provider = accountingtest::FakeFinancialDataProvider::install();
    auto info = std::make_shared<ZKPCompanyInfo>();
    provider->companyInfo = info;
    auto cache = WQImageCache::sharedInstance();
    ASSERT_TRUE(cache);
    // The folder is derived from a path the cache itself returns, so the test does not depend on
    // where the cache lives.
    const std::string folder = std::filesystem::path(cache->cacheFilePathForIdentifier("")).parent_path().string();
    writeCompanyInfo();
    // "../x" tries to climb out of the folder. Just the last part of the name may be used, which
    // gives folder + "/x".
    fetcher->uploadNewCompanyLogo(base::Value(base::Data::fromString("JPEG")), "../x", delegate);
    const std::string logo = folder + "/x";
    EXPECT_EQ(ZKPV3DemoDataFetcher::logoFilePathForFileName("../x"), logo);
    ASSERT_TRUE(base::Files::exists(logo));
    EXPECT_EQ(base::Files::readFile(logo)->toString(), "JPEG");
    // This is where the file would land if the name were simply appended to the folder.
    EXPECT_FALSE(base::Files::exists(std::filesystem::path(folder).parent_path().string() + "/x"));
    EXPECT_EQ(rows("SELECT logoUrl FROM company_information_table_v3"), std::vector<std::string>{logo});
    advance(0.31);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"received ZKPCompanyInfo", "complete"}));
}

TEST_F(V3DemoDataFetcherTest, ALogoDeleteRemovesOnlyAFileInTheImageCacheFolder) {
    auto provider = accountingtest::FakeFinancialDataProvider::install();
    auto info = std::make_shared<ZKPCompanyInfo>();
    provider->companyInfo = info;
    auto cache = WQImageCache::sharedInstance();
    ASSERT_TRUE(cache);
    const std::string folder = std::filesystem::path(cache->cacheFilePathForIdentifier("")).parent_path().string();
    const std::string logo = folder + "/logo.jpg";
    // No logo was uploaded in this test, so the folder has to be made before a file can be written
    // into it.
    ASSERT_TRUE(base::Files::createDirectory(folder));
    ASSERT_TRUE(base::Files::writeAtomically(logo, base::Data::fromString("JPEG")));
    const std::string outside = zktest::testHome() + "/keep.txt";
    ASSERT_TRUE(base::Files::writeAtomically(outside, base::Data::fromString("keep")));
    // The second path begins with the cache folder's text but leaves it through "..", so comparing
    // prefixes would not be enough. The real logo comes last because its case removes the file
    // that the earlier cases expect to find.
    for (const auto& [stored, removed] : std::vector<std::pair<std::string, bool>>{
             {outside, false}, {folder + "/../keep.txt", false}, {logo, true}}) {
        SCOPED_TRACE(stored);
        info->setLogoUrl(stored);
        fetcher->deleteCompanyLogo(delegate);
        // The outside file must survive each case, including the one that does delete the logo.
        EXPECT_TRUE(base::Files::exists(outside));
        EXPECT_EQ(base::Files::exists(logo), !removed);
    }
}

// Records what the data manager passes on to its own client. Received data must not be null here,
// which holds for the invoice upload below.
class Client : public ZKPDataManagerDelegate {
public:
    std::vector<std::string> events;
    bool dataTransferCanStart() override { return true; }
    void dataReceived(const std::shared_ptr<base::Object>& data) override { events.push_back("received " + data->className()); }
    void dataTransferComplete() override { events.push_back("complete"); }
    void dataTransferFailed(const std::optional<base::Error>&, bool) override { events.push_back("failed"); }
};

TEST_F(V3DemoDataFetcherTest, TheDataManagerAnswersTheDemoCompanyWithV3ServicesThroughIt) {
    // Reachability, login status, demo mode and the V3 setting are put in place before the manager
    // is asked, so that its choice of fetcher is made under these conditions.
    auto reachability = std::make_shared<sys::ScriptableReachabilityBackend>();
    reachability->setFlags("0.0.0.0", sys::kReachabilityReachable);
    sys::Reachability::setBackend(reachability);
    auto context = ZKPAppContext::sharedInstance();
    context->setLoginStatus(1);
    context->setIsRunningDemo(true);
    ZKPAppConfig::sharedInstance()->setDefaultCDMVersion(std::string("V3"));
    auto manager = ZKPDataManager::sharedInstance();
    auto client = std::make_shared<Client>();
    EXPECT_TRUE(std::dynamic_pointer_cast<ZKPV3DemoDataFetcher>(manager->getDataFetcherForDelegate(client)));

    auto invoice = stored<ZKPInvoice, ZKPInvoiceDA>("i1");
    ASSERT_TRUE(invoice);
    // The total is unchanged, so the customer goes 500 - 100 + 100 = 500, but the two saves still
    // raise the token from 3 to 5.
    manager->uploadNewInvoice(invoice, client);
    EXPECT_EQ(customer()->openBalance(), dec("500")) << "the stored total is reversed, then applied again";
    EXPECT_EQ(customer()->syncToken(), "5");
    advance(0.31);
    EXPECT_EQ(client->events, (std::vector<std::string>{"received ZKPInvoice", "complete"}));

    // These objects are shared by the whole process, so they are reset here; otherwise the V3
    // setting and the scripted network would reach later tests.
    ZKPDataManager::cleanup();
    ZKPAppConfig::cleanup();
    sys::Reachability::setBackend(nullptr);
}

}  // namespace
