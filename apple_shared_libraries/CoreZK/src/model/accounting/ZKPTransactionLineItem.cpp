/*
 * Keeps the quantity, price, amount and tax code of a sales line in step while it is edited. The
 * editing flag decides what the setters do: with it on, a new value is stored through the base
 * class, the figures that depend on it are filled in or derived, and the tax scheme is usually
 * called to calculate; with it off, quantities, prices and amounts are simply stored. A change of
 * item, discount or customer can choose the tax code anew, and storing that code starts a
 * calculation in turn. Derived figures are written with the base class's setters, so that one edit
 * does not set off another.
 */
#include "model/accounting/ZKPTransactionLineItem.h"

#include "app/ZKPAppContext.h"
#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfiguration.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "framework_extensions/DecimalNumber+STWExtensions.h"
#include "model/accounting/ZKPCodingValues.h"
#include "model/accounting/ZKPTransaction.h"
#include "model/accounting/ZKPV3TransactionConstants.h"
#include "xml/ZKPObjectXMLMapping.h"

using Line = ZKPTransactionLineItem;

// Built lazily, so the class description comes into being on first use. The names given here are
// the keys by which a property is reached by name, so renaming one changes what such callers must
// ask for.
const base::Class& ZKPTransactionLineItem::runtimeClass =
    base::ClassBuilder<Line, ZKPTransactionLineItemBase>::lazy(
        "ZKPTransactionLineItem", [](base::ClassBuilder<Line, ZKPTransactionLineItemBase>& c) {
            c.property("customer", &Line::customer_)
                .property("transaction", &Line::transaction_)
                .property("taxableStatusChanged", &Line::taxableStatusChanged_)
                .property("discountAmount", &Line::discountAmount_)
                .property("discountedNetAmount", &Line::discountedNetAmount_)
                .property("discountedGrossAmount", &Line::discountedGrossAmount_)
                .property("provisionalGrossAmount", &Line::provisionalGrossAmount_)
                .property("isComment", &Line::isComment)
                .protocol("Copying")
                // Made by name (archives, mappings) through the internal initialiser, as the readers make
                // lines.
                .factory([] { return Line::makeInternal(); });
        });

