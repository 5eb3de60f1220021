/*
 * Turns Set-Cookie lines into cookies, decides which requests a cookie belongs to, and writes the
 * Cookie field. A reply's lines go through parse(), which reads the attributes in one pass and
 * settles domain, path and expiry once they have been read, since they may come in any order.
 * matches() relies on what parse() and make() leave behind: a lower-case domain without its
 * leading dot, and a path that starts with "/". The helpers above the class methods hold the host,
 * path and date rules.
 */
#include "net/HTTPCookie.h"

#include <libpsl.h>

#include <algorithm>
#include <charconv>
#include <ctime>

#include "base/Ascii.h"
#include "base/Clock.h"

namespace net {
namespace {

// Strips spaces and tabs only. The result is a view into the caller's text and lives no longer
// than that text.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool isIPAddress(std::string_view host) {
    if (host.find(':') != std::string_view::npos) return true;
    return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) { return base::isAsciiDigit(c) || c == '.'; });
}


// The public suffix list: the system's file when it is newer than the library's own copy.
const psl_ctx_t* publicSuffixes() {
    // Loaded once, on first use. The pointer stays null if neither list is available, and
    // isPublicSuffix() then falls back to counting labels.
    static const psl_ctx_t* list = [] {
        const psl_ctx_t* latest = psl_latest(nullptr);
        return latest ? latest : psl_builtin();
    }();
    return list;
}

// A suffix under which anyone may register names ("org", "co.uk", "github.io"). Without the list a
// name of one label counts as one.
bool isPublicSuffix(const std::string& domain) {
    if (const psl_ctx_t* list = publicSuffixes()) return psl_is_public_suffix(list, domain.c_str()) != 0;
    return domain.find('.') == std::string::npos;
}

// RFC 6265 section 5.1.4 default-path.
std::string defaultPath(const URL& url) {
    // Cuts at the last slash: "/a/b/c" gives "/a/b", "/a/b/" gives "/a/b", and "/a" gives "/".
    std::string path = url.percentEncodedPath();
    if (path.empty() || path[0] != '/') return "/";
    auto slash = path.rfind('/');
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The cookie path must end at a segment border: "/docs" covers "/docs" and "/docs/x" but not
// "/docsearch". The index below stays in range, because a prefix that differs from the whole is
// shorter than it.
bool pathMatches(std::string_view requestPath, std::string_view cookiePath) {
    if (requestPath == cookiePath) return true;
    if (!requestPath.starts_with(cookiePath)) return false;
    return cookiePath.ends_with('/') || requestPath[cookiePath.size()] == '/';
}

// The colon (0x3A) lies between two of these ranges and is no delimiter, so a time such as
// "08:49:37" stays one token in parseDate().
bool isDelimiter(char c) {
    auto u = static_cast<unsigned char>(c);
    return u == 0x09 || (u >= 0x20 && u <= 0x2F) || (u >= 0x3B && u <= 0x40) || (u >= 0x5B && u <= 0x60) ||
           (u >= 0x7B && u <= 0x7E);
}

}  // namespace

bool HTTPCookie::sameIdentity(const HTTPCookie& other) const {
    return name_ == other.name_ && domain_ == other.domain_ && path_ == other.path_;
}

bool HTTPCookie::matches(const URL& url) const {
    auto host = url.host();
    if (!host) return false;
    std::string h = base::asciiLowercased(*host);
    if (hostOnly_ ? h != domain_ : !domainMatches(h, domain_)) return false;
    std::string_view path = url.percentEncodedPath();
    if (path.empty()) path = "/";
    if (!pathMatches(path, path_)) return false;
    if (secure_ && !url.hasScheme("https")) return false;
    return true;
}

bool HTTPCookie::domainMatches(std::string_view host, std::string_view domain) {
    if (host == domain) return true;
    if (isIPAddress(host)) return false;
    // The dot in front of the suffix keeps "notexample.com" from matching "example.com".
    return host.size() > domain.size() && host.ends_with(domain) && host[host.size() - domain.size() - 1] == '.';
}

