/*
 * Tests ZKPDataManager from both sides: clients call its forwarding methods, and tests then play
 * the fetcher by calling its fetcher callbacks. A factory installed in SetUp hands the manager
 * FakeFetcher objects, which record what they are asked in gCalls instead of using the network.
 * Client callbacks and timer changes go through the main queue, so tests pump it before they look
 * at the outcome. Further fixtures run the refresh timer on a virtual clock and the cache handling
 * over a real database file. Much of the state is shared by the process, so SetUp and TearDown
 * must install and undo it in order.
 */
#include "data_provider/ZKPDataManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "app/ZKPAppContext.h"
#include "base/Bundle.h"
#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/NotificationCenter.h"
#include "base/Operation.h"
#include "CacheTestSupport.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "data_provider/data_accessor/ZKPDataAccessor.h"
#include "data_provider/data_accessor/ZKPLocalDBProperties.h"
#include "error_handling/ZKPError.h"
#include "net/ZKPRESTService.h"
#include "support/RunLoopPump.h"
#include "sys/Reachability.h"
#include "sys/ScriptableReachabilityBackend.h"
#include "ui/Application.h"
#include "utilities/ZKPForegroundAppTimer.h"
#include "utilities/ZKPUtilities.h"

namespace {

// What the fake fetchers were asked, in order.
struct Call {
    // The name the fake was made under, which tells the tests which fetcher the manager chose.
    std::string fetcherClass;
    std::string operation;
    // The arguments as one array in the order of the method's parameters, without the delegate.
    base::Value arguments;
    // A strong reference: the recorded delegate stays alive until gCalls is cleared.
    std::shared_ptr<ZKPDataFetcherDelegate> delegate;
};
// Global because the manager makes the fetchers itself, so a test has no object of its own to ask
// what was called.
std::vector<Call> gCalls;
// Weak, so that the list does not keep a fetcher alive after the manager has let go of it. Entries
// from earlier tests stay in it, so tests use only the last one.
std::vector<std::weak_ptr<ZKPDataFetcherProtocol>> gMade;

using Entity = ZKPDataFetcherProtocol::Entity;
using Text = ZKPDataFetcherProtocol::Text;
// A null entity becomes an empty value. The recorded arguments can then be compared with an
// expected list that has an empty value in the same place.
base::Value v(const Entity& e) { return e ? base::Value(e) : base::Value(); }
// Does the same for a missing text. The short form of feedback, for example, is recorded with two
// empty values at the end.
base::Value v(const Text& t) { return t ? base::Value(*t) : base::Value(); }
// Builds the array form used on both sides of a comparison: rec() stores its arguments through it,
// and the expected lists in the tests are made with it. An empty list gives an empty array, not an
// empty value.
base::Value args(std::initializer_list<base::Value> values) { return base::Value(base::Array(values)); }

// Answers every request by recording it; installed through the data manager's fetcher factory under the
// real fetchers' names.
class FakeFetcher : public ZKPDataFetcherProtocol {
public:
    using D = const Delegate&;
    explicit FakeFetcher(std::string name) : name_(std::move(name)) {}
    std::string className() const override { return name_; }
    const std::string& uniqueId() const override { return id_; }
    bool isRefresher() const override { return refresher_; }
    void setRefresher(bool refresher) override { refresher_ = refresher; }

    // The single place where calls are recorded. The overrides below pass their own method name as
    // text, so the tests can compare it with the operation they expect.
    void rec(std::string op, D d, std::initializer_list<base::Value> a = {}) {
        gCalls.push_back({name_, std::move(op), args(a), d});
    }

