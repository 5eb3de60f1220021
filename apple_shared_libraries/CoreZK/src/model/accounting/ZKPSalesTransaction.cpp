/*
 * Holds the state and rules of a sales transaction: customer, addresses, tax, discount, shipping,
 * deposit, custom fields and validation. A setter typically compares the new value with the old
 * one, stores it, drops a typed tax through clearCustom and then recalculates; many do the last
 * two only while editing. Choosing a customer sets off a chain of such setters that fills in
 * email, addresses and tax defaults. Shipping and deposit are kept as separate lines, and their
 * amounts are read from and written to those lines. The global configuration and the data services
 * in use switch parts of these rules on or off.
 */
#include "model/accounting/ZKPSalesTransaction.h"

#include <algorithm>

#include "app/ZKPAppContext.h"
#include "base/Clock.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfiguration.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/data_accessor/ZKPAttachableDA.h"
#include "dto/ZKPNvsTransaction.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "framework_extensions/DecimalNumber+STWExtensions.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/ZKPJob.h"
#include "model/accounting/ZKPTransactionLineItem.h"

using Sales = ZKPSalesTransaction;

// Names bound straight to a field, such as "isTaxable" and "taxRate", have no setter of this class
// behind them and so cause no recalculation. Names bound to a setter, such as "discount" and
// "salesTax", follow its rules. "customer" is written through setPrivateCustomer and not through
// setCustomer, which holds the defaults. The last three names have a getter only.
const base::Class& ZKPSalesTransaction::runtimeClass = base::ClassBuilder<Sales, ZKPTaxableTransaction>::lazy(
    "ZKPSalesTransaction", [](base::ClassBuilder<Sales, ZKPTaxableTransaction>& c) {
        c.property("customerId", &Sales::customerId_)
            .property("customer", &Sales::customer, &Sales::setPrivateCustomer)
            .property("showLineItemTaxableStatusWarning", &Sales::showLineItemTaxableStatusWarning_)
            .property("shipDate", &Sales::shipDate_)
            .property("trackingNumber", &Sales::trackingNumber_)
            .property("shippingMethodId", &Sales::shippingMethodId_)
            .property("transactionEmailAddress", &Sales::transactionEmailAddress_)
            .property("paymentMethod", &Sales::paymentMethod_)
            .property("checkNumber", &Sales::checkNumber_)
            .property("depositToAccount", &Sales::depositToAccount_)
            .property("customerName", &Sales::customerName, &Sales::setCustomerName)
            .property("emailStatus", &Sales::emailStatus_)
            .property("deliveryType", &Sales::deliveryType_)
            .property("deliveryTime", &Sales::deliveryTime_)
            .property("deliveryErrorType", &Sales::deliveryErrorType_)
            .property("salesTax", &Sales::salesTax, &Sales::setSalesTax)
            .property("salesTaxCode", &Sales::salesTaxCode, &Sales::setSalesTaxCode)
            .property("isTaxable", &Sales::isTaxable_)
            .property("taxRate", &Sales::taxRate_)
            .property("discount", &Sales::discount, &Sales::setDiscount)
            .property("discountRate", &Sales::discountRate, &Sales::setDiscountRate)
            .property("shippingAmount", &Sales::shippingAmount, &Sales::setShippingAmount)
            .property("depositAmount", &Sales::depositAmount, &Sales::setDepositAmount)
            .property("hasDiscount", &Sales::hasDiscount)
            .property("hasShipping", &Sales::hasShipping)
            .property("hasDeposit", &Sales::hasDeposit);
    });

