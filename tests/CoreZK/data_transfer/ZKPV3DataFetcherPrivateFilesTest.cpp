/*
 * Checks where the library leaves the files it writes for a company and who may read them. SetUp
 * plants files of the user's in a test home before the company cache is first opened; the test
 * then downloads a document, a register, an attachment with its thumbnail and a logo from a local
 * service, and walks the whole home. What is not the user's must lie in the client's folders or
 * the desktop's stores, folders with mode 0700 and files with 0600. The queues have to be idle
 * before the walk, or files still being written would be missed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "CoreZK/data_transfer/V3FetcherOutcomeDelegate.h"
#include "CoreZK/support/FakeFinancialDataProvider.h"
#include "app/ZKPAppContext.h"
#include "base/DispatchQueue.h"
#include "base/Files.h"
#include "base/OperationQueue.h"
#include "base/Paths.h"
#include "base/UserDefaults.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPDataFetcherDelegate.h"
#include "data_provider/data_accessor/ZKPAttachableDA.h"
#include "data_provider/data_accessor/ZKPUnschematizedRegisterDataAccessor.h"
#include "data_transfer/ZKPCompanyLogoManager.h"
#include "data_transfer/ZKPV3DataFetcher.h"
#include "data_transfer/attachables/ZKPAttachmentsFetcher.h"
#include "model/accounting/ZKPCompanyInfo.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/attachables/ZKPAttachable.h"
#include "net/KVURLCache.h"
#include "net/TrustSettings.h"
#include "net/WQImageCache.h"
#include "net/ZKPRESTService.h"
#include "net/ZKPTavrikHTTPClient.h"
#include "security/FileKeychainStore.h"
#include "support/RunLoopPump.h"
#include "support/TestHome.h"
#include "support/TestService.h"
#include "sys/Reachability.h"
#include "sys/ScriptableReachabilityBackend.h"
#include "ui/graphics/Image.h"
#include "utilities/ZKPUtilities.h"

namespace {

namespace fs = std::filesystem;
using zktest::TestService;

using TransferDelegate = v3test::OutcomeDelegate;

// Collects the answers to attachment requests; an answer without data is kept too, so the caller
// can tell it from no answer at all.
class ImageRequester : public ZKPAttachableDataFetcherDelegate {
public:
    void attachableDataDownloaded(const std::shared_ptr<ZKPAttachableInterface>&,
                                  const std::optional<base::Data>& data) override {
        answers.push_back(data);
    }
    std::vector<std::optional<base::Data>> answers;
};

// Keeps the logo of each answer and drops the error, so a test must check that the answer holds
// data.
class LogoRequester : public ZKPCompanyLogoManagerDelegate {
public:
    void companyLogoFetched(const std::optional<base::Data>& logo,
                            const std::optional<base::Error>&) override {
        answers.push_back(logo);
    }
    std::vector<std::optional<base::Data>> answers;
};

// What a file of the user's holds and how it is kept.
struct Kept {
    std::string bytes;
    unsigned mode = 0;
    fs::file_time_type modified;
};

unsigned modeOf(const fs::path& path) {
    struct stat info {};
    // lstat looks at a link itself, not at what it points to. The mask keeps the permission bits,
    // so a regular file's 0100600 becomes 0600; the value for a failed call, 01000000, lies above
    // the mask and can equal no real mode.
    return ::lstat(path.c_str(), &info) == 0 ? static_cast<unsigned>(info.st_mode & 07777) : 01000000;
}

// The company's downloads and caches in a fresh home, with files of the user's where the library used to
// write (the Documents folder, the shared Caches folder).
class V3FetcherPrivateFilesTest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        previousMask_ = ::umask(022);  // the usual one: what the library makes private, it makes so itself
        const std::string home = zktest::testHome();
        for (const std::string& relative :
             {std::string("Documents/document_preview.pdf"), std::string(".cache/accCache/notes"),
              std::string(".cache/UnschematizedData/downloadUnschematizedRegisterData35"),
              std::string("letter.txt")}) {
            const fs::path path = fs::path(home) / relative;
            fs::create_directories(path.parent_path());
            ASSERT_TRUE(base::Files::writeAtomically(path.string(),
                                                     base::Data::fromString("the user's " + relative)));
            // Enters the file and each folder above it up to the home:
            // Documents/document_preview.pdf adds that path and Documents. The walk skips these,
            // as folders of the user's keep the user's mode.
            for (fs::path part = relative; !part.empty(); part = part.parent_path())
                usersOwn_.insert((fs::path(home) / part).string());
        }
        // Only files are recorded, since a folder's modification time changes when the library
        // adds something to it.
        for (const auto& path : usersOwn_)
            if (fs::is_regular_file(path)) kept_[path] = keptOf(path);

        // Comes after the user's files are laid, so the first open already meets them in the
        // places it might use.
        AccessorTest::SetUp();  // the company cache's first open

        reachability->setFlags("0.0.0.0", sys::kReachabilityReachable);
        // The backend already says reachable when it is installed, so the requests below do not
        // depend on the machine's real network.
        sys::Reachability::setBackend(reachability);
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        ZKPAppConfig::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        ZKPRESTService::cleanup();
        ZKPAppConfig::sharedInstance()->setServerUrl(service.url("/"));
        info->setLogoUrl(service.url("/logo.png"));
        provider->companyInfo = info;
    }
    void TearDown() override {
        // Downloads and database work end first, because they may still use the singletons taken
        // down below.
        ZKPAttachmentsFetcher::sharedAttachableDataRequestOperationQueue()
            ->waitUntilAllOperationsAreFinished();
        manager->operationQueue()->waitUntilAllOperationsAreFinished();
        zktest::pumpPending(0.05);
        ZKPCompanyLogoManager::cleanup();
        WQImageCache::cleanup();
        ZKPRESTService::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        ZKPAppConfig::cleanup();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        sys::Reachability::setBackend(nullptr);
        AccessorTest::TearDown();
        ::umask(previousMask_);
    }

    static Kept keptOf(const std::string& path) {
        auto bytes = base::Files::readFile(path);
        // A file that cannot be read counts as empty text, while last_write_time throws if the
        // path is gone, so a deleted file of the user's ends the test with an error.
        return {bytes ? bytes->toString() : std::string(), modeOf(path), fs::last_write_time(path)};
    }
    void transfer(const std::function<void(const std::shared_ptr<ZKPV3DataFetcher>&,
                                           const std::shared_ptr<TransferDelegate>&)>& start) {
        auto fetcher = ZKPV3DataFetcher::dataFetcher();
        auto delegate = std::make_shared<TransferDelegate>();
        start(fetcher, delegate);
        // A failed ASSERT leaves only this helper, not the test that called it. After the outcome
        // the operation queue and the main loop are emptied too, since writing may go on behind
        // it.
        ASSERT_TRUE(zktest::pumpUntil([&] { return !delegate->outcome.empty(); }));
        EXPECT_EQ(delegate->outcome, "completed");
        manager->operationQueue()->waitUntilAllOperationsAreFinished();
        zktest::pumpPending(0.05);
    }
    // Waits for the image cache's queued writes and its index.
    static void settleImageCache() {
        if (auto cache = WQImageCache::sharedInstance()) cache->saveCacheInfo();
        // sync waits for its own empty block, which on a serial queue runs after everything queued
        // earlier. The index is saved first so that its writes are waited for as well.
        KVURLCache::ioQueue()->sync([] {});
        KVURLCache::processingQueue()->sync([] {});
    }

    TestService service;
    std::shared_ptr<sys::ScriptableReachabilityBackend> reachability =
        std::make_shared<sys::ScriptableReachabilityBackend>();
    accountingtest::FakeFinancialDataProvider::Installed provider =
        accountingtest::FakeFinancialDataProvider::install();
    std::shared_ptr<ZKPCompanyInfo> info = std::make_shared<ZKPCompanyInfo>();
    std::set<std::string> usersOwn_;
    std::map<std::string, Kept> kept_;

private:
    mode_t previousMask_ = 022;
};

TEST_F(V3FetcherPrivateFilesTest, WhatTheLibraryWritesForTheCompanyIsTheUsersAloneAndInTheClientsFolders) {
    // A document and a register download.
    service.on("GET", "/zkp/*", [](const TestService::Request& request) {
        // One handler serves both downloads: a path with /reports/register gets a register for
        // account 35, and the rest get a PDF text.
        if (request.path.find("/reports/register") != std::string::npos)
            return TestService::Reply::text(R"({"RegisterEntries":[{"RegisterDocInfo":{"AccountId":"35"},)"
                                            R"("RegisterLine":[{"Balance":"12.50"}]}]})",
                                            200, "application/json");
        return TestService::Reply::text("%PDF-1.4 estimate", 200, "application/pdf");
    });
    auto estimate = std::make_shared<ZKPEstimate>();
    estimate->setInternalId("61");
    transfer(
        [&](const auto& fetcher, const auto& delegate) { fetcher->generateDocument(estimate, delegate); });
    auto account = std::make_shared<ZKPCustomer>();  // any entity with an id stands for the account
    account->setInternalId("35");
    transfer([&](const auto& fetcher, const auto& delegate) {
        (void)fetcher->fetchRegisterForAccount(account, delegate);
    });
    auto registers = ZKPUnschematizedDataAccessor::accessor<ZKPUnschematizedRegisterDataAccessor>();
    ASSERT_TRUE(registers);
    // The fetch leaves a raw download; this step turns it into the register's data file. Both are
    // looked for below, so both come under the walk.
    registers->parseAndCacheDownloadedDataOfType("register", "35");

    // An attachment and its thumbnail, and the attachment under its own name.
    service.reply("GET", "/files/*", TestService::Reply::text("attachment bytes", 200, "application/pdf"));
    // The Size of 16 is the length of "attachment bytes", the body the service sends for both
    // addresses.
    const std::string record =
        R"([{"Id":"5","SyncToken":"1","FileName":"receipt.pdf","Size":16,"Category":"Document",)"
        R"("TempDownloadUri":")" +
        service.url("/files/large") + R"(","ThumbnailTempDownloadUri":")" + service.url("/files/thumbnail") +
        R"("}])";
    std::shared_ptr<ZKPError> error;
    ASSERT_TRUE(ZKPDataAccessor::accessor<ZKPAttachableDA>()->updateEntities(
        accessortest::batch(record), std::nullopt, nullptr, nullptr, &error));
    auto attachable = ZKPDataAccessor::accessor<ZKPAttachableDA>()->getAttachableDetailById("5");
    ASSERT_TRUE(attachable);
    auto images = std::make_shared<ImageRequester>();
    for (const char* type : {"large", "thumbnail"}) {
        SCOPED_TRACE(type);
        // Cleared so that front() below is the answer for this type and not for the one before.
        images->answers.clear();
        attachable->attachableData(images, type, nullptr);
        ASSERT_TRUE(zktest::pumpUntil([&] { return !images->answers.empty(); }));
        EXPECT_EQ(images->answers.front(), base::Data::fromString("attachment bytes"));
    }
    const auto named = attachable->cacheFilePathForAttachableType("large");
    ASSERT_TRUE(named);

    // The company logo.
    auto png = ui::Image::filled(8, 8, ui::Color{0.2, 0.4, 0.6, 1}).pngData();
    ASSERT_TRUE(png);
    service.reply("GET", "/logo.png", TestService::Reply::text(png->toString(), 200, "image/png"));
    auto logos = std::make_shared<LogoRequester>();
    ZKPCompanyLogoManager::sharedInstance()->companyLogo(logos, false);
    ASSERT_TRUE(zktest::pumpUntil([&] { return !logos->answers.empty(); }));
    ASSERT_TRUE(logos->answers.front());
    // The logo can reach the requester before it is in the cache, so the cache is waited for
    // separately.
    ASSERT_TRUE(
        zktest::pumpUntil([] { return ZKPCompanyLogoManager::sharedInstance()->isCompanyLogoInCache(); }));
    settleImageCache();

    // What was made is where it belongs.
    const std::string preview = *ZKPUtilities::getApplicationCachesAbsolutePath("document_preview.pdf");
    EXPECT_EQ(base::Files::readFile(preview).value_or(base::Data()).toString(), "%PDF-1.4 estimate");
    const std::string download = *ZKPV3DataFetcher::registerDownloadFilePath("35");
    EXPECT_TRUE(base::Files::exists(download));
    EXPECT_TRUE(
        base::Files::exists(*ZKPUnschematizedDataAccessor::dataFilePathForDataType("register", "35")));
    // SQLite's write-ahead log and shared-memory file lie beside the database; the log holds rows
    // of the company too, so they must be as private as the database itself.
    for (const char* suffix : {"", "-wal", "-shm"})
        EXPECT_TRUE(base::Files::exists(companyPath() + suffix)) << suffix;

    // The walk: every file and folder in the home is the user's, one of the user's standard folders that
    // hold the client's, or the client's own: private and inside the client's folders. The desktop's own
    // stores of the user (preferences and the login keychain, which the library reaches through the
    // platform) sit beside them and are private too.
    const std::vector<std::string> clientFolders = base::Paths::applicationFolders();
    const std::vector<std::string> desktopStores = {base::UserDefaults::standard().path(),
                                                    security::FileKeychainStore::defaultFolder()};
    auto below = [](const std::string& path, const std::string& folder) {
        // The slash keeps a sibling with a longer name out: /a/bc is not below /a/b.
        return path == folder || path.starts_with(folder + "/");
    };
    auto holdsOneOf = [](const std::string& path, const std::vector<std::string>& places) {
        return std::ranges::any_of(places,
                                   [&](const std::string& place) { return place.starts_with(path + "/"); });
    };
    std::size_t made = 0;
    // The iterator does not descend into linked folders by default, and symlink_status reports a
    // link as a link, so one left in the home fails the regular file check.
    for (auto it = fs::recursive_directory_iterator(zktest::testHome());
         it != fs::recursive_directory_iterator(); ++it) {
        const std::string path = it->path().string();
        if (usersOwn_.contains(path)) continue;
        const auto status = it->symlink_status();
        // A folder on the way to a client folder or a store is shared with others: it has to be a
        // directory, but its mode is not the client's to set and is not checked.
        if (holdsOneOf(path, clientFolders) || holdsOneOf(path, desktopStores)) {
            EXPECT_TRUE(fs::is_directory(status)) << path;
            continue;
        }
        const bool desktopStore =
            std::ranges::any_of(desktopStores, [&](const std::string& store) { return below(path, store); });
        // The desktop's stores are excused from the location check only; the mode checks below
        // still apply to them.
        if (!desktopStore) {
            ++made;
            EXPECT_TRUE(base::Paths::isInsideApplicationFolders(path))
                << path << " lies outside the client's folders";
        }
        if (fs::is_directory(status)) {
            EXPECT_EQ(modeOf(path), 0700u) << path;
        } else {
            EXPECT_TRUE(fs::is_regular_file(status)) << path;
            EXPECT_EQ(modeOf(path), 0600u) << path;
        }
    }
    // Guards against a walk that finds next to nothing and so passes without checking.
    EXPECT_GE(made, 10u);
    for (const auto& [path, before] : kept_) {
        const Kept now = keptOf(path);
        EXPECT_EQ(now.bytes, before.bytes) << path;
        EXPECT_EQ(now.mode, before.mode) << path;
        // Catches a file rewritten with the same bytes and mode, which the two checks before it
        // would let through.
        EXPECT_EQ(now.modified, before.modified) << path;
    }
}

}  // namespace
