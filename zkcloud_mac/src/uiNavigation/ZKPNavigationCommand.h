#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/Object.h"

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

// A user action that leaves a page, closes a window, switches company or signs out: it asks the affected
// windows about unsaved edits and is then sent down the controller chain as a message of type 6 to be
// performed. Here only what the company controller reads and how a command begins; beginning goes to the
// installed starter (the unsaved-edit checks and the chain's top), and does nothing without one.
class ZKPNavigationCommand : public base::Object, public std::enable_shared_from_this<ZKPNavigationCommand> {
public:
    using Starter = std::function<void(const std::shared_ptr<ZKPNavigationCommand>&)>;

    std::string className() const override { return "ZKPNavigationCommand"; }

    virtual std::int64_t commandType() const { return kNavCommandGeneric; }
    virtual void beginNavigation();

    // The window the command acts on.
    const std::shared_ptr<ZKWWindowControllerInterface>& zkwWindowController() const { return zkwWindowController_; }
    void setZkwWindowController(std::shared_ptr<ZKWWindowControllerInterface> controller) {
        zkwWindowController_ = std::move(controller);
    }
    bool skipDirtyCheck() const { return skipDirtyCheck_; }
    void setSkipDirtyCheck(bool skip) { skipDirtyCheck_ = skip; }
    bool skipSaveWindowStates() const { return skipSaveWindowStates_; }
    void setSkipSaveWindowStates(bool skip) { skipSaveWindowStates_ = skip; }

    // Installs (or, empty, removes) what beginNavigation hands the command to.
    static void setStarter(Starter starter);

private:
    std::shared_ptr<ZKWWindowControllerInterface> zkwWindowController_;
    bool skipDirtyCheck_ = false;
    bool skipSaveWindowStates_ = false;
};
