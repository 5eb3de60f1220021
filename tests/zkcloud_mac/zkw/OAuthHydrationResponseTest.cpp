/*
 * Parses a token reply into a response object and checks its fields, then that the printable form
 * says only that a token is set.
 */
#include "zkw/OAuthHydrationResponse.h"

#include <gtest/gtest.h>

#include "xml/XMLParserDelegate.h"

namespace {

TEST(OAuthHydrationResponseTest, ReadsTheTokenReplyAndNeverShowsTheToken) {
    XMLParserDelegate reader;
    // The cast gives null if the reader built another class, which the ASSERT_TRUE catches before
    // any field is read.
    auto reply = std::dynamic_pointer_cast<OAuthHydrationResponse>(reader.parseXML(
        "<TokenResponse><ErrorCode>0</ErrorCode><ServerTime>2026-12-19T11:00:00Z</ServerTime>"
        "<Token>tk-Secret-77</Token></TokenResponse>",
        &OAuthHydrationResponse::runtimeClass));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->errorCode(), "0");
    EXPECT_EQ(reply->serverTime(), "2026-12-19T11:00:00Z");
    EXPECT_EQ(reply->sessionToken(), "tk-Secret-77");
    const std::string text = reply->description();
    EXPECT_EQ(text, "[OAuthHydrationResponse errorCode=0; serverTime=2026-12-19T11:00:00Z; sessionToken=<set>]");
    EXPECT_EQ(text.find("tk-Secret-77"), std::string::npos);
}

}  // namespace
