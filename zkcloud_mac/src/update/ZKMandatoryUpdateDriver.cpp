#include "update/ZKMandatoryUpdateDriver.h"

#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "sys/SoftwareUpdater.h"
#include "sys/UpdaterDelegate.h"
#include "ui/Alert.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ProgressIndicator.h"
#include "ui/Window.h"

ZKMandatoryUpdateDriver::ZKMandatoryUpdateDriver(std::shared_ptr<sys::SoftwareUpdater> updater, bool showDownload)
    : BasicUpdateDriver(std::move(updater)), showDownload_(showDownload) {}

ZKMandatoryUpdateDriver::~ZKMandatoryUpdateDriver() = default;  // the tokens remove the observers

void ZKMandatoryUpdateDriver::makeAlert() {
    ZK_DCHECK_MAIN_THREAD();
    alert_ = ZKMandatoryUpdateAlert::make(*updateItem_, host_, std::static_pointer_cast<ZKMandatoryUpdateDriver>(shared_from_this()),
                                          updateController_);
}

void ZKMandatoryUpdateDriver::didFindValidUpdate() {
    ZK_DCHECK_MAIN_THREAD();
    showErrors_ = true;
    BasicUpdateDriver::didFindValidUpdate();  // starts the download
    if (isFinished() || !showDownload_) return;
    makeAlert();
    // The download's state shows from the start: the modal run lasts until the user's choice.
    alert_->progressBar()->setHidden(false);
    alert_->installButton()->setEnabled(false);
    alert_->installButton()->setTitle(ZKMandatoryUpdateAlert::localized("UPDATE_MANDATORY.INSTALL.BUTTON.DOWNLOADING", "Downloading, please wait\u2026"));
    presentAlert();
}

void ZKMandatoryUpdateDriver::downloadDidReceiveResponse(std::int64_t expectedLength) {
    ZK_DCHECK_MAIN_THREAD();
    if (alert_) alert_->setMaxProgressValue(static_cast<double>(expectedLength));
}

void ZKMandatoryUpdateDriver::downloadDidReceiveData(std::int64_t length) {
    ZK_DCHECK_MAIN_THREAD();
    if (alert_) alert_->setProgressValue(alert_->progressValue() + static_cast<double>(length));
}

void ZKMandatoryUpdateDriver::downloadDidFinish() {
    ZK_DCHECK_MAIN_THREAD();
    if (alert_) {
        alert_->progressBar()->setHidden(true);
        alert_->installButton()->setTitle(ZKMandatoryUpdateAlert::localized("UPDATE_MANDATORY.INSTALL.BUTTON.EXTRACTING", "Extracting, please wait\u2026"));
    }
    BasicUpdateDriver::downloadDidFinish();
}

void ZKMandatoryUpdateDriver::downloadDidFail(const base::Error& error) {
    ZK_DCHECK_MAIN_THREAD();
    abortUpdateWithError(updaterError(sys::kUpdaterRelaunchError,
                                      ZKMandatoryUpdateAlert::localized("UPDATE_MANDATORY.DOWNLOAD_FAILED",
                                                                        "An error occurred while downloading the update. Please try again later."),
                                      error.localizedDescription()));
}

void ZKMandatoryUpdateDriver::extractionDidFinish() {
    ZK_DCHECK_MAIN_THREAD();
    auto updater = this->updater();
    auto delegate = updater ? updater->delegate() : nullptr;
    if (delegate) {
        if (auto automatic = delegate->updaterCanInstallAutomatically(*updater, *updateItem_); automatic && *automatic) {
            choose(0);
            return;
        }
    }
    observeWillTerminate();
    showErrors_ = true;
    if (!alert_) makeAlert();
    alert_->progressBar()->setHidden(true);
    alert_->installButton()->setEnabled(true);
    alert_->installButton()->setTitle(ZKMandatoryUpdateAlert::localized("UPDATE_MANDATORY.INSTALL.BUTTON", "Install and Relaunch Update"));
    presentAlert();
}

