#include "web/server/ZKNWebServer.h"

#include <exception>

#include "base/Format.h"
#include "base/RunLoop.h"
#include "base/Thread.h"
#include "utilities/UrlUtils.h"
#include "utilities/ZKPLogger.h"
#include "web/commands/ZKNWebCommand.h"
#include "web/commands/ZKNWebCommandFactory.h"
#include "web/server/ZKNJavaScriptBridge.h"
#include "web/server/ZKNWebRequest.h"
#include "web/server/ZKNWebResponse.h"
#include "web/server/ZKNWebServerConstants.h"

namespace {

// An absent key is allowed (it leaves that part of the callback index empty); a present one must be plain.
bool isPlainOrAbsent(const base::Dictionary& parameters, std::string_view key) {
    const base::Value& value = parameters.get(key);
    return value.isNull() || ZKNJavaScriptBridge::isPlainIdentifier(value.stringValue());
}

}  // namespace

ZKNWebServer::ZKNWebServer(std::shared_ptr<ZKNJavaScriptBridge> bridge, std::shared_ptr<ZKNWebCommandFactory> factory)
    : bridge_(std::move(bridge)), factory_(std::move(factory)) {}

bool ZKNWebServer::isBridgeURL(const net::URL& url) {
    return url.hasScheme(ZKNWebServerConstants::appleAjaxScheme) ||
           url.hasScheme(ZKNWebServerConstants::tavrikAjaxScheme);
}

void ZKNWebServer::handleURL(const net::URL& url, base::Dictionary info) {
    base::assertMainThread("ZKNWebServer");
    if (!isBridgeURL(url)) return;

    const base::Dictionary parameters = UrlUtils::parseUrlQueryParameters(url.query().value_or(""));
    if (!isPlainOrAbsent(parameters, "cmd") || !isPlainOrAbsent(parameters, "v")) {
        ZKP_LOG_ERROR(base::format("Refused a bridge URL whose command or version is not a plain identifier: "
                                   "cmd=%@ v=%@",
                                   ZKNJavaScriptBridge::scriptStringLiteral(parameters.get("cmd").stringValue()),
                                   ZKNJavaScriptBridge::scriptStringLiteral(parameters.get("v").stringValue())));
        return;
    }

    auto request = std::make_shared<ZKNWebRequest>(parameters);
    request->setSourceURL(bridge_->sourceURL());
    request->setSourceView(bridge_->webView());
    if (request->shouldFetchData()) request->setData(bridge_->sendDataCallbackWithRequest(*request).value_or(""));

    std::shared_ptr<ZKNWebCommand> command = factory_->createCommandWithRequest(request);
    if (!command) return;
    command->setInfo(std::move(info));

    auto self = shared_from_this();
    (void)base::Thread::detach("ZKNWebServer command", [self, command = std::move(command)] {
        self->handleCommandInBackground(command);
    });  // the thread runs on its own; nothing waits for it
}

void ZKNWebServer::handleCommandInBackground(const std::shared_ptr<ZKNWebCommand>& command) {
    try {
        std::shared_ptr<ZKNWebResponse> response = command->execute();
        auto self = shared_from_this();
        base::RunLoop::performOnMainThread([self, response] { self->sendResponseBack(response); }, true);
    } catch (const std::exception& e) {
        ZKP_LOG_ERROR(base::format("Error executing command in the background: %@", e.what()));
    } catch (...) {
        ZKP_LOG_ERROR("Error executing command in the background: (unknown exception)");
    }
}

void ZKNWebServer::sendResponseBack(const std::shared_ptr<ZKNWebResponse>& response) {
    base::assertMainThread("ZKNWebServer");
    if (!response) return;
    (void)bridge_->sendCallbackWithResponse(*response);  // the page's answer to a reply means nothing
}
