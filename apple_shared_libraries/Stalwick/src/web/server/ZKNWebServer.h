#pragma once

#include <memory>

#include "base/Object.h"
#include "base/Value.h"
#include "net/URL.h"

class ZKNJavaScriptBridge;
class ZKNWebCommand;
class ZKNWebCommandFactory;
class ZKNWebResponse;

// Dispatches bridge URLs ("zkapple:" and "TavrikNative:", any letter case): builds the request on the main
// thread, fetches its payload from the page when the URL carries "data", runs the factory's command on a
// thread of its own and evaluates the reply on the main thread. Held through a shared_ptr: a command's
// thread keeps the dispatcher until its reply has been sent.
class ZKNWebServer : public base::Object, public std::enable_shared_from_this<ZKNWebServer> {
public:
    ZKNWebServer(std::shared_ptr<ZKNJavaScriptBridge> bridge, std::shared_ptr<ZKNWebCommandFactory> factory);

    std::string className() const override { return "ZKNWebServer"; }

    const std::shared_ptr<ZKNJavaScriptBridge>& bridge() const { return bridge_; }
    const std::shared_ptr<ZKNWebCommandFactory>& factory() const { return factory_; }

    // Main thread. A URL of another scheme is ignored. A "cmd" or "v" that is not a plain identifier
    // ([A-Za-z0-9_]) is refused and logged. Exceptions of the request, payload fetch and factory reach the
    // caller.
    void handleURL(const net::URL& url, base::Dictionary info);
    void handleURL(const net::URL& url) { handleURL(url, {}); }

    // The command's thread: runs the command and hands its response to sendResponseBack on the main thread,
    // waiting for it. An exception is logged and nothing is sent.
    virtual void handleCommandInBackground(const std::shared_ptr<ZKNWebCommand>& command);
    // Main thread: evaluates the reply.
    virtual void sendResponseBack(const std::shared_ptr<ZKNWebResponse>& response);

    static bool isBridgeURL(const net::URL& url);

private:
    std::shared_ptr<ZKNJavaScriptBridge> bridge_;
    std::shared_ptr<ZKNWebCommandFactory> factory_;
};
