#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace net {

// A URI reference (RFC 3986). Components are kept as written (percent-encoded); path() and the path
// components decode them. Text that is not a valid URI reference (a space, a bad escape) gives absent.
class URL {
public:
    [[nodiscard]] static std::optional<URL> parse(std::string_view text);
    // The reference resolved against base (RFC 3986 section 5.2); absent when text is no URI reference.
    [[nodiscard]] static std::optional<URL> parse(std::string_view text, const URL& base);
    // file:// URL for an absolute file-system path (percent-encoding what needs it).
    static URL fileURL(std::string_view path);

    const std::string& absoluteString() const { return text_; }
    // Scheme as written; use hasScheme() to compare.
    const std::string& scheme() const { return scheme_; }
    bool hasScheme(std::string_view scheme) const;  // case-insensitive
    bool isAbsolute() const { return !scheme_.empty(); }
    bool isFileURL() const { return hasScheme("file"); }
    bool isHTTP() const { return hasScheme("http") || hasScheme("https"); }

    std::optional<std::string> user() const;      // decoded
    std::optional<std::string> password() const;  // decoded
    std::optional<std::string> host() const;      // decoded, without the brackets of an IP literal
    std::optional<int> port() const;
    int effectivePort() const;  // the port, else 80/443 for http/https, else -1

    std::string path() const;  // decoded
    const std::string& percentEncodedPath() const { return path_; }
    // "/a/b/" gives {"/", "a", "b"}; a relative path has no leading "/".
    std::vector<std::string> pathComponents() const;
    std::string lastPathComponent() const;
    std::string pathExtension() const;

    const std::optional<std::string>& query() const { return query_; }
    const std::optional<std::string>& fragment() const { return fragment_; }
    // scheme://authority/path?query, without the fragment.
    std::string stringWithoutFragment() const;
    // The same, as part of the URL's text.
    std::string_view absoluteStringWithoutFragment() const {
        return std::string_view(text_).substr(0, text_.find('#'));
    }

    [[nodiscard]] std::optional<URL> resolve(std::string_view reference) const { return parse(reference, *this); }
    // Appends one path component (escaped as needed) with exactly one "/" between; the authority,
    // query and fragment are kept.
    URL appendingPathComponent(std::string_view component) const;
    URL withQuery(std::optional<std::string> query) const;
    // The same URL without a user name and password.
    URL withoutUserInfo() const;

    // The text for error texts and log lines: without a user name and password, and with the values of
    // the query and fragment parameters whose names carry a secret (see isSecretParameterName) masked as
    // "***".
    std::string redactedString() const;
    // The same masking for text that holds URLs (or is not a valid one): in every "?" or "#" part, a
    // parameter "name=value" whose name carries a secret gets "name=***". A text that parses as an
    // absolute URL also loses its user name and password.
    static std::string redacted(std::string_view text);
    // access_token, refresh_token, id_token, code, password, ticket, client_secret and the like, without
    // regard to case or percent-encoding.
    static bool isSecretParameterName(std::string_view name);

    static std::string percentDecode(std::string_view text);
    // Escapes every byte outside unreserved characters and `keep`.
    static std::string percentEncode(std::string_view text, std::string_view keep = {});

    bool operator==(const URL& other) const { return text_ == other.text_; }

private:
    URL() = default;
    void rebuild();

    std::string text_;
    std::string scheme_;
    std::optional<std::string> authority_;  // raw: userinfo@host:port
    std::string path_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};

}  // namespace net
