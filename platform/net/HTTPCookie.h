#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "net/HTTPHeaders.h"
#include "net/URL.h"

namespace net {

// One cookie (RFC 6265 storage model). A cookie without an expiry date lives for the session.
class HTTPCookie {
public:
    HTTPCookie() = default;

    const std::string& name() const { return name_; }
    const std::string& value() const { return value_; }
    // Lower case, without a leading dot.
    const std::string& domain() const { return domain_; }
    // Only the exact host (no Domain attribute was given).
    bool isHostOnly() const { return hostOnly_; }
    const std::string& path() const { return path_; }
    const std::optional<base::Date>& expiresDate() const { return expires_; }
    bool isSessionOnly() const { return !expires_.has_value(); }
    bool isSecure() const { return secure_; }
    bool isHTTPOnly() const { return httpOnly_; }
    const std::optional<std::string>& sameSitePolicy() const { return sameSite_; }
    base::Date creationDate() const { return created_; }

    bool isExpired(base::Date now) const { return expires_ && *expires_ <= now; }
    // Name, domain and path: a cookie with the same three replaces this one.
    bool sameIdentity(const HTTPCookie& other) const;
    // Domain, path and secure rules of RFC 6265 section 5.4 for a request to url.
    bool matches(const URL& url) const;

    // Builder for cookies made by code rather than read from a reply.
    struct Properties {
        std::string name;
        std::string value;
        std::string domain;  // a leading "." makes it a domain cookie
        std::string path = "/";
        std::optional<base::Date> expires;
        bool secure = false;
        bool httpOnly = false;
        std::optional<std::string> sameSite;
    };
    [[nodiscard]] static std::optional<HTTPCookie> make(const Properties& properties);

    // One Set-Cookie value for a reply from url (RFC 6265 section 5.2, 5.3); absent when it must be
    // ignored (no name, a Domain the host does not match). `now` dates Max-Age and creation.
    [[nodiscard]] static std::optional<HTTPCookie> parse(std::string_view setCookie, const URL& url, base::Date now);
    // Every Set-Cookie field of a reply.
    static std::vector<HTTPCookie> cookiesWithResponseHeaderFields(const HTTPHeaders& headers, const URL& url);
    // {"Cookie": "a=1; b=2"}, empty for no cookies.
    static HTTPHeaders requestHeaderFields(const std::vector<HTTPCookie>& cookies);
    // RFC 6265 section 5.1.1 cookie date.
    [[nodiscard]] static std::optional<base::Date> parseDate(std::string_view text);
    // The cookie rules' domain match of lower-case names: the host is the domain or ends in "." and the
    // domain; an IP address matches only itself.
    static bool domainMatches(std::string_view host, std::string_view domain);

    bool operator==(const HTTPCookie& other) const = default;

private:
    friend class CookieStorage;

    std::string name_;
    std::string value_;
    std::string domain_;
    bool hostOnly_ = true;
    std::string path_ = "/";
    std::optional<base::Date> expires_;
    bool secure_ = false;
    bool httpOnly_ = false;
    std::optional<std::string> sameSite_;
    base::Date created_;
};

}  // namespace net
