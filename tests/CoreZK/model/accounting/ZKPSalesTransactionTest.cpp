/*
 * Checks how a sales transaction starts, how it reacts to edits, and which documents its
 * validation refuses. Many setters only store their value until the transaction is in editing
 * mode; from then on they also recalculate tax, total and balance or apply the customer's rules.
 * The tests therefore take care when they switch editing on, and several compare both states.
 * Validation is tested from tables in which each case departs from an otherwise acceptable
 * document. Settings on the shared configuration are put back at the end of the test that changes
 * them.
 */
#include "model/accounting/ZKPSalesTransaction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "CoreZK/support/FakeAttachable.h"
#include "CoreZK/support/SalesLines.h"
#include "CoreZK/support/TransactionModelHarness.h"
#include "base/Clock.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "dto/ZKPNvsTransaction.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/ZKWSalesTaxScheme.h"

using accountingtest::FakeAttachable;
using accountingtest::SalesLines;
using accountingtest::TransactionModelHarness;
using Profile = TransactionModelHarness::Profile;
using OptionalDecimal = std::optional<base::Decimal>;

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

// The two addresses differ only in their type, which is how they are looked up later. A null code
// is allowed and stands for a customer without a tax code.
std::shared_ptr<ZKPCustomer> customerWith(std::shared_ptr<ZKPSalesTaxCode> code) {
    auto made = std::make_shared<ZKPCustomer>();
    made->setName(std::string("Ann"));
    made->setSalesTaxCode(std::move(code));
    made->setEmail(std::string("ann@example.com"));
    auto billing = std::make_shared<ZKPAddress>();
    billing->setType(std::string("Billing"));
    auto shipping = std::make_shared<ZKPAddress>();
    shipping->setType(std::string("Shipping"));
    made->setPhysicalAddresses(std::vector<std::shared_ptr<ZKPAddress>>{billing, shipping});
    return made;
}

class SalesTransactionTest : public ::testing::Test {
protected:
    // The harness is built in the initializer list, before txn_, so the transaction is constructed
    // under the given profile and tax scheme.
    explicit SalesTransactionTest(Profile profile = Profile::US, const char* scheme = "ZKWSalesTaxScheme")
        : harness_(profile, base::Dictionary{{"salesTaxScheme", scheme}}) {
        harness_.provider().salesTaxEnabled = true;
        txn_->setTemplate(std::make_shared<ZKPTemplate>());
    }
    // An editing transaction of a taxable line of 100 at 8 %.
    void editing() {
        // Editing is switched on once rate, code and line are in place, and one explicit
        // recalculation follows. The tests that call this start from a tax of 8.00 and a total of
        // 108.00.
        txn_->setSalesTax(SalesLines::rate("8"));
        txn_->setSalesTaxCode(SalesLines::code(true));
        txn_->setLineItems({SalesLines::regular("100")});
        txn_->setEditing(true);
        ASSERT_TRUE(txn_->recalculate());
    }
    // The fatal assertion keeps error() from being called on a result without an error. It ends
    // this helper only, so a loop in the calling test goes on with its next case.
    static void expectCode(const ZKPValidationResult& result, std::int64_t code) {
        ASSERT_FALSE(result.has_value()) << code;
        EXPECT_EQ(result.error().code(), code);
    }

    TransactionModelHarness harness_;
    std::shared_ptr<ZKPSalesTransaction> txn_ = std::make_shared<ZKPSalesTransaction>();
};

}  // namespace

// ---- Creation

TEST_F(SalesTransactionTest, StartsWithTaxBeforeDiscountAndCustomerAddresses) {
    EXPECT_TRUE(txn_->taxBeforeDiscount());
    EXPECT_TRUE(txn_->isCustomerBillingAddress());
    EXPECT_TRUE(txn_->isCustomerShippingAddress());
    EXPECT_EQ(txn_->discount(), dec("0"));
    EXPECT_EQ(txn_->getType(), "");
    // A second harness switches to the global profile. It has to exist before the transaction in
    // the next line is constructed, because the default for taxing before the discount is chosen
    // at construction: true for US, false for global.
    TransactionModelHarness global(Profile::Global);
    EXPECT_FALSE(ZKPSalesTransaction().taxBeforeDiscount());
}

