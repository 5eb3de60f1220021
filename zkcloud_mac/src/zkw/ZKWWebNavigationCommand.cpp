/*
 * Turns a page's navigation request into a call of ZKWHandleViewRequest: the address of the
 * calling page is cut down to its folder, and the type, id, content id and query parameters go
 * along with it.
 */
#include "zkw/ZKWWebNavigationCommand.h"

#include "web/server/ZKNWebServerConstants.h"
#include "zkw/ZKWHandleViewRequest.h"

// The base takes a copy of the pointer before the member moves it away; bases are initialized
// first.
ZKWWebNavigationCommand::ZKWWebNavigationCommand(std::shared_ptr<ZKWWebNavigationRequest> request)
    : ZKNWebCommand(request), navigationRequest_(std::move(request)) {}

std::optional<net::URL> ZKWWebNavigationCommand::baseURLOf(const std::optional<net::URL>& sourceURL) {
    if (!sourceURL || !sourceURL->host()) return std::nullopt;
    std::string host = *sourceURL->host();
    // Without brackets the colons of "::1" would run into the one before the port.
    if (host.find(':') != std::string::npos) host = "[" + host + "]";  // an IPv6 literal
    std::string text = sourceURL->scheme() + "://" + host;
    if (sourceURL->port()) text += ":" + std::to_string(*sourceURL->port());
    // The folder of the page: everything up to the last "/" before the last path component.
    std::string path = sourceURL->percentEncodedPath();
    // A closing slash is not a component of its own: "/app/home/" gives "/app/". The root "/"
    // stays, and an empty path becomes "/".
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    const std::size_t slash = path.rfind('/');
    path = slash == std::string::npos ? std::string("/") : path.substr(0, slash + 1);
    return net::URL::parse(text + path);
}

std::shared_ptr<ZKNWebResponse> ZKWWebNavigationCommand::execute() {
    auto response = ZKNWebCommand::execute();
    if (navigationRequest_) {
        // A content id that is not text is passed on as none.
        const base::Value& contentId = info().get("contentId");
        ZKWHandleViewRequest().navigate(baseURLOf(navigationRequest_->sourceURL()), navigationRequest_->getType(),
                                        navigationRequest_->getId().value_or(""),
                                        contentId.isString() ? std::optional(contentId.stringValue()) : std::nullopt,
                                        navigationRequest_->getQueryStringParameters());
    }
    response->setStatus(std::string(ZKNWebServerConstants::ajaxSuccessCallback));
    response->setData(std::string(ZKNWebServerConstants::ajaxSuccessCallback));
    return response;
}