namespace {

using OptionalDecimal = ZKPTransaction::OptionalDecimal;

// Without a configuration path the configuration counts as not global.
bool isGlobalConfiguration() {
    const auto path = ZKPAppConfig::sharedInstance()->configurationPath();
    return path && path->isGlobal();
}

bool configuredSwitch(std::string_view key) { return ZKPAppConfig::configuration()->objectForKey(key).boolValue(); }

// Both present and equal; an absent value fails every comparison.
bool sameAmount(const OptionalDecimal& a, const OptionalDecimal& b) { return a && b && *a == *b; }

// Both present and the same text; a missing value on either side is a mismatch.
bool sameText(const std::optional<std::string>& a, const std::optional<std::string>& b) { return a && b && *a == *b; }

// Zero is excluded explicitly, so a zero that carries a minus sign does not count as negative.
bool isBelowZero(const OptionalDecimal& v) { return v && v->isNegative() && !v->isZero(); }

std::shared_ptr<ZKPTransactionLineItem> salesLine(const std::shared_ptr<ZKPTransactionLineItemBase>& line) {
    return std::dynamic_pointer_cast<ZKPTransactionLineItem>(line);
}

// These overloads turn a missing value into a null Value, so that it can be passed to
// base::format.
base::Value optionalValue(const OptionalDecimal& v) { return v ? base::Value(*v) : base::Value(); }
base::Value optionalValue(const std::optional<std::string>& v) { return v ? base::Value(*v) : base::Value(); }
base::Value optionalValue(const std::optional<base::Date>& v) { return v ? base::Value(*v) : base::Value(); }

// The sum of two amounts, a missing one counting as 0.
base::Decimal plus(const base::Decimal& a, const OptionalDecimal& b) { return b ? a.adding(*b) : a; }

}  // namespace

ZKPSalesTransaction::ZKPSalesTransaction() {
    // The base setter is called directly, because the one of this class would go on to
    // recalculation logic. Outside the global configuration tax is worked out before the discount
    // by default.
    ZKPTaxableTransaction::setTaxBeforeDiscount(!isGlobalConfiguration());
    setIsCustomerBillingAddress(true);
    setIsCustomerShippingAddress(true);
}

// Sets the starting values of a new transaction. The discount goes to the base setter, past the
// recalculation in this class.
void ZKPSalesTransaction::startNew() {
    setRawTxnDate(sameDayNoonUTC(base::Clock::now()));
    setSubTotal(base::Decimal());
    ZKPBillableTransaction::setDiscount(base::Decimal());
    setTotalAmount(base::Decimal());
}

// Adds what depends on the data provider; without a provider the transaction stays as it is. A
// sales tax that is already set is kept, and the default is used only if the configuration asks
// for it and sales tax is enabled.
void ZKPSalesTransaction::finishNew() {
    const auto provider = ZKPFinancialDataProvider::sharedInstance();
    if (!provider) return;
    setTemplate(provider->getLastUsedTemplateForTransactionType(getType()));
    if (configuredSwitch(ZKP_NEW_TXNS_USE_DEFAULT_SALES_TAX_KEY) && provider->isSalesTaxEnabled() && !salesTax_)
        setSalesTax(provider->getDefaultSalesTax());
}

void ZKPSalesTransaction::clearCustom() {
    // A change made by the user makes a typed tax obsolete. Writes that happen during a
    // recalculation must not clear the flag, or the typed tax would be lost to the calculation
    // that should respect it.
    if (isEditing() && !isRecalculating()) setHasCustomTaxAmounts(false);
}

// ---- Customer and names

