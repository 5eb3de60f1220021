#include "automation/ZKNWebDriverClient.h"

#include <gtest/gtest.h>

#include <atomic>

#include "automation/ZKNWebDriverCommand.h"
#include "automation/ZKNWebDriverResponse.h"
#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "base/JSON.h"
#include "base/SequenceChecker.h"
#include "net/LoadingContext.h"
#include "net/URLError.h"
#include "support/RunLoopPump.h"
#include "support/WebDriverServer.h"

namespace {

using Command = ZKNWebDriverCommand;
using zktest::WebDriverServer;

// Runs the command on the client's queue, as the automation menu does, and waits for its response.
std::shared_ptr<ZKNWebDriverResponse> perform(const std::shared_ptr<ZKNWebDriverClient>& client,
                                              const std::shared_ptr<Command>& command) {
    client->serialQueue()->sync([&] { client->performWebDriverCommand(command); });
    return command->response();
}

void setSession(const std::shared_ptr<ZKNWebDriverClient>& client, std::optional<std::string> session) {
    client->serialQueue()->sync([&] { client->setSessionId(std::move(session)); });
}

class ZKNWebDriverClientTest : public ::testing::Test {
protected:
    WebDriverServer server;
    std::shared_ptr<ZKNWebDriverClient> client = ZKNWebDriverClient::clientWithHostAddress("127.0.0.1", server.portText());
};

TEST_F(ZKNWebDriverClientTest, AClientForLocalhostAnd8081SendsStatusThere) {
    auto local = ZKNWebDriverClient::clientWithHostAddress("localhost", "8081");
    EXPECT_EQ(local->queueName(), "ZKNWebDriverClient_localhost_8081");
    EXPECT_EQ(local->description(), "ZKNWebDriverClient_localhost_8081");
    EXPECT_EQ(local->serialQueue()->label(), "ZKNWebDriverClient_localhost_8081");
    // localhost:8081 is the stub for this client's loads alone.
    ASSERT_TRUE(local->loadingContext()->setAddressForHost("localhost", 8081, "127.0.0.1", server.port()));
    ASSERT_NE(local->loadingContext(), net::LoadingContext::shared());

    auto response = perform(local, Command::newGetCommandWithNameWindowHandle("status", "w1"));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/status");
    EXPECT_EQ(requests[0].header("Host"), std::optional<std::string>("localhost:8081"));
    EXPECT_EQ(response->status(), 0);
    EXPECT_FALSE(response->connectionError());
}

TEST_F(ZKNWebDriverClientTest, AnEmptyPortPutsNoPortInTheURL) {
    auto unported = ZKNWebDriverClient::clientWithHostAddress("driver.test", "");
    ASSERT_TRUE(unported->loadingContext()->setAddressForHost("driver.test", 80, "127.0.0.1", server.port()));
    EXPECT_EQ(perform(unported, Command::newGetCommandWithName("status"))->status(), 0);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].header("Host"), std::optional<std::string>("driver.test"));
}

TEST_F(ZKNWebDriverClientTest, CommandsReachTheirPathsWithTheClientsSession) {
    const struct {
        std::shared_ptr<Command> command;
        std::optional<std::string> session;
        const char* method;
        const char* path;
        std::int64_t status;  // the stub knows session abc only
    } cases[] = {
        {Command::newPostCommandWithName("session", base::Dictionary{}), "abc", "POST", "/session", 0},
        {Command::newPostCommandWithName("session", base::Dictionary{}), "other", "POST", "/session", 0},
        {Command::newGetCommandWithName("window_handles"), std::nullopt, "GET", "/session/unknown/window_handles", 404},
        {Command::newDeleteSessionCommand(), "abc", "DELETE", "/session/abc", 0},
        {Command::newDeleteCookieCommandWithCookieName("x"), "abc", "DELETE", "/session/abc/cookie/x", 0},
        {Command::newDeleteLocalStorageCommandWithKey("k"), "abc", "DELETE", "/session/abc/local_storage/key/k", 0},
        {Command::newGetElementAttributeCommandWithElementId("e1", "name"), "abc", "GET",
         "/session/abc/element/e1/attribute/name", 0},
    };
    for (const auto& c : cases) {
        setSession(client, c.session);
        auto response = perform(client, c.command);
        EXPECT_EQ(c.command->sessionId(), c.session);
        const auto last = server.requests().back();
        EXPECT_EQ(last.method, c.method) << c.path;
        EXPECT_EQ(last.target, c.path);
        EXPECT_EQ(response->status(), c.status) << c.path;
    }
    EXPECT_EQ(server.requests().size(), std::size(cases));
}

TEST_F(ZKNWebDriverClientTest, A200EnvelopeIsReadIntoTheThreeFields) {
    setSession(client, "abc");
    auto response = perform(client, Command::newGetCommandWithName("window_handles"));
    EXPECT_EQ(response->sessionId(), std::optional<std::string>("abc"));
    EXPECT_EQ(response->status(), 0);
    EXPECT_EQ(response->jsonValue(), base::Value(base::Array{base::Value(WebDriverServer::kWindowHandle)}));
    EXPECT_FALSE(response->connectionError());
}

