/*
 * Exercises a cash, cheque or credit card purchase: its validation codes, request body, copy for
 * editing and archive round trip. Many tests start from validPurchase(), a balanced purchase that
 * passes validate(), and change one thing, so an error code can be traced to that change. The
 * fixture builds a US harness with a template before a test creates its purchases. The recording
 * tax scheme is a shared instance that outlives a single test.
 */
#include "model/accounting/ZKPPurchase.h"

#include <gtest/gtest.h>

#include "CoreZK/support/RecordingTaxScheme.h"
#include "CoreZK/support/TransactionModelHarness.h"
#include "base/Archiver.h"
#include "base/Unarchiver.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPEmployee.h"
#include "model/accounting/ZKPJob.h"
#include "model/accounting/ZKPVendor.h"

using accountingtest::RecordingTaxScheme;
using accountingtest::TransactionModelHarness;
using Line = ZKPPurchaseLineItem;

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

// Registers the scheme before handing out the keys that name it. As a constructor argument this
// runs before the harness is built.
base::Dictionary testKeys() {
    RecordingTaxScheme::registerScheme();
    return base::Dictionary{{"salesTaxScheme", "RecordingTaxScheme"}};
}

// Both values matter for a paying account: validate() wants an id (5502) and a type that can pay
// (5503). Types 0 and 6 are used as paying accounts below, type 12 for lines.
std::shared_ptr<ZKPAccount> account(ZKPAccount::Enum type, const char* id) {
    auto made = std::make_shared<ZKPAccount>();
    made->setInternalId(std::string(id));
    made->setAccountType(type);
    return made;
}

class PurchaseTest : public ::testing::Test {
protected:
    PurchaseTest() : harness_(TransactionModelHarness::Profile::US, testKeys()) {
        harness_.provider().lastUsedTemplates["Purchase"] = std::make_shared<ZKPTemplate>();
    }
    // The recording scheme keeps the transactions of line calculations: let them go.
    ~PurchaseTest() override { RecordingTaxScheme::sharedInstance()->lineCalls.clear(); }

    // A valid cash purchase of 10 paid from a bank account.
    std::shared_ptr<ZKPPurchase> validPurchase() {
        auto txn = ZKPPurchase::purchaseWithEmptyLine();
        auto line = std::dynamic_pointer_cast<Line>(txn->lineItems().front());
        line->setPurchaseAccount(account(12, "40"));
        // A single line follows the total, so the line holds 10 too and the purchase balances
        // without an amount set on the line.
        txn->setTotalAmount(dec("10"));
        txn->setAccountRef(account(0, "1"));
        return txn;
    }

    TransactionModelHarness harness_;
};

}  // namespace

TEST_F(PurchaseTest, AnEmptyPurchaseIsCashEditingWithOneAccountLine) {
    const auto txn = ZKPPurchase::purchaseWithEmptyLine();
    EXPECT_EQ(txn->purchaseType(), ZKPPurchase::kCash);
    EXPECT_TRUE(txn->isEditing());
    ASSERT_EQ(txn->lineItems().size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<Line>(txn->lineItems().front())->purchaseLineItemType(), Line::kTypeAccountBased);
    EXPECT_EQ(ZKPEntityBase::entityTypeOf<ZKPPurchase>(), "Purchase");
    EXPECT_EQ(ZKPEntityBase::v3EntityTypeOf<ZKPPurchase>(), "Purchase");
    EXPECT_EQ(txn->getType(), "Purchase");
    EXPECT_TRUE(validPurchase()->validate().has_value());
}

// The status falls back to 0 for a cheque in editing whose number really changes; going from no
// number to 101 counts as a change. The same number again, a purchase not in editing, cash and
// credit card keep the 1.
TEST_F(PurchaseTest, AChequeNumberChangeWhileEditingResetsThePrintStatus) {
    const struct {
        std::int32_t type;
        bool editing;
        std::optional<std::string> before;
        std::optional<std::string> after;
        std::int32_t status;
    } cases[] = {
        {ZKPPurchase::kCheck, true, "100", "101", 0},
        {ZKPPurchase::kCheck, true, std::nullopt, "101", 0},
        {ZKPPurchase::kCheck, true, "100", "100", 1},
        {ZKPPurchase::kCheck, false, "100", "101", 1},
        {ZKPPurchase::kCash, true, "100", "101", 1},
        {ZKPPurchase::kCreditCard, true, "100", "101", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.editing << " " << c.before.value_or("-"));
        ZKPPurchase txn;
        // Stored before the status becomes 1, so a reset caused by the old number cannot be
        // mistaken for the one under test.
        txn.setPurchaseNumber(c.before);
        txn.setPurchaseType(c.type);
        txn.setPrintStatus(1);
        txn.setEditing(c.editing);
        txn.setPurchaseNumber(c.after);
        EXPECT_EQ(txn.printStatus(), c.status);
        EXPECT_EQ(txn.purchaseNumber(), c.after);
    }
}

