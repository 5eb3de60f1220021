/*
 * Tests the editable transaction line: how changing one value derives others, when the tax scheme
 * is told, how tax codes follow the item and the customer, and what validation refuses. The
 * fixture installs a recording scheme in place of a real one, so tests read back the list of
 * reported changes. Whether a line is editing is central: setters on an idle line store without
 * reporting, and on an editing line a present value may trigger derivation and a report. Calls
 * qualified with the base class bypass these overrides to plant or read stored values. The
 * remaining tests cover copying, the factories and the archive.
 */
#include "model/accounting/ZKPTransactionLineItem.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "CoreZK/support/RecordingTaxScheme.h"
#include "CoreZK/support/TransactionModelHarness.h"
#include "base/Archiver.h"
#include "base/Unarchiver.h"
#include "model/accounting/ZKPBillableTransaction.h"
#include "model/accounting/ZKPDiscount.h"
#include "xml/ZKPObjectXMLMapping.h"

using accountingtest::RecordingTaxScheme;
using accountingtest::TransactionModelHarness;
using Profile = TransactionModelHarness::Profile;

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

std::shared_ptr<ZKPItem> item(const char* type = "Service", bool taxable = false) {
    auto made = ZKPItem::itemWithType(std::string(type));
    made->setInternalId(std::string("5"));
    made->setTaxable(taxable);
    return made;
}

std::shared_ptr<ZKPSalesTaxCode> taxCode(const char* id, bool taxable = true) {
    auto made = std::make_shared<ZKPSalesTaxCode>();
    made->setInternalId(std::string(id));
    made->setIsTaxable(taxable);
    return made;
}

std::shared_ptr<ZKPCustomer> customerWithCode(std::shared_ptr<ZKPSalesTaxCode> code) {
    auto made = std::make_shared<ZKPCustomer>();
    made->setSalesTaxCode(std::move(code));
    return made;
}

// A line of the item, filled while not editing, then switched to editing.
std::shared_ptr<ZKPTransactionLineItem> editingLine(std::shared_ptr<ZKPItem> sold,
                                                    std::optional<base::Decimal> quantity = std::nullopt,
                                                    std::optional<base::Decimal> price = std::nullopt) {
    // Editing is switched on last because the setters would otherwise report to the scheme while
    // the line is being filled. Tests can then expect the recorded list to hold just the change
    // they make themselves.
    auto line = ZKPTransactionLineItem::makeInternal();
    line->setVItem(std::move(sold));
    line->setQuantity(quantity);
    line->setUnitPrice(price);
    line->setEditing(true);
    return line;
}

class LineTest : public ::testing::Test {
protected:
    explicit LineTest(Profile profile = Profile::US, base::Dictionary extra = {})
        : harness_(profile, withScheme(std::move(extra))) {}

    // Runs while the harness is being constructed, so the scheme is registered before any
    // configuration names it. It is static because it is called before the fixture's own member
    // exists.
    static base::Dictionary withScheme(base::Dictionary extra) {
        RecordingTaxScheme::registerScheme();
        extra.set("salesTaxScheme", "RecordingTaxScheme");
        return extra;
    }
    RecordingTaxScheme& scheme() { return *RecordingTaxScheme::sharedInstance(); }

    TransactionModelHarness harness_;
};

class GlobalLineTest : public LineTest {
protected:
    // The test framework builds fixtures without arguments, so choosing the global profile takes a
    // subclass.
    GlobalLineTest() : LineTest(Profile::Global) {}
};

}  // namespace

// Checked at compile time: if a public default constructor appeared, the build would stop here.
// Lines come from makeInternal or the factories instead.
static_assert(!std::is_default_constructible_v<ZKPTransactionLineItem>, "plain construction is refused");

