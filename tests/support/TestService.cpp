#define CPPHTTPLIB_OPENSSL_SUPPORT
#include "support/TestService.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "base/Ascii.h"

namespace zktest {

struct TestService::Server {
    std::unique_ptr<httplib::Server> http;
};

namespace {

namespace fs = std::filesystem;

std::optional<std::string> findField(const TestService::Fields& fields, std::string_view name) {
    for (const auto& [k, v] : fields)
        if (base::asciiEqualsIgnoringCase(k, name)) return v;
    return std::nullopt;
}

// --- certificates --------------------------------------------------------------------------------

EVP_PKEY* makeKey() { return EVP_EC_gen("P-256"); }

void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) throw std::runtime_error("certificate extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

X509* makeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, long serial, bool ca,
                      const std::string& altNames = "IP:127.0.0.1,DNS:localhost") {
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 7L * 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Zelkara tests"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509* signer = issuer ? issuer : cert;
    X509_set_issuer_name(cert, X509_get_subject_name(signer));
    if (ca) {
        addExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        addExtension(cert, signer, NID_subject_key_identifier, "hash");
    } else {
        addExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert, signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        addExtension(cert, signer, NID_ext_key_usage, "serverAuth");
        addExtension(cert, signer, NID_subject_alt_name, altNames.c_str());
        addExtension(cert, signer, NID_authority_key_identifier, "keyid:always");
    }
    if (!X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256())) throw std::runtime_error("certificate signature");
    return cert;
}

void writePEM(const std::string& path, X509* cert, EVP_PKEY* key) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) throw std::runtime_error("cannot write " + path);
    bool ok = cert ? PEM_write_X509(f, cert) : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
    if (!ok) throw std::runtime_error("cannot write " + path);
}

// --- bodies --------------------------------------------------------------------------------------

std::string gzip(const std::string& data) {
    z_stream s{};
    deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&s, data.size()) + 32, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    s.avail_in = static_cast<uInt>(data.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

std::optional<std::string> boundaryOf(const std::string& contentType) {
    auto pos = contentType.find("boundary=");
    if (pos == std::string::npos) return std::nullopt;
    std::string b = contentType.substr(pos + 9);
    b = b.substr(0, b.find(';'));
    if (b.size() >= 2 && b.front() == '"' && b.back() == '"') b = b.substr(1, b.size() - 2);
    return b;
}

std::optional<std::string> dispositionParameter(const std::string& disposition, const std::string& name) {
    std::string key = name + "=\"";
    std::size_t pos = 0;
    while ((pos = disposition.find(key, pos)) != std::string::npos) {
        if (pos == 0 || disposition[pos - 1] == ' ' || disposition[pos - 1] == ';') {
            auto end = disposition.find('"', pos + key.size());
            return disposition.substr(pos + key.size(), end - pos - key.size());
        }
        pos += key.size();
    }
    return std::nullopt;
}

std::vector<TestService::Part> parseMultipart(const std::string& body, const std::string& boundary) {
    std::vector<TestService::Part> parts;
    std::string delimiter = "--" + boundary;
    std::size_t pos = body.find(delimiter);
    while (pos != std::string::npos) {
        pos += delimiter.size();
        if (body.compare(pos, 2, "--") == 0) break;
        if (body.compare(pos, 2, "\r\n") != 0) break;
        pos += 2;
        auto headerEnd = body.find("\r\n\r\n", pos);
        if (headerEnd == std::string::npos) break;
        TestService::Part part;
        std::string headers = body.substr(pos, headerEnd - pos);
        std::size_t line = 0;
        while (line < headers.size()) {
            auto eol = headers.find("\r\n", line);
            if (eol == std::string::npos) eol = headers.size();
            std::string h = headers.substr(line, eol - line);
            auto colon = h.find(':');
            if (colon != std::string::npos) {
                std::string value = h.substr(colon + 1);
                while (!value.empty() && value.front() == ' ') value.erase(0, 1);
                part.headers.emplace_back(h.substr(0, colon), value);
            }
            line = eol + 2;
        }
        auto next = body.find("\r\n" + delimiter, headerEnd + 4);
        if (next == std::string::npos) break;
        part.body = body.substr(headerEnd + 4, next - headerEnd - 4);
        if (auto d = findField(part.headers, "Content-Disposition")) {
            part.name = dispositionParameter(*d, "name").value_or("");
            part.fileName = dispositionParameter(*d, "filename");
        }
        part.contentType = findField(part.headers, "Content-Type");
        parts.push_back(std::move(part));
        pos = next + 2;
    }
    return parts;
}

constexpr const char* kMultipartStandIn = "application/x-zktest-multipart";
constexpr const char* kOriginalContentType = "X-ZKTest-Original-Content-Type";
constexpr const char* kOriginalAcceptEncoding = "X-ZKTest-Original-Accept-Encoding";

}  // namespace

