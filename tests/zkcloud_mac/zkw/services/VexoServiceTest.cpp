/*
 * Exercises the client code shared by the vexo services, with the dashboard insights client as the
 * example wherever nothing special is needed. A call goes to a test service behind the configured
 * gateway; its answer is checked, parsed, stripped of HTML entities and shaped into a model, then
 * handed to a recorder on the main thread and kept in an encrypted cache file. The tests disturb
 * these steps one at a time and look at the error's domain and code, the cache and the requests
 * that arrived. The virtual clock fixes the cache dates and drives the timeout.
 */
#include "zkw/services/VexoService.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/Files.h"
#include "base/JSON.h"
#include "base/PropertyList.h"
#include "login/SecurityUtil.h"
#include "support/TestBundle.h"
#include "base/Unarchiver.h"
#include "net/URLError.h"
#include "zkw/services/VexoDashboardInsightsService.h"
#include "zkw/services/VAVAccountsService.h"
#include "zkw/services/VexoActivityFeedService.h"
#include "zkw/search/VexoNameSearchService.h"
#include "zkcloud_mac/zkw/services/vexoTestSupport.h"

namespace vexotest {
namespace {

constexpr const char* kInsightsPath = "/vexoOAuthService/dashboardInsights/accountBalances";
// The text meant for the user that accompanies the errors -1000 and -1001; the technical cause is
// kept elsewhere in the error.
constexpr const char* kFailureText = "We were unable to access your data. Please try again in a moment.";

using VexoClientTest = VexoServiceTest;

// Handed out as the base type, so the tests use the shared interface. Two objects of this class
// would share one cache file, because its name is made from the class name.
std::shared_ptr<VexoService> insights() { return std::make_shared<VexoDashboardInsightsService>(); }

TEST_F(VexoClientTest, RequestCarriesSessionAndTrackingHeadersAndAnswersOnTheMainThread) {
    service.reply("GET", kInsightsPath, json(R"({"balance": 12})"));
    auto recorder = call(insights());
    ASSERT_EQ(recorder->responses.size(), 1u);
    EXPECT_EQ(recorder->onMainThread, std::vector<bool>{true});
    const auto& response = recorder->responses[0];
    EXPECT_EQ(response->parentServiceClass(), "VexoDashboardInsightsService");
    EXPECT_FALSE(response->isFromMockService());
    EXPECT_EQ(response->model(), base::Value(base::Dictionary{{"balance", base::Value(std::int64_t(12))}}));
    ASSERT_TRUE(response->cacheDate());
    // Exact equality holds because the virtual clock does not move during the call.
    EXPECT_EQ(*response->cacheDate(), base::Clock::now());

    auto request = service.lastRequest(kInsightsPath);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GET");
    EXPECT_EQ(request->header("tavrik-realmid"), std::optional<std::string>(kRealmId));
    // Searching backwards from position 0 can only match at the start, so this is a prefix test. A
    // missing header becomes empty text and fails it.
    EXPECT_EQ(request->header("tavrik_tid").value_or("").rfind("ZKW-MAC-tid-", 0), 0u);
    EXPECT_EQ(request->header("request-id").value_or("").rfind("ZKW-MAC-rid-", 0), 0u);
    EXPECT_NE(request->header("Authorization").value_or("").find(server->accessToken()), std::string::npos);
}

TEST_F(VexoClientTest, CallersMethodBodyAndHeadersAreLaidOver) {
    // The wildcard is needed because the call below replaces the client's usual GET with POST.
    service.reply("*", kInsightsPath, json("{}"));
    auto recorder = std::make_shared<Recorder>();
    insights()->callServiceWithDelegate(recorder, base::Data::fromString(R"({"a":1})"), std::string("POST"),
                                        base::Dictionary{{"request-id", base::Value("mine")}}, false);
    ASSERT_TRUE(zktest::pumpUntil([&] { return recorder->answers() == 1; }));
    auto request = service.lastRequest(kInsightsPath);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->body, R"({"a":1})");
    // The caller's value takes the place of the generated id, which would have begun with
    // ZKW-MAC-rid-.
    EXPECT_EQ(request->header("request-id"), std::optional<std::string>("mine"));
}

TEST_F(VexoClientTest, FailuresReachTheDelegateWithTheirCodes) {
    struct Case {
        const char* name;
        TestService::Reply reply;
        std::string domain;
        std::int64_t code;
    };
    // The byte C3 opens a two-byte sequence, but 28 is a plain bracket and no continuation byte,
    // so the text is not valid UTF-8.
    const std::string invalidUtf8("{\"a\": \"\xC3\x28\"}");
    // The domain tells where a reply failed. A bad status is reported under the class name, an
    // empty body keeps the JSON reader's own error, and a list is valid JSON but not the
    // dictionary that this client's block needs.
    const std::vector<Case> cases{
        {"status", json(R"({"a":1})", 401), "VexoDashboardInsightsService", 401},
        {"not UTF-8", json(invalidUtf8), "VexoServiceErrorDomain", -1000},
        {"empty body", json(""), std::string(base::kJSONErrorDomain), base::JSON::kReadCorruptError},
        {"array to a dictionary block", json("[1, 2]"), "VexoServiceErrorDomain", -1001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.reply("GET", kInsightsPath, c.reply);
        auto vexo = insights();
        auto recorder = call(vexo);
        ASSERT_EQ(recorder->errors.size(), 1u);
        EXPECT_EQ(recorder->errors[0].domain(), c.domain);
        EXPECT_EQ(recorder->errors[0].code(), c.code);
        EXPECT_EQ(recorder->onMainThread, std::vector<bool>{true});
        EXPECT_FALSE(vexo->loadCachedServiceResponse()) << "nothing is cached";
        // Only these two codes carry the general text for the user; the status and JSON errors are
        // not checked for one.
        if (c.code == -1000 || c.code == -1001) {
            EXPECT_EQ(recorder->errors[0].userInfo().get(base::kLocalizedDescriptionKey), base::Value(kFailureText));
        }
        if (c.code == -1001) {
            EXPECT_TRUE(recorder->errors[0].userInfo().contains(VexoServiceProcessingExceptionErrorKey));
            // Only the last case raises an exception, so the list of sites has exactly one entry.
            EXPECT_EQ(tracker->exceptionSites(), std::vector<std::string>{"VexoService/processObject:withBlock:error:"});
        }
    }
}

TEST_F(VexoClientTest, NoEndpointSendsNothing) {
    // Without a current realm this client cannot form an endpoint, so the call has to fail before
    // a request is made.
    shell->context->setCurrentRealm(nullptr);
    auto recorder = call(std::make_shared<VAVAccountsService>());
    ASSERT_EQ(recorder->errors.size(), 1u);
    EXPECT_EQ(recorder->errors[0].domain(), "VexoServiceErrorDomain");
    EXPECT_EQ(recorder->errors[0].code(), -12345);
    EXPECT_EQ(recorder->errors[0].userInfo().get(base::kLocalizedDescriptionKey), base::Value("getEndpoint returned nil"));
    EXPECT_FALSE(service.lastRequest("/v1/company/"));
}

TEST_F(VexoClientTest, SessionHeadersGoOnlyToAnHttpsGatewayOfTheMaker) {
    service.reply("GET", kInsightsPath, json("{}"));
    // A second server without TLS. It has a reply ready, so only a refusal by the client can keep
    // its request count at zero.
    TestService plain(TestService::Options{.tls = false});
    plain.reply("GET", kInsightsPath, json("{}"));
    ASSERT_TRUE(net::LoadingContext::shared()->setAddressForHost("plain.zelkara-online.example", plain.port(), "127.0.0.1"));
    // The first address lacks TLS and the second uses the foreign host. Both must be refused with
    // the same code.
    for (const std::string& gateway : {plain.urlForHost("plain.zelkara-online.example", ""),
                                       service.urlForHost(TestService::kForeignHost, "")}) {
        SCOPED_TRACE(gateway);
        configure(gateway);
        auto recorder = call(insights());
        ASSERT_EQ(recorder->errors.size(), 1u);
        EXPECT_EQ(recorder->errors[0].code(), kVexoServiceUntrustedGatewayError);
    }
    // Checking the servers as well as the error shows that the refusal came before sending, so no
    // session header went out.
    EXPECT_EQ(plain.requestCount(), 0u);
    EXPECT_FALSE(service.lastRequest(kInsightsPath));
}

TEST_F(VexoClientTest, ASilentEndpointFailsAfterSixtySecondsOfTheClock) {
    // This delay does not follow the virtual clock: 59 seconds pass on that clock below and there
    // is still no answer.
    service.reply("GET", kInsightsPath, TestService::Reply{.delaySeconds = 30});
    auto recorder = std::make_shared<Recorder>();
    insights()->callServiceWithDelegate(recorder, false);
    // The clock may only be advanced once the request is under way, otherwise the time limit might
    // not have started to run.
    ASSERT_TRUE(zktest::pumpUntil([&] { return service.lastRequest(kInsightsPath).has_value(); }));
    base::Clock::advance(59);
    // Gives a timeout that fires too early the chance to show itself. The next single second then
    // completes the sixty.
    zktest::pumpPending(0.2);
    EXPECT_EQ(recorder->answers(), 0u);
    base::Clock::advance(1);
    ASSERT_TRUE(zktest::pumpUntil([&] { return recorder->answers() == 1; }));
    ASSERT_EQ(recorder->errors.size(), 1u);
    EXPECT_TRUE(net::URLError::is(recorder->errors[0], net::URLErrorTimedOut));
}

TEST_F(VexoClientTest, EntitiesAreDecodedInsideTheParsedTexts) {
    // Decoding has to follow parsing. If &quot; were turned into a quote in the raw body, it would
    // end the JSON string early. Nested lists are covered too, and &amp;lt; is decoded one level
    // only.
    service.reply("GET", kInsightsPath,
                  json(R"({"name": "a &amp; b", "quoted": "say &quot;hi&quot;", "nested": ["&amp;lt;", "&#x2F;x&#x27;"]})"));
    auto recorder = call(insights());
    ASSERT_EQ(recorder->responses.size(), 1u);
    const auto* model = recorder->responses[0]->model().asDictionary();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->get("name"), base::Value("a & b"));
    EXPECT_EQ(model->get("quoted"), base::Value("say \"hi\""));
    EXPECT_EQ(model->get("nested"), base::Value(base::Array{base::Value("&lt;"), base::Value("/x'")}));
}

TEST_F(VexoClientTest, AmountsStayExactDecimals) {
    service.reply("GET", kInsightsPath, json(R"({"amount": 1234567.89})"));
    auto recorder = call(insights());
    ASSERT_EQ(recorder->responses.size(), 1u);
    const base::Value& amount = recorder->responses[0]->model().asDictionary()->get("amount");
    // The value has to arrive as a decimal, since a binary floating-point number cannot hold
    // 1234567.89 exactly.
    ASSERT_TRUE(amount.isDecimal());
    EXPECT_EQ(amount.asDecimal()->toString(), "1234567.89");
}

TEST_F(VexoClientTest, CacheHoldsTheLatestAnswerAndAnswersWithoutARequest) {
    auto vexo = insights();
    service.reply("GET", kInsightsPath, json(R"({"n": 1})"));
    (void)call(vexo);
    // Separates the two answers in time, so the cache date shows which of them was kept.
    base::Clock::advance(10);
    service.reply("GET", kInsightsPath, json(R"({"n": 2})"));
    auto second = call(vexo);
    const base::Date secondDate = *second->responses.at(0)->cacheDate();

    const auto path = vexo->cachePath();
    ASSERT_TRUE(path);
    // The class name in the file name gives each client class a cache of its own.
    EXPECT_EQ(std::filesystem::path(*path).filename(), "VexoServiceResponse.archive.VexoDashboardInsightsService");
    auto raw = base::Files::readFile(*path);
    ASSERT_TRUE(raw);
    EXPECT_FALSE(base::Unarchiver::unarchivedObject(*raw)) << "the file is encrypted";

    // Moves the clock on, so a cached answer that was stamped with the present time would be
    // noticed.
    base::Clock::advance(100);
    const std::size_t before = service.requestCount();
    auto cached = call(vexo, true);
    ASSERT_EQ(cached->responses.size(), 1u);
    EXPECT_EQ(cached->onMainThread, std::vector<bool>{true});
    const auto& record = cached->responses[0];
    // The cached record brings back the parsed JSON and its original date, but no model. Code that
    // accepts cached answers has to be ready for a null model.
    EXPECT_EQ(record->json(), base::Value(base::Dictionary{{"n", base::Value(std::int64_t(2))}}));
    EXPECT_EQ(record->cacheDate(), std::optional<base::Date>(secondDate));
    EXPECT_TRUE(record->model().isNull());
    EXPECT_FALSE(record->isFromMockService());
    EXPECT_EQ(service.requestCount(), before);
}

TEST_F(VexoClientTest, ClearingTheCacheNeedsAnEqualAnswer) {
    auto vexo = insights();
    service.reply("GET", kInsightsPath, json(R"({"n": 1})"));
    auto answer = call(vexo)->responses.at(0);
    const auto path = *vexo->cachePath();

    // Same JSON and same class, with a date one second later, so the date alone makes the two
    // answers unequal.
    auto other = std::make_shared<VexoServiceResponse>(answer->json(), answer->parentServiceClass());
    other->setCacheDate(answer->cacheDate()->addingTimeInterval(1));
    VexoService::clearCacheOfResponse(other);
    EXPECT_TRUE(std::filesystem::exists(path)) << "another cache date";
    // A full copy with only the class name changed. The base class name does not lead to a client,
    // so no cache file can be found for it.
    auto unknown = std::make_shared<VexoServiceResponse>(*answer);
    unknown->setParentServiceClass("VexoService");
    VexoService::clearCacheOfResponse(unknown);
    EXPECT_TRUE(std::filesystem::exists(path)) << "no client class of that name";
    // The matching answer comes last, because the two refusals above can only be seen while the
    // file still exists.
    VexoService::clearCacheOfResponse(answer);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(VexoClientTest, WithoutACompanyFolderNothingIsCachedAndTheAnswerStillComes) {
    service.reply("GET", "/vexoOAuthService/activityfeed/feed", json("{}"));
    // Without an auth id there is no cache path. The answer must still be delivered, so a failed
    // store may not turn into an error.
    shell->context->setCurrentAuthId(std::nullopt);
    auto vexo = std::make_shared<VexoActivityFeedService>();
    auto recorder = call(vexo);
    EXPECT_EQ(recorder->responses.size(), 1u);
    EXPECT_FALSE(vexo->cachePath());
}

TEST_F(VexoClientTest, MockCallAnswersSynchronouslyFromTheDefaultArray) {
    auto recorder = std::make_shared<Recorder>();
    // No mock resource is set up here, so the default list is used. It fails with -1001 for the
    // same reason as the list reply in the failure table.
    insights()->callMockService(recorder);
    zktest::pumpPending(0.2);
    ASSERT_EQ(recorder->errors.size(), 1u) << "the base block needs a dictionary";
    EXPECT_EQ(recorder->errors[0].code(), -1001);

    auto search = std::make_shared<VexoNameSearchService>();
    // The query is taken as already escaped: %20 stays as it is and does not become %2520. An
    // empty query also removes the question mark.
    search->setQueryString("q=a%20b");
    EXPECT_EQ(search->getEndpoint(), std::optional<std::string>("/vexoOAuthService/search/name?q=a%20b"));
    EXPECT_EQ(search->getRequestURLString(), service.urlForHost(kGatewayHost, "/vexoOAuthService/search/name?q=a%20b"));
    search->setQueryString("");
    EXPECT_EQ(search->getEndpoint(), std::optional<std::string>("/vexoOAuthService/search/name"));
}

TEST_F(VexoClientTest, MockCallReadsTheResourceOfTheBundleTable) {
    // The table maps a class name to a resource name, so this client is led to insights and reads
    // insights.mockdata from the same bundle.
    zktest::TestBundle mockBundle{base::Dictionary{}};
    ASSERT_TRUE(base::PropertyList::writeFile(
        mockBundle.path() + "/MockDataConfiguration.plist",
        base::Value(base::Dictionary{{"VexoDashboardInsightsService", base::Value("insights")}}), base::PropertyList::Format::XML));
    ASSERT_TRUE(base::Files::writeAtomically(mockBundle.path() + "/insights.mockdata",
                                             base::Data::fromString(R"({"name": "x &amp; y"})")));
    auto vexo = insights();
    auto recorder = std::make_shared<Recorder>();
    vexo->callMockService(recorder);
    ASSERT_EQ(recorder->responses.size(), 1u) << "answered before the call returns";
    EXPECT_EQ(recorder->onMainThread, std::vector<bool>{true});
    EXPECT_TRUE(recorder->responses[0]->isFromMockService());
    // The mock text goes through the same entity decoding as a reply from the network.
    EXPECT_EQ(recorder->responses[0]->model(), base::Value(base::Dictionary{{"name", base::Value("x & y")}}));
    EXPECT_FALSE(vexo->loadCachedServiceResponse()) << "mock answers are not cached";
    EXPECT_FALSE(service.lastRequest(kInsightsPath));
}

TEST_F(VexoClientTest, AnUnreadableCacheFileCountsAsNoCache) {
    auto vexo = insights();
    const auto path = vexo->cachePath();
    ASSERT_TRUE(path);
    // Plain bytes already fail at decryption, which counts quietly as having no cache and leaves
    // the tracker empty.
    ASSERT_TRUE(base::Files::writeAtomically(*path, base::Data::fromString("plain bytes")));
    EXPECT_FALSE(vexo->loadCachedServiceResponse()) << "not encrypted";
    EXPECT_TRUE(tracker->exceptions.empty());
    // This content decrypts properly but is not an archive, so it gets one step further. The
    // result is again no cache, but this time the exception is tracked.
    ASSERT_TRUE(SecurityUtil::encryptToFile(base::Data::fromString("not an archive"), *path));
    EXPECT_FALSE(vexo->loadCachedServiceResponse());
    EXPECT_EQ(tracker->exceptionSites(), std::vector<std::string>{"VexoDashboardInsightsService/loadCachedServiceResponse"});

    service.reply("GET", kInsightsPath, json(R"({"n": 3})"));
    auto recorder = call(vexo, true);
    ASSERT_EQ(recorder->responses.size(), 1u);
    // A cached answer would have a null model, so a filled one shows that the client fell back to
    // the network although the cache was allowed.
    EXPECT_FALSE(recorder->responses[0]->model().isNull()) << "fetched again";
}

}  // namespace
}  // namespace vexotest