TEST_F(SalesTransactionTest, NewForACustomerIsDatedTodayWithTemplateAndDefaultTax) {
    auto defaultTax = SalesLines::rate("8");
    auto chosen = std::make_shared<ZKPTemplate>();
    harness_.provider().defaultSalesTax = defaultTax;
    harness_.provider().lastUsedTemplates[""] = chosen;
    for (const auto zone : TransactionModelHarness::dayModelZones()) {
        harness_.useZone(zone);
        // The customer has no tax code, so the sales tax can only come from the provider's
        // default. The template is likewise the last used one from the provider, and the email
        // address is the customer's.
        const auto made = ZKPSalesTransaction::transactionWithCustomer<ZKPSalesTransaction>(customerWith(nullptr));
        EXPECT_TRUE(made->isEditing());
        EXPECT_EQ(made->txnDate(), sameDayNoonUTC(base::Clock::now())) << zone;
        // A day has 86400 seconds, so a remainder of 43200 means 12:00 UTC. The date must be held
        // at that time whatever zone the day was taken from.
        EXPECT_EQ(std::fmod(made->txnDate()->timeIntervalSince1970(), 86400.0), 43200.0) << zone;
        EXPECT_EQ(made->discount(), dec("0"));
        EXPECT_EQ(made->subTotal(), dec("0"));
        EXPECT_EQ(made->getTemplate(), chosen);
        EXPECT_EQ(made->salesTax(), defaultTax);
        EXPECT_EQ(made->transactionEmailAddress(), std::optional<std::string>("ann@example.com"));
    }
}

// ---- Customer rules

TEST_F(SalesTransactionTest, TaxableStatusWarningForEveryLineWithAnotherCode) {
    // A customer without any code also counts as different from the lines, so the warning appears
    // there too and is absent only when the codes match.
    const struct {
        const char* name;
        std::shared_ptr<ZKPSalesTaxCode> customerCode;
        bool warning;
    } cases[] = {
        {"customer without tax code", nullptr, true},
        {"customer with the lines' code", SalesLines::code(true), false},
        {"customer with another code", SalesLines::code(false), true},
    };
    for (const auto& c : cases) {
        auto txn = std::make_shared<ZKPSalesTransaction>();
        txn->setLineItems({SalesLines::regular("10"), SalesLines::regular("20")});
        // The lines have to be there before the customer is set, since setting it compares their
        // codes and hands the customer on to each of them. The loop below checks that second
        // effect.
        txn->setCustomer(customerWith(c.customerCode));
        EXPECT_EQ(txn->showLineItemTaxableStatusWarning(), c.warning) << c.name;
        for (const auto& line : txn->lineItems())
            EXPECT_EQ(std::dynamic_pointer_cast<ZKPTransactionLineItem>(line)->customer(), txn->customer()) << c.name;
    }
}

TEST_F(SalesTransactionTest, CustomerRulesWhileEditingOnly) {
    // Outside editing the customer is merely stored, as when a saved document is filled: neither
    // email address nor tax code is taken over from it.
    auto customer = customerWith(SalesLines::code(true));
    txn_->setCustomer(customer);
    EXPECT_EQ(txn_->transactionEmailAddress(), std::nullopt);
    EXPECT_EQ(txn_->salesTaxCode(), nullptr);

    // A different customer is needed here, because setting the same one again would not run the
    // rules.
    auto other = customerWith(SalesLines::code(true));
    // The custom billing address must give way: after the change of customer the flag is true
    // again and the address is the new customer's.
    txn_->setCustomBillingAddress(std::make_shared<ZKPAddress>());
    txn_->setIsCustomerBillingAddress(false);
    txn_->setEditing(true);
    txn_->setCustomer(other);
    EXPECT_TRUE(txn_->isCustomerBillingAddress());
    EXPECT_EQ(txn_->billingAddress(), other->getAddressWithType("Billing"));
    EXPECT_EQ(txn_->shippingAddress(), other->getAddressWithType("Shipping"));
    EXPECT_EQ(txn_->transactionEmailAddress(), std::optional<std::string>("ann@example.com"));
    EXPECT_EQ(txn_->salesTaxCode(), other->salesTaxCode());
    EXPECT_TRUE(txn_->isTaxable());
}

