/*
 * Runs the image manager against a local HTTPS service and checks which pictures it ends up
 * showing. Creating a manager starts the download of a zip archive if the network is reachable;
 * the archive is saved, unpacked and turned into a table, and until that succeeds the bundle's own
 * images are used. Bundle images are red and downloaded ones green, so a table's colours tell its
 * source. The service's handler and the test share reply and held under one mutex. The archives
 * are built in memory by zipArchive, which can also write entries that an ordinary zip tool would
 * not.
 */
#include "reusable/ZKNExternalResourcesManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Stalwick/utilities/LogCapture.h"
#include "app/ZKPAppContext.h"
#include "base/Files.h"
#include "base/OperationQueue.h"
#include "config/ZKPAppConfig.h"
#include "net/HTTPURLResponse.h"
#include "net/LoadingContext.h"
#include "net/TrustSettings.h"
#include "net/URL.h"
#include "support/RunLoopPump.h"
#include "support/TestBundle.h"
#include "support/TestHome.h"
#include "support/TestService.h"
#include "sys/Reachability.h"
#include "sys/ScriptableReachabilityBackend.h"
#include "zkw/ZKWCommon.h"

namespace {

using zktest::TestService;
using Manager = ZKNExternalResourcesManager;

std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is mixed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A zip archive of stored entries; a link entry holds its target as its content.
struct ZipEntry {
    std::string name;
    std::string content;
    bool link = false;
};

// Lays out the archive in the order the zip format needs: each entry's local header with its
// content, then the central directory, then the end record. Names are written just as given,
// including ".." and absolute paths, because the tests need such entries.
std::string zipArchive(const std::vector<ZipEntry>& entries) {
    std::string out;
    std::string directory;
    // Zip fields are little-endian, so the low byte goes first; put32 likewise writes the low half
    // first.
    auto put16 = [](std::string& s, std::uint16_t v) { s += char(v & 0xFF), s += char(v >> 8); };
    auto put32 = [&](std::string& s, std::uint32_t v) { put16(s, std::uint16_t(v & 0xFFFF)), put16(s, std::uint16_t(v >> 16)); };
    for (const auto& entry : entries) {
        // Taken before the local header is appended, because the directory entry must point at the
        // header's first byte.
        const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        const std::uint32_t crc = crc32(entry.content);
        const auto size = static_cast<std::uint32_t>(entry.content.size());
        const auto nameLength = static_cast<std::uint16_t>(entry.name.size());
        put32(out, 0x04034b50), put16(out, 10), put16(out, 0), put16(out, 0), put16(out, 0), put16(out, 0x21);
        // Stored entries are not compressed, so the same size is written for both the packed and
        // the unpacked length.
        put32(out, crc), put32(out, size), put32(out, size), put16(out, nameLength), put16(out, 0);
        out += entry.name + entry.content;
        // The directory entry carries the Unix mode in the upper 16 bits of its attributes. That
        // mode, and not the content, is what marks an entry as a link to an unpacker.
        const std::uint32_t mode = entry.link ? (S_IFLNK | 0777) : (S_IFREG | 0644);
        put32(directory, 0x02014b50), put16(directory, (3 << 8) | 20), put16(directory, 10), put16(directory, 0);
        put16(directory, 0), put16(directory, 0), put16(directory, 0x21), put32(directory, crc), put32(directory, size);
        put32(directory, size), put16(directory, nameLength), put16(directory, 0), put16(directory, 0);
        put16(directory, 0), put16(directory, 0), put32(directory, mode << 16), put32(directory, offset);
        directory += entry.name;
    }
    // The end record needs the place where the directory starts, so it is read before the
    // directory is appended.
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    out += directory;
    put32(out, 0x06054b50), put16(out, 0), put16(out, 0), put16(out, std::uint16_t(entries.size()));
    put16(out, std::uint16_t(entries.size())), put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, directoryOffset), put16(out, 0);
    return out;
}

std::string png(ui::Color color) { return ui::Image::filled(2, 2, color).pngData()->toString(); }

class ZKNExternalResourcesManagerTest : public ::testing::Test {
protected:
    using Image = ui::Image;

