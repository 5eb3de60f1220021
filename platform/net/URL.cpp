/*
 * Parses, resolves, edits and redacts URLs held as percent-encoded components next to their
 * assembled text. Parsing cuts the input into components, checks their characters and calls
 * rebuild, which joins them again; a function that changes a component must make the same call or
 * text_ goes stale. Accessors split the encoded authority or path first and decode the piece
 * afterwards, so an escaped delimiter cannot act as a real one.
 */
#include "net/URL.h"

#include <algorithm>

#include "base/Ascii.h"

namespace net {
namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isUnreserved(char c) { return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool isSubDelim(char c) { return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos; }
bool isPChar(char c) { return isUnreserved(c) || isSubDelim(c) || c == ':' || c == '@'; }

int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    return (base::toAsciiLower(c) - 'a') + 10;
}

// Every character is one of `allowed` or a complete percent escape.
template <class Pred>
bool validComponent(std::string_view s, Pred allowed) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '%') {
            // The length test comes first so that both digits exist before they are read: "%4" at
            // the end fails, "%41" passes and the loop skips its two digits.
            if (i + 2 >= s.size() || !isHex(s[i + 1]) || !isHex(s[i + 2])) return false;
            i += 2;
        } else if (!allowed(c)) {
            return false;
        }
    }
    return true;
}

bool validScheme(std::string_view s) {
    if (s.empty() || !isAlpha(s[0])) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.'; });
}

struct AuthorityParts {
    std::optional<std::string> userInfo;
    std::string host;
    std::optional<std::string> port;  // digits, may be empty
};

// Only cuts, leaving the character checks to validAuthority; the one failure is a malformed
// bracketed host. "u:p@[::1]:80" gives user info "u:p", host "[::1]" and port "80".
std::optional<AuthorityParts> splitAuthority(std::string_view a) {
    AuthorityParts parts;
    if (auto at = a.rfind('@'); at != std::string_view::npos) {
        parts.userInfo = std::string(a.substr(0, at));
        a = a.substr(at + 1);
    }
    // An IPv6 address contains colons, so a bracketed host must be cut at "]" before a port is
    // looked for; only ":" may follow the bracket.
    if (!a.empty() && a[0] == '[') {
        auto close = a.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        parts.host = std::string(a.substr(0, close + 1));
        a = a.substr(close + 1);
        if (!a.empty()) {
            if (a[0] != ':') return std::nullopt;
            parts.port = std::string(a.substr(1));
        }
    } else if (auto colon = a.rfind(':'); colon != std::string_view::npos) {
        parts.host = std::string(a.substr(0, colon));
        parts.port = std::string(a.substr(colon + 1));
    } else {
        parts.host = std::string(a);
    }
    return parts;
}

bool validAuthority(std::string_view a) {
    auto parts = splitAuthority(a);
    if (!parts) return false;
    if (parts->userInfo && !validComponent(*parts->userInfo, [](char c) { return isUnreserved(c) || isSubDelim(c) || c == ':'; }))
        return false;
    const std::string& h = parts->host;
    if (!h.empty() && h[0] == '[') {
        std::string_view inner(h.data() + 1, h.size() - 2);
        if (!std::all_of(inner.begin(), inner.end(), [](char c) { return isHex(c) || c == ':' || c == '.' || isUnreserved(c); }))
            return false;
    } else if (!validComponent(h, [](char c) { return isUnreserved(c) || isSubDelim(c); })) {
        return false;
    }
    if (parts->port && !std::all_of(parts->port->begin(), parts->port->end(), isDigit)) return false;
    // Together with the digit check above, the limit of five digits means that std::stoi in port()
    // neither overflows nor throws on a port that is not empty.
    if (parts->port && parts->port->size() > 5) return false;
    return true;
}

// RFC 3986 section 5.2.4.
std::string removeDotSegments(std::string_view input) {
    // Finished segments move from input to out, each with its leading slash. "/a/b/../c" fills out
    // with "/a/b"; "/../" then shrinks to "/" and takes "/b" away, and "/c" follows, giving
    // "/a/c".
    std::string out;
    while (!input.empty()) {
        if (input.starts_with("../")) {
            input.remove_prefix(3);
        } else if (input.starts_with("./")) {
            input.remove_prefix(2);
        } else if (input.starts_with("/./")) {
            input.remove_prefix(2);
        } else if (input == "/.") {
            input = "/";
        } else if (input.starts_with("/../") || input == "/..") {
            // One slash stays in input, so a final ".." leaves a directory: "/a/b/.." becomes
            // "/a/". When out is already empty, a surplus ".." simply vanishes.
            if (input == "/..") input = "/"; else input.remove_prefix(3);
            auto slash = out.rfind('/');
            out.erase(slash == std::string::npos ? 0 : slash);
        } else if (input == "." || input == "..") {
            input = {};
        } else {
            std::size_t start = input[0] == '/' ? 1 : 0;
            std::size_t next = input.find('/', start);
            if (next == std::string_view::npos) next = input.size();
            out.append(input.substr(0, next));
            input.remove_prefix(next);
        }
    }
    return out;
}

}  // namespace