std::optional<std::string> TestService::Request::header(std::string_view name) const { return findField(headers, name); }

std::optional<std::string> TestService::Request::queryValue(std::string_view name) const { return findField(query, name); }

TestService::Reply TestService::Reply::text(std::string body, int status, std::string contentType) {
    Reply r;
    r.status = status;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

TestService::Reply TestService::Reply::redirect(std::string location, int status) {
    Reply r;
    r.status = status;
    r.headers.emplace_back("Location", std::move(location));
    r.body = "redirecting";
    return r;
}

TestService::TestService() : TestService(Options{}) {}

TestService::TestService(Options options) : options_(options), server_(std::make_unique<Server>()) {
    // Tests never listen beyond this machine.
    if (options_.address.rfind("127.", 0) != 0 || options_.address.find_first_not_of("0123456789.") != std::string::npos)
        throw std::invalid_argument("the test service listens on loopback addresses only");
    std::string tmpl = (fs::temp_directory_path() / "zk-service-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make the service folder");
    directory_ = tmpl;

    if (options_.tls) {
        EVP_PKEY* caKey = makeKey();
        X509* ca = makeCertificate(caKey, "Zelkara Test CA", nullptr, nullptr, 1, true);
        EVP_PKEY* key = makeKey();
        // Named hosts too, for loads that reach the service through a host-to-address override.
        std::string altNames = "IP:127.0.0.1,DNS:localhost";
        for (const char* name : kHostNames) altNames += std::string(",DNS:") + name;
        for (const auto& name : options_.hostNames) altNames += ",DNS:" + name;
        X509* cert = makeCertificate(key, "127.0.0.1", ca, caKey, 2, false, altNames);
        caFile_ = directory_ + "/ca.pem";
        certFile_ = directory_ + "/server.pem";
        keyFile_ = directory_ + "/server-key.pem";
        writePEM(caFile_, ca, nullptr);
        writePEM(certFile_, cert, nullptr);
        writePEM(keyFile_, nullptr, key);
        X509_free(cert);
        X509_free(ca);
        EVP_PKEY_free(key);
        EVP_PKEY_free(caKey);
        server_->http = std::make_unique<httplib::SSLServer>(certFile_.c_str(), keyFile_.c_str());
    } else {
        server_->http = std::make_unique<httplib::Server>();
    }
    auto& svr = *server_->http;
    svr.set_keep_alive_max_count(options_.keepAlive ? 100000 : 1);
    svr.set_keep_alive_timeout(options_.keepAliveSeconds);
    svr.set_tcp_nodelay(true);
    svr.set_read_timeout(10, 0);
    svr.set_write_timeout(10, 0);

    // The service reads multipart bodies itself (order and part headers kept) and encodes replies only
    // as a route says, so both headers are moved aside before the server looks at them.
    svr.set_pre_routing_handler([](const httplib::Request& constReq, httplib::Response&) {
        auto& req = const_cast<httplib::Request&>(constReq);
        auto type = req.get_header_value("Content-Type");
        if (type.rfind("multipart/form-data", 0) == 0) {
            req.headers.erase("Content-Type");
            req.headers.emplace("Content-Type", kMultipartStandIn);
            req.headers.emplace(kOriginalContentType, type);
        }
        if (req.has_header("Accept-Encoding")) {
            auto value = req.get_header_value("Accept-Encoding");
            req.headers.erase("Accept-Encoding");
            req.headers.emplace(kOriginalAcceptEncoding, value);
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        Request recorded;
        recorded.method = req.method;
        recorded.path = req.path;
        recorded.remotePort = req.remote_port;
        recorded.target = req.target;
        for (const auto& [k, v] : req.params) recorded.query.emplace_back(k, v);
        for (const auto& [k, v] : req.headers) {
            if (base::asciiEqualsIgnoringCase(k, "REMOTE_ADDR") || base::asciiEqualsIgnoringCase(k, "REMOTE_PORT") || base::asciiEqualsIgnoringCase(k, "LOCAL_ADDR") ||
                base::asciiEqualsIgnoringCase(k, "LOCAL_PORT"))
                continue;
            if (base::asciiEqualsIgnoringCase(k, kOriginalContentType)) continue;
            if (base::asciiEqualsIgnoringCase(k, kOriginalAcceptEncoding)) {
                recorded.headers.emplace_back("Accept-Encoding", v);
                continue;
            }
            if (base::asciiEqualsIgnoringCase(k, "Content-Type") && v == kMultipartStandIn) {
                recorded.headers.emplace_back(k, req.get_header_value(kOriginalContentType));
                continue;
            }
            recorded.headers.emplace_back(k, v);
        }
        recorded.body = req.body;
        if (auto type = recorded.header("Content-Type"); type && type->rfind("multipart/form-data", 0) == 0)
            if (auto boundary = boundaryOf(*type)) recorded.parts = parseMultipart(req.body, *boundary);
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(recorded);
        }

        Reply reply = dispatch(recorded);
        if (reply.delaySeconds > 0 && !pause(reply.delaySeconds)) {
            res.status = 503;
            return;
        }
        res.status = reply.status;
        for (const auto& [k, v] : reply.headers) res.set_header(k.c_str(), v);
        if (!reply.chunks.empty()) {
            auto chunks = std::make_shared<std::vector<std::string>>(reply.chunks);
            auto next = std::make_shared<std::size_t>(0);
            double interval = reply.chunkInterval;
            res.set_chunked_content_provider(reply.contentType, [this, chunks, next, interval](std::size_t, httplib::DataSink& sink) {
                if (*next >= chunks->size()) {
                    sink.done();
                    return true;
                }
                if (*next > 0 && interval > 0 && !pause(interval)) return false;
                const std::string& chunk = (*chunks)[(*next)++];
                return sink.write(chunk.data(), chunk.size());
            });
            return;
        }
        std::string body = reply.gzip ? gzip(reply.body) : std::move(reply.body);
        if (reply.gzip) res.set_header("Content-Encoding", "gzip");
        if (reply.closeAfter) {
            auto data = std::make_shared<std::string>(body);
            std::size_t limit = std::min(*reply.closeAfter, body.size());
            res.set_content_provider(body.size(), reply.contentType,
                                     [data, limit](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                         if (offset >= limit) return false;
                                         std::size_t n = std::min(length, limit - offset);
                                         return sink.write(data->data() + offset, n);
                                     });
            return;
        }
        res.set_content("", 0, reply.contentType);  // (the type; the body is moved in, not copied)
        res.body = std::move(body);
    };
    svr.Get(".*", handler);
    svr.Post(".*", handler);
    svr.Put(".*", handler);
    svr.Patch(".*", handler);
    svr.Delete(".*", handler);
    svr.Options(".*", handler);

    const std::string& address = options_.address;
    if (options_.port > 0) port_ = svr.bind_to_port(address, options_.port) ? options_.port : -1;
    else port_ = svr.bind_to_any_port(address);
    if (port_ <= 0) throw std::runtime_error("the test service cannot bind");
    thread_ = std::thread([this] { server_->http->listen_after_bind(); });
    // stop() only reaches a server whose accept loop runs.
    while (!server_->http->is_running()) std::this_thread::yield();
}

TestService::~TestService() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    stopping_.notify_all();
    server_->http->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
    std::error_code ec;
    fs::remove_all(directory_, ec);
}

std::string TestService::urlForHost(std::string_view host, std::string_view pathAndQuery) const {
    return std::string(options_.tls ? "https" : "http") + "://" + std::string(host) + ":" + std::to_string(port_) +
           std::string(pathAndQuery);
}

std::string TestService::baseURL() const {
    return std::string(options_.tls ? "https" : "http") + "://" + options_.address + ":" + std::to_string(port_);
}

void TestService::on(std::string method, std::string path, Handler handler) {
    std::lock_guard lock(mutex_);
    routes_.push_back(Route{std::move(method), std::move(path), std::move(handler)});
}

void TestService::reply(std::string method, std::string path, Reply reply) {
    on(std::move(method), std::move(path), [reply = std::move(reply)](const Request&) { return reply; });
}

TestService::Reply TestService::dispatch(const Request& request) {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
            if (it->method != "*" && it->method != request.method) continue;
            bool match = it->path.ends_with('*') ? request.path.starts_with(std::string_view(it->path).substr(0, it->path.size() - 1))
                                                 : it->path == request.path;
            if (match) {
                handler = it->handler;
                break;
            }
        }
    }
    if (!handler) return Reply::text("no route for " + request.method + " " + request.path, 404);
    return handler(request);
}

