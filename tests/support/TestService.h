#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace zktest {

// The local test service: an HTTPS server on 127.0.0.1 or another loopback address (ephemeral port) with a private CA and server
// certificate made at start, or plain HTTP on request. It runs on its own threads inside the test
// process and stops when destroyed. Tests set up routes; every request is recorded.
//
// Endpoint families (the authorization server, realms, hydration, ...) derive from Endpoints and add
// their routes in install().
class TestService {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    struct Part {
        std::string name;
        std::optional<std::string> fileName;
        std::optional<std::string> contentType;
        Fields headers;
        std::string body;
    };

    struct Request {
        std::string method;
        std::string path;
        Fields query;  // decoded
        Fields headers;
        std::string body;
        std::vector<Part> parts;  // multipart/form-data bodies, in order
        int remotePort = 0;       // the client's port: one value per connection
        std::string target;       // the request line's target as sent: path and query, still escaped

        std::optional<std::string> header(std::string_view name) const;  // case-insensitive
        std::optional<std::string> queryValue(std::string_view name) const;
    };

    struct Reply {
        int status = 200;
        Fields headers;
        std::string body;
        std::string contentType = "text/plain";
        double delaySeconds = 0;          // before anything is sent
        std::vector<std::string> chunks;  // chunked body, sent one by one (body ignored)
        double chunkInterval = 0;         // pause before each chunk after the first
        std::optional<std::size_t> closeAfter;  // announce body's length, send this many bytes, close
        bool gzip = false;                // body sent gzip-encoded with Content-Encoding: gzip

        static Reply text(std::string body, int status = 200, std::string contentType = "text/plain");
        static Reply redirect(std::string location, int status = 302);
    };

    using Handler = std::function<Reply(const Request&)>;

    class Endpoints {
    public:
        virtual ~Endpoints() = default;
        virtual void install(TestService& service) = 0;
    };

    struct Options {
        bool tls = true;
        bool keepAlive = false;  // off: one request per connection; on: kept until idle for keepAliveSeconds
        int keepAliveSeconds = 1;  // stopping waits that long
        int port = 0;              // 0: an ephemeral port
        // The loopback address to listen on (127.x.y.z only; anything else is refused at start).
        std::string address = "127.0.0.1";
        // Further host names of the certificate (beside kHostNames).
        std::vector<std::string> hostNames = {};
    };

    // --- named hosts (one block; extend below) ---
    // The certificate also names these hosts, so a load can reach the service under them through a
    // host-to-address override of its loading context (setAddressForHost(host, port(), "127.0.0.1")).
    static constexpr const char* kMakerHost = "app.zelkara-online.example";
    static constexpr const char* kForeignHost = "www.foreign-site.example";
    static constexpr const char* kHostNames[] = {"zelkara-online.example", "*.zelkara-online.example",
                                                 "foreign-site.example", "*.foreign-site.example"};
    // "https://<host>:<port>" followed by the path (or http).
    std::string urlForHost(std::string_view host, std::string_view pathAndQuery) const;

    TestService();
    explicit TestService(Options options);
    ~TestService();
    TestService(const TestService&) = delete;
    TestService& operator=(const TestService&) = delete;

    int port() const { return port_; }
    // "https://<address>:<port>" (or http).
    std::string baseURL() const;
    const std::string& address() const { return options_.address; }
    std::string url(std::string_view pathAndQuery) const { return baseURL() + std::string(pathAndQuery); }
    // PEM file of the private CA (empty for plain HTTP).
    const std::string& caFile() const { return caFile_; }

    // A route: method ("*" for any) and exact path, or a path prefix ending in "*". Later routes win.
    void on(std::string method, std::string path, Handler handler);
    void reply(std::string method, std::string path, Reply reply);
    void install(Endpoints& endpoints) { endpoints.install(*this); }

    std::vector<Request> requests() const;
    std::size_t requestCount() const;
    // The most recent request to path, if any.
    std::optional<Request> lastRequest(std::string_view path) const;

    struct Server;

private:
    struct Route {
        std::string method;
        std::string path;
        Handler handler;
    };
    Reply dispatch(const Request& request);
    // Waits up to seconds; false when the service stops meanwhile.
    bool pause(double seconds);

    Options options_;
    std::string directory_;
    std::string caFile_;
    std::string certFile_;
    std::string keyFile_;
    int port_ = 0;
    std::unique_ptr<Server> server_;
    std::thread thread_;

    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    std::vector<Route> routes_;
    std::vector<Request> requests_;
};

