/*
 * Holds the shared instances behind the static accessors of three interfaces. Each holder has its
 * own lock, and its getter gives null until an instance is set.
 */
#include <mutex>

#include "uiNavigation/StatusItemControllerInterface.h"
#include "uiNavigation/ZKPDBManagerInterface.h"
#include "uiNavigation/ZKPDataManagerInterface.h"

namespace {

// One installed instance of an interface.
template <class T>
struct Installed {
    std::mutex lock;
    std::shared_ptr<T> instance;

    std::shared_ptr<T> get() {
        // The caller gets its own reference, so the instance stays alive for it even if another
        // one is set right afterwards.
        std::lock_guard guard(lock);
        return instance;
    }
    void set(std::shared_ptr<T> value) {
        // Declared before the guard and so destroyed after it: the old instance's destructor runs
        // with the lock released and may call get() itself.
        std::shared_ptr<T> dropped;
        std::lock_guard guard(lock);
        dropped = std::exchange(instance, std::move(value));
    }
};

Installed<ZKPDBManagerInterface> gDBManager;
Installed<ZKPDataManagerInterface> gDataManager;
Installed<StatusItemControllerInterface> gMenuBarController;

}  // namespace

std::shared_ptr<ZKPDBManagerInterface> ZKPDBManagerInterface::shared() { return gDBManager.get(); }
void ZKPDBManagerInterface::setShared(std::shared_ptr<ZKPDBManagerInterface> manager) {
    gDBManager.set(std::move(manager));
}

std::shared_ptr<ZKPDataManagerInterface> ZKPDataManagerInterface::shared() { return gDataManager.get(); }
void ZKPDataManagerInterface::setShared(std::shared_ptr<ZKPDataManagerInterface> manager) {
    gDataManager.set(std::move(manager));
}

std::shared_ptr<StatusItemControllerInterface> StatusItemControllerInterface::sharedMenuBarController() {
    return gMenuBarController.get();
}
void StatusItemControllerInterface::setSharedMenuBarController(
    std::shared_ptr<StatusItemControllerInterface> controller) {
    gMenuBarController.set(std::move(controller));
}