TEST_F(LineTest, TheInternalLineIsEmpty) {
    // Creation through the runtime class must keep working although ordinary construction is
    // blocked. The cast also proves that the object made is of this exact layer and not just a
    // base line.
    EXPECT_NE(std::dynamic_pointer_cast<ZKPTransactionLineItem>(ZKPTransactionLineItem::runtimeClass.makeInstance()),
              nullptr)
        << "made by name through the internal initialiser";
    const auto line = ZKPTransactionLineItem::makeInternal();
    EXPECT_FALSE(line->isEditing());
    EXPECT_EQ(line->rawAmount(), std::nullopt);
    EXPECT_EQ(line->customer(), nullptr);
    EXPECT_EQ(line->transaction(), nullptr);
    EXPECT_EQ(getXMLElementName(ZKPTransactionLineItem::runtimeClass), "line");
}

TEST_F(LineTest, TransactionAndCustomerAreWeak) {
    auto line = ZKPTransactionLineItem::makeInternal();
    {
        // These two pointers are the sole owners, and they end with the block. If the line kept
        // either object alive, the null checks after the block would fail.
        auto txn = std::make_shared<ZKPBillableTransaction>();
        auto buyer = std::make_shared<ZKPCustomer>();
        line->setTransaction(txn);
        line->setCustomer(buyer);
        EXPECT_EQ(line->transaction(), txn);
    }
    EXPECT_EQ(line->transaction(), nullptr);
    EXPECT_EQ(line->customer(), nullptr);
}

TEST_F(LineTest, AnAbsentQuantityReadsOneUnlessAComment) {
    auto line = ZKPTransactionLineItem::makeInternal();
    EXPECT_EQ(line->quantity(), std::nullopt) << "no item and no amount: a comment";
    // An item turns the comment into a real line, and its missing quantity now reads as 1 without
    // having been stored.
    line->setItem(item());
    EXPECT_EQ(line->quantity(), dec("1"));
    // Copying goes through the overridden getter, so the implied 1 becomes a stored value in the
    // copy. The base-qualified call skips the override and shows what is really stored.
    auto copied = std::dynamic_pointer_cast<ZKPTransactionLineItem>(line->copy());
    EXPECT_EQ(copied->ZKPTransactionLineItemBase::quantity(), dec("1")) << "the copy stores the 1";
}

TEST_F(LineTest, SetAmountDerivesThePriceOrTheQuantity) {
    struct Case {
        const char* quantity;
        const char* price;  // nullptr: none
        const char* wantQuantity;
        const char* wantPrice;
        const char* wantAmount;
    };
    // With quantity 4, the price becomes 10 / 4 = 2.5; with 3 it is rounded to seven decimals. A
    // zero quantity with price 2 is replaced by 10 / 2 = 5. With zero quantity and no price there
    // is nothing to divide by, so price and amount both end at 0 and the 10 is lost.
    const Case cases[] = {
        {"4", nullptr, "4", "2.5", "10"},
        {"3", nullptr, "3", "3.3333333", "10"},
        {"0", "2", "5", "2", "10"},
        {"0", nullptr, "0", "0", "0"},
        // Rounded like the price, not 38 digits long.
        {"0", "3", "3.3333333", "3", "10"},
    };
    for (const auto& c : cases) {
        // The recording scheme is shared between the passes, so calls from the previous case must
        // be dropped before this one is counted.
        scheme().lineCalls.clear();
        auto line = editingLine(item(), dec(c.quantity), c.price ? std::optional(dec(c.price)) : std::nullopt);
        line->setAmount(dec("10"));
        EXPECT_EQ(line->quantity(), dec(c.wantQuantity)) << c.quantity << " " << (c.price ? c.price : "-");
        EXPECT_EQ(line->unitPrice(), dec(c.wantPrice)) << c.quantity << " " << (c.price ? c.price : "-");
        EXPECT_EQ(line->amount(), dec(c.wantAmount)) << c.quantity << " " << (c.price ? c.price : "-");
        // One edit gives one report, even though a price or quantity was derived as well. The
        // derived value is not announced separately.
        EXPECT_EQ(scheme().changeTypes(), std::vector<ZKPLineChangeType>{ZKPLineChangeAmount});
    }
}

