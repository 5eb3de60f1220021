/*
 * Runs the TOC fetcher against a scripted test service and checks when it goes to the network,
 * which headers it sends and how it retries. The fixture installs a virtual clock, so waits
 * between attempts can be stepped through and compared exactly. A test scripts the reply for one
 * path, starts an update and pumps until one of the two closures has filled the shared outcome
 * string. The assertions then read that string together with the service's request count.
 */
#include "app/ZKPLanguageTOCFetcher.h"

#include <gtest/gtest.h>

#include "Stalwick/net/NetTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"

namespace {

using nettest::TestService;

class ZKPLanguageTOCFetcherTest : public nettest::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        base::Clock::installVirtual();
    }
    // The service goes down while the virtual clock is still installed; the real clock comes back
    // last, mirroring SetUp.
    void TearDown() override {
        ServiceTest::TearDown();
        base::Clock::uninstallVirtual();
    }

    // Fetches and waits until a closure ran.
    void fetch(bool force, std::optional<base::Date> lastUpdate) {
        fetcher->updateLanguageTOCIfNecessary(
            force, lastUpdate, service.url("/static/lang_toc.json"),
            [this](const base::Data& data) { outcome = "completion " + data.toString(); },
            [this] { outcome = "failure"; });
        // An outcome left from an earlier fetch satisfies this condition at once, so a test that
        // fetches repeatedly must reset it first.
        EXPECT_TRUE(pumpAdvancing([&] { return outcome.has_value(); }));
    }

    std::shared_ptr<ZKPLanguageTOCFetcher> fetcher = std::make_shared<ZKPLanguageTOCFetcher>();
    // Empty until a closure has run, then "failure" or a text starting with "completion".
    std::optional<std::string> outcome;
};

TEST_F(ZKPLanguageTOCFetcherTest, FetchesWithItsHeadersAndResetsTheRetryCount) {
    int calls = 0;
    service.on("GET", "/static/lang_toc.json", [&](const TestService::Request&) {
        // One 502 followed by a 200 forces exactly one retry, so the zero expected below shows
        // that success clears the count.
        return ++calls == 1 ? TestService::Reply::text("", 502)
                            : TestService::Reply::text(R"({"language_dir":["fr"]})", 200, "application/json");
    });
    // A last update of "now" would not be due; force makes the request go out anyway.
    fetch(true, base::Clock::now());
    EXPECT_EQ(outcome, R"(completion {"language_dir":["fr"]})");
    EXPECT_EQ(fetcher->retryCount(), 0);
    auto request = service.lastRequest("/static/lang_toc.json");
    EXPECT_EQ(request->header("Accept"), "application/json");
    EXPECT_EQ(request->header("Accept-Charset"), "utf-8");
    EXPECT_EQ(request->header("Cache-Control"), "no-cache");
}

TEST_F(ZKPLanguageTOCFetcherTest, RetriesFiveTimesWithGrowingWaitsBeforeGivingUp) {
    zktest::LogCapture log;
    service.reply("GET", "/static/lang_toc.json", TestService::Reply::text("", 502));
    fetch(true, std::nullopt);
    EXPECT_EQ(outcome, "failure");
    // One first attempt plus five retries.
    EXPECT_EQ(service.requestCount(), 6u);
    // The first retry is immediate; after that each wait is twice the previous one plus half a
    // second, as in 2 * 1.5 + 0.5 = 3.5.
    EXPECT_EQ(waits(), (std::vector<double>{0, 0.5, 1.5, 3.5, 7.5}));
    const std::string text = log.text();
    EXPECT_NE(text.find("Encountered errorCode 502 while getting lang_toc.json."), std::string::npos);
    EXPECT_NE(text.find("Gave up trying to download language TOC from " + service.url("/static/lang_toc.json") + "."),
              std::string::npos);
}

TEST_F(ZKPLanguageTOCFetcherTest, FinalStatusesFailAfterOneAttempt) {
    // Unlike 502, these statuses are not retried, not even the server errors 500 and 503.
    for (int status : {401, 403, 404, 500, 503}) {
        SCOPED_TRACE(status);
        service.reply("GET", "/static/lang_toc.json", TestService::Reply::text("", status));
        // The service keeps counting across the loop, so each round compares with its own starting
        // value.
        const std::size_t before = service.requestCount();
        outcome.reset();
        fetch(true, std::nullopt);
        EXPECT_EQ(outcome, "failure");
        EXPECT_EQ(service.requestCount(), before + 1);
    }
}

TEST_F(ZKPLanguageTOCFetcherTest, AFetchIsDueOnceADayUnlessForced) {
    service.reply("GET", "/static/lang_toc.json", TestService::Reply::text("{}", 200, "application/json"));
    struct Case {
        bool force;
        double age;
        bool fetched;
    };
    // The limit is exclusive: an age of exactly 86400 seconds is not yet due, one second more is.
    // Such an exact edge can be tested because the virtual clock stands still between building the
    // date and the check.
    const Case cases[] = {{false, 86400, false}, {false, 86401, true}, {true, 10, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        const std::size_t before = service.requestCount();
        outcome.reset();
        fetcher->updateLanguageTOCIfNecessary(
            c.force, base::Clock::now().addingTimeInterval(-c.age), service.url("/static/lang_toc.json"),
            [this](const base::Data&) { outcome = "completion"; }, [this] { outcome = "failure"; });
        if (!c.fetched) {
            EXPECT_EQ(outcome, "failure");  // at once, on the calling thread
        }
        EXPECT_TRUE(pumpAdvancing([&] { return outcome.has_value(); }));
        EXPECT_EQ(outcome, c.fetched ? "completion" : "failure");
        EXPECT_EQ(service.requestCount(), before + (c.fetched ? 1 : 0));
    }
}

}  // namespace
