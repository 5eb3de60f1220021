#include "update/ZKMandatoryUpdateDriver.h"

#include <gtest/gtest.h>

#include "base/RunLoop.h"
#include "login/ZKNSingleSignOnManager.h"
#include "sys/UpdateDriver.h"
#include "ui/Button.h"
#include "ui/MenuItem.h"
#include "ui/ProgressIndicator.h"
#include "ui/TextField.h"
#include "ui/Window.h"
#include "zkcloud_mac/update/UpdateTestSupport.h"
#include "update/ZKMandatoryUpdateAlert.h"
#include "web/Document.h"
#include "web/Frame.h"
#include "web/WebView.h"

namespace {

using updatetest::UpdateTest;

constexpr std::string_view kSignedIn = kZKPN_LOGIN_SUCCESSFUL;

class ZKMandatoryUpdateDriverTest : public UpdateTest {
protected:
    std::shared_ptr<ZKMandatoryUpdateDriver> driver() const {
        return std::dynamic_pointer_cast<ZKMandatoryUpdateDriver>(updater()->driver());
    }
    // Once the alert runs modally and its install button is enabled: notes the window, then `act`.
    void whenReadyToInstall(std::function<void(ZKMandatoryUpdateAlert&)> act, bool notesLoaded = false) {
        base::RunLoop::main().perform(
            [this, act, notesLoaded] {
                auto d = driver();
                auto alert = d ? d->alert() : nullptr;
                if (++turns > 2000000) {
                    ADD_FAILURE() << "the window never became ready to install";
                    ui::Application::shared().abortModal();
                    return;
                }
                if (!alert || !alert->installButton()->isEnabled() || (notesLoaded && !alert->webViewFinishedLoading())) {
                    if (alert && statesSeen.empty()) statesSeen.push_back(alert->installButton()->title());
                    whenReadyToInstall(act, notesLoaded);  // look again on the next turn
                    return;
                }
                statesSeen.push_back(alert->installButton()->title());
                act(*alert);
            },
            base::kModalPanelRunLoopMode);
    }
    std::string installedVersion() const { return updatetest::readText(installedApp + "/Contents/version.txt"); }