// An unspecified type gives 5501, no paying account or one without an id 5502, and an account type
// that cannot pay 5503. Cash from type 0 and a cheque from type 6 pass; cash from type 12 or -1
// does not.
TEST_F(PurchaseTest, ValidatesTypeAndPayingAccount) {
    const struct {
        std::int32_t purchaseType;
        ZKPAccount::Enum accountType;
        bool withId;
        std::int64_t code;
    } cases[] = {
        {ZKPPurchase::kCash, 0, true, 0},       {ZKPPurchase::kCheck, 6, true, 0},
        {ZKPPurchase::kCash, 12, true, 5503},   {ZKPPurchase::kCash, -1, true, 5503},
        {ZKPPurchase::kUnspecified, 0, true, 5501}, {ZKPPurchase::kCash, 0, false, 5502},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.purchaseType << " " << c.accountType);
        auto txn = validPurchase();
        txn->setPurchaseType(c.purchaseType);
        auto paying = account(c.accountType, "1");
        // The account is present but has no id to refer to, which gives the same 5502 as the null
        // account at the end.
        if (!c.withId) paying->setInternalId(std::nullopt);
        txn->setAccountRef(paying);
        const auto result = txn->validate();
        if (c.code == 0) {
            EXPECT_TRUE(result.has_value()) << result.error().code();
        } else {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(result.error().code(), c.code);
        }
    }
    auto unpaid = validPurchase();
    unpaid->setAccountRef(nullptr);
    EXPECT_EQ(unpaid->validate().error().code(), 5502);
}

// Payee and billed customer are compared by internal id, not by object: D against payee C passes,
// while a second customer object with the id C gives 5527.
TEST_F(PurchaseTest, ALineBillableToThePayeeFails) {
    auto txn = validPurchase();
    auto payee = std::make_shared<ZKPCustomer>();
    payee->setInternalId(std::string("C"));
    txn->setPurchasedFrom(payee);
    auto line = std::dynamic_pointer_cast<Line>(txn->lineItems().front());
    auto other = std::make_shared<ZKPCustomer>();
    other->setInternalId(std::string("D"));
    line->setBilledCustomer(other);
    EXPECT_TRUE(txn->validate().has_value());
    auto same = std::make_shared<ZKPCustomer>();
    same->setInternalId(std::string("C"));
    line->setBilledCustomer(same);
    ASSERT_FALSE(txn->validate());
    EXPECT_EQ(txn->validate().error().code(), 5527);
}

// A job is written with the type "Customer". An employee gives no EntityRef, just like a purchase
// without a payee, so the body does not tell these two apart.
TEST_F(PurchaseTest, TheBodyNamesThePayeeKind) {
    auto vendor = std::make_shared<ZKPVendor>();
    vendor->setInternalId(std::string("V"));
    auto job = std::make_shared<ZKPJob>();
    job->setInternalId(std::string("J"));
    auto employee = std::make_shared<ZKPEmployee>();
    employee->setInternalId(std::string("E"));
    const struct {
        std::shared_ptr<ZKPContact> payee;
        // No value means that EntityRef must be absent. Rows with a text need a payee, because its
        // id is read through the pointer below.
        std::optional<std::string> type;
    } cases[] = {{vendor, "Vendor"}, {job, "Customer"}, {employee, std::nullopt}, {nullptr, std::nullopt}};
    for (const auto& c : cases) {
        auto txn = validPurchase();
        txn->setPurchasedFrom(c.payee);
        txn->setPaymentMethodId(std::string("PM"));
        base::Dictionary body;
        txn->toV3Map(body);
        EXPECT_EQ(*jsonValueForKeyPath(body, "PaymentType")->asString(), "Cash");
        EXPECT_EQ(*jsonValueForKeyPath(body, "AccountRef.value")->asString(), "1");
        EXPECT_EQ(*jsonValueForKeyPath(body, "PaymentMethodRef.value")->asString(), "PM");
        EXPECT_EQ(*jsonValueForKeyPath(body, "PrintStatus")->asString(), "NotSet");
        if (c.type) {
            EXPECT_EQ(*jsonValueForKeyPath(body, "EntityRef.type")->asString(), *c.type);
            EXPECT_EQ(*jsonValueForKeyPath(body, "EntityRef.value")->asString(), *c.payee->internalId());
        } else {
            EXPECT_FALSE(body.find("EntityRef"));
        }
    }
}

