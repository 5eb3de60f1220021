/*
 * Carries a step back or forward in one window's history. The direction flag picks the command
 * type, so one class serves both ways.
 */
#pragma once

#include <memory>

#include "uiNavigation/ZKPNavigationCommand.h"

// Goes back (or forward) in one window's history; it asks nothing first.
class BackForwardNavigationCommand : public ZKPNavigationCommand {
public:
    std::string className() const override { return "BackForwardNavigationCommand"; }
    std::int64_t commandType() const override { return back_ ? kNavCommandBack : kNavCommandForward; }
    std::vector<std::int64_t> navigateAwayMessageTypes() const override { return {}; }
    // Equal only to itself, so two separate back commands never count as the same one.
    bool isEqual(const base::Object& other) const override { return this == &other; }

    bool back() const { return back_; }
    void setBack(bool back) { back_ = back; }
    // Weak.
    std::shared_ptr<ZKWWindowControllerInterface> navWindowController() const { return navWindowController_.lock(); }
    void setNavWindowController(const std::shared_ptr<ZKWWindowControllerInterface>& controller) {
        navWindowController_ = controller;
    }

private:
    bool back_ = true;
    // The command does not keep the controller alive; once it is gone, navWindowController() gives
    // null.
    std::weak_ptr<ZKWWindowControllerInterface> navWindowController_;
};