void ZKPSalesTransaction::setCustomer(const std::shared_ptr<ZKPCustomer>& customer) {
    // With a job in the record the method goes on even for the same customer, so that the job
    // reference can be cleared below.
    if (customer == privateCustomer_ && !hasNVSJob()) return;
    // Custom addresses are reset only when one customer replaces another. The first customer
    // leaves them alone, which copyTransaction relies on: it sets the addresses before the
    // customer.
    if (privateCustomer_) {
        setIsCustomerBillingAddress(true);
        setCustomBillingAddress(nullptr);
        setIsCustomerShippingAddress(true);
        setCustomShippingAddress(nullptr);
    }
    privateCustomer_ = customer;

    if (configuredSwitch(ZKP_SHOWS_LINE_ITEM_TAXABLE_STATUS_WARNING_KEY)) {
        // The warning is worked out afresh for the new customer. One line is enough to raise it,
        // either by a code that differs from the customer's or by a changed taxable status.
        showLineItemTaxableStatusWarning_ = false;
        const auto customerCode = customer ? customer->salesTaxCode() : nullptr;
        const std::optional<std::string> customerCodeId =
            customerCode ? customerCode->externalId() : std::optional<std::string>();
        for (const auto& entry : lineItems()) {
            const auto line = salesLine(entry);
            if (!line) continue;
            // Read before the line gets the new customer, so the comparison sees the code the line
            // had until now.
            const auto lineCode = line->salesTaxCode();
            if (!sameText(lineCode ? lineCode->externalId() : std::nullopt, customerCodeId))
                showLineItemTaxableStatusWarning_ = true;
            line->setCustomer(customer);
            if (line->taxableStatusChanged()) showLineItemTaxableStatusWarning_ = true;
        }
    }

    // Outside editing, for example while stored data is loaded, no defaults may overwrite the
    // transaction's own values.
    if (!isEditing()) return;
    applyCustomerWhileEditing(customer.get());
    // The job belonged to the previous choice of customer. Once it is cleared, setting the same
    // customer again returns at the top.
    if (hasNVSJob()) {
        dto()->header()->setJobId(nullptr);
        dto()->header()->setJobName(std::nullopt);
    }
    // Calculates once more at the end, because the taxable flag is settled only after the tax
    // setters have run their own recalculations.
    if (!isRecalculating() && !isGlobalConfiguration()) {
        setHasCustomTaxAmounts(false);
        (void)recalculate();  // a setter does not report; validation refuses a transaction without scheme
    }
}

void ZKPSalesTransaction::applyCustomerWhileEditing(const ZKPCustomer* customer) {
    // Without a customer the email is cleared, and the addresses below become null in the same
    // way.
    setTransactionEmailAddress(customer ? customer->email() : std::nullopt);

    const auto billing = customer ? customer->getAddressWithType("Billing") : nullptr;
    const auto shipping = customer ? customer->getAddressWithType("Shipping") : nullptr;
    if (configuredSwitch(ZKP_SUPPORTS_CUSTOMER_ADDRESS_INHERITANCE_KEY)) {
        // An address that follows the customer, or a missing custom one, is replaced by the
        // customer's. A custom address that was entered is kept and also becomes the address in
        // use.
        if (isCustomerBillingAddress() || !customBillingAddress()) {
            setCustomBillingAddress(billing);
            setBillingAddress(billing);
        } else {
            setBillingAddress(customBillingAddress());
        }
        if (isCustomerShippingAddress() || !customShippingAddress()) {
            setCustomShippingAddress(shipping);
            setShippingAddress(shipping);
        } else {
            setShippingAddress(customShippingAddress());
        }
    } else {
        // Without address inheritance only the custom addresses are filled; the flags and the
        // inherited addresses are not touched here.
        setCustomBillingAddress(billing);
        setCustomShippingAddress(shipping);
    }

    const auto customerTax = customer ? customer->salesTax() : nullptr;
    // With V3 data services the sales tax is left unchanged. Otherwise the customer's tax comes
    // before the default one.
    if (!ZKPAppContext::sharedInstance()->usingV3DataServices())
        setSalesTax(customerTax ? customerTax : getDefaultSalesTax());

    const bool enabled = checkIsSalesTaxEnabled();
    const auto customerCode = customer ? customer->salesTaxCode() : nullptr;
    setSalesTaxCode(customerCode);
    // The default code steps in only when the customer has none and sales tax is enabled. It does
    // not make the transaction taxable: the flag below looks at the customer's own code.
    if (!salesTaxCode_ && enabled) setSalesTaxCode(getDefaultSalesTaxCode());
    setIsTaxable(customerCode && customerCode->isTaxable() && enabled);
}

ZKPTransaction::OptionalString ZKPSalesTransaction::customerName() const {
    // A stored name takes precedence over the current name of the customer, even if it is empty.
    if (customerName_) return customerName_;
    return privateCustomer_ ? privateCustomer_->name() : std::nullopt;
}

std::string ZKPSalesTransaction::searchableContactName() const {
    // A job is found under the name of its top-level customer, not under its own.
    if (const auto job = std::dynamic_pointer_cast<ZKPJob>(privateCustomer_)) {
        const auto top = job->topLevelCustomer();
        return top ? top->name().value_or("") : std::string();
    }
    return privateCustomer_ ? privateCustomer_->name().value_or("") : std::string();
}

