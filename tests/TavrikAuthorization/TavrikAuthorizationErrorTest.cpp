/*
 * Checks how authorization errors are built from codes, keychain statuses, server bodies, HTTP
 * replies and browser redirects, and which text each one reports. Helpers create bodies and
 * replies in memory, so no server is involved. The sources of a description have a ranking: a
 * fixed text wins over a server body, and a body wins over the HTTP status. The lockout tests then
 * follow an invalid_grant error from its recognition to its rewriting as a message for the user.
 */
#include "TavrikAuthorizationError.h"

#include <gtest/gtest.h>

#include "net/URL.h"
#include "security/Keychain.h"

namespace {

std::string client() { return std::string(AuthorizationClientErrorDomain); }
std::string network() { return std::string(NetworkCommunicationErrorDomain); }
std::string server() { return std::string(AuthorizationServerErrorDomain); }

std::shared_ptr<ServerErrorResponse> body(base::Dictionary d) { return std::make_shared<ServerErrorResponse>(d); }

std::shared_ptr<net::HTTPURLResponse> reply(int status, base::Dictionary headers = {}) {
    return std::make_shared<net::HTTPURLResponse>(*net::URL::parse("https://auth.example/oauth2/v1/tokens"),
                                                  status, net::HTTPHeaders::fromDictionary(headers));
}

TEST(TavrikAuthorizationErrorTest, DomainsAreDistinct) {
    EXPECT_NE(client(), network());
    EXPECT_NE(client(), server());
    EXPECT_NE(network(), server());
}

TEST(TavrikAuthorizationErrorTest, CodesAndTheirTexts) {
    // A code without a text yields no description at all, not an empty string or the unknown error
    // text. Codes in the server domain have none here, since their texts come from a body or an
    // HTTP status. The keychain status -25300 alone gives nothing either; its text needs the
    // keychain factory.
    const struct {
        std::string domain;
        std::int64_t code;
        std::optional<std::string> text;
    } cases[] = {
        {client(), 0, "Unknown error"},
        {client(), 1, "Invalid operation"},
        {client(), 2, "Insecure URL provided as parameter"},
        {client(), 3, "Missing response value"},
        {client(), 4, std::nullopt},
        {client(), -25300, std::nullopt},
        {network(), 0, "Unknown network error"},
        {network(), 1, std::nullopt},
        {network(), 2, "Missing 'Content-Type'"},
        {network(), 3, "Unexpected 'Content-Type'"},
        {network(), 4, "Unexpected 'Content-Length'"},
        {network(), 5, "Response data length did not match advertised content length"},
        {network(), 6, "Unexpected response content'"},
        {network(), 7, std::nullopt},
        {server(), 0, std::nullopt},
        {server(), 4, std::nullopt},
        {server(), 500, std::nullopt},
        {"SomeOtherDomain", 1, std::nullopt},
    };
    for (const auto& c : cases) {
        // User info is supplied to show that it has no influence on the description.
        const TavrikAuthorizationError error(c.domain, c.code, base::Dictionary{{"ignored", "user info"}});
        EXPECT_EQ(error.description(), c.text) << c.domain << " " << c.code;
        EXPECT_EQ(error.localizedDescription(), c.text) << c.domain << " " << c.code;
    }
}

TEST(TavrikAuthorizationErrorTest, DescriptionTextWinsOverEverything) {
    TavrikAuthorizationError error(client(), 1, std::string("Fixed"), {});
    // The body is attached after construction and would give a text of its own, yet the fixed text
    // stays in front of it.
    error.setServerErrorResponse(body({{"error", "invalid_grant"}}));
    EXPECT_EQ(error.description(), "Fixed");
}

TEST(TavrikAuthorizationErrorTest, KeychainErrorNamesStatusMessageAndFunction) {
    const auto error = TavrikAuthorizationError::makeWithKeychainError("Keychain::add", security::kStatusDuplicateItem);
    EXPECT_EQ(error.domain(), client());
    // The keychain status is used unchanged as the code, inside the client domain. Such codes are
    // negative and so stay clear of the small client codes.
    EXPECT_EQ(error.code(), security::kStatusDuplicateItem);
    EXPECT_TRUE(error.userInfo().empty());
    EXPECT_EQ(error.description(),
              "Keychain error: -25299, '" + security::Keychain::messageForStatus(-25299) + "' in Keychain::add");
}

TEST(TavrikAuthorizationErrorTest, ServerBodyDescriptionAppendsOnlyPresentParts) {
    // An empty part is treated like a missing one: a detail of "" adds neither label nor quotes.
    // The error name is the exception, because it is printed even when absent, as '(null)'.
    const struct {
        base::Dictionary body;
        std::string text;
    } cases[] = {
        {{{"error", "invalid_grant"}, {"error_description", "Bad"}, {"x_error_reason", "expired"},
          {"x_error_reason_detail", ""}},
         "Server error: 'invalid_grant', Description: 'Bad', Error reason: 'expired'"},
        {{{"error", "invalid_grant"}, {"x_error_reason", "account_lockout"}, {"x_error_reason_detail", "60"}},
         "Server error: 'invalid_grant', Error reason: 'account_lockout', Error reason detail: '60'"},
        {{{"error", "server_error"}, {"error_description", ""}}, "Server error: 'server_error'"},
        {{}, "Server error: '(null)'"},
    };
    for (const auto& c : cases) {
        // The same number goes with each body, which shows that the text follows the body's fields
        // and not the code.
        const auto error = TavrikAuthorizationError::makeWithServerErrorResponse(body(c.body), 4, c.body);
        EXPECT_EQ(error.description(), c.text);
    }
}

TEST(TavrikAuthorizationErrorTest, ServerBodyErrorCarriesNumberAndUserInfo) {
    const base::Dictionary parsed{{"error", "invalid_client"}};
    const auto error = TavrikAuthorizationError::makeWithServerErrorResponse(body(parsed), 3, parsed);
    EXPECT_EQ(error.domain(), server());
    EXPECT_EQ(error.code(), 3);
    EXPECT_EQ(error.authorizationServerError(), 3);
    // The parsed body is kept whole as user info, in addition to the response object that gives
    // access to its fields.
    EXPECT_EQ(error.userInfo(), parsed);
    ASSERT_TRUE(error.serverErrorResponse());
    EXPECT_EQ(error.serverErrorResponse()->error(), "invalid_client");
}

TEST(TavrikAuthorizationErrorTest, BareHttpReply) {
    const auto error = TavrikAuthorizationError::makeWithHttpUrlResponse(reply(500, {{"Content-Type", "text/html"}}));
    EXPECT_EQ(error.domain(), server());
    EXPECT_EQ(error.code(), 500);
    // With no body to draw on, the reply's headers become the user info and its status becomes the
    // code.
    EXPECT_EQ(error.userInfo(), (base::Dictionary{{"Content-Type", "text/html"}}));
    EXPECT_EQ(error.description(), "Server error status code: 500 'internal server error'");
    // Where 500 has a phrase of its own, 599 gets the general one for server errors.
    EXPECT_EQ(TavrikAuthorizationError::makeWithHttpUrlResponse(reply(599)).description(),
              "Server error status code: 599 'server error'");
}

TEST(TavrikAuthorizationErrorTest, ChallengeErrorHasNoUserInfoAndPrefersTheBody) {
    const auto error = TavrikAuthorizationError::makeWithHttpUrlResponse(
        reply(401), body({{"error", "invalid_token"}}), 7);
    // The number passed in takes precedence over the HTTP status: the code is 7, the number of
    // invalid_token, and not 401.
    EXPECT_EQ(error.code(), 7);
    EXPECT_TRUE(error.userInfo().empty());
    EXPECT_TRUE(error.httpUrlResponse());
    // Both a reply and a body are present. The body supplies the text, so the status 401 is not
    // mentioned.
    EXPECT_EQ(error.description(), "Server error: 'invalid_token'");
}

TEST(TavrikAuthorizationErrorTest, BrowserRedirectError) {
    const auto error = TavrikAuthorizationError::makeWithServerError("access_denied", "User said no",
                                                                     "https://id.example/err", "xyz");
    EXPECT_EQ(error.domain(), server());
    EXPECT_EQ(error.code(), 1);
    EXPECT_EQ(error.authorizationServerError(), 1);
    // The error address and the state are kept as user info, while the error name and its
    // description go into the text.
    EXPECT_EQ(error.userInfo(), (base::Dictionary{{"errorUrl", "https://id.example/err"}, {"state", "xyz"}}));
    EXPECT_EQ(error.description(), "Server error: 'access_denied', Description: 'User said no'");

    // Names are matched with regard to case, so Access_Denied is unknown and gets -1. The text
    // still quotes it as received. An empty address or description is left out, not stored as an
    // empty value.
    const auto unknown = TavrikAuthorizationError::makeWithServerError("Access_Denied", "", "", std::nullopt);
    EXPECT_EQ(unknown.code(), -1);
    EXPECT_TRUE(unknown.userInfo().empty());
    EXPECT_EQ(unknown.description(), "Server error: 'Access_Denied'");
}

TEST(TavrikAuthorizationErrorTest, EveryServerErrorNumber) {
    const char* names[] = {"access_denied",       "insufficient_scope",     "invalid_client", "invalid_grant",
                           "invalid_request",     "invalid_scope",          "invalid_token",  "server_error",
                           "temporarily_unavailable", "unauthorized_client", "unsupported_grant_type",
                           "unauthorized_response_type"};
    // The numbers run from 1 in the order of this list: invalid_client is third and has code 3,
    // invalid_grant has 4 and invalid_token has 7. Other tests here use these numbers directly, so
    // a name inserted in the middle would shift them.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(TavrikAuthorizationError::makeWithServerError(names[i], {}, {}, {}).code(), i + 1) << names[i];
    }
    // A missing name is treated like an unknown one.
    EXPECT_EQ(TavrikAuthorizationError::makeWithServerError(std::nullopt, {}, {}, {}).code(), -1);
}

