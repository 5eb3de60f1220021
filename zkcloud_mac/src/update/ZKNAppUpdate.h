#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <mutex>
#include <vector>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Error.h"
#include "base/Object.h"
#include "base/ObserverToken.h"
#include "base/SequenceChecker.h"
#include "base/Value.h"
#include "net/URLSessionDelegate.h"
#include "sys/AdministratorRunner.h"
#include "sys/AppcastItem.h"
#include "sys/UpdaterDelegate.h"

class OAuthOfferingUpdate;
class ZKNAppUpdateWindowController;

namespace base {
struct Notification;
class Timer;
}  // namespace base
namespace sys {
class SoftwareUpdater;
class UpdateHost;
}  // namespace sys

namespace net {
class URLSession;
}

// Replaces this client by its successor: downloads the successor's disk image, unpacks its application
// into a private staging folder, exports the favourites and the stay-signed-in choice for it, checks its
// signature, installs it as the Applications folder's copy with administrator rights and relaunches into
// it. A failed download leaves this client running with the progress window open.
//
// It also runs the update checks that the remote configuration asks for: the channel's entry names the
// newest version, whether it is mandatory, a message and a feed; optional updates go through the software
// updater's own check, mandatory ones through ZKMandatoryUpdateDriver, with a one-day reminder, skipped
// versions and at least six minutes between checks. It answers the updater's delegate questions. Main
// thread only.
class ZKNAppUpdate : public base::Object,
                     public net::URLSessionDelegate,
                     public sys::UpdaterDelegate,
                     public std::enable_shared_from_this<ZKNAppUpdate> {
public:
    using UpdateCallback = std::function<void(const std::optional<base::Error>&)>;
    enum class State { Idle, Downloading, DownloadFailed, Installing, Finished };

    static constexpr std::string_view kImagePath = "CMO/zkw_client_web/static/release/mac/latest/Zelkara.dmg";
    static constexpr std::string_view kMountPoint = "/Volumes/Zelkara/";
    static constexpr std::string_view kImageApplication = "/Volumes/Zelkara/Zelkara.app";
    static constexpr std::string_view kInstallTarget = "/Applications/Zelkara.app";
    static constexpr std::string_view kInstallPrompt =
        "Zelkara needs to modify the Applications folder to complete the installation.";
    // Info.plist settings: the download host and first path segment, and the successor's signing key (PEM).
    static constexpr std::string_view kDownloadBaseURLKey = "ZKNAppUpdateDownloadBaseURL";
    static constexpr std::string_view kSigningPublicKeyKey = "ZKNAppUpdateSigningPublicKey";
    static constexpr std::string_view kErrorDomain = "ZKNAppUpdateErrorDomain";

    // Update checks.
    static constexpr std::string_view kUpdateRemindMeAfterKey = "UpdateRemindMeAfter";
    static constexpr std::string_view kUpdateFeedURLOverrideKey = "UpdateFeedURLOverride";
    static constexpr std::string_view kRetailFeedURL = "https://downloads.zelkara-online.example/desktop/appcast/retail.xml";
    static constexpr std::string_view kZKWWebFeedURL = "https://downloads.zelkara-online.example/desktop/appcast/zkwweb.xml";
    static constexpr double kRemindMeAfterInterval = 86400;
    static constexpr double kMinimumCheckInterval = 360;
    static constexpr std::int32_t kNoItemSelected = -1;

    ZKNAppUpdate();
    ~ZKNAppUpdate() override;
    std::string className() const override { return "ZKNAppUpdate"; }

    // With the standard callback: an error is logged; either way the application then terminates.
    void updateToZKWClient();
    void updateToZKWClient(UpdateCallback callback);

    void didWriteData(net::URLSession&, net::URLSessionTask&, std::int64_t written, std::int64_t totalWritten,
                      std::int64_t totalExpected) override;
    void didCompleteWithError(net::URLSession&, net::URLSessionTask&, const std::optional<base::Error>& error) override;
    void didFinishDownloading(net::URLSession&, net::URLSessionTask& task, const std::string& path) override;

    void performTarskMigration(const std::string& downloadedFile);
    std::string saveAsDownloadedDMG(const std::string& downloadedFile);
    // The mount point, or empty.
    std::string mountDMG(const std::string& imagePath);
    // The staging copy in a fresh private folder, or none.
    std::optional<std::string> copyDMGAppToTmp();
    void unmountDMG(const std::string& volumePath);
    // Installs the staging copy; the error says why not.
    [[nodiscard]] std::expected<void, base::Error> installWithAppleScript();
    // Moves the item to the Trash when the step runs: under its own name, else "Zelkara HH-mm-ss-SSS.app".
    sys::AdministratorRunner::Step createTrashCommand(const std::string& path);
    void restartOurselves();
    // At termination: performs a held-back relaunch, forgets the last check time.
    void cleanup();

    // ---- Configuration-driven update checks
    void initializeNotifications();
    void initializeUpdateFeedURL();
    void configDidLoad(const base::Notification& notification);
    void configDidReload(const base::Notification& notification);
    // The channel's "ZKW_UPDATE_<Channel>" entry of this class's configuration section, or none.
    std::optional<base::Dictionary> getCurrentUpdateConfig();
    void performUpdateCheck();
    bool shouldShowUpdate(const OAuthOfferingUpdate& item) const;
    // Each dotted part as two or more digits: 3.1.12 gives "030112".
    static std::string getCanonicalVersion(const OAuthOfferingUpdate& item);
    void startMandatoryUpdate();
    void remindMeLater(double seconds);
    void remindMeAfterTimerFired();
    void alertItemSelected(const base::Notification& notification);
    void updateDriverFinished(const base::Notification& notification);
    bool installOnQuitScheduled() const;
    void clearAppUpdateState();
    // Asks for a feed URL that replaces the channel's feed (https only).
    void overrideUpdateFeedURL();
    void checkForAppUpdate() {}
    void setMandatoryUpdate(bool mandatory) { isMandatoryUpdate_ = mandatory; }

    bool zkwConfigInitialized() const { return zkwConfigInitialized_; }
    bool isSignedIn() const { return isSignedIn_; }
    bool useUpdateFramework() const { return useUpdateFramework_; }
    std::int32_t lastItemSelected() const { return lastItemSelected_; }
    bool checkForUpdatesOnCompleteDriver() const { return checkForUpdatesOnCompleteDriver_; }
    const std::optional<sys::AppcastItem>& latestUpdateItem() const { return latestUpdateItem_; }
    const std::optional<std::string>& mandatoryItemDescription() const { return mandatoryItemDescription_; }
    const base::Dictionary& segments() const { return segments_; }
    std::shared_ptr<base::Timer> remindMeAfterTimer() const;
    const std::shared_ptr<sys::UpdateHost>& host() const { return host_; }
    bool hasPostponedRelaunch() const { return static_cast<bool>(invocation_); }

    // sys::UpdaterDelegate
    bool updaterMayAskForPermission(sys::SoftwareUpdater&) override { return false; }
    void updaterWillStartUpdateProcess(sys::SoftwareUpdater&) override {}
    void updaterWillInstallUpdate(sys::SoftwareUpdater&, const sys::AppcastItem& item) override;
    void updaterDidFindValidUpdate(sys::SoftwareUpdater&, const sys::AppcastItem& item) override;
    std::optional<bool> updaterMayDeclineUpdate(sys::SoftwareUpdater&, const sys::AppcastItem&) override { return isMandatoryUpdate_; }
    bool updaterShouldPostponeRelaunch(sys::SoftwareUpdater&, const sys::AppcastItem& item, std::function<void()> relaunch) override;

    std::shared_ptr<ZKNAppUpdateWindowController> appUpdateWC() const { return appUpdateWC_; }
    State state() const { return state_; }
    // Runs of the detach made by the last unmountDMG.
    int lastDetachRuns() const { return lastDetachRuns_; }

    // Settings (defaults from the bundle).
    const std::string& downloadBaseURL() const { return downloadBaseURL_; }
    void setDownloadBaseURL(std::string url) { downloadBaseURL_ = std::move(url); }
    std::string downloadURL() const;
    const std::string& signingPublicKey() const { return signingPublicKey_; }
    void setSigningPublicKey(std::string pem) { signingPublicKey_ = std::move(pem); }
    // The running copy's folder, trashed after a successful install; empty when this process runs from none.
    const std::string& runningBundlePath() const { return runningBundlePath_; }
    void setRunningBundlePath(std::string path) { runningBundlePath_ = std::move(path); }

private:
    // The shared updater, made this controller's delegate on first use; none when there is no updater.
    std::shared_ptr<sys::SoftwareUpdater> updater();
    void configDidChange();

    bool zkwConfigInitialized_ = false;
    bool isMandatoryUpdate_ = false;
    bool isSignedIn_ = false;
    bool useUpdateFramework_ = false;
    std::int32_t lastItemSelected_ = kNoItemSelected;
    bool installOnQuitScheduledFlag_ = false;
    bool checkForUpdatesOnCompleteDriver_ = false;
    std::optional<sys::AppcastItem> latestUpdateItem_;
    std::shared_ptr<sys::UpdateHost> host_;
    std::optional<std::string> mandatoryItemDescription_;
    std::function<void()> invocation_;
    base::Dictionary segments_;
    mutable base::Mutex timerLock_;
    std::shared_ptr<base::Timer> remindMeAfterTimer_;
    std::vector<base::ObserverToken> observers_;

    void finishInstall();
    void removeStaging();

    std::shared_ptr<ZKNAppUpdateWindowController> appUpdateWC_;
    UpdateCallback updateCallback_;
    std::shared_ptr<net::URLSession> session_;
    State state_ = State::Idle;
    int lastDetachRuns_ = 0;
    std::string downloadBaseURL_;
    std::string signingPublicKey_;
    std::string runningBundlePath_;
    std::optional<std::string> stagingFolder_;
    std::optional<std::string> stagingApp_;
};
