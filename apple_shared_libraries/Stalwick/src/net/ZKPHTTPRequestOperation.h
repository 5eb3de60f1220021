#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/ZKPSignOnDelegate.h"
#include "base/Date.h"
#include "base/Value.h"
#include "net/WQHTTPRequestOperation.h"
#include "net/ZKPHTTPConnectionDelegate.h"
#include "net/ZKPRESTServiceDelegate.h"

class ZKPPerformanceTimer;

// Posted when a service request's connection fails (object: the operation; user info {"error": the
// error}), on the connection's thread.
inline constexpr std::string_view ZKPN_CONNECTION_DID_FAIL_WITH_ERROR = "ConnectionDidFailWithError";
// Posted on the main thread when a 400 reply comes while no token is held (object: the operation; user
// info: the response headers).
inline constexpr std::string_view ZKPN_OAUTH_TOKEN_REVOKED = "OAuth_Token_Revoked";

// One service request in flight. Before every send it puts fresh session and authorization headers from
// the sign-in manager on its request; it sorts the reply by status into success, one retry after 2 to 4
// seconds, a re-login through the application context's sign-on manager, or a final failure; it can
// stream the body into a file; and it tells its delegate on the main queue, exactly once: succeeded,
// failed (an HTTP status, or -2 for no usable reply) or cancelled.
//
// It is its own connection delegate unless given another one, which then receives the raw reply and
// the operation finishes right after handing it over. While it waits for a retry or a re-login it stays
// executing. Every 2xx reply is a success (a 201 or 204 without a body too).
class ZKPHTTPRequestOperation : public WQHTTPRequestOperation,
                                public ZKPSignOnDelegate,
                                public ZKPHTTPConnectionDelegate {
public:
    // Codes told to delegates besides HTTP statuses.
    static constexpr int kNoUsableReply = -2;

    explicit ZKPHTTPRequestOperation(net::URLRequest request);
    ~ZKPHTTPRequestOperation() override;

    std::string className() const override { return "ZKPHTTPRequestOperation"; }
    // Every request.
    static bool canProcessRequest(const net::URLRequest&) { return true; }

    // ---- Fields
    std::shared_ptr<ZKPPerformanceTimer> timer() const { return timer_; }
    bool bypassVerification() const { return bypassVerification_.load(); }
    void setBypassVerification(bool bypass) { bypassVerification_ = bypass; }
    // The request needs the user's authorization: it is cancelled in the demo company and takes the 401
    // re-login road.
    bool authorized() const { return authorized_.load(); }
    void setAuthorized(bool authorized) { authorized_ = authorized; }
    bool errorReceivingData() const { return errorReceivingData_.load(); }
    bool processErrorResponseData() const { return processErrorResponseData_.load(); }
    std::int32_t retryCount() const { return retryCount_.load(); }
    // Weak.
    std::shared_ptr<ZKPRESTServiceDelegate> delegate() const;
    void setDelegate(const std::shared_ptr<ZKPRESTServiceDelegate>& delegate);
    // Weak; the operation itself until another one is set.
    std::shared_ptr<ZKPHTTPConnectionDelegate> connectionDelegate() const;
    void setConnectionDelegate(const std::shared_ptr<ZKPHTTPConnectionDelegate>& delegate);
    bool isOwnConnectionDelegate() const;
    // The download file; the caller gives the operation an output stream to it (setOutputStream). A
    // resend opens a new stream to the same path.
    std::optional<std::string> fileName() const;
    void setFileName(std::optional<std::string> fileName);
    std::optional<std::string> authorizationHeader() const;
    void setAuthorizationHeader(std::optional<std::string> header);
    // When the authorization headers were last put on the request.
    std::optional<base::Date> authenticationTimestamp() const;

    // ---- The operation's steps
    // Start and every resend (nothing once finished): cancels at once an authorized request in the demo
    // company; otherwise puts fresh headers on the request and starts a connection on the calling thread.
    void operationDidStart() override;
    // The sign-in manager's session and authorization headers replace the request's header fields (the
    // manager is asked outside the operation's lock: it may wait for the main thread).
    void prepareConnection();
    void finish() override;
    // The status table: 400 without a token waits for a re-login, 400 with one, 401, 403, 404 and 503
    // give up, every other code is retried once.
    void handleError(int code, const std::optional<net::HTTPHeaders>& headers);
    void retry(int code);
    void giveUp(int code, const std::optional<net::HTTPHeaders>& headers);
    void handleCancellation();

    // ---- As its own connection delegate (main queue)
    void notifyConnectionDone(base::Data body, const std::string& contentType) override;
    void notifyConnectionError(int code, const std::optional<net::HTTPHeaders>& headers) override;

    // ---- Re-login outcome (main thread)
    void loginSuccessful() override;
    void reloginSuccessful() override;
    void loginFailed() override;
    void loggedOut() override;

    // ---- Reply checks and helpers
    // A file download takes any type; otherwise XML, JSON or PDF (ignoring case, anywhere in the value).
    bool isResultContentTypeValid(std::string_view contentType) const;
    static bool isContentTypeXML(std::string_view contentType);
    // The download file or the body is not empty (or the reply is a 2xx other than 200, which may come
    // without one) and the status was not an error.
    bool isReceivedDataValid() const;
    // Deletes the download file (errors ignored) and forgets its name.
    void removeBlobFile();
    std::optional<net::HTTPHeaders> getResponseHeaders() const { return responseHeaders(); }
    std::string getMethodString() const;
    // The URL's text before the first "?".
    std::string getBaseUrlString() const;
    // The query split at "&" into key=value pairs (a pair without "=" maps to ""); none without a query.
    std::optional<base::Dictionary> getParameters() const;

protected:
    void connectionDidReceiveResponse(net::URLConnection& connection,
                                      const std::shared_ptr<net::URLResponse>& response) override;
    void connectionDidReceiveData(net::URLConnection& connection, const base::Data& data) override;
    void connectionDidFinishLoading(net::URLConnection& connection) override;
    void connectionDidFailWithError(net::URLConnection& connection, const base::Error& error) override;

private:
    std::shared_ptr<ZKPHTTPRequestOperation> self();
    void lap(const std::string& text);
    int statusCode() const;
    // A 2xx reply other than 200, which counts as a success without a body.
    bool mayHaveEmptyBody() const;
    // The connection delegate as it stands now (the operation itself, or the other one when it lives).
    std::shared_ptr<ZKPHTTPConnectionDelegate> connectionDelegateTarget();
    // Claims the one outcome report; false when one was made already.
    bool claimOutcome();
    void askForRelogin();

    std::shared_ptr<ZKPPerformanceTimer> timer_;
    std::atomic<bool> bypassVerification_{false};
    std::atomic<bool> authorized_{false};
    std::atomic<bool> errorReceivingData_{false};
    std::atomic<bool> processErrorResponseData_{false};
    std::atomic<std::int32_t> retryCount_{0};
    std::atomic<bool> outcomeReported_{false};
    // Guarded by the operation's lock.
    std::weak_ptr<ZKPRESTServiceDelegate> delegate_;
    std::weak_ptr<ZKPHTTPConnectionDelegate> connectionDelegate_;
    bool ownConnectionDelegate_ = true;
    std::optional<std::string> fileName_;
    std::optional<std::string> downloadPath_;
    std::optional<std::string> authorizationHeader_;
    std::optional<base::Date> authenticationTimestamp_;
};
