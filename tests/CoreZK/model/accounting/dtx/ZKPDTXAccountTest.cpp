/*
 * Checks how a bank account is filled from the service's JSON and what it derives from those
 * fields: its error, its launch address and its description. In the tests that parse text, the
 * JSON goes through read() into a new account, and the getters are compared with literal values.
 * The launch address table uses the setters instead, so that prefix and app id can be left out
 * separately. The sample test takes the list route through ZKPNextGenService, which turns an array
 * into accounts.
 */
#include "model/accounting/dtx/ZKPDTXAccount.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/JSON.h"
#include "data_transfer/ZKPNextGenService.h"
#include "support/BankFeedSamples.h"

namespace {

// EXPECT records a failure without leaving the function, so the same condition is tested again
// before the dictionary is dereferenced. Bad JSON therefore fails the test but still returns an
// unfilled account, and the caller's checks go on running.
ZKPDTXAccount read(std::string_view json) {
    ZKPDTXAccount account;
    const auto value = base::JSON::read(json);
    EXPECT_TRUE(value && value->isDictionary()) << json;
    if (value && value->isDictionary()) account.entityFromNextGenMap(*value->asDictionary());
    return account;
}

TEST(ZKPDTXAccountTest, CountToReview) {
    // unmatchedCount wins whenever its key is present, even at 0: 7 to review with an
    // unmatchedCount of 0 reads as 0, not 7. numTxnToReview is the fallback for a missing key, and
    // with neither key the count is 0.
    const std::pair<const char*, std::int64_t> cases[] = {
        {R"({"numTxnToReview":7})", 7}, {R"({"numTxnToReview":7,"unmatchedCount":0})", 0}, {R"({})", 0}};
    for (const auto& [json, count] : cases) EXPECT_EQ(read(json).unmatchedCount(), count) << json;
}

TEST(ZKPDTXAccountTest, BankConnectionError) {
    // A code of 0 means the same as no code at all: error() is a null pointer in both cases.
    EXPECT_EQ(read(R"({"lastTekErrorCode":0})").error(), nullptr);
    EXPECT_EQ(read(R"({"fiId":"1"})").error(), nullptr);
    // The error carries two numbers: the service's own 185 stays in serverCode(), while code() is
    // the mapped 9607.
    const auto known = read(R"({"lastTekErrorCode":185,"interactiveUpdateErrorMsg":"Sign in at your bank"})");
    ASSERT_TRUE(known.error());
    EXPECT_EQ(known.error()->code(), 9607);
    EXPECT_EQ(known.error()->serverCode(), 185);
    // The code is accepted as text too. 600 has no mapping like that of 185 and gets 9613.
    const auto unknown = read(R"({"lastTekErrorCode":"600"})");
    ASSERT_TRUE(unknown.error());
    EXPECT_EQ(unknown.error()->code(), 9613);
}

TEST(ZKPDTXAccountTest, FieldsAndCopy) {
    const auto account = read(R"({"fiId":"f1","fiName":"Checking","zkwAccountId":"35","bankBalance":12.5,)"
                              R"("lastUpdateTime":"2015-03-04T05:06:07.123Z","partnerEnabled":true})");
    EXPECT_EQ(account.entityId(), std::optional<std::string>("f1"));
    EXPECT_EQ(account.name(), std::optional<std::string>("Checking"));
    EXPECT_EQ(account.zkwAccountId(), std::optional<std::string>("35"));
    EXPECT_EQ(account.bankBalance(), std::optional<base::Decimal>(base::Decimal::fromString("12.5")));
    ASSERT_TRUE(account.lastUpdateTime());
    // Near this value neighbouring doubles lie about 2.4e-7 apart, so .123 cannot be held exactly.
    // The tolerance of 1e-6 allows for a few such steps and would still catch lost milliseconds.
    EXPECT_NEAR(account.lastUpdateTime()->timeIntervalSince1970(), 1425445567.123, 1e-6);
    EXPECT_TRUE(account.isPartnerEnabled());
    // The cast gives null unless copy() made a real ZKPDTXAccount. Comparing descriptions then
    // covers the printed fields in one step.
    const auto copy = std::dynamic_pointer_cast<ZKPDTXAccount>(account.copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->description(), account.description());
}

TEST(ZKPDTXAccountTest, PartnerAppLaunchUrl) {
    // Prefix and app id are joined by exactly one slash, whether or not the prefix already ends in
    // one. Without an id the prefix is the whole address. A missing prefix gives no address even
    // when an id is set, and neither does text that is not a valid URL, such as a space in the
    // host or the broken escape %zz.
    const struct {
        std::optional<std::string> prefix;
        std::optional<std::string> appId;
        std::optional<std::string> url;
    } cases[] = {
        {"https://partner.example.com/launch", "42", "https://partner.example.com/launch/42"},
        {"https://partner.example.com/launch/", "42", "https://partner.example.com/launch/42"},
        {"https://partner.example.com/launch", std::nullopt, "https://partner.example.com/launch"},
        {"https://partner example.com/launch", "42", std::nullopt},
        {"%zz", std::nullopt, std::nullopt},
        {std::nullopt, "42", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix.value_or("(none)"));
        ZKPDTXAccount account;
        account.setPartnerAppLaunchUrlPrefix(c.prefix);
        account.setPartnerAppMasterAppId(c.appId);
        const auto url = account.partnerAppLaunchUrl();
        // Presence is compared first and stops the test on a mismatch, so *c.url below is read
        // only when the case has a URL.
        ASSERT_EQ(url.has_value(), c.url.has_value());
        if (url) {
            EXPECT_EQ(url->absoluteString(), *c.url);
        }
    }
    // A scheme other than https is joined the same way, which leaves the id as the last path
    // component.
    ZKPDTXAccount account;
    account.setPartnerAppLaunchUrlPrefix("zkpartner://launch/app");
    account.setPartnerAppMasterAppId("42");
    ASSERT_TRUE(account.partnerAppLaunchUrl());
    EXPECT_EQ(account.partnerAppLaunchUrl()->lastPathComponent(), "42");
}

// Ids the service sends as numbers read as their text.
TEST(ZKPDTXAccountTest, NumericIds) {
    // The numeric app id must also work as a path part: 42 ends up as /42 behind the prefix.
    const auto account = read(R"({"fiId":101,"zkwAccountId":35,"partnerAppLaunchUrl":"https://p.example.com/l",)"
                              R"("partnerAppMasterAppId":42})");
    EXPECT_EQ(account.entityId(), std::optional<std::string>("101"));
    EXPECT_EQ(account.zkwAccountId(), std::optional<std::string>("35"));
    ASSERT_TRUE(account.partnerAppLaunchUrl());
    EXPECT_EQ(account.partnerAppLaunchUrl()->absoluteString(), "https://p.example.com/l/42");
}

TEST(ZKPDTXAccountTest, DescriptionNamesThePartnerFieldsOfAPartnerAccount) {
    auto account = read(R"({"fiId":"f1","fiName":"Checking","zkwAccountId":"35","unmatchedCount":2,)"
                        R"("partnerAppLaunchUrl":"https://p.example.com/l","partnerAppMasterAppId":"42"})");
    // The partner address and app id have been read by now, but the flag is off, so the
    // description leaves them out. Fields without a value print as (null).
    EXPECT_EQ(account.description(),
              "#ZKPDTXAccount: [entityId=f1; name=Checking; zkwAccountId=35; lastUpdateTime=(null); "
              "bankBalance=(null); unmatchedCount=2; error=(null)]");
    // Turning on the flag is the one change between the two descriptions, so the four extra fields
    // come from it and not from new data.
    account.setIsPartnerEnabled(true);
    EXPECT_TRUE(account.isPartnerAMEX());
    EXPECT_EQ(account.description(),
              "#ZKPDTXAccount: [entityId=f1; name=Checking; zkwAccountId=35; lastUpdateTime=(null); "
              "bankBalance=(null); unmatchedCount=2; error=(null); partnerAppLaunchUrl=https://p.example.com/l; "
              "partnerAppPurchaseUrl=(null); partnerAppRequestUrl=(null); partnerAppMasterAppId=42]");
    EXPECT_EQ(account.debugDescription(), account.description());
}

// The shared sample of the accounts list, read as the service client reads it.
TEST(ZKPDTXAccountTest, SampleAccounts) {
    const auto reply = base::JSON::read(zktest::bankfeed::kAccountsReply);
    ASSERT_TRUE(reply && reply->isDictionary());
    const base::Value* list = reply->asDictionary()->find("vavAccounts");
    ASSERT_TRUE(list && list->asArray());
    const auto accounts = ZKPNextGenService::getEntitiesOfClass<ZKPDTXAccount>(*list->asArray());
    // The constants used below are positions in this list, so a wrong size has to stop the test
    // before they index it.
    ASSERT_EQ(accounts.size(), 2u);
    const auto& plain = *accounts[zktest::bankfeed::kPlainAccount];
    EXPECT_EQ(plain.entityId(), std::optional<std::string>("101"));
    EXPECT_EQ(plain.unmatchedCount(), 2);
    EXPECT_EQ(plain.bankBalance(), std::optional<base::Decimal>(base::Decimal::fromString("1520.25")));
    EXPECT_FALSE(plain.error());
    EXPECT_FALSE(plain.partnerAppLaunchUrl());
    const auto& failed = *accounts[zktest::bankfeed::kAccountWithConnectionError];
    EXPECT_EQ(failed.unmatchedCount(), 1);
    ASSERT_TRUE(failed.lastUpdateTime());
    // Whole seconds of this size are exact in a double, so no tolerance is needed here.
    EXPECT_EQ(failed.lastUpdateTime()->timeIntervalSince1970(), 1425427200.0);  // 2015-03-04 00:00 UTC
    ASSERT_TRUE(failed.error());
    EXPECT_EQ(failed.error()->serverCode(), 185);
    EXPECT_TRUE(failed.isPartnerAMEX());
    ASSERT_TRUE(failed.partnerAppLaunchUrl());
    EXPECT_EQ(failed.partnerAppLaunchUrl()->absoluteString(), "https://partner.example.com/launch/42");
    EXPECT_EQ(failed.partnerAppPurchaseUrlPrefix(), std::optional<std::string>("https://partner.example.com/purchase"));
    EXPECT_EQ(failed.partnerAppRequestUrlPrefix(), std::optional<std::string>("https://partner.example.com/request"));
}

}  // namespace
