#pragma once

#include <gmock/gmock.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "ui/Rect.h"
#include "ui/Window.h"
#include "uiNavigation/ZKNMessage.h"
#include "uiNavigation/ZKWWebViewControllerInterface.h"
#include "uiNavigation/ZKWWindowControllerInterface.h"

namespace zktest {

// A company window of a test. It answers "can close" messages with `answer` when one is set (and leaves
// every other message as it came), shows `onMessage` each message first, keeps the company controller it
// was given and hands out `webViewController`; its other operations are gmock methods (make it as
// testing::NiceMock<FakeWindowController> unless a test expects them).
class FakeWindowController : public ZKWWindowControllerInterface {
public:
    explicit FakeWindowController(std::string name = "window",
                                  std::shared_ptr<ui::Window> window = ui::Window::make("Company", {0, 0, 600, 400}))
        : name(std::move(name)), window_(std::move(window)) {}

    std::shared_ptr<ZKNMessage> parentToChild(const std::shared_ptr<ZKNMessage>& message) override {
        if (onMessage) onMessage(*message);
        if (answer && (message->msgType() == kWindowCanClose || message->msgType() == kViewCanClose))
            message->setResponseCode(*answer);
        return message;
    }
    std::shared_ptr<ui::Window> window() const override { return window_; }
    std::shared_ptr<ZKWWebViewControllerInterface> zkwWebViewController() const override { return webViewController; }
    void setCompanyController(const std::shared_ptr<ZKNCompanyController>& controller) override {
        company = controller;
    }
    std::shared_ptr<ZKNCompanyController> companyController() const override { return company.lock(); }
    std::string getTrackingFeature() const override { return trackingFeature; }

    MOCK_METHOD(void, setHideNativeSwitchCompany, (bool hide), (override));
    MOCK_METHOD(void, doSignOut, (), (override));
    MOCK_METHOD(void, notifyHydrationSuccessful, (), (override));
    MOCK_METHOD(void, loginSuccessful, (), (override));
    MOCK_METHOD(void, lockUIForModal, (bool lock), (override));
    MOCK_METHOD(void, restoreWindowContents, (), (override));
    MOCK_METHOD(void, close, (), (override));
    MOCK_METHOD(void, setKeyWindowIsDisallowed, (bool disallowed), (override));

    std::string name;
    std::shared_ptr<ui::Window> window_;
    std::optional<std::int64_t> answer;
    std::function<void(ZKNMessage&)> onMessage;
    std::shared_ptr<ZKWWebViewControllerInterface> webViewController;
    std::weak_ptr<ZKNCompanyController> company;
    std::string trackingFeature;
};

using NiceWindowController = testing::NiceMock<FakeWindowController>;

}  // namespace zktest
