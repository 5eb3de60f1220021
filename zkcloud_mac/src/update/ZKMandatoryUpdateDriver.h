#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/ObserverToken.h"
#include "sys/UpdateDriver.h"
#include "update/ZKMandatoryUpdateAlert.h"

class ZKNAppUpdate;

// Runs a mandatory update: downloads, extracts and verifies the newest item with the updater's machinery
// behind its own "Required Software Update" window, which offers only "Install and Relaunch Update". With
// showDownload (the user is not signed in) the window opens when the item is found and shows the download;
// otherwise it opens once the update is ready to install. Closing the window installs when the application
// quits, without relaunch. Main thread.
class ZKMandatoryUpdateDriver : public sys::BasicUpdateDriver, public ZKMandatoryUpdateAlertDelegate {
public:
    // initWithUpdater:showDownload:
    ZKMandatoryUpdateDriver(std::shared_ptr<sys::SoftwareUpdater> updater, bool showDownload);
    ~ZKMandatoryUpdateDriver() override;
    std::string className() const override { return "ZKMandatoryUpdateDriver"; }

    void setUpdateController(std::weak_ptr<ZKNAppUpdate> controller) { updateController_ = std::move(controller); }

    bool postponingInstallation() const { return postponingInstallation_; }
    bool showErrors() const { return showErrors_; }
    bool showDownload() const { return showDownload_; }
    const std::shared_ptr<ZKMandatoryUpdateAlert>& alert() const { return alert_; }

    void didFindValidUpdate() override;
    void downloadDidReceiveResponse(std::int64_t expectedLength) override;
    void downloadDidReceiveData(std::int64_t length) override;
    void downloadDidFinish() override;
    void downloadDidFail(const base::Error& error) override;
    void extractionDidFinish() override;
    bool shouldInstallSynchronously() const override { return postponingInstallation_; }
    bool shouldShowUI() const override { return showErrors_; }
    void abortUpdateWithError(const base::Error& error) override;
    void abortUpdateWithReason(sys::UpdateAbortReason reason) override;

    void updateAlertFinishedWithChoice(ZKMandatoryUpdateAlert& alert, std::int64_t choice) override;
    void applicationWillTerminate();
    void applicationDidBecomeActive();

private:
    void makeAlert();
    // 0: install now and relaunch; 1: install when the application quits.
    void choose(std::int64_t choice);
    // Shows the alert modally once the application is active (only brings it forward while it runs).
    void presentAlert();
    void runAlertModally();
    void observeWillTerminate();
    void closeAlert();

    bool postponingInstallation_ = false;
    bool showErrors_ = false;
    bool showDownload_ = false;
    bool modalRunning_ = false;
    std::shared_ptr<ZKMandatoryUpdateAlert> alert_;
    std::weak_ptr<ZKNAppUpdate> updateController_;
    base::ObserverToken willTerminate_;
    base::ObserverToken didBecomeActive_;
};
