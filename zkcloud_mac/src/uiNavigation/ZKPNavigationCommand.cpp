/*
 * Runs a navigation command in two stages: it first asks the controller chain whether pages may be
 * left, then sends itself down the chain to be performed. A refusal leads to an alert or to the
 * page's own dialog. When a save or discard is accepted, the check is queued again and the
 * questions start over from the first. The page dialog answers later by notification, so a waiting
 * command is kept alive through a static list. That list belongs to the main thread, while the
 * starter has its own lock because commands may begin on any thread.
 */
#include "uiNavigation/ZKPNavigationCommand.h"

#include <algorithm>
#include <mutex>

#include "base/Ascii.h"
#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "config/ZKPAppConfig.h"
#include "ui/Alert.h"
#include "uiNavigation/OpenZKWNavigationCommand.h"
#include "uiNavigation/ZKCloudAppDelegateInterface.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKNMessage.h"
#include "uiNavigation/ZKNStringObject.h"
#include "uiNavigation/ZKWWebStatusRequest.h"
#include "uiNavigation/ZKWWindowControllerInterface.h"
#include "utilities/String+Helpers.h"
#include "utilities/ZKPLogger.h"

namespace {

base::Mutex gStarterLock;
ZKPNavigationCommand::Starter gStarter;

// Main thread only.
std::vector<std::shared_ptr<ZKPNavigationCommand>>& retained() {
    static std::vector<std::shared_ptr<ZKPNavigationCommand>> commands;
    return commands;
}

// Matches by class through isEqual, not by identity: a held command of the same class already
// counts as this one.
bool isRetained(const ZKPNavigationCommand& command) {
    return std::ranges::any_of(retained(), [&](const auto& held) { return held->isEqual(command); });
}

// The order of the buttons matters: "Yes" is added first and so answers kAlertFirstButtonReturn,
// which answerAlert tests for. Return is bound to "No", so pressing it keeps the user on the page.
std::int64_t runDirtyAlert(const std::string& message, const std::optional<std::string>& informative) {
    auto alert = ui::Alert::make();
    alert->setStyle(ui::AlertStyle::Critical);
    alert->setMessageText(message);
    if (informative) alert->setInformativeText(*informative);
    alert->setKeyEquivalent(alert->addButton(localized("GENERAL.YES", "Yes")), "y");
    alert->setKeyEquivalent(alert->addButton(localized("GENERAL.NO", "No")), "\r");
    return alert->runModal();
}

std::shared_ptr<ZKNMessage> makeMessage(std::int64_t type, const std::shared_ptr<ZKWWindowControllerInterface>& target,
                                        std::shared_ptr<base::Object> object) {
    auto message = ZKNMessage::make(type, std::move(object));
    message->setTargetController(target);
    return message;
}

}  // namespace

// Not symmetric: the other command decides, through its isOfMyClass. With the default rule, an
// OpenZKWNavigationCommand equals a plain ZKPNavigationCommand, but the plain one does not equal
// it.
bool ZKPNavigationCommand::isEqual(const base::Object& other) const {
    if (this == &other) return true;
    const auto* command = dynamic_cast<const ZKPNavigationCommand*>(&other);
    return command && isOfClassOf(*command);
}

std::vector<std::int64_t> ZKPNavigationCommand::navigateAwayMessageTypes() const { return {kViewCanClose}; }

void ZKPNavigationCommand::setStarter(Starter starter) {
    std::lock_guard lock(gStarterLock);
    gStarter = std::move(starter);
}

const std::vector<std::shared_ptr<ZKPNavigationCommand>>& ZKPNavigationCommand::retainedNavigationCommands() {
    return retained();
}

std::shared_ptr<ZKNMessage> ZKPNavigationCommand::sendToTop(const std::shared_ptr<ZKNMessage>& message) {
    return ZKCloudAppDelegateInterface::shared()->parentToChild(message);
}

