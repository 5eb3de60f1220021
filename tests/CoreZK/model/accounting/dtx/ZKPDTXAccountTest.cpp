#include "model/accounting/dtx/ZKPDTXAccount.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/JSON.h"

namespace {

ZKPDTXAccount read(std::string_view json) {
    ZKPDTXAccount account;
    const auto value = base::JSON::read(json);
    EXPECT_TRUE(value && value->isDictionary()) << json;
    if (value && value->isDictionary()) account.entityFromNextGenMap(*value->asDictionary());
    return account;
}

TEST(ZKPDTXAccountTest, CountToReview) {
    const std::pair<const char*, std::int64_t> cases[] = {
        {R"({"numTxnToReview":7})", 7}, {R"({"numTxnToReview":7,"unmatchedCount":0})", 0}, {R"({})", 0}};
    for (const auto& [json, count] : cases) EXPECT_EQ(read(json).unmatchedCount(), count) << json;
}

TEST(ZKPDTXAccountTest, BankConnectionError) {
    EXPECT_EQ(read(R"({"lastTekErrorCode":0})").error(), nullptr);
    EXPECT_EQ(read(R"({"fiId":"1"})").error(), nullptr);
    const auto known = read(R"({"lastTekErrorCode":185,"interactiveUpdateErrorMsg":"Sign in at your bank"})");
    ASSERT_TRUE(known.error());
    EXPECT_EQ(known.error()->code(), 9607);
    EXPECT_EQ(known.error()->serverCode(), 185);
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
    EXPECT_NEAR(account.lastUpdateTime()->timeIntervalSince1970(), 1425445567.123, 1e-6);
    EXPECT_TRUE(account.isPartnerEnabled());
    const auto copy = std::dynamic_pointer_cast<ZKPDTXAccount>(account.copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->description(), account.description());
}

}  // namespace
