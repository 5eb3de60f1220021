#include "support/WebDriverServer.h"

#include "base/JSON.h"
#include "base/Strings.h"
#include "base/Value.h"

namespace zktest {

namespace {

TestService::Reply envelope(const base::Value& sessionId, std::int64_t status, base::Value value, int httpStatus = 200) {
    base::Dictionary body{{"sessionId", sessionId}, {"status", base::Value(status)}, {"value", std::move(value)}};
    auto text = base::JSON::write(base::Value(std::move(body)));
    return TestService::Reply::text(text ? *text : std::string("{}"), httpStatus, "application/json;charset=UTF-8");
}

base::Value message(std::string text) { return base::Value(base::Dictionary{{"message", base::Value(std::move(text))}}); }

std::vector<std::string> segments(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 1;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace

WebDriverServer::WebDriverServer(Options options)
    : options_(std::move(options)),
      service_(TestService::Options{.tls = false, .port = options_.port, .address = options_.address}) {
    service_.on("*", "/*", [this](const TestService::Request& request) { return answer(request); });
}

std::size_t WebDriverServer::count(std::string_view method, std::string_view path) const {
    std::size_t n = 0;
    for (const auto& request : service_.requests())
        if (request.method == method && request.path == path) ++n;
    return n;
}

TestService::Reply WebDriverServer::answer(const TestService::Request& request) {
    if (++served_ > options_.requestLimit) return TestService::Reply::text("request limit reached", 503);
    const base::Value session(options_.sessionId);
    switch (mode_.load()) {
        case Mode::ServerError:
            return envelope(session, 13, message("the server failed"), 500);
        case Mode::Silent:
            return TestService::Reply{.delaySeconds = 3600};  // until the server stops
        case Mode::Answer:
            break;
    }
    const std::string& method = request.method;
    const std::string& path = request.path;
    if (method == "GET" && path == "/status")
        return envelope(base::Value(), 0, base::Value(base::Dictionary{{"ready", base::Value(true)}}));
    if (method == "GET" && path == "/sessions")
        return envelope(base::Value(), 0, base::Value(base::Array{base::Value(base::Dictionary{{"id", session}})}));
    if (method == "POST" && path == "/session") return envelope(session, 0, base::Value(base::Dictionary{}));

    const auto parts = segments(path);
    if (parts.size() < 2 || parts[0] != "session") return envelope(base::Value(), 9, message("unknown command"), 404);
    if (parts[1] != options_.sessionId) return envelope(base::Value(parts[1]), 6, message("no such session"), 404);
    const std::vector<std::string> rest(parts.begin() + 2, parts.end());
    const auto is = [&](std::string_view m, std::initializer_list<std::string_view> words) {
        if (method != m || rest.size() != words.size()) return false;
        std::size_t i = 0;
        for (auto word : words) {
            if (word != "*" && rest[i] != word) return false;
            ++i;
        }
        return true;
    };
    if (is("DELETE", {})) return envelope(session, 0, base::Value());
    if (is("POST", {"element"})) return envelope(session, 0, base::Value(base::Dictionary{{"ELEMENT", base::Value(kElementId)}}));
    if (is("GET", {"element", "*", "attribute", "*"})) return envelope(session, 0, base::Value("value of " + rest[3]));
    if (is("GET", {"element", "*", "equals", "*"})) return envelope(session, 0, base::Value(rest[1] == rest[3]));
    if (is("GET", {"element", "*", "css", "*"})) return envelope(session, 0, base::Value(""));
    if (is("GET", {"window_handles"})) return envelope(session, 0, base::Value(base::Array{base::Value(kWindowHandle)}));
    if (is("GET", {"window_handle"})) return envelope(session, 0, base::Value(kWindowHandle));
    if (is("POST", {"window"}) || is("DELETE", {"window"}) || is("DELETE", {"cookie", "*"}) ||
        is("DELETE", {"local_storage"}) || is("DELETE", {"local_storage", "key", "*"}) ||
        is("DELETE", {"session_storage"}) || is("DELETE", {"session_storage", "key", "*"}))
        return envelope(session, 0, base::Value());
    return envelope(session, 9, message("unknown command"), 404);
}

}  // namespace zktest
