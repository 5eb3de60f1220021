#include "HttpTransaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <regex>

#include "base/Clock.h"
#include "base/Error.h"
#include "base/Locale.h"
#include "HttpUserAgent.h"
#include "net/URLError.h"
#include "ServerTestFixture.h"
#include "ServiceOperation.h"
#include "support/RunLoopPump.h"

namespace {

using tavriktest::ServerTest;
using zktest::AuthorizationServer;
using zktest::TestService;

// A transaction of the test's own: POST "probe" with the given fields; a 200 reply must be a JSON object.
class ProbeTransaction : public HttpTransaction {
public:
    using HttpTransaction::HttpTransaction;
    net::HTTPHeaders headers;
    std::string body = "a=1";
    std::string target = "probe";

    base::Data generateRequest(const net::URL& baseUrl, std::optional<net::URL>& completeUrl,
                               net::HTTPHeaders& outHeaders, std::string& verb) override {
        completeUrl = resolve(baseUrl, target);
        outHeaders = headers;
        verb = "POST";
        return base::Data::fromString(body);
    }
    std::optional<TavrikAuthorizationError> handleResponse(const std::shared_ptr<const net::HTTPURLResponse>& response,
                                                           const base::Data& content) override {
        if (!response) return handleAuthenticateResponseError(content);
        if (response->statusCode() != 200) return handleResponseError(response, content);
        if (auto e = validateResponseContentTypeIsJsonUtf8(response->allHeaderFields())) return e;
        if (auto e = validateResponseContent(response->allHeaderFields(), content)) return e;
        auto parsed = parseJsonData(content);
        if (!parsed) return parsed.error();
        return std::nullopt;
    }
};

class ProbeOperation : public ServiceOperation {
public:
    std::shared_ptr<ProbeTransaction> transaction;
    std::optional<TavrikAuthorizationError> outcome;

    void main() override {
        Exchange reply = exchange(*transaction, "Probe");
        outcome = reply.error ? transportError(*reply.error) : transaction->handleResponse(reply.response, reply.content);
    }
};

class HttpTransactionTest : public ServerTest {
protected:
    std::shared_ptr<ProbeOperation> probe() {
        auto operation = prepare<ProbeOperation>();
        operation->transaction = std::make_shared<ProbeTransaction>(record);
        return operation;
    }
    std::optional<TavrikAuthorizationError> exchangeWith(TestService::Reply reply) {
        service.reply("POST", "/probe", std::move(reply));
        auto operation = probe();
        run(operation);
        return operation->outcome;
    }
    std::string network() const { return std::string(NetworkCommunicationErrorDomain); }
    std::string server_() const { return std::string(AuthorizationServerErrorDomain); }
};

TEST(HttpTransactionContentTest, JsonInUtf8) {
    const std::vector<std::pair<std::optional<std::string_view>, bool>> cases = {
        {"application/json", true},
        {"Application/JSON;Charset=utf-8", true},
        {"application/json; charset=UTF-8", true},
        {"application/json; charset=iso-8859-1", false},
        {"text/json", false},
        {"text/html", false},
        {"", false},
        {std::nullopt, false},
    };
    for (const auto& [type, json] : cases)
        EXPECT_EQ(HttpTransaction::isContentTypeJsonUtf8(type), json) << type.value_or("(none)");
}

TEST(HttpTransactionContentTest, ContentChecksInOrder) {
    struct Case {
        net::HTTPHeaders headers;
        std::string body;
        std::optional<std::int64_t> code;
    };
    const std::vector<Case> cases = {
        {{{"Content-Type", "text/plain"}}, "{}", 3},
        {{}, "{}", 2},
        {{{"Content-Type", "application/json"}, {"Content-Length", "0"}}, "{}", 4},
        {{{"Content-Type", "application/json"}, {"Content-Length", "zero"}}, "{}", 4},
        {{{"Content-Type", "application/json"}, {"Content-Length", "12"}}, "0123456789", 5},
        {{{"Content-Type", "application/json"}, {"Content-Length", "12"}}, "", 6},
        {{{"Content-Type", "application/json"}}, "", 6},
        {{{"Content-Type", "application/json"}}, "0123456789", std::nullopt},
        {{{"Content-Type", "application/json"}, {"Content-Length", ""}}, "0123456789", std::nullopt},
        {{{"Content-Type", "application/json"}, {"Content-Length", "10"}}, "0123456789", std::nullopt},
    };
    for (const auto& c : cases) {
        auto error = HttpTransaction::validateResponseContentTypeIsJsonUtf8(c.headers);
        if (!error) error = HttpTransaction::validateResponseContent(c.headers, base::Data::fromString(c.body));
        ASSERT_EQ(error.has_value(), c.code.has_value()) << c.body;
        if (!error) continue;
        EXPECT_EQ(error->domain(), NetworkCommunicationErrorDomain);
        EXPECT_EQ(error->code(), *c.code);
        EXPECT_EQ(error->userInfo(), c.headers.dictionary());
    }
}

TEST(HttpTransactionContentTest, BaseOperationsMustBeOverridden) {
    HttpTransaction transaction(nullptr);
    std::optional<net::URL> url;
    net::HTTPHeaders headers;
    std::string verb;
    try {
        (void)transaction.generateRequest(*net::URL::parse("https://a.example/"), url, headers, verb);
        FAIL();
    } catch (const base::InternalInconsistency& e) {
        EXPECT_STREQ(e.what(), "This method, generateRequest:completeUrl:headers:verb:, must be overridden in a subclass");
    }
    EXPECT_THROW((void)transaction.handleResponse(nullptr, {}), base::InternalInconsistency);
}

TEST(HttpTransactionContentTest, RedactedAuthorizationKeepsTheLength) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Basic dXNlcjpwYXNz", "Basic ************"},
        {"Bearer AT.x", "Basic *****"},
        {"Basic ", "Basic "},
        {"abc", "Bas"},
    };
    for (const auto& [value, masked] : cases) {
        auto out = ServiceOperation::redactAuthorizationHeader({{"Authorization", value}, {"Accept", "x"}});
        EXPECT_FALSE(out.contains("Authorization"));
        EXPECT_EQ(out.get("Authorization (Redacted)"), base::Value(masked));
        EXPECT_EQ(out.get("Accept"), base::Value("x"));
    }
    EXPECT_EQ(ServiceOperation::redactAuthorizationHeader({{"Accept", "x"}}), (base::Dictionary{{"Accept", "x"}}));
}