void ZKMandatoryUpdateDriver::presentAlert() {
    ZK_DCHECK_MAIN_THREAD();
    auto& application = ui::Application::shared();
    if (host_ && host_->isBackgroundApplication()) application.activateIgnoringOtherApps(true);
    if (modalRunning_) {  // already on screen (the download's window)
        alert_->window()->makeKeyAndOrderFront();
        return;
    }
    if (application.isActive()) {
        runAlertModally();
        return;
    }
    std::weak_ptr<BasicUpdateDriver> weak = shared_from_this();
    didBecomeActive_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::kApplicationDidBecomeActiveNotification, nullptr, [weak](const base::Notification&) {
            if (auto self = std::static_pointer_cast<ZKMandatoryUpdateDriver>(weak.lock())) self->applicationDidBecomeActive();
        });
}

void ZKMandatoryUpdateDriver::applicationDidBecomeActive() {
    ZK_DCHECK_MAIN_THREAD();
    didBecomeActive_.reset();
    if (alert_ && !modalRunning_ && !isFinished()) runAlertModally();
}

void ZKMandatoryUpdateDriver::runAlertModally() {
    ZK_DCHECK_MAIN_THREAD();
    auto self = shared_from_this();  // the modal run outlives whatever lets go of the driver meanwhile
    auto alert = alert_;
    alert->window()->makeKeyAndOrderFront();
    modalRunning_ = true;
    (void)ui::Application::shared().runModalForWindow(alert->window());  // the choice is handled by the alert's delegate
    modalRunning_ = false;
}

void ZKMandatoryUpdateDriver::observeWillTerminate() {
    ZK_DCHECK_MAIN_THREAD();
    std::weak_ptr<BasicUpdateDriver> weak = shared_from_this();
    willTerminate_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::kApplicationWillTerminateNotification, nullptr, [weak](const base::Notification&) {
            if (auto self = std::static_pointer_cast<ZKMandatoryUpdateDriver>(weak.lock())) self->applicationWillTerminate();
        });
}

void ZKMandatoryUpdateDriver::updateAlertFinishedWithChoice(ZKMandatoryUpdateAlert&, std::int64_t choice) { choose(choice); }

void ZKMandatoryUpdateDriver::choose(std::int64_t choice) {
    ZK_DCHECK_MAIN_THREAD();
    auto self = shared_from_this();
    switch (choice) {
        case 1:
            if (modalRunning_) ui::Application::shared().stopModal();
            postponingInstallation_ = true;
            observeWillTerminate();
            break;
        case 0:
            willTerminate_.reset();
            if (modalRunning_) ui::Application::shared().stopModal();
            installWithToolAndRelaunch(true);
            break;
        default: break;
    }
}

void ZKMandatoryUpdateDriver::applicationWillTerminate() {
    ZK_DCHECK_MAIN_THREAD();
    willTerminate_.reset();
    installWithToolAndRelaunch(false);
}

void ZKMandatoryUpdateDriver::abortUpdateWithError(const base::Error& error) {
    ZK_DCHECK_MAIN_THREAD();
    if (isFinished()) return;
    auto self = shared_from_this();
    if (showErrors_) {
        abortReason_ = sys::UpdateAbortReason::Error;
        auto alert = ui::Alert::make();
        alert->setMessageText(ZKMandatoryUpdateAlert::localized("UPDATE_MANDATORY.ERROR.TEXT", "Update Error!"));
        alert->setInformativeText(error.localizedDescription());
        alert->addButton(ZKMandatoryUpdateAlert::localized("UPDATE_MANDATORY.CANCEL.BUTTON", "Cancel Update"));
        (void)showModalAlert(alert);  // one button
    }
    closeAlert();
    BasicUpdateDriver::abortUpdateWithError(error);
}

void ZKMandatoryUpdateDriver::abortUpdateWithReason(sys::UpdateAbortReason reason) {
    ZK_DCHECK_MAIN_THREAD();
    auto self = shared_from_this();
    BasicUpdateDriver::abortUpdateWithReason(reason);
    if (alert_) alert_->dropDelegate();
}

void ZKMandatoryUpdateDriver::closeAlert() {
    ZK_DCHECK_MAIN_THREAD();
    if (!alert_) return;
    if (modalRunning_) ui::Application::shared().stopModal();
    alert_->window()->close();
}