namespace {

// Exists for the side effect of its initialiser, which registers the mapping when the program
// loads; the value is never read. Lines of this class are written as "line" elements.
[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPTransactionLineItem", {.getXMLElementName = [](const base::Class&) { return std::string("line"); }});

// The codes validate answers with. It stops at the first broken rule, so a line that breaks
// several reports just one of them.
constexpr std::int64_t kErrorDescriptionTooLong = 1012;
constexpr std::int64_t kErrorNegativePrice = 1013;
constexpr std::int64_t kErrorQuantityTooLarge = 1086;
constexpr std::int64_t kErrorPriceTooLarge = 1087;
constexpr std::int64_t kErrorAmountTooLarge = 1005;
constexpr std::int64_t kErrorEmptyComment = 1031;
constexpr std::int64_t kErrorNoTaxCode = 1078;
// Counted in UTF-16 units, so a character outside the basic plane, such as an emoji, takes two. A
// text of exactly 4000 units passes.
constexpr std::size_t kMaximumDescriptionLength = 4000;

// False when there is no configuration path, so the rules for the non-global case apply then.
bool isGlobalConfiguration() {
    const auto path = ZKPAppConfig::sharedInstance()->configurationPath();
    return path && path->isGlobal();
}

bool configuredSwitch(std::string_view key) { return ZKPAppConfig::configuration()->objectForKey(key).boolValue(); }

// A missing object becomes an empty value, so the archive calls below need no null test of their
// own.
template <class T>
base::Value objectValue(const std::shared_ptr<T>& object) {
    return object ? base::Value(std::static_pointer_cast<base::Object>(object)) : base::Value();
}

template <class T>
std::string objectText(const std::shared_ptr<T>& object, bool debug) {
    if (!object) return "(null)";
    return debug ? object->debugDescription() : object->description();
}

// A missing value or limit passes.
bool exceeds(const std::optional<base::Decimal>& value, const std::optional<base::Decimal>& limit) {
    // Compares the magnitude, so a limit of 100 rejects both 100.01 and -100.01 but accepts 100
    // and -100.
    return value && limit && abs(*value) > *limit;
}

// Zero is tested separately, so a zero never counts as below zero, whatever its sign says.
bool isBelowZero(const std::optional<base::Decimal>& value) { return value && value->isNegative() && !value->isZero(); }

}  // namespace

// ---- Making lines

std::shared_ptr<ZKPTransactionLineItem> ZKPTransactionLineItem::makeInternal() {
    return std::make_shared<ZKPTransactionLineItem>(Internal{});
}

// Makes a line for an item with quantity 1 and takes over the item's text and its price or
// percent. Without an item the line keeps an amount of 0 and no price is copied.
std::shared_ptr<ZKPTransactionLineItem> ZKPTransactionLineItem::lineItemForTransaction(
    const std::shared_ptr<ZKPTransaction>& transaction, const std::shared_ptr<ZKPCustomer>& customer,
    const std::shared_ptr<ZKPItem>& item) {
    auto line = emptyLineItemForTransaction(transaction, customer);
    // Under the V3 data services a line with neither item nor amount is a comment. Storing 0
    // instead of leaving the amount empty gives a line without an item a value to be told apart
    // by.
    line->setUserAmount(base::Decimal());
    line->setVItem(item);
    if (item) line->setDescriptionText(item->descriptionText());
    line->setQuantity(base::Decimal::fromInt64(1));
    if (!item) return line;
    if (item->isPercentItem()) {
        line->setRatePercent(item->ratePercent());
    } else {
        // The item's price may be meant with or without tax, independently of the transaction. The
        // line takes on the item's mode for one call, so that setUserRate picks the right field,
        // and then gets its own back: a price of 120 that includes tax is stored as gross rate 120
        // even on an exclusive transaction. Setting the rate after restoring the mode would store
        // 120 as the net price.
        const std::int64_t mode = line->amountTaxInclusionType();
        line->setAmountTaxInclusionType(item->priceIncludesTax() ? kAmountTaxInclusive : kAmountTaxExclusive);
        line->setUserRate(item->unitPrice());
        line->setAmountTaxInclusionType(mode);
    }
    return line;
}

// The order matters. Editing comes first so that the later setters derive and calculate, and the
// tax inclusion type comes before the amount because setUserAmount chooses net or gross by it.
// With an exclusive amount of 15 and a quantity of 1, setAmount derives a unit price of 15.
// Setting the item afterwards chooses the tax code.
std::shared_ptr<ZKPTransactionLineItem> ZKPTransactionLineItem::shippingChargeLineItemWithAmount(
    const OptionalDecimal& amount, std::int64_t amountTaxInclusionType) {
    auto line = makeInternal();
    line->setEditing(true);
    line->setAmountTaxInclusionType(amountTaxInclusionType);
    line->setUserAmount(amount);
    line->setItem(ZKPItem::shippingItem());
    line->setQuantity(base::Decimal::fromInt64(1));
    return line;
}

// Unlike the shipping charge, this does not switch editing on, and the amount goes to the net
// field whatever the tax inclusion type.
std::shared_ptr<ZKPTransactionLineItem> ZKPTransactionLineItem::depositLineItemWithAmount(
    const OptionalDecimal& amount) {
    auto line = makeInternal();
    line->setQuantity(base::Decimal::fromInt64(1));
    line->setAmount(amount);
    line->setItem(ZKPItem::depositItem());
    return line;
}

// Made on first use and shared from then on. Rounds to two places, so 2.345 becomes 2.35.
const base::DecimalHandler& ZKPTransactionLineItem::amountRoundingHandler() {
    static const base::DecimalHandler handler(base::RoundingMode::Plain, 2, false, false, false, false);
    return handler;
}

// ---- References

void ZKPTransactionLineItem::setCustomer(const std::shared_ptr<ZKPCustomer>& customer) {
    // The customer is held weakly, so the line does not keep it alive, and one that is gone
    // compares as none. The comparison is by object: a second object for the same customer counts
    // as a change. Under the global configuration a new customer leaves the tax code alone.
    const bool changed = customer_.lock() != customer;
    customer_ = customer;
    if (changed && !isGlobalConfiguration()) adjustSalesTaxCode();
}

// The item is stored first because adjustSalesTaxCode reads the line's items to choose the code.
// There is no test for an unchanged item: setting the same one again repeats the choice.
void ZKPTransactionLineItem::setItem(std::shared_ptr<ZKPItem> v) {
    ZKPTransactionLineItemBase::setItem(std::move(v));
    adjustSalesTaxCode();
}

void ZKPTransactionLineItem::setDiscount(std::shared_ptr<ZKPItem> v) {
    ZKPTransactionLineItemBase::setDiscount(std::move(v));
    adjustSalesTaxCode();
}

// ---- Getters

std::optional<base::Decimal> ZKPTransactionLineItem::quantity() const {
    // A line without a stored quantity counts as one piece, while a comment has none. The edit
    // setters rely on this: their test for a missing quantity succeeds just for a line that is a
    // comment at that moment.
    if (auto stored = ZKPTransactionLineItemBase::quantity()) return stored;
    if (isComment()) return std::nullopt;
    return base::Decimal::fromInt64(1);
}

std::optional<base::Decimal> ZKPTransactionLineItem::unitPrice() const {
    // A discount line keeps its price and percent on the discount item and not on the line. The
    // setters below write to the same place, and copying duplicates the item for that reason.
    if (isDiscountLine()) return vItem()->unitPrice();
    return ZKPTransactionLineItemBase::unitPrice();
}

std::optional<base::Decimal> ZKPTransactionLineItem::ratePercent() const {
    if (isDiscountLine()) return vItem()->ratePercent();
    return ZKPTransactionLineItemBase::ratePercent();
}

// A payment item hides the stored code without removing it, so such a line also reads as not
// taxable and has no tax usages.
std::shared_ptr<ZKPSalesTaxCode> ZKPTransactionLineItem::salesTaxCode() const {
    const auto sold = vItem();
    if (sold && sold->isPayment()) return nullptr;
    return ZKPTransactionLineItemBase::salesTaxCode();
}

// Derived from the current code and not from the flag stored in the base class, so a line without
// a code is not taxable.
bool ZKPTransactionLineItem::isTaxable() const {
    const auto code = salesTaxCode();
    return code && code->isTaxable();
}

// The user's figure is the gross one for inclusive transactions and the net one otherwise, out of
// scope included. The four user accessors follow this same choice and must stay in agreement, or a
// figure would be written to one field and read from the other.
std::optional<base::Decimal> ZKPTransactionLineItem::userRate() const {
    return amountTaxInclusionType() == kAmountTaxInclusive ? grossRate() : unitPrice();
}

void ZKPTransactionLineItem::setUserRate(OptionalDecimal v) {
    if (amountTaxInclusionType() == kAmountTaxInclusive)
        setGrossRate(std::move(v));
    else
        setUnitPrice(std::move(v));
}

std::optional<base::Decimal> ZKPTransactionLineItem::userAmount() const {
    return amountTaxInclusionType() == kAmountTaxInclusive ? grossAmount() : amount();
}

void ZKPTransactionLineItem::setUserAmount(OptionalDecimal v) {
    if (amountTaxInclusionType() == kAmountTaxInclusive)
        setGrossAmount(std::move(v));
    else
        setAmount(std::move(v));
}

bool ZKPTransactionLineItem::isComment() const {
    std::optional<bool> usingV3;
    return isCommentKeepingV3Switch(usingV3);
}

// Takes the V3 switch from the caller and fills it in on first need, so a caller testing many
// lines can pass the same variable and ask the context once. A line with an item is never a
// comment and leaves the switch unread. Otherwise the missing user amount decides with V3, and the
// missing tax code without it: a line without an item but with amount 10 and no code is a comment
// just in the second case.
bool ZKPTransactionLineItem::isCommentKeepingV3Switch(std::optional<bool>& usingV3DataServices) const {
    if (vItem()) return false;
    if (!usingV3DataServices) usingV3DataServices = ZKPAppContext::sharedInstance()->usingV3DataServices();
    if (*usingV3DataServices) return !userAmount().has_value();
    return salesTaxCode() == nullptr;
}

// A missing code and a code without usages both give an empty list, so callers can loop without a
// test.
ZKPSalesTaxCode::UsageList ZKPTransactionLineItem::taxUsages() const {
    const auto code = salesTaxCode();
    return code ? code->salesTaxUsages().value_or(ZKPSalesTaxCode::UsageList{}) : ZKPSalesTaxCode::UsageList{};
}

std::optional<std::string> ZKPTransactionLineItem::categoryClassRef() const {
    return std::string(ZKP_V3_SALES_ITEM_LINE_DETAIL_CLASS_REF);
}

// ---- Edit setters

std::optional<base::Decimal> ZKPTransactionLineItem::signRuled(OptionalDecimal v) const {
    // Turns a positive figure around for an item that must not be positive: 5 becomes -5, while
    // -5, 0 and no value pass unchanged. It reads the item the line has now, so the item has to be
    // set before its price or percent.
    const auto sold = vItem();
    if (v && sold && sold->mustBeNonPositive() && !v->isNegative() && !v->isZero()) return v->negated();
    return v;
}

// Does nothing without a configured tax scheme. The change type tells the scheme which figure was
// edited, and the line is passed without an index.
void ZKPTransactionLineItem::calculate(ZKPLineChangeType changeType) {
    if (const auto scheme = ZKPTaxSchemeProtocol::configured())
        scheme->calculateForLineItem(*this, changeType, transaction(), ZKPTaxSchemeProtocol::kNoLineIndex);
}

// Whether this is an edit is noted before the value is moved away. Clearing the quantity is not an
// edit: it is stored and nothing is calculated. A missing unit price becomes 0 so that the
// calculation finds both factors.
void ZKPTransactionLineItem::setQuantity(OptionalDecimal v) {
    const bool edit = isEditing() && v.has_value();
    ZKPTransactionLineItemBase::setQuantity(std::move(v));
    if (!edit) return;
    if (!unitPrice()) ZKPTransactionLineItemBase::setUnitPrice(base::Decimal());
    calculate(ZKPLineChangeQuantity);
}

void ZKPTransactionLineItem::setUnitPrice(OptionalDecimal v) {
    const bool edit = isEditing() && v.has_value();
    auto price = signRuled(std::move(v));
    const auto discountItem = isDiscountLine() ? vItem() : nullptr;
    // On a discount line the price goes to the item and the line's own copy is cleared, so that
    // there is one place to read it from.
    if (discountItem) {
        discountItem->setUnitPrice(std::move(price));
        ZKPTransactionLineItemBase::setUnitPrice(std::nullopt);
    } else {
        ZKPTransactionLineItemBase::setUnitPrice(std::move(price));
    }
    if (!edit) return;
    if (!quantity()) ZKPTransactionLineItemBase::setQuantity(base::Decimal::fromInt64(1));
    // A price and a percent exclude each other: entering one clears the other, wherever the line
    // keeps it. Outside editing both are stored as given, which lets a copy take over the two
    // values as they stand.
    if (discountItem)
        discountItem->setRatePercent(std::nullopt);
    else
        ZKPTransactionLineItemBase::setRatePercent(std::nullopt);
    calculate(ZKPLineChangeRate);
}

// The sign rule applies here too, but the gross rate is kept on the line even for a discount. The
// net unit price and the percent are not touched by this setter itself.
void ZKPTransactionLineItem::setGrossRate(OptionalDecimal v) {
    const bool edit = isEditing() && v.has_value();
    ZKPTransactionLineItemBase::setGrossRate(signRuled(std::move(v)));
    if (!edit) return;
    if (!quantity()) ZKPTransactionLineItemBase::setQuantity(base::Decimal::fromInt64(1));
    calculate(ZKPLineChangeRate);
}

void ZKPTransactionLineItem::setRatePercent(OptionalDecimal v) {
    const bool edit = isEditing() && v.has_value();
    auto percent = signRuled(std::move(v));
    const auto discountItem = isDiscountLine() ? vItem() : nullptr;
    if (discountItem) {
        discountItem->setRatePercent(std::move(percent));
        ZKPTransactionLineItemBase::setRatePercent(std::nullopt);
    } else {
        ZKPTransactionLineItemBase::setRatePercent(std::move(percent));
    }
    if (!edit) return;
    // A percent applies once, so the quantity is forced to 1 and the fixed price is cleared.
    // Unlike the price setters, this one does not call calculate.
    ZKPTransactionLineItemBase::setQuantity(base::Decimal::fromInt64(1));
    if (discountItem)
        discountItem->setUnitPrice(std::nullopt);
    else
        ZKPTransactionLineItemBase::setUnitPrice(std::nullopt);
}

// Works backwards from the amount to the factor that has to give way. With quantity 3, an amount
// of 100 gives a unit price of 33.3333333, rounded to seven places. With quantity 0 and price 20,
// an amount of 50 gives a quantity of 2.5. With both 0 nothing can be divided, so the amount goes
// back to 0.
void ZKPTransactionLineItem::setAmount(OptionalDecimal v) {
    const bool edit = isEditing() && v.has_value();
    ZKPTransactionLineItemBase::setAmount(v);
    if (!edit) return;
    if (!quantity()) ZKPTransactionLineItemBase::setQuantity(base::Decimal::fromInt64(1));
    if (!unitPrice()) ZKPTransactionLineItemBase::setUnitPrice(base::Decimal());
    const base::Decimal count = quantity().value_or(base::Decimal());
    const base::Decimal price = unitPrice().value_or(base::Decimal());
    if (count.isZero() && price.isZero())
        ZKPTransactionLineItemBase::setAmount(base::Decimal());
    else if (count.isZero())
        // Rounded like the price derived the other way, so that a stored quantity stays short.
        ZKPTransactionLineItemBase::setQuantity(v->dividing(price, &ZKPTransaction::rateRoundingHandler()));
    else
        ZKPTransactionLineItemBase::setUnitPrice(v->dividing(count, &ZKPTransaction::rateRoundingHandler()));
    calculate(ZKPLineChangeAmount);
}

// The counterpart of setAmount on the gross side, using the gross rate in place of the unit price:
// a gross amount of 110 with quantity 4 gives a gross rate of 27.5. The zero tests keep a division
// by zero from happening here as well.
void ZKPTransactionLineItem::setGrossAmount(OptionalDecimal v) {
    const bool edit = isEditing() && v.has_value();
    ZKPTransactionLineItemBase::setGrossAmount(v);
    if (!edit) return;
    if (!quantity()) ZKPTransactionLineItemBase::setQuantity(base::Decimal::fromInt64(1));
    if (!grossRate()) ZKPTransactionLineItemBase::setGrossRate(base::Decimal());
    const base::Decimal count = quantity().value_or(base::Decimal());
    const base::Decimal rate = grossRate().value_or(base::Decimal());
    if (count.isZero() && rate.isZero())
        ZKPTransactionLineItemBase::setGrossAmount(base::Decimal());
    else if (count.isZero())
        ZKPTransactionLineItemBase::setQuantity(v->dividing(rate, &ZKPTransaction::rateRoundingHandler()));
    else
        ZKPTransactionLineItemBase::setGrossRate(v->dividing(count, &ZKPTransaction::rateRoundingHandler()));
    calculate(ZKPLineChangeAmount);
}

void ZKPTransactionLineItem::setSalesTaxCode(std::shared_ptr<ZKPSalesTaxCode> v) {
    // Read before the code is moved into the base class, since the pointer is empty afterwards.
    const bool taxable = v && v->isTaxable();
    ZKPTransactionLineItemBase::setSalesTaxCode(std::move(v));
    if (!isEditing()) return;
    // Goes to the base class on purpose: this class's setIsTaxable would choose a code of its own
    // and replace the one just stored.
    ZKPTransactionLineItemBase::setIsTaxable(taxable);
    calculate(ZKPLineChangeTaxCode);
}

void ZKPTransactionLineItem::setIsTaxable(bool v) {
    const bool enabled = checkIsSalesTaxEnabled();
    // Outside editing the call has no effect at all, not even on the stored flag; the line's
    // taxable state then follows from its code.
    if (!isEditing()) return;
    // With sales tax off the code is removed whichever value was asked for, and no calculation
    // follows.
    if (!enabled) {
        ZKPTransactionLineItemBase::setSalesTaxCode(nullptr);
        return;
    }
    std::shared_ptr<ZKPSalesTaxCode> code;
    if (configuredSwitch(ZKP_HAS_TAX_CODES_ON_LINE_ITEMS_KEY)) {
        code = getDefaultTaxCode(v);
    } else if (const auto provider = ZKPFinancialDataProvider::sharedInstance()) {
        code = v ? provider->getPsuedoTaxableCode() : provider->getPsuedoNonTaxableCode();
    }
    ZKPTransactionLineItemBase::setSalesTaxCode(std::move(code));
    calculate(ZKPLineChangeTaxCode);
}

// ---- Tax code choice

std::shared_ptr<ZKPSalesTaxCode> ZKPTransactionLineItem::getDefaultTaxCode(bool taxable) const {
    const auto provider = ZKPFinancialDataProvider::sharedInstance();
    return provider ? provider->getDefaultTaxCode(taxable) : nullptr;
}

// No provider counts as sales tax being off, so the choices below and the missing-code check in
// validate treat both cases alike.
bool ZKPTransactionLineItem::checkIsSalesTaxEnabled() const {
    const auto provider = ZKPFinancialDataProvider::sharedInstance();
    return provider && provider->isSalesTaxEnabled();
}

// Chooses the code again from the line's item and customer. Lines not being edited and comments
// keep both their code and the changed flag.
void ZKPTransactionLineItem::adjustSalesTaxCode() {
    if (!isEditing() || isComment()) return;
    taxableStatusChanged_ = false;
    const auto previous = salesTaxCode();
    const auto sold = vItem();
    // Out of scope lines get no code, with the exception of a shipping charge.
    const bool applies =
        amountTaxInclusionType() != kAmountTaxOutOfScope || (sold && sold->isShippingCharge());
    std::shared_ptr<ZKPSalesTaxCode> code;
    // The first match wins. Tax being off, unless the configuration still allows tax then, and a
    // non-taxable item both lead to the non-taxable default, even if the customer has a code.
    // After that the customer's code goes before the item's: with B on the customer and A on a
    // taxable item, the line gets B. With neither, the item's taxability picks the default, and a
    // line without an item gets the non-taxable one.
    if (applies) {
        const auto buyer = customer();
        if (!checkIsSalesTaxEnabled() && !configuredSwitch(ZKP_ALLOWS_TAX_WHEN_TAX_OFF_KEY))
            code = getDefaultTaxCode(false);
        else if (sold && !sold->isTaxable())
            code = getDefaultTaxCode(false);
        else if (buyer && buyer->salesTaxCode())
            code = buyer->salesTaxCode();
        else if (sold && sold->salesTaxCode())
            code = sold->salesTaxCode();
        else
            code = getDefaultTaxCode(sold && sold->isTaxable());
    }
    setSalesTaxCode(code);
    // The flag stays false when both codes exist and share an external id, so two objects for the
    // same code are no change.
    if (!(previous && code && previous->externalId() == code->externalId())) taxableStatusChanged_ = true;
}

// ---- Validation

ZKPValidationResult ZKPTransactionLineItem::validate() const {
    const auto& text = descriptionText();
    if (text && base::utf16Length(*text) > kMaximumDescriptionLength)
        return zkpValidationFailure(kErrorDescriptionTooLong);
    const auto sold = vItem();
    const auto ownItem = item();
    // Discounts and payments are the lines that may carry a negative price. The discount is looked
    // for in the virtual item and the payment in the line's own item.
    if ((isBelowZero(unitPrice()) || isBelowZero(grossRate())) && !(sold && sold->isDiscount()) &&
        !(ownItem && ownItem->isPayment()))
        return zkpValidationFailure(kErrorNegativePrice);
    if (exceeds(quantity(), maximumQuantity())) return zkpValidationFailure(kErrorQuantityTooLarge);
    // The percent limit counts on percent lines alone and reports the same code as a price that is
    // too large.
    if (exceeds(unitPrice(), maximumUnitPrice()) ||
        (isPercentLineItem() && exceeds(ratePercent(), maximumRatePercent())))
        return zkpValidationFailure(kErrorPriceTooLarge);
    // Uses the transaction's configured maximum, and without one any amount passes.
    if (exceeds(amount(), ZKPTransaction::maximumAmount())) return zkpValidationFailure(kErrorAmountTooLarge);
    const bool comment = isComment();
    if (comment && (!text || text->empty())) return zkpValidationFailure(kErrorEmptyComment);
    // Required under the global configuration alone, with sales tax on. Out of scope lines and
    // comments are exempt because they may go without a code.
    if (isGlobalConfiguration() && checkIsSalesTaxEnabled() && amountTaxInclusionType() != kAmountTaxOutOfScope &&
        !comment && !salesTaxCode())
        return zkpValidationFailure(kErrorNoTaxCode);
    return {};
}

// ---- Copying

std::shared_ptr<base::Object> ZKPTransactionLineItem::copy() const {
    auto made = makeInternal();
    copyLineValuesTo(*made);
    return made;
}

// Fills the target through its setters and expects one that is not being edited, since those
// setters would otherwise derive and calculate while the values are still arriving.
void ZKPTransactionLineItem::copyLineValuesTo(ZKPTransactionLineItem& into) const {
    auto* made = &into;
    made->setInternalId(internalId());
    made->setTxnId(txnId());
    made->setCategory(category() ? std::dynamic_pointer_cast<ZKPClass>(category()->copy()) : nullptr);
    made->setLineNumber(lineNumber());
    made->setServiceDate(serviceDate());
    auto sold = vItem();
    // A discount item holds the line's price and percent, so it is duplicated; sharing it would
    // let an edit of the copy change the original. Other items are shared.
    if (sold && sold->isDiscount()) sold = std::dynamic_pointer_cast<ZKPItem>(sold->copy());
    // Has to come before the prices, because the item decides where setUnitPrice and
    // setRatePercent store them and whether their sign is turned.
    made->setVItem(std::move(sold));
    made->setDescriptionText(descriptionText());
    // Takes the value the getter answers, so the implied 1 of a line without a quantity becomes a
    // stored 1 on the copy.
    made->setQuantity(quantity());
    made->setAmount(amount());
    made->setGrossAmount(grossAmount());
    made->setTaxAmount(taxAmount());
    made->setUnitPrice(unitPrice());
    made->setRatePercent(ratePercent());
    made->setGrossRate(grossRate());
    made->setSalesTaxCode(salesTaxCode());
    made->setIsTaxable(isTaxable());
    made->setIsGroupMember(isGroupMember());
    made->setNumGroupElements(numGroupElements());
    made->setCustomer(customer());
    // Handed over after the quantities, prices, amounts and tax code. Set earlier on a line being
    // edited, setAmount would derive a unit price and start a calculation on a half-filled copy.
    made->setEditing(isEditing());
    made->setOverrideItemAccount(overrideItemAccount());
    made->setDiscountedGrossAmount(discountedGrossAmount_);
    made->setDiscountedNetAmount(discountedNetAmount_);
    made->setAmountTaxInclusionType(amountTaxInclusionType());
    made->setTransaction(transaction());
    made->setTaxItemSummaries(taxItemSummaries());
    made->setTaxableStatusChanged(taxableStatusChanged_);
}

// ---- Archiving and descriptions

void ZKPTransactionLineItem::encodeWithCoder(base::Coder& coder) const {
    ZKPTransactionLineItemBase::encodeWithCoder(coder);
    coder.encodeObject(objectValue(customer()), "customer");
    coder.encodeObject(objectValue(transaction()), "transaction");
    coder.encodeBool(taxableStatusChanged_, "taxableStatusChanged");
    coder.encodeObject(zkpOptionalValue(discountAmount_), "discountAmount");
    coder.encodeObject(zkpOptionalValue(discountedNetAmount_), "discountedNetAmount");
    coder.encodeObject(zkpOptionalValue(discountedGrossAmount_), "discountedGrossAmount");
    // Written as an array in the order of the list; the reader below rebuilds the list in that
    // same order.
    base::Array summaries;
    for (const auto& summary : taxItemSummaries()) summaries.push_back(objectValue(summary));
    coder.encodeObject(base::Value(std::move(summaries)), "taxItemSummaries");
}

bool ZKPTransactionLineItem::initWithCoder(base::Coder& coder) {
    if (!ZKPTransactionLineItemBase::initWithCoder(coder)) return false;
    // Comes before the changed flag: on a line that is already being edited, setting the customer
    // may choose the tax code again and alter that flag, and the archived value then has the last
    // word.
    setCustomer(coder.decodeObjectOfClass<ZKPCustomer>("customer"));
    setTransaction(coder.decodeObjectOfClass<ZKPTransaction>("transaction"));
    setTaxableStatusChanged(coder.decodeBoolForKey("taxableStatusChanged"));
    setDiscountAmount(zkpDecodeDecimal(coder, "discountAmount"));
    setDiscountedNetAmount(zkpDecodeDecimal(coder, "discountedNetAmount"));
    setDiscountedGrossAmount(zkpDecodeDecimal(coder, "discountedGrossAmount"));
    std::vector<std::shared_ptr<ZKPTaxItemSummary>> summaries;
    const base::Value values = coder.decodeObjectOfClass(base::Class::kArray, "taxItemSummaries");
    // A missing list leaves the line without summaries, and entries of another class are skipped
    // without failing the read.
    if (const auto* list = values.asArray())
        for (const auto& entry : *list)
            if (auto summary = entry.asObjectOf<ZKPTaxItemSummary>()) summaries.push_back(std::move(summary));
    setTaxItemSummaries(std::move(summaries));
    // An error noted by the coder while any of these keys was read makes the whole line fail.
    return !coder.error();
}

// Serves both texts. The debug switch also selects the longer text of the customer and of the base
// class, while the line's own fields read the same in both.
std::string ZKPTransactionLineItem::describe(bool debug) const {
    return base::format(
        "#ZKPTransactionLineItem: [customer=%@; taxableStatusChanged=%@; discountAmount=%@; "
        "discountedNetAmount=%@; discountedGrossAmount=%@]:%@",
        objectText(customer(), debug), zkpYesNo(taxableStatusChanged_), zkpOptionalValue(discountAmount_),
        zkpOptionalValue(discountedNetAmount_), zkpOptionalValue(discountedGrossAmount_),
        debug ? ZKPTransactionLineItemBase::debugDescription() : ZKPTransactionLineItemBase::description());
}

std::string ZKPTransactionLineItem::description() const { return describe(false); }

std::string ZKPTransactionLineItem::debugDescription() const { return describe(true); }
