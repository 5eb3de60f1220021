/*
 * Drives ZKPV3DataFetcher's operations against a local service and checks what is sent, what the
 * delegate hears and what is left on disk or in the company cache. Batch requests go to a scripted
 * batch service and are read back through batch->calls(); other client requests get the fixture's
 * reply and are read through singleRequests(). A typical test sets reply or a script, starts a
 * fetcher with the shared delegate, calls waitForEnd and then looks at requests and events. A
 * second transfer in a test needs a new delegate first, because the old one has already ended.
 */
#include "data_transfer/ZKPV3DataFetcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "CoreZK/support/FakeFinancialDataProvider.h"
#include "Stalwick/utilities/LogCapture.h"
#include "app/ZKPAppContext.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/JSON.h"
#include "base/NotificationCenter.h"
#include "base/ObserverToken.h"
#include "data_provider/data_accessor/ZKPDataAccessor.h"
#include "data_provider/data_accessor/ZKPUnschematizedDataAccessor.h"
#include "data_transfer/ZKPV3Error.h"
#include "data_transfer/ZKPV3RequestGenerator.h"
#include "data_transfer/ZKPV3ResponseError.h"
#include "model/accounting/ZKPFinancialReportRequest.h"
#include "model/accounting/ZKPBill.h"
#include "model/accounting/ZKPBillPayment.h"
#include "model/accounting/ZKPPaymentInfo.h"
#include "model/accounting/ZKPReceivePayment.h"
#include "model/attachables/ZKPAttachableAssociation.h"
#include "model/payment_processing/ZKPMerchantChargeInfo.h"
#include "net/WQImageCache.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPDataFetcherDelegate.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPReceivePayment.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPRefundReceipt.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "model/attachables/ZKPAttachable.h"
#include "net/TrustSettings.h"
#include "net/ZKPRESTService.h"
#include "net/ZKPTavrikHTTPClient.h"
#include "support/RunLoopPump.h"
#include "utilities/ZKPUtilities.h"
#include "support/TestService.h"
#include "support/TaxProductService.h"
#include "support/V3BatchService.h"

namespace {

using zktest::TestService;
using zktest::V3BatchService;

// Records calls in order as short words: received, completed, errors, and failed with the error
// code. Tests compare the whole list where the number of calls matters, so a second completion or
// failure shows.
class Delegate : public ZKPDataFetcherDelegate {
public:
    bool fetcherCanStartDataTransfer(const std::shared_ptr<ZKPDataFetcherProtocol>&) override { return true; }
    void fetcherReceivedData(const std::shared_ptr<ZKPDataFetcherProtocol>&, const std::shared_ptr<base::Object>&) override {
        add("received");
    }
    void fetcherCompletedDataTransfer(const std::shared_ptr<ZKPDataFetcherProtocol>&) override {
        // Runs before the event is added: once ended() is true the callback has finished, and what
        // it stored can be read.
        if (onCompleted) onCompleted();
        add("completed");
    }
    void fetcherDataTransferFailed(const std::shared_ptr<ZKPDataFetcherProtocol>&, const std::optional<base::Error>& error,
                                   bool) override {
        // The error goes in before the event, so whoever sees a failed event finds it in errors. A
        // failure without an error is recorded as "failed 0" and adds nothing there.
        if (error) {
            std::lock_guard lock(mutex);
            errors.push_back(*error);
        }
        add("failed " + std::to_string(error ? error->code() : 0));
    }
    void fetcherDataTransferHadConflicts(const std::shared_ptr<ZKPDataFetcherProtocol>&,
                                         const std::shared_ptr<base::Object>&) override {}
    void fetcherDataTransferFailedWithError(const std::shared_ptr<ZKPDataFetcherProtocol>&, const base::Dictionary&) override {
        add("errors");
    }
    void add(std::string event) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(event));
    }
    // Only completed and failed end a transfer; received and errors may come before them. The
    // prefix test covers any code, as in "failed 8".
    bool ended() {
        std::lock_guard lock(mutex);
        for (const auto& e : events)
            if (e == "completed" || e.starts_with("failed")) return true;
        return false;
    }
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<base::Error> errors;
    std::function<void()> onCompleted;  // on the main thread
};

// A subclass with nothing of its own, to show that the document kind follows inheritance and not
// the exact class.
class InvoiceKind : public ZKPInvoice {};

// Sets up a real client stack that talks to the local service and trusts its certificate file, on
// top of the company cache of AccessorTest. The shared clients are cleaned up on both sides of a
// test, so none keeps the address of a service that is gone.
class V3FetcherRequestsTest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        ZKPAppConfig::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        ZKPRESTService::cleanup();
        ZKPAppConfig::sharedInstance()->setServerUrl(service.url("/"));
        // Answers with the member reply as it stands when the request arrives, so a test changes
        // reply before it starts a transfer and not while one is running.
        service.on("*", "/zkp/*", [this](const TestService::Request&) { return reply; });
        const std::string url = ZKPAppConfig::sharedInstance()->v3ServiceBaseURL() + "/batch";
        // Only the path part of the batch address is passed on; the service's own address is cut
        // off its front. The server URL has to be set before that, because the base URL is made
        // from it.
        batch = std::make_unique<V3BatchService>(url.substr(service.url("").size()));
        service.install(*batch);
    }
    void TearDown() override {
        // Any batch call still held is let go first, as waiting on an operation that itself waits
        // for its reply would not end.
        batch->releaseAll();
        manager->operationQueue()->waitUntilAllOperationsAreFinished();
        zktest::pumpPending(0.05);
        WQImageCache::cleanup();
        ZKPRESTService::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        ZKPAppConfig::cleanup();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        AccessorTest::TearDown();
    }
    std::string passThrough() const { return ZKPAppConfig::sharedInstance()->kexPassThroughURL(); }
    std::string realm() const { return ZKPAppContext::sharedInstance()->currentRealmId().value_or(""); }
    // The end reported to the delegate is not the end of all work, so the operation queue and the
    // main loop are emptied as well. A failed ASSERT leaves this helper only, and the test goes
    // on.
    void waitForEnd() {
        ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->ended(); }));
        manager->operationQueue()->waitUntilAllOperationsAreFinished();
        zktest::pumpPending(0.05);
    }

    // Replaces the rules the request generator works from, so the number of groups and items in a
    // batch follows from the test's own profile.
    std::shared_ptr<ZKPV3DataFetcher> fetcherWithProfile(const std::string& profile) {
        auto fetcher = ZKPV3DataFetcher::dataFetcher();
        fetcher->requestGenerator()->setSyncProfile(*accessortest::json(profile).asDictionary());
        return keep(fetcher);
    }
    // The data manager keeps its fetchers until they end; the test does so until it ends.
    std::shared_ptr<ZKPV3DataFetcher> keep(std::shared_ptr<ZKPV3DataFetcher> fetcher) {
        fetchers.push_back(fetcher);
        return fetcher;
    }
    // Requests other than batch requests.
    std::vector<TestService::Request> singleRequests() {
        // Tells the two kinds apart by path alone. The list covers the whole test and not just the
        // last transfer, so callers use back() for the latest request or compare the size before
        // using an index.
        std::vector<TestService::Request> out;
        for (auto& request : service.requests())
            if (!request.path.ends_with("/batch")) out.push_back(std::move(request));
        return out;
    }

    std::vector<std::shared_ptr<ZKPV3DataFetcher>> fetchers;
    std::unique_ptr<V3BatchService> batch;  // outlives the service's handlers
    TestService service;
    TestService::Reply reply = TestService::Reply::text("{}", 200, "application/json");
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
};