std::optional<URL> URL::parse(std::string_view text) {
    URL url;
    std::string_view rest = text;
    // The fragment goes first because "?" is legal inside it: "a#b?c" has no query. With both cut
    // off, the searches for ":" and "/" below see only scheme, authority and path.
    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        std::string_view frag = rest.substr(hash + 1);
        if (!validComponent(frag, [](char c) { return isPChar(c) || c == '/' || c == '?'; })) return std::nullopt;
        url.fragment_ = std::string(frag);
        rest = rest.substr(0, hash);
    }
    if (auto q = rest.find('?'); q != std::string_view::npos) {
        std::string_view query = rest.substr(q + 1);
        if (!validComponent(query, [](char c) { return isPChar(c) || c == '/' || c == '?'; })) return std::nullopt;
        url.query_ = std::string(query);
        rest = rest.substr(0, q);
    }
    auto colon = rest.find(':');
    auto slash = rest.find('/');
    // A colon ends a scheme only before the first slash, so "a/b:c" is a relative path, while
    // "a:b" has the scheme "a" and "1:b" fails.
    if (colon != std::string_view::npos && (slash == std::string_view::npos || colon < slash)) {
        std::string_view scheme = rest.substr(0, colon);
        if (!validScheme(scheme)) return std::nullopt;
        url.scheme_ = std::string(scheme);
        rest = rest.substr(colon + 1);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        auto end = rest.find('/');
        if (end == std::string_view::npos) end = rest.size();
        std::string_view authority = rest.substr(0, end);
        if (!validAuthority(authority)) return std::nullopt;
        url.authority_ = std::string(authority);
        rest = rest.substr(end);
    }
    if (!validComponent(rest, [](char c) { return isPChar(c) || c == '/'; })) return std::nullopt;
    // "/." before "//" is how a path that starts with two slashes is written without an authority.
    if (!url.authority_ && rest.starts_with("/.//")) rest.remove_prefix(2);
    url.path_ = std::string(rest);
    url.rebuild();
    return url;
}

std::optional<URL> URL::parse(std::string_view text, const URL& base) {
    auto ref = parse(text);
    if (!ref) return std::nullopt;
    if (!ref->scheme_.empty() || !base.isAbsolute()) {
        if (ref->scheme_.empty()) return ref;
        ref->path_ = removeDotSegments(ref->path_);
        ref->rebuild();
        return ref;
    }
    URL target;
    target.scheme_ = base.scheme_;
    target.fragment_ = ref->fragment_;
    if (ref->authority_) {
        target.authority_ = ref->authority_;
        target.path_ = removeDotSegments(ref->path_);
        target.query_ = ref->query_;
    } else {
        target.authority_ = base.authority_;
        if (ref->path_.empty()) {
            target.path_ = base.path_;
            // An empty reference keeps the base query, whereas a lone "?" carries a present but
            // empty query and replaces it.
            target.query_ = ref->query_ ? ref->query_ : base.query_;
        } else {
            if (ref->path_[0] == '/') {
                target.path_ = removeDotSegments(ref->path_);
            } else {
                std::string merged;
                if (base.authority_ && base.path_.empty()) {
                    merged = "/" + ref->path_;
                } else {
                    auto slash = base.path_.rfind('/');
                    merged = (slash == std::string::npos ? std::string() : base.path_.substr(0, slash + 1)) + ref->path_;
                }
                target.path_ = removeDotSegments(merged);
            }
            target.query_ = ref->query_;
        }
    }
    target.rebuild();
    return target;
}

URL URL::fileURL(std::string_view path) {
    URL url;
    url.scheme_ = "file";
    url.authority_ = "";
    url.path_ = percentEncode(path, "/!$&'()*+,;=:@");
    url.rebuild();
    return url;
}