    // A refresh marks itself, as the real fetchers do.
    void refreshLocalCache(D d) override {
        setRefresher(true);
        rec("refreshLocalCache", d);
    }
    void getAllData(D d) override { rec("getAllData", d); }
    void fetchNonTransactionFTUData(D d) override { rec("fetchNonTransactionFTUData", d); }
    void fetchTransactionFTUData(D d) override { rec("fetchTransactionFTUData", d); }
    void fetchEstimatesForCustomers(const base::Value& x, D d) override { rec("fetchEstimatesForCustomers", d, {x}); }
    void fetchPaidInvoices(D d) override { rec("fetchPaidInvoices", d); }
    void fetchPaidInvoicesForCustomers(const base::Value& x, D d) override { rec("fetchPaidInvoicesForCustomers", d, {x}); }
    void fetchSalesReceiptsForCustomers(const base::Value& x, D d) override { rec("fetchSalesReceiptsForCustomers", d, {x}); }
    void fetchReceivePaymentsForCustomers(const base::Value& x, D d) override { rec("fetchReceivePaymentsForCustomers", d, {x}); }
    void fetchInvoicesForPayment(const Entity& e, D d) override { rec("fetchInvoicesForPayment", d, {v(e)}); }
    void fetchBillsForPayment(const Entity& e, D d) override { rec("fetchBillsForPayment", d, {v(e)}); }
    void fetchEntityDetails(const Entity& e, bool deps, D d) override { rec("fetchEntityDetails", d, {v(e), deps}); }
    void fetchGeolocationWithAddress(const Entity& e, D d) override { rec("fetchGeolocationWithAddress", d, {v(e)}); }
    void fetchGeolocationsForAddresses(const base::Value& x, D d) override { rec("fetchGeolocationsForAddresses", d, {x}); }
    void submitFeedbackWithComments(const Text& c, const Text& p, const Text& m, bool ok, std::int64_t r,
                                    const Text& start, const Text& partner, D d) override {
        // The order follows the parameters, flag before rating. The expected lists in the tests
        // depend on it.
        rec("submitFeedbackWithComments", d, {v(c), v(p), v(m), ok, r, v(start), v(partner)});
    }
    void submitNetPromoterSurveyWithScore(std::int64_t s, const Text& c, const Text& p, const Text& m, bool ok,
                                          D d) override {
        rec("submitNetPromoterSurveyWithScore", d, {s, v(c), v(p), v(m), ok});
    }
    void submitNetPromoterSurveyWithScoreCompanyStartDate(std::int64_t s, const Text& c, const Text& p, const Text& m,
                                                          bool ok, const Text& start, const Text& partner, D d) override {
        rec("submitNetPromoterSurveyWithScoreCompanyStartDate", d, {s, v(c), v(p), v(m), ok, v(start), v(partner)});
    }
    void submitNetPromoterSurveyOptOutWithDelegate(D d) override { rec("submitNetPromoterSurveyOptOutWithDelegate", d); }
    void submitNetPromoterSurveyEligibilityOperationWithDelegate(D d) override {
        rec("submitNetPromoterSurveyEligibilityOperationWithDelegate", d);
    }
    void fetchMerchantReceipt(const Entity& e, D d) override { rec("fetchMerchantReceipt", d, {v(e)}); }
    void uploadNewInvoice(const Entity& e, D d) override { rec("uploadNewInvoice", d, {v(e)}); }
    void uploadNewSalesReceipt(const Entity& e, D d) override { rec("uploadNewSalesReceipt", d, {v(e)}); }
    void uploadNewSalesReceiptWithPayment(const Entity& e, const Entity& p, D d) override {
        rec("uploadNewSalesReceiptWithPayment", d, {v(e), v(p)});
    }
    void uploadNewEstimate(const Entity& e, D d) override { rec("uploadNewEstimate", d, {v(e)}); }
    void uploadTransaction(const Entity& e, const Entity& c, const base::Value& sig, D d) override {
        rec("uploadTransaction", d, {v(e), v(c), sig});
    }
    void uploadNewReceivePayment(const Entity& e, D d) override { rec("uploadNewReceivePayment", d, {v(e)}); }
    void uploadNewPurchase(const Entity& e, D d) override { rec("uploadNewPurchase", d, {v(e)}); }
    void uploadUpdatedPurchase(const Entity& e, D d) override { rec("uploadUpdatedPurchase", d, {v(e)}); }
    void deleteTransaction(const Entity& e, D d) override { rec("deleteTransaction", d, {v(e)}); }
    void voidMASTransaction(const Entity& e, D d) override { rec("voidMASTransaction", d, {v(e)}); }
    void uploadNewChargeSignature(const base::Value& sig, const std::string& id, D d) override {
        rec("uploadNewChargeSignature", d, {sig, id});
    }
    void generateDocument(const Entity& e, D d) override { rec("generateDocument", d, {v(e)}); }
    void generateDocumentZKDT(const Entity& e, D d) override { rec("generateDocumentZKDT", d, {v(e)}); }
    void emailTransaction(const Entity& e, const std::string& subject, const std::string& message, D d) override {
        rec("emailTransaction", d, {v(e), subject, message});
    }
    void uploadNewCustomer(const Entity& e, D d) override { rec("uploadNewCustomer", d, {v(e)}); }
    void uploadUpdatedCustomer(const Entity& e, D d) override { rec("uploadUpdatedCustomer", d, {v(e)}); }
    void deleteCustomer(const Entity& e, D d) override { rec("deleteCustomer", d, {v(e)}); }
    void uploadNewItem(const Entity& e, D d) override { rec("uploadNewItem", d, {v(e)}); }
    void uploadUpdatedItem(const Entity& e, D d) override { rec("uploadUpdatedItem", d, {v(e)}); }
    void deleteItem(const Entity& e, D d) override { rec("deleteItem", d, {v(e)}); }
    void uploadNewVendor(const Entity& e, D d) override { rec("uploadNewVendor", d, {v(e)}); }
    void uploadUpdatedVendor(const Entity& e, D d) override { rec("uploadUpdatedVendor", d, {v(e)}); }
    void deleteVendor(const Entity& e, D d) override { rec("deleteVendor", d, {v(e)}); }
    void uploadNewAccount(const Entity& e, D d) override { rec("uploadNewAccount", d, {v(e)}); }
    void uploadUpdatedAccount(const Entity& e, D d) override { rec("uploadUpdatedAccount", d, {v(e)}); }
    void uploadNewDepartment(const Entity& e, D d) override { rec("uploadNewDepartment", d, {v(e)}); }
    void uploadUpdatedDepartment(const Entity& e, D d) override { rec("uploadUpdatedDepartment", d, {v(e)}); }
    void uploadNewClass(const Entity& e, D d) override { rec("uploadNewClass", d, {v(e)}); }
    void uploadUpdatedClass(const Entity& e, D d) override { rec("uploadUpdatedClass", d, {v(e)}); }
    void uploadNewNote(const Entity& e, D d) override { rec("uploadNewNote", d, {v(e)}); }
    void uploadUpdatedNote(const Entity& e, D d) override { rec("uploadUpdatedNote", d, {v(e)}); }
    void deleteNote(const Entity& e, D d) override { rec("deleteNote", d, {v(e)}); }
    void uploadNewAttachable(const Entity& e, D d) override { rec("uploadNewAttachable", d, {v(e)}); }
    void uploadUpdatedAttachable(const Entity& e, D d) override { rec("uploadUpdatedAttachable", d, {v(e)}); }
    void deleteAttachable(const Entity& e, D d) override { rec("deleteAttachable", d, {v(e)}); }
    void deleteAssociationToEntity(const Entity& e, const Entity& a, bool maybeDelete, D d) override {
        rec("deleteAssociationToEntity", d, {v(e), v(a), maybeDelete});
    }
    void fetchTemporaryDownloadUrisForAttachablesWithIds(const base::Value& x, D d) override {
        rec("fetchTemporaryDownloadUrisForAttachablesWithIds", d, {x});
    }
    void uploadUpdatedCompanyPreferences(const Entity& e, D d) override { rec("uploadUpdatedCompanyPreferences", d, {v(e)}); }
    void uploadUpdatedCompanyInfo(const Entity& e, D d) override { rec("uploadUpdatedCompanyInfo", d, {v(e)}); }
    void uploadNewCompanyLogo(const base::Value& data, const std::string& name, D d) override {
        rec("uploadNewCompanyLogo", d, {data, name});
    }
    void deleteCompanyLogo(D d) override { rec("deleteCompanyLogo", d); }
    void fetchCompanyLogoUrl(D d) override { rec("fetchCompanyLogoUrl", d); }
    std::shared_ptr<base::Operation> fetchRegisterForAccount(const Entity& e, D d) override {
        rec("fetchRegisterForAccount", d, {v(e)});
        // A new operation for each call, kept in the field so that a test can check that the
        // manager returns this very object to its caller.
        registerRequest = std::make_shared<base::Operation>();
        return registerRequest;
    }
    std::shared_ptr<base::Operation> registerRequest;
    void fetchFinancialReport(const Entity& e, D d) override { rec("fetchFinancialReport", d, {v(e)}); }
    void uploadEntities(const base::Value& x, D d, bool refresh) override { rec("uploadEntities", d, {x, refresh}); }

private:
    std::string name_;
    // Generated for each fake, so two fetchers made under the same name still have different ids.
    std::string id_ = ZKPUtilities::generateUniqueToken();
    bool refresher_ = false;
};

// The fetcher names the data manager chooses from; the factory answers them only.
ZKPDataManager::Fetcher makeFake(std::string_view name) {
    // Knows the five names the manager picks from. Any other name gets null, which lets the
    // manager go on to the class registry; the test of the registered fetcher relies on that.
    for (std::string_view known :
         {"ZKPV3DataFetcher", "ZKPV3DemoDataFetcher", "ZKPDemoDataFetcher", "ZKPDataFetcher", "ZKPTabletDataFetcher"})
        if (name == known) {
            auto fetcher = std::make_shared<FakeFetcher>(std::string(name));
            // Remembers the fetcher so that a test can later take its part, for example to report
            // that a refresh has ended.
            gMade.push_back(fetcher);
            return fetcher;
        }
    return nullptr;
}

// An entity of a given class name (unregistered, so the class test reads its name).
class Named : public base::Object {
public:
    // Takes the class name as text. The manager's checks can thus be given any class, such as
    // ZKPInvoice or ZKPPurchase, without building the model object.
    explicit Named(std::string name) : name_(std::move(name)) {}
    std::string className() const override { return name_; }

private:
    std::string name_;
};

// Records the callbacks a client of the manager receives, as short words in the order they arrive.
class Client : public ZKPDataManagerDelegate {
public:
    bool canStart = true;
    // This flag and the next are what the client answers when asked whether it implements an
    // optional callback. Both start as false, so a plain client gets only the basic ones.
    bool withFailedWithError = false;
    bool withConflicts = false;
    std::vector<std::string> events;
    // Filled by dataTransferFailed, while failureInfo is filled by dataTransferFailedWithError.
    // Which of them has a value shows which callback was used.
    std::optional<base::Error> failure;
    std::optional<base::Dictionary> failureInfo;

    bool dataTransferCanStart() override {
        // Recorded before the answer is returned, so a refusal leaves this event as well.
        events.push_back("canStart");
        return canStart;
    }
    void dataReceived(const std::shared_ptr<base::Object>&) override { events.push_back("received"); }
    void dataTransferComplete() override { events.push_back("complete"); }
    void dataTransferFailed(const std::optional<base::Error>& error, bool cancelled) override {
        events.push_back(cancelled ? "failed-cancelled" : "failed");
        failure = error;
    }
    bool implementsDataTransferHadConflicts() const override { return withConflicts; }
    void dataTransferHadConflicts(const std::shared_ptr<base::Object>&) override { events.push_back("conflicts"); }
    bool implementsDataTransferFailedWithError() const override { return withFailedWithError; }
    void dataTransferFailedWithError(const base::Dictionary& info) override {
        events.push_back("failedWithError");
        failureInfo = info;
    }
};

// Gives each test a manager with a signed-in, online, non-demo V3 setup. With these settings an
// ordinary request goes to ZKPV3DataFetcher, and the guards of the refresh timer let a tick
// through.
class ZKPDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls.clear();
        reachability = std::make_shared<sys::ScriptableReachabilityBackend>();
        reachability->setFlags("0.0.0.0", sys::kReachabilityReachable);
        sys::Reachability::setBackend(reachability);
        // Drops the context left by an earlier test before the login status is set on a new one.
        ZKPAppContext::cleanup();
        // Status 1 passes the refresh guard; the guard test uses 2 for signed out.
        ZKPAppContext::sharedInstance()->setLoginStatus(1);
        setV3(true);
        // Installed before any test can start a transfer, so that no real fetcher is made by name.
        ZKPDataManager::setFetcherFactory(makeFake);
        manager = ZKPDataManager::sharedInstance();
    }
    void TearDown() override {
        // Runs what is still queued while the manager and the context exist. After the cleanup
        // below, such a block would meet objects that have been torn down.
        zktest::pumpPending();
        ZKPDataManager::cleanup();
        // The factory belongs to the class and not to the instance, so cleaning up the manager is
        // not relied on to remove it.
        ZKPDataManager::setFetcherFactory(nullptr);
        ZKPRESTService::cleanup();
        ZKPAppContext::cleanup();
        ZKPAppConfig::cleanup();
        sys::Reachability::setBackend(nullptr);
    }
    static void setV3(bool v3) { ZKPAppConfig::sharedInstance()->setDefaultCDMVersion(std::string(v3 ? "V3" : "V2")); }
    // Registers the client with the manager and returns the fetcher made for it, so that a test
    // can make the fetcher's callbacks itself. The result is null if the manager made something
    // other than a fake.
    std::shared_ptr<FakeFetcher> start(const std::shared_ptr<Client>& client) {
        return std::dynamic_pointer_cast<FakeFetcher>(manager->getDataFetcherForDelegate(client));
    }

    std::shared_ptr<sys::ScriptableReachabilityBackend> reachability;
    std::shared_ptr<ZKPDataManager> manager;
};