TEST_F(V3FetcherRequestsTest, CompanyLogoURLWithAndWithoutDelete) {
    const std::string logo = passThrough() + "/productservice/v1/logo/" + realm();
    // Deletion is the same address with a query added, so a change to the path has to show in
    // both.
    EXPECT_EQ(ZKPV3DataFetcher::v3ServiceCompanyLogoUrl(false), logo);
    EXPECT_EQ(ZKPV3DataFetcher::v3ServiceCompanyLogoUrl(true), logo + "?operation=delete");
}

TEST_F(V3FetcherRequestsTest, ServiceURLs) {
    EXPECT_EQ(ZKPV3DataFetcher::v3ServiceAttachableURL(), ZKPAppConfig::sharedInstance()->v3ServiceBaseURL() + "/attachable");
    EXPECT_EQ(ZKPV3DataFetcher::taxProductServiceURL(), passThrough() + "/productservice/v1/globaltax/" + realm());

    ZKPSalesReceipt receipt;
    // A sales receipt has a payment address, formed on the server URL and not on the pass-through
    // one; an invoice gets none, which is why its upload with a charge fails further down.
    EXPECT_EQ(ZKPV3DataFetcher::v3PaymentURLForTransaction(receipt), service.url("/") + "zkp/payment/v3/salesreceipt");
    EXPECT_EQ(ZKPV3DataFetcher::v3PaymentURLForTransaction(ZKPInvoice()), std::nullopt);

    ZKPInvoice invoice;
    invoice.setInternalId("130");
    auto customer = std::make_shared<ZKPCustomer>();
    customer->setInternalId("58");
    invoice.setCustomer(customer);
    // The link names the customer before the invoice, so customer 58 and invoice 130 give /58/130;
    // the document address needs the invoice's id alone.
    EXPECT_EQ(ZKPV3DataFetcher::v3ServiceOvrPaymentGenURLForTransaction(invoice),
              passThrough() + "/productservice/v1/ovrlink/" + realm() + "/58/130");
    EXPECT_EQ(ZKPV3DataFetcher::v3ServicePDFGenURLForTransaction(invoice),
              passThrough() + "/resource/invoice-document/v2/" + realm() + "/130");
}

TEST_F(V3FetcherRequestsTest, DocumentSubPathByClass) {
    struct Case {
        std::shared_ptr<ZKPTransaction> transaction;
        std::optional<std::string> subPath;
    };
    const std::vector<Case> cases = {
        {std::make_shared<ZKPInvoice>(), "invoice-document"},
        {std::make_shared<InvoiceKind>(), "invoice-document"},
        {std::make_shared<ZKPSalesReceipt>(), "sales-receipt-document"},
        {std::make_shared<ZKPEstimate>(), "estimate-document"},
    };
    for (const auto& c : cases) EXPECT_EQ(ZKPV3DataFetcher::documentSubPathForTransaction(c.transaction.get()), c.subPath);

    zktest::LogCapture log;
    // An unsupported kind gives no path, and the address built on it gives none either; the log
    // names the class, which is how a maintainer finds what was asked for.
    ZKPRefundReceipt refund;
    EXPECT_EQ(ZKPV3DataFetcher::documentSubPathForTransaction(&refund), std::nullopt);
    EXPECT_EQ(ZKPV3DataFetcher::v3ServicePDFGenURLForTransaction(refund), std::nullopt);
    EXPECT_NE(log.text().find("PDF generate for this type of transaction is not yet supported: ZKPRefundReceipt"),
              std::string::npos);
}

TEST_F(V3FetcherRequestsTest, DeletingAttachableUpdatePostsItsMap) {
    // Both passes build the same attachable, so method, path and body are held to the same checks
    // and only the operation parameter differs: true adds operation=delete, false leaves it out.
    for (bool isDelete : {true, false}) {
        SCOPED_TRACE(isDelete);
        delegate = std::make_shared<Delegate>();
        auto attachable = std::make_shared<ZKPAttachable>();
        attachable->setInternalId("900");
        attachable->setSyncToken("2");
        attachable->setNote("receipt of lunch");
        reply = TestService::Reply::text(R"({"AttachableResponse":[]})", 200, "application/json");
        const std::size_t before = service.requestCount();
        auto fetcher = ZKPV3DataFetcher::dataFetcher();
        fetcher->performAttachableUpdate(attachable, delegate, isDelete);
        waitForEnd();

        ASSERT_EQ(service.requestCount(), before + 1);
        const auto request = service.requests().back();
        EXPECT_EQ(request.method, "POST");
        EXPECT_TRUE(request.path.ends_with("/v3/company/" + realm() + "/attachable"));
        EXPECT_EQ(request.queryValue("operation"), isDelete ? std::optional<std::string>("delete") : std::nullopt);
        EXPECT_EQ(request.header("Content-Type"), "application/json");
        auto body = base::JSON::read(request.body);
        ASSERT_TRUE(body);
        // The body is parsed before the comparison, so the spacing and the escapes of the text do
        // not matter.
        EXPECT_EQ(*body, base::Value(attachable->toV3Dictionary()));
        EXPECT_EQ(fetcher->requestURL(),
                  ZKPV3DataFetcher::v3ServiceAttachableURL() + (isDelete ? "?operation=delete" : ""));
        EXPECT_EQ(delegate->events.back(), "completed");
    }
}