// An empty scheme counts as none, but an authority, query or fragment is written as soon as it is
// present, so a bare "?" or "#" survives parsing and rebuilding.
void URL::rebuild() {
    text_.clear();
    if (!scheme_.empty()) text_ += scheme_ + ":";
    if (authority_) text_ += "//" + *authority_;
    // Without an authority a path that starts with "//" would read back as one: "/." keeps it a path.
    else if (path_.starts_with("//")) text_ += "/.";
    text_ += path_;
    if (query_) text_ += "?" + *query_;
    if (fragment_) text_ += "#" + *fragment_;
}

bool URL::hasScheme(std::string_view scheme) const {
    return scheme_.size() == scheme.size() &&
           std::equal(scheme_.begin(), scheme_.end(), scheme.begin(), [](char a, char b) {
               return base::toAsciiLower(a) == base::toAsciiLower(b);
           });
}

std::optional<std::string> URL::user() const {
    if (!authority_) return std::nullopt;
    auto parts = splitAuthority(*authority_);
    if (!parts || !parts->userInfo) return std::nullopt;
    // The first colon ends the user name; without one, find returns npos and substr takes the
    // whole user info. Decoding comes after the cut, so "a%3Ab:c" names the user "a:b".
    auto colon = parts->userInfo->find(':');
    return percentDecode(std::string_view(*parts->userInfo).substr(0, colon));
}

std::optional<std::string> URL::password() const {
    if (!authority_) return std::nullopt;
    auto parts = splitAuthority(*authority_);
    if (!parts || !parts->userInfo) return std::nullopt;
    auto colon = parts->userInfo->find(':');
    if (colon == std::string::npos) return std::nullopt;
    return percentDecode(std::string_view(*parts->userInfo).substr(colon + 1));
}

std::optional<std::string> URL::host() const {
    if (!authority_) return std::nullopt;
    auto parts = splitAuthority(*authority_);
    if (!parts) return std::nullopt;
    std::string h = parts->host;
    if (h.size() >= 2 && h.front() == '[') return h.substr(1, h.size() - 2);
    return percentDecode(h);
}

std::optional<int> URL::port() const {
    if (!authority_) return std::nullopt;
    auto parts = splitAuthority(*authority_);
    if (!parts || !parts->port || parts->port->empty()) return std::nullopt;
    return std::stoi(*parts->port);
}

int URL::effectivePort() const {
    if (auto p = port()) return *p;
    if (hasScheme("https")) return 443;
    if (hasScheme("http")) return 80;
    return -1;
}

std::string URL::path() const { return percentDecode(path_); }

// The path is split while still encoded, so "%2F" stays within its part. The leading slash is an
// entry of its own and empty parts are skipped: "/a//b%2Fc/" gives "/", "a" and "b/c".
std::vector<std::string> URL::pathComponents() const {
    std::vector<std::string> out;
    std::string_view p = path_;
    if (p.starts_with("/")) {
        out.emplace_back("/");
        p.remove_prefix(1);
    }
    while (!p.empty()) {
        auto slash = p.find('/');
        std::string_view part = p.substr(0, slash);
        if (!part.empty()) out.push_back(percentDecode(part));
        // Needed to end the loop: npos + 1 wraps to 0, so remove_prefix would drop nothing and the
        // last part would repeat forever.
        if (slash == std::string_view::npos) break;
        p.remove_prefix(slash + 1);
    }
    return out;
}

std::string URL::lastPathComponent() const {
    auto parts = pathComponents();
    return parts.empty() ? std::string() : parts.back();
}

std::string URL::pathExtension() const {
    std::string last = lastPathComponent();
    auto dot = last.rfind('.');
    if (dot == std::string::npos || dot == 0 || last == "/") return {};
    return last.substr(dot + 1);
}

std::string URL::stringWithoutFragment() const { return std::string(absoluteStringWithoutFragment()); }

// Keeps the query and fragment. The component is plain text whose slashes separate segments:
// appending "/b c" to "/a" gives "/a/b%20c", and an already encoded "%20" would become "%2520".
URL URL::appendingPathComponent(std::string_view component) const {
    URL url = *this;
    while (component.starts_with("/")) component.remove_prefix(1);
    std::string encoded = percentEncode(component, "/!$&'()*+,;=:@");
    // An empty path after an authority needs the slash, or the component would extend the host; an
    // empty path without an authority stays relative.
    if (url.path_.empty() && url.authority_) {
        url.path_ = "/" + encoded;
    } else if (url.path_.empty() || url.path_.back() == '/') {
        url.path_ += encoded;
    } else {
        url.path_ += "/" + encoded;
    }
    url.rebuild();
    return url;
}

