#pragma once

#include <memory>
#include <string_view>

#include "web/commands/ZKNWebCommand.h"
#include "zkw/ZKWStatusNotification.h"
#include "zkw/ZKWWebStatusRequest.h"

// The bridge command "status": posts the page's status message on the main thread and waits until every
// observer has run; the reply is "success".
class ZKWWebStatusCommand : public ZKNWebCommand {
public:
    explicit ZKWWebStatusCommand(std::shared_ptr<ZKWWebStatusRequest> request);
    std::string className() const override { return "ZKWWebStatusCommand"; }

    std::shared_ptr<ZKNWebResponse> execute() override;
    void handleStatus();

private:
    std::shared_ptr<ZKWWebStatusRequest> statusRequest_;
};
