/*
 * Switches the process type and the activation policy together, in both directions. The way to the
 * Dock runs in three steps: the dock process is activated, then type, policy and notification
 * change, and a one-shot timer finally brings the client forward. The way back is done in one
 * call. The notification goes out only after a successful change, so observers can rely on the new
 * type being in effect.
 */
#include "uiNavigation/ZKNAppModeController.h"

#include <memory>
#include <string>

#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/Timer.h"
#include "base/Value.h"
#include "sys/Workspace.h"
#include "ui/Application.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "utilities/ZKPLogger.h"

namespace {

void postTransformed(std::int64_t processType) {
    base::NotificationCenter::defaultCenter().post(kProcessTypeDidTransformNotification,
                                                   std::make_shared<base::Value>(processType));
}

}  // namespace

void ZKNAppModeController::transformToForegroundApplication(bool activate) {
    (void)activate;  // not read
    auto& app = ui::Application::shared();
    if (app.activationPolicy() != ui::ActivationPolicy::Regular) {
        transformStep1();
    } else {
        app.activateIgnoringOtherApps(true);
    }
}

void ZKNAppModeController::transformStep1() {
    const auto docks = sys::Workspace::shared().runningApplicationsWithBundleIdentifier(std::string(kDockBundleIdentifier));
    if (!docks.empty()) (void)docks.front().activate(true);  // a dock that does not come forward changes nothing
    transformStep2();
}

void ZKNAppModeController::transformStep2() {
    auto& app = ui::Application::shared();
    const int status = app.transformProcessType(ui::ProcessTransform::ToForegroundApplication);
    // A failed change leaves the policy alone and posts nothing, but the timer below is scheduled
    // in both cases, so the client is still activated.
    if (status != 0) {
        ZKP_LOG_ERROR(base::format("TransformProcessType error %d kProcessTransformToForegroundApplication", status));
    } else {
        (void)app.setActivationPolicy(ui::ActivationPolicy::Regular);  // the process type already changed
        postTransformed(kProcessTypeForeground);
    }
    (void)base::Timer::scheduled(kForegroundActivationDelay, false, [](base::Timer&) { transformStep3(); });
}

void ZKNAppModeController::transformStep3() { ui::Application::shared().activateIgnoringOtherApps(true); }

void ZKNAppModeController::transformToStatusItemApplication() {
    auto& app = ui::Application::shared();
    if (app.activationPolicy() == ui::ActivationPolicy::Accessory) return;
    // The process passes through the background type first. An error there is only logged and the
    // second change is still tried; an error in the second returns with the policy untouched and
    // no notification.
    if (int status = app.transformProcessType(ui::ProcessTransform::ToBackgroundApplication); status != 0)
        ZKP_LOG_ERROR(base::format("TransformProcessType kProcessTransformToBackgroundApplication error %d", status));
    if (int status = app.transformProcessType(ui::ProcessTransform::ToUIElementApplication); status != 0) {
        ZKP_LOG_ERROR(base::format("TransformProcessType kProcessTransformToUIElementApplication error %d", status));
        return;
    }
    (void)app.setActivationPolicy(ui::ActivationPolicy::Accessory);  // the process type already changed
    postTransformed(kProcessTypeUIElement);
}
