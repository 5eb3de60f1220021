#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "base/Object.h"
#include "base/ObserverToken.h"

namespace base {
struct Notification;
}
class ZKNCommandChain;
class ZKNMessage;
class ZKWWindowControllerInterface;

// Command types.
enum : std::int64_t {
    kNavCommandGeneric = 0,
    kNavCommandCloseWindow = 1,
    kNavCommandQuit = 2,
    kNavCommandSignOut = 3,
    kNavCommandOpenZKW = 4,
    kNavCommandBack = 5,
    kNavCommandForward = 6,
    kNavCommandOpenPreferences = 7,
    kNavCommandSwitchCompany = 8,
    kNavCommandTransformToSidelook = 9,
    kNavCommandSwitchVOContext = 10,
};

inline constexpr std::string_view kNavigationStartedNotification = "NAVIGATION_STARTED_NOTIFICATION";
// Object: the command.
inline constexpr std::string_view kNavigationCommandFinishedNotification = "NAVIGATION_COMMAND_FINISHED_NOTIFICATION";
inline constexpr std::string_view kNavigationFinishedNotification = "NAVIGATION_FINISHED_NOTIFICATION";

// A user action that leaves a page, closes a window, switches company or signs out. It first asks the
// affected windows, down the controller chain, whether their pages may be left (asking the user or letting
// the page show its own dialog when there are unsaved edits), then sends itself down the chain as a message
// of type 6 to be performed. Begun from any thread; everything after runs on the main thread.
class ZKPNavigationCommand : public base::Object, public std::enable_shared_from_this<ZKPNavigationCommand> {
public:
    using Starter = std::function<void(const std::shared_ptr<ZKPNavigationCommand>&)>;

    std::string className() const override { return "ZKPNavigationCommand"; }
    // Same object, or this command is of the other's class (or a subclass of it).
    bool isEqual(const base::Object& other) const override;

    virtual std::int64_t commandType() const { return kNavCommandGeneric; }
    // The dirty-check message types asked before the command is performed.
    virtual std::vector<std::int64_t> navigateAwayMessageTypes() const;

    virtual void beginNavigation();
    virtual void validateAndSendToWindow();
    void startNavigating();

    // A command begun (without the started notification) once this one has finished.
    void setDeferredNavCommand(const std::shared_ptr<ZKPNavigationCommand>& command);
    const std::shared_ptr<ZKPNavigationCommand>& deferredNavCommand() const { return deferredNavCommand_; }
    void beginNavigationDeferred(const base::Notification& notification);

    // Edit choices.
    void cancelNavigation();
    void saveAndContinueNavigation();
    void discardAndContinueNavigation();
    void discardAllAndContinueNavigation();
    void continueNavigationWithEditMessage(const std::shared_ptr<ZKNMessage>& message);

    // Modal alerts; they answer 1000 for the first button, 1001 for the second.
    std::int64_t showDirtyAlertNoSaveGeneric();
    std::int64_t showDirtyAlertNoSaveBusy();
    static std::string errorMessageTextGeneric();
    static std::optional<std::string> errorInformativeTextGeneric() { return std::nullopt; }
    static std::string errorMessageTextBusy();
    static std::string errorInformativeTextBusy();

    void handleZKWStatusUpdate(const base::Notification& notification);
    void navCommandFinished(const base::Notification& notification);

    // ---- Fields
    const std::optional<std::string>& userAuthId() const { return userAuthId_; }
    const std::optional<std::string>& realmId() const { return realmId_; }
    std::shared_ptr<ZKNCommandChain> dirtyWindowController() const { return dirtyWindowController_.lock(); }
    void setDirtyWindowController(const std::shared_ptr<ZKNCommandChain>& controller) {
        dirtyWindowController_ = controller;
    }
    const std::optional<std::string>& entityId() const { return entityId_; }
    const std::optional<std::string>& customerId() const { return customerId_; }
    void setCustomerId(std::optional<std::string> id) { customerId_ = std::move(id); }
    const std::shared_ptr<base::Object>& customer() const { return customer_; }
    void setCustomer(std::shared_ptr<base::Object> customer) { customer_ = std::move(customer); }
    // The window the command acts on.
    const std::shared_ptr<ZKWWindowControllerInterface>& zkwWindowController() const { return zkwWindowController_; }
    void setZkwWindowController(std::shared_ptr<ZKWWindowControllerInterface> controller) {
        zkwWindowController_ = std::move(controller);
    }
    bool skipDirtyCheck() const { return skipDirtyCheck_; }
    void setSkipDirtyCheck(bool skip) { skipDirtyCheck_ = skip; }
    bool skipSaveWindowStates() const { return skipSaveWindowStates_; }
    void setSkipSaveWindowStates(bool skip) { skipSaveWindowStates_ = skip; }

    // The commands kept alive while a page shows its unsaved-changes dialog. Main thread.
    static const std::vector<std::shared_ptr<ZKPNavigationCommand>>& retainedNavigationCommands();

    // Installs (or, empty, removes) a replacement for the whole of beginNavigation; for tests of the
    // performers.
    static void setStarter(Starter starter);

protected:
    // Whether `candidate` is of this command's class or a subclass of it. Every command is one of the base
    // class; of another class, only a command of exactly that class, unless the class answers for itself
    // (as one with subclasses must).
    virtual bool isOfMyClass(const ZKPNavigationCommand& candidate) const {
        return typeid(*this) == typeid(ZKPNavigationCommand) || typeid(candidate) == typeid(*this);
    }
    bool isOfClassOf(const ZKPNavigationCommand& other) const { return other.isOfMyClass(*this); }
    // Sends a message to the top of the chain (the application delegate).
    static std::shared_ptr<ZKNMessage> sendToTop(const std::shared_ptr<ZKNMessage>& message);
    static bool hasFrontCompanyController();
    void postCommandFinished();
    void queueValidation();
    void stopObservingStatus() { statusObservation_ = {}; }

private:
    void showPageDialog(const std::shared_ptr<ZKNMessage>& asked, const std::shared_ptr<ZKNMessage>& reply);
    // Handles a generic or busy alert answer: `discardAll` picks what "Yes" does.
    void answerAlert(std::int64_t response, bool discardAll);

    std::optional<std::string> userAuthId_;
    std::optional<std::string> realmId_;
    std::weak_ptr<ZKNCommandChain> dirtyWindowController_;
    std::optional<std::string> entityId_;
    std::optional<std::string> customerId_;
    std::shared_ptr<base::Object> customer_;
    std::shared_ptr<ZKPNavigationCommand> deferredNavCommand_;
    std::shared_ptr<ZKWWindowControllerInterface> zkwWindowController_;
    bool skipDirtyCheck_ = false;
    bool skipSaveWindowStates_ = false;

    base::ObserverToken statusObservation_;
    base::ObserverToken finishedObservation_;
    base::ObserverToken deferredObservation_;
};
