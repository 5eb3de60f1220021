#include "model/accounting/ZKPAccountRef.h"

#include <gtest/gtest.h>

#include "base/JSON.h"

namespace {

base::Dictionary json(std::string_view text) {
    auto value = base::JSON::read(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value && value->asDictionary() ? *value->asDictionary() : base::Dictionary();
}

}  // namespace

TEST(ZKPAccountRefTest, FilledFromTheBankFeedMap) {
    ZKPAccountRef account;
    account.entityFromNextGenMap(json(R"({"accountId": "35", "accountBalance": 12345678901234567.891})"));
    EXPECT_EQ(account.entityId(), "35");
    ASSERT_TRUE(account.currentBalance());
    EXPECT_EQ(account.currentBalance()->toString(), "12345678901234567.891");  // exact, never a double

    account.entityFromNextGenMap(json(R"({"accountId": "36"})"));
    EXPECT_EQ(account.entityId(), "36");
    EXPECT_FALSE(account.currentBalance());

    auto copied = std::dynamic_pointer_cast<ZKPAccountRef>(account.copy());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->entityId(), "36");
    EXPECT_EQ(account.description(), "#ZKPAccountRef: [entityId=36; currentBalance=(null)]");
}
