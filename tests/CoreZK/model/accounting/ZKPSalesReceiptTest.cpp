/*
 * Checks what sets a sales receipt apart from other billable transactions: its balance reads as
 * zero, it validates without a customer, and its payment is written as cash, check or card detail.
 * The fixture puts one preferences object into the harness provider, so a test that changes it
 * affects receipts created afterwards. The export tests pass a receipt through toNvsV2Dto into a
 * transaction record and then look at the header, where the payment method decides which single
 * detail is present.
 */
#include "model/accounting/ZKPSalesReceipt.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "CoreZK/support/SalesLines.h"
#include "CoreZK/support/TransactionModelHarness.h"
#include "base/Archiver.h"
#include "base/Unarchiver.h"
#include "dto/ZKPNvsSalesReceiptModOperation.h"
#include "dto/ZKPNvsSalesReceiptReadOperation.h"
#include "dto/ZKPNvsTransaction.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCompanyPreferences.h"

using accountingtest::SalesLines;
using accountingtest::TransactionModelHarness;
using OptionalString = std::optional<std::string>;

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

// The type text serves as both name and payment type, so the exported method name can be compared
// with the type given here. The id has a default because a test needs a second one only when it
// switches methods on one receipt.
std::shared_ptr<ZKPPaymentMethod> method(const char* type, const char* id = "PM1") {
    auto made = std::make_shared<ZKPPaymentMethod>();
    made->setInternalId(std::string(id));
    made->setName(std::string(type));
    made->setPaymentType(std::string(type));
    return made;
}

class SalesReceiptTest : public ::testing::Test {
protected:
    SalesReceiptTest()
        : harness_(TransactionModelHarness::Profile::US, base::Dictionary{{"salesTaxScheme", "ZKWSalesTaxScheme"}}) {
        // Both members are already initialised when the constructor body runs, although prefs_ is
        // declared after harness_, so the provider receives a real object and not an empty
        // pointer.
        harness_.provider().preferences = prefs_;
    }
    TransactionModelHarness harness_;
    std::shared_ptr<ZKPCompanyPreferences> prefs_ = std::make_shared<ZKPCompanyPreferences>();
};

}  // namespace

TEST_F(SalesReceiptTest, ClassConstantsAndNewReceipt) {
    EXPECT_EQ(ZKPEntityBase::entityTypeOf<ZKPSalesReceipt>(), "sales_receipt");
    EXPECT_EQ(ZKPEntityBase::v3EntityTypeOf<ZKPSalesReceipt>(), "SalesReceipt");
    EXPECT_EQ(ZKPSalesReceipt().getType(), "sales_receipt");
    EXPECT_EQ(ZKPSalesReceipt::getDefaultTemplateName(), "Custom Sales Receipt");
    EXPECT_TRUE(ZKPSalesReceipt::nvsReadOperation());
    EXPECT_TRUE(ZKPSalesReceipt::nvsModOperation());
    // The message has to be in the preferences before the factory runs, because the new receipt
    // takes its message from there. A null customer is accepted and the receipt starts in editing
    // state.
    prefs_->setStringValue(std::string("Thanks"), PREFS_DEFAULT_CUSTOMER_MESSAGE);
    const auto made = ZKPSalesReceipt::transactionWithCustomer(nullptr);
    EXPECT_TRUE(made->isEditing());
    EXPECT_EQ(made->msg(), OptionalString("Thanks"));
    made->setTxnNumber(std::string("R1"));
    EXPECT_EQ(made->salesReceiptNumber(), OptionalString("R1"));
}

TEST_F(SalesReceiptTest, TheBalanceIsAlwaysZero) {
    auto receipt = std::make_shared<ZKPSalesReceipt>();
    receipt->setTotalAmount(dec("100"));
    // A nonzero balance is stored on purpose: 25 of 100 must still read as 0 through the base
    // class, the key lookup, the V3 dictionary and an archive round trip.
    receipt->setBalance(dec("25"));
    // Reading through the base type covers callers that know nothing of receipts; isPaid must
    // agree with the zero balance.
    const ZKPBillableTransaction& billable = *receipt;
    EXPECT_EQ(billable.balance(), dec("0"));
    EXPECT_TRUE(billable.isPaid());
    EXPECT_EQ(receipt->valueForKey("balance").decimalValue(), dec("0"));
    EXPECT_EQ(jsonValueForKeyPath(receipt->toV3Dictionary(), "Balance")->decimalValue(), dec("0"));
    const auto data = base::Archiver::archivedData(base::Value(std::static_pointer_cast<base::Object>(receipt)));
    ASSERT_TRUE(data);
    const auto back = base::Unarchiver::unarchivedObjectOfClass<ZKPSalesReceipt>(*data);
    ASSERT_TRUE(back && *back);
    EXPECT_EQ((*back)->balance(), dec("0"));
}