    std::vector<std::string> statesSeen;
    std::size_t turns = 0;
};

// Offer to relaunch: the configuration makes 1.1.0 mandatory; the updater's item is fetched first, then the
// driver downloads, verifies and, once the signed-in user presses "Install and Relaunch Update", installs
// and relaunches.
TEST_F(ZKMandatoryUpdateDriverTest, SignedInUserInstallsAndRelaunches) {
    const std::string feed = serveFeed(archive("new"));
    auto controller = makeController();
    base::NotificationCenter::defaultCenter().post(kSignedIn);
    std::string title, description, installTitle;
    bool laterHidden = false;
    whenReadyToInstall([&](ZKMandatoryUpdateAlert& alert) {
        title = alert.window()->title();
        description = alert.descriptionField()->stringValue();
        installTitle = alert.installButton()->title();
        laterHidden = alert.laterButton()->isHidden();
        alert.installButton()->performClick();
    });
    loadConfiguration(entry("1.1.0", true, feed, "<b>Important</b> fixes"));
    EXPECT_TRUE(controller->checkForUpdatesOnCompleteDriver());
    ASSERT_TRUE(zktest::pumpUntil([&] { return terminations > 0; }));

    EXPECT_EQ(title, "Required Software Update");
    EXPECT_EQ(description, "Zelkara 1.1.0 is now available--you have 1.0.0.");
    EXPECT_EQ(installTitle, "Install and Relaunch Update");
    EXPECT_TRUE(laterHidden);
    EXPECT_EQ(installedVersion(), "new");
    EXPECT_EQ(launched, std::vector<std::string>{installedApp + "/Zelkara"});
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(requestsTo("/appcast.xml"), 2u);  // the information check, then the driver's
    ASSERT_TRUE(controller->latestUpdateItem());
    EXPECT_EQ(controller->latestUpdateItem()->versionString, "2");
    ASSERT_EQ(tracker->segments().size(), 2u);  // both drivers finished
    EXPECT_EQ(tracker->segments().back().get("UpdateActionResult").integerValue(), 2);
    EXPECT_EQ(tracker->segments().back().get("UpdateMandatory").stringValue(), "YES");
    EXPECT_FALSE(updater()->updateInProgress());
}

// Not signed in: the window shows the download from the start; closing it installs at quit, without relaunch.
TEST_F(ZKMandatoryUpdateDriverTest, ClosingTheWindowInstallsAtQuitWithoutRelaunch) {
    const std::string feed = serveFeed(archive("new"));
    auto controller = makeController();
    whenReadyToInstall([](ZKMandatoryUpdateAlert& alert) { (void)alert.window()->performClose(); });
    loadConfiguration(entry("1.1.0", true, feed));
    ASSERT_TRUE(zktest::pumpUntil([&] { return driver() && driver()->postponingInstallation(); }));
    ASSERT_FALSE(statesSeen.empty());
    EXPECT_EQ(statesSeen.front(), "Downloading, please wait\u2026");
    EXPECT_TRUE(driver()->showDownload());
    EXPECT_EQ(installedVersion(), "old");

    ui::Application::shared().terminate();
    EXPECT_EQ(installedVersion(), "new");
    EXPECT_TRUE(launched.empty());
    EXPECT_EQ(terminations, 1);
}

TEST_F(ZKMandatoryUpdateDriverTest, FailuresShowTheErrorAlertAndInstallNothing) {
    struct Case {
        std::string name;
        int status;
        bool tamper;
        std::string informative;
    };
    for (const Case& c : std::vector<Case>{
             {"download fails", 404, false, "An error occurred while downloading the update. Please try again later."},
             {"signature does not match", 200, true, "The update is improperly signed."}}) {
        SCOPED_TRACE(c.name);
        sys::SoftwareUpdater::resetShared();
        sys::SoftwareUpdater::sharedUpdater()->host()->setBundlePath(installedApp);
        tracker->events.clear();
        base::UserDefaults::resetStandardForTesting();
        ui::User::shared().reset();
        const std::string feed = serveFeed(archive(c.name, c.tamper), {}, c.status);
        auto controller = makeController();
        base::NotificationCenter::defaultCenter().post(kSignedIn);
        ui::User::shared().willClick("Cancel Update");
        loadConfiguration(entry("1.1.0", true, feed));
        ASSERT_TRUE(zktest::pumpUntil([&] { return tracker->segments().size() == 2; }));
        ASSERT_EQ(ui::User::shared().records().size(), 1u);
        EXPECT_EQ(ui::User::shared().records()[0].messageText, "Update Error!");
        EXPECT_EQ(ui::User::shared().records()[0].informativeText, c.informative);
        EXPECT_EQ(ui::User::shared().records()[0].buttons, std::vector<std::string>{"Cancel Update"});
        EXPECT_EQ(tracker->segments().back().get("UpdateActionResult").integerValue(), 5);
        EXPECT_EQ(installedVersion(), "old");
        EXPECT_TRUE(launched.empty());
        EXPECT_EQ(terminations, 0);
        update.reset();
    }
}

// An http feed is never asked: the check ends with an error before any request.
TEST_F(ZKMandatoryUpdateDriverTest, HTTPFeedIsRefused) {
    zktest::TestService plain(zktest::TestService::Options{.tls = false});
    plain.reply("GET", "/appcast.xml", zktest::TestService::Reply::text("<rss/>"));
    auto d = std::make_shared<ZKMandatoryUpdateDriver>(updater(), true);
    base::ObserverToken finished = base::NotificationCenter::defaultCenter().addObserver(
        sys::kUpdateDriverFinishedNotification, nullptr, [&](const base::Notification&) {});
    d->checkForUpdatesAtURL(plain.url("/appcast.xml"), updater()->host());
    EXPECT_TRUE(d->isFinished());
    EXPECT_EQ(d->abortReason(), sys::UpdateAbortReason::Error);
    zktest::pumpPending();
    EXPECT_EQ(plain.requestCount(), 0u);
    EXPECT_TRUE(ui::User::shared().records().empty()) << "nothing is shown before an item was found";
}

// Without release notes the configured message shows, as text.
TEST_F(ZKMandatoryUpdateDriverTest, ConfiguredMessageShowsAsText) {
    auto controller = makeController();
    loadConfiguration(entry("1.1.0", true, service.url("/none.xml"), "<b>Important</b> fixes"));
    ASSERT_EQ(controller->mandatoryItemDescription(), "<b>Important</b> fixes");
    sys::AppcastItem item;
    item.versionString = "2";
    item.displayVersionString = "1.1.0";
    item.itemDescription = "<i>From the feed</i>";
    item.fileURL = service.url("/Zelkara-2.tar.gz");
    auto alert = ZKMandatoryUpdateAlert::make(item, updater()->host(), nullptr, controller);
    EXPECT_FALSE(alert->isLoggedIn());
    ASSERT_TRUE(zktest::pumpUntil([&] { return alert->webViewFinishedLoading(); }));
    auto document = alert->releaseNotesView()->mainFrame()->document();
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->elementsWithTagName("b").empty());
    EXPECT_TRUE(document->elementsWithTagName("i").empty()) << "the message comes before the feed's description";
}

