/*
 * Logs in through the ticket handler against a test login service, then checks the form body sent
 * and the user handed back. It also checks that the password stays out of the log and the ticket
 * out of the user's description. The handler answers through a callback, and the fixture collects
 * each answer in users, where null stands for a failed login.
 */
#include "data_transfer/ZKPIAMTicketHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreZK/data_transfer/BankFeedTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "oauth/OAuthZKWUser.h"

namespace {

class ZKPIAMTicketHandlerTest : public bankfeedtest::ServiceTest {
protected:
    // The handler is a temporary that is gone before the pumping starts, so the callback must not
    // depend on it. The extra pump lets a second callback arrive, which the size checks would then
    // catch. Call this once per test, because the wait ends as soon as users is not empty.
    void logIn(const std::string& name, const std::string& password) {
        ZKPIAMTicketHandler().getIAMTicketForUser(name, password, [this](std::shared_ptr<OAuthZKWUser> user) {
            users.push_back(std::move(user));
        });
        ASSERT_TRUE(zktest::pumpUntil([&] { return !users.empty(); }));
        zktest::pumpPending(0.05);
    }
    std::vector<std::shared_ptr<OAuthZKWUser>> users;
};

// Each of these characters has a meaning in a form body: a bare "&" would end the value early and
// a bare "+" would be read as a blank.
TEST_F(ZKPIAMTicketHandlerTest, PasswordWithFormCharactersArrivesIntact) {
    login.setUser("ann@example.com", "p&ss=w0rd+%", "T-42", "agent-7");
    std::string text;
    {
        zktest::LogCapture log;
        logIn("ann@example.com", "p&ss=w0rd+%");
        text = log.text();
    }
    EXPECT_EQ(text.find("w0rd"), std::string::npos);  // the body stays out of the request log
    ASSERT_EQ(users.size(), 1u);
    ASSERT_TRUE(users[0]);
    EXPECT_EQ(users[0]->ticket(), std::optional<std::string>("T-42"));
    EXPECT_EQ(users[0]->authId(), std::optional<std::string>("agent-7"));
    EXPECT_EQ(users[0]->description().find("T-42"), std::string::npos);
    const auto request = service.lastRequest(zktest::LoginService::kPath);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->header("Content-Type"), std::optional<std::string>("application/x-www-form-urlencoded"));
    EXPECT_EQ(request->queryValue("Password"), std::optional<std::string>("p&ss=w0rd+%"));
}

// A refused login still calls back, once, with null, so a caller is never left waiting.
TEST_F(ZKPIAMTicketHandlerTest, FailedLoginCallsBackWithNil) {
    login.setUser("ann@example.com", "right", "T-42", "agent-7");
    logIn("ann@example.com", "wrong");
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0], nullptr);
}

// With a plain http server there is no login URL: the callback gets null and no request reaches
// the service.
TEST_F(ZKPIAMTicketHandlerTest, OnlyAnHttpsHostIsAsked) {
    ZKPAppConfig::sharedInstance()->setServerUrl(std::string("http://127.0.0.1:1/"));
    EXPECT_EQ(ZKPIAMTicketHandler::loginServiceURL(), std::nullopt);
    logIn("ann@example.com", "secret");
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0], nullptr);
    EXPECT_FALSE(service.lastRequest(zktest::LoginService::kPath));
    ZKPAppConfig::sharedInstance()->setServerUrl(service.url("/"));
    EXPECT_EQ(ZKPIAMTicketHandler::loginServiceURL(), service.url("/zkw9/rest/login/v2"));
}

// A blank becomes %20 and not "+", and "&" and "=" inside values are escaped, so the only bare
// ones are the separators.
TEST(ZKPIAMTicketHandlerBodyTest, FormEncodedBody) {
    EXPECT_EQ(ZKPIAMTicketHandler::loginBody("a b@x.example", "p&q=r"), "LoginName=a%20b%40x.example&Password=p%26q%3Dr");
}

}  // namespace
