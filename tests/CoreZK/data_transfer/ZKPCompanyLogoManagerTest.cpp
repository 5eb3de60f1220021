/*
 * Exercises the logo manager with a fake data provider, a recording fetcher and a local HTTP
 * service. URL refreshes, uploads and deletions end up in the fetcher's list, where the test
 * answers them by hand with answerLast or failLast. The image itself is downloaded from the
 * service and arrives through the delegate, so those tests have to pump the main loop. Both routes
 * meet in the image cache, whose key is built from the current logo URL.
 */
#include "data_transfer/ZKPCompanyLogoManager.h"

#include <gtest/gtest.h>

#include "CoreZK/support/FakeFinancialDataProvider.h"
#include "CoreZK/support/RecordingDataFetcher.h"
#include "base/OperationQueue.h"
#include "data_transfer/attachables/ZKPAttachmentsFetcher.h"
#include "error_handling/ZKPError.h"
#include "model/accounting/ZKPCompanyInfo.h"
#include "net/TrustSettings.h"
#include "net/WQImageCache.h"
#include "support/TestService.h"
#include "ui/graphics/Image.h"

namespace {

using zktest::TestService;

// Keeps all answers instead of the latest, so a test can also prove how many times the manager
// called back.
class Delegate : public ZKPCompanyLogoManagerDelegate {
public:
    void companyLogoFetched(const std::optional<base::Data>& logo, const std::optional<base::Error>& error) override {
        answers.push_back({logo, error});
    }
    // Both fields can be none at once: that is the answer for "there is no logo", as distinct from
    // a failed transfer, which carries an error.
    struct Answer {
        std::optional<base::Data> logo;
        std::optional<base::Error> error;
    };
    std::vector<Answer> answers;
};

class CompanyLogoManagerTest : public datatransfertest::DataManagerTest {
protected:
    void SetUp() override {
        DataManagerTest::SetUp();
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        info->setLogoUrl(service.url("/logo/1.png"));
        info->setLegalName("Acme Legal");
        info->setCompanyName("Acme");
        // The provider hands out this same object, so a test that changes info later changes what
        // the manager sees.
        provider->companyInfo = info;
        cache = WQImageCache::sharedInstance();
        ASSERT_TRUE(cache);
    }
    void TearDown() override {
        // The order matters: finish the running downloads, pump so that what they posted to the
        // main loop is delivered, and drop the singletons last.
        ZKPAttachmentsFetcher::sharedAttachableDataRequestOperationQueue()->waitUntilAllOperationsAreFinished();
        zktest::pumpPending(0.1);
        ZKPCompanyLogoManager::cleanup();
        WQImageCache::cleanup();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        DataManagerTest::TearDown();
    }
    // Returns whether the answers came in time. Clear the list before a new round, or old answers
    // satisfy the count at once.
    bool answered(std::size_t count = 1) {
        return zktest::pumpUntil([&] { return delegate->answers.size() >= count; });
    }