std::string ZKPSalesTransaction::searchableCustomerName() const {
    const auto name = customerName();
    // An empty name is treated like a missing one, so the result is a placeholder and not a blank.
    if (name && !name->empty()) return *name;
    return ZKPAppConfig::sharedInstance()
        ->localizedStringForKey(std::string("TRANSACTION.DETAIL.CUSTOMER.NONE"), std::string("No customer selected"),
                                std::nullopt)
        .value_or("No customer selected");
}

bool ZKPSalesTransaction::hasNVSJob() const {
    const auto record = dto();
    return record && record->header() && record->header()->jobId();
}

// ---- Amounts and tax

void ZKPSalesTransaction::setTaxBeforeDiscount(bool v) {
    if (v == taxBeforeDiscount()) return;
    ZKPTaxableTransaction::setTaxBeforeDiscount(v);
    if (!isEditing()) return;
    clearCustom();
    (void)recalculate();  // as above
}

void ZKPSalesTransaction::setDiscountRate(OptionalDecimal v) {
    // Two missing rates do not count as equal, so null passes this check; it is then stored
    // without a recalculation.
    if (sameAmount(ZKPBillableTransaction::discountRate(), v)) return;
    const bool present = v.has_value();
    ZKPBillableTransaction::setDiscountRate(std::move(v));
    if (!isEditing() || !present) return;
    clearCustom();
    (void)recalculate();  // as above
}

void ZKPSalesTransaction::setDiscount(OptionalDecimal v) {
    if (sameAmount(ZKPBillableTransaction::discount(), v)) return;
    const bool present = v.has_value();
    // Discounts are held as negative amounts: 10 is stored as -10, while -10 and 0 stay as they
    // are.
    if (v && !v->isNegative() && !v->isZero()) v = v->multiplying(base::Decimal::fromString("-1"));
    ZKPBillableTransaction::setDiscount(std::move(v));
    if (!isEditing() || !present) return;
    clearCustom();
    (void)recalculate();  // as above
}

void ZKPSalesTransaction::setAmountTaxInclusionType(std::int64_t type) {
    // The shipping line is not part of lineItems(), so it has to be told separately.
    if (shippingLine()) shippingLine()->setAmountTaxInclusionType(type);
    ZKPTaxableTransaction::setAmountTaxInclusionType(type);
}

// Holds a value even without a shipping line, namely 0. userShippingAmount depends on this when it
// dereferences the result.
OptionalDecimal ZKPSalesTransaction::shippingAmount() const {
    const auto& line = shippingLine();
    return line ? line->amount().value_or(base::Decimal()) : base::Decimal();
}

// Null removes the shipping line, while 0 keeps an existing line at 0. Setting 0 without a line
// changes nothing, since the amount already reads as 0.
void ZKPSalesTransaction::setShippingAmount(OptionalDecimal v) {
    if (sameAmount(v, shippingAmount())) return;
    if (!v) {
        setShippingLine(nullptr);
    } else if (shippingLine()) {
        shippingLine()->setAmount(v);
    } else {
        setShippingLine(ZKPTransactionLineItem::shippingChargeLineItemWithAmount(
            v, ZKPTransactionLineItemBase::kAmountTaxExclusive));
    }
    // Outside the global configuration a typed tax survives a change of the net shipping amount;
    // setShippingGrossAmount drops it in both.
    if (isGlobalConfiguration()) clearCustom();
    (void)recalculate();  // as above
}

base::Decimal ZKPSalesTransaction::shippingGrossAmount() const {
    const auto& line = shippingLine();
    return line ? line->grossAmount().value_or(base::Decimal()) : base::Decimal();
}

void ZKPSalesTransaction::setShippingGrossAmount(OptionalDecimal v) {
    if (sameAmount(v, shippingGrossAmount())) return;
    if (!v) {
        setShippingLine(nullptr);
    } else if (shippingLine()) {
        shippingLine()->setGrossAmount(v);
    } else {
        // The new line is marked as tax inclusive, so that the amount is taken as gross;
        // setShippingAmount marks its line as exclusive.
        setShippingLine(ZKPTransactionLineItem::shippingChargeLineItemWithAmount(
            v, ZKPTransactionLineItemBase::kAmountTaxInclusive));
    }
    clearCustom();
    (void)recalculate();  // as above
}

