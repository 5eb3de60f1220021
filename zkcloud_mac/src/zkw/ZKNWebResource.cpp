/*
 * Builds file URLs, and requests for them, that open a bundled HTML page and pass it the
 * application's name and an identifier in the query.
 */
#include "zkw/ZKNWebResource.h"

#include "base/Bundle.h"
#include "base/Format.h"
#include "base/PercentEncoding.h"
#include "utilities/ZKPUtilities.h"

namespace {
// Characters outside the unreserved set are escaped: "a&b=c" becomes "a%26b%3Dc".
std::string queryValue(std::string_view text) { return base::percentEncode(text, base::AllowedCharacters::unreserved()); }
}  // namespace

std::optional<net::URL> ZKNWebResource::localHTMLURLWithFileName(std::string_view fileName, std::string_view identifier) {
    // The name must not lead out of the bundle, as a path with ".." could.
    if (!base::Bundle::staysInside(fileName)) return std::nullopt;
    auto path = base::Bundle::main()->pathForResource(fileName, "html");
    if (!path) return std::nullopt;
    // Each query value is escaped whole, so that neither value can add a parameter.
    const std::string query = base::format("?client=%@&id=%@", queryValue(ZKPUtilities::getAppName()), queryValue(identifier));
    // The query is added to the finished URL text; as part of the path its "?" would be escaped.
    return net::URL::parse(net::URL::fileURL(*path).absoluteString() + query);
}

std::optional<net::URLRequest> ZKNWebResource::localHTMLRequestWithFileName(std::string_view fileName, std::string_view identifier) {
    auto url = localHTMLURLWithFileName(fileName, identifier);
    if (!url) return std::nullopt;
    return net::URLRequest(*url, net::URLRequestCachePolicy::ReturnCacheDataElseLoad, kTimeoutInterval);
}
