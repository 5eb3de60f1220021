#pragma once

#include <memory>
#include <optional>

#include "net/URL.h"
#include "web/commands/ZKNWebCommand.h"
#include "zkw/ZKWWebNavigationRequest.h"

// The bridge command "navigate": the page asks for a view in a window of its own; ZKWHandleViewRequest
// opens it, relative to the calling page's folder. The reply is "success".
class ZKWWebNavigationCommand : public ZKNWebCommand {
public:
    explicit ZKWWebNavigationCommand(std::shared_ptr<ZKWWebNavigationRequest> request);
    std::string className() const override { return "ZKWWebNavigationCommand"; }

    std::shared_ptr<ZKNWebResponse> execute() override;

    // Scheme, host, port and path of the URL, the last path component removed ("https://h:8443/app/homepage"
    // gives "https://h:8443/app/"); none without a URL or host.
    static std::optional<net::URL> baseURLOf(const std::optional<net::URL>& sourceURL);

private:
    std::shared_ptr<ZKWWebNavigationRequest> navigationRequest_;
};