    void SetUp() override {
        sys::Reachability::setBackend(reachability);
        // The manager looks at reachability when it is created, so this must be set before a test
        // makes one.
        reachability->setFlags("0.0.0.0", sys::kReachabilityReachable);
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        for (const char* name : {"icon_Bank", "icon_Customers", "icon_Employees", "icon_Home", "icon_Reports",
                                 "icon_Transactions", "icon_Vendors", "ferngate_ready", "ferngate_whiteglove"})
            writeResource(name);
        ASSERT_TRUE(net::LoadingContext::shared()->setAddressForHost(ZKWCommon::getStaticContentHost(), 443, "127.0.0.1",
                                                                     static_cast<std::uint16_t>(service.port())));
        auto url = net::URL::parse(ZKWCommon::getResourcesServer() + "/ferngate/ferngateImages.zip");
        ASSERT_TRUE(url);
        archivePath = url->path();
        service.on("GET", archivePath, [this](const TestService::Request&) {
            std::unique_lock lock(mutex);
            // While held is true, the request stays open and the manager sees a download still
            // under way. The wait gives up the mutex, so setArchive() and release() can run
            // meanwhile.
            released.wait(lock, [this] { return !held; });
            // Copied under the lock, because the test may set the next reply once the lock is
            // free.
            TestService::Reply answer = reply;
            return answer;
        });
        setArchive(zipArchive({{"ferngate_ready.png", png(kRemote)}, {"ferngate_whiteglove.png", png(kRemote)}}));
    }
    void TearDown() override {
        // Must come first: a handler still held would never answer, and the wait for the queue
        // below could then hang. The manager's work has to end before the shared state it may use
        // is cleaned up.
        release();
        if (manager) manager->opQueue()->waitUntilAllOperationsAreFinished();
        manager.reset();
        Manager::cleanup();
        ZKPAppContext::cleanup();
        ZKPAppConfig::cleanup();
        net::LoadingContext::shared()->removeAllHostAddresses();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        sys::Reachability::setBackend(nullptr);
    }

    void writeResource(const std::string& name, ui::Color color = kLocal) {
        ASSERT_TRUE(base::Files::writeAtomically(bundle.path() + "/" + name + ".png", base::Data::fromString(png(color))));
    }
    void setArchive(std::string body, std::string contentType = "application/zip", int status = 200) {
        std::lock_guard lock(mutex);
        reply = TestService::Reply::text(std::move(body), status, std::move(contentType));
    }
    void hold() {
        std::lock_guard lock(mutex);
        held = true;
    }
    void release() {
        {
            std::lock_guard lock(mutex);
            held = false;
        }
        released.notify_all();
    }
    // Starts the download and waits until its reply was handled: the table set or the warning logged.
    void download(std::string_view expectedLine = {}) {
        // Remembers where the log ends now. The cases of a loop can log the same warning, and
        // searching from the start would find the previous case's line and return before this
        // reply was handled.
        const std::size_t logged = log.text().size();
        manager = Manager::make();
        if (expectedLine.empty()) {
            zktest::pumpUntil([this] { return manager->ferngateImagesDict() != nullptr; });
        } else {
            zktest::pumpUntil([&] { return log.text().find(expectedLine, logged) != std::string::npos; });
        }
        manager->opQueue()->waitUntilAllOperationsAreFinished();
    }
    static std::string folder() { return *ZKPAppContext::applicationSupportDirectory() + "/FerngateImages"; }
    // A table counts as remote only if both images, under the keys "1" and "2", have the
    // downloaded colour; a mix of sources is neither remote nor local.
    static bool isRemote(const Manager::Table& table) {
        return table && table->size() == 2 && table->at("1") == Image::filled(2, 2, kRemote) &&
               table->at("2") == Image::filled(2, 2, kRemote);
    }
    static bool isLocal(const Manager::Table& table) {
        return table && table->size() == 2 && table->at("1") == Image::filled(2, 2, kLocal) &&
               table->at("2") == Image::filled(2, 2, kLocal);
    }

    static constexpr ui::Color kLocal{1, 0, 0, 1};
    static constexpr ui::Color kRemote{0, 1, 0, 1};
    static constexpr std::string_view kMissing = "Missing at least one ferngate image, using default images";

    zktest::TestBundle bundle{base::Dictionary{{"CFBundleExecutable", "Zelkara"},
                                               {"TavrikDomains", base::Array{"zelkara-online.example"}}}};
    std::shared_ptr<sys::ScriptableReachabilityBackend> reachability = std::make_shared<sys::ScriptableReachabilityBackend>();
    zktest::LogCapture log;
    TestService service;
    std::string archivePath;
    std::mutex mutex;
    std::condition_variable released;
    bool held = false;
    TestService::Reply reply;
    std::shared_ptr<Manager> manager;
};