// Builds a server error with the number 4 of invalid_grant and uses the same dictionary as body
// and user info. The extra fields are set last, so a field of the same name would replace the
// preset one.
TavrikAuthorizationError invalidGrant(base::Dictionary extra) {
    base::Dictionary d{{"error", "invalid_grant"}};
    for (const auto& [k, v] : extra) d.set(k, v);
    return TavrikAuthorizationError::makeWithServerErrorResponse(body(d), 4, d);
}

// A lockout is a special form of invalid_grant. It needs the reason account_lockout, in capitals
// or not, together with a detail holding the waiting time; either one alone is not enough.
TEST(TavrikAuthorizationErrorTest, LockoutNeedsReasonInAnyCaseAndADetail) {
    EXPECT_TRUE(invalidGrant({}).isInvalidGrantError());
    EXPECT_FALSE(invalidGrant({}).isAccountLockoutError());
    EXPECT_TRUE(invalidGrant({{"x_error_reason", "ACCOUNT_LOCKOUT"}, {"x_error_reason_detail", "60"}})
                    .isAccountLockoutError());
    EXPECT_FALSE(invalidGrant({{"x_error_reason", "account_lockout"}}).isAccountLockoutError());
    EXPECT_FALSE(invalidGrant({{"x_error_reason_detail", "60"}}).isAccountLockoutError());
    EXPECT_FALSE(invalidGrant({{"x_error_reason", "password_expired"}, {"x_error_reason_detail", "60"}})
                     .isAccountLockoutError());
}

