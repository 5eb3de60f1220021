#include "net/HTTPURLResponse.h"

#include <algorithm>
#include <charconv>

#include "base/Ascii.h"

namespace net {
namespace {

std::string trim(std::string_view s) {
    while (!s.empty() && base::isAsciiSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && base::isAsciiSpace(s.back())) s.remove_suffix(1);
    return std::string(s);
}


std::string unquote(std::string s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

// The value of parameter `name` in "type; a=b; c=d".
std::optional<std::string> parameter(std::string_view header, std::string_view name) {
    std::size_t pos = header.find(';');
    while (pos != std::string_view::npos) {
        std::size_t next = header.find(';', pos + 1);
        std::string_view item = header.substr(pos + 1, next == std::string_view::npos ? std::string_view::npos : next - pos - 1);
        auto eq = item.find('=');
        if (eq != std::string_view::npos && HTTPHeaders::equalNames(trim(item.substr(0, eq)), name))
            return unquote(trim(item.substr(eq + 1)));
        pos = next;
    }
    return std::nullopt;
}

std::optional<std::string> mimeTypeOf(const HTTPHeaders& headers) {
    auto type = headers.value("Content-Type");
    if (!type) return std::nullopt;
    std::string t = base::asciiLowercased(trim(std::string_view(*type).substr(0, type->find(';'))));
    if (t.empty()) return std::nullopt;
    return t;
}

std::optional<std::string> charsetOf(const HTTPHeaders& headers) {
    auto type = headers.value("Content-Type");
    if (!type) return std::nullopt;
    return parameter(*type, "charset");
}

std::int64_t lengthOf(const HTTPHeaders& headers) {
    auto text = headers.value("Content-Length");
    if (!text) return -1;
    std::string t = trim(*text);
    std::int64_t n = -1;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (ec != std::errc() || p != t.data() + t.size() || n < 0) return -1;
    return n;
}

}  // namespace

HTTPURLResponse::HTTPURLResponse(URL url, int statusCode, HTTPHeaders headers)
    : URLResponse(std::move(url), mimeTypeOf(headers), lengthOf(headers), charsetOf(headers)),
      statusCode_(statusCode),
      headers_(std::move(headers)) {}

std::string HTTPURLResponse::suggestedFilename() const {
    if (auto disposition = headers_.value("Content-Disposition")) {
        // The server names a file, never a place: only its last component counts.
        if (auto name = parameter(*disposition, "filename")) {
            auto separator = name->find_last_of("/\\");
            std::string last = separator == std::string::npos ? *name : name->substr(separator + 1);
            if (!last.empty() && last != "." && last != ".." && last.find('\0') == std::string::npos) return last;
        }
    }
    return URLResponse::suggestedFilename();
}

bool HTTPURLResponse::isRedirect() const {
    return (statusCode_ == 301 || statusCode_ == 302 || statusCode_ == 303 || statusCode_ == 307 || statusCode_ == 308) &&
           headers_.contains("Location");
}

}  // namespace net