bool ZKPNavigationCommand::hasFrontCompanyController() {
    return ZKNCompaniesManager::sharedInstance()->frontCompanyController() != nullptr;
}

// The command posts itself as the object, which lets navCommandFinished tell its own end from
// another command's by pointer.
void ZKPNavigationCommand::postCommandFinished() {
    base::NotificationCenter::defaultCenter().post(kNavigationCommandFinishedNotification, shared_from_this());
}

// The block holds a strong reference, so a command that its creator has already let go lives until
// the check has run.
void ZKPNavigationCommand::queueValidation() {
    auto self = shared_from_this();
    base::DispatchQueue::main()->async([self] { self->validateAndSendToWindow(); });
}

void ZKPNavigationCommand::beginNavigation() {
    Starter starter;
    {
        // Copied under the lock and called outside it, so a starter may call setStarter or begin
        // another command without blocking on this lock.
        std::lock_guard lock(gStarterLock);
        starter = gStarter;
    }
    if (starter) {
        starter(shared_from_this());
        return;
    }
    base::NotificationCenter::defaultCenter().post(kNavigationStartedNotification);
    queueValidation();
}

// Asks the types in order and stops at the first one that needs the user. With two types, a yes to
// the first and a dirty page at the second, an accepted discard leads back here and both are asked
// again.
void ZKPNavigationCommand::validateAndSendToWindow() {
    // With no front company there is nobody to ask; the finished notification still goes out, so a
    // deferred command waiting for it can start.
    if (!hasFrontCompanyController()) {
        postCommandFinished();
        return;
    }
    // Skipping the dirty check leaves an empty list, so the loop does nothing and the command is
    // performed at once.
    const auto types = skipDirtyCheck_ ? std::vector<std::int64_t>{} : navigateAwayMessageTypes();
    for (const std::int64_t type : types) {
        auto asked = makeMessage(type, zkwWindowController_, shared_from_this());
        auto reply = sendToTop(asked);
        // No reply at all counts as a refusal, so the user is asked by the generic alert.
        const std::int64_t code = reply ? reply->responseCode() : kResponseNO;
        switch (code) {
        case kResponseYES:
            // Continues the for loop, not just the switch: the next type is asked.
            continue;
        case kResponseNO:
            answerAlert(showDirtyAlertNoSaveGeneric(), false);
            return;
        case kWebViewDirty:
            // The page can only offer its own dialog in the normal state; when it can't save, the
            // application's alert takes its place. The reply is not null here, because a null one
            // was read as kResponseNO.
            if (reply->targetState() == kTargetStateCantSave) {
                answerAlert(showDirtyAlertNoSaveGeneric(), false);
            } else if (reply->targetState() == kTargetStateNormal) {
                showPageDialog(asked, reply);
            }
            return;
        case kInRelogin:
            answerAlert(showDirtyAlertNoSaveGeneric(), true);
            return;
        case kShowingSpinner:
            answerAlert(showDirtyAlertNoSaveBusy(), true);
            return;
        default:
            ZKP_LOG_ERROR(base::format("The message was rejected by one of the controllers reply:(%@).",
                                       reply->description()));
            continue;
        }
    }
    startNavigating();
}

// Closing the question with anything but the first button cancels. "Yes" discards the edits of the
// one window, or of all of them when a relogin or a spinner was reported.
void ZKPNavigationCommand::answerAlert(std::int64_t response, bool discardAll) {
    if (response != ui::kAlertFirstButtonReturn) {
        cancelNavigation();
    } else if (discardAll) {
        discardAllAndContinueNavigation();
    } else {
        discardAndContinueNavigation();
    }
}