TEST_F(LineTest, SetGrossAmountDerivesTheGrossRate) {
    auto line = editingLine(item(), dec("3"));
    // Works like the net amount: 10 / 3 is rounded to seven decimals, and the change is reported
    // as an amount change, not as a rate change.
    line->setGrossAmount(dec("10"));
    EXPECT_EQ(line->grossRate(), dec("3.3333333"));
    EXPECT_EQ(scheme().changeTypes(), std::vector<ZKPLineChangeType>{ZKPLineChangeAmount});
}

TEST_F(LineTest, APriceOnADiscountLineGoesNegativeToTheDiscountItem) {
    auto discount = std::make_shared<ZKPDiscount>();
    discount->setRatePercent(dec("-10"));
    auto line = editingLine(discount);
    // Plants a price on the line itself without the override, so the test can show that the next
    // call removes it.
    line->ZKPTransactionLineItemBase::setUnitPrice(dec("1"));
    // The 5 is negated and stored on the discount item, whose percentage of -10 is cleared because
    // a fixed price replaces it. The line keeps no price of its own, and its getter reads -5 from
    // the discount.
    line->setUnitPrice(dec("5"));
    EXPECT_EQ(discount->unitPrice(), dec("-5"));
    EXPECT_EQ(line->rawUnitPrice(), std::nullopt);
    EXPECT_EQ(line->unitPrice(), dec("-5"));
    EXPECT_EQ(discount->ratePercent(), std::nullopt);
    EXPECT_EQ(scheme().changeTypes(), std::vector<ZKPLineChangeType>{ZKPLineChangeRate});
}

TEST_F(LineTest, ANegativePriceFailsOnAnOrdinaryLineAndPassesOnAPaymentLine) {
    auto ordinary = editingLine(item());
    // The setter accepts the negative price as it is; the refusal comes later, from validate. An
    // item of the Payment type is exempt from the rule.
    ordinary->setUnitPrice(dec("-5"));
    EXPECT_EQ(ordinary->unitPrice(), dec("-5"));
    ASSERT_FALSE(ordinary->validate());
    EXPECT_EQ(ordinary->validate().error().code(), 1013);

    auto payment = editingLine(item("Payment"));
    payment->setUnitPrice(dec("-5"));
    EXPECT_TRUE(payment->validate());
}

TEST_F(LineTest, APercentEditForcesQuantityOneAndCallsNoScheme) {
    auto line = editingLine(item(), dec("4"), dec("2"));
    // The percentage replaces the earlier quantity of 4 and price of 2: the quantity becomes 1 and
    // the price is removed. The line is editing, yet this setter reports nothing.
    line->setRatePercent(dec("10"));
    EXPECT_EQ(line->ratePercent(), dec("10"));
    EXPECT_EQ(line->quantity(), dec("1"));
    EXPECT_EQ(line->unitPrice(), std::nullopt);
    EXPECT_TRUE(scheme().lineCalls.empty());
}

TEST_F(LineTest, AbsentValuesAndLinesNotEditingNeverReachTheScheme) {
    auto line = editingLine(item(), dec("2"), dec("3"));
    // Clearing a value gives nothing to calculate with, so none of these five calls may reach the
    // scheme, although the line is editing.
    line->setQuantity(std::nullopt);
    line->setUnitPrice(std::nullopt);
    line->setGrossRate(std::nullopt);
    line->setAmount(std::nullopt);
    line->setGrossAmount(std::nullopt);
    EXPECT_TRUE(scheme().lineCalls.empty());

    // The opposite case: real values on a line that is not editing. Amount 10 and quantity 2 are
    // stored, but no price of 5 is derived from them.
    auto idle = ZKPTransactionLineItem::makeInternal();
    idle->setItem(item());
    idle->setAmount(dec("10"));
    idle->setQuantity(dec("2"));
    idle->setSalesTaxCode(nullptr);
    EXPECT_TRUE(scheme().lineCalls.empty());
    EXPECT_EQ(idle->unitPrice(), std::nullopt) << "only stored";

    // The tax code is the exception to the rule above: removing it on an editing line does count
    // as a change and is reported.
    line->setSalesTaxCode(nullptr);
    EXPECT_EQ(scheme().changeTypes(), std::vector<ZKPLineChangeType>{ZKPLineChangeTaxCode});
}