// Web pages for the web view (one block; extend below). install() adds:
//   /web/app         a page whose model is kAppModel (title "Company Home", a link to /web/next and a bridge link)
//   /web/next        a page whose model is kNextModel (title "Next Page")
//   /web/redirect    302 to /web/app
//   /web/frames      a page (model kFramesModel, title "Frames") with an <iframe name="child"> of /web/frame-child
//   /web/frame-child a page whose model is kChildModel (title "Child")
//   /web/set-cookie  a page (model kAppModel) whose reply sets the cookie "zkw_session=s3cr3t; Path=/"
//   /web/download    an attachment whose Content-Disposition suggests "../../outside/report.csv"
//   /web/plain       a page without a model (title "Plain")
class WebPages : public TestService::Endpoints {
public:
    static constexpr const char* kAppModel = "app";
    static constexpr const char* kNextModel = "next";
    static constexpr const char* kFramesModel = "frames";
    static constexpr const char* kChildModel = "child";
    static constexpr const char* kDownloadBody = "date,amount\n2024-03-05,12.50\n";

    // An HTML page naming its model in the meta element the headless web view reads.
    static std::string page(const std::string& title, const std::string& model, const std::string& body = {});
    void install(TestService& service) override;
};

// The companies (realms) service (one block; extend below). install() adds GET kPath, which answers the
// reply set last (by default 200 with the realms document of twoCompanies()). Companies are written in
// the service's namespaces, the user's own elements with a prefix.
class RealmsService : public TestService::Endpoints {
public:
    struct Company {
        std::string id;
        std::string name;
        std::string baseURI;
        std::string subscriptionStatus;
    };
    static constexpr const char* kPath = "/companies/v1/realms";
    static constexpr const char* kLoginName = "user@example.com";
    static constexpr const char* kTicket = "T-3f9a-secret-ticket";
    static constexpr const char* kAgentId = "agent-4711";

    static std::vector<Company> twoCompanies();
    // A realms document of the companies; `extra` goes into the root element before the first company.
    static std::string document(const std::vector<Company>& companies, const std::string& extra = {});
    static TestService::Reply xml(std::string body, int status = 200);

    void setReply(TestService::Reply reply);
    void install(TestService& service) override;

private:
    std::mutex mutex_;
    TestService::Reply reply_ = xml(document(twoCompanies()));
};

// The legacy sign-in endpoints below kURIPath (one block; extend below). install() adds GET
// "device/activate", "user/authorize", "token" and "token/revoke" and POST "user/sup", each answering the
// reply set for it last (by default 200 text/xml with the documents below). path() gives an endpoint's
// full path on the service.
class LegacySignInService : public TestService::Endpoints {
public:
    static constexpr const char* kURIPath = "mobile/oauth/v2/ios/";
    static constexpr const char* kConsumerKey = "ck-legacy-1";
    static constexpr const char* kConsumerSecret = "cs-legacy-secret";
    static constexpr const char* kToken = "tk-legacy-1";
    static constexpr const char* kTokenSecret = "ts-legacy-secret";
    static constexpr const char* kAuthId = "auth-77";
    static constexpr const char* kEmail = "owner@example.com";
    static constexpr const char* kActivate = "device/activate";
    static constexpr const char* kAuthorize = "user/authorize";
    static constexpr const char* kTokenEndpoint = "token";
    static constexpr const char* kRevoke = "token/revoke";
    static constexpr const char* kSignup = "user/sup";

    static std::string path(std::string_view endpoint);
    // <authorization authId email> with one realm (id "42") and one app setting.
    static std::string authorizationElement();
    static std::string activateDocument();
    static std::string authorizeDocument();
    // An accessToken with the lifetime text (none: no expiresSeconds element) and the authorization.
    static std::string tokenDocument(const std::optional<std::string>& expiresSeconds = std::string("3600"),
                                     bool withAuthorization = true);
    static TestService::Reply xml(std::string body, int status = 200);
    // A service error envelope whose first error has the code (none: a fault without errors).
    static TestService::Reply envelope(int status, const std::optional<std::string>& code);
    // An empty refusal whose WWW-Authenticate header names the oauth_problem (none: no header).
    static TestService::Reply problem(int status, const std::optional<std::string>& oauthProblem);

    void setReply(const std::string& endpoint, TestService::Reply reply);
    void install(TestService& service) override;

private:
    std::mutex mutex_;
    std::vector<std::pair<std::string, TestService::Reply>> replies_;
};

}  // namespace zktest
