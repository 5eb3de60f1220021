#include "update/ZKNAppUpdate.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Stalwick/utilities/LogCapture.h"
#include "base/Archiver.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "favorites/ZKNFavorites.h"
#include "net/TrustSettings.h"
#include "support/RunLoopPump.h"
#include "support/TestHome.h"
#include "support/TestService.h"
#include "sys/AdministratorRunner.h"
#include "sys/CodeSignature.h"
#include "sys/DiskImages.h"
#include "sys/SystemFolders.h"
#include "sys/Task.h"
#include "sys/Workspace.h"
#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"
#include "ui/ProgressIndicator.h"
#include "ui/Window.h"
#include "update/ZKNAppUpdateWindowController.h"

namespace {

std::string readText(const std::string& path) {
    auto data = base::Files::readFile(path);
    return data ? std::string(reinterpret_cast<const char*>(data->bytes()), data->length()) : std::string("<missing>");
}

void writeText(const std::string& path, const std::string& text) {
    ASSERT_TRUE(base::Files::createDirectory(std::filesystem::path(path).parent_path().string()));
    ASSERT_TRUE(base::Files::writeAtomically(path, base::Data::fromString(text)));
}

void run(const std::string& program, std::vector<std::string> arguments) {
    auto result = sys::Task::run(program, std::move(arguments));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 0) << result->standardError;
}

struct DockWatcher : ui::ApplicationDelegate {
    int activations = 0;
    void applicationDidBecomeActive(ui::Application&) override { ++activations; }
};

class ZKNAppUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = zktest::testHome();
        root = home + "/root";
        sys::SystemFolders::setRoot(root);
        sys::AdministratorRunner::shared().reset();
        sys::Workspace::shared().reset();
        sys::Workspace::shared().setLauncher([this](const sys::Workspace::Launch& launch) -> std::expected<pid_t, base::Error> {
            relaunched.push_back(launch.path);
            return 4242;
        });
        freshApplication();
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        run("openssl", {"genpkey", "-algorithm", "ed25519", "-out", home + "/key.pem"});
        run("openssl", {"pkey", "-in", home + "/key.pem", "-pubout", "-out", home + "/pub.pem"});
        publicKey = readText(home + "/pub.pem");
    }
    void TearDown() override {
        sys::SystemFolders::setRoot("");
        sys::AdministratorRunner::shared().reset();
        sys::Workspace::shared().reset();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        ui::Application::reset();
    }

    void freshApplication() {
        ui::Application::reset();
        terminations = 0;
        ui::Application::shared().setTerminationHandler([this] { ++terminations; });
    }
    // A signed application inside a volume folder, packed as an image; `tamper` changes it after signing.
    std::string image(const std::string& version, bool tamper = false, const std::string& key = "key.pem") {
        const std::string volume = home + "/build/" + version + "/Zelkara";
        const std::string app = volume + "/Zelkara.app";
        writeText(app + "/Zelkara", "#!/bin/sh\nexit 0\n");
        writeText(app + "/Contents/version.txt", version);
        writeText(app + "/Contents/Resources/Café.txt", "ünïcode");
        auto manifest = sys::CodeSignature::manifest(app);
        EXPECT_TRUE(manifest);
        writeText(home + "/manifest", manifest.value_or(""));
        EXPECT_TRUE(base::Files::createDirectory(app + "/_CodeSignature"));
        run("openssl", {"pkeyutl", "-sign", "-rawin", "-inkey", home + "/" + key, "-in", home + "/manifest", "-out",
                        app + "/" + std::string(sys::CodeSignature::kSignatureFile)});
        if (tamper) writeText(app + "/Contents/version.txt", version + "-tampered");
        const std::string file = home + "/build/" + version + ".dmg";
        run("tar", {"-czf", file, "-C", home + "/build/" + version, "Zelkara"});
        return readText(file);
    }
    void serve(std::string body) {
        zktest::TestService::Reply reply = zktest::TestService::Reply::text(std::move(body), 200, "application/octet-stream");
        service.reply("GET", "/desktop/" + std::string(ZKNAppUpdate::kImagePath), reply);
    }
    std::shared_ptr<ZKNAppUpdate> updater() {
        auto update = std::make_shared<ZKNAppUpdate>();
        update->setDownloadBaseURL(service.url("/desktop"));
        update->setSigningPublicKey(publicKey);
        update->setRunningBundlePath(home + "/Running/Zelkara.app");
        return update;
    }
    void installOldCopies() {
        writeText(root + "/Applications/Zelkara.app/Contents/version.txt", "old");
        writeText(home + "/Running/Zelkara.app/Contents/version.txt", "running");
    }
    void runToTermination(const std::shared_ptr<ZKNAppUpdate>& update) {
        update->updateToZKWClient();
        EXPECT_TRUE(zktest::pumpUntil([&] { return terminations > 0; }));
        EXPECT_EQ(terminations, 1);
    }
    std::vector<std::string> trash() const { return base::Files::list(base::Paths::applicationSupport() + "/Trash/files").value_or(std::vector<std::string>{}); }
    std::vector<std::string> list(const std::string& folder) const { return base::Files::list(folder).value_or(std::vector<std::string>{}); }

    zktest::TestService service;
    std::string home, root, publicKey;
    std::vector<std::string> relaunched;
    int terminations = 0;
};