TEST_F(LineTest, SetIsTaxableWithSalesTaxOffRemovesTheCode) {
    auto line = editingLine(item());
    // Stored through the base class so that there is a code to remove and nothing has been
    // recorded beforehand. With sales tax off, marking the line taxable drops the code without a
    // report.
    line->ZKPTransactionLineItemBase::setSalesTaxCode(taxCode("TAX"));
    line->setIsTaxable(true);
    EXPECT_EQ(line->salesTaxCode(), nullptr);
    EXPECT_TRUE(scheme().lineCalls.empty());
}

TEST_F(LineTest, SetIsTaxableWithSalesTaxOnStoresThePseudoCode) {
    harness_.provider().salesTaxEnabled = true;
    harness_.provider().pseudoTaxableCode = taxCode("TAX");
    harness_.provider().pseudoNonTaxableCode = taxCode("NON", false);
    auto line = editingLine(item());
    line->setIsTaxable(true);
    // Pointers are compared, so the line must hold the provider's own code object and not an equal
    // copy.
    EXPECT_EQ(line->salesTaxCode(), harness_.provider().pseudoTaxableCode);
    line->setIsTaxable(false);
    EXPECT_EQ(line->salesTaxCode(), harness_.provider().pseudoNonTaxableCode);
    EXPECT_EQ(scheme().changeTypes(), (std::vector<ZKPLineChangeType>{ZKPLineChangeTaxCode, ZKPLineChangeTaxCode}));
}

TEST_F(LineTest, ALineInModeTwoGetsNoCodeUnlessItIsTheShippingLine) {
    harness_.provider().salesTaxEnabled = true;
    harness_.provider().defaultNonTaxableCode = taxCode("NON", false);
    const auto code = taxCode("7");
    const auto buyer = customerWithCode(code);
    for (const bool shipping : {false, true}) {
        auto line = ZKPTransactionLineItem::makeInternal();
        // Set before the customer and the item, since both of those may assign a code and must
        // already see the line as out of scope.
        line->setAmountTaxInclusionType(ZKPTransactionLineItemBase::kAmountTaxOutOfScope);
        line->setEditing(true);
        line->setCustomer(buyer);
        // The ordinary item is taxable and the customer has code 7, so a missing code can only
        // come from the inclusion type. The shipping item still gets a code, but not the
        // customer's.
        line->setItem(shipping ? ZKPItem::shippingItem() : item("Service", true));
        // The shipping item is not taxable: the default non-taxable code.
        EXPECT_EQ(line->salesTaxCode(), shipping ? harness_.provider().defaultNonTaxableCode : nullptr) << shipping;
        EXPECT_TRUE(line->taxableStatusChanged()) << shipping;
    }
}

TEST_F(LineTest, ACustomerWithAnotherCodeSetsTaxableStatusChanged) {
    harness_.provider().salesTaxEnabled = true;
    struct Case {
        const char* newCodeId;
        bool changed;
    };
    for (const auto& c : {Case{"2", true}, Case{"1", false}}) {
        auto line = editingLine(item("Service", true));
        // The item is taxable, so the line takes over the customer's code 1. The assertion after
        // it makes sure there is a starting code for the second customer to change.
        line->setCustomer(customerWithCode(taxCode("1")));
        ASSERT_EQ(line->salesTaxCode()->externalId(), std::optional<std::string>("1"));
        const auto next = customerWithCode(taxCode(c.newCodeId));
        // In the second case the new customer has a different code object with the same id 1. The
        // flag stays off because ids are compared, yet the line still switches to the new object.
        line->setCustomer(next);
        EXPECT_EQ(line->taxableStatusChanged(), c.changed) << c.newCodeId;
        EXPECT_EQ(line->salesTaxCode(), next->salesTaxCode());
    }
}

TEST_F(GlobalLineTest, ChangingTheCustomerLeavesTheTaxCode) {
    harness_.provider().salesTaxEnabled = true;
    auto line = editingLine(item("Service", true));
    const auto code = taxCode("3");
    // Code 3 is already on the line, and in the global profile the customer's code 9 must not
    // replace it, even with sales tax on.
    line->ZKPTransactionLineItemBase::setSalesTaxCode(code);
    line->setCustomer(customerWithCode(taxCode("9")));
    EXPECT_EQ(line->salesTaxCode(), code);
}

