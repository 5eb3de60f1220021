#include "data_transfer/ZKPV3DataFetcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "app/ZKPAppContext.h"
#include "base/JSON.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPDataFetcherDelegate.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPRefundReceipt.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "model/attachables/ZKPAttachable.h"
#include "net/TrustSettings.h"
#include "net/ZKPRESTService.h"
#include "net/ZKPTavrikHTTPClient.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"

namespace {

using zktest::TestService;

class Delegate : public ZKPDataFetcherDelegate {
public:
    bool fetcherCanStartDataTransfer(const std::shared_ptr<ZKPDataFetcherProtocol>&) override { return true; }
    void fetcherReceivedData(const std::shared_ptr<ZKPDataFetcherProtocol>&, const std::shared_ptr<base::Object>&) override {
        add("received");
    }
    void fetcherCompletedDataTransfer(const std::shared_ptr<ZKPDataFetcherProtocol>&) override { add("completed"); }
    void fetcherDataTransferFailed(const std::shared_ptr<ZKPDataFetcherProtocol>&, const std::optional<base::Error>& error,
                                   bool) override {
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
    bool ended() {
        std::lock_guard lock(mutex);
        for (const auto& e : events)
            if (e == "completed" || e.starts_with("failed")) return true;
        return false;
    }
    std::mutex mutex;
    std::vector<std::string> events;
};

class InvoiceKind : public ZKPInvoice {};

class V3FetcherRequestsTest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        ZKPAppConfig::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        ZKPRESTService::cleanup();
        ZKPAppConfig::sharedInstance()->setServerUrl(service.url("/"));
        service.on("*", "/zkp/*", [this](const TestService::Request&) { return reply; });
    }
    void TearDown() override {
        ZKPRESTService::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        ZKPAppConfig::cleanup();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        AccessorTest::TearDown();
    }
    std::string passThrough() const { return ZKPAppConfig::sharedInstance()->kexPassThroughURL(); }
    std::string realm() const { return ZKPAppContext::sharedInstance()->currentRealmId().value_or(""); }
    void waitForEnd() {
        ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->ended(); }));
        manager->operationQueue()->waitUntilAllOperationsAreFinished();
        zktest::pumpPending(0.05);
    }

    TestService service;
    TestService::Reply reply = TestService::Reply::text("{}", 200, "application/json");
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
};

TEST_F(V3FetcherRequestsTest, CompanyLogoURLWithAndWithoutDelete) {
    const std::string logo = passThrough() + "/productservice/v1/logo/" + realm();
    EXPECT_EQ(ZKPV3DataFetcher::v3ServiceCompanyLogoUrl(false), logo);
    EXPECT_EQ(ZKPV3DataFetcher::v3ServiceCompanyLogoUrl(true), logo + "?operation=delete");
}

TEST_F(V3FetcherRequestsTest, ServiceURLs) {
    EXPECT_EQ(ZKPV3DataFetcher::v3ServiceAttachableURL(), ZKPAppConfig::sharedInstance()->v3ServiceBaseURL() + "/attachable");
    EXPECT_EQ(ZKPV3DataFetcher::taxProductServiceURL(), passThrough() + "/productservice/v1/globaltax/" + realm());

    ZKPSalesReceipt receipt;
    EXPECT_EQ(ZKPV3DataFetcher::v3PaymentURLForTransaction(receipt), service.url("/") + "zkp/payment/v3/salesreceipt");
    EXPECT_EQ(ZKPV3DataFetcher::v3PaymentURLForTransaction(ZKPInvoice()), std::nullopt);

    ZKPInvoice invoice;
    invoice.setInternalId("130");
    auto customer = std::make_shared<ZKPCustomer>();
    customer->setInternalId("58");
    invoice.setCustomer(customer);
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
    ZKPRefundReceipt refund;
    EXPECT_EQ(ZKPV3DataFetcher::documentSubPathForTransaction(&refund), std::nullopt);
    EXPECT_EQ(ZKPV3DataFetcher::v3ServicePDFGenURLForTransaction(refund), std::nullopt);
    EXPECT_NE(log.text().find("PDF generate for this type of transaction is not yet supported: ZKPRefundReceipt"),
              std::string::npos);
}

TEST_F(V3FetcherRequestsTest, DeletingAttachableUpdatePostsItsMap) {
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
        EXPECT_EQ(*body, base::Value(attachable->toV3Dictionary()));
        EXPECT_EQ(fetcher->requestURL(),
                  ZKPV3DataFetcher::v3ServiceAttachableURL() + (isDelete ? "?operation=delete" : ""));
        EXPECT_EQ(delegate->events.back(), "completed");
    }
}

TEST_F(V3FetcherRequestsTest, TaxAgenciesAndGenericGetSendNoHeadersKey) {
    auto fetcher = ZKPV3DataFetcher::dataFetcher();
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
    second->getDataFromURL(service.url("/zkp/anything"), base::Dictionary{{"X-Probe", base::Value("1")}});
    waitForEnd();
    EXPECT_EQ(service.requests().back().header("X-Probe"), "1");
}

}  // namespace
