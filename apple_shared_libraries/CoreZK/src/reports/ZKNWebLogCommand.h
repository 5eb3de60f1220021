#pragma once

#include <memory>

#include "reports/ZKNWebLogRequest.h"
#include "web/commands/ZKNWebCommand.h"

// The bridge command "log": takes the page's message and answers success.
class ZKNWebLogCommand : public ZKNWebCommand {
public:
    explicit ZKNWebLogCommand(std::shared_ptr<ZKNWebLogRequest> request);
    std::string className() const override { return "ZKNWebLogCommand"; }

    std::shared_ptr<ZKNWebResponse> execute() override;
    // Keeps nothing.
    void log(const std::string& message) { (void)message; }

private:
    std::shared_ptr<ZKNWebLogRequest> logRequest_;
};