TEST_F(LineTest, ValidationRulesInOrder) {
    auto line = editingLine(item());
    // The limit includes 4000 characters: that length passes, and one more fails.
    line->setDescriptionText(std::string(4000, 'x'));
    EXPECT_TRUE(line->validate());
    line->setDescriptionText(std::string(4001, 'x'));
    EXPECT_EQ(line->validate().error().code(), 1012);
    line->setDescriptionText(std::nullopt);

    struct Case {
        const char* field;
        const char* value;
        std::int64_t code;
    };
    // Each value lies just above its limit, such as 101 for a maximum percentage of 100. Unit
    // price and percentage share the code 1087, so the error code alone does not tell which of
    // them failed.
    const Case cases[] = {
        {"quantity", "100000000", 1086},
        {"unitPrice", "100000000000", 1087},
        {"ratePercent", "101", 1087},
        {"amount", "100000000000", 1005},
    };
    for (const auto& c : cases) {
        auto checked = ZKPTransactionLineItem::makeInternal();
        checked->setItem(item());
        // Setting by key lets one loop cover four fields. The assertion catches a misspelled field
        // name, which would otherwise look like a validation that wrongly passed.
        ASSERT_TRUE(checked->setValueForKey(base::Value(dec(c.value)), c.field)) << c.field;
        const auto result = checked->validate();
        ASSERT_FALSE(result) << c.field;
        EXPECT_EQ(result.error().code(), c.code) << c.field;
    }
}

TEST_F(LineTest, AnEmptyCommentFailsWith1031) {
    auto comment = ZKPTransactionLineItem::makeInternal();
    ASSERT_TRUE(comment->isComment());
    // The text is present but empty, and for a comment that counts as having no content.
    comment->setDescriptionText(std::string());
    EXPECT_EQ(comment->validate().error().code(), 1031);
}

TEST_F(GlobalLineTest, ACommentWithTextNeedsNoTaxCodeButAnItemLineDoes) {
    harness_.provider().salesTaxEnabled = true;
    auto comment = ZKPTransactionLineItem::makeInternal();
    comment->setDescriptionText(std::string("Thanks"));
    EXPECT_TRUE(comment->validate());
    auto sold = ZKPTransactionLineItem::makeInternal();
    sold->setItem(item());
    // The item line has no tax code, which is an error in the global profile while sales tax is
    // on. The comment above passes under the same settings because it has no item.
    EXPECT_EQ(sold->validate().error().code(), 1078);
}

TEST_F(LineTest, TheCopySetsEditingLastSoNothingRecalculates) {
    // Both objects are held here for the whole test because the line refers to them weakly and
    // would otherwise read them as null.
    auto txn = std::make_shared<ZKPBillableTransaction>();
    auto buyer = std::make_shared<ZKPCustomer>();
    auto discount = std::make_shared<ZKPDiscount>();
    auto line = ZKPTransactionLineItem::emptyLineItemForTransaction(txn, buyer);
    // The factory returns a line that is already editing, so editing is turned off while the
    // fields are filled; otherwise setting the amount could recalculate the price.
    line->setEditing(false);
    line->setVItem(discount);
    line->setUnitPrice(dec("5"));
    line->setAmount(dec("-5"));
    line->setDiscountAmount(dec("1"));
    line->setTaxableStatusChanged(true);
    line->setEditing(true);
    // Drops whatever the setup recorded, so any entry found below must come from the copy.
    scheme().lineCalls.clear();

    auto copied = std::dynamic_pointer_cast<ZKPTransactionLineItem>(line->copy());
    ASSERT_TRUE(copied);
    EXPECT_TRUE(scheme().lineCalls.empty());
    EXPECT_TRUE(copied->isEditing());
    EXPECT_EQ(copied->transaction(), txn);
    EXPECT_EQ(copied->customer(), buyer);
    // A discount line keeps its price on the discount item. If both lines shared that object, a
    // new price on the copy would change the original as well.
    EXPECT_NE(copied->discount(), discount) << "a discount item is copied";
    EXPECT_EQ(copied->unitPrice(), dec("-5"));
    EXPECT_EQ(copied->amount(), dec("-5"));
    EXPECT_TRUE(copied->taxableStatusChanged());
    EXPECT_EQ(copied->discountAmount(), std::nullopt) << "not copied";
}