URL URL::withoutUserInfo() const {
    URL url = *this;
    if (authority_) {
        if (auto at = authority_->rfind('@'); at != std::string::npos) {
            url.authority_ = authority_->substr(at + 1);
            url.rebuild();
        }
    }
    return url;
}

// The query is stored as given, so it must already be encoded. Passing no value removes the "?"
// too; an empty string leaves it.
URL URL::withQuery(std::optional<std::string> query) const {
    URL url = *this;
    url.query_ = std::move(query);
    url.rebuild();
    return url;
}

bool URL::isSecretParameterName(std::string_view name) {
    // "+" stands for a space in form-encoded names. It must be replaced before decoding, otherwise
    // a real plus written as "%2B" would turn into a space as well.
    std::string plain = name.find('+') == std::string_view::npos ? std::string(name) : [&] {
        std::string spaced(name);
        std::replace(spaced.begin(), spaced.end(), '+', ' ');
        return spaced;
    }();
    const std::string lower = base::asciiLowercased(percentDecode(plain));
    static constexpr std::string_view kCarriers[] = {"token", "secret", "password", "passwd", "ticket",
                                                     "signature", "credential", "apikey", "api_key", "session"};
    static constexpr std::string_view kExact[] = {"code", "pwd", "pass", "key", "sig", "auth", "authorization",
                                                  "assertion", "client_assertion", "code_verifier", "otp", "pin", "sid"};
    // Carriers match anywhere in the name, so "token" catches "access_token"; the words in kExact
    // count only as the whole name, or "key" would also hide "monkey".
    for (auto carrier : kCarriers)
        if (lower.find(carrier) != std::string::npos) return true;
    return std::find(std::begin(kExact), std::end(kExact), lower) != std::end(kExact);
}

std::string URL::redacted(std::string_view text) {
    if (auto url = parse(text); url && url->isAbsolute() && url->authority_) {
        // When the whole text is a URL with user info, that is removed and the result goes through
        // once more; the second pass finds none, so the recursion is one level deep.
        const std::string plain = url->withoutUserInfo().absoluteString();
        if (plain != text) return redacted(plain);
    }
    // A parameter run ends at what cannot be part of a URL in running text, and at a comma before that.
    auto endsRun = [&](std::size_t at) {
        auto outside = [](char c) {
            return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"' || c == '\'' || c == '<' || c == '>';
        };
        if (outside(text[at])) return true;
        // "?ids=1,2" stays one run, while the comma in "?a=1, then" ends it. The size test must
        // come before the look at the next character.
        return text[at] == ',' && (at + 1 == text.size() || outside(text[at + 1]));
    };
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i++];
        out += c;
        // A "#" opens a run just as "?" does, so parameters carried in a fragment are masked too.
        if (c != '?' && c != '#') continue;
        // One "name=value&name=value" run, up to the next "#" or the end of the URL.
        while (i < text.size() && !endsRun(i) && text[i] != '#') {
            std::size_t end = i;
            while (end < text.size() && !endsRun(end) && text[end] != '&' && text[end] != '#') ++end;
            const std::string_view pair = text.substr(i, end - i);
            const std::size_t equals = pair.find('=');
            if (equals != std::string_view::npos && isSecretParameterName(pair.substr(0, equals))) {
                out.append(pair.substr(0, equals + 1));
                // The value reaches from the first "=" to the end of the pair, so "token=a=b"
                // becomes "token=***"; an empty value gets no stars.
                if (equals + 1 < pair.size()) out += "***";
            } else {
                out.append(pair);
            }
            i = end;
            if (i < text.size() && text[i] == '&') out += text[i++];
        }
    }
    return out;
}

std::string URL::redactedString() const { return redacted(withoutUserInfo().absoluteString()); }

std::string URL::percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A broken escape such as "%4" or "%zz" is copied as it stands, so decoding cannot fail.
        // "%2f" gives 2 * 16 + 15 = 47, a slash.
        if (text[i] == '%' && i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2])) {
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string URL::percentEncode(std::string_view text, std::string_view keep) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (isUnreserved(c) || keep.find(c) != std::string_view::npos) {
            out.push_back(c);
        } else {
            // Where char is signed, a byte such as 0xC3 would be negative and so would the index
            // from the shift. Unsigned, it gives 12 and 3, written "%C3".
            auto b = static_cast<unsigned char>(c);
            out.push_back('%');
            out.push_back(kHex[b >> 4]);
            out.push_back(kHex[b & 15]);
        }
    }
    return out;
}

}  // namespace net