TEST_F(SalesTransactionTest, SameCustomerAgainRunsTheRulesOnlyForAV2Job) {
    auto customer = customerWith(SalesLines::code(true));
    txn_->setEditing(true);
    txn_->setCustomer(customer);
    // Stands for an address typed by the user. Setting the same customer again must not overwrite
    // it with the customer's own address.
    txn_->setTransactionEmailAddress(std::string("typed@example.com"));
    txn_->setCustomer(customer);
    EXPECT_EQ(txn_->transactionEmailAddress(), std::optional<std::string>("typed@example.com"));

    // The job is read from the header of the attached record. While it is there, choosing the same
    // customer again counts as a change: the typed address is replaced and the job's id and name
    // are removed from the record.
    auto record = std::make_shared<ZKPNvsTransaction>();
    record->setHeader(std::make_shared<ZKPNvsTxnHeader>());
    record->header()->setJobId(std::make_shared<ZKPNvsId>(std::string_view("QB!4")));
    record->header()->setJobName(std::string("Roof"));
    txn_->setDto(record);
    EXPECT_TRUE(txn_->hasNVSJob());
    txn_->setCustomer(customer);
    EXPECT_EQ(txn_->transactionEmailAddress(), std::optional<std::string>("ann@example.com"));
    EXPECT_EQ(record->header()->jobId(), nullptr);
    EXPECT_EQ(record->header()->jobName(), std::nullopt);
    EXPECT_FALSE(txn_->hasNVSJob());
}

// ---- Edits

TEST_F(SalesTransactionTest, DiscountIsStoredNegative) {
    // The setter settles the sign, so callers may pass a discount either way: 15 and -15 both end
    // up as -15. A missing discount is stored as 0 and not left unset.
    const struct {
        OptionalDecimal given;
        const char* stored;
    } cases[] = {{dec("15"), "-15"}, {dec("-15"), "-15"}, {dec("0"), "0"}, {std::nullopt, "0"}};
    for (const auto& c : cases) {
        txn_->setDiscount(c.given);
        EXPECT_EQ(txn_->discount(), dec(c.stored));
    }
}

TEST_F(SalesTransactionTest, EditsThatClearCustomAmountsAndRecalculate) {
    editing();
    // The flag is set by hand before an edit to see whether that edit clears it. The discount
    // does, so it has to be set again before the change of rate.
    txn_->setHasCustomTaxAmounts(true);
    // Tax is taken before the discount by default, so it stays at 8 on the full 100. Taxing after
    // the discount would give 7.20 and a total of 97.20.
    txn_->setDiscount(dec("10"));
    EXPECT_FALSE(txn_->hasCustomTaxAmounts());
    EXPECT_EQ(txn_->totalAmount(), dec("98.00"));  // 100 + 8 − 10

    txn_->setHasCustomTaxAmounts(true);
    txn_->setSalesTax(SalesLines::rate("10"));
    EXPECT_TRUE(txn_->hasCustomTaxAmounts());  // a new rate keeps custom amounts

    // Switching the order moves the base from 100 to 90. With the rate now at 10 % the tax becomes
    // 9.00, which also shows that dropping custom amounts brings back a calculated tax.
    txn_->setTaxBeforeDiscount(false);
    EXPECT_FALSE(txn_->hasCustomTaxAmounts());
    EXPECT_EQ(txn_->taxAmount(), dec("9.00"));  // (100 − 10) × 10 %
}

TEST_F(SalesTransactionTest, ShippingAmountMakesAndRemovesTheShippingLine) {
    editing();
    // Shipping is held as a line of its own, created on demand. It adds exactly 10 to the total of
    // 108.00, so it is not taxed here; at 8 % the total would be 118.80.
    txn_->setShippingAmount(dec("10"));
    ASSERT_NE(txn_->shippingLine(), nullptr);
    EXPECT_EQ(txn_->shippingAmount(), dec("10"));
    EXPECT_TRUE(txn_->hasShipping());
    EXPECT_EQ(txn_->totalAmount(), dec("118.00"));
    // No amount removes the line altogether, whereas shippingAmount() still answers 0, so callers
    // need not test for a missing line.
    txn_->setShippingAmount(std::nullopt);
    EXPECT_EQ(txn_->shippingLine(), nullptr);
    EXPECT_EQ(txn_->shippingAmount(), dec("0"));
    EXPECT_EQ(txn_->totalAmount(), dec("108.00"));
}