TEST_F(ZKPDataManagerTest, InstallsItselfAsTheSharedInterface) {
    // The cast brings both pointers to the interface type before they are compared.
    EXPECT_EQ(ZKPDataManagerInterface::shared(), std::static_pointer_cast<ZKPDataManagerInterface>(manager));
}

// The table gives the order of the rules. Demo mode comes first and depends only on V3 or V2, even
// for geocoding. Otherwise V3 gets its own fetcher except for geocoding, which uses the V2
// fetchers. Among those, the tablet setting picks ZKPTabletDataFetcher over ZKPDataFetcher.
TEST_F(ZKPDataManagerTest, ChoosesTheFetcherByDemoDataServicesAndRequest) {
    struct Case {
        bool demo, v3, tablet, geocoding;
        std::string expected;
    };
    for (const Case& c : {Case{true, true, false, true, "ZKPV3DemoDataFetcher"},
                          Case{true, true, false, false, "ZKPV3DemoDataFetcher"},
                          Case{true, false, false, true, "ZKPDemoDataFetcher"},
                          Case{false, true, false, true, "ZKPDataFetcher"},
                          Case{false, true, true, true, "ZKPTabletDataFetcher"},
                          Case{false, true, false, false, "ZKPV3DataFetcher"},
                          Case{false, false, false, false, "ZKPDataFetcher"},
                          Case{false, false, true, false, "ZKPTabletDataFetcher"}}) {
        SCOPED_TRACE(c.expected + (c.geocoding ? " geocoding" : "") + (c.demo ? " demo" : ""));
        gCalls.clear();
        // All three settings are written for each row because they live in shared objects and
        // would otherwise carry over from the row before.
        ZKPAppContext::sharedInstance()->setIsRunningDemo(c.demo);
        setV3(c.v3);
        manager->setUseTabletDataFetcher(c.tablet);
        // One geocoding call and one ordinary call stand for the two kinds of request. Null
        // arguments are enough, since only the choice of fetcher is looked at.
        if (c.geocoding)
            manager->fetchGeolocationWithAddress(nullptr, nullptr);
        else
            manager->getAllData(nullptr);
        ASSERT_EQ(gCalls.size(), 1u);
        EXPECT_EQ(gCalls[0].fetcherClass, c.expected);
    }
}

// Runs one table row per forwarding method and checks five things: one call was made, on the V3
// fetcher, under the same name, with the same arguments, and with the manager as delegate. A new
// forwarding method needs a row here and a recording override in FakeFetcher.
TEST_F(ZKPDataManagerTest, EachForwarderReachesANewFetcherWithItsArgumentsAndTheManagerAsDelegate) {
    auto client = std::make_shared<Client>();
    // Any object stands for an entity.
    const Entity e = std::make_shared<Named>("Entity");
    // A second, different object, so that two entity arguments passed in the wrong order show up
    // in the comparison.
    const Entity f = std::make_shared<Named>("Other");
    const base::Value ids(base::Array{base::Value("1"), base::Value("2")});
    const base::Value data(base::Data::fromString("JPEG"));
    using M = ZKPDataManager;
    struct Case {
        std::string operation;
        std::function<void(M&)> call;
        base::Value arguments;
    };
    const std::vector<Case> cases = {
        {"getAllData", [&](M& m) { m.getAllData(client); }, args({})},
        {"fetchNonTransactionFTUData", [&](M& m) { m.fetchNonTransactionFTUData(client); }, args({})},
        {"fetchTransactionFTUData", [&](M& m) { m.fetchTransactionFTUData(client); }, args({})},
        {"fetchEstimatesForCustomers", [&](M& m) { m.fetchEstimatesForCustomers(ids, client); }, args({ids})},
        {"fetchPaidInvoices", [&](M& m) { m.fetchPaidInvoices(client); }, args({})},
        {"fetchPaidInvoicesForCustomers", [&](M& m) { m.fetchPaidInvoicesForCustomers(ids, client); }, args({ids})},
        {"fetchSalesReceiptsForCustomers", [&](M& m) { m.fetchSalesReceiptsForCustomers(ids, client); }, args({ids})},
        {"fetchReceivePaymentsForCustomers", [&](M& m) { m.fetchReceivePaymentsForCustomers(ids, client); }, args({ids})},
        {"fetchInvoicesForPayment", [&](M& m) { m.fetchInvoicesForPayment(e, client); }, args({e})},
        {"fetchBillsForPayment", [&](M& m) { m.fetchBillsForPayment(e, client); }, args({e})},
        {"fetchEntityDetails", [&](M& m) { m.fetchEntityDetails(e, true, client); }, args({e, true})},
        {"uploadNewInvoice", [&](M& m) { m.uploadNewInvoice(e, client); }, args({e})},
        {"uploadNewSalesReceipt", [&](M& m) { m.uploadNewSalesReceipt(e, client); }, args({e})},
        {"uploadNewEstimate", [&](M& m) { m.uploadNewEstimate(e, client); }, args({e})},
        {"uploadNewReceivePayment", [&](M& m) { m.uploadNewReceivePayment(e, client); }, args({e})},
        {"uploadNewItem", [&](M& m) { m.uploadNewItem(e, client); }, args({e})},
        {"uploadUpdatedItem", [&](M& m) { m.uploadUpdatedItem(e, client); }, args({e})},
        {"uploadNewCustomer", [&](M& m) { m.uploadNewCustomer(e, client); }, args({e})},
        {"uploadUpdatedCustomer", [&](M& m) { m.uploadUpdatedCustomer(e, client); }, args({e})},
        {"deleteItem", [&](M& m) { m.deleteItem(e, client); }, args({e})},
        {"deleteCustomer", [&](M& m) { m.deleteCustomer(e, client); }, args({e})},
        {"uploadNewNote", [&](M& m) { m.uploadNewNote(e, client); }, args({e})},
        {"uploadUpdatedNote", [&](M& m) { m.uploadUpdatedNote(e, client); }, args({e})},
        {"deleteNote", [&](M& m) { m.deleteNote(e, client); }, args({e})},
        {"uploadNewAttachable", [&](M& m) { m.uploadNewAttachable(e, client); }, args({e})},
        {"uploadUpdatedAttachable", [&](M& m) { m.uploadUpdatedAttachable(e, client); }, args({e})},
        {"deleteAttachable", [&](M& m) { m.deleteAttachable(e, client); }, args({e})},
        {"deleteAssociationToEntity", [&](M& m) { m.deleteAssociationToEntity(e, f, true, client); }, args({e, f, true})},
        {"fetchTemporaryDownloadUrisForAttachablesWithIds",
         [&](M& m) { m.fetchTemporaryDownloadUrisForAttachablesWithIds(ids, client); }, args({ids})},
        {"uploadUpdatedCompanyPreferences", [&](M& m) { m.uploadUpdatedCompanyPreferences(e, client); }, args({e})},
        {"uploadUpdatedCompanyInfo", [&](M& m) { m.uploadUpdatedCompanyInfo(e, client); }, args({e})},
        {"uploadNewCompanyLogo", [&](M& m) { m.uploadNewCompanyLogo(data, "logo.jpg", client); }, args({data, "logo.jpg"})},
        {"deleteCompanyLogo", [&](M& m) { m.deleteCompanyLogo(client); }, args({})},
        {"fetchCompanyLogoUrl", [&](M& m) { m.fetchCompanyLogoUrl(client); }, args({})},
        {"fetchRegisterForAccount",
         [&](M& m) {
             const auto request = m.fetchRegisterForAccount(e, client);
             ASSERT_TRUE(request) << "the fetcher's request is passed on";
             ASSERT_FALSE(gMade.empty());
             // The last fetcher made is the one for this call. The operation returned to the
             // caller must be the object it created, not a copy or a substitute.
             EXPECT_EQ(request, std::dynamic_pointer_cast<FakeFetcher>(gMade.back().lock())->registerRequest);
         },
         args({e})},
        {"emailTransaction", [&](M& m) { m.emailTransaction(e, "S", "M", client); }, args({e, "S", "M"})},
        {"fetchFinancialReport", [&](M& m) { m.fetchFinancialReport(e, client); }, args({e})},
        {"uploadNewVendor", [&](M& m) { m.uploadNewVendor(e, client); }, args({e})},
        {"uploadUpdatedVendor", [&](M& m) { m.uploadUpdatedVendor(e, client); }, args({e})},
        {"deleteVendor", [&](M& m) { m.deleteVendor(e, client); }, args({e})},
        {"uploadNewAccount", [&](M& m) { m.uploadNewAccount(e, client); }, args({e})},
        {"uploadUpdatedAccount", [&](M& m) { m.uploadUpdatedAccount(e, client); }, args({e})},
        {"uploadNewPurchase", [&](M& m) { m.uploadNewPurchase(e, client); }, args({e})},
        {"uploadUpdatedPurchase", [&](M& m) { m.uploadUpdatedPurchase(e, client); }, args({e})},
        {"uploadNewDepartment", [&](M& m) { m.uploadNewDepartment(e, client); }, args({e})},
        {"uploadUpdatedDepartment", [&](M& m) { m.uploadUpdatedDepartment(e, client); }, args({e})},
        {"uploadNewClass", [&](M& m) { m.uploadNewClass(e, client); }, args({e})},
        {"uploadUpdatedClass", [&](M& m) { m.uploadUpdatedClass(e, client); }, args({e})},
        {"generateDocumentZKDT", [&](M& m) { m.generateDocumentZKDT(e, client); }, args({e})},
        {"generateDocument", [&](M& m) { m.generateDocument(e, client); }, args({e})},
        {"deleteTransaction", [&](M& m) { m.deleteTransaction(e, client); }, args({e})},
        {"uploadEntities", [&](M& m) { m.uploadEntities(ids, client, true); }, args({ids, true})},
        {"uploadTransaction", [&](M& m) { m.uploadTransaction(e, f, data, client); }, args({e, f, data})},
        {"voidMASTransaction", [&](M& m) { m.voidMASTransaction(e, client); }, args({e})},
        // Forwarded like the others, where the bare form started nothing.
        {"refreshLocalCache", [&](M& m) { m.refreshLocalCache(client); }, args({})},
    };
    // Pins the size of the table, so that a row lost or added by accident fails the test.
    ASSERT_EQ(cases.size(), 55u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        gCalls.clear();
        // The fakes do not report an end, so registrations pile up from row to row. The check is
        // therefore one more than before and not a fixed number.
        const auto before = manager->registeredTransferCount();
        c.call(*manager);
        ASSERT_EQ(gCalls.size(), 1u);
        EXPECT_EQ(gCalls[0].fetcherClass, "ZKPV3DataFetcher");
        EXPECT_EQ(gCalls[0].operation, c.operation);
        EXPECT_EQ(gCalls[0].arguments, c.arguments);
        // The fetcher reports to the manager and not to the client, which lets the manager decide
        // what reaches the client. The cast gives the address as seen through the delegate type,
        // the type that was recorded.
        EXPECT_EQ(gCalls[0].delegate.get(), static_cast<ZKPDataFetcherDelegate*>(manager.get()));
        EXPECT_EQ(manager->registeredTransferCount(), before + 1);
    }
}