TEST_F(V3FetcherRequestsTest, TaxAgenciesAndGenericGetSendNoHeadersKey) {
    auto fetcher = ZKPV3DataFetcher::dataFetcher();
    // These calls take no delegate argument, so the client delegate has to be set beforehand or
    // waitForEnd would hear nothing.
    fetcher->setClientDelegate(delegate);
    fetcher->refreshTaxAgencies(base::Value());
    waitForEnd();
    const auto request = service.requests().back();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(fetcher->requestURL(), ZKPV3DataFetcher::taxProductServiceURL() + "/taxagencies");
    EXPECT_TRUE(request.path.ends_with("/productservice/v1/globaltax/" + realm() + "/taxagencies"));
    EXPECT_EQ(request.header("X-Probe"), std::nullopt);

    delegate = std::make_shared<Delegate>();
    auto second = ZKPV3DataFetcher::dataFetcher();
    second->setClientDelegate(delegate);
    // The extra header travels only with the request it was given for: the agencies request before
    // it carries no X-Probe.
    second->getDataFromURL(service.url("/zkp/anything"), base::Dictionary{{"X-Probe", base::Value("1")}});
    waitForEnd();
    EXPECT_EQ(service.requests().back().header("X-Probe"), "1");
}

// Two refresh groups of two rules and one, so a refresh makes two batches, and a write added to
// the first turns its two items into three. The ad hoc rules serve single fetches: %@ takes one id
// inside quotes, or for the download addresses a ready list such as ('7','9').
constexpr const char* kRefreshProfile = R"({"dataRefreshRuleGroups": [
  {"rules": [{"clientClassName":"ZKPCustomer","filter":"Active = true"},
             {"clientClassName":"ZKPCustomer","filter":"Active = false"}]},
  {"rules": [{"clientClassName":"ZKPCustomer","filter":"Taxable = true"}]}],
  "adHocFetchRules": [{"name":"fetchEntityDetailById","filter":"Id = '%@'","isPaged":false},
                      {"name":"fetchTemporaryDownloadURIs","clientClassName":"ZKPAttachable","filter":"Id IN %@","isPaged":false}]})";

// Carries an id and nothing else; a test that needs a customer, an address or a sync token sets it
// afterwards.
std::shared_ptr<ZKPInvoice> invoiceWithId(const std::string& id) {
    auto invoice = std::make_shared<ZKPInvoice>();
    invoice->setInternalId(id);
    return invoice;
}

TEST_F(V3FetcherRequestsTest, NewCustomerCreateTravelsInsideTheFirstRefreshGroupAndStampsTheSync) {
    auto customer = std::make_shared<ZKPCustomer>();
    customer->setFirstName("Corbin");
    // An item without a query is the write. It is answered with a stored customer and the queries
    // with empty pages, so each item of the batch gets an answer under its own bId.
    batch->setScript([](const V3BatchService::Call& call) {
        std::vector<std::string> items;
        for (const auto& item : call.items)
            items.push_back(item.query ? V3BatchService::queryItem(item.bId, "Customer", {})
                                       : V3BatchService::writeItem(item.bId, "Customer", V3BatchService::customer("77", 1700000000)));
        return V3BatchService::batch(items);
    });
    fetcherWithProfile(kRefreshProfile)->uploadNewCustomer(customer, delegate);
    waitForEnd();
    ASSERT_EQ(batch->callCount(), 2u);
    // The groups go out together, so they may reach the service in either order: the first group is the
    // one that carries the write.
    const auto batchCalls = batch->calls();
    const auto carriesWrite = [](const auto& call) {
        return std::any_of(call.items.begin(), call.items.end(), [](const auto& item) { return !item.query; });
    };
    const auto found = std::find_if(batchCalls.begin(), batchCalls.end(), carriesWrite);
    ASSERT_NE(found, batchCalls.end());
    const auto first = *found;
    // Two queries of the group plus the write, which sits at index 1, between them.
    ASSERT_EQ(first.items.size(), 3u);
    EXPECT_TRUE(first.items[0].query);
    EXPECT_FALSE(first.items[1].query);
    EXPECT_NE(first.items[1].json.find("Corbin"), std::string::npos);
    EXPECT_TRUE(first.items[2].query);
    // The write was part of a full refresh, so the time of the last sync is recorded as well.
    EXPECT_TRUE(ZKPDataAccessor::getLastSyncCompletionTimestamp());
    EXPECT_EQ(delegate->events.back(), "completed");
}

TEST_F(V3FetcherRequestsTest, TransactionDeletionGoesAtPositionOneOfTheFirstRefreshGroup) {
    fetcherWithProfile(kRefreshProfile)->deleteTransaction(invoiceWithId("130"), delegate);
    waitForEnd();
    ASSERT_EQ(batch->callCount(), 2u);
    const auto calls = batch->calls();
    // The calls come in either order, and only the group with the deletion has three items. If
    // neither has, this picks the second call and the size check below fails.
    const auto& first = calls[0].items.size() == 3 ? calls[0] : calls[1];
    ASSERT_EQ(first.items.size(), 3u);
    EXPECT_NE(first.items[1].json.find("\"delete\""), std::string::npos);
    EXPECT_NE(first.items[1].json.find("130"), std::string::npos);
    EXPECT_TRUE(ZKPDataAccessor::getLastSyncCompletionTimestamp());
}

TEST_F(V3FetcherRequestsTest, ChargesAndVoidsPostThePaymentBody) {
    auto receipt = std::make_shared<ZKPSalesReceipt>();
    receipt->setInternalId("41");
    receipt->setCreateOperationId("op-41");
    auto charge = std::make_shared<ZKPMerchantChargeInfo>();
    reply = TestService::Reply::text(R"({"chargeStatus":"Approved"})", 200, "application/json");

    auto fetcher = ZKPV3DataFetcher::dataFetcher();
    fetcher->uploadTransaction(receipt, charge, base::Value("c2lnbmF0dXJl"), delegate);
    waitForEnd();
    auto sent = singleRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_TRUE(sent[0].path.ends_with("/zkp/payment/v3/salesreceipt"));
    // The receipt's create operation id goes out as requestid; a charge has no operation
    // parameter, which tells it from the void below.
    EXPECT_EQ(sent[0].queryValue("minorversion"), "1");
    EXPECT_EQ(sent[0].queryValue("requestid"), "op-41");
    EXPECT_EQ(sent[0].queryValue("operation"), std::nullopt);
    auto body = base::JSON::read(sent[0].body);
    ASSERT_TRUE(body && body->asDictionary());
    EXPECT_TRUE(body->asDictionary()->contains("salesReceipt"));
    EXPECT_TRUE(body->asDictionary()->contains("creditCharge"));
    // The signature value is passed through unchanged and ends up as the image member of
    // signature.
    EXPECT_EQ(body->asDictionary()->get("signature").asDictionary()->get("image"), base::Value("c2lnbmF0dXJl"));

    delegate = std::make_shared<Delegate>();
    keep(ZKPV3DataFetcher::dataFetcher())->voidMASTransaction(receipt, delegate);
    waitForEnd();
    sent = singleRequests();
    // singleRequests() gives all requests so far, so the void is the second and the charge stays
    // at index 0.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].queryValue("operation"), "void");
    body = base::JSON::read(sent[1].body);
    ASSERT_TRUE(body && body->asDictionary());
    // A void carries the receipt alone: no charge and no signature.
    EXPECT_EQ(body->asDictionary()->size(), 1u);
    EXPECT_TRUE(body->asDictionary()->contains("salesReceipt"));

    // An invoice has no payment address: nothing is sent and the transfer fails.
    delegate = std::make_shared<Delegate>();
    keep(ZKPV3DataFetcher::dataFetcher())->uploadTransaction(invoiceWithId("9"), charge, base::Value(), delegate);
    waitForEnd();
    EXPECT_EQ(singleRequests().size(), 2u);
    // The whole list is compared: one failure, with no completion and no earlier event.
    EXPECT_EQ(delegate->events, std::vector<std::string>{"failed 8"});
}