bool TestService::pause(double seconds) {
    std::unique_lock lock(mutex_);
    return !stopping_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopped_; });
}

std::vector<TestService::Request> TestService::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t TestService::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

std::optional<TestService::Request> TestService::lastRequest(std::string_view path) const {
    std::lock_guard lock(mutex_);
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
        if (it->path == path) return *it;
    return std::nullopt;
}

// Web pages for the web view.

std::string WebPages::page(const std::string& title, const std::string& model, const std::string& body) {
    std::string html = "<!DOCTYPE html>\n<html><head><title>" + title + "</title>";
    if (!model.empty()) html += "<meta name=\"zk-page-model\" content=\"" + model + "\">";
    return html + "</head><body>" + body + "</body></html>";
}

void WebPages::install(TestService& service) {
    auto html = [](std::string body) { return TestService::Reply::text(std::move(body), 200, "text/html; charset=utf-8"); };
    service.reply("GET", "/web/app",
                  html(page("Company Home", kAppModel,
                            "<a id=\"next\" href=\"/web/next\">Next</a> <a id=\"bridge\" href=\"TavrikNative://?cmd=status\">Bridge</a>")));
    service.reply("GET", "/web/next", html(page("Next Page", kNextModel)));
    service.reply("GET", "/web/redirect", TestService::Reply::redirect("/web/app"));
    service.reply("GET", "/web/frames", html(page("Frames", kFramesModel, "<iframe name=\"child\" src=\"/web/frame-child\"></iframe>")));
    service.reply("GET", "/web/frame-child", html(page("Child", kChildModel)));
    auto cookie = html(page("Company Home", kAppModel));
    cookie.headers.emplace_back("Set-Cookie", "zkw_session=s3cr3t; Path=/");
    service.reply("GET", "/web/set-cookie", cookie);
    auto download = TestService::Reply::text(kDownloadBody, 200, "application/octet-stream");
    download.headers.emplace_back("Content-Disposition", "attachment; filename=\"../../outside/report.csv\"");
    service.reply("GET", "/web/download", download);
    service.reply("GET", "/web/plain", html(page("Plain", "")));
}