TEST_F(ZKNExternalResourcesManagerTest, LocalImagesUntilTheDownloadLands) {
    // Without the hold the reply could land before the first check, and the local images might
    // never be seen.
    hold();
    manager = Manager::make();
    EXPECT_TRUE(isLocal(manager->ferngateImages()));
    release();
    ASSERT_TRUE(zktest::pumpUntil([this] { return isRemote(manager->ferngateImagesDict()); }));
    EXPECT_TRUE(isRemote(manager->ferngateImages()));
    // Asking for the images twice, during and after the download, must not start another one.
    EXPECT_EQ(service.requestCount(), 1u);
    // The archive and the images stay in the folder for later launches.
    for (const char* name : {"ferngateImages.zip", "ferngate_ready.png", "ferngate_whiteglove.png"})
        EXPECT_TRUE(base::Files::exists(folder() + "/" + name)) << name;
    const auto listed = base::Files::list(folder());
    ASSERT_TRUE(listed);
    EXPECT_EQ(*listed, (std::vector<std::string>{"ferngateImages.zip", "ferngate_ready.png", "ferngate_whiteglove.png"}));
}

TEST_F(ZKNExternalResourcesManagerTest, RefusesOtherRepliesWithAWarning) {
    struct Case {
        std::string contentType;
        int status;
    };
    // The type must be exactly "application/zip": a parameter or other letter case is refused even
    // with status 200. The last case has the right type but the wrong status, so each condition is
    // tested by itself.
    const std::vector<Case> cases = {
        {"application/zip; charset=binary", 200}, {"APPLICATION/ZIP", 200}, {"application/octet-stream", 200},
        {"application/zip", 404}};
    const std::string url = ZKWCommon::getResourcesServer() + "/ferngate/ferngateImages.zip";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contentType + " " + std::to_string(c.status));
        setArchive(zipArchive({{"ferngate_ready.png", png(kRemote)}, {"ferngate_whiteglove.png", png(kRemote)}}),
                   c.contentType, c.status);
        // The warning has the same form for a wrong type, so it can report status code 200.
        const std::string line = "Error getting " + url + ", HTTP status code " + std::to_string(c.status);
        download(line);
        EXPECT_EQ(manager->ferngateImagesDict(), nullptr);
        EXPECT_TRUE(isLocal(manager->ferngateImages()));
        // A refused reply must not be saved, or the folder would hold something that is not the
        // expected archive.
        EXPECT_FALSE(base::Files::exists(folder() + "/ferngateImages.zip"));
        manager.reset();
    }
}

// Only the two images at the top level, as plain files, are taken from the archive.
TEST_F(ZKNExternalResourcesManagerTest, BadArchivesFallBackToTheLocalImages) {
    // A valid image in the downloaded colour. If the link entry below were followed, the picture
    // would load and the table would not fall back, so the case can't pass by accident.
    const std::string outside = zktest::testHome() + "/outside.png";
    ASSERT_TRUE(base::Files::writeAtomically(outside, base::Data::fromString(png(kRemote))));
    // In the path and link cases only the first entry is bad and the second is good. One good
    // image is still not enough: the manager takes both from the archive or neither.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"only ready", zipArchive({{"ferngate_ready.png", png(kRemote)}})},
        {"parent folder", zipArchive({{"../ferngate_ready.png", png(kRemote)}, {"ferngate_whiteglove.png", png(kRemote)}})},
        {"absolute", zipArchive({{"/tmp/ferngate_ready.png", png(kRemote)}, {"ferngate_whiteglove.png", png(kRemote)}})},
        {"folder part", zipArchive({{"images/ferngate_ready.png", png(kRemote)}, {"ferngate_whiteglove.png", png(kRemote)}})},
        {"link", zipArchive({{"ferngate_ready.png", outside, true}, {"ferngate_whiteglove.png", png(kRemote)}})},
        {"not a zip", "PK garbage"},
    };
    for (const auto& [label, archive] : cases) {
        SCOPED_TRACE(label);
        setArchive(archive);
        download(kMissing);
        EXPECT_EQ(manager->ferngateImagesDict(), nullptr);
        EXPECT_TRUE(isLocal(manager->ferngateImages()));
        EXPECT_FALSE(base::Files::exists(folder() + "/ferngate_ready.png"));
        // This is where "../ferngate_ready.png" would land if the parent step were obeyed.
        EXPECT_FALSE(base::Files::exists(*ZKPAppContext::applicationSupportDirectory() + "/ferngate_ready.png"));
        // Only the saved archive remains. The good second image must not stay behind either, since
        // a lone unpacked file would be half a set.
        EXPECT_EQ(*base::Files::list(folder()), (std::vector<std::string>{"ferngateImages.zip"}));
        manager.reset();
    }
    // Unpacked files that are no images are not shown either.
    setArchive(zipArchive({{"ferngate_ready.png", "text"}, {"ferngate_whiteglove.png", png(kRemote)}}));
    // These entries have allowed names and are plain files, so unpacking accepts them; the
    // fallback comes from the first one not decoding as an image.
    download(kMissing);
    EXPECT_EQ(manager->ferngateImagesDict(), nullptr);
    EXPECT_TRUE(isLocal(manager->ferngateImages()));
}