// Reads the amount the user sees. Gross applies only to the inclusive type; the other types, out
// of scope included, use the net amount. The setter below makes the same choice.
base::Decimal ZKPSalesTransaction::userShippingAmount() const {
    return amountTaxInclusionType() == ZKPTransactionLineItemBase::kAmountTaxInclusive ? shippingGrossAmount()
                                                                                       : *shippingAmount();
}

void ZKPSalesTransaction::setUserShippingAmount(OptionalDecimal v) {
    if (amountTaxInclusionType() == ZKPTransactionLineItemBase::kAmountTaxInclusive)
        setShippingGrossAmount(std::move(v));
    else
        setShippingAmount(std::move(v));
}

std::shared_ptr<ZKPSalesTaxCode> ZKPSalesTransaction::shippingTaxCode() const {
    return shippingLine() ? shippingLine()->salesTaxCode() : nullptr;
}

void ZKPSalesTransaction::setShippingTaxCode(std::shared_ptr<ZKPSalesTaxCode> code) {
    const auto old = shippingTaxCode();
    if (!old && !code) return;
    // Codes are compared by internal id, so another object for the same code changes nothing. Two
    // codes without ids count as different.
    if (old && code && sameText(old->internalId(), code->internalId())) return;
    // A code needs a line to sit on, so a shipping line of 0 is made to carry it. Clearing the
    // code later keeps the line.
    if (!shippingLine())
        setShippingLine(ZKPTransactionLineItem::shippingChargeLineItemWithAmount(base::Decimal(),
                                                                                 amountTaxInclusionType()));
    shippingLine()->setSalesTaxCode(std::move(code));
    clearCustom();
    (void)recalculate();  // as above
}

// Derives the shipping from the other figures. With a total of 103, a subtotal of 100, a discount
// of -10 and a tax of 8, the used part is 98 and the result is 5.
base::Decimal ZKPSalesTransaction::shippingSummaryAmount() const {
    base::Decimal used = plus(plus(discount(), subTotal()), taxAmount());
    return totalAmount().subtracting(used);
}

OptionalDecimal ZKPSalesTransaction::depositAmount() const {
    const auto& line = depositLine();
    return line ? line->amount().value_or(base::Decimal()) : base::Decimal();
}

// Unlike shipping, a null amount does not remove the line but is written to it.
void ZKPSalesTransaction::setDepositAmount(OptionalDecimal v) {
    if (sameAmount(v, depositAmount())) return;
    if (depositLine())
        depositLine()->setAmount(v);
    else
        setDepositLine(ZKPTransactionLineItem::depositLineItemWithAmount(v));
    // A deposit changes what is still owed and not the total, so the balance is updated directly
    // without a full recalculation. Without a tax scheme it stays as it was.
    if (!isEditing() || !v) return;
    if (const auto scheme = taxScheme())
        setBalance(scheme->balanceFromTotalAmount(storedTotalAmount(), v, additionalDeductibleAmount()));
}

void ZKPSalesTransaction::setSalesTax(std::shared_ptr<ZKPSalesTax> v) {
    if (v == salesTax_) return;
    // While editing, a sales tax is refused when sales tax is off and the transaction is not
    // taxable; null is stored in its place.
    if (isEditing() && !checkIsSalesTaxEnabled() && !isTaxable_) v = nullptr;
    salesTax_ = std::move(v);
    (void)recalculate();  // as above
}

void ZKPSalesTransaction::setSalesTaxCode(std::shared_ptr<ZKPSalesTaxCode> v) {
    if (v == salesTaxCode_) return;
    salesTaxCode_ = std::move(v);
    if (!isEditing()) return;
    clearCustom();
    (void)recalculate();  // as above
}