void ZKPNavigationCommand::showPageDialog(const std::shared_ptr<ZKNMessage>& asked,
                                          const std::shared_ptr<ZKNMessage>& reply) {
    auto self = shared_from_this();
    if (!isRetained(*this)) {
        retained().push_back(self);
        // Weak, because the command owns the observation: a strong capture would make it keep
        // itself alive.
        std::weak_ptr<ZKPNavigationCommand> weak = self;
        finishedObservation_ = base::NotificationCenter::defaultCenter().addObserver(
            kNavigationCommandFinishedNotification, std::shared_ptr<void>(self),
            [weak](const base::Notification& notification) {
                if (auto command = weak.lock()) command->navCommandFinished(notification);
            });
    }
    std::shared_ptr<ZKNCommandChain> receiver;
    if (auto responding = reply->respondingController()) {
        // Remembered so that the later save or discard goes to the same controller that reported
        // the edits.
        dirtyWindowController_ = responding;
        receiver = responding;
    }
    auto dialog = ZKNMessage::make(kShowDirtyDialog);
    dialog->setTargetController(asked->targetController());
    // The dialog is told where the user is heading: the smart link of an open command, and an
    // empty text for any other command or when no link is set.
    const auto* open = dynamic_cast<const OpenZKWNavigationCommand*>(this);
    dialog->setMessageObject(std::make_shared<ZKNStringObject>(open ? open->zkwSmartLink().value_or("") : ""));
    (void)(receiver ? receiver->parentToChild(dialog) : sendToTop(dialog));  // the page answers by status

    std::weak_ptr<ZKPNavigationCommand> weak = self;
    // Assigning replaces an earlier observation, so a second dialog for the same command does not
    // lead to two answers being handled.
    statusObservation_ = base::NotificationCenter::defaultCenter().addObserver(
        kZKWStatusNotification, nullptr, [weak](const base::Notification& notification) {
            if (auto command = weak.lock()) command->handleZKWStatusUpdate(notification);
        });
}

// The observation names no sender, so other objects are filtered out by type. Case is ignored, and
// a status other than these two leaves the command waiting.
void ZKPNavigationCommand::handleZKWStatusUpdate(const base::Notification& notification) {
    auto request = std::dynamic_pointer_cast<ZKWWebStatusRequest>(notification.senderObject());
    if (!request) return;
    const std::string status = base::asciiLowercased(request->getMessage());
    if (status == "show-dirty-continued") {
        discardAndContinueNavigation();
    } else if (status == "show-dirty-cancelled") {
        cancelNavigation();
    }
}

// Also reached from "No" in an alert. finishedObservation_ is set only where showPageDialog put
// the command in the list, so without such a dialog the list is left alone.
void ZKPNavigationCommand::cancelNavigation() {
    stopObservingStatus();
    // A cancelled command leaves the live list, so that a later equal command is kept alive in its turn.
    if (finishedObservation_) {
        auto self = shared_from_this();  // the list may hold the last reference
        std::erase_if(retained(), [&](const auto& held) { return held.get() == this; });
        finishedObservation_ = {};
    }
}

void ZKPNavigationCommand::saveAndContinueNavigation() {
    stopObservingStatus();
    continueNavigationWithEditMessage(makeMessage(kSaveEditing, zkwWindowController_, nullptr));
}

void ZKPNavigationCommand::discardAndContinueNavigation() {
    stopObservingStatus();
    continueNavigationWithEditMessage(makeMessage(kDiscardEditing, zkwWindowController_, nullptr));
}

// Carries no target controller, since it is not meant for a single window.
void ZKPNavigationCommand::discardAllAndContinueNavigation() {
    stopObservingStatus();
    continueNavigationWithEditMessage(ZKNMessage::make(kDiscardAllEditing));
}

// The controller that reported the edits gets the message if it still exists, otherwise the top of
// the chain does. Discarding everything goes to the top in either case. Only a yes queues the next
// check.
void ZKPNavigationCommand::continueNavigationWithEditMessage(const std::shared_ptr<ZKNMessage>& message) {
    std::shared_ptr<ZKNCommandChain> receiver;
    if (message->msgType() != kDiscardAllEditing) receiver = dirtyWindowController_.lock();
    auto reply = receiver ? receiver->parentToChild(message) : sendToTop(message);
    if (!reply) return;
    if (reply->responseCode() == kResponseYES) {
        queueValidation();
    } else if (reply->responseCode() == kResponseNO) {
        ZKP_LOG_ERROR(base::format("The user Save choice was rejected by one of the controllers reply:(%@).",
                                   reply->description()));
    }
}