TEST_F(ZKNExternalResourcesManagerTest, OfflineAtCreationDownloadsNothing) {
    reachability->setFlags("0.0.0.0", 0);
    manager = Manager::make();
    EXPECT_NE(log.text().find("Can't fetch ferngate images while offline."), std::string::npos);
    EXPECT_TRUE(isLocal(manager->ferngateImages()));
    // Asking for the images while offline must not reach the service either.
    EXPECT_EQ(service.requestCount(), 0u);
}

TEST_F(ZKNExternalResourcesManagerTest, GoMenuIconsEndAtTheFirstMissingImage) {
    // Offline, so that no download runs beside the checks of the bundle's icons.
    reachability->setFlags("0.0.0.0", 0);
    manager = Manager::make();
    auto icons = manager->goMenuIcons();
    ASSERT_EQ(icons->size(), 7u);
    for (const char* tag : {"201", "202", "203", "204", "206", "207", "210"}) EXPECT_TRUE(icons->contains(tag)) << tag;
    // The second call returns an equal table, so asking again changes nothing.
    EXPECT_EQ(manager->goMenuIcons(), icons);

    ASSERT_EQ(::unlink((bundle.path() + "/icon_Employees.png").c_str()), 0);
    // Reads the icons from the bundle again; the table from before still holds all seven.
    manager->useLocalGoMenuIcons();
    icons = manager->goMenuIcons();
    // Icons load in a fixed order that is not the order of their tags. 206 and 202 come before the
    // missing one, and loading stops there, so later icons are left out although their files
    // exist.
    EXPECT_EQ(icons->size(), 2u);
    EXPECT_TRUE(icons->contains("206"));
    EXPECT_TRUE(icons->contains("202"));

    ASSERT_EQ(::unlink((bundle.path() + "/ferngate_ready.png").c_str()), 0);
    // The first of the two images is missing, so the table is empty, but it is not null. The
    // second image is not used alone.
    EXPECT_TRUE(manager->ferngateImages()->empty());
}

TEST(ZKNExternalResourcesManagerContentTypeTest, FindsTheHeaderInAnyCase) {
    const auto url = *net::URL::parse("https://example.com/a.zip");
    const std::vector<std::pair<net::HTTPHeaders, std::string>> cases = {
        {{{"Content-Type", "application/zip"}}, "application/zip"},
        {{{"CONTENT-TYPE", "application/zip"}}, "application/zip"},
        {{{"content-type", "text/plain"}, {"X-Other", "1"}}, "text/plain"},
        {{{"X-Other", "1"}}, ""},
    };
    for (const auto& [headers, expected] : cases) {
        const net::HTTPURLResponse response(url, 200, headers);
        EXPECT_EQ(ZKNExternalResourcesManager::getContentType(&response), expected);
    }
    // append keeps both spellings as separate fields. The later one wins, so the order of these
    // two calls decides the result.
    net::HTTPHeaders twice;
    twice.append("Content-Type", "text/plain");
    twice.append("content-TYPE", "application/zip");
    const net::HTTPURLResponse response(url, 200, twice);
    EXPECT_EQ(ZKNExternalResourcesManager::getContentType(&response), "application/zip");
    // A null response is allowed and reads like one without the header: the type is empty.
    EXPECT_EQ(ZKNExternalResourcesManager::getContentType(nullptr), "");
}

}  // namespace
