/*
 * Fills a ZKPTransfer through its setters, writes it into a dictionary with toV3Map and looks the
 * values up again by key path, so a renamed or moved key shows up as a missing or different value.
 * A second test checks the entity type name and the amount rule of validate. Each test builds its
 * own transfer, so neither depends on values set by the other.
 */
#include <gtest/gtest.h>

#include "CoreZK/support/TransactionModelHarness.h"
#include "framework_extensions/String+YVExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPTransfer.h"

using accountingtest::TransactionModelHarness;

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

template <class T>
std::shared_ptr<T> withId(const char* id) {
    auto made = std::make_shared<T>();
    made->setInternalId(std::string(id));
    return made;
}

struct Column {
    const char* column;
    const char* path;
    base::Value expected;
};

// A failed ASSERT_TRUE leaves this helper at the first path without a value, which keeps *value
// from being read empty; later columns then go unchecked, while the calling test runs on. A wrong
// value does not stop the loop.
void expectColumns(const base::Dictionary& body, std::initializer_list<Column> columns) {
    for (const auto& c : columns) {
        SCOPED_TRACE(c.column);
        const auto value = jsonValueForKeyPath(body, c.path);
        ASSERT_TRUE(value.has_value()) << c.path;
        EXPECT_EQ(*value, c.expected) << c.path;
    }
}

class TransferTest : public ::testing::Test {
protected:
    TransactionModelHarness harness_;
};

}  // namespace

// The body read back through the column table of the transfer cache table.
TEST_F(TransferTest, ATransferBodyReadsBackThroughTheCacheColumns) {
    ZKPTransfer transfer;
    transfer.setInternalId(std::string("7"));
    transfer.setSyncToken(std::string("0"));
    transfer.setTxnDate(parseV3DataServicesTxnDate("2015-03-04"));
    transfer.setNote(std::string("to savings"));
    // The accounts carry just an id, which is what the body holds for them: 35 comes back at
    // FromAccountRef.value.
    transfer.setFromAccount(withId<ZKPAccount>("35"));
    transfer.setToAccount(withId<ZKPAccount>("36"));
    transfer.setTotalAmount(dec("250.50"));
    transfer.setCurrency(std::string("USD"));
    base::Dictionary body;
    transfer.toV3Map(body);
    expectColumns(body, {
                            {"id", "Id", base::Value("7")},
                            {"syncToken", "SyncToken", base::Value("0")},
                            {"txnDate", "TxnDate", base::Value("2015-03-04")},
                            {"privateNote", "PrivateNote", base::Value("to savings")},
                            {"fromAccountId", "FromAccountRef.value", base::Value("35")},
                            {"toAccountId", "ToAccountRef.value", base::Value("36")},
                            {"totalAmount", "Amount", base::Value(dec("250.50"))},
                            {"currencyCode", "CurrencyRef.value", base::Value("USD")},
                        });
}

TEST_F(TransferTest, ValidatesByTheBaseRules) {
    ZKPTransfer transfer;
    EXPECT_EQ(ZKPEntityBase::entityTypeOf<ZKPTransfer>(), "Transfer");
    EXPECT_EQ(transfer.getType(), "Transfer");
    transfer.setTotalAmount(dec("-1.00"));
    auto result = transfer.validate();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().code(), 1010);
    // The same object passes once its amount is positive, although neither account is set.
    transfer.setTotalAmount(dec("1.00"));
    EXPECT_TRUE(transfer.validate().has_value());
}
