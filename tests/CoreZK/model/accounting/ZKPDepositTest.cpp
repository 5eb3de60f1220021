/*
 * Checks deposits, their cash back and their lines, chiefly through the JSON body that toV3Map()
 * writes. The body is read back by key path, so each expectation names the exact place of a value.
 * Further tests cover validation and the copying of lines. Each test runs in a fixture that holds
 * a TransactionModelHarness for as long as the test lasts.
 */
#include <gtest/gtest.h>

#include "CoreZK/support/TransactionModelHarness.h"
#include "framework_extensions/String+YVExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPClass.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPDeposit.h"

using accountingtest::TransactionModelHarness;

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

// Gives a referenced object just an id, which is all that the body's references are checked for. A
// call names the type, as in withId<ZKPAccount>("35").
template <class T>
std::shared_ptr<T> withId(const char* id) {
    auto made = std::make_shared<T>();
    made->setInternalId(std::string(id));
    return made;
}

// Pairs a cache column with the path of its value in the body. The column name serves only to
// label a failure.
struct Column {
    const char* column;
    const char* path;
    base::Value expected;
};

// Looks up each path and compares the value found there. A fatal failure leaves this function but
// not the calling test.
void expectColumns(const base::Dictionary& body, std::initializer_list<Column> columns) {
    for (const auto& c : columns) {
        SCOPED_TRACE(c.column);
        const auto value = jsonValueForKeyPath(body, c.path);
        // Must be fatal, because the next line dereferences the value. A path that is not found
        // also ends the check of the columns after it.
        ASSERT_TRUE(value.has_value()) << c.path;
        EXPECT_EQ(*value, c.expected) << c.path;
    }
}

class DepositTest : public ::testing::Test {
protected:
    TransactionModelHarness harness_;
};

}  // namespace

