#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Data.h"
#include "base/Object.h"
#include "base/Operation.h"
#include "base/Value.h"
#include "net/HTTPHeaders.h"
#include "net/ZKPHTTPConnectionDelegate.h"

class ZKPHTTPConnection;
class ZKPObjectPair;
class ZKPRESTServiceDelegate;

// One REST request of the older path, sent over a ZKPHTTPConnection with a 180-second time-out. Whatever
// queue starts it, its steps run on the main thread. Statuses 401, 403, 500 and 503 and a body of an
// unexpected type (reported as 503) are final at once; any other failure is retried once after 2 to 4
// seconds. The delegate (held strongly) hears the outcome on the main queue, never synchronously.
class ZKPRESTOperation : public base::Operation, public base::Object, public ZKPHTTPConnectionDelegate {
public:
    static constexpr std::int64_t kTimeoutSeconds = 180;

    // initOperation: (fileName absent) or initFileDownloadOperation: (the body goes into that file).
    // The payload is none, a string, or an object with an XML mapping; either makes the request a POST.
    ZKPRESTOperation(const std::string& url, const std::optional<base::Dictionary>& queryParams, base::Value payload,
                     net::HTTPHeaders headers, std::shared_ptr<ZKPRESTServiceDelegate> delegate,
                     std::optional<std::string> fileName = std::nullopt);
    ~ZKPRESTOperation() override;

    std::string className() const override { return "ZKPRESTOperation"; }

    // The URL with the pairs appended as "name=value", each percent-encoded (UTF-8), after "?" or, when
    // the URL already holds a query, after "&"; unchanged for no or an empty map.
    static std::string prepareURL(const std::string& url, const std::optional<base::Dictionary>& queryParams);
    static bool isResultContentTypeValid(std::string_view contentType, bool fileDownload);
    bool isResultContentTypeValid(std::string_view contentType) const {
        return isResultContentTypeValid(contentType, fileDownload_);
    }

    // Queue-operation protocol: off the main thread start hands itself to the main thread.
    void start() override;
    bool isConcurrent() const override { return true; }
    bool isExecuting() const override { return executing_.load(); }
    bool isFinished() const override { return finished_.load(); }
    bool isReady() const override { return true; }

    void starting();
    void execute();
    void done();
    // Makes the connection when there is none; whether one exists.
    bool setupConnection();
    // Adds the operation's headers to the connection.
    // Puts the call's headers on the connection; false when the call must not be sent.
    [[nodiscard]] virtual bool prepareConnection();

    void handleError(int code, const std::optional<net::HTTPHeaders>& headers);
    void retry(int code);
    void giveUp(int code, const std::optional<net::HTTPHeaders>& headers);
    // The code (an integer) and the headers (a dictionary, or null) of a failure.
    static void passOperationFailure(const std::shared_ptr<ZKPRESTServiceDelegate>& delegate,
                                     const ZKPObjectPair& failure);
    void handleCancellation();

    void notifyConnectionDone(base::Data body, const std::string& contentType) override;
    void notifyConnectionError(int code, const std::optional<net::HTTPHeaders>& headers) override;

    const std::string& requestURL() const { return requestURL_; }
    const base::Value& payloadObject() const { return payloadObject_; }
    std::shared_ptr<ZKPRESTServiceDelegate> clientDelegate() const { return clientDelegate_; }
    std::shared_ptr<ZKPHTTPConnection> connection() const { return connection_; }
    void setConnection(std::shared_ptr<ZKPHTTPConnection> connection) { connection_ = std::move(connection); }
    bool fileDownload() const { return fileDownload_; }
    const std::string& fileName() const { return fileName_; }
    const net::HTTPHeaders& requestHeaders() const { return requestHeaders_; }
    std::int32_t retryCount() const { return retryCount_; }
    bool bypassVerification() const { return bypassVerification_.load(); }
    void setBypassVerification(bool bypass) { bypassVerification_ = bypass; }

    // The delay before the retry for a random 32-bit value: 2 × r + 2 × retryCount seconds, r in [0, 1).
    static double retryDelay(std::uint32_t random, std::int32_t retryCount);

protected:
    std::shared_ptr<ZKPRESTOperation> self() {
        return std::static_pointer_cast<ZKPRESTOperation>(shared_from_this());
    }

private:
    void setExecuting(bool executing);

    std::string requestURL_;
    base::Value payloadObject_;
    std::shared_ptr<ZKPRESTServiceDelegate> clientDelegate_;
    std::shared_ptr<ZKPHTTPConnection> connection_;
    std::atomic<bool> executing_{false};
    std::atomic<bool> finished_{false};
    bool fileDownload_ = false;
    std::string fileName_;
    net::HTTPHeaders requestHeaders_;
    std::int32_t retryCount_ = 0;
    std::atomic<bool> bypassVerification_{false};
};
