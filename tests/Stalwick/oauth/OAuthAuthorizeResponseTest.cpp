#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "oauth/OAuthActivateResponse.h"
#include "oauth/OAuthAppSettings.h"
#include "oauth/OAuthAuthorizeResponse.h"
#include "oauth/OAuthTokenResponse.h"
#include "support/TestService.h"
#include "xml/XMLParserDelegate.h"

namespace {

using zktest::LegacySignInService;

template <class T>
std::shared_ptr<T> read(const std::string& xml) {
    XMLParserDelegate reader;
    return std::dynamic_pointer_cast<T>(reader.parseXML(xml, &T::runtimeClass));
}

TEST(OAuthAuthorizeResponseTest, AnAuthorizeReplyYieldsItsAuthorization) {
    auto reply = read<OAuthAuthorizeResponse>(
        "<authorizeResponse><authorization authId=\"a-1\" email=\"x@example.com\" activationDate=\"2024-03-05T10:00:00Z\">"
        "<realms><UserCompanyMap><CompanyId>42</CompanyId><CompanyName>Fern</CompanyName></UserCompanyMap></realms>"
        "<updates><update offeringId=\"zkw-mac\" version=\"9.1\" isMandatory=\"true\"><summary>Fixes</summary>"
        "<url>https://dl.example/9.1</url></update></updates>"
        "<appSettings version=\"7\"><setting key=\"a\"><value>1</value></setting><setting key=\"b\"><value>2</value>"
        "</setting><setting key=\"c\"><value>3</value></setting></appSettings><unknown><deep/></unknown>"
        "</authorization></authorizeResponse>");
    ASSERT_TRUE(reply);
    auto authorization = reply->authorization();
    ASSERT_TRUE(authorization);
    EXPECT_EQ(authorization->authId(), "a-1");
    EXPECT_EQ(authorization->email(), "x@example.com");
    EXPECT_TRUE(authorization->activationDate());
    ASSERT_TRUE(authorization->getFirstRealm());
    EXPECT_EQ(authorization->getFirstRealm()->id(), "42");
    ASSERT_TRUE(authorization->updates());
    ASSERT_EQ(authorization->updates()->size(), 1u);
    const auto& update = authorization->updates()->front();
    EXPECT_EQ(update->offeringId(), "zkw-mac");
    EXPECT_EQ(update->version(), "9.1");
    EXPECT_TRUE(update->isMandatory());
    EXPECT_EQ(update->summary(), "Fixes");
    EXPECT_EQ(update->url(), "https://dl.example/9.1");
    auto settings = authorization->appSettings();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->version(), 7);
    ASSERT_TRUE(settings->settings());
    ASSERT_EQ(settings->settings()->size(), 3u);
    EXPECT_EQ((*settings->settings())[0]->key(), "a");
    EXPECT_EQ((*settings->settings())[2]->value(), "3");
    EXPECT_NE(settings->description().find("[OAuthAppSettings version=7;"), std::string::npos);
}

TEST(OAuthAuthorizeResponseTest, MissingPartsStayNone) {
    // Another root name is read all the same; no realms, no settings children.
    auto reply = read<OAuthAuthorizeResponse>(
        "<somethingElse><authorization authId=\"a-2\"><appSettings version=\"1\"/></authorization></somethingElse>");
    ASSERT_TRUE(reply && reply->authorization());
    EXPECT_FALSE(reply->authorization()->getFirstRealm());
    ASSERT_TRUE(reply->authorization()->appSettings());
    EXPECT_FALSE(reply->authorization()->appSettings()->settings());
    EXPECT_FALSE(read<OAuthAuthorizeResponse>("<authorizeResponse/>")->authorization());
}

TEST(OAuthAuthorizeResponseTest, TheTokenReplyReadsAsTwoRecords) {
    const std::string body = LegacySignInService::tokenDocument("3600");
    auto token = read<OAuthTokenResponse>(body);
    ASSERT_TRUE(token && token->token());
    EXPECT_EQ(token->token()->token(), LegacySignInService::kToken);
    EXPECT_EQ(token->token()->secret(), LegacySignInService::kTokenSecret);
    EXPECT_EQ(token->token()->expiresSeconds(), "3600");
    EXPECT_EQ(token->token()->description().find(LegacySignInService::kTokenSecret), std::string::npos);
    ASSERT_TRUE(token->authorization());
    auto authorize = read<OAuthAuthorizeResponse>(body);
    ASSERT_TRUE(authorize && authorize->authorization());
    EXPECT_EQ(authorize->authorization()->authId(), LegacySignInService::kAuthId);

    auto activate = read<OAuthActivateResponse>(LegacySignInService::activateDocument());
    ASSERT_TRUE(activate && activate->consumer());
    EXPECT_EQ(activate->consumer()->key(), LegacySignInService::kConsumerKey);
    EXPECT_EQ(activate->consumer()->secret(), LegacySignInService::kConsumerSecret);
    EXPECT_EQ(activate->authorization()->email(), LegacySignInService::kEmail);
}

}  // namespace
