/*
 * Checks the map from numeric transaction types to a display name, to a model class and on to a
 * detail read. The name and the class are independent: a type can have a text and no class. A
 * detail read looks up the class, takes the entity type from it and asks the data provider, whose
 * recorded queries the tests inspect. Without a class the read fails before the provider is asked.
 */
#include <gtest/gtest.h>

#include "CoreZK/support/TransactionModelHarness.h"
#include "Stalwick/config/ConfigTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "config/ZKPAppConfig.h"
#include "model/accounting/ZKPBillPayment.h"
#include "model/accounting/ZKPPurchase.h"
#include "model/accounting/ZKWTxnTypeMap.h"

using accountingtest::TransactionModelHarness;

namespace {

class TxnTypeMapTest : public ::testing::Test {
protected:
    TransactionModelHarness harness_;
};

// Kept apart from the other fixture because its test supplies a strings file of its own in place
// of the default texts.
class TxnTypeMapTableTest : public configtest::ConfigTest {};

}  // namespace

TEST_F(TxnTypeMapTest, NamesFromTheDefaultTexts) {
    // Several numbers share one text, such as 14 and 15 or 36 and 49. Numbers outside the range
    // and gaps inside it, such as 2, 16 and 24, give an empty text and no error.
    const struct {
        std::int64_t type;
        const char* name;
    } cases[] = {
        {1, "Credit Card"},
        {8, "Journal Entry"},
        {14, "Bill Payment"},
        {15, "Bill Payment"},
        {27, "Deposit"},
        {34, "Refund Receipt"},
        {36, "Payroll Adjustment"},
        {49, "Payroll Adjustment"},
        {48, "Tax Payment"},
        {51, "Tax Payment"},
        {53, "Invoice"},
        {60, "Reverse Charge"},
        {0, ""},
        {61, ""},
        {-1, ""},
        {2, ""},
        {16, ""},
        {24, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZKWTxnTypeMap::localizedStringForTransactionType(c.type), c.name) << c.type;
}

TEST_F(TxnTypeMapTableTest, TypesOfOneTextKeepTheirOwnKeys) {
    // Equal default texts would hide a mix-up of keys, so the file gives each key a text of its
    // own.
    configtest::TemporaryResources resources;
    resources.write("en.lproj/Localizable.strings",
                    "\"TRANSACTION.TYPE.PAYROLL.ADJUSTMENT\" = \"<36>\";\n"
                    "\"TRANSACTION.TYPE.PAYROLL.ADJUSTMENT.V2\" = \"<49>\";\n"
                    "\"TRANSACTION.TYPE.GLOBAL.TAX.PAYMENT\" = \"<51>\";\n");
    // The defaults are set up after the file has been written, so that the new texts can be picked
    // up.
    ZKPAppConfig::sharedInstance()->setupDefaults();
    EXPECT_EQ(ZKWTxnTypeMap::localizedStringForTransactionType(36), "<36>");
    EXPECT_EQ(ZKWTxnTypeMap::localizedStringForTransactionType(49), "<49>");
    EXPECT_EQ(ZKWTxnTypeMap::localizedStringForTransactionType(51), "<51>");
    // This type's key is not in the file, so its default text is used, although 51 has the same
    // default.
    EXPECT_EQ(ZKWTxnTypeMap::localizedStringForTransactionType(48), "Tax Payment");
}

TEST_F(TxnTypeMapTest, TheClassMapHasSixteenRows) {
    // The scan runs past both ends of the type range, so a row added or lost within it changes the
    // count even if no line below names that type.
    int rows = 0;
    for (std::int64_t type = -2; type <= 70; ++type)
        if (ZKWTxnTypeMap::classForTransactionType(type)) ++rows;
    EXPECT_EQ(rows, 16);
    for (std::int64_t type : {3, 11, 25, 31, 54})
        EXPECT_EQ(ZKWTxnTypeMap::classForTransactionType(type), &ZKPPurchase::runtimeClass) << type;
    EXPECT_EQ(ZKWTxnTypeMap::classForTransactionType(14), &ZKPBillPayment::runtimeClass);
    EXPECT_EQ(ZKWTxnTypeMap::classForTransactionType(15), &ZKPBillPayment::runtimeClass);
    // Type 53 does have a name, Invoice, but no class; the failing read below depends on this.
    EXPECT_EQ(ZKWTxnTypeMap::classForTransactionType(53), nullptr);
}

TEST_F(TxnTypeMapTest, TheDetailIsReadByTheClassesEntityType) {
    auto payment = std::make_shared<ZKPBillPayment>();
    // Stored under entity type and id. Both 14 and 15 must arrive at this entry, since they share
    // the bill payment class.
    harness_.provider().transactionDetails[{"BillPayment", "145"}] = payment;
    for (std::int64_t type : {14, 15}) {
        const auto read = ZKWTxnTypeMap::getDetailByType(type, std::string("145"));
        ASSERT_TRUE(read.has_value()) << type;
        EXPECT_EQ(*read, payment) << type;
    }
    const auto purchase = ZKWTxnTypeMap::getDetailByType(54, std::string("9"));
    ASSERT_FALSE(purchase.has_value());  // the read's error passes through
    EXPECT_EQ(purchase.error().code(), ZKPFinancialDataProvider::kErrorNoSuchInvoice);
    // Two bill payment reads and the failed purchase read: a query is recorded even when nothing
    // is found.
    ASSERT_EQ(harness_.provider().detailQueries.size(), 3u);
    EXPECT_EQ(harness_.provider().detailQueries.back().second, "Purchase");
    // The provider holds none of these, so the reads themselves are of no interest; the entity
    // type of the last query shows which class was chosen.
    for (const auto& [type, name] : std::vector<std::pair<std::int64_t, std::string>>{
             {8, "JournalEntry"}, {26, "Transfer"}, {27, "Deposit"}, {7, "Payment"}, {34, "RefundReceipt"}}) {
        (void)ZKWTxnTypeMap::getDetailByType(type, std::string("1"));  // only the question matters here
        EXPECT_EQ(harness_.provider().detailQueries.back().second, name) << type;
    }
}

TEST_F(TxnTypeMapTest, ATypeWithoutClassWarnsAndFailsWith1178) {
    // The capture has to exist before the call, or the warning would not be in it.
    zktest::LogCapture log;
    const auto read = ZKWTxnTypeMap::getDetailByType(53, std::string("1"));
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().code(), 1178);
    // The error comes from the map itself: no query reached the provider.
    EXPECT_TRUE(harness_.provider().detailQueries.empty());
    EXPECT_NE(
        log.text().find(
            "Trying to get the detail of a transaction type, Invoice, that is not yet supported by ZKP"),
        std::string::npos);
}
