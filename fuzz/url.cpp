// net::URL parse and resolve. The first line is a URL, the second a reference resolved against it. A URL
// that parses (or results from resolving) reads back from its own text with the same parts.

#include <string>

#include "net/URL.h"
#include "support/Fuzz.h"

namespace {

void checkReadsBack(const net::URL& url) {
    auto again = net::URL::parse(url.absoluteString());
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->scheme() == url.scheme());
    FUZZ_CHECK(again->user() == url.user());
    FUZZ_CHECK(again->password() == url.password());
    FUZZ_CHECK(again->host() == url.host());
    FUZZ_CHECK(again->port() == url.port());
    FUZZ_CHECK(again->percentEncodedPath() == url.percentEncodedPath());
    FUZZ_CHECK(again->query() == url.query());
    FUZZ_CHECK(again->fragment() == url.fragment());
}

void exercise(const net::URL& url) {
    checkReadsBack(url);
    (void)url.effectivePort();
    (void)url.path();
    (void)url.pathComponents();
    (void)url.lastPathComponent();
    (void)url.pathExtension();
    (void)url.stringWithoutFragment();
    (void)url.appendingPathComponent("a b/c");
    (void)url.withQuery("q=1");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest = fuzz::text(data, size);
    std::string_view baseText = fuzz::nextLine(rest);
    std::string_view reference = fuzz::nextLine(rest);
    (void)net::URL::percentDecode(baseText);
    (void)net::URL::percentEncode(reference, "/");
    auto base = net::URL::parse(baseText);
    if (base) exercise(*base);
    if (auto ref = net::URL::parse(reference)) exercise(*ref);
    if (base && base->isAbsolute()) {
        if (auto resolved = base->resolve(reference)) exercise(*resolved);
    }
    return 0;
}