TEST_F(ZKNAppUpdateTest, FullInstallFromDownloadToRelaunch) {
    installOldCopies();
    serve(image("new"));
    // A favourite and the stay-signed-in choice of the sandboxed edition.
    const std::string sandbox = home + "/Library/Containers/com.zelkara.desktop/Data/Library/";
    auto fave = std::make_shared<ZKNFavorites>();
    fave->setTitle(std::string("Café"));
    fave->setFullURL(std::string("https://app.example/app/homepage"));
    base::Dictionary archive;
    archive.set("favoritesDict", base::Value(base::Array{base::Value(fave)}));
    ASSERT_TRUE(base::Files::createDirectory(sandbox + "Application Support/Zelkara/auth1/123"));
    ASSERT_TRUE(base::Archiver::archiveRootObjectToFile(base::Value(std::move(archive)),
                                                        sandbox + "Application Support/Zelkara/auth1/123/UserCompanyFavorites.archive"));
    base::Dictionary prefs;
    prefs.set("staySignedIn", base::Value(true));
    prefs.set("ZKP_KEY_CURRENT_USER_NAME", base::Value(std::string("anna@example.com")));
    prefs.set("ZKP_KEY_CURRENT_REALM_ID", base::Value(std::string("123")));
    ASSERT_TRUE(base::Files::createDirectory(sandbox + "Preferences"));
    ASSERT_TRUE(base::PropertyList::writeFile(sandbox + "Preferences/com.zelkara.desktop.plist", base::Value(std::move(prefs)),
                                              base::PropertyList::Format::XML));

    auto update = updater();
    runToTermination(update);

    const std::string target = root + "/Applications/Zelkara.app";
    EXPECT_EQ(readText(target + "/Contents/version.txt"), "new");
    EXPECT_EQ(readText(target + "/Contents/Resources/Café.txt"), "ünïcode");
    EXPECT_TRUE(sys::CodeSignature::validate(target, publicKey));
    EXPECT_EQ(relaunched, std::vector<std::string>{target + "/Zelkara"});
    EXPECT_EQ(sys::AdministratorRunner::shared().prompts(), std::vector<std::string>{std::string(ZKNAppUpdate::kInstallPrompt)});
    // Both old copies went to the Trash, after the new one was in place.
    const auto trashed = trash();
    ASSERT_EQ(trashed.size(), 2u);
    EXPECT_EQ(trashed[1], "Zelkara.app");
    EXPECT_TRUE(std::regex_match(trashed[0], std::regex("Zelkara \\d\\d-\\d\\d-\\d\\d-\\d\\d\\d\\.app"))) << trashed[0];
    EXPECT_EQ(readText(base::Paths::applicationSupport() + "/Trash/files/Zelkara.app/Contents/version.txt"), "old");
    EXPECT_FALSE(base::Files::exists(home + "/Running/Zelkara.app"));
    // Nothing staged or mounted is left behind; the image stays in Downloads.
    EXPECT_EQ(list(root + "/Applications"), std::vector<std::string>{"Zelkara.app"});
    EXPECT_TRUE(list(root + "/tmp").empty());
    EXPECT_TRUE(list(root + "/Volumes").empty());
    EXPECT_TRUE(base::Files::exists(home + "/Downloads/Zelkara.dmg"));
    // The progress window reached the end and closed; the export ran.
    EXPECT_EQ(update->appUpdateWC()->updateProgress()->doubleValue(), 100);
    EXPECT_FALSE(update->appUpdateWC()->window()->isVisible());
    const std::string storage = base::Paths::applicationSupport() + "/Zelkara/storage/";
    EXPECT_EQ(readText(storage + "favorites_123.json"), "[{\"title\":\"Café\",\"url\":\"https://app.example/app/homepage\"}]");
    EXPECT_EQ(readText(storage + "realmId.json"), "{\"realmId\":\"123\",\"env\":\"prd\"}");
}

TEST_F(ZKNAppUpdateTest, FirstInstallWithoutAnOldCopyOrAnnouncedSize) {
    const std::string body = image("new");
    zktest::TestService::Reply reply;
    reply.contentType = "application/octet-stream";
    reply.chunks = {body.substr(0, body.size() / 2), body.substr(body.size() / 2)};
    service.reply("GET", "/desktop/" + std::string(ZKNAppUpdate::kImagePath), reply);
    auto update = updater();
    update->setRunningBundlePath("");
    runToTermination(update);
    EXPECT_EQ(update->appUpdateWC()->updateProgress()->doubleValue(), 0);  // no total: stays at the minimum
    EXPECT_EQ(readText(root + "/Applications/Zelkara.app/Contents/version.txt"), "new");
    EXPECT_TRUE(trash().empty());
    EXPECT_EQ(relaunched.size(), 1u);
}