// Covers calls whose fetcher, operation or arguments differ from the plain forwarding pattern.
// Feedback, survey and geocoding go to ZKPDataFetcher although V3 is set; uploads of a general
// transaction are sent on by class; three merchant calls start nothing.
TEST_F(ZKPDataManagerTest, TheOperationsOfTheirOwnShape) {
    auto client = std::make_shared<Client>();
    const Text c = "Nice", p = "555", m = "a@b.c", start = "2020-01-01", partner = "P";
    using M = ZKPDataManager;
    struct Case {
        std::string name;
        std::function<void(M&)> call;
        // An empty operation marks a call that must not reach a fetcher.
        std::string fetcherClass, operation;
        base::Value arguments;
    };
    // The manager tells the sale types apart by class name, so a Named object with the right name
    // is enough to steer the choice.
    auto sale = [](const char* cls) { return std::static_pointer_cast<base::Object>(std::make_shared<Named>(cls)); };
    const auto estimate = sale("ZKPEstimate"), invoice = sale("ZKPInvoice"), receipt = sale("ZKPSalesReceipt"),
               payment = sale("ZKPReceivePayment"), purchase = sale("ZKPPurchase");
    // Pairs of rows show where two entry points meet in one operation: short feedback becomes the
    // long form with two empty values, and the V2 endpoint variants of the survey and the opt-out
    // record the same operation as the plain ones.
    const std::vector<Case> cases = {
        {"geocoding", [&](M& x) { x.fetchGeolocationWithAddress(estimate, client); }, "ZKPDataFetcher",
         "fetchGeolocationWithAddress", args({estimate})},
        {"geocodings", [&](M& x) { x.fetchGeolocationsForAddresses(args({"a"}), client); }, "ZKPDataFetcher",
         "fetchGeolocationsForAddresses", args({args({"a"})})},
        {"feedback", [&](M& x) { x.submitFeedbackWithComments(c, p, m, true, 4, start, partner, client); },
         "ZKPDataFetcher", "submitFeedbackWithComments", args({*c, *p, *m, true, 4, *start, *partner})},
        {"short feedback", [&](M& x) { x.submitFeedbackWithComments(c, p, m, false, 2, client); }, "ZKPDataFetcher",
         "submitFeedbackWithComments", args({*c, *p, *m, false, 2, {}, {}})},
        {"survey", [&](M& x) { x.submitNetPromoterSurveyWithScore(9, c, p, m, true, client); }, "ZKPDataFetcher",
         "submitNetPromoterSurveyWithScore", args({9, *c, *p, *m, true})},
        {"survey v2", [&](M& x) { x.submitNetPromoterSurveyWithScoreV2Endpoint(8, c, p, m, false, client); },
         "ZKPDataFetcher", "submitNetPromoterSurveyWithScore", args({8, *c, *p, *m, false})},
        {"survey with start", [&](M& x) { x.submitNetPromoterSurveyWithScore(7, c, p, m, true, start, partner, client); },
         "ZKPDataFetcher", "submitNetPromoterSurveyWithScoreCompanyStartDate",
         args({7, *c, *p, *m, true, *start, *partner})},
        {"opt out", [&](M& x) { x.submitNetPromoterSurveyOptOutWithDelegate(client); }, "ZKPDataFetcher",
         "submitNetPromoterSurveyOptOutWithDelegate", args({})},
        {"opt out v2", [&](M& x) { x.submitNetPromoterSurveyOptOutWithDelegateV2Endpoint(client); }, "ZKPDataFetcher",
         "submitNetPromoterSurveyOptOutWithDelegate", args({})},
        {"eligibility", [&](M& x) { x.submitNetPromoterSurveyEligibilityOperationWithDelegate(client); },
         "ZKPDataFetcher", "submitNetPromoterSurveyEligibilityOperationWithDelegate", args({})},
        {"sale estimate", [&](M& x) { x.uploadNewSalesTransaction(estimate, client); }, "ZKPV3DataFetcher",
         "uploadNewEstimate", args({estimate})},
        {"sale invoice", [&](M& x) { x.uploadNewSalesTransaction(invoice, client); }, "ZKPV3DataFetcher",
         "uploadNewInvoice", args({invoice})},
        {"sale receipt", [&](M& x) { x.uploadNewSalesTransaction(receipt, client); }, "ZKPV3DataFetcher",
         "uploadNewSalesReceipt", args({receipt})},
        {"payment", [&](M& x) { x.uploadNewTransaction(payment, client); }, "ZKPV3DataFetcher",
         "uploadNewReceivePayment", args({payment})},
        {"purchase", [&](M& x) { x.uploadNewTransaction(purchase, client); }, "ZKPV3DataFetcher", "uploadNewPurchase",
         args({purchase})},
        {"transaction invoice", [&](M& x) { x.uploadNewTransaction(invoice, client); }, "ZKPV3DataFetcher",
         "uploadNewInvoice", args({invoice})},
        {"merchant receipt", [&](M& x) { x.fetchMerchantReceipt(receipt, client); }, "", "", {}},
        {"receipt with payment", [&](M& x) { x.uploadNewSalesReceiptWithPayment(receipt, payment, client); }, "", "", {}},
        {"charge signature", [&](M& x) { x.uploadNewChargeSignature(base::Value("sig"), "42", client); }, "", "", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        gCalls.clear();
        const auto before = manager->registeredTransferCount();
        k.call(*manager);
        // These calls must leave no trace: nothing recorded and no transfer registered, so the
        // client would wait in vain for an end.
        if (k.operation.empty()) {
            EXPECT_TRUE(gCalls.empty());
            EXPECT_EQ(manager->registeredTransferCount(), before);
            continue;
        }
        ASSERT_EQ(gCalls.size(), 1u);
        EXPECT_EQ(gCalls[0].fetcherClass, k.fetcherClass);
        EXPECT_EQ(gCalls[0].operation, k.operation);
        EXPECT_EQ(gCalls[0].arguments, k.arguments);
        EXPECT_EQ(gCalls[0].delegate.get(), static_cast<ZKPDataFetcherDelegate*>(manager.get()));
        EXPECT_EQ(manager->registeredTransferCount(), before + 1);
    }
}

// uploadNewTransaction accepts a purchase, but uploadNewSalesTransaction takes only the sales
// classes and throws for others, naming the class in its message.
TEST_F(ZKPDataManagerTest, ASalesUploadOfAnotherClassIsACallerError) {
    gCalls.clear();
    try {
        manager->uploadNewSalesTransaction(std::make_shared<Named>("ZKPPurchase"), nullptr);
        // Reached only when nothing was thrown; without it the test would pass silently in that
        // case.
        FAIL() << "no failure";
    } catch (const base::InternalInconsistency& failure) {
        EXPECT_STREQ(failure.what(), "Invalid class (ZKPPurchase) passed as transaction to uploadNewSalesTransaction.");
    }
    EXPECT_TRUE(gCalls.empty());
    // The exception leaves no half-started transfer behind.
    EXPECT_EQ(manager->registeredTransferCount(), 0u);
}

// An attachable that answers the copy operation by name.
class CopyingAttachable : public base::Object {
public:
    // The same name as in the registration below, under which the operation is found.
    std::string className() const override { return "ZKPDataManagerTestAttachable"; }
    std::vector<base::Value> copyArguments;
};
// Registered as the program starts, before the tests run. The operation name must match the one
// the manager asks for letter by letter, since the call is resolved by text.
const base::Class& CopyingAttachableClass =
    base::ClassBuilder<CopyingAttachable>("ZKPDataManagerTestAttachable")
        .operation("copyAttachable:withAssociationsToInclude:andCopyImage:andUpload:",
                   [](CopyingAttachable& self, const std::vector<base::Value>& a) {
                       self.copyArguments = a;
                       return base::Value();
                   });

// Copying is not a transfer of the manager's own. It calls the attachable's registered operation,
// so no fetcher is made and nothing is registered.
TEST_F(ZKPDataManagerTest, CopyingAnAttachableAsksTheAttachableWithTheClientAsDelegate) {
    auto client = std::make_shared<Client>();
    auto attachable = std::make_shared<CopyingAttachable>();
    const base::Value associations = args({"Invoice:1"});
    manager->copyAttachable(attachable, associations, client, true, false);
    ASSERT_EQ(attachable->copyArguments.size(), 4u);
    // The associations arrive at index 1 and the two flags at 2 and 3. The flags are passed as
    // true and false so that a swap would be noticed.
    EXPECT_EQ(attachable->copyArguments[1], associations);
    EXPECT_EQ(attachable->copyArguments[2], base::Value(true));
    EXPECT_EQ(attachable->copyArguments[3], base::Value(false));
    EXPECT_TRUE(gCalls.empty());
    EXPECT_EQ(manager->registeredTransferCount(), 0u);
}

// A fetcher found in the class registry, under a name no real fetcher has.
class RegisteredFetcher : public FakeFetcher {
public:
    // Needs no argument, so the class registry can create it, and passes the registered name on as
    // its class name.
    RegisteredFetcher() : FakeFetcher("ZKPDataManagerTestRegisteredFetcher") {}
};
const base::Class& RegisteredFetcherClass =
    base::ClassBuilder<RegisteredFetcher>("ZKPDataManagerTestRegisteredFetcher");

// Shows the order of lookup in three steps: the factory knows nothing and the registry answers,
// the factory answers and the registry is passed over, and finally neither has the name.
TEST_F(ZKPDataManagerTest, TheInstalledFactoryComesBeforeTheClassRegistry) {
    constexpr std::string_view name = "ZKPDataManagerTestRegisteredFetcher";
    // The factory from SetUp returns null for this name, so the object must come from the
    // registry.
    auto fromRegistry = manager->addDataFetcherOfClass(name, nullptr);
    ASSERT_TRUE(fromRegistry);
    EXPECT_TRUE(std::dynamic_pointer_cast<RegisteredFetcher>(fromRegistry));

    // This factory answers any name, including the registered one, which makes the order of the
    // two sources visible.
    ZKPDataManager::setFetcherFactory([](std::string_view) { return std::make_shared<FakeFetcher>("Installed"); });
    auto installed = manager->addDataFetcherOfClass(name, nullptr);
    ASSERT_TRUE(installed);
    EXPECT_FALSE(std::dynamic_pointer_cast<RegisteredFetcher>(installed));
    EXPECT_EQ(installed->className(), "Installed");

    ZKPDataManager::setFetcherFactory(nullptr);
    EXPECT_FALSE(manager->addDataFetcherOfClass("ZKPNoSuchFetcher", nullptr));
}

// If no fetcher can be made, the client still has to hear that its refresh failed, or it would
// wait without end. The news comes through the main queue, so that the client is not called back
// from inside its own request.
TEST_F(ZKPDataManagerTest, ARefreshWithoutAFetcherTellsItsClientLaterOnTheMainQueue) {
    // The second argument false makes the factory's null final. In the test above, with the
    // default, a null led on to the registry.
    ZKPDataManager::setFetcherFactory([](std::string_view) { return ZKPDataManager::Fetcher(); }, false);
    EXPECT_FALSE(manager->addDataFetcherOfClass("ZKPV3DataFetcher", nullptr)) << "the registry is not asked";
    auto client = std::make_shared<Client>();
    manager->refreshLocalCache(client);
    EXPECT_TRUE(client->events.empty()) << "not while the caller is still in the call";
    // Pumps until the first event arrives, so the test does not depend on how many turns the queue
    // needs.
    ASSERT_TRUE(zktest::pumpUntil([&] { return !client->events.empty(); }));
    EXPECT_EQ(client->events, std::vector<std::string>{"failed"});
    ASSERT_TRUE(client->failure);
    EXPECT_EQ(client->failure->code(), ZKPError::kServerErrorCode);
    EXPECT_EQ(manager->registeredTransferCount(), 0u);
    manager->refreshLocalCache(nullptr);  // no client: nothing to tell
    zktest::pumpPending();

    // The flag matters only while a factory is installed; with none, the registry is used as
    // usual.
    ZKPDataManager::setFetcherFactory(nullptr, false);
    EXPECT_TRUE(manager->addDataFetcherOfClass("ZKPV3DataFetcher", nullptr)) << "without a factory: the registry";
}

TEST_F(ZKPDataManagerTest, RefreshPeriodDefaultsTo300) {
    // Zero and negative values are replaced by 300, while a positive one such as 60 is kept.
    for (auto [given, expected] : {std::pair{0.0, 300.0}, {-5.0, 300.0}, {60.0, 60.0}}) {
        manager->setRefreshDuration(given);
        EXPECT_EQ(manager->refreshDuration(), expected);
    }
}

// A tick of the timer starts a refresh only if none is running and the app is signed in, not in
// demo mode, not in read-only offline mode, and online. Each condition is broken alone and then
// restored.
TEST_F(ZKPDataManagerTest, TicksStartOneRefreshOnlyPastTheGuards) {
    auto refresher = start(std::make_shared<Client>());
    // Marked by hand, because this fetcher was not started through refreshLocalCache, which would
    // have set the flag.
    refresher->setRefresher(true);
    manager->refreshTimerFired();
    EXPECT_TRUE(gCalls.empty()) << "a refresh is running";
    // Ends the pretended refresh. Left registered, it would block the ticks below and hide whether
    // the other guards work.
    manager->removeTuple(refresher);

    struct Case {
        std::string name;
        // set breaks one condition and reset restores it, so that only one guard at a time can be
        // what stops the tick.
        std::function<void()> set, reset;
    };
    auto context = ZKPAppContext::sharedInstance();
    const std::vector<Case> guards = {
        {"signed out", [&] { context->setLoginStatus(2); }, [&] { context->setLoginStatus(1); }},
        {"demo", [&] { context->setIsRunningDemo(true); }, [&] { context->setIsRunningDemo(false); }},
        {"read-only", [&] { context->setInReadOnlyOfflineMode(true); }, [&] { context->setInReadOnlyOfflineMode(false); }},
        {"offline",
         [&] {
             reachability->setFlags("0.0.0.0", 0);
             sys::Reachability::setBackend(reachability);
         },
         [&] { reachability->setFlags("0.0.0.0", sys::kReachabilityReachable); }},
    };
    for (const Case& g : guards) {
        SCOPED_TRACE(g.name);
        g.set();
        manager->refreshTimerFired();
        EXPECT_TRUE(gCalls.empty());
        g.reset();
    }
    // With everything restored, the same call starts one refresh. This shows that the guards above
    // were the reason nothing happened.
    manager->refreshTimerFired();
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls[0].operation, "refreshLocalCache");
    EXPECT_EQ(gCalls[0].fetcherClass, "ZKPV3DataFetcher");
}