TEST_F(LineTest, TheFactoriesMakeEditingShippingAndIdleDepositLines) {
    // The shipping line is already editing when it is filled, so its three steps are recorded in
    // order: amount, tax code, quantity. A change in the factory's order would show up in this
    // list.
    auto shipping = ZKPTransactionLineItem::shippingChargeLineItemWithAmount(dec("4"));
    EXPECT_TRUE(shipping->isEditing());
    EXPECT_TRUE(shipping->item()->isShippingCharge());
    EXPECT_EQ(shipping->amount(), dec("4"));
    // The item's tax code is set as well.
    EXPECT_EQ(scheme().changeTypes(), (std::vector<ZKPLineChangeType>{ZKPLineChangeAmount, ZKPLineChangeTaxCode,
                                                                      ZKPLineChangeQuantity}));

    scheme().lineCalls.clear();
    // The deposit line is filled while idle, so the same kind of amount produces no entries at
    // all.
    auto deposit = ZKPTransactionLineItem::depositLineItemWithAmount(dec("3"));
    EXPECT_FALSE(deposit->isEditing());
    EXPECT_TRUE(deposit->item()->isDeposit());
    EXPECT_EQ(deposit->amount(), dec("3"));
    EXPECT_TRUE(scheme().lineCalls.empty());

    auto priced = item();
    priced->setUnitPrice(dec("8"));
    priced->setDescriptionText(std::string("Consulting"));
    auto txn = std::make_shared<ZKPBillableTransaction>();
    // Description and price are taken from the item, and the quantity reads 1. Passing no customer
    // is allowed.
    auto line = ZKPTransactionLineItem::lineItemForTransaction(txn, nullptr, priced);
    EXPECT_EQ(line->descriptionText(), std::optional<std::string>("Consulting"));
    EXPECT_EQ(line->unitPrice(), dec("8"));
    EXPECT_EQ(line->quantity(), dec("1"));
    EXPECT_EQ(line->transaction(), txn);
}

TEST_F(LineTest, AnArchivedLineKeepsTheFieldsOfThisLayer) {
    auto line = ZKPTransactionLineItem::makeInternal();
    line->setItem(item());
    // The amount belongs to the base layer and the four values after it to this one, so the round
    // trip proves that both layers take part in archiving.
    line->setAmount(dec("10"));
    line->setTaxableStatusChanged(true);
    line->setDiscountAmount(dec("1.5"));
    line->setDiscountedNetAmount(dec("8.5"));
    line->setDiscountedGrossAmount(dec("9.35"));
    const auto data = base::Archiver::archivedData(base::Value(std::static_pointer_cast<base::Object>(line)));
    ASSERT_TRUE(data.has_value());
    const auto archived = base::Unarchiver::unarchivedObjectOfClass<ZKPTransactionLineItem>(*data);
    ASSERT_TRUE(archived.has_value() && *archived);
    // Dereferences the optional and then the pointer; the assertion above covers both.
    const auto& read = **archived;
    EXPECT_EQ(read.amount(), dec("10"));
    EXPECT_TRUE(read.taxableStatusChanged());
    EXPECT_EQ(read.discountAmount(), dec("1.5"));
    EXPECT_EQ(read.discountedNetAmount(), dec("8.5"));
    EXPECT_EQ(read.discountedGrossAmount(), dec("9.35"));
    // Only the beginning is compared: this layer's fields come first, and the base description
    // follows after a colon.
    EXPECT_TRUE(line->description().starts_with(
        "#ZKPTransactionLineItem: [customer=(null); taxableStatusChanged=YES; discountAmount=1.5; "
        "discountedNetAmount=8.5; discountedGrossAmount=9.35]:#ZKPTransactionLineItemBase: ["))
        << line->description();
}