TEST_F(HttpTransactionTest, ClientAuthenticationIsBasicOfIdAndSecret) {
    registerClient();
    // "client-id-1:client-secret-Qx7v"
    EXPECT_EQ(HttpTransaction(record).clientBasicAuthorizationHeader(), "Basic Y2xpZW50LWlkLTE6Y2xpZW50LXNlY3JldC1ReDd2");
}

TEST_F(HttpTransactionTest, EveryRequestCarriesTheFixedHeadersAndNoCookie) {
    base::Locale::setCurrentForTesting(base::Locale("fr_CA"));
    service.reply("POST", "/probe", AuthorizationServer::jsonReply("{}"));
    auto first = probe();
    first->transaction->headers = {{"Cache-Control", "max-age=60"}, {"X-Own", "kept"}};
    auto second = probe();
    run(first);
    run(second);
    base::Locale::setCurrentForTesting(std::nullopt);
    EXPECT_FALSE(first->outcome) << first->outcome->description().value_or("");

    auto requests = service.requests();
    ASSERT_EQ(requests.size(), 2u);
    const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12}");
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, "/probe");
        EXPECT_EQ(request.body, "a=1");
        EXPECT_EQ(request.header("User-Agent"), HttpUserAgent::text());
        EXPECT_EQ(request.header("Accept-Language"), "fr-CA");
        EXPECT_EQ(request.header("Cache-Control"), "no-cache, no-store");
        EXPECT_TRUE(std::regex_match(request.header("tavrik_tid").value_or(""), uuid));
        EXPECT_FALSE(request.header("Cookie"));
    }
    EXPECT_EQ(requests[0].header("X-Own"), "kept");
    EXPECT_NE(requests[0].header("tavrik_tid"), requests[1].header("tavrik_tid"));
    EXPECT_TRUE(std::regex_match(HttpUserAgent::text(),
                                 std::regex(R"(com\.zelkara\.TavrikAuthorization/1\.1\.4 \(13\); com\.zelkara\.desktop/1; .+/.*)")))
        << HttpUserAgent::text();
}