// Unknown text such as "Visa" becomes 3 and is written back as "Unspecified", so a round trip does
// not restore it.
TEST_F(PurchaseTest, PaymentTypeTexts) {
    const struct {
        const char* text;
        std::int32_t type;
        const char* written;
    } cases[] = {{"Cash", 0, "Cash"}, {"Check", 1, "Check"}, {"CreditCard", 2, "CreditCard"}, {"Visa", 3, "Unspecified"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ZKPPurchase::stringToPurchaseType(c.text), c.type);
        EXPECT_EQ(ZKPPurchase::purchaseTypeToString(ZKPPurchase::stringToPurchaseType(c.text)), c.written);
    }
}

// For a credit card the credit flag changes the name: "CC (Credit)", or just "Credit" when the
// argument is true. With the flag off it is "Credit Card".
TEST_F(PurchaseTest, DisplayNamesOfThePaymentType) {
    ZKPPurchase txn;
    txn.setPurchaseType(ZKPPurchase::kCreditCard);
    txn.setIsCredit(true);
    EXPECT_EQ(txn.purchaseTypeDisplayName(false), "CC (Credit)");
    EXPECT_EQ(txn.purchaseTypeDisplayName(true), "Credit");
    txn.setIsCredit(false);
    EXPECT_EQ(txn.purchaseTypeDisplayName(false), "Credit Card");
    txn.setPurchaseType(ZKPPurchase::kCheck);
    EXPECT_EQ(txn.purchaseTypeDisplayName(), "Cheque");
    txn.setPurchaseType(ZKPPurchase::kCash);
    EXPECT_EQ(txn.searchablePurchaseType(), "Other");
    txn.setPurchaseType(ZKPPurchase::kUnspecified);
    EXPECT_EQ(txn.purchaseTypeDisplayName(), "None");
}

TEST_F(PurchaseTest, AnEmployeePayeeOrAnItemLineCannotBeEdited) {
    auto txn = validPurchase();
    EXPECT_TRUE(txn->canEditTransaction().has_value());
    txn->setPurchasedFrom(std::make_shared<ZKPEmployee>());
    ASSERT_FALSE(txn->canEditTransaction());
    EXPECT_EQ(txn->canEditTransaction().error().code(), 5517);
    // The employee payee is still set, so both reasons hold now, and 5516 for the item based line
    // wins over 5517. Swapping the order of the two checks would show here.
    std::dynamic_pointer_cast<Line>(txn->lineItems().front())->setPurchaseLineItemType(Line::kTypeItemBased);
    EXPECT_EQ(txn->canEditTransaction().error().code(), 5516) << "the layer's answer first";
}

TEST_F(PurchaseTest, ACopyForEditCarriesThePurchaseFields) {
    auto txn = validPurchase();
    txn->setPurchaseType(ZKPPurchase::kCheck);
    txn->setPurchaseNumber(std::string("100"));
    // Set after the number: this is a cheque in editing, so going from no number to 100 would put
    // an earlier status back to 0. The copy faces the same trap if it takes the number over
    // through the setter.
    txn->setPrintStatus(1);
    txn->setPaymentMethodId(std::string("PM"));
    txn->setTxnSource(std::string("src"));
    auto vendor = std::make_shared<ZKPVendor>();
    txn->setPurchasedFrom(vendor);
    const auto made = txn->copyTransactionForEdit(ZKPPurchase::runtimeClass);
    ASSERT_TRUE(made && *made);
    const auto copy = std::dynamic_pointer_cast<ZKPPurchase>(*made);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->purchaseType(), ZKPPurchase::kCheck);
    // Compares pointers: the copy shares the payee object instead of cloning it.
    EXPECT_EQ(copy->purchasedFrom(), vendor);
    EXPECT_EQ(copy->paymentMethodId(), std::optional<std::string>("PM"));
    EXPECT_EQ(copy->txnSource(), std::optional<std::string>("src"));
    EXPECT_EQ(copy->purchaseNumber(), std::optional<std::string>("100"));
    EXPECT_EQ(copy->printStatus(), 1) << "the copied number does not reset the copied print status";
}

