#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Error.h"
#include "base/Object.h"
#include "net/URLSessionDelegate.h"
#include "sys/AppcastItem.h"
#include "sys/UpdateHost.h"

namespace net {
class URLSession;
}
namespace ui {
class Alert;
}

namespace sys {

class SoftwareUpdater;

// Posted on the main thread when a driver ends; object: the driver (see abortReason).
inline constexpr std::string_view kUpdateDriverFinishedNotification = "UpdaterDriverFinishedNotification";
// Posted when the user answers an update alert; userInfo kUpdateAlertChoiceKey: the choice (an integer).
inline constexpr std::string_view kUpdateAlertChoiceNotification = "UpdaterAlertChoiceNotification";
inline constexpr std::string_view kUpdateAlertChoiceKey = "choice";
// Posted when the user chooses to install an update when the application quits.
inline constexpr std::string_view kUpdateInstallOnQuitNotification = "UpdaterInstallOnQuitNotification";

// Error codes of kUpdaterErrorDomain.
inline constexpr std::int64_t kUpdaterFeedError = 1000;
inline constexpr std::int64_t kUpdaterInsecureURLError = 1001;
inline constexpr std::int64_t kUpdaterSignatureError = 3001;
inline constexpr std::int64_t kUpdaterDownloadError = 2001;
inline constexpr std::int64_t kUpdaterExtractionError = 3000;
inline constexpr std::int64_t kUpdaterInstallError = 4000;
inline constexpr std::int64_t kUpdaterRelaunchError = 4004;
inline constexpr std::int64_t kUpdaterNotReachableError = 1002;

// How a driver ended.
enum class UpdateAbortReason : std::int64_t { Undefined = 0, Forbidden = 1, Finished = 2, UserCancelled = 3, NotFound = 4, Error = 5 };

// One check-and-update run: fetches the feed (https only), picks the newest valid item, downloads its
// archive (https only), extracts it into a private folder, verifies the application's signature with the
// host's public key, and installs it in place of the host's application, optionally relaunching it.
// Subclasses present it; every step runs on the main thread. Ends exactly once, posting
// kUpdateDriverFinishedNotification.
class BasicUpdateDriver : public base::Object, public net::URLSessionDelegate, public std::enable_shared_from_this<BasicUpdateDriver> {
public:
    explicit BasicUpdateDriver(std::shared_ptr<SoftwareUpdater> updater);
    ~BasicUpdateDriver() override;
    std::string className() const override { return "BasicUpdateDriver"; }

    std::shared_ptr<SoftwareUpdater> updater() const { return updater_.lock(); }
    const std::shared_ptr<UpdateHost>& host() const { return host_; }
    const std::optional<AppcastItem>& updateItem() const { return updateItem_; }
    UpdateAbortReason abortReason() const { return abortReason_; }
    bool isFinished() const { return finished_; }
    // The extracted application, once verified.
    const std::optional<std::string>& extractedApplication() const { return extractedApp_; }

    virtual void checkForUpdatesAtURL(const std::string& url, std::shared_ptr<UpdateHost> host);
    // An item (newer than the host) was chosen; the basic driver downloads it.
    virtual void didFindValidUpdate();
    virtual void didNotFindUpdate();
    // Whether an item is passed over (the skipped version of the interactive drivers).
    virtual bool itemShouldBeSkipped(const AppcastItem&) const { return false; }

    virtual void downloadUpdate();
    virtual void downloadDidReceiveResponse(std::int64_t /*expectedLength*/) {}
    virtual void downloadDidReceiveData(std::int64_t /*length*/) {}
    virtual void downloadDidFinish();
    virtual void downloadDidFail(const base::Error& error);
    virtual void extractUpdate();
    virtual void extractionDidFinish();
    virtual bool shouldInstallSynchronously() const { return false; }
    virtual bool shouldShowUI() const { return true; }
    // Installs the verified application in place of the host's (failures abort with an error), then
    // relaunches it unless the delegate postpones that.
    virtual void installWithToolAndRelaunch(bool relaunch);

    virtual void abortUpdate();
    virtual void abortUpdateWithReason(UpdateAbortReason reason);
    virtual void abortUpdateWithError(const base::Error& error);

    // The modal alert run (delegate's may-show, will-show, did-show); answers the button's return code.
    std::int64_t showModalAlert(const std::shared_ptr<ui::Alert>& alert);

    static base::Error updaterError(std::int64_t code, const std::string& description,
                                    std::optional<std::string> failureReason = std::nullopt);

    // net::URLSessionDelegate (the archive download)
    void didReceiveResponse(net::URLSession&, net::URLSessionTask&, const std::shared_ptr<net::URLResponse>&) override;
    void didWriteData(net::URLSession&, net::URLSessionTask&, std::int64_t written, std::int64_t, std::int64_t) override;
    void didFinishDownloading(net::URLSession&, net::URLSessionTask&, const std::string& path) override;
    void didCompleteWithError(net::URLSession&, net::URLSessionTask&, const std::optional<base::Error>& error) override;

protected:
    void finish();
    std::weak_ptr<SoftwareUpdater> updater_;
    std::shared_ptr<UpdateHost> host_;
    std::optional<AppcastItem> updateItem_;
    UpdateAbortReason abortReason_ = UpdateAbortReason::Undefined;

private:
    void appcastDidFinishLoading(const base::Data& body, int status, const std::optional<base::Error>& error);
    void removeTemporaryFiles();
    std::shared_ptr<net::URLSession> session_;
    std::optional<std::string> temporaryFolder_;
    std::optional<std::string> downloadPath_;
    std::optional<std::string> extractedApp_;
    bool downloadHandled_ = false;
    bool finished_ = false;
};

// Finds the newest valid item and reports it to the delegate; downloads nothing, shows nothing.
class ProbingUpdateDriver : public BasicUpdateDriver {
public:
    using BasicUpdateDriver::BasicUpdateDriver;
    std::string className() const override { return "ProbingUpdateDriver"; }
    void didFindValidUpdate() override;
    bool shouldShowUI() const override { return false; }
};

// The user-facing check: asks "Install Update" (choice 0), "Remind Me Later" (1) or "Skip This Version" (2),
// then installs and relaunches; tells when there is nothing newer and shows errors.
class UIUpdateDriver : public BasicUpdateDriver {
public:
    using BasicUpdateDriver::BasicUpdateDriver;
    std::string className() const override { return "UIUpdateDriver"; }
    bool itemShouldBeSkipped(const AppcastItem& item) const override;
    void didFindValidUpdate() override;
    void didNotFindUpdate() override;
    void extractionDidFinish() override;
    void abortUpdateWithError(const base::Error& error) override;
};

// The background check: as the user-facing one, but silent when there is nothing newer.
class ScheduledUpdateDriver : public UIUpdateDriver {
public:
    using UIUpdateDriver::UIUpdateDriver;
    std::string className() const override { return "ScheduledUpdateDriver"; }
    void didNotFindUpdate() override;
    void abortUpdateWithError(const base::Error& error) override;
};

// The background check with automatic updates on: downloads and extracts silently and installs when the
// application quits, without relaunch.
class AutomaticUpdateDriver : public BasicUpdateDriver {
public:
    using BasicUpdateDriver::BasicUpdateDriver;
    ~AutomaticUpdateDriver() override;
    std::string className() const override { return "AutomaticUpdateDriver"; }
    bool itemShouldBeSkipped(const AppcastItem& item) const override;
    void extractionDidFinish() override;
    bool shouldInstallSynchronously() const override { return true; }
    bool shouldShowUI() const override { return false; }
};

}  // namespace sys
