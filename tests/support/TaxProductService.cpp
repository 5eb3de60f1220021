/*
 * Answers tax product requests with replies filed under a resource name that leaves out the realm.
 * pathOf puts the realm into such a name and the handler from install takes it out again, so the
 * two must stay in step. The mutex lets a test change replies while the service is answering.
 */
#include "support/TaxProductService.h"

namespace zktest {

namespace {

// The text as a JSON string literal.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // A raw line break is not allowed inside a JSON string. Other control characters pass
        // through unchanged, so results should not contain them.
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

}  // namespace

std::string TaxProductService::envelope(std::string_view resultJSON, bool success) {
    // The result travels as a string, not a nested object: {"a":1} becomes
    // {"success":1,"message":"{\"a\":1}"}.
    return std::string("{\"success\":") + (success ? "1" : "0") + ",\"message\":" + quoted(resultJSON) + "}";
}

TestService::Reply TaxProductService::json(std::string body, int status) {
    return TestService::Reply::text(std::move(body), status, "application/json");
}

void TaxProductService::setReply(const std::string& resource, TestService::Reply reply) {
    std::lock_guard lock(mutex_);
    replies_.insert_or_assign(resource, std::move(reply));
}

std::string TaxProductService::pathOf(std::string_view resource) const {
    // The resource must contain a slash, or the second substr throws. For realm 4620,
    // "tax/edittaxcode" ends as "/tax/4620/edittaxcode".
    const auto slash = resource.find('/');
    return prefix_ + "/" + std::string(resource.substr(0, slash)) + "/" + realmId_ + std::string(resource.substr(slash));
}

void TaxProductService::install(TestService& service) {
    service.on("*", prefix_ + "/*", [this](const TestService::Request& request) {
        // ".../<family>/<realm>/<resource>" is filed as "<family>/<resource>".
        std::string rest = request.path.substr(prefix_.size() + 1);
        const auto familyEnd = rest.find('/');
        const auto realmEnd = familyEnd == std::string::npos ? std::string::npos : rest.find('/', familyEnd + 1);
        // In "tax/4620/edittaxcode" the slashes are at 3 and 8, giving "tax" + "/edittaxcode". A
        // path without a second slash is looked up whole.
        const std::string resource =
            realmEnd == std::string::npos ? rest : rest.substr(0, familyEnd) + rest.substr(realmEnd);
        std::lock_guard lock(mutex_);
        if (auto found = replies_.find(resource); found != replies_.end()) return found->second;
        return json(envelope(R"({"result":"success"})"));
    });
}

}  // namespace zktest