std::optional<HTTPCookie> HTTPCookie::make(const Properties& p) {
    if (p.name.empty() || p.domain.empty()) return std::nullopt;
    HTTPCookie c;
    c.name_ = p.name;
    c.value_ = p.value;
    // The leading dot carries the choice: ".example.com" becomes a domain cookie stored as
    // "example.com", while "example.com" stays with that host.
    c.hostOnly_ = p.domain[0] != '.';
    c.domain_ = base::asciiLowercased(c.hostOnly_ ? p.domain : p.domain.substr(1));
    c.path_ = p.path.empty() || p.path[0] != '/' ? "/" : p.path;
    c.expires_ = p.expires;
    c.secure_ = p.secure;
    c.httpOnly_ = p.httpOnly;
    c.sameSite_ = p.sameSite;
    c.created_ = base::Clock::now();
    return c;
}

std::optional<HTTPCookie> HTTPCookie::parse(std::string_view text, const URL& url, base::Date now) {
    auto host = url.host();
    if (!host || host->empty()) return std::nullopt;
    // Without a semicolon find() gives npos, and the whole text is the name and value pair.
    std::string_view pair = text.substr(0, text.find(';'));
    auto eq = pair.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    HTTPCookie c;
    c.name_ = std::string(trim(pair.substr(0, eq)));
    c.value_ = std::string(trim(pair.substr(eq + 1)));
    if (c.name_.empty()) return std::nullopt;
    c.created_ = now;

    std::optional<base::Date> expires, maxAge;
    std::string domainAttr;
    std::optional<std::string> pathAttr;
    std::size_t pos = text.find(';');
    // pos stands on the semicolon before the attribute being read. Unknown attributes are skipped,
    // and of a repeated Expires or Max-Age the last readable one counts.
    while (pos != std::string_view::npos) {
        std::size_t next = text.find(';', pos + 1);
        std::string_view av = text.substr(pos + 1, next == std::string_view::npos ? std::string_view::npos : next - pos - 1);
        pos = next;
        auto aeq = av.find('=');
        std::string key = base::asciiLowercased(trim(av.substr(0, aeq)));
        std::string_view val = aeq == std::string_view::npos ? std::string_view() : trim(av.substr(aeq + 1));
        if (key == "expires") {
            if (auto d = parseDate(val)) expires = d;
        } else if (key == "max-age") {
            // Accepts a minus sign or a digit first, then insists that the number fills the whole
            // value. "10x" and numbers too large for 64 bits leave maxAge as it was.
            if (val.empty() || !(base::isAsciiDigit(val[0]) || val[0] == '-')) continue;
            std::int64_t seconds = 0;
            auto [p, ec] = std::from_chars(val.data(), val.data() + val.size(), seconds);
            if (ec != std::errc() || p != val.data() + val.size()) continue;
            // Zero or less means expired already: distantPast() makes isExpired() true for any
            // ordinary date.
            maxAge = seconds <= 0 ? base::Date::distantPast() : now.addingTimeInterval(static_cast<double>(seconds));
        } else if (key == "domain") {
            std::string_view d = val;
            if (d.starts_with('.')) d.remove_prefix(1);
            if (!d.empty()) domainAttr = base::asciiLowercased(d);
        } else if (key == "path") {
            if (!val.empty() && val[0] == '/') pathAttr = std::string(val);
            else pathAttr.reset();
        } else if (key == "secure") {
            c.secure_ = true;
        } else if (key == "httponly") {
            c.httpOnly_ = true;
        } else if (key == "samesite") {
            c.sameSite_ = std::string(val);
        }
    }
    // Max-Age wins over Expires whichever came first. With neither, the cookie lasts for the
    // session.
    c.expires_ = maxAge ? maxAge : expires;
    std::string h = base::asciiLowercased(*host);
    // RFC 6265 section 5.3 step 5: a cookie for a public suffix is refused, unless the host is that
    // suffix itself (it then stays with the host).
    if (!domainAttr.empty() && !isIPAddress(h) && isPublicSuffix(domainAttr)) {
        if (domainAttr != h) return std::nullopt;
        // With the attribute dropped, the branch below makes the cookie host-only.
        domainAttr.clear();
    }
    if (!domainAttr.empty()) {
        // A host may name itself or a parent domain: "a.example.com" can set "example.com", but
        // not "b.example.com".
        if (!domainMatches(h, domainAttr)) return std::nullopt;
        c.hostOnly_ = false;
        c.domain_ = domainAttr;
    } else {
        c.hostOnly_ = true;
        c.domain_ = h;
    }
    c.path_ = pathAttr ? *pathAttr : defaultPath(url);
    return c;
}