TEST(TavrikAuthorizationErrorTest, LockoutWaitTexts) {
    // Seconds are cut down to whole minutes and split into hours and minutes: 119 gives 1 minute
    // and 7320 gives 2 hours and 2 minutes. A part that is zero is left out, as with 7200. The
    // shortest wait shown is 1 minute, which also covers 0, negative values and text that is not a
    // number. Hours are not turned into days, so 86400 reads 24 hours.
    const struct {
        const char* detail;
        const char* wait;
    } cases[] = {
        {"1800", "30 minutes"},       {"3600", "1 hour"},       {"3660", "1 hour and 1 minute"},
        {"7320", "2 hours and 2 minutes"}, {"7200", "2 hours"}, {"60", "1 minute"},
        {"119", "1 minute"},          {"120", "2 minutes"},     {"45", "1 minute"},
        {"0", "1 minute"},            {"soon", "1 minute"},     {"-600", "1 minute"},
        {"86400", "24 hours"},
    };
    for (const auto& c : cases) {
        const auto original =
            invalidGrant({{"x_error_reason", "account_lockout"}, {"x_error_reason_detail", c.detail}});
        const auto lockout = TavrikAuthorizationError::accountLockoutError(original);
        EXPECT_EQ(lockout.description(),
                  std::string("This account has been temporarily locked out. Please try again in ") + c.wait + ".")
            << c.detail;
    }
}

TEST(TavrikAuthorizationErrorTest, RewritesKeepDomainCodeAndUserInfoOnly) {
    const auto original = invalidGrant({{"x_error_reason", "account_lockout"}, {"x_error_reason_detail", "60"}});
    for (const auto& rewritten :
         {TavrikAuthorizationError::invalidSignInError(original), TavrikAuthorizationError::accountLockoutError(original)}) {
        EXPECT_EQ(rewritten.domain(), original.domain());
        EXPECT_EQ(rewritten.code(), original.code());
        EXPECT_EQ(rewritten.userInfo(), original.userInfo());
        // The server body is not carried over, and the invalid_grant check no longer holds on the
        // result even though domain and code are the same. Whether an error is a lockout must
        // therefore be decided on the original, before it is rewritten.
        EXPECT_FALSE(rewritten.isInvalidGrantError());
        EXPECT_FALSE(rewritten.serverErrorResponse());
    }
    EXPECT_EQ(TavrikAuthorizationError::invalidSignInError(original).description(),
              "Your User ID or password was entered incorrectly. Please try again.");
}

TEST(TavrikAuthorizationErrorTest, ServerErrorResponseReadsOnlyTextValues) {
    // A number or a null value counts as absent: the 5 is not turned into the text "5", and the
    // fields around it are still read.
    const ServerErrorResponse parsed({{"error", "invalid_request"}, {"error_description", 5}, {"error_uri", "u"},
                                      {"x_error_reason", base::Value()}, {"x_error_reason_detail", "d"}});
    EXPECT_EQ(parsed.error(), "invalid_request");
    EXPECT_EQ(parsed.errorDescription(), std::nullopt);
    EXPECT_EQ(parsed.errorUri(), "u");
    EXPECT_EQ(parsed.errorReason(), std::nullopt);
    EXPECT_EQ(parsed.errorReasonDetail(), "d");
}

}  // namespace
