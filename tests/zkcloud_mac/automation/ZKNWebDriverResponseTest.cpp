/*
 * Checks how a reply, an error and a body become the session id, status and JSON value of a
 * WebDriver response. The table varies the HTTP status and the body with no error present, and the
 * second test covers a connection that gave no reply at all.
 */
#include "automation/ZKNWebDriverResponse.h"

#include <gtest/gtest.h>

#include "net/HTTPURLResponse.h"
#include "net/URLError.h"

namespace {

// Builds a reply in which only the HTTP status varies. No connection is made to the URL.
std::shared_ptr<net::HTTPURLResponse> reply(int status) {
    return std::make_shared<net::HTTPURLResponse>(*net::URL::parse("http://localhost:8081/status"), status, net::HTTPHeaders{});
}

// The envelope counts only when the HTTP status is 200 and the body is a JSON object. Otherwise
// the status is the HTTP code itself, so an array body gives 200 and a 500 reply gives 500, not
// the 13 inside it. Within an envelope, a status that is missing or of an unusable kind becomes 0,
// while the text "7" is read as 7.
TEST(ZKNWebDriverResponseTest, ReadsTheEnvelopeOfA200ReplyOnly) {
    const base::Value oneElement(base::Array{base::Value("w1")});
    const struct {
        const char* what;
        int http;
        const char* body;
        std::optional<std::string> session;
        std::int64_t status;
        base::Value value;
    } cases[] = {
        {"envelope", 200, R"({"sessionId": "abc", "status": 0, "value": ["w1"]})", "abc", 0, oneElement},
        {"status as text", 200, R"({"sessionId": "abc", "status": "7", "value": null})", "abc", 7, base::Value()},
        {"status missing", 200, R"({"value": 1})", std::nullopt, 0, base::Value(std::int64_t(1))},
        {"status of another kind", 200, R"({"status": [3]})", std::nullopt, 0, base::Value()},
        {"session id not a text", 200, R"({"sessionId": 12, "status": 6})", std::nullopt, 6, base::Value()},
        {"session id null", 200, R"({"sessionId": null, "status": 0})", std::nullopt, 0, base::Value()},
        {"array body", 200, R"(["abc"])", std::nullopt, 200, base::Value()},
        {"not JSON", 200, "<html>", std::nullopt, 200, base::Value()},
        {"empty body", 200, "", std::nullopt, 200, base::Value()},
        {"500 with an envelope", 500, R"({"sessionId": "abc", "status": 13, "value": 1})", std::nullopt, 500, base::Value()},
        {"404", 404, "", std::nullopt, 404, base::Value()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZKNWebDriverResponse response(reply(c.http), std::nullopt, base::Data::fromString(c.body));
        EXPECT_EQ(response.sessionId(), c.session);
        EXPECT_EQ(response.status(), c.status);
        EXPECT_EQ(response.jsonValue(), c.value);
        EXPECT_FALSE(response.connectionError());
    }
}

TEST(ZKNWebDriverResponseTest, NoReplyIsStatus13WithTheError) {
    const auto error = net::URLError::make(net::URLErrorCannotConnectToHost, std::nullopt);
    // The body is a valid envelope with status 0, which shows that it is ignored when there is no
    // reply.
    ZKNWebDriverResponse response(nullptr, error, base::Data::fromString(R"({"sessionId": "abc", "status": 0})"));
    EXPECT_EQ(response.status(), 13);
    EXPECT_FALSE(response.sessionId());
    EXPECT_TRUE(response.jsonValue().isNull());
    ASSERT_TRUE(response.connectionError());
    EXPECT_EQ(response.connectionError()->code(), net::URLErrorCannotConnectToHost);
    // The session id prints as nothing between its label and the next one.
    EXPECT_NE(response.description().find(" sessionId: status:13 jsonValue:"), std::string::npos) << response.description();
}

}  // namespace
