#pragma once

#include <memory>

class ZKPUserCompanyContext;

// What the company controller and the base view controller need of the menu-bar companion's controller;
// the status-item controller derives from it and registers itself when it is made.
class StatusItemControllerInterface {
public:
    virtual ~StatusItemControllerInterface() = default;

    // Empties the feed, stops its refresh and forgets the user-company context.
    virtual void didLogOut() = 0;
    // YES while a status item exists.
    virtual bool isShowingStatusItem() const { return false; }
    // Unregisters it as the shared controller.
    virtual void cleanup() {}
    // The context of the company the companion works for (held weakly); none by default.
    virtual std::shared_ptr<ZKPUserCompanyContext> userCompanyContext() const { return nullptr; }

    // The registered controller; null when none was made.
    static std::shared_ptr<StatusItemControllerInterface> sharedMenuBarController();
    static void setSharedMenuBarController(std::shared_ptr<StatusItemControllerInterface> controller);
};