TEST_F(SalesTransactionTest, UserShippingFollowsTheAmountsTaxMode) {
    txn_->setAmountTaxInclusionType(ZKPTransactionLineItemBase::kAmountTaxInclusive);
    // The user's figure is read according to the current tax mode. With inclusive amounts, 12 is
    // the gross amount, and the new shipping line takes over the mode.
    txn_->setUserShippingAmount(dec("12"));
    ASSERT_NE(txn_->shippingLine(), nullptr);
    EXPECT_EQ(txn_->shippingGrossAmount(), dec("12"));
    EXPECT_EQ(txn_->userShippingAmount(), dec("12"));
    EXPECT_EQ(txn_->shippingLine()->amountTaxInclusionType(), ZKPTransactionLineItemBase::kAmountTaxInclusive);
    // An existing shipping line has to follow a later change of mode, or it would be read
    // differently from the rest of the document.
    txn_->setAmountTaxInclusionType(ZKPTransactionLineItemBase::kAmountTaxExclusive);
    EXPECT_EQ(txn_->shippingLine()->amountTaxInclusionType(), ZKPTransactionLineItemBase::kAmountTaxExclusive);
    txn_->setShippingGrossAmount(std::nullopt);
    EXPECT_EQ(txn_->shippingLine(), nullptr);
}

TEST_F(SalesTransactionTest, ShippingTaxCodeWithoutLineMakesAZeroShippingLine) {
    const auto code = SalesLines::code(true, "5");
    // The code is kept on the shipping line, so setting one without a line has to create the line,
    // with an amount of 0.
    txn_->setShippingTaxCode(code);
    ASSERT_NE(txn_->shippingLine(), nullptr);
    EXPECT_EQ(txn_->shippingAmount(), dec("0"));
    EXPECT_EQ(txn_->shippingTaxCode(), code);
    // Codes are compared by id and not by object: this one is not taxable but has the id "5" as
    // well, so the first one stays.
    txn_->setShippingTaxCode(SalesLines::code(false, "5"));  // same id: no change
    EXPECT_EQ(txn_->shippingTaxCode(), code);
}

TEST_F(SalesTransactionTest, DepositWhileEditingChangesBalanceNotTotal) {
    txn_->setDepositAmount(dec("20"));
    EXPECT_EQ(txn_->depositAmount(), dec("20"));
    EXPECT_EQ(txn_->balance(), std::nullopt);  // outside editing only stored

    editing();
    // The deposit of 20 stored earlier has not changed the total.
    ASSERT_EQ(txn_->totalAmount(), dec("108.00"));
    // The new deposit replaces the old one instead of adding to it: 108 less 30 is 78, where both
    // together would leave 58. The total is untouched because a deposit is money already received
    // and not part of the price.
    txn_->setDepositAmount(dec("30"));
    EXPECT_EQ(txn_->totalAmount(), dec("108.00"));
    EXPECT_EQ(txn_->balance(), dec("78.00"));
    EXPECT_TRUE(txn_->hasDeposit());
}

TEST_F(SalesTransactionTest, TypedTaxAmountIsStoredToCentsAndKept) {
    editing();
    // Goes through the key path, as an edit in a form would, and must have the effects of a typed
    // tax: 12.345 is rounded half up to 12.35, marked as custom and added to the 100.
    ASSERT_TRUE(txn_->setValueForKeyPath(base::Value(dec("12.345")), "taxAmount"));
    EXPECT_EQ(txn_->taxAmount(), dec("12.35"));
    EXPECT_TRUE(txn_->hasCustomTaxAmounts());
    EXPECT_EQ(txn_->totalAmount(), dec("112.35"));
    // Changing the discount discards the typed tax. The calculated 8.00 returns, still on the full
    // 100, since tax is taken before the discount.
    txn_->setDiscount(dec("-10"));  // drops the typed amount
    EXPECT_EQ(txn_->taxAmount(), dec("8.00"));
}