// The companies (realms) service.

std::vector<RealmsService::Company> RealmsService::twoCompanies() {
    return {{"9130350612345678", "Craig's Design & Landscaping", "https://c1.example.com/", "SUBSCRIBED"},
            {"4620816365012345", "Acme Plumbing", "https://c2.example.com/", "TRIAL"}};
}

std::string RealmsService::document(const std::vector<Company>& companies, const std::string& extra) {
    auto escaped = [](const std::string& text) {
        std::string out;
        for (char c : text) {
            if (c == '&') out += "&amp;";
            else if (c == '<') out += "&lt;";
            else if (c == '>') out += "&gt;";
            else out += c;
        }
        return out;
    };
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<zkw:ZkwUser xmlns:zkw=\"http://schema.zelkara.com/zkw/v1\" xmlns=\"http://schema.zelkara.com/v1\" "
                      "xmlns:zkj=\"http://schema.zelkara.com/zkj/v1\">";
    xml += std::string("<zkw:LoginName>") + kLoginName + "</zkw:LoginName><zkw:Ticket>" + kTicket +
           "</zkw:Ticket><zkw:AgentId>" + kAgentId + "</zkw:AgentId>" + extra;
    for (const auto& company : companies)
        xml += "<UserCompanyMap><CompanyId>" + escaped(company.id) + "</CompanyId><CompanyName>" + escaped(company.name) +
               "</CompanyName><BaseURI>" + escaped(company.baseURI) + "</BaseURI><SubscriptionStatus>" +
               escaped(company.subscriptionStatus) + "</SubscriptionStatus></UserCompanyMap>";
    return xml + "</zkw:ZkwUser>";
}

