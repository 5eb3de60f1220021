/*
 * Runs the demo-mode fetcher on a virtual clock and checks what it caches, what it tells the
 * delegate and when. The fixture switches the app's demo flag on, creates the fetcher and adds a
 * "posted" entry to the recording delegate when the transfer-complete notification arrives, so one
 * snapshot shows delegate calls and notification in their order. For answers made in memory, a
 * test sees no entry at 0.29 virtual seconds and the whole sequence at 0.31. Document fetches
 * involve real I/O, so those tests wait until the delegate has ended.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/V2FetcherTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/NotificationCenter.h"
#include "base/ObserverToken.h"
#include "base/RunLoop.h"
#include "data_provider/ZKPDemoDataFetcher.h"
#include "data_transfer/ZKPV3DataFetcher.h"
#include "model/accounting/ZKPAddress.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPRefundReceipt.h"
#include "model/accounting/ZKPTransactionLineItem.h"
#include "utilities/ZKPUtilities.h"

namespace {

using zktest::TestService;

class DemoDataFetcherTest : public v2test::V2FetcherTest {
protected:
    void SetUp() override {
        V2FetcherTest::SetUp();
        ZKPAppContext::sharedInstance()->setIsRunningDemo(true);
        fetcher = ZKPDemoDataFetcher::dataFetcher();
        // The callback looks up delegate when the notification comes, not when it is registered,
        // so a test may put a new recorder in the member between calls. " nil" marks a
        // notification that carries no object.
        observer = base::NotificationCenter::defaultCenter().addObserver(
            std::string(ZKPN_DATA_TRANSFER_COMPLETE), nullptr, [this](const base::Notification& n) {
                delegate->add(std::string("posted") + (n.object ? "" : " nil"));
            });
    }
    void TearDown() override {
        // The callback holds this and uses delegate, so the token is let go before the base class
        // tears down.
        observer = {};
        ZKPAppContext::sharedInstance()->setIsRunningDemo(false);
        V2FetcherTest::TearDown();
    }
    // Moving the clock only makes delayed work due; the pump that follows gives it the chance to
    // run on the main loop.
    void advance(double seconds) {
        base::Clock::advance(seconds);
        zktest::pumpPending(0.05);
    }
    // Lets a document download (real time) and the notice after it (virtual time) happen.
    // The download runs in real time on another thread: each round waits up to 10 ms for work before the
    // virtual clock moves on.
    void waitForNotice() {
        // The limit is taken from the steady clock because the virtual one says nothing about how
        // long a real download has been hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!delegate->ended() && std::chrono::steady_clock::now() < deadline) {
            (void)base::RunLoop::main().runUntil([&] { return delegate->ended(); }, 0.01);
            // Small steps keep virtual time close behind the real work: a 0.3 s delay takes some
            // thirty rounds.
            base::Clock::advance(0.01);
        }
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(delegate->ended());
    }
    int rows(const std::string& sql) const { return count(sql); }

    // As a member it is in force before SetUp creates the fetcher and stays until after TearDown.
    base::Clock::VirtualScope clock;
    std::shared_ptr<ZKPDemoDataFetcher> fetcher;
    base::ObserverToken observer;
};

TEST_F(DemoDataFetcherTest, ANewInvoiceIsCachedWithItsNewIdsBeforeTheDelegateHears) {
    auto invoice = std::make_shared<ZKPInvoice>();
    invoice->setInvoiceNumber(std::string("1001"));
    // Two lines are needed to show that each gets an id of its own.
    for (int i = 0; i < 2; ++i) invoice->addLineItem(ZKPTransactionLineItem::makeInternal());
    fetcher->uploadNewInvoice(invoice, delegate);

    ASSERT_TRUE(invoice->internalId());
    const std::string id = *invoice->internalId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(invoice->externalId(), id);
    // Exact equality holds because virtual time stands still until the test advances it.
    EXPECT_EQ(invoice->createTime(), base::Clock::now());
    EXPECT_EQ(invoice->lastUpdateTime(), base::Clock::now());
    ASSERT_EQ(invoice->lineItems().size(), 2u);
    EXPECT_NE(invoice->lineItems()[0]->internalId(), invoice->lineItems()[1]->internalId());
    for (const auto& line : invoice->lineItems()) {
        EXPECT_EQ(line->internalId().value_or("").size(), 32u);
        EXPECT_EQ(line->txnId(), id);
    }
    // In the cache before the delegate hears of it.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM invoice_table WHERE internalId='" + id + "'"), 1);
    EXPECT_TRUE(delegate->snapshot().empty());
    // 0.29 and then 0.02 more bracket the 0.3 s delay: silence just before it, everything just
    // after it.
    advance(0.29);
    EXPECT_TRUE(delegate->snapshot().empty());
    advance(0.02);
    EXPECT_EQ(delegate->snapshot(),
              (std::vector<std::string>{"received ZKPInvoice", "completed", "posted nil"}));
    // Compares pointers: the delegate gets the very invoice that was uploaded, not a copy.
    EXPECT_EQ(delegate->data.at(0), invoice);
}

TEST_F(DemoDataFetcherTest, RefreshesAndListFetchesCompleteWithoutData0Point3SecondsLater) {
    const std::vector<std::function<void()>> calls = {
        [&] { fetcher->refreshLocalCache(delegate); },
        [&] { fetcher->fetchNonTransactionFTUData(delegate); },
        [&] { fetcher->fetchPaidInvoices(delegate); },
        [&] { fetcher->fetchEstimatesForCustomers(base::Value(), delegate); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        // A new recorder per call keeps the entries of the previous round out of the snapshot; the
        // lambdas read the member, so they pass the new one.
        delegate = std::make_shared<v2test::RecordingDelegate>();
        calls[i]();
        advance(0.29);
        EXPECT_TRUE(delegate->snapshot().empty());
        advance(0.02);
        EXPECT_EQ(delegate->snapshot(),
                  (std::vector<std::string>{"received nil", "completed", "posted nil"}));
    }
    EXPECT_TRUE(fetcher->isRefresher());
    // The test service saw no request, so these answers are made without the network.
    EXPECT_EQ(service.requestCount(), 0u);
}

TEST_F(DemoDataFetcherTest, GeocodingAnswersTheDemoLocationAndAnUpdateKeepsTheIds) {
    // Both calls start at the same virtual moment, so one advance of 0.31 completes both, and data
    // holds their results in call order.
    fetcher->fetchGeolocationWithAddress(std::make_shared<ZKPAddress>(), delegate);
    auto customer = std::make_shared<ZKPCustomer>();
    customer->setInternalId(std::string("c1"));
    customer->setName(std::string("Acme"));
    // An old time stamp, so that the check against now shows the upload replaced it.
    customer->setLastUpdateTime(base::Date(1));
    fetcher->uploadUpdatedCustomer(customer, delegate);
    EXPECT_EQ(customer->internalId(), "c1");
    EXPECT_EQ(customer->lastUpdateTime(), base::Clock::now());
    advance(0.31);
    ASSERT_EQ(delegate->data.size(), 2u);
    auto location = std::dynamic_pointer_cast<ZKPGeoLocation>(delegate->data[0]);
    ASSERT_TRUE(location);
    EXPECT_EQ(location->coordinate(), ZKPDemoDataFetcher::kDemoLocation);
    EXPECT_EQ(delegate->data[1], customer);
}

TEST_F(DemoDataFetcherTest, GetAllDataEndsCancelled) {
    fetcher->getAllData(delegate);
    waitForNotice();
    // No "posted" entry follows: a cancelled run sends no transfer-complete notification.
    EXPECT_EQ(delegate->snapshot(), (std::vector<std::string>{"canStart", "cancelled"}));
}

TEST_F(DemoDataFetcherTest, TheSampleDocumentIsFetchedAndItsPathHandedOverOnlyWhenWritten) {
    const std::string pdf = "%PDF-1.4 demo invoice";
    service.reply("GET", "/samples/invoice.pdf", TestService::Reply::text(pdf, 200, "application/pdf"));
    // The estimate's sample answers 404, which gives the failure case below a document of a valid
    // class.
    service.reply("GET", "/samples/missing.pdf", TestService::Reply::text("no", 404));
    auto config = ZKPAppConfig::sharedInstance();
    config->setTestDriveInvoicePDFUrl(service.url("/samples/invoice.pdf"));
    config->setTestDriveEstimatePDFUrl(service.url("/samples/missing.pdf"));
    const std::string path =
        ZKPUtilities::getApplicationCachesAbsolutePath("document_preview.pdf").value_or("");
    ASSERT_FALSE(path.empty());

    fetcher->generateDocumentZKDT(std::make_shared<ZKPInvoice>(), delegate);
    waitForNotice();
    EXPECT_EQ(delegate->snapshot(), (std::vector<std::string>{"canStart", "received ZKPDataFetcherValueData",
                                                              "completed", "posted nil"}));
    auto handed = std::dynamic_pointer_cast<ZKPDataFetcher::ValueData>(delegate->data.at(0));
    ASSERT_TRUE(handed);
    // The delegate receives the path of the written file as a value, not the PDF bytes.
    EXPECT_EQ(handed->value, base::Value(path));
    auto written = base::Files::readFile(path);
    ASSERT_TRUE(written);
    EXPECT_EQ(std::string(written->view()), pdf);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits; what is left must be read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A class without sample, or a sample that cannot be fetched, fails and leaves the document alone.
    zktest::LogCapture log;
    struct Case {
        std::string name;
        std::shared_ptr<base::Object> transaction;
    };
    for (const Case& c : {Case{"refund receipt", std::make_shared<ZKPRefundReceipt>()},
                          Case{"404", std::make_shared<ZKPEstimate>()}}) {
        SCOPED_TRACE(c.name);
        delegate = std::make_shared<v2test::RecordingDelegate>();
        fetcher->generateDocumentZKDT(c.transaction, delegate);
        waitForNotice();
        // The delegate is asked first even for a class that has no sample, so "canStart" comes
        // before "failed" in both cases.
        EXPECT_EQ(delegate->snapshot(), (std::vector<std::string>{"canStart", "failed"}));
        written = base::Files::readFile(path);
        ASSERT_TRUE(written);
        // Still the invoice PDF from the first fetch: the 404 body "no" has not replaced it.
        EXPECT_EQ(std::string(written->view()), pdf);
    }
    EXPECT_NE(
        log.text().find("Invalid class (ZKPRefundReceipt) passed as transaction to generateDocumentZKDT."),
        std::string::npos);

    // Without the delegate's leave nothing happens.
    delegate = std::make_shared<v2test::RecordingDelegate>();
    delegate->allow = false;
    fetcher->generateDocumentZKDT(std::make_shared<ZKPInvoice>(), delegate);
    // A full second is far beyond the 0.3 s delay, so a late answer would have shown up.
    advance(1);
    EXPECT_EQ(delegate->snapshot(), std::vector<std::string>{"canStart"});
}

}  // namespace
