#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Data.h"
#include "net/URLRequest.h"
#include "ui/Rect.h"
#include "ui/Window.h"
#include "ui/WindowDelegate.h"
#include "uiNavigation/ZKNSubWindowControllerInterface.h"

namespace zktest {

// A popup or PDF sub-window of a test. It records the loads and document calls in `calls` ("load URL",
// "document TEXT", "print", "show") and keeps the company controller it was given; `close` and
// `printForFormAction` are gmock methods (make it as testing::NiceMock<FakeSubWindow> unless a test
// expects them). `start` makes it its window's delegate and the key window.
class FakeSubWindow : public ZKNSubWindowControllerInterface,
                      public ui::WindowDelegate,
                      public std::enable_shared_from_this<FakeSubWindow> {
public:
    explicit FakeSubWindow(std::string name = "popup", std::string title = "Popup",
                           ui::Rect frame = {10, 10, 300, 200})
        : name(std::move(name)), window_(ui::Window::make(std::move(title), frame)) {}

    void start() {
        window_->setDelegate(std::static_pointer_cast<ui::WindowDelegate>(shared_from_this()));
        window_->makeKeyAndOrderFront();
    }

    std::shared_ptr<ui::Window> window() const override { return window_; }
    void setCompanyController(const std::shared_ptr<ZKNCompanyController>& controller) override {
        company = controller;
    }
    MOCK_METHOD(void, close, (), (override));
    MOCK_METHOD(void, printForFormAction, (), (override));
    void loadRequest(const net::URLRequest& request) override {
        calls.push_back("load " + request.url()->absoluteString());
    }
    void setPDFDocument(const base::Data& document) override { calls.push_back("document " + document.toString()); }
    void printDocument() override { calls.push_back("print"); }
    void showDocument() override { calls.push_back("show"); }

    std::string name;
    std::shared_ptr<ui::Window> window_;
    std::weak_ptr<ZKNCompanyController> company;
    std::vector<std::string> calls;
};

using NiceSubWindow = testing::NiceMock<FakeSubWindow>;

}  // namespace zktest