TEST_F(SalesTransactionTest, TypedTaxAmountWithoutTaxableLinesChangesNothing) {
    txn_->setSalesTax(SalesLines::rate("8"));
    txn_->setSalesTaxCode(SalesLines::code(true));
    // The line is not taxable, so there is nothing the typed 5 could belong to. It is ignored, and
    // the custom flag must stay off as well.
    txn_->setLineItems({SalesLines::regular("100", false)});
    txn_->setEditing(true);
    ASSERT_TRUE(txn_->recalculate());
    txn_->updateTaxAmount(dec("5"));
    EXPECT_EQ(txn_->taxAmount(), dec("0.00"));
    EXPECT_FALSE(txn_->hasCustomTaxAmounts());
}

// ---- Validation

TEST_F(SalesTransactionTest, ValidationCodes) {
    // Makes a custom field with a value of the given length, to test the limit from both sides.
    const auto field = [](std::size_t length) {
        auto made = std::make_shared<ZKPCustomField>();
        made->setFieldValue(std::string(length, 'x'));
        return made;
    };
    // The cases sit right at the limits: 21 characters pass for a check number and 22 fail, 31
    // pass for a custom value and 32 fail. The first case changes nothing and proves that the
    // starting document is valid, so a code in another row comes from that row's change.
    const struct {
        const char* name;
        std::function<void(ZKPSalesTransaction&)> change;
        std::int64_t code;
    } cases[] = {
        {"valid", [](ZKPSalesTransaction&) {}, 0},
        {"check number at the maximum", [](ZKPSalesTransaction& t) { t.setCheckNumber(std::string(21, '1')); }, 0},
        {"check number one over", [](ZKPSalesTransaction& t) { t.setCheckNumber(std::string(22, '1')); }, 1171},
        {"custom value of 31", [&](ZKPSalesTransaction& t) { t.setCustomFields(ZKPSalesTransaction::CustomFieldList{field(31)}); }, 0},
        {"custom value of 32", [&](ZKPSalesTransaction& t) { t.setCustomFields(ZKPSalesTransaction::CustomFieldList{field(32)}); }, 1176},
        {"negative shipping", [](ZKPSalesTransaction& t) { t.setShippingAmount(dec("-1")); }, 1082},
        {"negative deposit", [](ZKPSalesTransaction& t) { t.setDepositAmount(dec("-1")); }, 1159},
    };
    for (const auto& c : cases) {
        auto txn = std::make_shared<ZKPSalesTransaction>();
        txn->setTemplate(std::make_shared<ZKPTemplate>());
        txn->setLineItems({SalesLines::regular("100")});
        txn->setTotalAmount(dec("100"));
        c.change(*txn);
        const auto result = txn->validate();
        if (c.code == 0)
            EXPECT_TRUE(result.has_value()) << c.name;
        else
            expectCode(result, c.code);
    }
}

TEST_F(SalesTransactionTest, OnlineDiscountAboveTheSubtotalFails) {
    ZKPAppConfig::sharedInstance()->configurationPath()->setDatasource(std::string("zkw"));
    // Only a discount larger than the subtotal in magnitude is refused; a credit is no discount.
    const struct {
        const char* subtotal;
        // Stored below through the setter of the base class, since the sales transaction's own
        // turns 10 into -10 and a credit could then not have a positive discount.
        std::optional<const char*> discount;
        // The sizes are compared without their signs. A discount of 100.01 against 100 fails by
        // one cent and exactly 100 passes, for a sale and for a credit alike.
        std::int64_t code;
    } cases[] = {{"100", "-100.01", 1022}, {"100", "-100", 0},        {"-100", std::nullopt, 0},
                 {"-100", "-100", 0},      {"-100", "-100.01", 1022}, {"-100", "10", 0}};
    for (const auto& c : cases) {
        auto txn = std::make_shared<ZKPSalesTransaction>();
        txn->setTemplate(std::make_shared<ZKPTemplate>());
        txn->setLineItems({SalesLines::regular(c.subtotal)});
        txn->setTaxScheme(ZKWSalesTaxScheme::sharedInstance());  // the configuration of "zkw" names none here
        // Subtotal and total are set by hand, because nothing in this test recalculates them from
        // the line.
        txn->setSubTotal(dec(c.subtotal));
        txn->setTotalAmount(dec("0"));
        // As the online scheme stores it: a credit's discount is positive.
        if (c.discount) txn->ZKPBillableTransaction::setDiscount(dec(*c.discount));
        const auto result = txn->validate();
        if (c.code == 0)
            EXPECT_TRUE(result.has_value()) << c.subtotal << " " << c.discount.value_or("none");
        else
            expectCode(result, c.code);
    }
    // The configuration is shared by all tests, so the data source is cleared again before the
    // next one runs.
    ZKPAppConfig::sharedInstance()->configurationPath()->setDatasource(std::nullopt);
}