bool ZKPSalesTransaction::setValueForKeyPath(const base::Value& value, std::string_view keyPath) {
    // While editing outside the global configuration, a written tax amount counts as typed by the
    // user and takes the route through updateTaxAmount. Null means no amount, and a value that
    // cannot be converted returns false and changes nothing. True is returned even when
    // updateTaxAmount ignores the amount.
    if (keyPath == "taxAmount" && isEditing() && !isGlobalConfiguration()) {
        OptionalDecimal amount;
        if (!value.isNull()) {
            base::Decimal typed;
            if (!base::detail::kvcToDecimal(value, typed)) return false;
            amount = typed;
        }
        updateTaxAmount(amount);
        return true;
    }
    return ZKPTaxableTransaction::setValueForKeyPath(value, keyPath);
}

void ZKPSalesTransaction::updateTaxAmount(const OptionalDecimal& amount) {
    // A typed tax needs something to apply to: without a tax code, or without a taxable line, the
    // input is ignored.
    if (sameAmount(amount, taxAmount()) || !salesTaxCode_) return;
    const LineList& lines = lineItems();
    if (std::none_of(lines.begin(), lines.end(), [](const auto& line) { return line && line->isTaxable(); })) return;
    // Stored to cents, as every tax amount the model sends.
    setTaxAmount(amount ? OptionalDecimal(amount->rounding(amountRoundingHandler())) : std::nullopt);
    // The flag and the marks on the summaries are set before the recalculation, so that it already
    // finds the tax marked as custom.
    setHasCustomTaxAmounts(true);
    for (const auto& [id, summary] : taxItemSummaries())
        if (summary) summary->setIsCustomAmount(true);
    (void)recalculate();  // as above
}

// Without a data provider sales tax counts as disabled.
bool ZKPSalesTransaction::checkIsSalesTaxEnabled() const {
    const auto provider = ZKPFinancialDataProvider::sharedInstance();
    return provider && provider->isSalesTaxEnabled();
}

std::shared_ptr<ZKPSalesTax> ZKPSalesTransaction::getDefaultSalesTax() const {
    const auto provider = ZKPFinancialDataProvider::sharedInstance();
    return provider ? provider->getDefaultSalesTax() : nullptr;
}

std::shared_ptr<ZKPSalesTaxCode> ZKPSalesTransaction::getDefaultSalesTaxCode() const {
    const auto provider = ZKPFinancialDataProvider::sharedInstance();
    return provider ? provider->getDefaultSalesTaxCode() : nullptr;
}

ZKPTransaction::SummaryList ZKPSalesTransaction::displayableTaxItemSummaries() const {
    // A local copy of the list, so that adding the shipping line does not change the transaction's
    // own lines.
    LineList lines = lineItems();
    if (shippingLine()) lines.push_back(shippingLine());
    return displayableTaxItemSummariesWithLineItems(lines);
}

// ---- Other fields

std::optional<ZKPSalesTransaction::CustomFieldList> ZKPSalesTransaction::customFields() const {
    const auto provider = ZKPFinancialDataProvider::sharedInstance();
    const auto preferences = provider ? provider->getCompanyPreferences() : nullptr;
    if (!customFields_) {
        if (!preferences ||
            !(preferences->customField1Enabled() || preferences->customField2Enabled() ||
              preferences->customField3Enabled()))
            return std::nullopt;
        CustomFieldList fields;
        fields.reserve(3);
        const struct {
            bool enabled;
            OptionalString label;
        } slots[] = {{preferences->customField1Enabled(), preferences->customField1Label()},
                     {preferences->customField2Enabled(), preferences->customField2Label()},
                     {preferences->customField3Enabled(), preferences->customField3Label()}};
        for (std::int64_t slot = 0; slot < 3; ++slot) {
            if (!slots[slot].enabled) continue;
            auto field = std::make_shared<ZKPCustomField>();
            field->setLabelName(slots[slot].label);
            // The type is the zero-based slot: the first custom field has type 0 and the third has
            // type 2.
            field->setType(slot);
            fields.push_back(std::move(field));
        }
        customFields_ = std::move(fields);
        return customFields_;
    }
    // A transaction with an internal id gets the current labels from the preferences on each read,
    // not only when its fields are first built.
    if (internalId() && preferences) checkForCustomFieldUpdates(*preferences);
    return customFields_;
}

