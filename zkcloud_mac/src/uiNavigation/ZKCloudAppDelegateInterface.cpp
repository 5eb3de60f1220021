/*
 * Holds the one delegate that the process shares and gives the base behaviour that a concrete
 * delegate can override. Messages enter at parentToChild(): navigation commands are handled here
 * or passed down, and others go to the companies manager. The shared pointer is guarded by a lock,
 * while messages, mode changes and tracking belong to the main thread.
 */
#include "uiNavigation/ZKCloudAppDelegateInterface.h"

#include <mutex>

#include "base/SequenceChecker.h"
#include "ui/Application.h"
#include "uiNavigation/OpenPreferencesNavigationCommand.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKNMessage.h"
#include "uiNavigation/ZKPNavigationCommand.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"

namespace {

base::Mutex gLock;
std::shared_ptr<ZKCloudAppDelegateInterface> gDelegate;

}  // namespace

std::shared_ptr<ZKCloudAppDelegateInterface> ZKCloudAppDelegateInterface::shared() {
    std::lock_guard lock(gLock);
    // Falls back to a plain base object, so callers never get null, even before a delegate is
    // installed or after null was set.
    if (!gDelegate) gDelegate = std::make_shared<ZKCloudAppDelegateInterface>();
    return gDelegate;
}

void ZKCloudAppDelegateInterface::setShared(std::shared_ptr<ZKCloudAppDelegateInterface> delegate) {
    // Declared before the lock so that it is destroyed after the unlock: the old delegate's
    // destructor may then call shared() without meeting a held lock.
    std::shared_ptr<ZKCloudAppDelegateInterface> dropped;
    std::lock_guard lock(gLock);
    dropped = std::exchange(gDelegate, std::move(delegate));
}

std::shared_ptr<ZKNMessage> ZKCloudAppDelegateInterface::parentToChild(const std::shared_ptr<ZKNMessage>& message) {
    ZK_DCHECK_MAIN_THREAD();
    // A null message gets a null reply, which hasDirtyData() would read as unsaved edits.
    if (!message) return nullptr;
    if (message->msgType() == kNavigationCommand) {
        performNavigationCommand(message);
        // A command's outcome is in the response code of this same message, not in a new reply.
        return message;
    }
    return ZKNCompaniesManager::sharedInstance()->parentToChild(message);
}

void ZKCloudAppDelegateInterface::performNavigationCommand(const std::shared_ptr<ZKNMessage>& message) {
    ZK_DCHECK_MAIN_THREAD();
    auto command = std::dynamic_pointer_cast<ZKPNavigationCommand>(message->messageObject());
    if (!command) {
        // A message that carries no command object is answered NO and goes no further.
        message->setResponseCode(kResponseNO);
        return;
    }
    // Set before the switch, so that the companies manager can still replace it in the default
    // case.
    message->setResponseCode(kResponseYES);
    switch (command->commandType()) {
    case kNavCommandTransformToSidelook:
        // Saved while the windows are still as the user left them, before the transform hides
        // them.
        if (auto front = ZKNCompaniesManager::sharedInstance()->frontCompanyController()) front->saveWindowStates();
        transformAppToSidelook();
        break;
    case kNavCommandOpenPreferences:
        if (std::dynamic_pointer_cast<OpenPreferencesNavigationCommand>(command)) openPreferencesWindow();
        break;
    default:
        (void)ZKNCompaniesManager::sharedInstance()->parentToChild(message);  // answers in the message
        break;
    }
}

void ZKCloudAppDelegateInterface::transformToForegroundApplication() {
    // The base only changes the activation policy; ZKCloudAppDelegate overrides this to go through
    // ZKNAppModeController.
    ZK_DCHECK_MAIN_THREAD();
    (void)ui::Application::shared().setActivationPolicy(ui::ActivationPolicy::Regular);  // refusal: stays
}

void ZKCloudAppDelegateInterface::trackEvent(const std::string& category, const std::string& action,
                                             const std::optional<base::Dictionary>& segments) {
    ZK_DCHECK_MAIN_THREAD();
    // Without a tracker the event is dropped, not queued.
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) tracker->trackEvent(category, action, segments);
}