TEST_F(HttpTransactionTest, ErrorRepliesAndTheRecordCleanUp) {
    const std::vector<std::string> everything = {"AccessToken", "AccessTokenValidEndDateTime", "AccessTokenValidStartDateTime",
                                                 "ClientId", "ClientSecret", "RefreshToken",
                                                 "RefreshTokenValidEndDateTime", "RefreshTokenValidStartDateTime",
                                                 "Username"};
    const std::vector<std::string> clientOnly = {"ClientId", "ClientSecret", "Username"};
    struct Case {
        int status;
        std::string contentType;
        std::string body;
        std::string domain;
        std::int64_t code;
        std::vector<std::string> keysAfter;
    };
    const std::string json = "application/json;charset=UTF-8";
    const std::vector<Case> cases = {
        {500, "text/html", "<html>down</html>", server_(), 500, everything},
        {400, json, R"({"error":"invalid_grant"})", server_(), 4, clientOnly},
        {400, "Application/JSON;Charset=utf-8", R"({"error":"invalid_grant","error_description":"gone"})", server_(), 4,
         clientOnly},
        {401, json, R"({"error":"invalid_client"})", server_(), 3, {}},
        {401, json, R"({"error":"unauthorized_client"})", server_(), 10, {}},
        {400, json, R"({"error":"Invalid_Grant"})", server_(), -1, everything},
        {400, json, R"({"error_description":"no error text"})", server_(), -1, everything},
        {400, json, R"({"error":"invalid_scope"})", server_(), 6, everything},
        {400, "application/json; charset=iso-8859-1", R"({"error":"invalid_grant"})", server_(), 400, everything},
        {400, json, "abc", network(), 6, everything},
        {200, json, "[1,2]", network(), 6, everything},
        {200, "text/plain", "{}", network(), 3, everything},
    };
    for (const auto& c : cases) {
        registerClient();
        holdTokens();
        auto error = exchangeWith(TestService::Reply::text(c.body, c.status, c.contentType));
        ASSERT_TRUE(error) << c.body;
        EXPECT_EQ(error->domain(), c.domain) << c.body;
        EXPECT_EQ(error->code(), c.code) << c.body;
        auto keys = storedKeys();
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, c.keysAfter) << c.body;
        record->deleteAll();
    }
}

TEST_F(HttpTransactionTest, ErrorDetailsTravelWithTheError) {
    auto html = exchangeWith(TestService::Reply::text("<html/>", 503, "text/html"));
    ASSERT_TRUE(html);
    EXPECT_EQ(html->userInfo().get("Content-Type"), base::Value("text/html"));
    EXPECT_EQ(html->description(), "Server error status code: 503 'service unavailable'");

    auto body = exchangeWith(AuthorizationServer::errorReply("invalid_grant", 400,
                                                             {{"error_description", "Bad password"},
                                                              {"x_error_reason", "account_lockout"}}));
    ASSERT_TRUE(body && body->serverErrorResponse());
    EXPECT_EQ(body->serverErrorResponse()->errorReason(), "account_lockout");
    EXPECT_EQ(body->authorizationServerError(), 4);
    EXPECT_EQ(body->userInfo().get("error_description"), base::Value("Bad password"));

    auto garbage = exchangeWith(TestService::Reply::text("abc", 400, "application/json"));
    ASSERT_TRUE(garbage);
    EXPECT_TRUE(garbage->userInfo().get("Parse error detail").isString());
}

TEST_F(HttpTransactionTest, ZeroContentLengthIsNoServerError) {
    holdTokens();
    auto error = exchangeWith(TestService::Reply::text("", 400, "application/json"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), NetworkCommunicationErrorDomain);
    EXPECT_EQ(error->code(), 4);
    EXPECT_TRUE(record->hasAccessToken());
}

TEST_F(HttpTransactionTest, ContentLengthIsCheckedAgainstTheBodyAsReceived) {
    // Chunked framing wins over a Content-Length field, which then announces a length of its own.
    TestService::Reply reply;
    reply.status = 200;
    reply.contentType = "application/json";
    reply.headers = {{"Content-Length", "12"}};
    reply.chunks = {"{\"a\":", "12345}"};
    auto error = exchangeWith(reply);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), NetworkCommunicationErrorDomain);
    EXPECT_EQ(error->code(), 5);

    // A gzip body that was not asked for stays as it came: its length is the advertised one.
    TestService::Reply gzip = AuthorizationServer::jsonReply("{\"a\":1}");
    gzip.gzip = true;
    auto raw = exchangeWith(gzip);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->code(), 6);  // not 5: the bytes are compressed, not JSON
}

TEST_F(HttpTransactionTest, UnansweredChallengeWithBodyIsTheServerReply) {
    holdTokens();
    registerClient();
    TestService::Reply reply = AuthorizationServer::errorReply("invalid_grant", 401);
    reply.headers = {{"WWW-Authenticate", "Basic realm=\"tokens\""}};
    auto error = exchangeWith(reply);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), AuthorizationServerErrorDomain);
    EXPECT_EQ(error->code(), 4);
    EXPECT_FALSE(record->hasAccessToken());
}

