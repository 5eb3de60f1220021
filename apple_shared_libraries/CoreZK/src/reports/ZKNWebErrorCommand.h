#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "reports/ZKNWebErrorRequest.h"
#include "web/commands/ZKNWebCommand.h"

// The bridge command "error": writes the page's script error to the log at error level and answers
// nothing, so the page's callback for the request is never called.
class ZKNWebErrorCommand : public ZKNWebCommand {
public:
    // The name the logged error carries.
    static constexpr std::string_view kJavaScriptErrorName = "WebViewJavaScriptError";
    // How much of the page's message is logged, in UTF-16 units.
    static constexpr std::size_t kLoggedMessageLength = 1000;

    explicit ZKNWebErrorCommand(std::shared_ptr<ZKNWebErrorRequest> request);
    std::string className() const override { return "ZKNWebErrorCommand"; }

    // Logs the message and answers null.
    std::shared_ptr<ZKNWebResponse> execute() override;
    // One line: "Error executing command in the background: WebViewJavaScriptError: <message>", the message
    // cut and its line breaks and other controls escaped, so that a page cannot forge log lines.
    void handleError(const std::string& message);

private:
    std::shared_ptr<ZKNWebErrorRequest> errorRequest_;
};
