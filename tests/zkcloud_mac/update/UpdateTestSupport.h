/*
 * Builds a self-contained world for update tests: a throwaway signing key, a main bundle that
 * carries its public half, a local service for feed and archive, and an installed application
 * under the test home. SetUp points the process-wide singletons at the fixture's own members, and
 * TearDown detaches them again so that nothing carries over into the next test. A test typically
 * packs an application with archive(), publishes it with serveFeed(), hands the returned URL to
 * entry() and loads that as configuration. It then looks at the recorded launches, terminations
 * and requests, or at the installed files.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/Files.h"
#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "config/ZKPAppConfig.h"
#include "net/TrustSettings.h"
#include "support/RunLoopPump.h"
#include "support/TestBundle.h"
#include "support/TestHome.h"
#include "support/TestService.h"
#include "sys/CodeSignature.h"
#include "sys/Reachability.h"
#include "sys/ReachabilityBackend.h"
#include "sys/ScriptableReachabilityBackend.h"
#include "sys/SoftwareUpdater.h"
#include "sys/Task.h"
#include "sys/UpdateHost.h"
#include "sys/Workspace.h"
#include "ui/Application.h"
#include "ui/User.h"
#include "update/ZKNAppUpdate.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "zkcloud_mac/support/FakeTracker.h"
#include "zkw/ZKWConfigurationManager.h"

namespace updatetest {

// Bytes are copied by length, so binary content such as a tar archive survives embedded zeros. An
// unreadable file yields "<missing>", which differs from the "" of an empty file and shows up
// clearly in a failed comparison.
inline std::string readText(const std::string& path) {
    auto data = base::Files::readFile(path);
    return data ? std::string(reinterpret_cast<const char*>(data->bytes()), data->length()) : std::string("<missing>");
}

// The ASSERT macros return from this helper only: a failure marks the test as failed, but the
// caller carries on with its next statement. The same holds for run().
inline void writeText(const std::string& path, const std::string& text) {
    ASSERT_TRUE(base::Files::createDirectory(std::filesystem::path(path).parent_path().string()));
    ASSERT_TRUE(base::Files::writeAtomically(path, base::Data::fromString(text)));
}

inline void run(const std::string& program, std::vector<std::string> arguments) {
    auto result = sys::Task::run(program, std::move(arguments));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 0) << result->standardError;
}

using RecordingTracker = zktest::NiceTracker;

// A fresh updater for a main bundle of version 1.0.0 (build "1") on the ZKWWeb channel that trusts a key
// made for the test, a reachable network, the local test service trusted, an empty configuration, the
// application active, launches and terminations recorded.
class UpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = zktest::testHome();
        // The key pair has to exist before the bundle is made, because the bundle's dictionary
        // embeds the text of pub.pem. The private half stays in key.pem for archive() to sign
        // with.
        run("openssl", {"genpkey", "-algorithm", "ed25519", "-out", home + "/key.pem"});
        run("openssl", {"pkey", "-in", home + "/key.pem", "-pubout", "-out", home + "/pub.pem"});
        bundle = std::make_unique<zktest::TestBundle>(base::Dictionary{{"CFBundleShortVersionString", base::Value("1.0.0")},
                                                                       {"CFBundleVersion", base::Value("1")},
                                                                       {"Channel", base::Value("ZKWWeb")},
                                                                       {std::string(sys::kUpdaterPublicKeyKey), base::Value(readText(home + "/pub.pem"))}});
        base::UserDefaults::resetStandardForTesting();
        sys::Reachability::setBackend(reachability);
        reachability->setFlags("0.0.0.0", sys::kReachabilityReachable);
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        sys::SoftwareUpdater::resetShared();
        ZKNAnalyticsWebTrackerInterface::setShared(tracker);
        ui::Application::reset();
        ui::User::shared().reset();
        // This handler and the launcher below capture the fixture, so TearDown must reset
        // Application and Workspace before the fixture goes away. Counting instead of exiting lets
        // the test continue after a termination request.
        ui::Application::shared().setTerminationHandler([this] { ++terminations; });
        ui::Application::shared().activate();
        sys::Workspace::shared().reset();
        sys::Workspace::shared().setLauncher([this](const sys::Workspace::Launch& launch) -> std::expected<pid_t, base::Error> {
            launched.push_back(launch.path);
            // Reports success with a fixed process id, so the caller sees a completed launch
            // although no process is started here.
            return 4242;
        });
        installedApp = home + "/Applications/Zelkara.app";
        // The marker "old" lets a test tell from version.txt whether the installed copy was
        // replaced.
        writeText(installedApp + "/Contents/version.txt", "old");
        sys::SoftwareUpdater::sharedUpdater()->host()->setBundlePath(installedApp);
    }
    void TearDown() override {
        // Drops only the fixture's reference; a test that keeps its own copy from makeController()
        // keeps the controller alive beyond this point.
        update.reset();
        sys::SoftwareUpdater::resetShared();
        // Pumped after the controller and updater are released but before the tracker, workspace
        // and network settings are detached, so leftover work still meets the test doubles.
        zktest::pumpPending();
        ZKWConfigurationManager::cleanup();
        ZKNAnalyticsWebTrackerInterface::setShared(nullptr);
        sys::Workspace::shared().reset();
        ui::User::shared().reset();
        ui::Application::reset();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        sys::Reachability::setBackend(nullptr);
        ZKPAppConfig::cleanup();
        base::UserDefaults::resetStandardForTesting();
        bundle.reset();
    }

    std::shared_ptr<ZKNAppUpdate> makeController() {
        update = std::make_shared<ZKNAppUpdate>();
        return update;
    }
    static std::shared_ptr<sys::SoftwareUpdater> updater() { return sys::SoftwareUpdater::sharedUpdater(); }

    // The "ZKW_UPDATE_ZKWWeb" entry of the "ZKNAppUpdate" section (none: no entry), then the load notification.
    void configure(std::optional<base::Dictionary> entry) {
        base::Dictionary section;
        // Without an entry the section is still present but empty, which is a different case from
        // a document that lacks the section.
        if (entry) section.set("ZKW_UPDATE_ZKWWeb", base::Value(*entry));
        base::Dictionary document;
        document.set("default", base::Value(base::Dictionary()));
        document.set("ZKNAppUpdate", base::Value(std::move(section)));
        ZKWConfigurationManager::sharedInstance()->setZkwConfigProperties(std::move(document));
    }
    void loadConfiguration(std::optional<base::Dictionary> entry) {
        configure(std::move(entry));
        // Posted after the properties are stored, so an observer that reads them in its handler
        // finds the new entry. Calling configure() alone leaves this post out.
        base::NotificationCenter::defaultCenter().post(ZKWConfigAvailableNotification);
    }
    static base::Dictionary entry(std::string version, bool mandatory, std::optional<std::string> url = std::nullopt,
                                  std::string message = "Please update now.") {
        base::Dictionary e;
        e.set("UPDATE_VERSION", base::Value(std::move(version)));
        // The flag is stored as the text "YES" or "NO", not as a boolean value.
        e.set("UPDATE_MANDATORY", base::Value(std::string(mandatory ? "YES" : "NO")));
        e.set("UPDATE_MESSAGE", base::Value(std::move(message)));
        // Without a URL the key is absent rather than empty.
        if (url) e.set("UPDATE_URL", base::Value(*url));
        return e;
    }

    // A signed application (Zelkara/Zelkara.app with Contents/version.txt) packed as a tar archive.
    std::string archive(const std::string& version, bool tamper = false) {
        // The version names the build directory, so archives of different versions can coexist:
        // "1.1.0" is built under build/1.1.0 and packed as build/1.1.0.tar.gz.
        const std::string volume = home + "/build/" + version + "/Zelkara";
        const std::string app = volume + "/Zelkara.app";
        writeText(app + "/Zelkara", "#!/bin/sh\nexit 0\n");
        std::filesystem::permissions(app + "/Zelkara", std::filesystem::perms(0755));
        writeText(app + "/Contents/version.txt", version);
        // Taken once the files and their permissions are final, and before the signature is added,
        // so that it describes the payload as signed.
        auto manifest = sys::CodeSignature::manifest(app);
        // EXPECT is used because ASSERT cannot return from a function that yields a string.
        EXPECT_TRUE(manifest);
        writeText(home + "/manifest", manifest.value_or(""));
        EXPECT_TRUE(base::Files::createDirectory(app + "/_CodeSignature"));
        // Ed25519 signs the whole message, so -rawin passes the manifest itself instead of a
        // digest.
        run("openssl", {"pkeyutl", "-sign", "-rawin", "-inkey", home + "/key.pem", "-in", home + "/manifest", "-out",
                        app + "/" + std::string(sys::CodeSignature::kSignatureFile)});
        // Changing the file after signing leaves a genuine signature over different content: for
        // "1.1.0" the manifest covers "1.1.0" while the archive holds "1.1.0-tampered".
        if (tamper) writeText(app + "/Contents/version.txt", version + "-tampered");
        const std::string file = home + "/build/" + version + ".tar.gz";
        // With -C the entry names start at Zelkara/ and carry no path of the test home.
        run("tar", {"-czf", file, "-C", home + "/build/" + version, "Zelkara"});
        return readText(file);
    }
    // Serves the feed at /appcast.xml with one item (build "2", shown as 1.1.0) whose archive is at
    // /Zelkara-2.tar.gz; answers the feed's URL.
    std::string serveFeed(std::string archiveBody, std::string extraItemElements = {}, int archiveStatus = 200) {
        // The extra elements are inserted verbatim ahead of the enclosure, so they must be
        // well-formed XML. The length is the body's real size, 5 for a five-byte body, and is read
        // here before the body is moved into its reply.
        const std::string feed =
            "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Zelkara</title><item><title>Zelkara 1.1.0</title>" +
            extraItemElements + "<enclosure url=\"" + service.url("/Zelkara-2.tar.gz") +
            "\" length=\"" + std::to_string(archiveBody.size()) + "\" version=\"2\" displayVersion=\"1.1.0\"/></item></channel></rss>";
        service.reply("GET", "/appcast.xml", zktest::TestService::Reply::text(feed, 200, "application/rss+xml"));
        // The status applies to the archive alone; the feed still answers 200, so a test can make
        // just the download fail.
        service.reply("GET", "/Zelkara-2.tar.gz", zktest::TestService::Reply::text(std::move(archiveBody), archiveStatus, "application/gzip"));
        return service.url("/appcast.xml");
    }
    std::size_t requestsTo(std::string_view path) const {
        // Paths are compared whole, so a prefix does not count, and a path never requested gives
        // 0.
        std::size_t n = 0;
        for (const auto& request : service.requests())
            if (request.path == path) ++n;
        return n;
    }

    zktest::TestService service;
    // As a member, the scope covers SetUp, the test body and TearDown.
    base::Clock::VirtualScope clock;
    std::string home, installedApp;
    std::unique_ptr<zktest::TestBundle> bundle;
    // Shared with Reachability, so a test can change the flags while the updater is running.
    std::shared_ptr<sys::ScriptableReachabilityBackend> reachability = std::make_shared<sys::ScriptableReachabilityBackend>();
    std::shared_ptr<RecordingTracker> tracker = std::make_shared<RecordingTracker>();
    std::shared_ptr<ZKNAppUpdate> update;
    std::vector<std::string> launched;
    int terminations = 0;
};

}  // namespace updatetest