TEST_F(SalesReceiptTest, ValidationCodesAndBody) {
    // A template and a total are supplied here, so the missing lines are what validation reports.
    ZKPSalesReceipt empty;
    empty.setTemplate(std::make_shared<ZKPTemplate>());
    empty.setTotalAmount(dec("0"));
    auto result = empty.validate();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code(), ZKPSalesReceipt::kErrorNoLines);

    ZKPSalesReceipt numbered;
    numbered.setTemplate(std::make_shared<ZKPTemplate>());
    numbered.setTotalAmount(dec("10"));
    numbered.setLineItems({SalesLines::regular("10")});
    // The number has 22 characters, which is over the limit; replacing it with "1" is the one
    // change needed for the same receipt to pass.
    numbered.setSalesReceiptNumber(std::string("1234567890123456789012"));
    result = numbered.validate();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code(), ZKPSalesReceipt::kErrorNumberTooLong);
    numbered.setSalesReceiptNumber(std::string("1"));
    EXPECT_TRUE(numbered.validate()) << "no customer check";

    numbered.setTotalAmount(dec("-1"));
    // validateAmount is called directly, so the negative total is judged without the other checks
    // taking part.
    result = numbered.validateAmount();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code(), ZKPSalesReceipt::kErrorAmount);

    auto bank = std::make_shared<ZKPAccount>();
    bank->setInternalId(std::string("B"));
    numbered.setDepositToAccount(bank);
    // The deposit account is written as a reference holding its internal id, "B".
    EXPECT_EQ(jsonValueForKeyPath(numbered.toV3Dictionary(), "DepositToAccountRef.value"), base::Value("B"));
}

TEST_F(SalesReceiptTest, WithoutCustomerItIsFoundAsNoCustomerSelected) {
    ZKPSalesReceipt receipt;
    EXPECT_EQ(receipt.searchableContactName(), "No customer selected");
    auto customer = std::make_shared<ZKPCustomer>();
    customer->setName(std::string("Ann"));
    receipt.setCustomer(customer);
    EXPECT_EQ(receipt.searchableContactName(), "Ann");
}

// Each row names a method and the one payment detail it must produce. "Visa" is neither "Cash" nor
// "Check" and ends up as a card payment. For checks, an absent number and an empty one are both
// sent as a single space, while "1001" is sent unchanged.
TEST_F(SalesReceiptTest, TheV2PaymentDetailHoldsThePaymentOfTheMethodsKind) {
    const struct {
        const char* name;
        std::shared_ptr<ZKPPaymentMethod> method;
        OptionalString checkNumber;
        bool cash, check, card;
        OptionalString sentNumber;
    } cases[] = {
        {"cash", method("Cash"), std::nullopt, true, false, false, std::nullopt},
        {"check without number", method("Check"), std::nullopt, false, true, false, " "},
        {"check with an empty number", method("Check"), "", false, true, false, " "},
        {"check with number", method("Check"), "1001", false, true, false, "1001"},
        {"card", method("Visa"), std::nullopt, false, false, true, std::nullopt},
    };
    for (const auto& c : cases) {
        ZKPSalesReceipt receipt;
        receipt.setSalesReceiptNumber(std::string("R9"));
        receipt.setPaymentMethod(c.method);
        receipt.setCheckNumber(c.checkNumber);
        // A fresh record per row keeps the payment of one case from showing up in the next.
        ZKPNvsTransaction record;
        receipt.toNvsV2Dto(record);
        // The pointers are asserted before they are dereferenced, so a missing header or detail
        // ends the test with the row's name instead of a crash.
        ASSERT_TRUE(record.header()) << c.name;
        const auto& header = *record.header();
        EXPECT_EQ(header.docNumber(), OptionalString("R9")) << c.name;
        EXPECT_EQ(header.billAddr(), nullptr) << c.name;
        ASSERT_TRUE(header.paymentMethodId()) << c.name;
        EXPECT_EQ(header.paymentMethodName(), c.method->name()) << c.name;
        ASSERT_TRUE(header.paymentDetail()) << c.name;
        const auto& detail = *header.paymentDetail();
        EXPECT_EQ(detail.cashPayment() != nullptr, c.cash) << c.name;
        EXPECT_EQ(detail.checkPayment() != nullptr, c.check) << c.name;
        EXPECT_EQ(detail.creditCardPayment() != nullptr, c.card) << c.name;
        // The number is compared just for check payments; in the cash and card rows sentNumber is
        // a filler.
        if (detail.checkPayment()) {
            EXPECT_EQ(detail.checkPayment()->checkNum(), c.sentNumber) << c.name;
        }
    }
}

TEST_F(SalesReceiptTest, CardToCashLeavesOnlyTheCashPaymentAndNoMethodClearsThePayment) {
    ZKPSalesReceipt receipt;
    receipt.setPaymentMethod(method("Visa"));
    // The same record is written three times, so each export has to remove what the earlier one
    // left behind: card detail first, then cash detail, then no method and no payment detail at
    // all.
    ZKPNvsTransaction record;
    receipt.toNvsV2Dto(record);
    ASSERT_TRUE(record.header()->paymentDetail()->creditCardPayment());
    receipt.setPaymentMethod(method("Cash", "PM2"));
    receipt.toNvsV2Dto(record);
    // The detail is fetched again after the second export, since the export may have replaced the
    // object seen before.
    const auto& detail = *record.header()->paymentDetail();
    EXPECT_TRUE(detail.cashPayment());
    EXPECT_FALSE(detail.creditCardPayment());
    EXPECT_FALSE(detail.checkPayment());

    receipt.setPaymentMethod(nullptr);
    receipt.toNvsV2Dto(record);
    EXPECT_EQ(record.header()->paymentMethodId(), nullptr);
    EXPECT_EQ(record.header()->paymentMethodName(), std::nullopt);
    EXPECT_EQ(record.header()->paymentDetail(), nullptr);
}