// Cancelling moves transfers from the registered map to a second one. Their fetchers may go on and
// report, but the client hears nothing more.
TEST_F(ZKPDataManagerTest, CancelledTransfersReachNoClientAndLeaveTheCancelledMap) {
    auto client = std::make_shared<Client>();
    auto first = start(client);
    manager->cancelQueuedTransfers();
    EXPECT_EQ(manager->registeredTransferCount(), 0u);
    EXPECT_EQ(manager->cancelledTransferCount(), 1u);
    // The fetcher is still known after the move, so its late callbacks can be recognised as those
    // of a cancelled transfer.
    EXPECT_TRUE(manager->getTupleForFetcher(first).has_value());
    // A cancelled fetcher is still told that it may start, and the client is not asked: its event
    // list stays empty below.
    EXPECT_TRUE(manager->fetcherCanStartDataTransfer(first));
    manager->fetcherReceivedData(first, nullptr);
    manager->fetcherCompletedDataTransfer(first);
    zktest::pumpPending();
    EXPECT_TRUE(client->events.empty());
    // The completion is what removes the entry from the cancelled map.
    EXPECT_EQ(manager->cancelledTransferCount(), 0u);

    auto a = start(client);
    manager->cancelQueuedTransfers();
    auto b = start(client);
    manager->cancelQueuedTransfers();
    // The second cancel replaces the cancelled transfers of the first one. Only the latest batch
    // is remembered, so a is forgotten and b is kept.
    EXPECT_FALSE(manager->getTupleForFetcher(a).has_value());
    EXPECT_TRUE(manager->getTupleForFetcher(b).has_value());
}