TEST_F(HttpTransactionTest, TransportErrorsComeThroughUnchanged) {
    auto operation = probe();
    operation->setAuthorizationServerBaseUrl(net::URL::parse("https://127.0.0.1:1/"));
    run(operation);
    ASSERT_TRUE(operation->outcome);
    EXPECT_EQ(operation->outcome->domain(), net::kURLErrorDomain);
    EXPECT_EQ(operation->outcome->code(), net::URLErrorCannotConnectToHost);
    EXPECT_TRUE(operation->outcome->description());
}

TEST_F(HttpTransactionTest, TracesMaskCredentialsBodiesAndCookies) {
    registerClient();
    TestService::Reply reply = AuthorizationServer::jsonReply(R"({"ok":"yes"})");
    reply.headers = {{"Set-Cookie", "session=Cookie-9sQ; Path=/"}};
    service.reply("POST", "/probe", reply);
    auto operation = probe();
    operation->transaction->headers = {{"Authorization", HttpTransaction(record).clientBasicAuthorizationHeader()}};
    operation->transaction->body = "password=pass-W0rd!";
    run(operation);

    const auto messages = log->messages();
    ASSERT_GE(messages.size(), 2u);
    const std::string& sent = messages[messages.size() - 2];
    const std::string& received = messages.back();
    EXPECT_TRUE(sent.starts_with("INFO\tSending 'Probe' request:\r\nURL: '" + service.url("/probe") + "'\r\nVerb: 'POST'"))
        << sent;
    EXPECT_NE(sent.find("Authorization (Redacted)"), std::string::npos) << sent;
    EXPECT_NE(sent.find("Basic " + std::string(40, '*')), std::string::npos) << sent;
    EXPECT_NE(sent.find("Content (Redacted): '" + std::string(19, '*') + "'\r\n"), std::string::npos) << sent;
    EXPECT_TRUE(received.starts_with("INFO\tReceived 'Probe' response:\r\nError: '(null)'\r\nURL: '" +
                                     service.url("/probe") + "'\r\nStatus code: 200\r\n"))
        << received;
    EXPECT_NE(received.find("Content (Redacted): '************'"), std::string::npos) << received;
    expectLogWithout({"pass-W0rd", "Y2xpZW50", "client-secret", "Cookie-9sQ", "yes"});
}

TEST_F(HttpTransactionTest, TracesAndErrorsMaskSecretsOfTheQuery) {
    registerClient();
    service.reply("POST", "/probe", AuthorizationServer::jsonReply("{}"));
    auto operation = probe();
    operation->transaction->target = "probe?ticket=T-9q&access_token=A-7z&x=1";
    run(operation);
    const auto messages = log->messages();
    ASSERT_GE(messages.size(), 2u);
    const std::string url = "URL: '" + service.url("/probe?ticket=***&access_token=***&x=1") + "'";
    EXPECT_NE(messages[messages.size() - 2].find(url), std::string::npos) << messages[messages.size() - 2];
    EXPECT_NE(messages.back().find(url), std::string::npos) << messages.back();

    // A transport error's failing URL, as traced.
    auto failing = probe();
    failing->transaction->target = "probe?code=C-5k";
    failing->setAuthorizationServerBaseUrl(net::URL::parse("https://127.0.0.1:1/"));
    run(failing);
    ASSERT_TRUE(failing->outcome);
    EXPECT_EQ(failing->outcome->description().value_or("").find("C-5k"), std::string::npos);
    expectLogWithout({"T-9q", "A-7z", "C-5k"});
}

TEST_F(HttpTransactionTest, SimulatedDelayRunsOnTheClock) {
    base::Clock::VirtualScope clock;
    const base::Date start = base::Clock::now();
    std::atomic<double> arrived{0};
    service.on("POST", "/probe", [&](const TestService::Request&) {
        arrived = base::Clock::now().timeIntervalSince1970();
        return AuthorizationServer::jsonReply("{}");
    });
    auto operation = probe();
    operation->setSimulatedNetworkDelayInterval(5);
    queue->addOperation(operation);
    // Time moves only when the test moves it; the request leaves once 5 s have gone by.
    zktest::pumpUntil([&] {
        if (arrived.load() == 0) base::Clock::advance(1);
        return operation->isFinished();
    });
    EXPECT_GE(arrived.load() - start.timeIntervalSince1970(), 5.0);
    EXPECT_FALSE(operation->outcome);
}

}  // namespace
