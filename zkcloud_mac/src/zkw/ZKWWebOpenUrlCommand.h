#pragma once

#include <memory>

#include "web/commands/ZKNWebCommand.h"
#include "zkw/ZKWWebOpenUrlRequest.h"

// The bridge command "openUrl": the page's URL opens in the user's default application for it (a web
// page in the browser). Only web and mail addresses are opened, on the main thread; anything else is
// refused and logged. The reply is "success".
class ZKWWebOpenUrlCommand : public ZKNWebCommand {
public:
    explicit ZKWWebOpenUrlCommand(std::shared_ptr<ZKWWebOpenUrlRequest> request);
    std::string className() const override { return "ZKWWebOpenUrlCommand"; }

    std::shared_ptr<ZKNWebResponse> execute() override;
    void openUrl();

    // http, https and mailto.
    static bool isOpenableURL(const std::string& url);

private:
    std::shared_ptr<ZKWWebOpenUrlRequest> openUrlRequest_;
};