TEST_F(V3FetcherRequestsTest, PaidTransactionsAreFetchedInOneRequest) {
    auto payment = std::make_shared<ZKPReceivePayment>();
    std::vector<std::shared_ptr<ZKPPaymentInfo>> lines;
    // Three lines on invoices 11, 12 and 13 become three items of one batch in line order, so the
    // last item asks for 13.
    for (const char* id : {"11", "12", "13"}) lines.push_back(std::make_shared<ZKPPaymentInfo>(invoiceWithId(id)));
    payment->setTxnLineItems(lines);
    fetcherWithProfile(kRefreshProfile)->fetchInvoicesForPayment(payment, delegate);
    waitForEnd();
    ASSERT_EQ(batch->callCount(), 1u);
    const auto items = batch->calls().at(0).items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_NE(items[2].query->find("13"), std::string::npos);
    EXPECT_NE(items[0].query->find("Invoice"), std::string::npos);

    auto bill = std::make_shared<ZKPBill>();
    bill->setInternalId("21");
    auto paid = std::make_shared<ZKPPaymentInfo>(bill);
    paid->setTxnType("Bill");
    auto other = std::make_shared<ZKPPaymentInfo>(invoiceWithId("22"));
    other->setTxnType("Invoice");
    auto billPayment = std::make_shared<ZKPBillPayment>();
    // The line on invoice 22 comes first and must be left out: with only bill 21 fetched, the
    // batch has one item.
    billPayment->setTxnLineItems(std::vector<std::shared_ptr<ZKPPaymentInfo>>{other, paid});
    delegate = std::make_shared<Delegate>();
    fetcherWithProfile(kRefreshProfile)->fetchBillsForPayment(billPayment, delegate);
    waitForEnd();
    ASSERT_EQ(batch->callCount(), 2u);
    // Index 1, because the received payment's batch is still the first in the list.
    const auto billItems = batch->calls().at(1).items;
    ASSERT_EQ(billItems.size(), 1u);
    EXPECT_NE(billItems[0].query->find("'21'"), std::string::npos);

    // No lines: completed at once, nothing sent.
    delegate = std::make_shared<Delegate>();
    // There is nothing to wait for from the service, yet the delegate still has to hear completed,
    // or a caller would wait for ever.
    fetcherWithProfile(kRefreshProfile)->fetchInvoicesForPayment(std::make_shared<ZKPReceivePayment>(), delegate);
    waitForEnd();
    EXPECT_EQ(batch->callCount(), 2u);
    EXPECT_EQ(delegate->events, std::vector<std::string>{"completed"});
}

TEST_F(V3FetcherRequestsTest, EntityDetails) {
    auto fetcher = fetcherWithProfile(kRefreshProfile);
    // With true the details come by way of a full refresh, so the fetcher counts as a refresher
    // and both groups go out; with false only the rule for one id is used.
    fetcher->fetchEntityDetails(invoiceWithId("5"), true, delegate);
    waitForEnd();
    EXPECT_TRUE(fetcher->isRefresher());
    EXPECT_EQ(batch->callCount(), 2u);  // both refresh groups

    delegate = std::make_shared<Delegate>();
    auto single = fetcherWithProfile(kRefreshProfile);
    single->fetchEntityDetails(invoiceWithId("5"), false, delegate);
    waitForEnd();
    ASSERT_EQ(batch->callCount(), 3u);
    EXPECT_FALSE(single->isRefresher());
    EXPECT_NE(batch->calls().at(2).items.at(0).query->find("'5'"), std::string::npos);

    // Without the rule nothing is sent and nobody is called.
    delegate = std::make_shared<Delegate>();
    fetcherWithProfile(R"({"dataRefreshRuleGroups": [{"rules": [{"clientClassName":"ZKPCustomer"}]}]})")
        ->fetchEntityDetails(invoiceWithId("5"), false, delegate);
    // No event will come, so waitForEnd would run into its limit; the loop is pumped for a short
    // while and must show neither a request nor a call.
    zktest::pumpPending(0.2);
    EXPECT_EQ(batch->callCount(), 3u);
    EXPECT_TRUE(delegate->events.empty());
}

TEST_F(V3FetcherRequestsTest, AttachableWritesByFileData) {
    auto note = std::make_shared<ZKPAttachable>();
    note->setNote("call back");
    // A note has no file data, so it is written as an item of a batch and no upload is made; the
    // photo further down has file data and goes the other way.
    fetcherWithProfile(kRefreshProfile)->uploadUpdatedAttachable(note, delegate);
    waitForEnd();
    ASSERT_GE(batch->callCount(), 1u);
    // The write goes in a batch; the groups go out together and may reach the service in either order.
    const auto batchCalls = batch->calls();
    EXPECT_TRUE(std::any_of(batchCalls.begin(), batchCalls.end(), [](const auto& call) {
        return std::any_of(call.items.begin(), call.items.end(),
                           [](const auto& item) { return item.json.find("Attachable") != std::string::npos; });
    }));
    EXPECT_TRUE(singleRequests().empty());

    std::vector<std::string> updated;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        ZKPN_ATTACHABLE_UPDATED, nullptr, [&](const base::Notification& n) {
            auto object = std::static_pointer_cast<ZKPAttachable>(n.object);
            updated.push_back(object ? object->fileName().value_or("") : "?");
        });
    auto photo = std::make_shared<ZKPAttachable>();
    photo->setContentType("image/jpeg");
    photo->setFileData(base::Data::fromString("large-bytes"));  // names the file; the name set next wins
    photo->setFileName("shelf.jpg");
    photo->setThumbnailData(base::Data::fromString("thumb-bytes"));
    reply = TestService::Reply::text(R"({"AttachableResponse":[]})", 200, "application/json");
    delegate = std::make_shared<Delegate>();
    // Taken after the note's batches, so an equal count afterwards shows that the photo caused
    // none.
    const std::size_t calls = batch->callCount();
    fetcherWithProfile(kRefreshProfile)->uploadUpdatedAttachable(photo, delegate);
    // Checked before waitForEnd, so the notification has to be posted during the call that starts
    // the upload and not after the reply is handled.
    EXPECT_EQ(updated, std::vector<std::string>{"shelf.jpg"});
    waitForEnd();
    EXPECT_EQ(batch->callCount(), calls);
    const auto sent = singleRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].path.ends_with("/upload"));
    // The upload is multipart, and the file's bytes are its second part.
    ASSERT_EQ(sent[0].parts.size(), 2u);
    EXPECT_EQ(sent[0].parts[1].body, "large-bytes");
    auto cache = WQImageCache::sharedInstance();
    // The cache may be written after the transfer has ended, so the thumbnail is waited for; the
    // large image is then read at once and must already be there.
    ASSERT_TRUE(zktest::pumpUntil([&] { return cache->cachedResponseForIdentifier(photo->cacheKeyForType("thumbnail")).has_value(); }));
    EXPECT_EQ(cache->cachedResponseForIdentifier(photo->cacheKeyForType("large")), base::Data::fromString("large-bytes"));
}

