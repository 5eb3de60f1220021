#pragma once

#include <memory>
#include <optional>

#include "base/Data.h"
#include "base/Error.h"
#include "net/LoadingContext.h"
#include "net/URLConnectionDelegate.h"
#include "net/URLRequest.h"
#include "net/URLResponse.h"

namespace net {

class Loader;

// One asynchronous load with a delegate. The delegate is kept until the load ends; its callbacks run
// on the run loop of the thread that started the connection. Loads go through a loading context (the
// shared one unless given).
class URLConnection : public std::enable_shared_from_this<URLConnection> {
public:
    // With startImmediately the connection is scheduled on the calling thread's run loop at once.
    static std::shared_ptr<URLConnection> make(URLRequest request, std::shared_ptr<URLConnectionDelegate> delegate,
                                               bool startImmediately = true,
                                               std::shared_ptr<LoadingContext> context = LoadingContext::shared());
    ~URLConnection();

    // Schedules on the calling thread's run loop; a second start does nothing.
    void start();
    // Ends the load; the delegate hears nothing more (no failure callback). Any thread.
    void cancel();

    const URLRequest& originalRequest() const { return original_; }
    // The request after redirects (on the connection's thread).
    URLRequest currentRequest() const;

    struct SynchronousResult {
        std::shared_ptr<URLResponse> response;  // null on a transport error
        base::Data data;                          // the body, also with a -1012 error
        std::optional<base::Error> error;
    };
    // Loads on the calling thread and waits: any HTTP status is a reply; redirects are followed; an
    // authentication challenge without a usable credential gives -1012 with no response.
    static SynchronousResult sendSynchronousRequest(const URLRequest& request,
                                                    std::shared_ptr<LoadingContext> context = LoadingContext::shared());

private:
    class Client;
    URLConnection(URLRequest request, std::shared_ptr<URLConnectionDelegate> delegate, std::shared_ptr<LoadingContext> context);

    URLRequest original_;
    std::shared_ptr<LoadingContext> context_;
    std::shared_ptr<URLConnectionDelegate> delegate_;
    std::shared_ptr<Loader> loader_;
    bool started_ = false;
};

}  // namespace net
