// Set-Cookie parsing into the cookie store. The first line is the URL of the reply (a fixed one when it
// does not parse); every later line is one Set-Cookie field. Each stored cookie's domain is the reply's
// host or a domain the host lies in, and no public suffix (".org", "co.uk") unless the host is that
// suffix itself.

#include <string>

#if ZK_FUZZ_HAVE_PSL
#include <libpsl.h>
#endif

#include "base/Date.h"
#include "net/CookieStorage.h"
#include "net/HTTPCookie.h"
#include "net/HTTPHeaders.h"
#include "net/URL.h"
#include "support/Fuzz.h"

namespace {

bool domainMatches(const std::string& host, const std::string& domain) {
    if (host.size() == domain.size()) return host == domain;
    return host.size() > domain.size() && host.ends_with(domain) && host[host.size() - domain.size() - 1] == '.';
}

bool isPublicSuffix(const std::string& domain) {
#if ZK_FUZZ_HAVE_PSL
    static const psl_ctx_t* list = [] {
        const psl_ctx_t* latest = psl_latest(nullptr);
        return latest ? latest : psl_builtin();
    }();
    return list && psl_is_public_suffix(list, domain.c_str()) != 0;
#else
    (void)domain;
    return false;
#endif
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest = fuzz::text(data, size);
    auto url = net::URL::parse(fuzz::nextLine(rest));
    if (!url || !url->host() || url->host()->empty()) url = net::URL::parse("https://www.example.co.uk/a/b/c");
    net::HTTPHeaders headers;
    while (!rest.empty()) {
        std::string_view line = fuzz::nextLine(rest);
        headers.append("Set-Cookie", std::string(line));
        (void)net::HTTPCookie::parseDate(line);
    }
    net::CookieStorage store(std::nullopt);
    (void)store.storeCookiesFromResponse(headers, *url);
    std::string host = lower(*url->host());
    for (const auto& cookie : store.cookies()) {
        FUZZ_CHECK(domainMatches(host, cookie.domain()));
        FUZZ_CHECK(cookie.domain() == host || !isPublicSuffix(cookie.domain()));
    }
    for (std::string_view other : {"", "/", "../x/", "//example.co.uk/", "//co.uk/"}) {
        auto target = url->resolve(other);
        if (!target) continue;
        (void)net::HTTPCookie::requestHeaderFields(store.cookiesForURL(*target));
    }
    return 0;
}