TEST(SalesTransactionGlobalTest, TaxCodesOnLinesAndShippingUnlessOutOfScope) {
    // Builds its own harness instead of using the fixture, which would set up the US profile,
    // where these codes are not what is being tested.
    TransactionModelHarness harness(Profile::Global, base::Dictionary{{"salesTaxScheme", "ZKPUTMScheme"}});
    harness.provider().salesTaxEnabled = true;
    // Inclusion 2 is the out of scope case: neither line nor shipping has a code and the document
    // still passes. With 0 each missing code is refused, 1079 for a line and 1080 for shipping.
    // The line in the 1080 case has its code, so only shipping can be the cause.
    const struct {
        const char* name;
        bool lineCode;
        bool shipping;
        std::int64_t inclusion;
        std::int64_t code;
    } cases[] = {
        {"line without code", false, false, 0, 1079},
        {"out of scope", false, true, 2, 0},
        {"shipping without code", true, true, 0, 1080},
        {"all coded", true, false, 0, 0},
    };
    for (const auto& c : cases) {
        auto txn = std::make_shared<ZKPSalesTransaction>();
        txn->setTemplate(std::make_shared<ZKPTemplate>());
        auto line = SalesLines::regular("100");
        if (!c.lineCode) line->setRawSalesTaxCode(nullptr);
        txn->setLineItems({line});
        txn->setTotalAmount(dec("100"));
        if (c.shipping) txn->setShippingAmount(dec("5"));
        txn->setRawAmountTaxInclusionType(c.inclusion);
        const auto result = txn->validate();
        if (c.code == 0) {
            EXPECT_TRUE(result.has_value()) << c.name;
        } else {
            // The fixture's expectCode cannot be reached from a plain TEST, so its two checks are
            // repeated here. In the test body a failed assertion ends the whole test.
            ASSERT_FALSE(result.has_value()) << c.name;
            EXPECT_EQ(result.error().code(), c.code) << c.name;
        }
    }
}

// ---- Custom fields and the signed PDF

TEST_F(SalesTransactionTest, CustomFieldsFromTheEnabledSlots) {
    // Without company preferences the answer is no list at all, which is not the same as an empty
    // one.
    EXPECT_EQ(txn_->customFields(), std::nullopt);
    auto preferences = std::make_shared<ZKPCompanyPreferences>();
    // Slots 1 and 3 are enabled and 2 is left out, to show that a new transaction skips the gap
    // and lists two fields.
    preferences->setCustomField1Enabled(true);
    preferences->setCustomField1Label(std::string("PO"));
    preferences->setCustomField3Enabled(true);
    preferences->setCustomField3Label(std::string("Crew"));
    harness_.provider().preferences = preferences;
    const auto fields = txn_->customFields();
    ASSERT_TRUE(fields.has_value());
    ASSERT_EQ(fields->size(), 2u);
    EXPECT_EQ((*fields)[0]->labelName(), std::optional<std::string>("PO"));
    // The type counts slots from zero and stays with the slot: the second field in the list comes
    // from slot 3 and has type 2, not 1.
    EXPECT_EQ((*fields)[1]->type(), 2);

    txn_->setInternalId(std::string("12"));  // saved: every slot, refreshed
    // The provider holds this same preferences object, so the new label is visible to it without
    // setting it again. The transaction must pick it up even though it has already handed out
    // fields labelled "PO".
    preferences->setCustomField1Label(std::string("Order"));
    const auto refreshed = txn_->customFields();
    ASSERT_EQ(refreshed->size(), 3u);
    EXPECT_EQ((*refreshed)[0]->labelName(), std::optional<std::string>("Order"));
    // Slot 2 is still not enabled, but a saved document lists it all the same, in its place
    // between the others.
    EXPECT_EQ((*refreshed)[1]->type(), 1);
    EXPECT_EQ((*refreshed)[2]->labelName(), std::optional<std::string>("Crew"));
}

