#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Error.h"
#include "base/Object.h"
#include "net/URLSessionDelegate.h"
#include "sys/AdministratorRunner.h"

class ZKNAppUpdateWindowController;

namespace net {
class URLSession;
}

// Replaces this client by its successor: downloads the successor's disk image, unpacks its application
// into a private staging folder, exports the favourites and the stay-signed-in choice for it, checks its
// signature, installs it as the Applications folder's copy with administrator rights and relaunches into
// it. A failed download leaves this client running with the progress window open. Main thread only.
class ZKNAppUpdate : public base::Object, public net::URLSessionDelegate, public std::enable_shared_from_this<ZKNAppUpdate> {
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
    void cleanup();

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