// Covers four amounts and one further state. The sign doesn't matter: -5.00 and 2 count, 0.00 does
// not, and neither does a deposit without cash back.
TEST_F(DepositTest, CashBackCountsWhenNotZeroOfEitherSign) {
    const struct {
        const char* name;
        std::optional<const char*> amount;  // none: no cash back at all
        bool nonZero;
    } cases[] = {{"negative", "-5.00", true},
                 {"positive", "2", true},
                 {"zero", "0.00", false},
                 {"none", std::nullopt, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZKPDeposit deposit;
        // The "none" row skips this block, so its deposit has no cash back object at all.
        if (c.amount) {
            auto cashBack = std::make_shared<ZKPCashBack>();
            cashBack->setTotalAmount(dec(*c.amount));
            deposit.setCashBack(cashBack);
        }
        EXPECT_EQ(deposit.hasNonZeroCashBack(), c.nonZero);
    }
    // The remaining state is a cash back object whose amount was never set, which must count as
    // none and not fail.
    ZKPDeposit empty;
    empty.setCashBack(std::make_shared<ZKPCashBack>());
    EXPECT_FALSE(empty.hasNonZeroCashBack());
}

TEST_F(DepositTest, TheNamesOfDepositAndCashBack) {
    EXPECT_EQ(ZKPEntityBase::v3EntityTypeOf<ZKPDeposit>(), "Deposit");
    EXPECT_EQ(ZKPEntityBase::entityTypeOf<ZKPCashBack>(), "CashBack");
    EXPECT_EQ(ZKPEntityBase::v3EntityTypeOf<ZKPCashBack>(), "CashBack");
    EXPECT_EQ(ZKPDeposit().getType(), "Deposit");
}

// The body read back through the column tables of the deposit and deposit-line cache tables.
TEST_F(DepositTest, TheBodyReadsBackThroughTheCacheColumns) {
    // Each field gets a different value, so a value written to the wrong place would show up as a
    // mismatch.
    auto deposit = std::make_shared<ZKPDeposit>();
    deposit->setInternalId(std::string("12"));
    deposit->setSyncToken(std::string("2"));
    deposit->setTxnDate(parseV3DataServicesTxnDate("2015-03-04"));
    deposit->setCurrency(std::string("USD"));
    deposit->setDepositToAccount(withId<ZKPAccount>("35"));
    deposit->setTotalAmount(dec("95.00"));
    deposit->setNote(std::string("weekly"));
    deposit->setDepartment(withId<ZKPDepartment>("D2"));
    auto cashBack = std::make_shared<ZKPCashBack>();
    cashBack->setCashBackAccount(withId<ZKPAccount>("4"));
    cashBack->setNote(std::string("petty"));
    // The amounts fit together: the line's 100.00 less 5.00 cash back leaves the deposit's total
    // of 95.00.
    cashBack->setTotalAmount(dec("5.00"));
    deposit->setCashBack(cashBack);
    auto line = std::make_shared<ZKPDepositLineItem>();
    line->setDescriptionText(std::string("takings"));
    line->setAmount(dec("100.00"));
    // The contact and its type are set separately but end up side by side in the line's "Entity",
    // as "value" and "type".
    line->setReceivedFromContact(withId<ZKPCustomer>("58"));
    line->setReceivedFromType(std::string("Customer"));
    line->setCategory(withId<ZKPClass>("C3"));
    line->setAccount(withId<ZKPAccount>("79"));
    line->setPaymentMethod(withId<ZKPPaymentMethod>("P1"));
    line->setReferenceNumber(std::string("1001"));
    deposit->setLineItems({line});

    // toV3Map() writes into the caller's dictionary instead of returning one.
    base::Dictionary body;
    deposit->toV3Map(body);
    expectColumns(
        body, {
                  {"id", "Id", base::Value("12")},
                  {"syncToken", "SyncToken", base::Value("2")},
                  {"txnDate", "TxnDate", base::Value("2015-03-04")},
                  {"currencyCode", "CurrencyRef.value", base::Value("USD")},
                  {"depositToAccountId", "DepositToAccountRef.value", base::Value("35")},
                  {"totalAmount", "TotalAmt", base::Value(dec("95.00"))},
                  {"privateNote", "PrivateNote", base::Value("weekly")},
                  {"cashbackAccountId", "CashBack.AccountRef.value", base::Value("4")},
                  {"cashbackMemo", "CashBack.Memo", base::Value("petty")},
                  {"cashbackAmount", "CashBack.Amount", base::Value(dec("5.00"))},
                  {"departmentId", "DepartmentRef.value", base::Value("D2")},
                  {"description", "Line[0].Description", base::Value("takings")},
                  {"amount", "Line[0].Amount", base::Value(dec("100.00"))},
                  {"detailType", "Line[0].DetailType", base::Value("DepositLineDetail")},
                  {"receivedFrom", "Line[0].DepositLineDetail.Entity.value", base::Value("58")},
                  {"receivedFromType", "Line[0].DepositLineDetail.Entity.type", base::Value("Customer")},
                  {"classId", "Line[0].DepositLineDetail.ClassRef.value", base::Value("C3")},
                  {"accountId", "Line[0].DepositLineDetail.AccountRef.value", base::Value("79")},
                  {"paymentMethod", "Line[0].DepositLineDetail.PaymentMethodRef.value", base::Value("P1")},
                  {"referenceNumber", "Line[0].DepositLineDetail.CheckNum", base::Value("1001")},
              });

    // Without cash back content no "CashBack" member is sent.
    deposit->setCashBack(std::make_shared<ZKPCashBack>());
    // A new dictionary is needed, because the first body already holds "CashBack" and would hide
    // whether this call wrote it.
    base::Dictionary bare;
    deposit->toV3Map(bare);
    EXPECT_FALSE(bare.find("CashBack"));
}

// One ordinary line and two links give 1 + 2 = 3 lines in the body. The ordinary line comes first,
// followed by one line per link in the order in which they were set.
TEST_F(DepositTest, EachLinkedTransactionTravelsAsALineOfItsOwn) {
    ZKPDeposit deposit;
    deposit.setInternalId(std::string("12"));
    auto line = std::make_shared<ZKPDepositLineItem>();
    line->setAmount(dec("40.00"));
    deposit.setLineItems({line});
    auto payment = std::make_shared<ZKPTransactionLink>();
    payment->setLinkedTxnId(std::string("pay7"));
    payment->setLinkedTxnType(std::string("Payment"));
    auto receiptLine = std::make_shared<ZKPTransactionLink>();
    receiptLine->setLinkedTxnId(std::string("sr3"));
    receiptLine->setLinkedTxnType(std::string("SalesReceipt"));
    // Only this link names a line of its transaction, so only its entry has a "TxnLineId". The
    // payment's entry leaves the member out.
    receiptLine->setLinkedTxnLineId(std::string("2"));
    deposit.setLinkedTransactions({payment, receiptLine});

    base::Dictionary body;
    deposit.toV3Map(body);
    EXPECT_FALSE(body.find("LinkedTxn")) << "a deposit's links belong to its lines";
    const auto lines = jsonValueForKeyPath(body, "Line");
    // Both the path and its array form are checked before the size is read through them.
    ASSERT_TRUE(lines && lines->asArray());
    ASSERT_EQ(lines->asArray()->size(), 3u);
    EXPECT_EQ(jsonValueForKeyPath(body, "Line[0].Amount"), base::Value(dec("40.00")));
    // The ordinary line carries no link of its own, so links aren't attached to lines that already
    // exist.
    EXPECT_FALSE(jsonValueForKeyPath(body, "Line[0].LinkedTxn"));
    const base::Value first(base::Array{base::Value(base::Dictionary{{"TxnId", "pay7"}, {"TxnType", "Payment"}})});
    const base::Value second(base::Array{
        base::Value(base::Dictionary{{"TxnId", "sr3"}, {"TxnType", "SalesReceipt"}, {"TxnLineId", "2"}})});
    EXPECT_EQ(jsonValueForKeyPath(body, "Line[1].LinkedTxn"), first);
    EXPECT_EQ(jsonValueForKeyPath(body, "Line[2].LinkedTxn"), second);
}

// Changes the same deposit step by step. Without a total it fails with 1010, with a total of 10 it
// passes, and a note of 4001 characters then fails with 1011.
TEST_F(DepositTest, ADepositValidatesByTheBaseRules) {
    ZKPDeposit deposit;  // no lines, no template: the base rules alone
    EXPECT_FALSE(deposit.validate().has_value());
    EXPECT_EQ(deposit.validate().error().code(), 1010);
    deposit.setTotalAmount(dec("10"));
    EXPECT_TRUE(deposit.validate().has_value());
    // The total stays valid, so the note alone causes the next failure.
    deposit.setNote(std::string(4001, 'n'));
    ASSERT_FALSE(deposit.validate().has_value());
    EXPECT_EQ(deposit.validate().error().code(), 1011);
}

TEST_F(DepositTest, LineCopiesKeepTheirClass) {
    ZKPDepositLineItem line;
    line.setReceivedFromType(std::string("Vendor"));
    line.setReferenceNumber(std::string("77"));
    // The dynamic cast gives null if copy() made an object of another class, and the assertion
    // then stops the test before the fields are read.
    const auto made = std::dynamic_pointer_cast<ZKPDepositLineItem>(line.copy());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->receivedFromType(), "Vendor");
    EXPECT_EQ(made->referenceNumber(), "77");
}