TEST_F(ZKNAppUpdateTest, FailedDownloadLeavesTheClientRunningAndReachableFromTheDock) {
    struct Case {
        const char* name;
        std::string base;
    };
    service.reply("GET", "/broken/" + std::string(ZKNAppUpdate::kImagePath), zktest::TestService::Reply::text("oops", 500));
    const std::vector<Case> cases = {{"server error", service.url("/broken")}, {"no server", "https://127.0.0.1:1/"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        installOldCopies();
        auto update = updater();
        update->setDownloadBaseURL(c.base);
        std::string text;
        {
            zktest::LogCapture log;
            update->updateToZKWClient();
            zktest::pumpUntil([&] { return update->state() == ZKNAppUpdate::State::DownloadFailed; });
            zktest::pumpPending();
            text = log.text();
        }
        EXPECT_EQ(update->state(), ZKNAppUpdate::State::DownloadFailed);
        EXPECT_EQ(terminations, 0);
        EXPECT_TRUE(update->appUpdateWC()->window()->isVisible());
        EXPECT_TRUE(sys::AdministratorRunner::shared().prompts().empty());
        EXPECT_EQ(readText(root + "/Applications/Zelkara.app/Contents/version.txt"), "old");
        EXPECT_FALSE(text.empty());
        // A click on the Dock icon reaches the application.
        auto watcher = std::make_shared<DockWatcher>();
        ui::Application::shared().setDelegate(watcher);
        ui::Application::shared().deactivate();
        ui::Application::shared().activate();
        EXPECT_EQ(watcher->activations, 1);
        ui::Application::shared().setDelegate(nullptr);
    }
}

TEST_F(ZKNAppUpdateTest, RefusedInstallsReportTheirErrorAndTerminateNormally) {
    struct Case {
        const char* name;
        bool tamper;
        const char* key;
        sys::AdministratorRunner::Answer answer;
        std::string logged;
    };
    run("openssl", {"genpkey", "-algorithm", "ed25519", "-out", home + "/other.pem"});
    const std::vector<Case> cases = {
        {"altered after signing", true, "key.pem", sys::AdministratorRunner::Answer::Allowed, "does not match"},
        {"signed by another key", false, "other.pem", sys::AdministratorRunner::Answer::Allowed, "does not match"},
        {"password refused", false, "key.pem", sys::AdministratorRunner::Answer::Refused, "installScript error"},
        {"prompt cancelled", false, "key.pem", sys::AdministratorRunner::Answer::Canceled, "User canceled."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        installOldCopies();
        freshApplication();
        sys::AdministratorRunner::shared().reset();
        sys::AdministratorRunner::shared().setAuthorizer([&c](const std::string&) { return c.answer; });
        serve(image(std::string("v-") + c.name, c.tamper, c.key));
        std::string text;
        {
            zktest::LogCapture log;
            auto update = updater();
            update->updateToZKWClient();
            zktest::pumpUntil([&] { return terminations > 0; });
            text = log.text();
        }
        EXPECT_EQ(terminations, 1);
        EXPECT_NE(text.find(c.logged), std::string::npos) << text;
        EXPECT_NE(text.find("self installWithAppleScript returned NO"), std::string::npos);
        EXPECT_EQ(readText(root + "/Applications/Zelkara.app/Contents/version.txt"), "old");
        EXPECT_EQ(readText(home + "/Running/Zelkara.app/Contents/version.txt"), "running");
        EXPECT_EQ(list(root + "/Applications"), std::vector<std::string>{"Zelkara.app"});
        EXPECT_TRUE(list(root + "/tmp").empty());
        EXPECT_TRUE(relaunched.empty());
        // Only the images saved by earlier cases went to the Trash.
        for (const auto& name : trash()) EXPECT_TRUE(name.starts_with("Zelkara") && name.ends_with(".dmg")) << name;
    }
}

TEST_F(ZKNAppUpdateTest, DetachRetriesWhileTheVolumeIsBusy) {
    writeText(home + "/img/Zelkara/Zelkara.app/Zelkara", "x");
    run("tar", {"-cf", home + "/img.dmg", "-C", home + "/img", "Zelkara"});
    auto mounted = sys::DiskImages::attach(home + "/img.dmg");
    ASSERT_TRUE(mounted);
    EXPECT_EQ(*mounted, root + "/Volumes/Zelkara");
    ZKNAppUpdate update;
    const int fd = ::open((*mounted + "/Zelkara.app/Zelkara").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    update.unmountDMG(root + "/Volumes/Zelkara/");
    EXPECT_EQ(update.lastDetachRuns(), 3);
    EXPECT_TRUE(base::Files::exists(*mounted));
    ::close(fd);
    update.unmountDMG(root + "/Volumes/Zelkara/");
    EXPECT_EQ(update.lastDetachRuns(), 1);
    EXPECT_FALSE(base::Files::exists(*mounted));
    update.unmountDMG(root + "/Volumes/Zelkara/");  // not mounted: no "busy", one run
    EXPECT_EQ(update.lastDetachRuns(), 1);
}

}  // namespace
