// The page bridge's messages: the first line is the URL a page navigates to ("TavrikNative://?cmd=...&v=1
// &data=1"), the rest is the message body the page answers when asked for the request's data. The URL
// goes through the checks of ZKNWebServer::handleURL, the request through the client's web command
// factory, and each kind of request has its body read.

#include <string>

#include "base/Value.h"
#include "net/URL.h"
#include "support/Fuzz.h"
#include "utilities/UrlUtils.h"
#include "web/server/ZKNJavaScriptBridge.h"
#include "web/server/ZKNWebRequest.h"
#include "web/server/ZKNWebServer.h"
#include "zkw/ZKWWebCommandFactory.h"
#include "zkw/ZKWWebNavigationCommand.h"
#include "zkw/ZKWWebNavigationRequest.h"
#include "zkw/ZKWWebOpenUrlCommand.h"
#include "zkw/ZKWWebOpenUrlRequest.h"
#include "zkw/ZKWWebStatusRequest.h"

namespace {

// Takes one message through three stages: the URL is parsed and admitted, a request is built from
// its query parameters, and the factory turns that into a typed request whose readers are then
// called. A stage with nothing to hand on returns 0 early, which lets the later ones dereference
// its result. What the readers return is discarded; the one explicit check is on the callback
// index.
bool isPlainOrAbsent(const base::Dictionary& parameters, std::string_view key) {
    const base::Value& value = parameters.get(key);
    return value.isNull() || ZKNJavaScriptBridge::isPlainIdentifier(value.stringValue());
}

// Called for the plain request and again for the typed one, with keys drawn from the different
// kinds, so each kind is also asked for entries it may lack.
void readBody(ZKNWebRequest& request) {
    (void)request.getJson();
    for (std::string_view key : {"url", "type", "id", "message", "properties", "queryStringParameters"}) {
        (void)request.entry(key);
        (void)request.stringEntry(key);
        (void)request.dictionaryEntry(key);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest = fuzz::text(data, size);
    const std::string_view line = fuzz::nextLine(rest);
    // Copied after nextLine has taken the URL off rest, so it holds only what follows the first
    // line.
    const std::string body(rest);

    auto url = net::URL::parse(line);
    if (!url || !ZKNWebServer::isBridgeURL(*url)) return 0;
    // A URL without a query is read as an empty one.
    const base::Dictionary parameters = UrlUtils::parseUrlQueryParameters(url->query().value_or(""));
    if (!isPlainOrAbsent(parameters, "cmd") || !isPlainOrAbsent(parameters, "v")) return 0;

    auto request = std::make_shared<ZKNWebRequest>(parameters);
    // Must hold for any URL that got past the checks above: the index is either empty or a plain
    // identifier.
    FUZZ_CHECK(ZKNJavaScriptBridge::isPlainIdentifier(request->callbackIndex()) || request->callbackIndex().empty());
    (void)request->description();
    static const auto page = net::URL::parse("https://app.zelkara-online.example/app/homepage");
    request->setSourceURL(page);
    // The body is attached only when the request asks for data; otherwise the readers work without
    // it.
    if (request->shouldFetchData()) request->setData(body);
    readBody(*request);

    ZKWWebCommandFactory factory;
    auto typed = factory.createRequestWithBaseRequest(request);
    if (!typed) return 0;
    readBody(*typed);
    // At most one branch runs; a typed request of another kind gets just the common reads above.
    if (auto open = std::dynamic_pointer_cast<ZKWWebOpenUrlRequest>(typed)) {
        if (open->getUrl()) (void)ZKWWebOpenUrlCommand::isOpenableURL(*open->getUrl());
        (void)open->isAuthenticationRequired();
    } else if (auto status = std::dynamic_pointer_cast<ZKWWebStatusRequest>(typed)) {
        (void)status->getMessage();
        (void)base::Value(status->getProperties()).description();
    } else if (auto navigation = std::dynamic_pointer_cast<ZKWWebNavigationRequest>(typed)) {
        (void)ZKWWebNavigationCommand::baseURLOf(navigation->sourceURL());
        if (navigation->getQueryStringParameters()) (void)base::Value(*navigation->getQueryStringParameters()).description();
    }
    (void)factory.createCommandWithRequest(request);
    return 0;
}
