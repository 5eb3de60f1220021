/*
 * Decides for each resource request of a page whether it may go out, by the scheme of its URL
 * alone. A passing request is returned unchanged; returning none blocks it.
 */
#include "zkw/ZKNWebRemoteResourceBlockingDelegate.h"

#include "base/Format.h"
#include "utilities/ZKPLogger.h"

namespace {
// The bridge dispatcher answers both of its schemes.
constexpr std::string_view kPassingSchemes[] = {"file", "zkapple", "TavrikNative"};
}  // namespace

std::optional<net::URLRequest> ZKNWebRemoteResourceBlockingDelegate::willSendRequest(web::WebView&, const base::Value&,
                                                                                   net::URLRequest request,
                                                                                   const std::shared_ptr<net::URLResponse>&,
                                                                                   web::DataSource&) {
    // The redirect response is not looked at, so a redirected request is judged by its new URL
    // like any other. A request without a URL is blocked too, and logged with an empty one.
    const auto& url = request.url();
    if (url) {
        for (auto scheme : kPassingSchemes) {
            if (url->hasScheme(scheme)) return request;
        }
    }
    ZKP_LOG_ERROR(base::format("Remote resource request blocked! URL='%@'", url ? url->redactedString() : std::string()));
    return std::nullopt;
}
