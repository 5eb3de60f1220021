#include "features/ZKPTokenizationService.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/Ascii.h"
#include "../config/ConfigTestSupport.h"
#include "../net/HTTPTestSupport.h"
#include "../utilities/LogCapture.h"
#include "Stalwick/app/AppContextTestSupport.h"
#include "base/Clock.h"
#include "base/JSON.h"
#include "base/NotificationCenter.h"
#include "net/WQURLConnectionOperation.h"
#include "net/ZKPHTTPRequestOperation.h"
#include "net/ZKPRESTService.h"
#include "net/ZKPTavrikHTTPClient.h"

namespace {

using zktest::TestService;

constexpr const char* kTestKey = "K3yOfTheTestService0123456789abcdefghijk";

TEST(ZKPTokenizationServiceSettingTest, TheShippedAPIKeyIsFortyLettersAndDigits) {
    const std::string key = ZKPTokenizationService::getTokenizationAPIKey();
    EXPECT_EQ(key.size(), 40u);
    for (char c : key) EXPECT_TRUE(base::isAsciiAlnum(c)) << c;
}

TEST(ZKPTokenizationServiceSettingTest, FailureCodeTable) {
    const std::pair<int, std::int64_t> kCodes[] = {
        {100, 1500}, {101, 1501}, {102, 1502}, {103, 1503}, {200, 1504}, {201, 1505}, {400, 1508},
        {401, 1506}, {402, 1510}, {403, 1507}, {404, 1511}, {430, 1512}, {503, 1513}, {500, 1514},
        {-2, 1514},  {999, 1514},
    };
    for (auto [failure, code] : kCodes)
        EXPECT_EQ(ZKPTokenizationService::handleTokenizationServerError(failure).code(), code) << failure;
}

class ZKPTokenizationServiceTest : public httptest::HTTPTest {
protected:
    void SetUp() override {
        HTTPTest::SetUp();
        ZKPTavrikHTTPClient::cleanup();
        ZKPRESTService::cleanup();
        base::Dictionary info;
        info.set("CFBundleExecutable", base::Value("Zelkara"));
        info.set("ZKPTokenizationAPIKey", base::Value(kTestKey));
        resources.writePlist("Info.plist", info);
        resources.write("en.lproj/Localizable.strings",
                        "\"URL.TOKENIZATION.PROD\" = \"" + service.url("/v2/creditCard") + "\";\n");
        base::Bundle::resetMain();
        ZKPAppConfig::sharedInstance()->setServerUrl(service.url("/"));
        ZKPAppContext::sharedInstance()->setCurrentRealm(apptest::makeRealm("4620", "Online", "zkw"));
        starting = base::NotificationCenter::defaultCenter().addObserver(
            ZKPN_REST_OPERATION_STARTING, nullptr, [this](const base::Notification& n) {
                // Posted on the network thread.
                std::lock_guard lock(operationLock);
                if (!operation) operation = std::dynamic_pointer_cast<ZKPHTTPRequestOperation>(n.senderObject());
            });
    }
    void TearDown() override {
        starting.reset();
        ZKPRESTService::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        HTTPTest::TearDown();
    }

    struct Outcome {
        bool called = false;
        int calls = 0;
        std::optional<std::string> token;
        std::optional<ZKPError> error;
    };

    // Tokenizes against the reply and waits for the completion; a retried reply waits out its delay on
    // the virtual clock.
    std::shared_ptr<Outcome> tokenize(const TestService::Reply& reply) {
        base::Clock::VirtualScope clock;
        service.reply("POST", "/v2/creditCard", reply);
        {
            std::lock_guard lock(operationLock);
            operation.reset();
        }
        const auto sent = service.requestCount();
        auto outcome = std::make_shared<Outcome>();
        auto tokenizer = std::make_shared<ZKPTokenizationService>();
        base::Dictionary card;
        card.set("number", base::Value("4111111111111111"));
        card.set("cvc", base::Value("123"));
        tokenizer->tokenize(base::Value(card), [outcome](const std::optional<std::string>& token,
                                                          const std::optional<ZKPError>& error) {
            outcome->called = true;
            ++outcome->calls;
            outcome->token = token;
            outcome->error = error;
        });
        EXPECT_TRUE(zktest::pumpUntil([&] {
            const auto started = startedOperation();
            if (started && started->retryCount() == 1 && service.requestCount() == sent + 1) base::Clock::advance(4.5);
            return outcome->called;
        }));
        zktest::pumpPending();
        return outcome;
    }

    configtest::TemporaryResources resources;
    base::ObserverToken starting;
    std::shared_ptr<ZKPHTTPRequestOperation> startedOperation() {
        std::lock_guard lock(operationLock);
        return operation;
    }

    std::mutex operationLock;
    std::shared_ptr<ZKPHTTPRequestOperation> operation;
};

TEST_F(ZKPTokenizationServiceTest, RepliesAndFailuresReachTheCompletionAsTokenOrError) {
    struct Case {
        int status;
        std::string body;
        std::optional<std::string> token;
        std::int64_t error;  // 0: none
    };
    const Case kCases[] = {
        {200, R"({"ccToken": "1234"})", "91234", 0},
        {200, R"({"ccToken": ""})", std::nullopt, 1514},
        {200, R"({"ccToken": 1234})", std::nullopt, 1514},
        {200, R"({"other": "1234"})", std::nullopt, 1514},
        {200, R"(["1234"])", std::nullopt, 1514},
        {200, "{not json", std::nullopt, 1514},
        {401, "denied", std::nullopt, 1506},
        {403, "denied", std::nullopt, 1507},
        {500, "oops", std::nullopt, 1514},  // retried once, then failed
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        const auto before = service.requestCount();
        auto outcome = tokenize(TestService::Reply::text(c.body, c.status, "application/json"));
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_EQ(outcome->token, c.token);
        if (c.error) {
            ASSERT_TRUE(outcome->error);
            EXPECT_EQ(outcome->error->code(), c.error);
        } else {
            EXPECT_FALSE(outcome->error);
        }
        EXPECT_EQ(service.requestCount() - before, c.status == 500 ? 2u : 1u);
    }
}

TEST_F(ZKPTokenizationServiceTest, SendsTheCardAsJSONWithTheKeyOnTheOperationNeverInTheLog) {
    zktest::LogCapture log;
    auto outcome = tokenize(TestService::Reply::text("denied", 401, "application/json"));
    ASSERT_TRUE(outcome->error);

    auto sent = service.lastRequest("/v2/creditCard");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->method, "POST");
    EXPECT_EQ(sent->header("Content-Type"), "application/json");
    auto body = base::JSON::read(sent->body);
    ASSERT_TRUE(body);
    EXPECT_EQ(base::valueForKeyPath(*body, "cc.number").stringValue(), "4111111111111111");
    EXPECT_EQ(base::valueForKeyPath(*body, "cc.cvc").stringValue(), "123");

    const auto operation = startedOperation();
    ASSERT_TRUE(operation);
    EXPECT_EQ(operation->authorizationHeader(), std::string("Mprshr_WSFByu ucyows_snldyj=") + kTestKey);
    EXPECT_FALSE(operation->authorized());
    EXPECT_EQ(log.text().find(kTestKey), std::string::npos);
}

TEST_F(ZKPTokenizationServiceTest, NothingHappensWithoutACompletion) {
    auto tokenizer = std::make_shared<ZKPTokenizationService>();
    tokenizer->tokenize(base::Value("card"), {});
    zktest::pumpPending();
    EXPECT_EQ(service.requestCount(), 0u);
}

}  // namespace