    TestService service;
    accountingtest::FakeFinancialDataProvider::Installed provider = accountingtest::FakeFinancialDataProvider::install();
    std::shared_ptr<ZKPCompanyInfo> info = std::make_shared<ZKPCompanyInfo>();
    std::shared_ptr<WQImageCache> cache;
    // Members are initialised in the order of their declaration, so the fake provider is already
    // installed when the manager is first asked for, and both exist before SetUp runs.
    std::shared_ptr<ZKPCompanyLogoManager> manager = ZKPCompanyLogoManager::sharedInstance();
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
};

TEST_F(CompanyLogoManagerTest, NamesOfTheLogo) {
    EXPECT_EQ(ZKPCompanyLogoManager::cacheKeyForCompanyLogo(), "large_" + service.url("/logo/1.png"));
    // The temporary key uses the legal name, while the file name further down falls back to the
    // company name; the two differ here so that a mix-up shows.
    EXPECT_EQ(ZKPCompanyLogoManager::tempCacheKeyForCompanyLogo(), "Temporary_Name_New_Logo_Acme Legal");
    EXPECT_EQ(ZKPCompanyLogoManager::filenameForCompanyLogo(), "42logo");
    ZKPAppContext::sharedInstance()->currentRealm()->setId("");
    // The prefix was the realm id 42 before the id was changed; now the company name takes its
    // place, and without company info no prefix remains.
    EXPECT_EQ(ZKPCompanyLogoManager::filenameForCompanyLogo(), "Acmelogo");
    provider->companyInfo = nullptr;
    EXPECT_EQ(ZKPCompanyLogoManager::cacheKeyForCompanyLogo(), "large_");
    EXPECT_EQ(ZKPCompanyLogoManager::filenameForCompanyLogo(), "logo");
    EXPECT_EQ(ZKPCompanyLogoManager::sharedInstance(), manager);
}

// Runs through the situations in which the manager must answer on the spot, without asking the
// fetcher or the service.
TEST_F(CompanyLogoManagerTest, ImmediateAnswersWithoutARequest) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::optional<base::Data> logo;
    };
    const base::Data cached = base::Data::fromString("cached-logo");
    const std::vector<Case> cases = {
        {"no logo URL", [&] { info->setLogoUrl(std::nullopt); }, std::nullopt},
        {"empty logo URL", [&] { info->setLogoUrl(""); }, std::nullopt},
        {"cached logo",
         [&] { cache->storeSyncCachedResponseForIdentifier(ZKPCompanyLogoManager::cacheKeyForCompanyLogo(), cached, 2); },
         cached},
        {"demo mode", [&] { ZKPAppContext::sharedInstance()->setIsRunningDemo(true); }, std::nullopt},
        {"offline", [&] { reachability->setFlags("0.0.0.0", std::nullopt); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A URL per case gives a cache key per case. Otherwise the logo stored by "cached logo"
        // would also answer "demo mode" and "offline", which expect none.
        info->setLogoUrl(service.url(std::string("/logo/") + c.name));
        // Runs after the URL is set, because two cases replace that URL and the cached one derives
        // its key from it.
        c.arrange();
        delegate->answers.clear();
        manager->companyLogo(delegate, false);
        // Nothing is pumped before this check, so the answer has to come from within the
        // companyLogo call.
        ASSERT_EQ(delegate->answers.size(), 1u);
        EXPECT_EQ(delegate->answers[0].logo, c.logo);
        EXPECT_FALSE(delegate->answers[0].error);
        EXPECT_EQ(manager->crudOperation(), ZKPCompanyLogoManager::kOperationFetch);
        // Demo mode and reachability are shared by the cases, so both are put back before the next
        // one.
        ZKPAppContext::sharedInstance()->setIsRunningDemo(false);
        reachability->setFlags("0.0.0.0", sys::kReachabilityReachable);
    }
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(service.requestCount(), 0u);
}

TEST_F(CompanyLogoManagerTest, ForcedFetchRefreshesTheLogoUrlFirst) {
    manager->companyLogo(delegate, true);
    // The cached URL isn't trusted on a forced fetch: the refresh goes out first, and the delegate
    // hears nothing until it is answered.
    ASSERT_EQ(operations(), std::vector<std::string>{"fetchCompanyLogoUrl"});
    EXPECT_TRUE(delegate->answers.empty());
    // The refresh brings a new URL, whose logo is cached already.
    info->setLogoUrl(service.url("/logo/2.png"));
    const base::Data cached = base::Data::fromString("second");
    cache->storeSyncCachedResponseForIdentifier("large_" + service.url("/logo/2.png"), cached, 2);
    // The reply carries no object, so the manager can learn of the new URL only from the company
    // info. Answering "second" proves that it reads the URL again after the refresh.
    answerLast(nullptr);
    ASSERT_EQ(delegate->answers.size(), 1u);
    EXPECT_EQ(delegate->answers[0].logo, cached);
    EXPECT_EQ(service.requestCount(), 0u);
}

TEST_F(CompanyLogoManagerTest, ADownloadedLogoIsShrunkToPNGAndCached) {
    // The source is a JPEG, while the answer is decoded as a PNG below, so the conversion is
    // tested along with the size.
    auto big = ui::Image::filled(4000, 3000, ui::Color{0.2, 0.4, 0.6, 1}).jpegData(0.8);
    ASSERT_TRUE(big);
    service.reply("GET", "/logo/1.png",
                  TestService::Reply::text(big->toString(), 200, "image/jpeg"));
    manager->companyLogo(delegate, false);
    ASSERT_TRUE(answered());
    ASSERT_TRUE(delegate->answers[0].logo);
    auto logo = ui::Image::fromPNG(*delegate->answers[0].logo);
    ASSERT_TRUE(logo);
    // The longer side is brought down to 1024 and the ratio is kept: 1024 / 4000 = 0.256, and 3000
    // * 0.256 = 768.
    EXPECT_EQ(logo->width(), 1024);
    EXPECT_EQ(logo->height(), 768);
    // The cache may be written after the delegate was told, so the test waits for it instead of
    // checking once.
    EXPECT_TRUE(zktest::pumpUntil([&] { return manager->companyLogoFromCache() == delegate->answers[0].logo; }));
    EXPECT_TRUE(requests.empty());
}

TEST_F(CompanyLogoManagerTest, AFailedOrUndecodableDownloadAnswersNothing) {
    for (const auto& reply : {TestService::Reply::text("missing", 404), TestService::Reply::text("not an image", 200, "image/png")}) {
        SCOPED_TRACE(reply.body);
        // Without this the answer of the first round would satisfy answered() before the second
        // download is done.
        delegate->answers.clear();
        service.reply("GET", "/logo/1.png", reply);
        manager->companyLogo(delegate, false);
        ASSERT_TRUE(answered());
        EXPECT_FALSE(delegate->answers[0].logo);
        // A failed download isn't reported as an error; the delegate can't tell it from a company
        // without a logo.
        EXPECT_FALSE(delegate->answers[0].error);
        // A failure must leave nothing in the cache, or the next call would be answered from there
        // instead of trying again.
        EXPECT_FALSE(manager->isCompanyLogoInCache());
    }
}

TEST_F(CompanyLogoManagerTest, AfterAnUploadTheImageMovesFromTheTemporaryKeyToTheLogoKey) {
    const base::Data image = base::Data::fromString("new-logo");
    manager->uploadCompanyLogo(image);
    ASSERT_EQ(operations(), std::vector<std::string>{"uploadNewCompanyLogo"});
    // The fetcher gets the image together with the file name, which is built from realm id 42.
    EXPECT_EQ(requests[0].argument, base::Value(base::Array{base::Value(image), base::Value("42logo")}));
    EXPECT_EQ(manager->crudOperation(), ZKPCompanyLogoManager::kOperationUpload);
    // The fetcher keeps the image under the temporary key while the upload runs.
    cache->storeSyncCachedResponseForIdentifier("Temporary_Name_New_Logo_Acme Legal", image, 2);
    answerLast(nullptr);
    // Completion makes the manager store the image under the key of the logo URL and remove the
    // temporary entry. Both are awaited separately, as they need not be visible at the same
    // moment.
    EXPECT_TRUE(zktest::pumpUntil([&] { return manager->companyLogoFromCache() == image; }));
    EXPECT_TRUE(zktest::pumpUntil([&] { return !cache->cachedResponseForIdentifier("Temporary_Name_New_Logo_Acme Legal"); }));
    // No companyLogo call has named a delegate in this test, so a successful upload has nobody to
    // tell.
    EXPECT_TRUE(delegate->answers.empty());
}

TEST_F(CompanyLogoManagerTest, AFailedTransferAnswersAnErrorOfItsCode) {
    manager->companyLogo(delegate, false);  // the delegate to tell
    delegate->answers.clear();
    for (auto start : std::vector<std::function<void()>>{[&] { manager->uploadCompanyLogo(base::Data::fromString("x")); },
                                                         [&] { manager->deleteCompanyLogo(); },
                                                         [&] { manager->fetchCompanyLogoUrl(); }}) {
        start();
        // Fails the request that start() has just recorded, so the two calls have to alternate.
        failLast(base::Error("ZKPErrorDomain", 1035));
    }
    EXPECT_EQ(operations(), (std::vector<std::string>{"uploadNewCompanyLogo", "deleteCompanyLogo", "fetchCompanyLogoUrl"}));
    // One answer per failed transfer, counted without pumping the loop.
    ASSERT_EQ(delegate->answers.size(), 3u);
    for (const auto& answer : delegate->answers) {
        EXPECT_FALSE(answer.logo);
        ASSERT_TRUE(answer.error);
        EXPECT_EQ(answer.error->code(), 1035);
        // The domain is compared with that of a ZKPError of the same code, not with the text
        // passed to failLast.
        EXPECT_EQ(answer.error->domain(), ZKPError(1035).domain());
    }
}

}  // namespace