TEST_F(V3FetcherRequestsTest, RemovingALink) {
    auto customer = std::make_shared<ZKPCustomer>();
    customer->setInternalId("58");
    // Builds attachable 900 with exactly one link, so taking that link away leaves none; what
    // happens then depends on the note and on maybeDelete.
    auto linked = [](const std::string& id, std::optional<std::string> note) {
        auto attachable = std::make_shared<ZKPAttachable>();
        attachable->setInternalId("900");
        attachable->setNote(std::move(note));
        auto link = std::make_shared<ZKPAttachableAssociation>();
        link->setLinkedEntityId(id);
        link->setLinkedEntityType("Customer");
        attachable->setAssociations(ZKPAttachable::Associations{link});
        return attachable;
    };
    struct Case {
        const char* name;
        std::string linkedId;
        std::optional<std::string> note;
        bool maybeDelete;
        const char* outcome;  // "delete", "update" or "none"
    };
    // Row by row: with maybeDelete and no note, the attachable linked to 58 is deleted; a link to
    // 59 does not match customer 58, so nothing is sent and nobody is called; without maybeDelete
    // an empty note still means deletion, while the note "keep" turns the call into an update.
    const std::vector<Case> cases = {
        {"only link, maybe delete", "58", std::nullopt, true, "delete"},
        {"only link to another entity", "59", std::nullopt, true, "none"},
        {"no maybe delete, empty", "58", "", false, "delete"},
        {"no maybe delete, with a note", "58", "keep", false, "update"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delegate = std::make_shared<Delegate>();
        const std::size_t before = batch->callCount();
        fetcherWithProfile(kRefreshProfile)->deleteAssociationToEntity(customer, linked(c.linkedId, c.note), c.maybeDelete, delegate);
        if (std::string(c.outcome) == "none") {
            zktest::pumpPending(0.2);
            EXPECT_EQ(batch->callCount(), before);
            EXPECT_TRUE(delegate->events.empty());
            continue;
        }
        waitForEnd();
        ASSERT_GT(batch->callCount(), before);
        // before is the number of calls made earlier, so it is also the index of the first new
        // one.
        const auto items = batch->calls().at(before).items;
        // A deletion goes as a batch of one item that names the operation; an update fails at
        // least one of the two tests.
        const bool deleted = items.size() == 1 && items[0].json.find("\"delete\"") != std::string::npos;
        EXPECT_EQ(deleted, std::string(c.outcome) == "delete");
    }
}

TEST_F(V3FetcherRequestsTest, TemporaryAddressOperandQuotesEachId) {
    EXPECT_EQ(ZKPV3DataFetcher::temporaryDownloadUrisOperand({"7", "9"}), "('7','9')");
    // Each quote within an id is doubled, so the whole text stays one literal: 7') OR ('1'='1
    // becomes '7'') OR (''1''=''1' and cannot close the list or add a condition.
    EXPECT_EQ(ZKPV3DataFetcher::temporaryDownloadUrisOperand({"7') OR ('1'='1"}), "('7'') OR (''1''=''1')");
    // An empty list of ids sends no batch at all, rather than a query with an empty IN list.
    fetcherWithProfile(kRefreshProfile)->fetchTemporaryDownloadUrisForAttachablesWithIds(base::Value(base::Array{}), delegate);
    zktest::pumpPending(0.1);
    EXPECT_EQ(batch->callCount(), 0u);
    fetcherWithProfile(kRefreshProfile)
        ->fetchTemporaryDownloadUrisForAttachablesWithIds(base::Value(base::Array{base::Value("7"), base::Value("9")}), delegate);
    waitForEnd();
    ASSERT_EQ(batch->callCount(), 1u);
    EXPECT_NE(batch->calls().at(0).items.at(0).query->find("('7','9')"), std::string::npos);
}

TEST_F(V3FetcherRequestsTest, NotServedOperationsOnlyLogAWarning) {
    // The log is captured from before the call, since the warning is all that the call produces:
    // no request goes out and no delegate method is called.
    zktest::LogCapture log;
    auto fetcher = ZKPV3DataFetcher::dataFetcher();
    fetcher->getAllData(delegate);
    zktest::pumpPending(0.1);
    EXPECT_TRUE(delegate->events.empty());
    EXPECT_EQ(service.requestCount(), 0u);
    const std::string text = log.text();
    EXPECT_NE(text.find("Method not yet implemented for V3 client."), std::string::npos);
    EXPECT_NE(text.find("getAllData"), std::string::npos);
    EXPECT_NE(text.find("WARN"), std::string::npos) << text;
}

TEST_F(V3FetcherRequestsTest, RegisterIsFetchedIntoItsDownloadFileWithNoTableChanged) {
    auto account = std::make_shared<ZKPCustomer>();  // any entity with an id stands for the account
    account->setInternalId("35");
    const std::string file = *ZKPV3DataFetcher::registerDownloadFilePath("35");
    EXPECT_EQ(file, ZKPUnschematizedDataAccessor::downloadFilePathForDataType("register", "35"))
        << "the download file the register accessor reads";
    reply = TestService::Reply::text(R"({"RegisterEntries":[{"Id":"1"}]})", 200, "application/json");
    const auto tablesBefore = rows("SELECT name FROM sqlite_master WHERE type = 'table'");
    std::vector<std::string> counts;
    // Counts the rows of every table the cache has, so a register reply stored in any of them
    // would show as a changed number.
    for (const auto& table : tablesBefore) counts.push_back(rows("SELECT count(*) FROM \"" + table + "\"").at(0));

    auto fetcher = keep(ZKPV3DataFetcher::dataFetcher());
    EXPECT_TRUE(fetcher->fetchRegisterForAccount(account, delegate)) << "the request is answered";
    waitForEnd();
    EXPECT_EQ(delegate->events, std::vector<std::string>{"completed"});
    const auto sent = singleRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_TRUE(sent[0].path.ends_with("/v3/company/" + realm() + "/reports/register"));
    EXPECT_EQ(sent[0].queryValue("accountid"), "35");
    auto written = base::Files::readFile(file);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->toString(), R"({"RegisterEntries":[{"Id":"1"}]})");
    // No partial file under the .download name may remain once the transfer has completed.
    EXPECT_FALSE(base::Files::exists(file + ".download"));
    for (std::size_t i = 0; i < tablesBefore.size(); ++i)
        EXPECT_EQ(rows("SELECT count(*) FROM \"" + tablesBefore[i] + "\"").at(0), counts[i]) << tablesBefore[i];
}