// Performs the command. A rejection is logged but the command still counts as finished, so whoever
// waits for the notification is not held up.
void ZKPNavigationCommand::startNavigating() {
    if (!hasFrontCompanyController()) {
        postCommandFinished();
        return;
    }
    auto reply = sendToTop(makeMessage(kNavigationCommand, zkwWindowController_, shared_from_this()));
    const std::int64_t code = reply ? reply->responseCode() : kResponseNO;
    const std::string text = reply ? reply->description() : "(null)";
    if (code == kResponseNO || code == kWebViewDirty) {
        ZKP_LOG_ERROR(base::format(
            "A navigation message (kNavigationCommand) was rejected by one of the controllers. Reply:(%@).", text));
    } else if (code != kResponseYES) {
        ZKP_LOG_ERROR(base::format("The navigation message was rejected by one of the controllers. Reply:(%@).", text));
    }
    postCommandFinished();
    // With a deferred command the navigation as a whole goes on, so its end is left for that
    // command to announce.
    if (!deferredNavCommand_) base::NotificationCenter::defaultCenter().post(kNavigationFinishedNotification);
}

void ZKPNavigationCommand::setDeferredNavCommand(const std::shared_ptr<ZKPNavigationCommand>& command) {
    deferredNavCommand_ = command;
    if (!command || isRetained(*this)) return;
    auto self = shared_from_this();
    retained().push_back(self);
    std::weak_ptr<ZKPNavigationCommand> weak = command;
    // The token is stored in the deferred command, which listens for this one's end. Its callback
    // holds it weakly, again to avoid a command owning itself.
    command->deferredObservation_ = base::NotificationCenter::defaultCenter().addObserver(
        kNavigationCommandFinishedNotification, std::shared_ptr<void>(self),
        [weak](const base::Notification& notification) {
            if (auto deferred = weak.lock()) deferred->beginNavigationDeferred(notification);
        });
}

void ZKPNavigationCommand::beginNavigationDeferred(const base::Notification& notification) {
    (void)notification;
    // Dropping the token first makes this a one-time start: a further finished post does not begin
    // the command again.
    deferredObservation_ = {};
    queueValidation();
}

void ZKPNavigationCommand::navCommandFinished(const base::Notification& notification) {
    if (notification.object.get() != static_cast<const void*>(this)) return;
    auto self = shared_from_this();  // the list may hold the last reference
    std::erase_if(retained(), [&](const auto& held) { return held->isEqual(*this); });
    finishedObservation_ = {};
}

std::int64_t ZKPNavigationCommand::showDirtyAlertNoSaveGeneric() {
    return runDirtyAlert(errorMessageTextGeneric(), errorInformativeTextGeneric());
}

std::int64_t ZKPNavigationCommand::showDirtyAlertNoSaveBusy() {
    return runDirtyAlert(errorMessageTextBusy(), errorInformativeTextBusy());
}

std::string ZKPNavigationCommand::errorMessageTextGeneric() {
    return localized("APP.DIRTYALERT.MESSAGE.GENERIC", "Do you want to leave without saving?");
}

std::string ZKPNavigationCommand::errorMessageTextBusy() {
    return localized("APP.DIRTYALERT.MESSAGE.BUSY", "Do you want to leave without saving?");
}

std::string ZKPNavigationCommand::errorInformativeTextBusy() {
    return localized("APP.DIRTYALERT.INFORMATIVE_MESSAGE.BUSY",
                     "The application is busy, so you can not save changes right now.");
}
