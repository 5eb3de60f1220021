#pragma once

#include <gmock/gmock.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Value.h"
#include "ui/Rect.h"
#include "ui/View.h"
#include "ui/Window.h"
#include "uiNavigation/ZKNMessage.h"
#include "uiNavigation/ZKWWebViewControllerInterface.h"
#include "uiNavigation/ZKWWindowControllerInterface.h"

namespace zktest {

// A company window of a test. It answers "can close" messages with `answer` when one is set (and leaves
// every other message as it came), keeps the company controller it was given and hands out
// `webViewController` (or itself, when it is its own web container); its other operations are gmock
// methods (make it as testing::NiceMock<FakeWindowController> unless a test expects them) that by default
// act as a window controller does: closing closes the window, the saved state and the switch-company
// choice are kept, set-up applies the title and frame. Each message and call goes to `log`, when set, as
// "name.what" ("w1.msg5", "w1.close").
class FakeWindowController : public ZKWWindowControllerInterface,
                             public std::enable_shared_from_this<FakeWindowController> {
public:
    explicit FakeWindowController(std::string name = "window",
                                  std::shared_ptr<ui::Window> window = ui::Window::make("Company", {0, 0, 600, 400}))
        : name(std::move(name)), window_(std::move(window)) {
        ON_CALL(*this, setHideNativeSwitchCompany).WillByDefault([this](bool hide) { hidesSwitch = hide; });
        ON_CALL(*this, doSignOut).WillByDefault([this] { note("doSignOut"); });
        ON_CALL(*this, notifyHydrationSuccessful).WillByDefault([this] { note("hydrated"); });
        ON_CALL(*this, loginSuccessful).WillByDefault([this] { note("loginSuccessful"); });
        ON_CALL(*this, close).WillByDefault([this] {
            note("close");
            closed = true;
            if (window_) window_->close();
        });
    }

    // Becomes its window's delegate, which makes it a company window of the application; shows `content`
    // in the window when given and brings the window to the front when asked.
    void start(const std::shared_ptr<ui::View>& content = nullptr, bool toFront = false) {
        window_->setDelegate(shared_from_this());
        if (content) window_->setContentView(content);
        if (toFront) window_->makeKeyAndOrderFront();
    }

    std::shared_ptr<ZKNMessage> parentToChild(const std::shared_ptr<ZKNMessage>& message) override {
        note("msg" + std::to_string(message->msgType()));
        if (answer && (message->msgType() == kWindowCanClose || message->msgType() == kViewCanClose))
            message->setResponseCode(*answer);
        return message;
    }
    std::shared_ptr<ui::Window> window() const override { return window_; }
    // `webViewController`, else the fake itself when it is its own web container.
    std::shared_ptr<ZKWWebViewControllerInterface> zkwWebViewController() const override {
        if (webViewController) return webViewController;
        return std::dynamic_pointer_cast<ZKWWebViewControllerInterface>(
            std::const_pointer_cast<FakeWindowController>(shared_from_this()));
    }
    void setCompanyController(const std::shared_ptr<ZKNCompanyController>& controller) override {
        company = controller;
    }
    std::shared_ptr<ZKNCompanyController> companyController() const override { return company.lock(); }
    std::string getTrackingFeature() const override { return trackingFeature; }
    void makeNewFavoriteAction() override { ++favoritePopovers; }
    void setRestorableWindowSettings(const base::Dictionary& state) override { restorableSettings = state; }
    void loadMyWindowWithFrame(const ui::Rect& frame, const std::optional<std::string>& title, bool makeKey,
                               bool visible) override {
        note("setUp key=" + std::to_string(makeKey) + " visible=" + std::to_string(visible));
        if (title && !title->empty()) window_->setTitle(*title);
        if (!frame.isEmpty()) window_->setFrame(frame);
    }

    MOCK_METHOD(void, setHideNativeSwitchCompany, (bool hide), (override));
    MOCK_METHOD(void, doSignOut, (), (override));
    MOCK_METHOD(void, notifyHydrationSuccessful, (), (override));
    MOCK_METHOD(void, loginSuccessful, (), (override));
    MOCK_METHOD(void, lockUIForModal, (bool lock), (override));
    MOCK_METHOD(void, restoreWindowContents, (), (override));
    MOCK_METHOD(void, close, (), (override));
    MOCK_METHOD(void, setKeyWindowIsDisallowed, (bool disallowed), (override));

    // Logs "name.what".
    void note(const std::string& what) const {
        if (log) log->push_back(name + "." + what);
    }

    std::string name;
    std::shared_ptr<ui::Window> window_;
    std::optional<std::int64_t> answer;
    std::vector<std::string>* log = nullptr;
    std::shared_ptr<ZKWWebViewControllerInterface> webViewController;
    std::weak_ptr<ZKNCompanyController> company;
    std::string trackingFeature;
    base::Dictionary restorableSettings;
    bool hidesSwitch = false;
    bool closed = false;
    int favoritePopovers = 0;
};

using NiceWindowController = testing::NiceMock<FakeWindowController>;

}  // namespace zktest