TEST_F(PurchaseTest, ArchivesItsFieldsAndItsLines) {
    auto txn = validPurchase();
    txn->setPurchaseType(ZKPPurchase::kCreditCard);
    txn->setPurchaseNumber(std::string("7"));
    txn->setIsCredit(true);
    txn->setPaymentMethodId(std::string("PM"));
    auto vendor = std::make_shared<ZKPVendor>();
    vendor->setInternalId(std::string("V"));
    txn->setPurchasedFrom(vendor);
    auto line = std::dynamic_pointer_cast<Line>(txn->lineItems().front());
    line->setBillableStatus(Line::kBillable);
    // The line becomes item based but keeps the account 40 from validPurchase(), so the archive
    // must bring back both the item and the account.
    line->setPurchaseLineItemType(Line::kTypeItemBased);
    line->setItemPurchased(ZKPItem::itemWithType(std::string("Service")));

    // The purchase goes in through a base object pointer, so its own fields and lines are stored
    // only if the encoding follows the dynamic type.
    const auto data = base::Archiver::archivedData(base::Value(std::static_pointer_cast<base::Object>(txn)));
    ASSERT_TRUE(data.has_value());
    const auto archived = base::Unarchiver::unarchivedObjectOfClass<ZKPPurchase>(*data);
    ASSERT_TRUE(archived.has_value() && *archived);
    const auto& read = **archived;
    EXPECT_EQ(read.purchaseType(), ZKPPurchase::kCreditCard);
    EXPECT_EQ(read.purchaseNumber(), std::optional<std::string>("7"));
    EXPECT_TRUE(read.isCredit());
    EXPECT_EQ(read.paymentMethodId(), std::optional<std::string>("PM"));
    ASSERT_TRUE(read.purchasedFrom());
    EXPECT_EQ(read.purchasedFrom()->internalId(), std::optional<std::string>("V"));
    ASSERT_TRUE(read.accountRef());
    EXPECT_EQ(read.accountRef()->internalId(), std::optional<std::string>("1"));
    ASSERT_EQ(read.lineItems().size(), 1u);
    const auto readLine = std::dynamic_pointer_cast<Line>(read.lineItems().front());
    // Lines must come back as purchase lines; a plain base line would make the cast null.
    ASSERT_TRUE(readLine);
    EXPECT_EQ(readLine->billableStatus(), Line::kBillable);
    EXPECT_EQ(readLine->purchaseLineItemType(), Line::kTypeItemBased);
    EXPECT_TRUE(readLine->itemPurchased());
    ASSERT_TRUE(readLine->purchaseAccount());
    EXPECT_EQ(readLine->purchaseAccount()->internalId(), std::optional<std::string>("40"));
}

// The second argument counts among the matching lines, not among all lines. The matches sit at
// index 1 and 2 but are found as 0 and 1, because the first line's account was given no subtype.
// Asking for match 2 gives null.
TEST_F(PurchaseTest, FindsLinesByAccountDetailTypeAndNamesThePayee) {
    auto txn = validPurchase();
    auto second = txn->addSplit();
    auto third = txn->addSplit();
    auto detailed = account(12, "41");
    detailed->setAccountSubType(5);
    second->setPurchaseAccount(detailed);
    third->setPurchaseAccount(detailed);
    EXPECT_EQ(txn->lineItemWithAccountSubType(5, 0), second);
    EXPECT_EQ(txn->lineItemWithAccountSubType(5, 1), third);
    EXPECT_EQ(txn->lineItemWithAccountSubType(5, 2), nullptr);

    auto vendor = std::make_shared<ZKPVendor>();
    vendor->setName(std::string("Acme Supply"));
    txn->setPurchasedFrom(vendor);
    EXPECT_EQ(txn->purchasedFromDisplayName(), "Acme Supply");
    EXPECT_TRUE(txn->isPurchaseFromVendor());
    EXPECT_FALSE(txn->isPurchaseFromCustomer());
    // A job counts as a customer here, as it does in the request body.
    txn->setPurchasedFrom(std::make_shared<ZKPJob>());
    EXPECT_TRUE(txn->isPurchaseFromCustomer());
    // Without a paying account the search text is empty.
    EXPECT_EQ(std::make_shared<ZKPPurchase>()->searchableAccount(), "");
}