// Refreshes the labels and fills up missing slots, whether or not they are enabled. Fields of an
// unknown type are kept unchanged.
void ZKPSalesTransaction::checkForCustomFieldUpdates(const ZKPCompanyPreferences& preferences) const {
    const OptionalString labels[] = {preferences.customField1Label(), preferences.customField2Label(),
                                     preferences.customField3Label()};
    CustomFieldList fields = customFields_.value_or(CustomFieldList{});
    bool present[3] = {false, false, false};
    for (const auto& field : fields) {
        if (!field) continue;
        const std::int64_t slot = field->type();
        if (slot < 0 || slot > 2) continue;
        field->setLabelName(labels[slot]);
        present[slot] = true;
    }
    const auto made = [&](std::int64_t slot) {
        auto field = std::make_shared<ZKPCustomField>();
        field->setLabelName(labels[slot]);
        field->setType(slot);
        return field;
    };
    // Inserting in this order keeps the slots sorted. A list with only type 2 becomes 0, 2 and
    // then 0, 1, 2. When slot 1 is inserted, slot 0 is already there, so the list is not empty.
    if (!present[0]) fields.insert(fields.begin(), made(0));
    if (!present[1]) fields.insert(fields.begin() + std::min<std::size_t>(1, fields.size()), made(1));
    if (!present[2]) fields.push_back(made(2));
    customFields_ = std::move(fields);
}

// Looks the attachment up on each call and remembers the first signed PDF. If the lookup finds
// none or no accessor exists, the one remembered from an earlier call is returned, or null.
std::shared_ptr<ZKPAttachable> ZKPSalesTransaction::signedPDFAttachment() const {
    if (const auto accessor = ZKPDataAccessor::accessor<ZKPAttachableDA>()) {
        // The accessor reads the transaction's id only; this pointer does not own it.
        const ZKPEntityPtr self(ZKPEntityPtr(), const_cast<ZKPSalesTransaction*>(this));
        if (const auto found =
                accessor->attachablesForEntityWithCategory(self, std::string(kAttachableCategoryDocument))) {
            for (const auto& attachable : *found) {
                if (attachable && attachable->isSignedPDF()) {
                    signedPDFAttachment_ = attachable;
                    break;
                }
            }
        }
    }
    return signedPDFAttachment_;
}

std::shared_ptr<ZKPAddress> ZKPSalesTransaction::billingAddress() const {
    // The flag decides alone: a custom address that is stored stays hidden while the customer's
    // address is in use.
    return isCustomerBillingAddress() ? ZKPBillableTransaction::billingAddress() : customBillingAddress();
}

std::shared_ptr<ZKPAddress> ZKPSalesTransaction::shippingAddress() const {
    return isCustomerShippingAddress() ? ZKPBillableTransaction::shippingAddress() : customShippingAddress();
}

base::Value ZKPSalesTransaction::maximumReferenceNumberLength() {
    return ZKPAppConfig::configuration()->objectForKey(ZKP_MAXIMUM_REFERENCE_NUMBER_LENGTH_KEY);
}

// ---- Validation