TEST_F(V3FetcherRequestsTest, AFailedPDFDownloadKeepsThePreviousFile) {
    // The preview is the client's own file; one of the user's under that name stays as it was.
    const std::string users = ZKPUtilities::getDocumentsAbsolutePath("document_preview.pdf");
    ASSERT_TRUE(base::Files::writeAtomically(users, base::Data::fromString("the user's own")));
    const std::string file =
        ZKPUtilities::getApplicationCachesAbsolutePath("document_preview.pdf").value_or("");
    // The document goes to the client's own caches folder, so the preview and the file planted in
    // Documents do not share a path.
    EXPECT_EQ(file, base::Paths::applicationCaches() + "/document_preview.pdf");
    auto estimate = std::make_shared<ZKPEstimate>();
    estimate->setInternalId("61");
    reply = TestService::Reply::text("%PDF-first", 200, "application/pdf");
    keep(ZKPV3DataFetcher::dataFetcher())->generateDocument(estimate, delegate);
    waitForEnd();
    EXPECT_EQ(delegate->events, std::vector<std::string>{"completed"});
    const auto sent = singleRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].path.ends_with("/resource/estimate-document/v2/" + realm() + "/61"));
    ASSERT_TRUE(base::Files::readFile(file));
    EXPECT_EQ(base::Files::readFile(file)->toString(), "%PDF-first");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask leaves the permission bits; the owner alone may read or write the document.
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    delegate = std::make_shared<Delegate>();
    reply = TestService::Reply::text("%PDF-half", 200, "application/pdf");
    // The reply breaks off early, so the second document is not complete. It must not reach the
    // preview: the first one stays readable, and nothing of the second is left under the .download
    // name.
    reply.closeAfter = 4;
    keep(ZKPV3DataFetcher::dataFetcher())->generateDocument(estimate, delegate);
    waitForEnd();
    ASSERT_EQ(delegate->events.size(), 1u);
    EXPECT_TRUE(delegate->events[0].starts_with("failed"));
    EXPECT_EQ(base::Files::readFile(file)->toString(), "%PDF-first");
    EXPECT_FALSE(base::Files::exists(file + ".download"));
    EXPECT_EQ(base::Files::readFile(users).value_or(base::Data()).toString(), "the user's own");

    // No document of this kind: nothing is sent and the transfer fails.
    const std::size_t sentBefore = singleRequests().size();
    delegate = std::make_shared<Delegate>();
    keep(ZKPV3DataFetcher::dataFetcher())->generateDocument(std::make_shared<ZKPRefundReceipt>(), delegate);
    waitForEnd();
    EXPECT_EQ(delegate->events, std::vector<std::string>{"failed 8"});
    EXPECT_EQ(singleRequests().size(), sentBefore);
}