// The same failure is sent to two clients. One that implements the detailed callback gets the
// whole dictionary and nothing else; the other gets the basic callback with a single error.
TEST_F(ZKPDataManagerTest, FailureReachesTheClientByWhatItImplements) {
    for (bool withInfo : {false, true}) {
        SCOPED_TRACE(withInfo);
        auto client = std::make_shared<Client>();
        client->withFailedWithError = withInfo;
        auto fetcher = start(client);
        base::Dictionary info;
        info.set(std::string(ZKP_RESPONSE_TRANSFER_CANCELLED_KEY), base::Value(false));
        // Two errors in the list, 7 and 9, so that the test can see which one the basic callback
        // picks.
        info.set(std::string(ZKP_RESPONSE_ERROR_KEY),
                 base::Value(base::Array{base::Value(std::make_shared<base::ErrorObject>(ZKPError(7))),
                                         base::Value(std::make_shared<base::ErrorObject>(ZKPError(9)))}));
        manager->fetcherDataTransferFailedWithError(fetcher, info);
        zktest::pumpPending();
        if (withInfo) {
            EXPECT_EQ(client->events, std::vector<std::string>{"failedWithError"});
            EXPECT_EQ(client->failureInfo, info);
        } else {
            EXPECT_EQ(client->events, std::vector<std::string>{"failed"});
            ASSERT_TRUE(client->failure.has_value());
            // The basic callback has room for one error and gets the first in the list, 7.
            EXPECT_EQ(client->failure->code(), 7);
        }
        // The registration ends whichever callback was used.
        EXPECT_FALSE(manager->getTupleForFetcher(fetcher).has_value());
    }
}

TEST_F(ZKPDataManagerTest, ARefusalEndsTheRegistration) {
    auto client = std::make_shared<Client>();
    client->canStart = false;
    auto fetcher = start(client);
    // The refusal removes the registration within this call, so the next check needs no pumping.
    EXPECT_FALSE(manager->fetcherCanStartDataTransfer(fetcher));
    EXPECT_FALSE(manager->getTupleForFetcher(fetcher).has_value());
}

TEST_F(ZKPDataManagerTest, ARefresherRefusedOnAFetcherThreadArmsTheTimerOnTheMainThread) {
    auto client = std::make_shared<Client>();
    client->canStart = false;
    auto fetcher = start(client);
    fetcher->setRefresher(true);
    // Asks from another thread and waits for it, so the refusal is complete before the checks
    // below. Joining does not run the main queue.
    std::thread([&] { EXPECT_FALSE(manager->fetcherCanStartDataTransfer(fetcher)); }).join();
    // The timer is not yet armed: the other thread has only queued the work. It is armed when the
    // main queue runs, as the check after pumping shows.
    EXPECT_EQ(manager->refreshTimer()->timer(), nullptr);
    zktest::pumpPending();
    EXPECT_NE(manager->refreshTimer()->timer(), nullptr);
}

// A conflict is news during a transfer and not its end. The registration must outlast it, or the
// completion that follows would find no client.
TEST_F(ZKPDataManagerTest, AConflictLeavesTheTransferRegisteredUntilItCompletes) {
    auto client = std::make_shared<Client>();
    client->withConflicts = true;
    auto fetcher = start(client);
    manager->fetcherDataTransferHadConflicts(fetcher, nullptr);
    zktest::pumpPending();
    EXPECT_TRUE(manager->getTupleForFetcher(fetcher).has_value());
    manager->fetcherCompletedDataTransfer(fetcher);
    zktest::pumpPending();
    EXPECT_EQ(client->events, (std::vector<std::string>{"conflicts", "complete"}));
    EXPECT_FALSE(manager->getTupleForFetcher(fetcher).has_value());
}

// Code 29 is turned into a notification, but only if the transfer was not cancelled. The three
// calls try 29 cancelled, 28 not cancelled and 29 not cancelled; just the last one posts.
TEST_F(ZKPDataManagerTest, NoPermissionFailurePostsFeatureNoPermission) {
    std::vector<std::int64_t> posted;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        ZKPN_FEATURE_NO_PERMISSION, nullptr, [&](const base::Notification& n) {
            auto error = std::dynamic_pointer_cast<base::ErrorObject>(n.senderObject());
            // Records -1 when the sender is not an error object, so a wrong sender shows up in the
            // comparison.
            posted.push_back(error ? error->error.code() : -1);
        });
    manager->dataTransferFailed(ZKPError(29), true);
    EXPECT_TRUE(posted.empty());
    manager->dataTransferFailed(ZKPError(28), false);
    EXPECT_TRUE(posted.empty());
    manager->dataTransferFailed(ZKPError(29), false);
    // The posted error carries code 30, not the 29 that was reported. Observers must look for the
    // new code.
    EXPECT_EQ(posted, std::vector<std::int64_t>{30});
}


// The refresh timer on the virtual clock, with the application active.
class ZKPDataManagerTimerTest : public ZKPDataManagerTest {
protected:
    // The application is made active before the base SetUp creates the manager, and reset again in
    // TearDown after the manager is gone.
    void SetUp() override {
        ui::Application::reset();
        ui::Application::shared().activate();
        ZKPDataManagerTest::SetUp();
    }
    void TearDown() override {
        ZKPDataManagerTest::TearDown();
        ui::Application::reset();
    }
    // A member, so virtual time covers SetUp, the test and TearDown alike.
    base::Clock::VirtualScope clock_;
};