ZKPValidationResult ZKPSalesTransaction::validate() const {
    if (auto checked = ZKPTaxableTransaction::validate(); !checked) return checked;
    const auto path = ZKPAppConfig::sharedInstance()->configurationPath();
    const auto datasource = path ? path->datasource() : std::nullopt;
    const bool global = isGlobalConfiguration();

    // A discount larger than the subtotal in magnitude; a credit's negative subtotal is no discount.
    if (datasource == std::string("zkw") && abs(discount()) > abs(subTotal().value_or(base::Decimal())))
        return zkpValidationFailure(kErrorDiscountAboveSubtotal);
    if (datasource == std::string("zkl") && checkIsSalesTaxEnabled() && !salesTax_)
        return zkpValidationFailure(kErrorNoSalesTax);
    // Where tax applies, lines other than comments need a tax code, and so does shipping unless it
    // is 0.
    if (global && checkIsSalesTaxEnabled() &&
        amountTaxInclusionType() != ZKPTransactionLineItemBase::kAmountTaxOutOfScope) {
        for (const auto& line : lineItems())
            if (line && !line->isComment() && !line->salesTaxCode()) return zkpValidationFailure(kErrorNoLineTaxCode);
        const auto shipping = shippingAmount();
        if (shipping && !shipping->isZero() && !shippingTaxCode()) return zkpValidationFailure(kErrorNoShippingTaxCode);
    }
    if (isBelowZero(shippingAmount())) return zkpValidationFailure(kErrorNegativeShipping);
    if (isBelowZero(depositAmount())) return zkpValidationFailure(kErrorNegativeDeposit);
    // Length is counted in UTF-16 units, so a character outside the basic plane counts as two. A
    // check number of exactly the limit passes, and a null limit means no check.
    if (checkNumber_) {
        const base::Value limit = maximumReferenceNumberLength();
        if (!limit.isNull() &&
            static_cast<std::int64_t>(base::utf16Length(*checkNumber_)) > limit.integerValue())
            return zkpValidationFailure(kErrorCheckNumberTooLong);
    }
    if (global && checkIsSalesTaxEnabled() && !isVexoEnabled()) {
        for (const auto& [id, summary] : taxItemSummaries())
            if (summary && isBelowZero(summary->taxAmount())) return zkpValidationFailure(kErrorNegativeTax);
    }
    // Reads the stored fields and not customFields(), which could create fields or change labels
    // during a validation.
    if (const auto fields = customFields_) {
        for (const auto& field : *fields) {
            const auto value = field ? field->fieldValue() : std::nullopt;
            // The limit itself is already too long here, in contrast to the check number above.
            if (value && base::utf16Length(*value) >= kCustomFieldValueLimit)
                return zkpValidationFailure(kErrorCustomFieldTooLong);
        }
    }
    return {};
}

// ---- Descriptions

std::string ZKPSalesTransaction::description() const {
    // Accepts null pointers and writes "(null)" for them, so a half-filled transaction can be
    // described.
    const auto text = [](const auto& object) { return object ? object->description() : std::string("(null)"); };
    return base::format(
        "%@; [ZKPSalesTransaction: taxBeforeDiscount=%d; salesTax=%@; salesTaxCode=%@; isTaxable=%d; taxRate=%@; "
        "customer=%@; billingAddressFromCustomer=%d; customBillingAddress=%@; shippingAddressFromCustomer=%d; "
        "customShippingAddress=%@; deliveryType=%@; deliveryTime=%@; deliveryErrorType=%@]",
        ZKPTaxableTransaction::description(), taxBeforeDiscount() ? 1 : 0, text(salesTax_), text(salesTaxCode_),
        isTaxable_ ? 1 : 0, optionalValue(taxRate_), text(privateCustomer_), isCustomerBillingAddress() ? 1 : 0,
        text(customBillingAddress()), isCustomerShippingAddress() ? 1 : 0, text(customShippingAddress()),
        optionalValue(deliveryType_), optionalValue(deliveryTime_), optionalValue(deliveryErrorType_));
}

// Gives the same fields as description(), with flags as YES or NO and the base class text at the
// end. Arguments must stay in the order of the placeholders.
std::string ZKPSalesTransaction::debugDescription() const {
    const auto text = [](const auto& object) { return object ? object->description() : std::string("(null)"); };
    const auto yesNo = [](bool v) { return std::string(v ? "YES" : "NO"); };
    return base::format(
        "#ZKPSalesTransaction: [taxBeforeDiscount=%@; salesTax=%@; salesTaxCode=%@; isTaxable=%@; taxRate=%@; "
        "customer=%@; isCustomerBillingAddress=%@; customBillingAddress=%@; isCustomerShippingAddress=%@; "
        "customShippingAddress=%@; deliveryType=%@; deliveryTime=%@; deliveryErrorType=%@]:%@",
        yesNo(taxBeforeDiscount()), text(salesTax_), text(salesTaxCode_), yesNo(isTaxable_), optionalValue(taxRate_),
        text(privateCustomer_), yesNo(isCustomerBillingAddress()), text(customBillingAddress()),
        yesNo(isCustomerShippingAddress()), text(customShippingAddress()), optionalValue(deliveryType_),
        optionalValue(deliveryTime_), optionalValue(deliveryErrorType_), ZKPTaxableTransaction::debugDescription());
}
