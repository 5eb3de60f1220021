#include "uiNavigation/ZKNLogRedactor.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/RegularExpression.h"

namespace {

struct Rule {
    base::RegularExpression expression;
    std::string replacement;
};

// A credential's name and what separates it from its value ("key":, key=, \"key\": ...).
constexpr std::string_view kNamed =
    R"(\b([A-Za-z0-9_.-]*(?:token|secret|password|passwd|passcode|ticket|api_?key|apikey|session)[A-Za-z0-9_]*))"
    R"((\\?["']?\s*[:=]\s*))";

std::string named(std::string_view value) { return std::string(kNamed) + std::string(value); }

const std::vector<Rule>& rules() {
    static const std::vector<Rule> made = [] {
        const std::pair<std::string, const char*> patterns[] = {
            // Header lines: everything after the name.
            {R"(\b(authorization|proxy-authorization|cookie|set-cookie2?)(\s*[:=]\s*)[^\r\n]*)", "$1$2<redacted>"},
            {R"(\b(bearer|basic)\s+[A-Za-z0-9._~+/=-]{8,})", "$1 <redacted>"},
            {R"(\beyJ[A-Za-z0-9_-]+\.[A-Za-z0-9_-]+\.[A-Za-z0-9_-]*)", "<redacted>"},
            // Named values (access_token=..., "client_secret":"...", password: ...): the whole value. A quoted
            // value ends at its closing quote, read by JSON string rules (backslash escapes), or at the end of
            // the line; a quoted value inside an escaped JSON text (\"key\":\"...\") likewise; an unquoted
            // one at its delimiter.
            {named(R"(\\"(?:\\\\(?:\\.|[^\\\r\n])|\\[^"\r\n]|[^\\"\r\n])*(\\")?)"), R"($1$2\\"<redacted>$3)"},
            {named(R"("(?:\\.|[^"\\\r\n])*("?))"), R"($1$2"<redacted>$3)"},
            {named(R"('(?:\\.|[^'\\\r\n])*('?))"), R"($1$2'<redacted>$3)"},
            {named(R"((?!\\")[^\s&"',;<>]+)"), "$1$2<redacted>"},
            // The authorization code of a redirect.
            {R"(([?&](?:code)=)[^\s&"'#]+)", "$1<redacted>"},
        };
        std::vector<Rule> list;
        for (const auto& [pattern, replacement] : patterns) {
            auto expression = base::RegularExpression::make(pattern, {.caseInsensitive = true});
            if (expression) list.push_back({std::move(*expression), replacement});
        }
        return list;
    }();
    return made;
}

}  // namespace

std::string ZKNLogRedactor::redact(std::string_view text) {
    std::string out(text);
    for (const auto& rule : rules()) out = rule.expression.stringByReplacingMatches(out, rule.replacement);
    return out;
}