TestService::Reply RealmsService::xml(std::string body, int status) {
    return TestService::Reply::text(std::move(body), status, "application/xml; charset=utf-8");
}

void RealmsService::setReply(TestService::Reply reply) {
    std::lock_guard lock(mutex_);
    reply_ = std::move(reply);
}

void RealmsService::install(TestService& service) {
    service.on("GET", kPath, [this](const TestService::Request&) {
        std::lock_guard lock(mutex_);
        return reply_;
    });
}

// The legacy sign-in endpoints.

std::string LegacySignInService::path(std::string_view endpoint) {
    return "/" + std::string(kURIPath) + std::string(endpoint);
}

std::string LegacySignInService::authorizationElement() {
    return std::string("<authorization authId=\"") + kAuthId + "\" email=\"" + kEmail +
           "\"><realms><UserCompanyMap><CompanyId>42</CompanyId><CompanyName>Blue Fern</CompanyName>"
           "</UserCompanyMap></realms><appSettings version=\"3\"><setting key=\"payroll.disabled\">"
           "<value>NO</value></setting></appSettings></authorization>";
}

std::string LegacySignInService::activateDocument() {
    return std::string("<?xml version=\"1.0\"?><activateResponse><consumer><key>") + kConsumerKey + "</key><secret>" +
           kConsumerSecret + "</secret></consumer>" + authorizationElement() + "</activateResponse>";
}

std::string LegacySignInService::authorizeDocument() {
    return "<?xml version=\"1.0\"?><authorizeResponse>" + authorizationElement() + "</authorizeResponse>";
}

std::string LegacySignInService::tokenDocument(const std::optional<std::string>& expiresSeconds, bool withAuthorization) {
    std::string body = std::string("<?xml version=\"1.0\"?><tokenResponse><accessToken><token>") + kToken +
                       "</token><secret>" + kTokenSecret + "</secret>";
    if (expiresSeconds) body += "<expiresSeconds>" + *expiresSeconds + "</expiresSeconds>";
    body += "</accessToken>";
    if (withAuthorization) body += authorizationElement();
    return body + "</tokenResponse>";
}

TestService::Reply LegacySignInService::xml(std::string body, int status) {
    return TestService::Reply::text(std::move(body), status, "text/xml; charset=utf-8");
}

TestService::Reply LegacySignInService::envelope(int status, const std::optional<std::string>& code) {
    std::string body = "<?xml version=\"1.0\"?><TavrikResponse xmlns=\"http://schema.zelkara.com/tavrik/v1\" "
                       "requestId=\"r-1\" status=\"fail\"><Fault type=\"ValidationFault\">";
    if (code) body += "<Error code=\"" + *code + "\"><Message>refused</Message></Error>";
    return xml(body + "</Fault></TavrikResponse>", status);
}

TestService::Reply LegacySignInService::problem(int status, const std::optional<std::string>& oauthProblem) {
    auto reply = TestService::Reply::text("", status);
    if (oauthProblem)
        reply.headers.emplace_back("WWW-Authenticate", "OAuth realm=\"legacy\", oauth_problem=\"" + *oauthProblem + "\"");
    return reply;
}

void LegacySignInService::setReply(const std::string& endpoint, TestService::Reply reply) {
    std::lock_guard lock(mutex_);
    for (auto& [name, current] : replies_)
        if (name == endpoint) {
            current = std::move(reply);
            return;
        }
    replies_.emplace_back(endpoint, std::move(reply));
}

void LegacySignInService::install(TestService& service) {
    setReply(kActivate, xml(activateDocument()));
    setReply(kAuthorize, xml(authorizeDocument()));
    setReply(kTokenEndpoint, xml(tokenDocument()));
    setReply(kRevoke, xml("<?xml version=\"1.0\"?><revokeResponse/>"));
    setReply(kSignup, xml(activateDocument()));
    for (const char* endpoint : {kActivate, kAuthorize, kTokenEndpoint, kRevoke, kSignup}) {
        const std::string method = std::string(endpoint) == kSignup ? "POST" : "GET";
        service.on(method, path(endpoint), [this, name = std::string(endpoint)](const TestService::Request&) {
            std::lock_guard lock(mutex_);
            for (const auto& [endpointName, reply] : replies_)
                if (endpointName == name) return reply;
            return TestService::Reply::text("no reply", 500);
        });
    }
}

}  // namespace zktest
