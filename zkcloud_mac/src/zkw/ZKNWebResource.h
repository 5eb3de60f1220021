#pragma once

#include <optional>
#include <string_view>

#include "net/URL.h"
#include "net/URLRequest.h"

// URLs of the HTML pages shipped inside the application. Class operations only.
class ZKNWebResource {
public:
    ZKNWebResource() = delete;
    static constexpr double kTimeoutInterval = 20;

    // The file URL of the bundle's "<fileName>.html" with the query "?client=<app name>&id=<identifier>";
    // none when the bundle has no such page.
    static std::optional<net::URL> localHTMLURLWithFileName(std::string_view fileName, std::string_view identifier);
    // A request for that URL that takes cached data when there is any, with a 20-second time-out.
    static std::optional<net::URLRequest> localHTMLRequestWithFileName(std::string_view fileName, std::string_view identifier);
};