TEST_F(ZKMandatoryUpdateDriverTest, ReleaseNotesWindow) {
    sys::AppcastItem item;
    item.versionString = "1";
    item.displayVersionString = "1.0.0";
    item.fileURL = "https://downloads.zelkara-online.example/z.tar.gz";
    item.releaseNotesURL = "file:///etc/passwd";
    auto alert = ZKMandatoryUpdateAlert::make(item, updater()->host(), nullptr);
    // Same display versions: the build versions are added.
    EXPECT_EQ(alert->descriptionText(), "Zelkara 1.0.0 (1) is now available--you have 1.0.0 (1).");
    EXPECT_TRUE(alert->isLoggedIn()) << "no update controller";
    ASSERT_TRUE(zktest::pumpUntil([&] { return alert->webViewFinishedLoading(); }));
    auto document = alert->releaseNotesView()->mainFrame()->document();
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->elementsWithTagName("b").empty());
    EXPECT_FALSE(alert->releaseNotesView()->mainFrameURL() && alert->releaseNotesView()->mainFrameURL()->hasScheme("file"));
    EXPECT_TRUE(alert->releaseNotesSpinner()->isHidden());

    // Context menu: the navigation and download items go.
    std::vector<std::shared_ptr<ui::MenuItem>> items;
    for (std::int64_t tag : {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13}) {
        auto menuItem = ui::MenuItem::make("item " + std::to_string(tag));
        menuItem->setTag(tag);
        items.push_back(menuItem);
    }
    std::vector<std::int64_t> kept;
    for (const auto& kept_item : alert->contextMenuItemsForElement(*alert->releaseNotesView(), {}, items)) kept.push_back(kept_item->tag());
    EXPECT_EQ(kept, (std::vector<std::int64_t>{3, 8, 13}));

    // Once loaded, a clicked link goes to the default browser.
    std::vector<std::string> opened;
    sys::Workspace::shared().setLauncher([&](const sys::Workspace::Launch& launch) -> std::expected<pid_t, base::Error> {
        if (launch.path == "xdg-open") opened.insert(opened.end(), launch.arguments.begin(), launch.arguments.end());
        return 4243;
    });
    alert->releaseNotesView()->loadRequest(net::URLRequest(*net::URL::parse(service.url("/notes"))));
    zktest::pumpPending();
    EXPECT_EQ(opened, std::vector<std::string>{service.url("/notes")});
    EXPECT_EQ(requestsTo("/notes"), 0u);
}

}  // namespace