// A reply is written as the document only when its first bytes are a PDF's, whatever its content type.
TEST_F(V3FetcherRequestsTest, OnlyAPDFReplacesTheDocument) {
    const std::string file =
        ZKPUtilities::getApplicationCachesAbsolutePath("document_preview.pdf").value_or("");
    auto invoice = invoiceWithId("130");
    // A first document is put in place, so the cases can show whether a reply replaced it or left
    // it alone.
    reply = TestService::Reply::text("%PDF-first", 200, "application/pdf");
    keep(ZKPV3DataFetcher::dataFetcher())->generateDocument(invoice, delegate);
    waitForEnd();
    ASSERT_EQ(delegate->events, std::vector<std::string>{"completed"});

    struct Case {
        const char* name;
        TestService::Reply reply;
        std::optional<std::string> faultCode;  // of the error the transfer fails with; none: it completes
        std::string document;                   // afterwards
    };
    // In the first and the last case the content type contradicts the body: an XML error sent as
    // application/pdf is refused, and a PDF sent as application/octet-stream is taken. The cases
    // share one file, so the one that replaces it comes last; in an earlier place it would change
    // what the others find.
    const std::vector<Case> cases = {
        {"XML error", TestService::Reply::text(R"(<?xml version="1.0" encoding="UTF-8"?>
<TavrikResponse xmlns="http://schema.zelkara.com/tavrik/v3" time="2024-04-01T08:00:00.000Z">
  <Fault type="ValidationFault"><Error code="610"><Message>Object Not Found</Message>
  <Detail>Something you're trying to use has been made inactive.</Detail></Error></Fault>
</TavrikResponse>)", 200, "application/pdf"),
         "610", "%PDF-first"},
        {"HTML page", TestService::Reply::text("<html><body>Down for maintenance</body></html>", 200, "text/html"),
         std::string(ZKP_V3_RESPONSE_PARSING_ERROR), "%PDF-first"},
        {"PDF of another type", TestService::Reply::text("%PDF-1.7 second", 200, "application/octet-stream"),
         std::nullopt, "%PDF-1.7 second"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delegate = std::make_shared<Delegate>();
        reply = c.reply;
        keep(ZKPV3DataFetcher::dataFetcher())->generateDocument(invoice, delegate);
        waitForEnd();
        ASSERT_TRUE(base::Files::readFile(file));
        EXPECT_EQ(base::Files::readFile(file)->toString(), c.document);
        EXPECT_FALSE(base::Files::exists(file + ".download"));
        if (!c.faultCode) {
            EXPECT_EQ(delegate->events, std::vector<std::string>{"completed"});
            continue;
        }
        ASSERT_EQ(delegate->events.size(), 1u);
        EXPECT_TRUE(delegate->events[0].starts_with("failed")) << delegate->events[0];
        ASSERT_EQ(delegate->errors.size(), 1u);
        // dynamic_pointer_cast gives null for an error of another class, so this also checks the
        // type. The code is then 610 from the XML fault, or the parsing error's code when the body
        // holds no fault, as with the HTML page.
        auto v3 = std::dynamic_pointer_cast<ZKPV3ResponseError>(ZKPV3DataFetcher::responseErrorOf(delegate->errors[0]));
        ASSERT_TRUE(v3);
        ASSERT_EQ(v3->v3Errors().size(), 1u);
        EXPECT_EQ(v3->v3Errors()[0]->code(), c.faultCode);
    }
}

TEST_F(V3FetcherRequestsTest, EmailBodies) {
    auto provider = accountingtest::FakeFinancialDataProvider::install();
    provider->preferences = std::make_shared<ZKPCompanyPreferences>();
    // Both preferences are turned on, and the invoice's body then has the two AllowOnline members
    // as well; a sales receipt's body stays without them under the same preferences.
    provider->preferences->setStringValue(std::string("Enabled"), PREFS_ETRANSACTION_ENABLED_STATUS);
    provider->preferences->setBoolValue(true, PREFS_ETRANSACTION_PAYMENT_ENABLED);
    auto invoice = invoiceWithId("130");
    invoice->setTransactionEmailAddress(std::string("ap@corbin.example"));
    invoice->setSyncToken("3");
    invoice->setAllowOnlineACHPayment(true);
    auto receipt = std::make_shared<ZKPSalesReceipt>();
    receipt->setInternalId("41");
    receipt->setTransactionEmailAddress(std::string("ap@corbin.example"));
    receipt->setSyncToken("0");
    struct Case {
        std::shared_ptr<ZKPSalesTransaction> transaction;
        std::string kind;
        // Names of the body's members, in order: the vectors are compared element by element, so a
        // changed order fails as well.
        std::vector<std::string> members;
    };
    const std::vector<Case> cases = {
        {invoice, "invoice",
         {"DeliveryAddress", "EmailMessage", "SyncToken", "AllowOnlineACHPayment", "AllowOnlineCreditCardPayment"}},
        {receipt, "salesreceipt", {"DeliveryAddress", "EmailMessage", "SyncToken"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        delegate = std::make_shared<Delegate>();
        reply = TestService::Reply::text("{}", 200, "application/json");
        keep(ZKPV3DataFetcher::dataFetcher())->emailTransaction(c.transaction, "Your bill", "Thank you", delegate);
        waitForEnd();
        // The newest request belongs to this case, since the requests of earlier cases stay in the
        // list.
        const auto request = singleRequests().back();
        EXPECT_EQ(request.method, "POST");
        EXPECT_TRUE(request.path.ends_with("/v3/company/" + realm() + "/" + c.kind + "/" +
                                           c.transaction->internalId().value_or("") + "/send"));
        auto body = base::JSON::read(request.body);
        ASSERT_TRUE(body && body->asDictionary());
        std::vector<std::string> members;
        for (const auto& [key, value] : *body->asDictionary()) members.push_back(key);
        EXPECT_EQ(members, c.members);
        EXPECT_EQ(body->asDictionary()->get("DeliveryAddress").asDictionary()->get("Address"),
                  base::Value("ap@corbin.example"));
    }
    // The value follows the invoice, which was set to allow this kind of payment above.
    EXPECT_EQ(base::JSON::read(*ZKPV3DataFetcher::jsonPayloadForEmailingTransaction(invoice.get(), "s", "m"))
                  ->asDictionary()->get("AllowOnlineACHPayment"),
              base::Value(true));

    // A nil message, no address, or a received payment: nothing is sent and nobody is called.
    EXPECT_EQ(ZKPV3DataFetcher::jsonPayloadForEmailingTransaction(invoice.get(), "Your bill", std::nullopt), std::nullopt);
    const std::size_t sent = singleRequests().size();
    delegate = std::make_shared<Delegate>();
    // Taking the address away turns the receipt that was sent above into one that is refused, with
    // nothing else changed.
    receipt->setTransactionEmailAddress(std::nullopt);
    keep(ZKPV3DataFetcher::dataFetcher())->emailTransaction(receipt, "Your bill", "Thank you", delegate);
    zktest::LogCapture log;
    // A received payment is refused for its class and the log says so; the text is matched as it
    // is written, spacing included.
    keep(ZKPV3DataFetcher::dataFetcher())->emailTransaction(std::make_shared<ZKPReceivePayment>(), "s", "m", delegate);
    zktest::pumpPending(0.2);
    EXPECT_EQ(singleRequests().size(), sent);
    EXPECT_TRUE(delegate->events.empty());
    EXPECT_NE(log.text().find("Send Emailfor this type of transaction is not yet supported: ZKPReceivePayment"),
              std::string::npos);
}

TEST_F(V3FetcherRequestsTest, LogoAndPaymentLinkRequests) {
    struct Case {
        const char* name;
        // Starts the operation under test on a fetcher and a delegate that the loop makes afresh
        // for each case.
        std::function<void(const std::shared_ptr<ZKPV3DataFetcher>&, const std::shared_ptr<Delegate>&)> start;
        std::string pathEnd;
        std::optional<std::string> operation;
    };
    auto invoice = invoiceWithId("130");
    auto customer = std::make_shared<ZKPCustomer>();
    customer->setInternalId("58");
    // The payment link's path holds the customer's id, so the invoice needs its customer before
    // the request can be formed.
    invoice->setCustomer(customer);
    const std::vector<Case> cases = {
        {"logo address", [](const auto& f, const auto& d) { f->fetchCompanyLogoUrl(d); },
         "/productservice/v1/logo/" + realm(), std::nullopt},
        {"logo deletion", [](const auto& f, const auto& d) { f->deleteCompanyLogo(d); },
         "/productservice/v1/logo/" + realm(), "delete"},
        {"payment link", [&](const auto& f, const auto& d) { f->getOvrPaymentLink(invoice, d); },
         "/productservice/v1/ovrlink/" + realm() + "/58/130", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delegate = std::make_shared<Delegate>();
        c.start(keep(ZKPV3DataFetcher::dataFetcher()), delegate);
        waitForEnd();
        const auto request = singleRequests().back();
        // Even the logo's deletion is a GET; only the operation parameter tells it from reading
        // the address.
        EXPECT_EQ(request.method, "GET");
        EXPECT_TRUE(request.path.ends_with(c.pathEnd)) << request.path;
        EXPECT_EQ(request.queryValue("operation"), c.operation);
    }
}

// Replies to requests sent without batch groups are saved as single responses; each transfer completes
// after its save, without an error.
TEST_F(V3FetcherRequestsTest, SingleResourceRepliesLandInTheirTablesBeforeTheTransferCompletes) {
    auto provider = accountingtest::FakeFinancialDataProvider::install();  // the e-mail body reads preferences
    // A row with an old address is there first, so the logo cases have to change it. They run in
    // turn: the first sets the new address and the deletion then empties it.
    ASSERT_TRUE(manager->executeSQLUpdate(
        "INSERT INTO company_information_table_v3 (id, logoUrl) VALUES ('1', 'https://img.example/old.png')"));
    const auto sale = [](const std::string& id) {
        // The same set of members serves invoices, receipts and estimates: sale("41") has Id 41,
        // SyncToken 1 and DocNumber N41.
        return R"({"Id":")" + id + R"(","SyncToken":"1","TotalAmt":25.5,"TxnDate":"2024-02-01","DocNumber":"N)" + id + "\"}";
    };
    const auto transaction = [&](const std::string& member, const std::string& id) {
        return "{\"" + member + "\":" + sale(id) + "}";
    };
    const auto attachable = [](const std::string& id) {
        return R"({"AttachableResponse":[{"Attachable":{"Id":")" + id + R"(","SyncToken":"0","FileName":"shelf.jpg"}}]})";
    };
    auto receipt = std::make_shared<ZKPSalesReceipt>();
    receipt->setInternalId("41");
    receipt->setCreateOperationId("op-41");
    auto invoice = invoiceWithId("130");
    invoice->setTransactionEmailAddress(std::string("ap@corbin.example"));
    invoice->setSyncToken("3");
    auto photo = std::make_shared<ZKPAttachable>();
    photo->setContentType("image/jpeg");
    photo->setFileData(base::Data::fromString("large-bytes"));
    photo->setFileName("shelf.jpg");
    auto note = std::make_shared<ZKPAttachable>();
    // The note has an id already and is updated by a plain JSON post; the photo has none and is
    // uploaded with its data.
    note->setInternalId("901");
    note->setNote("receipt of lunch");
    auto report = std::make_shared<ZKPFinancialReportRequest>();
    report->setReportName(ZKPFinancialReportRequest::kReportProfitAndLoss);
    using Start = std::function<void(const std::shared_ptr<ZKPV3DataFetcher>&, const std::shared_ptr<Delegate>&)>;
    struct Case {
        const char* name;
        std::string reply;
        Start start;
        // What to read from the cache and the rows it must give, with the columns of a row joined
        // by |. Queries without a WHERE also require that the table holds no other row.
        std::string query;
        std::vector<std::string> rows;
    };
    // The replies differ in shape: the charge and the void put the receipt beside a status, the
    // e-mail and the generic GET have a single entity member, and an attachable comes in a
    // response list. Expected values such as SyncToken 1 come from the reply, so they appear only
    // if that shape was understood.
    const std::vector<Case> cases = {
        {"card charge", R"({"chargeStatus":"Approved","salesReceipt":)" + sale("41") + "}",
         [&](const auto& f, const auto& d) { f->uploadTransaction(receipt, std::make_shared<ZKPMerchantChargeInfo>(), base::Value(), d); },
         "SELECT id, syncToken FROM salesreceipt_table_v3 WHERE id = '41'", {"41|1"}},
        {"void", R"({"chargeStatus":"Voided","salesReceipt":)" + sale("42") + "}",
         [&](const auto& f, const auto& d) {
             auto voided = std::make_shared<ZKPSalesReceipt>();
             voided->setInternalId("42");
             f->voidMASTransaction(voided, d);
         },
         "SELECT id FROM salesreceipt_table_v3 WHERE id = '42'", {"42"}},
        {"e-mailed invoice", transaction("Invoice", "130"),
         [&](const auto& f, const auto& d) { f->emailTransaction(invoice, "Your bill", "Thank you", d); },
         "SELECT id, syncToken FROM invoice_table_v3", {"130|1"}},
        {"logo address", R"({"logoUrl":"https://img.example/logo.png"})",
         [](const auto& f, const auto& d) { f->fetchCompanyLogoUrl(d); },
         "SELECT logoUrl FROM company_information_table_v3", {"https://img.example/logo.png"}},
        {"logo deletion", R"({"logoUrl":""})", [](const auto& f, const auto& d) { f->deleteCompanyLogo(d); },
         "SELECT logoUrl FROM company_information_table_v3", {""}},
        {"attachable upload", attachable("900"), [&](const auto& f, const auto& d) { f->uploadNewAttachable(photo, d); },
         "SELECT id FROM attachable_table_v3 WHERE id = '900'", {"900"}},
        {"attachable update", attachable("901"),
         [&](const auto& f, const auto& d) { f->performAttachableUpdate(note, d, false); },
         "SELECT id FROM attachable_table_v3 WHERE id = '901'", {"901"}},
        {"financial report",
         R"({"Header":{"ReportName":"ProfitAndLoss","ReportBasis":"Accrual","StartPeriod":"2024-01-01",)"
         R"("EndPeriod":"2024-03-31","Time":"2024-04-01T08:00:00Z"},"Columns":{"Column":[]},"Rows":{"Row":[]}})",
         [&](const auto& f, const auto& d) { f->fetchFinancialReport(report, d); },
         "SELECT reportId, reportName FROM financial_report_table_v3", {"1|ProfitAndLoss"}},
        {"tax agencies",
         zktest::TaxProductService::envelope(
             R"({"taxAgencies":[{"taxAgencyId":12,"taxAgencyName":"Revenue Board","editSequence":"3"}]})"),
         [](const auto& f, const auto& d) {
             f->setClientDelegate(d);
             f->refreshTaxAgencies(base::Value());
         },
         "SELECT id, name, syncToken FROM tax_agency_table_v3", {"12|Revenue Board|3"}},
        {"generic GET", transaction("Estimate", "61"),
         [this](const auto& f, const auto& d) {
             f->setClientDelegate(d);
             f->getDataFromURL(service.url("/zkp/anything"), std::nullopt);
         },
         "SELECT id FROM estimate_table_v3", {"61"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delegate = std::make_shared<Delegate>();
        // Empty until the delegate hears completed, so a transfer that ends otherwise does not
        // compare equal to the expected rows.
        std::optional<std::vector<std::string>> atCompletion;
        // The rows are read inside the completion call, while waitForEnd empties the queues later:
        // a save that finished only after completion was reported would pass a check made at the
        // end, but not this one.
        delegate->onCompleted = [&] { atCompletion = rows(c.query); };
        reply = TestService::Reply::text(c.reply, 200, "application/json");
        c.start(keep(ZKPV3DataFetcher::dataFetcher()), delegate);
        waitForEnd();
        EXPECT_EQ(atCompletion, c.rows);
        ASSERT_FALSE(delegate->events.empty());
        EXPECT_EQ(delegate->events.back(), "completed");
        // An errors event may come without a failure, so a completed end does not rule it out.
        EXPECT_EQ(std::count(delegate->events.begin(), delegate->events.end(), "errors"), 0) << delegate->events.front();
    }
}

}  // namespace