// Follows two rounds of the timer. With a period of 60 seconds nothing happens at 59.9, and the
// refresh starts at 60.0.
TEST_F(ZKPDataManagerTimerTest, TheArmedTimerStartsARefreshAfterItsPeriodAndTheRefreshersEndArmsTheNext) {
    manager->setRefreshDuration(60);
    manager->refreshTimer()->start();
    base::Clock::advance(59.9);
    EXPECT_TRUE(gCalls.empty());
    base::Clock::advance(0.1);
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls[0].operation, "refreshLocalCache");
    EXPECT_TRUE(manager->isRefreshHappening());

    // Nothing more until the refresh ends.
    base::Clock::advance(600);
    // 600 seconds are ten periods, yet no second refresh starts: the timer is armed again by the
    // end of a refresh and not by the tick.
    EXPECT_EQ(gCalls.size(), 1u);
    auto refresher = gMade.back().lock();
    ASSERT_TRUE(refresher);
    // Plays the end of the refresh. The main queue is then pumped, because the next round is armed
    // from there.
    manager->fetcherCompletedDataTransfer(refresher);
    zktest::pumpPending();
    EXPECT_FALSE(manager->isRefreshHappening());
    // The period counts anew from the end of the refresh, so 60 more seconds bring the second one.
    base::Clock::advance(60);
    ASSERT_EQ(gCalls.size(), 2u);
    EXPECT_EQ(gCalls[1].operation, "refreshLocalCache");
}

// A provider that answers a given last sync time.
class SyncTimeProvider : public ZKPFinancialDataProvider {
public:
    // No value stands for a cache that has not been synchronised yet.
    explicit SyncTimeProvider(std::optional<base::Date> time) : time_(time) {}
    std::vector<std::shared_ptr<ZKPPaymentMethod>> getAllPaymentMethods() const override { return {}; }
    std::optional<base::Date> getLastSyncCompletionTimestamp() const override { return time_; }

private:
    std::optional<base::Date> time_;
};

// The data manager over a real cache file, with delayed scripts of the test's own in a resource folder that
// otherwise holds the shipped resources.
class ZKPDataManagerCacheTest : public cachetest::DBManagerTest {
protected:
    // Builds a resource folder that links to the shipped files but has its own two delayed
    // scripts, and points the main bundle at it. The folder must be complete before the bundle is
    // reset and the manager is created.
    void SetUp() override {
        cachetest::DBManagerTest::SetUp();
        // Notes whether the variable was set at all, so that TearDown can tell restoring a value
        // from removing it.
        if (const char* dir = std::getenv("ZK_RESOURCES_DIR")) savedResources_ = dir;
        // Read before the environment changes, while the bundle still answers the shipped folder.
        shipped = base::Bundle::main()->resourcePath();
        resources_ = std::string(std::getenv("HOME")) + "/resources";
        std::filesystem::create_directories(resources_);
        for (const auto& entry : std::filesystem::directory_iterator(shipped))
            std::filesystem::create_symlink(entry.path(), resources_ + "/" + entry.path().filename().string());
        // Removes the links, not the files they point to. The test scripts are then written as new
        // files and cannot reach the shipped ones through a link.
        for (auto script : {ZKPDataManager::kTriggersAndIndicesScript, ZKPDataManager::kImportIntoFTSTablesScript})
            std::filesystem::remove(resources_ + "/" + std::string(script));
        // Each script inserts one named row, so the table shows which scripts ran, how often and
        // in what order.
        writeScript(ZKPDataManager::kTriggersAndIndicesScript, "INSERT INTO rows_table (name) VALUES ('indices');");
        writeScript(ZKPDataManager::kImportIntoFTSTablesScript, "INSERT INTO rows_table (name) VALUES ('fts');");
        setenv("ZK_RESOURCES_DIR", resources_.c_str(), 1);
        // Makes the bundle look up its resource path again; the new value of the variable matters
        // only after that.
        base::Bundle::resetMain();
        for (auto name : {ZKPN_DB_OPENED, ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE, ZKPN_DATA_RELOAD_REQUIRED, ZKPN_DB_CLOSED})
            tokens_.push_back(base::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this](const base::Notification& n) { posted.push_back(n.name); }));
        // Named data because the inherited manager is the database manager here.
        data = ZKPDataManager::sharedInstance();
    }
    void TearDown() override {
        // Stops the recording first, so that notifications posted during the cleanup do not reach
        // this fixture.
        tokens_.clear();
        ZKPDataManager::setBankFeedCleanup(nullptr);
        ZKPDataManager::cleanup();
        ZKPFinancialDataProvider::resetSharedInstance();
        if (savedResources_)
            setenv("ZK_RESOURCES_DIR", savedResources_->c_str(), 1);
        else
            unsetenv("ZK_RESOURCES_DIR");
        base::Bundle::resetMain();
        cachetest::DBManagerTest::TearDown();
    }
    void writeScript(std::string_view name, const std::string& sql) {
        ASSERT_TRUE(base::Files::writeAtomically(resources_ + "/" + std::string(name), base::Data::fromString(sql)).has_value());
    }
    // Ordered by id, so the names come back in the order in which the scripts inserted them.
    std::vector<std::string> rows() { return manager->queryForStringsUsingSQL("SELECT name FROM rows_table ORDER BY id"); }
    // The first number is for the indices and triggers script, the second for the full-text
    // import. 0 means still due and 1 means done, so (0, 1) says that only the import has run.
    std::pair<int, int> statuses() {
        auto properties = ZKPLocalDBProperties::sharedInstance();
        return {properties->getIntProperty(kZKPDelayedIndexAndTriggersCreationStatus),
                properties->getIntProperty(kZKPFtsDataPopulationStatus)};
    }
    // Posts the notification that tells the manager a fetcher has saved its data, which is one of
    // the moments when delayed scripts are started.
    static void doneSaving() { base::NotificationCenter::defaultCenter().post(ZKPN_INTERNAL_FETCHER_DONE_SAVING_DATA); }

    std::shared_ptr<ZKPDataManager> data;
    std::vector<std::string> posted;
    std::string shipped;  // the shipped resource folder

private:
    std::optional<std::string> savedResources_;
    std::string resources_;
    std::vector<base::ObserverToken> tokens_;
};

// ZKPN_DB_OPENED is posted only when the call really opens the cache. The other two notifications
// follow each successful call, so a second open still makes listeners reload.
TEST_F(ZKPDataManagerCacheTest, OpeningPostsTheOpenOnlyForAClosedCache) {
    ASSERT_TRUE(data->openLocalCache().has_value());
    EXPECT_EQ(posted, (std::vector<std::string>{"ZKPN_DB_OPENED", "ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE",
                                                "ZKPN_DATA_RELOAD_REQUIRED"}));
    posted.clear();
    ASSERT_TRUE(data->openLocalCache().has_value());
    EXPECT_EQ(posted, (std::vector<std::string>{"ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE", "ZKPN_DATA_RELOAD_REQUIRED"}));
}

TEST_F(ZKPDataManagerCacheTest, AFailedOpenPostsNothingAndRunsNothing) {
    // Without a current realm the cache cannot be opened, which forces the failure.
    ZKPAppContext::sharedInstance()->setCurrentRealm(nullptr);
    auto opened = data->openLocalCache();
    ASSERT_FALSE(opened.has_value());
    EXPECT_TRUE(opened.error());
    EXPECT_TRUE(posted.empty());
}

// The scripts wait for the first sync, run at the next trigger after it, and are then marked as
// done in the cache file.
TEST_F(ZKPDataManagerCacheTest, TheDelayedScriptsRunOnceAfterTheFirstSync) {
    ASSERT_TRUE(data->openLocalCache().has_value());
    EXPECT_TRUE(data->isInitialDataSyncRequired());
    EXPECT_TRUE(rows().empty()) << "no delayed work before the first sync";
    EXPECT_EQ(statuses(), std::pair(0, 0));

    // Storing a completion time is what counts as the first sync here. It runs nothing by itself;
    // the scripts start with the notification that follows.
    ASSERT_TRUE(ZKPLocalDBProperties::sharedInstance()->setDateProperty(kZKPLastSyncCompletionTimestamp, base::Date(1000)));
    EXPECT_FALSE(data->isInitialDataSyncRequired());
    doneSaving();
    EXPECT_EQ(rows(), (std::vector<std::string>{"indices", "fts"}));
    EXPECT_EQ(statuses(), std::pair(1, 1));

    // A second trigger in the same session must not run the scripts again.
    doneSaving();
    data->closeLocalCache();
    // Closing ended the old database manager's work, so a new one is installed before the cache is
    // opened again. What it knows about the scripts can come only from the file.
    manager = cachetest::TestManager::install();
    ASSERT_TRUE(data->openLocalCache().has_value());
    EXPECT_EQ(rows(), (std::vector<std::string>{"indices", "fts"})) << "once per cache file";
}

