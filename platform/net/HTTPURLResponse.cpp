/*
 * Derives the facts of a reply from its header fields: MIME type, charset, expected length, a file
 * name for saving, and whether it redirects. The constructor works out the first three once and
 * passes them to URLResponse, while the file name and the redirect test read headers_ when asked.
 * Missing or malformed fields give nullopt or -1 rather than an error, so a reply can be built
 * from whatever the server sent.
 */
#include "net/HTTPURLResponse.h"

#include <algorithm>
#include <charconv>

#include "base/Ascii.h"
#include "base/Files.h"

namespace net {
namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && base::isAsciiSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && base::isAsciiSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::string unquote(std::string_view s) {
    // Takes off one pair of surrounding quotes and leaves the inside untouched. The size check
    // keeps a lone quote from being counted as both ends.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return std::string(s);
}

// The value of parameter `name` in "type; a=b; c=d".
std::optional<std::string> parameter(std::string_view header, std::string_view name) {
    // Starts at the first semicolon, so the leading type itself is never taken for a parameter.
    // The first item of the right name wins: "text/html; charset=utf-8" gives "utf-8" for
    // "charset".
    std::size_t pos = header.find(';');
    while (pos != std::string_view::npos) {
        std::size_t next = header.find(';', pos + 1);
        std::string_view item = header.substr(pos + 1, next == std::string_view::npos ? std::string_view::npos : next - pos - 1);
        auto eq = item.find('=');
        if (eq != std::string_view::npos && HTTPHeaders::equalNames(trimmed(item.substr(0, eq)), name))
            return unquote(trimmed(item.substr(eq + 1)));
        pos = next;
    }
    return std::nullopt;
}

// A field's value as HTTPHeaders::value() gives it: a view of its only occurrence, else of the occurrences
// joined in `joined`.
std::optional<std::string_view> fieldValue(const HTTPHeaders& headers, std::string_view name, std::string& joined) {
    // Avoids copying in the usual case of a single occurrence. The returned view points either
    // into headers or into joined, so both must outlive it; the callers below keep joined as a
    // local and return copies or numbers.
    const HTTPHeaders::Field* only = nullptr;
    for (const auto& field : headers.fields()) {
        if (!HTTPHeaders::equalNames(field.first, name)) continue;
        if (only) {
            joined = *headers.value(name);
            return std::string_view(joined);
        }
        only = &field;
    }
    if (!only) return std::nullopt;
    return std::string_view(only->second);
}

std::optional<std::string> mimeTypeOf(const HTTPHeaders& headers) {
    std::string joined;
    auto type = fieldValue(headers, "Content-Type", joined);
    if (!type) return std::nullopt;
    // Drops the parameters: "Text/HTML; charset=utf-8" gives "text/html". A field with nothing
    // before the semicolon counts as having no type.
    std::string_view t = trimmed(type->substr(0, type->find(';')));
    if (t.empty()) return std::nullopt;
    return base::asciiLowercased(t);
}

std::optional<std::string> charsetOf(const HTTPHeaders& headers) {
    std::string joined;
    auto type = fieldValue(headers, "Content-Type", joined);
    if (!type) return std::nullopt;
    return parameter(*type, "charset");
}

// Gives -1 for an unknown length. The number must fill the whole trimmed value, so a repeated
// field joined as "5, 5" is unknown too, as are negative and overflowing values.
std::int64_t lengthOf(const HTTPHeaders& headers) {
    std::string joined;
    auto text = fieldValue(headers, "Content-Length", joined);
    if (!text) return -1;
    std::string_view t = trimmed(*text);
    std::int64_t n = -1;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (ec != std::errc() || p != t.data() + t.size() || n < 0) return -1;
    return n;
}

}  // namespace

// The base class is initialised before the members, so the three helpers read headers before it is
// moved into headers_.
HTTPURLResponse::HTTPURLResponse(URL url, int statusCode, HTTPHeaders headers)
    : URLResponse(std::move(url), mimeTypeOf(headers), lengthOf(headers), charsetOf(headers)),
      statusCode_(statusCode),
      headers_(std::move(headers)) {}

std::string HTTPURLResponse::suggestedFilename() const {
    if (auto disposition = headers_.value("Content-Disposition")) {
        // The server names a file, never a place: only its last component counts.
        if (auto name = parameter(*disposition, "filename")) {
            // Both kinds of slash count as separators, whatever the platform: "a/b\c.txt" gives
            // "c.txt". A component that the check below refuses leads to the base class's
            // suggestion.
            auto separator = name->find_last_of("/\\");
            std::string last = separator == std::string::npos ? *name : name->substr(separator + 1);
            if (base::Files::isSafeComponent(last)) return last;
        }
    }
    return URLResponse::suggestedFilename();
}

bool HTTPURLResponse::isRedirect() const {
    // Other 3xx statuses, such as 300 and 304, are ordinary replies here. Without a Location there
    // is nowhere to go, and the reply is delivered as it is.
    return (statusCode_ == 301 || statusCode_ == 302 || statusCode_ == 303 || statusCode_ == 307 || statusCode_ == 308) &&
           headers_.contains("Location");
}

}  // namespace net

namespace net {

// Looks for the exact status first and falls back to its class: 404 gives "not found", while 418
// has no case and gives "client error".
std::string HTTPURLResponse::localizedStringForStatusCode(int statusCode) {
    switch (statusCode) {
        case 100: return "continue";
        case 101: return "switching protocols";
        case 200: return "ok";
        case 201: return "created";
        case 202: return "accepted";
        case 203: return "non-authoritative information";
        case 204: return "no content";
        case 205: return "reset content";
        case 206: return "partial content";
        case 300: return "multiple choices";
        case 301: return "moved permanently";
        case 302: return "found";
        case 303: return "see other";
        case 304: return "not modified";
        case 305: return "use proxy";
        case 307: return "temporary redirect";
        case 308: return "permanent redirect";
        case 400: return "bad request";
        case 401: return "unauthorized";
        case 402: return "payment required";
        case 403: return "forbidden";
        case 404: return "not found";
        case 405: return "method not allowed";
        case 406: return "not acceptable";
        case 407: return "proxy authentication required";
        case 408: return "request timeout";
        case 409: return "conflict";
        case 410: return "gone";
        case 411: return "length required";
        case 412: return "precondition failed";
        case 413: return "content too large";
        case 414: return "uri too long";
        case 415: return "unsupported media type";
        case 416: return "range not satisfiable";
        case 417: return "expectation failed";
        case 421: return "misdirected request";
        case 422: return "unprocessable content";
        case 426: return "upgrade required";
        case 428: return "precondition required";
        case 429: return "too many requests";
        case 431: return "request header fields too large";
        case 500: return "internal server error";
        case 501: return "not implemented";
        case 502: return "bad gateway";
        case 503: return "service unavailable";
        case 504: return "gateway timeout";
        case 505: return "http version not supported";
        case 511: return "network authentication required";
        default: break;
    }
    if (statusCode >= 100 && statusCode < 200) return "informational";
    if (statusCode >= 200 && statusCode < 300) return "success";
    if (statusCode >= 300 && statusCode < 400) return "redirection";
    if (statusCode >= 400 && statusCode < 500) return "client error";
    if (statusCode >= 500 && statusCode < 600) return "server error";
    return "unknown status";
}

}  // namespace net
