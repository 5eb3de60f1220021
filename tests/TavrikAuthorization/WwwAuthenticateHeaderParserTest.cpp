/*
 * Pins down how a WWW-Authenticate header is split into a scheme and attributes, which malformed
 * headers are refused and with what message, and how the quick bearer check differs from a full
 * parse. A parse gives either data holding one challenge or an error in the authorization server
 * domain. A bearer scheme yields a BearerChallenge, whose accessors read the parsed attributes.
 * The parser is lenient about unfinished attributes but strict about characters in the wrong
 * place.
 */
#include "WwwAuthenticateHeaderParser.h"

#include <gtest/gtest.h>

#include "BearerChallenge.h"

namespace {

// What one header should yield; bearer tells whether the challenge must be a BearerChallenge.
struct Parsed {
    std::string scheme;
    bool bearer;
    base::Dictionary attributes;
};

TEST(WwwAuthenticateHeaderParserTest, Grammar) {
    struct Case {
        std::string header;
        Parsed expected;
    };
    const std::vector<Case> cases = {
        {R"(Bearer realm="api", error="invalid_token", error_description="The token, a=b, expired")",
         {"Bearer", true,
          {{"realm", "api"}, {"error", "invalid_token"}, {"error_description", "The token, a=b, expired"}}}},
        {R"(bearer realm="x")", {"bearer", true, {{"realm", "x"}}}},
        {"Bearer error=invalid_token,scope=read realm=r", {"Bearer", true,
                                                           {{"error", "invalid_token"}, {"scope", "read"}, {"realm", "r"}}}},
        {"Bearer error=invalid_token", {"Bearer", true, {{"error", "invalid_token"}}}},
        {"Bearer", {"Bearer", true, {}}},
        {"Basic", {"Basic", false, {}}},
        {"Bearer realm= x", {"Bearer", true, {{"realm", " x"}}}},
        {R"(Bearer realm="a\"b)", {"Bearer", true, {{"realm", "a\\"}}}},
        {R"(Bearer realm="first" realm="second")", {"Bearer", true, {{"realm", "second"}}}},
        {"Bearer\nrealm=\"x\"", {"Bearer", true, {{"realm", "x"}}}},
        {"Bearer r\u00e9alm=\"y\"", {"Bearer", true, {{"r\u00e9alm", "y"}}}},
        {R"(Bearer realm="unterminated)", {"Bearer", true, {}}},
        {"Bearer realm", {"Bearer", true, {}}},
        {"Digest realm=\"x\", qop=auth", {"Digest", false, {{"realm", "x"}, {"qop", "auth"}}}},
    };
    for (const auto& c : cases) {
        auto data = WwwAuthenticateHeaderParser::parse(c.header);
        ASSERT_TRUE(data) << c.header << ": " << data.error().description().value_or("");
        ASSERT_EQ((*data)->challenges().size(), 1u) << c.header;
        const auto& challenge = (*data)->challenges().front();
        // The scheme keeps the spelling of the header, while the choice of challenge type ignores
        // case: "bearer" still gives a BearerChallenge.
        EXPECT_EQ(challenge->scheme(), c.expected.scheme) << c.header;
        // The cast gives null for any other challenge type, so Basic and Digest must not come back
        // as bearer challenges.
        EXPECT_EQ(std::dynamic_pointer_cast<BearerChallenge>(challenge) != nullptr, c.expected.bearer) << c.header;
        EXPECT_EQ(challenge->attributeNameValuePairs(), c.expected.attributes) << c.header;
    }
}

TEST(WwwAuthenticateHeaderParserTest, BearerAccessors) {
    // The quotes let the URI keep its colon and slashes and the scope its space.
    auto data = WwwAuthenticateHeaderParser::parse(
        R"(Bearer realm="r", error="insufficient_scope", error_description="d", error_uri="https://e.example/", scope="a b")");
    ASSERT_TRUE(data);
    auto bearer = std::dynamic_pointer_cast<BearerChallenge>((*data)->challenges().front());
    ASSERT_TRUE(bearer);
    EXPECT_EQ(bearer->realm(), "r");
    EXPECT_EQ(bearer->error(), "insufficient_scope");
    EXPECT_EQ(bearer->errorDescription(), "d");
    EXPECT_EQ(bearer->errorUri(), "https://e.example/");
    EXPECT_EQ(bearer->scope(), "a b");
}

TEST(WwwAuthenticateHeaderParserTest, Failures) {
    struct Case {
        std::optional<std::string> header;
        std::int64_t code;
        std::optional<std::string> description;
    };
    // A missing and an empty header share code 42 and carry no description. Syntax errors have
    // code 1 and name the character and its position, counted from 1: in Bea"rer the quote has
    // index 3 and is reported at 4. In the first syntax case a second challenge is refused because
    // Basic is read as an attribute name, and the space after it, at 24, cannot end one.
    const std::vector<Case> cases = {
        {std::nullopt, 42, std::nullopt},
        {"", 42, std::nullopt},
        {R"(Bearer realm="a", Basic realm="b")",
         1,
         "Unexpected WWW-Authenticate header format. Expecting attribute name end but found character: ' ' at position "
         "24. Header text: 'Bearer realm=\"a\", Basic realm=\"b\"'"},
        {" Bearer", 1,
         "Unexpected WWW-Authenticate header format. Expecting scheme start but found character: ' ' at position 1. "
         "Header text: ' Bearer'"},
        {"\"Bearer", 1,
         "Unexpected WWW-Authenticate header format. Expecting scheme start but found character: '\"' at position 1. "
         "Header text: '\"Bearer'"},
        {"Bea\"rer", 1,
         "Unexpected WWW-Authenticate header format. Expecting scheme end but found character: '\"' at position 4. "
         "Header text: 'Bea\"rer'"},
        {"Bearer realm =\"x\"", 1,
         "Unexpected WWW-Authenticate header format. Expecting attribute name end but found character: ' ' at "
         "position 13. Header text: 'Bearer realm =\"x\"'"},
        {"Bearer a\\b=x", 1,
         "Unexpected WWW-Authenticate header format. Expecting attribute name end but found character: '\\' at "
         "position 9. Header text: 'Bearer a\\b=x'"},
        {"Bearer =x", 1,
         "Unexpected WWW-Authenticate header format. Expecting attribute name start but found character: '=' at "
         "position 8. Header text: 'Bearer =x'"},
    };
    for (const auto& c : cases) {
        auto data = WwwAuthenticateHeaderParser::parse(c.header);
        // Asserted, since the checks below read the error, which exists just when the parse has
        // failed.
        ASSERT_FALSE(data) << c.header.value_or("(none)");
        EXPECT_EQ(data.error().domain(), AuthorizationServerErrorDomain);
        EXPECT_EQ(data.error().code(), c.code);
        EXPECT_TRUE(data.error().userInfo().empty());
        EXPECT_EQ(data.error().descriptionText(), c.description);
    }
}

TEST(WwwAuthenticateHeaderParserTest, CharacterClassesAndTheBearerTest) {
    // Letters outside ASCII are valid in names. The code is cast to int so that a failure prints a
    // number.
    for (char32_t c : {U'a', U'Z', U'0', U'!', U'#', U'~', U'|', U'`', U'^', U'\u00e9', U'\u0416'})
        EXPECT_TRUE(WwwAuthenticateHeaderParser::isValidAttributeNameCharacter(c)) << static_cast<int>(c);
    for (char32_t c : {U'(', U')', U'<', U'>', U'@', U',', U';', U':', U'\\', U'"', U'/', U'[', U']', U'?', U'=',
                       U'{', U'}', U' ', U'\t', U'\n'})
        EXPECT_FALSE(WwwAuthenticateHeaderParser::isValidAttributeNameCharacter(c)) << static_cast<int>(c);
    // Schemes are looser than names: a comma, refused in a name above, is allowed here.
    EXPECT_TRUE(WwwAuthenticateHeaderParser::isValidSchemeCharacter(U','));
    EXPECT_FALSE(WwwAuthenticateHeaderParser::isValidSchemeCharacter(U'"'));
    EXPECT_FALSE(WwwAuthenticateHeaderParser::isValidSchemeCharacter(U'\u2028'));

    EXPECT_TRUE(WwwAuthenticateHeaderParser::isHeaderLikelyToBeBearerTokenWwwAuthenticateFormatted(
        R"(BEARER REALM="x")"));
    // The quick check ignores case and finds a bearer challenge behind another one, but wants the
    // realm in quotes. It is no forecast of parse, which refuses a second challenge and accepts
    // unquoted values.
    EXPECT_TRUE(WwwAuthenticateHeaderParser::isHeaderLikelyToBeBearerTokenWwwAuthenticateFormatted(
        R"(Basic realm="y", Bearer realm="x")"));
    EXPECT_FALSE(WwwAuthenticateHeaderParser::isHeaderLikelyToBeBearerTokenWwwAuthenticateFormatted("Bearer realm=x"));
    EXPECT_FALSE(WwwAuthenticateHeaderParser::isHeaderLikelyToBeBearerTokenWwwAuthenticateFormatted(std::nullopt));
}

}  // namespace