std::vector<HTTPCookie> HTTPCookie::cookiesWithResponseHeaderFields(const HTTPHeaders& headers, const URL& url) {
    std::vector<HTTPCookie> out;
    // Read once, so that cookies from one reply share their creation date and Max-Age base.
    base::Date now = base::Clock::now();
    for (const auto& line : headers.values("Set-Cookie"))
        if (auto c = parse(line, url, now)) out.push_back(std::move(*c));
    return out;
}

HTTPHeaders HTTPCookie::requestHeaderFields(const std::vector<HTTPCookie>& cookies) {
    HTTPHeaders out;
    if (cookies.empty()) return out;
    std::string text;
    for (const auto& c : cookies) {
        if (!text.empty()) text += "; ";
        text += c.name_ + "=" + c.value_;
    }
    out.set("Cookie", std::move(text));
    return out;
}

// Reads the date token by token; each token fills the first field still open that it fits. "Sun,
// 06 Nov 1994 08:49:37 GMT" gives day 6, month 11, year 1994 and the time, while "Sun" and "GMT"
// fit nothing and are passed over.
std::optional<base::Date> HTTPCookie::parseDate(std::string_view text) {
    static constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                   "jul", "aug", "sep", "oct", "nov", "dec"};
    std::optional<int> hour, minute, second, day, month, year;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isDelimiter(text[i])) ++i;
        std::size_t start = i;
        while (i < text.size() && !isDelimiter(text[i])) ++i;
        std::string_view token = text.substr(start, i - start);
        if (token.empty()) continue;
        // Reads up to maxDigits digits and moves p past them. Callers then check that no further
        // digit follows, which keeps "1994" from being taken as day 19.
        auto digitsAt = [&](std::string_view t, std::size_t& p, int minDigits, int maxDigits, int& value) {
            int n = 0;
            value = 0;
            while (p < t.size() && base::isAsciiDigit(t[p]) && n < maxDigits) {
                value = value * 10 + (t[p] - '0');
                ++p;
                ++n;
            }
            return n >= minDigits;
        };
        // The time must be tried before the day: "08:49:37" begins with two digits and a
        // non-digit, so the day test would accept it as 8.
        if (!hour) {
            std::size_t p = 0;
            int h, m, s;
            if (digitsAt(token, p, 1, 2, h) && p < token.size() && token[p] == ':' && digitsAt(token, ++p, 1, 2, m) &&
                p < token.size() && token[p] == ':' && digitsAt(token, ++p, 1, 2, s) &&
                (p == token.size() || !base::isAsciiDigit(token[p]))) {
                hour = h; minute = m; second = s;
                continue;
            }
        }
        if (!day) {
            std::size_t p = 0;
            int d;
            if (digitsAt(token, p, 1, 2, d) && (p == token.size() || !base::isAsciiDigit(token[p]))) {
                day = d;
                continue;
            }
        }
        if (!month && token.size() >= 3) {
            std::string m = base::asciiLowercased(token.substr(0, 3));
            auto it = std::find(std::begin(kMonths), std::end(kMonths), m);
            if (it != std::end(kMonths)) {
                month = static_cast<int>(it - std::begin(kMonths)) + 1;
                continue;
            }
        }
        if (!year) {
            std::size_t p = 0;
            int y;
            if (digitsAt(token, p, 2, 4, y) && (p == token.size() || !base::isAsciiDigit(token[p]))) {
                year = y;
                continue;
            }
        }
    }
    if (!hour || !day || !month || !year) return std::nullopt;
    int y = *year;
    // Two-digit years are split at 70: 94 becomes 1994 and 26 becomes 2026. Other values stay as
    // written, and those below 1601 are refused next.
    if (y >= 70 && y <= 99) y += 1900;
    else if (y >= 0 && y <= 69) y += 2000;
    if (*day < 1 || *day > 31 || y < 1601 || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = *month - 1;
    tm.tm_mday = *day;
    tm.tm_hour = *hour;
    tm.tm_min = *minute;
    tm.tm_sec = *second;
    // timegm() reads the fields as UTC, whatever the local time zone; a zone name in the text has
    // no effect.
    return base::Date(static_cast<double>(timegm(&tm)));
}

}  // namespace net