// The two scripts succeed or fail on their own. The broken one is undone and stays at 0, while the
// import still runs and is marked as done.
TEST_F(ZKPDataManagerCacheTest, AFailedScriptStaysDueAndRunsAtTheNextTrigger) {
    // The first statement is valid and the second is not, so a missing row proves that the insert
    // before the error was undone as well.
    writeScript(ZKPDataManager::kTriggersAndIndicesScript, "INSERT INTO rows_table (name) VALUES ('indices'); NOT SQL;");
    ASSERT_TRUE(data->openLocalCache().has_value());
    ASSERT_TRUE(ZKPLocalDBProperties::sharedInstance()->setDateProperty(kZKPLastSyncCompletionTimestamp, base::Date(1000)));
    doneSaving();
    EXPECT_EQ(rows(), std::vector<std::string>{"fts"}) << "the failed script's work is rolled back";
    EXPECT_EQ(statuses(), std::pair(0, 1));

    writeScript(ZKPDataManager::kTriggersAndIndicesScript, "INSERT INTO rows_table (name) VALUES ('indices');");
    data->closeLocalCache();
    manager = cachetest::TestManager::install();
    // Opening the cache is a trigger too: the repaired script runs here without another save being
    // reported.
    ASSERT_TRUE(data->openLocalCache().has_value());
    // The import ran in the earlier session, so its row now comes first, the reverse of the usual
    // order.
    EXPECT_EQ(rows(), (std::vector<std::string>{"fts", "indices"}));
    EXPECT_EQ(statuses(), std::pair(1, 1));
}

TEST_F(ZKPDataManagerCacheTest, TheInitialSyncIsRequiredWhileTheProviderHasNoSyncTime) {
    // The cache's facade answers the time kept in the cache file.
    ASSERT_TRUE(data->openLocalCache().has_value());
    EXPECT_TRUE(data->isInitialDataSyncRequired());
    ASSERT_TRUE(ZKPDataAccessor::setLastSyncCompletionTimestamp(base::Date(5)));
    EXPECT_FALSE(data->isInitialDataSyncRequired());
    // An installed provider answers for itself.
    ZKPFinancialDataProvider::setSharedInstance(std::make_shared<SyncTimeProvider>(std::nullopt));
    // The cache file still holds the time stored above, but the installed provider has none, and
    // its answer is the one that counts.
    EXPECT_TRUE(data->isInitialDataSyncRequired());
}

// Closing removes the provider, then closes the database, then runs the bank feed cleanup, and
// leaves the file in place. The delete calls go on to remove files.
TEST_F(ZKPDataManagerCacheTest, ClosingCleansUpInOrderAndDeletingRemovesTheFile) {
    ASSERT_TRUE(data->openLocalCache().has_value());
    const std::string path = companyPath();
    ZKPFinancialDataProvider::setSharedInstance(std::make_shared<SyncTimeProvider>(std::nullopt));
    std::vector<std::string> steps;
    ZKPDataManager::setBankFeedCleanup([&] {
        // Checks the type and not just for null, because the shared provider may be another object
        // after the reset.
        const bool installed = dynamic_cast<SyncTimeProvider*>(ZKPFinancialDataProvider::sharedInstance().get());
        steps.push_back(installed ? "provider alive" : "provider gone");
        steps.push_back(manager->isDBOpen() ? "db open" : "db closed");
    });
    posted.clear();
    data->closeLocalCache();
    // The hook writes to a local vector, and the closes further down should not add to it.
    ZKPDataManager::setBankFeedCleanup(nullptr);
    EXPECT_EQ(steps, (std::vector<std::string>{"provider gone", "db closed"}));
    EXPECT_EQ(posted, std::vector<std::string>{"ZKPN_DB_CLOSED"});
    EXPECT_TRUE(base::Files::exists(path));

    manager = cachetest::TestManager::install();
    ASSERT_TRUE(data->openLocalCache().has_value());
    data->deleteLocalCache();
    // Whatever is still queued has to be run before the file is looked for.
    drain();
    EXPECT_FALSE(base::Files::exists(path));

    manager = cachetest::TestManager::install();
    ASSERT_TRUE(data->openLocalCache().has_value());
    // Removes the files of all companies and not just the open one, so the list of file names must
    // be empty afterwards.
    data->deleteAllLocalCaches();
    drain();
    EXPECT_TRUE(ZKPDBManager::sharedInstance()->getAllDBFileNames().empty());
}

// In demo mode closing also deletes the file. The bank feed cleanup still finds it, and it is gone
// by the time ZKPN_DB_CLOSED is posted.
TEST_F(ZKPDataManagerCacheTest, ClosingTheDemoDeletesItsFileBeforeTheManagerGoes) {
    ZKPAppContext::sharedInstance()->setIsRunningDemo(true);
    const auto path = manager->getDBFileName();
    ASSERT_TRUE(path.has_value());
    ASSERT_TRUE(base::Files::createDirectory(std::filesystem::path(*path).parent_path().string()).has_value());
    // A file with plain text stands in for the demo cache. It is not opened as a database, since
    // the test is only about when it disappears.
    ASSERT_TRUE(base::Files::writeAtomically(*path, base::Data::fromString("demo")).has_value());
    std::vector<std::string> steps;
    ZKPDataManager::setBankFeedCleanup([&] { steps.push_back(base::Files::exists(*path) ? "file" : "no file"); });
    // The observer adds to the same list as the hook, which puts the two moments in order.
    auto closed = base::NotificationCenter::defaultCenter().addObserver(ZKPN_DB_CLOSED, nullptr, [&](const base::Notification&) {
        steps.push_back(base::Files::exists(*path) ? "closed, file" : "closed, no file");
    });
    data->closeLocalCache();
    ZKPDataManager::setBankFeedCleanup(nullptr);
    EXPECT_EQ(steps, (std::vector<std::string>{"file", "closed, no file"}));
}

// The save is reported from inside the database queue. The delayed work has to run right there,
// because waiting for the queue from within it would block for good.
TEST_F(ZKPDataManagerCacheTest, ASaveThatReportsFromTheDatabaseQueueRunsTheDelayedWorkThere) {
    ASSERT_TRUE(data->openLocalCache().has_value());
    ASSERT_TRUE(ZKPLocalDBProperties::sharedInstance()->setDateProperty(kZKPLastSyncCompletionTimestamp, base::Date(1000)));
    (void)manager->executeSyncOnBackgroundQueue([](base::Operation&) {  // answers nothing
        doneSaving();
        return base::Value();
    });
    // Checked straight after the call, without pumping, so the scripts must have finished inside
    // it.
    EXPECT_EQ(rows(), (std::vector<std::string>{"indices", "fts"}));
}

// Replaces the test scripts with the shipped ones and runs them on the real schema, which catches
// a script that no longer fits the tables.
TEST_F(ZKPDataManagerCacheTest, TheShippedScriptsRunOnTheShippedSchema) {
    for (auto script : {ZKPDataManager::kTriggersAndIndicesScript, ZKPDataManager::kImportIntoFTSTablesScript}) {
        // Read through the path noted in SetUp, because the bundle now points to the test's
        // folder.
        auto text = base::Files::readFile(shipped + "/" + std::string(script));
        ASSERT_TRUE(text.has_value()) << script;
        writeScript(script, std::string(text->view()));
    }
    ASSERT_TRUE(data->openLocalCache().has_value());
    // The contact tables' owner indexes are there before the first download; the script meets them again.
    const std::vector<std::string> ownerIndexes{"emailaddress_owner_index", "phonenumber_owner_index",
                                                "physicaladdress_owner_index", "webaddress_owner_index"};
    const char* indexes = "SELECT name FROM sqlite_master WHERE type='index' AND name LIKE '%_owner_index' ORDER BY name";
    // Taken before any sync time is set, so these indexes come from opening the cache and not from
    // the delayed script.
    EXPECT_EQ(manager->queryForStringsUsingSQL(indexes), ownerIndexes);
    ASSERT_TRUE(ZKPLocalDBProperties::sharedInstance()->setDateProperty(kZKPLastSyncCompletionTimestamp, base::Date(1000)));
    data->fetcherDoneSavingData();
    // Both scripts finished without an error. Had the first one failed on an index that already
    // exists, its status would have stayed at 0.
    EXPECT_EQ(statuses(), std::pair(1, 1));
    EXPECT_EQ(manager->queryForStringsUsingSQL(indexes), ownerIndexes);
}

}  // namespace
