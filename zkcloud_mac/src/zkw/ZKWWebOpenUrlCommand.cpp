/*
 * Hands a URL named by the page to the desktop. The scheme is checked on the calling thread; a URL
 * that passes is opened from the main thread, and both a refusal and a failed opening end in the
 * log, not in the reply.
 */
#include "zkw/ZKWWebOpenUrlCommand.h"

#include "base/Format.h"
#include "base/RunLoop.h"
#include "net/URL.h"
#include "sys/Workspace.h"
#include "utilities/ZKPLogger.h"
#include "web/server/ZKNWebServerConstants.h"
#include "web/server/ZKNJavaScriptBridge.h"

ZKWWebOpenUrlCommand::ZKWWebOpenUrlCommand(std::shared_ptr<ZKWWebOpenUrlRequest> request)
    : ZKNWebCommand(request), openUrlRequest_(std::move(request)) {}

// Text that does not parse as a URL is refused as well.
bool ZKWWebOpenUrlCommand::isOpenableURL(const std::string& url) {
    const std::optional<net::URL> parsed = net::URL::parse(url);
    return parsed && (parsed->hasScheme("http") || parsed->hasScheme("https") || parsed->hasScheme("mailto"));
}

std::shared_ptr<ZKNWebResponse> ZKWWebOpenUrlCommand::execute() {
    auto response = ZKNWebCommand::execute();
    openUrl();
    response->setStatus(std::string(ZKNWebServerConstants::ajaxSuccessCallback));
    response->setData(std::string(ZKNWebServerConstants::ajaxSuccessCallback));
    return response;
}

void ZKWWebOpenUrlCommand::openUrl() {
    // A missing request or URL becomes empty text and goes through the same check.
    const std::string url = openUrlRequest_ ? openUrlRequest_->getUrl().value_or("") : std::string();
    // The page names the URL: only web and mail addresses leave the client.
    if (!isOpenableURL(url)) {
        // The page chose this text, so it is redacted and written as a quoted script literal
        // before it reaches the log.
        ZKP_LOG_WARNING(base::format("Refused to open a URL that is not a web or mail address: %@",
                                     ZKNJavaScriptBridge::scriptStringLiteral(net::URL::redacted(url))));
        return;
    }
    // The workspace lives on the main thread.
    base::RunLoop::performOnMainThread(
        [url] {
            // The block holds its own copy of the URL, independent of this command and its
            // request.
            auto opened = sys::Workspace::shared().openURL(url);
            if (!opened) ZKP_LOG_WARNING(base::format("Unable to open %@: %@", net::URL::redacted(url), opened.error().description()));
        },
        true);
}
