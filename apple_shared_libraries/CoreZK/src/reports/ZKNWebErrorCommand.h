#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "reports/ZKNWebErrorRequest.h"
#include "web/commands/ZKNWebCommand.h"

// A script error the page reported, raised as an exception.
class ZKNWebJavaScriptError : public std::runtime_error {
public:
    static constexpr const char* kName = "WebViewJavaScriptError";
    explicit ZKNWebJavaScriptError(const std::string& reason)
        : std::runtime_error(std::string(kName) + ": " + reason), reason_(reason) {}
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

// The bridge command "error": raises the page's message; the dispatcher logs it and answers nothing.
class ZKNWebErrorCommand : public ZKNWebCommand {
public:
    explicit ZKNWebErrorCommand(std::shared_ptr<ZKNWebErrorRequest> request);
    std::string className() const override { return "ZKNWebErrorCommand"; }

    // Throws ZKNWebJavaScriptError.
    std::shared_ptr<ZKNWebResponse> execute() override;
    [[noreturn]] void handleError(const std::string& message);

private:
    std::shared_ptr<ZKNWebErrorRequest> errorRequest_;
};