TEST_F(ZKNWebDriverClientTest, RepliesThatAreNoEnvelopeKeepTheHTTPStatus) {
    server.service().reply("GET", "/status", zktest::TestService::Reply::text(R"(["abc", 0])", 200, "application/json"));
    auto array = perform(client, Command::newGetCommandWithName("status"));
    EXPECT_EQ(array->status(), 200);
    EXPECT_TRUE(array->jsonValue().isNull());
    EXPECT_FALSE(array->sessionId());

    server.setMode(WebDriverServer::Mode::ServerError);
    auto failed = perform(client, Command::newGetCommandWithName("sessions"));
    EXPECT_EQ(failed->status(), 500);
    EXPECT_TRUE(failed->jsonValue().isNull());
    EXPECT_FALSE(failed->sessionId());
    EXPECT_FALSE(failed->connectionError());
}

TEST_F(ZKNWebDriverClientTest, APostCarriesItsValuesAsPrettyJSON) {
    const base::Dictionary values{{"using", base::Value("xpath")}, {"value", base::Value("//a")}};
    setSession(client, "abc");
    EXPECT_EQ(perform(client, Command::newPostCommandWithName("element", values))->jsonValue(),
              base::Value(base::Dictionary{{"ELEMENT", base::Value(WebDriverServer::kElementId)}}));
    const auto last = server.requests().back();
    EXPECT_EQ(last.path, "/session/abc/element");
    EXPECT_EQ(base::JSON::read(last.body), base::Value(values));
    EXPECT_EQ(last.body, *base::JSON::write(base::Value(values), true));
    EXPECT_NE(last.body.find('\n'), std::string::npos);
}

TEST_F(ZKNWebDriverClientTest, ABodyThatCannotBeEncodedSendsNothing) {
    for (auto command : {Command::newPostCommandWithName("url", base::Dictionary{{"bytes", base::Value(base::Data::fromString("x"))}}),
                         Command::newPostCommandWithName("url", std::nullopt)}) {
        auto response = perform(client, command);
        EXPECT_EQ(response->status(), 13);
        ASSERT_TRUE(response->connectionError());
        EXPECT_EQ(response->connectionError()->domain(), base::kJSONErrorDomain);
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ZKNWebDriverClientTest, AHostThatIsNotOneServerSendsNothing) {
    const std::string port = server.portText();
    for (const std::string& host : std::vector<std::string>{"user@127.0.0.1", "127.0.0.1:" + port + "/x", "127.0.0.1/", "bad host"}) {
        auto odd = ZKNWebDriverClient::clientWithHostAddress(host, port);
        auto response = perform(odd, Command::newGetCommandWithName("status"));
        EXPECT_EQ(response->status(), 13) << host;
        ASSERT_TRUE(response->connectionError()) << host;
        EXPECT_TRUE(net::URLError::is(*response->connectionError(), net::URLErrorBadURL)) << host;
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST(ZKNWebDriverClientNoServerTest, NoServerListeningIsStatus13WithTheError) {
    std::string port;
    {
        WebDriverServer gone;
        port = gone.portText();
    }
    auto client = ZKNWebDriverClient::clientWithHostAddress("127.0.0.1", port);
    auto response = perform(client, Command::newGetCommandWithName("status"));
    EXPECT_EQ(response->status(), 13);
    EXPECT_TRUE(response->connectionError());
}

TEST_F(ZKNWebDriverClientTest, ASilentServerEndsTheExchangeAfterSixtySecondsOfTheClock) {
    base::Clock::VirtualScope clock;
    server.setMode(WebDriverServer::Mode::Silent);
    auto command = Command::newGetCommandWithName("status");
    std::atomic<bool> done{false};
    client->performAsync([&] { client->performWebDriverCommand(command); },
                         [&](const std::shared_ptr<ZKNWebDriverClient>& by) {
                             EXPECT_EQ(by, client);
                             done = true;
                         });
    ASSERT_TRUE(zktest::pumpUntil([&] { return server.count("GET", "/status") == 1; }));
    base::Clock::advance(59);
    zktest::pumpPending(0.2);
    EXPECT_FALSE(done.load());
    base::Clock::advance(1);
    ASSERT_TRUE(zktest::pumpUntil([&] { return done.load(); }));
    ASSERT_TRUE(command->response());
    EXPECT_EQ(command->response()->status(), 13);
    ASSERT_TRUE(command->response()->connectionError());
    EXPECT_TRUE(net::URLError::is(*command->response()->connectionError(), net::URLErrorTimedOut));
}

#if ZK_DCHECK_IS_ON
TEST(ZKNWebDriverClientDeathTest, TheSessionIdIsTouchedOnTheClientsQueueOnly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto client = ZKNWebDriverClient::clientWithHostAddress("127.0.0.1", "1");
    setSession(client, "abc");
    EXPECT_DEATH((void)client->sessionId(), "called off the sequence of queueSequence_");
    EXPECT_DEATH(client->setSessionId(std::nullopt), "called off the sequence of queueSequence_");
}
#endif

}  // namespace
