#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/UserDefaults.h"
#include "sidelook/menubar/StatusItemController.h"
#include "sidelook/menubar/StatusItemViewDelegate.h"
#include "sidelook/menubar/StatusItemWindowControllerInterface.h"
#include "sidelook/window/StatusItemWindowController.h"
#include "support/RunLoopPump.h"
#include "ui/Window.h"
#include "zkcloud_mac/uiNavigation/AppDelegateTestSupport.h"

namespace menubartest {

// The companion makes its real drop-down window controller.
inline void installRealDropDown() {
    StatusItemWindowControllerInterface::setMaker([](const std::string& nib) {
        return std::static_pointer_cast<StatusItemWindowControllerInterface>(StatusItemWindowController::make(nib));
    });
}

// Moves the virtual clock on, then runs what the main queue has due.
inline void advance(double seconds) {
    base::Clock::advance(seconds);
    zktest::pumpPending();
}

// The drop-down window: shows at the origin it is given, hides, and counts the toggles.
class FakeDropDown : public StatusItemWindowControllerInterface {
public:
    explicit FakeDropDown(double width = 300, double height = 400)
        : window_(ui::Window::make("Sidelook", {0, 0, width, height})) {}
    std::shared_ptr<ui::Window> window() const override { return window_; }
    void setStatusItemController(const std::weak_ptr<StatusItemController>& c) override { controller = c; }
    bool isWindowShowing() const override { return showing; }
    void toggleDisplay(const std::shared_ptr<void>&, ui::Point origin) override {
        ++toggles;
        if (showing) return hideWindow();
        showing = true;
        window_->setFrameOrigin(origin);
        window_->orderFront();
    }
    void hideWindow() override {
        ++hides;
        showing = false;
        window_->orderOut();
    }
    std::string getLastUpdatedString() const override { return "Just now"; }
    // Presses the status item, as the window controller does.
    void showAlert(const std::shared_ptr<FeedItem>&) override {
        ++alerts;
        if (auto c = controller.lock()) c->statusItemPressed(nullptr);
    }

    std::shared_ptr<ui::Window> window_;
    std::weak_ptr<StatusItemController> controller;
    bool showing = false;
    int toggles = 0;
    int hides = 0;
    int alerts = 0;
};

// The application with one company session (see the delegate's test support) and the companion a test
// makes, with the drop-down window the installed maker gives.
class CompanionTest : public delegatetest::DelegateTest {
protected:
    void TearDown() override {
        if (companion) companion->cleanup();
        companion.reset();
        StatusItemWindowControllerInterface::setMaker({});
        DelegateTest::TearDown();
    }
    // The companion made in the given stored state.
    std::shared_ptr<StatusItemController> makeCompanion(std::int64_t state) {
        base::UserDefaults::standard().setInteger(state, kSidelookAppStateKey);
        companion = StatusItemController::make();
        return companion;
    }

    std::shared_ptr<StatusItemController> companion;
};

// Records the presses a status item view reports.
class PressLog : public StatusItemViewDelegate {
public:
    void statusItemPressed(const std::shared_ptr<void>&) override { calls.push_back("pressed"); }
    void statusItemCancelledPress(const std::shared_ptr<void>&) override { calls.push_back("cancelled"); }
    std::vector<std::string> calls;
};

}  // namespace menubartest
