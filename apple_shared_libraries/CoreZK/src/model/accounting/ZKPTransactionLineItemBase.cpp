/*
 * Turns a transaction line into its outside forms and back: named runtime properties, XML
 * attributes, the V3 body, the v2 record, an archive and log text. These writers read most values
 * through overridable getters, so what a derived line computes is what goes out, and the reading
 * paths go through the matching setters. A line sells an item or carries a discount, and vItem()
 * joins the two for code that does not care which. The V3 writer also depends on a few
 * configuration switches, which a V3BodyScope can read once and share with the bodies written on
 * the same thread while it lives.
 */
#include "model/accounting/ZKPTransactionLineItemBase.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfiguration.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "dto/ZKPNvsId.h"
#include "dto/ZKPNvsTxnLineItem.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "framework_extensions/DecimalNumber+STWExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCodingValues.h"
#include "model/accounting/ZKPEnablingInformant.h"
#include "model/accounting/ZKPV3Constants.h"
#include "model/accounting/ZKPV3TransactionConstants.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

using Line = ZKPTransactionLineItemBase;

// Properties given as a getter and setter pair go through the line's methods, so overrides in
// derived lines such as ZKPTransactionLineItem apply; those given as a member, such as txnId_,
// reach the stored field directly. Moving a property from one form to the other therefore changes
// whether an edit by name triggers the setter's side effects.
const base::Class& ZKPTransactionLineItemBase::runtimeClass =
    base::ClassBuilder<Line>::lazy("ZKPTransactionLineItemBase", [](base::ClassBuilder<Line>& c) {
        c.property("internalId", &Line::internalId_)
            .property("txnId", &Line::txnId_)
            .property("lineNumber", &Line::lineNumber_)
            .property("referenceNumber", &Line::referenceNumber_)
            .property("serviceDate", &Line::serviceDate_)
            .property("category", &Line::category_)
            .property("item", &Line::item, &Line::setItem)
            .property(
                "discount", "T@\"ZKPDiscount\",&,N,V_discount",
                [](const Line& line) {
                    // The cast to the common base lets the value hold the discount as a plain
                    // object.
                    return base::Value(std::static_pointer_cast<base::Object>(line.discount()));
                },
                [](Line& line, const base::Value& v) {
                    // Null is a valid value here: it clears the discount and reports success,
                    // unlike a value of a wrong type.
                    if (v.isNull()) {
                        line.setDiscount(nullptr);
                        return true;
                    }
                    // Although the type string names ZKPDiscount, a ZKPItem is accepted, matching
                    // the parameter of setDiscount.
                    auto discount = v.asObjectOf<ZKPItem>();
                    // Refusing before the setter runs leaves the line's present discount
                    // untouched.
                    if (!discount) return false;
                    line.setDiscount(std::move(discount));
                    return true;
                })
            .property("vItem", &Line::vItem, &Line::setVItem)
            .property("descriptionText", &Line::descriptionText_)
            .property("quantity", &Line::quantity, &Line::setQuantity)
            .property("userAmount", &Line::userAmount, &Line::setUserAmount)
            .property("amount", &Line::amount, &Line::setAmount)
            .property("rawAmount", &Line::rawAmount, &Line::setRawAmount)
            .property("grossAmount", &Line::grossAmount, &Line::setGrossAmount)
            .property("rawGrossAmount", &Line::rawGrossAmount, &Line::setRawGrossAmount)
            .property("taxAmount", &Line::taxAmount_)
            .property("userRate", &Line::userRate, &Line::setUserRate)
            .property("unitPrice", &Line::unitPrice, &Line::setUnitPrice)
            .property("rawUnitPrice", &Line::rawUnitPrice, &Line::setRawUnitPrice)
            .property("ratePercent", &Line::ratePercent, &Line::setRatePercent)
            .property("grossRate", &Line::grossRate, &Line::setGrossRate)
            .property("rawGrossRate", &Line::rawGrossRate, &Line::setRawGrossRate)
            .property("salesTaxCode", &Line::salesTaxCode, &Line::setSalesTaxCode)
            .property("rawSalesTaxCode", &Line::rawSalesTaxCode, &Line::setRawSalesTaxCode)
            .property("isTaxable", &Line::isTaxable, &Line::setIsTaxable)
            .property("isTaxApplicable", &Line::isTaxApplicable)
            .property("isGroupMember", &Line::isGroupMember_)
            .property("isGroupHeader", &Line::isGroupHeader)
            .property("numGroupElements", &Line::numGroupElements_)
            .property("editing", &Line::isEditing, &Line::setEditing)
            .getter("isEditing")
            .property("amountTaxInclusionType", &Line::amountTaxInclusionType,
                      &Line::setAmountTaxInclusionType)
            .property("rawAmountTaxInclusionType", &Line::rawAmountTaxInclusionType,
                      &Line::setRawAmountTaxInclusionType)
            .property("linkedTransactionId", &Line::linkedTransactionId_)
            .property("linkedTransactionLineId", &Line::linkedTransactionLineId_)
            .property("linkedTransactionType", &Line::linkedTransactionType_)
            .property("taxItemSummaries", &Line::taxItemSummaries_)
            .property("overrideItemAccount", &Line::overrideItemAccount_)
            .property("nvsLineItem", &Line::nvsLineItem)
            .property("sUnitPrice", &Line::sUnitPrice, &Line::setSUnitPrice)
            .property("sRatePercent", &Line::sRatePercent, &Line::setSRatePercent)
            .protocol("Coding");
    });

namespace {

// The constant exists for the side effect of its initialiser, which registers the mapping during
// static initialisation; nothing reads it, hence the maybe_unused mark.
[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPTransactionLineItemBase", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           // Where two names are given, the first is the XML name and the second
                           // the property. The properties used in this mapping are all registered
                           // in runtimeClass above, so a rename there has to be repeated here.
                           node.addAttribute("id", "internalId");
                           node.addAttributes({"descriptionText", "quantity", "amount", "isGroupMember"});
                           // Price and percent go through the "s" properties, which give nothing
                           // and store nothing on a discount line. There ZKPTransactionLineItem
                           // answers with the discount item's own values, which would otherwise be
                           // written as if they belonged to the line.
                           node.addAttribute("unitPrice", "sUnitPrice");
                           node.addAttribute("ratePercent", "sRatePercent");
                           node.addAttribute("taxable", "isTaxable");
                           node.addChildElement("item");
                           node.addChildElement("discount");
                           node.addChildElement("salesTaxCode");
                           node.addChildElement("overrideItemAccount");
                       }});

// Asks the configuration on each call and caches nothing, so the limits below follow a changed
// configuration at once.
std::optional<base::Decimal> configuredDecimal(std::string_view key) {
    return ZKPAppConfig::configuration()->decimalNumberForKey(key);
}

// A missing configuration path counts as not global.
bool isGlobalConfiguration() {
    const auto path = ZKPAppConfig::sharedInstance()->configurationPath();
    return path && path->isGlobal();
}

template <class T>
base::Value objectValue(const std::shared_ptr<T>& object) {
    // A null pointer becomes an empty value rather than a value wrapped around a null object.
    return object ? base::Value(std::static_pointer_cast<base::Object>(object)) : base::Value();
}

std::shared_ptr<ZKPNvsId> nvsId(const std::optional<std::string>& id) {
    // An id object is made even when there is no id text, so the v2 record is handed an object in
    // both cases.
    return std::make_shared<ZKPNvsId>(id ? std::optional<std::string_view>(*id) : std::nullopt);
}

template <class T>
std::string objectText(const std::shared_ptr<T>& object, bool debug) {
    // Null objects print as this text, so the describe() methods can pass optional references
    // without testing them.
    if (!object) return "(null)";
    return debug ? object->debugDescription() : object->description();
}

}  // namespace

// ---- Configured limits

std::optional<base::Decimal> ZKPTransactionLineItemBase::maximumQuantity() { return configuredDecimal("maximumQuantity"); }
std::optional<base::Decimal> ZKPTransactionLineItemBase::maximumUnitPrice() {
    return configuredDecimal("maximumUnitPrice");
}
std::optional<base::Decimal> ZKPTransactionLineItemBase::maximumRatePercent() {
    return configuredDecimal("maximumRatePercent");
}
std::optional<base::Decimal> ZKPTransactionLineItemBase::minimumRatePercent() {
    return configuredDecimal("minimumRatePercent");
}

// ---- Derived

std::shared_ptr<ZKPItem> ZKPTransactionLineItemBase::vItem() const {
    // The sold item wins if both slots are filled; the discount is only asked when there is no
    // item.
    if (auto sold = item()) return sold;
    return discount();
}

// Puts the value into the slot that fits its kind and empties the other, so that one of the two at
// most is filled. The old slot is cleared first, so the line never holds both in between. Null
// takes the second branch and clears both. In ZKPTransactionLineItem each of the two setters also
// adjusts the tax code, so one call here may do that twice.
void ZKPTransactionLineItemBase::setVItem(std::shared_ptr<ZKPItem> v) {
    if (v && v->isDiscount()) {
        setItem(nullptr);
        setDiscount(std::move(v));
    } else {
        setDiscount(nullptr);
        setItem(std::move(v));
    }
}

bool ZKPTransactionLineItemBase::isDiscountLine() const {
    // Going through vItem() means the kind of the object decides, not the slot it sits in: a
    // discount stored as the item counts too.
    const auto sold = vItem();
    return sold && sold->isDiscount();
}

bool ZKPTransactionLineItemBase::isTaxApplicable() const {
    // Asks for the presence of a code, not for its taxable flag: a line with a non-taxable code is
    // still applicable unless its mode is out of scope.
    return salesTaxCode() != nullptr && amountTaxInclusionType() != kAmountTaxOutOfScope;
}

bool ZKPTransactionLineItemBase::isGroupHeader() const {
    const auto sold = item();
    return sold && sold->type() == ZKP_ITEM_TYPE_GROUP;
}

// The price as the XML mapping sees it: none on a discount line, where unitPrice() may report the
// discount item's own price.
std::optional<base::Decimal> ZKPTransactionLineItemBase::sUnitPrice() const {
    return isDiscountLine() ? std::nullopt : unitPrice();
}

void ZKPTransactionLineItemBase::setSUnitPrice(OptionalDecimal v) {
    // On a discount line the value is dropped silently. Whether it is kept thus depends on the
    // item or discount already being set at the time of the call.
    if (!isDiscountLine()) setUnitPrice(std::move(v));
}

std::optional<base::Decimal> ZKPTransactionLineItemBase::sRatePercent() const {
    return isDiscountLine() ? std::nullopt : ratePercent();
}

void ZKPTransactionLineItemBase::setSRatePercent(OptionalDecimal v) {
    if (!isDiscountLine()) setRatePercent(std::move(v));
}

// A stored or derived unit price comes first; without one the amount is shared over the quantity.
// With amount 30 and quantity 4 the result is 7.5. With a quantity of zero or none there is no
// division and the whole amount, 30, is returned; without an amount the result is a default
// Decimal.
base::Decimal ZKPTransactionLineItemBase::priceEach() const {
    if (const auto price = unitPrice()) return *price;
    const auto total = amount();
    const auto count = quantity();
    if (count && !count->isZero()) return total ? *total / *count : base::Decimal();
    return total.value_or(base::Decimal());
}

// ---- V3 body

namespace {

// Points at the settings of the innermost living V3BodyScope on this thread, or is null outside
// one. Being per thread, a scope opened on one thread has no effect on bodies written on another.
thread_local const ZKPTransactionLineItemBase::V3BodySettings* tScopedSettings = nullptr;

// The dictionary under the key, made when missing; null when the key holds something else.
base::Dictionary* memberDictionary(base::Dictionary& dictionary, std::string_view key) {
    base::Value* member = zkp_getSubObjHash(dictionary, key);
    // A member of another kind yields null, and the callers then skip their writes, leaving that
    // member as it was.
    return member ? member->asDictionary() : nullptr;
}

// Writes the member, or without a value removes it.
void putMember(base::Dictionary& dictionary, std::string_view key, std::optional<base::Value> value) {
    if (value)
        dictionary.set(std::string(key), std::move(*value));
    else
        (void)dictionary.remove(key);
}

// Writes "value" into the reference under the key (made when missing, empty without a value).
void putReference(base::Dictionary& detail, std::string_view key, std::optional<base::Value> value) {
    if (base::Dictionary* reference = memberDictionary(detail, key)) putMember(*reference, "value", std::move(value));
}

}  // namespace

ZKPTransactionLineItemBase::V3BodySettings ZKPTransactionLineItemBase::V3BodySettings::read() {
    V3BodySettings settings;
    settings.global = isGlobalConfiguration();
    // The enabling informant is asked only under a global configuration, as toV3Map writes the
    // gross members only there.
    if (settings.global) {
        const auto informant = ZKPEnablingInformant::configured();
        settings.grossRateEnabled = informant->isGrossRateEnabled();
        settings.grossAmountEnabled = informant->isGrossAmountEnabled();
    }
    settings.usTaxModel2012 = ZKPAppConfig::configuration()->objectForKey("zkwUSTaxModel2012").boolValue();
    return settings;
}

// Takes one snapshot of the settings, so writing many lines inside the scope does not read the
// configuration for each. Changes to the configuration are not seen until the scope ends. The
// former pointer is kept so that scopes can nest.
ZKPTransactionLineItemBase::V3BodyScope::V3BodyScope()
    : settings_(V3BodySettings::read()), previous_(tScopedSettings) {
    tScopedSettings = &settings_;
}

// Puts the outer scope's settings back, or null. Scopes must end in reverse order on the thread
// that opened them, since the pointer refers to a member of the scope object itself.
ZKPTransactionLineItemBase::V3BodyScope::~V3BodyScope() { tScopedSettings = previous_; }

// Adds this line's members to a body that may already hold some. A line with an item gets a sales
// detail, any other line a description detail; the branch also chooses the amount, the detail type
// and the key for the service date, which the common part at the end then writes.
void ZKPTransactionLineItemBase::toV3Map(base::Dictionary& body) const {
    V3BodySettings unscoped;
    // Outside a scope the settings are read for this one call, so a single line can be written
    // without setting anything up.
    if (!tScopedSettings) unscoped = V3BodySettings::read();
    const V3BodySettings& settings = tScopedSettings ? *tScopedSettings : unscoped;

    std::optional<base::Value> lineAmount;
    std::string_view detailType;
    std::string_view serviceDateKey;
    if (const auto sold = item()) {
        // The detail's members are written in place, in the order of their dotted paths.
        if (base::Dictionary* detail = memberDictionary(body, ZKP_V3_SALES_ITEM_LINE_DETAIL)) {
            // The detail pointer leads into body, so body itself is not changed until the detail's
            // writes are finished.
            putReference(*detail, "ItemRef", zkpBodyValue(sold->internalId()));
            // Uses the stored field, not quantity(): a line with no stored quantity gets no Qty,
            // although ZKPTransactionLineItem::quantity() would report 1 for it.
            putMember(*detail, "Qty", zkpBodyValue(quantity_));
            putMember(*detail, "UnitPrice", zkpBodyValue(unitPrice()));
            if (settings.grossRateEnabled && settings.global)
                putMember(*detail, "GrossRate", zkpBodyValue(grossRate()));
            // Under this switch the reference only says taxable or not, through one of two fixed
            // ids, and the line's real code is not sent. Otherwise the real code's id is written,
            // and a line without a code gets an empty reference.
            if (settings.usTaxModel2012) {
                putReference(*detail, "TaxCodeRef",
                             base::Value(isTaxable() ? ZKP_V3_PSUEDO_TAXABLE_CODE_ID : ZKP_V3_PSUEDO_NON_TAXABLE_CODE_ID));
            } else {
                const auto code = salesTaxCode();
                putReference(*detail, "TaxCodeRef", code ? zkpBodyValue(code->internalId()) : std::nullopt);
            }
            if (settings.grossAmountEnabled && settings.global)
                putMember(*detail, "TaxInclusiveAmt", zkpBodyValue(grossAmount()));
        }
        lineAmount = zkpBodyValue(amount());
        detailType = ZKP_V3_SALES_ITEM_LINE_DETAIL;
        serviceDateKey = ZKP_V3_SALES_ITEM_LINE_DETAIL_SERVICE_DATE;
    } else {
        // Under a global configuration a line without an item still carries its tax code; if the
        // code or its id is missing, an empty detail is written instead. Elsewhere no detail is
        // made at this point.
        if (settings.global) {
            const auto code = salesTaxCode();
            if (code && code->internalId())
                setJSONValue(body, base::Value(*code->internalId()), ZKP_V3_DESCRIPTION_LINE_DETAIL_TAX_CODE_REF);
            else
                setJSONValue(body, base::Value(base::Dictionary()), ZKP_V3_DESCRIPTION_LINE_DETAIL);
        }
        // The line's own amount is not used here; a default Decimal goes out in its place.
        lineAmount = base::Value(base::Decimal());
        detailType = ZKP_V3_DESCRIPTION_ONLY_LINE;
        serviceDateKey = ZKP_V3_DESCRIPTION_LINE_DETAIL_SERVICE_DATE;
    }

    // Members without a value are left out.
    if (lineAmount) body.set(std::string(ZKP_V3_AMOUNT), std::move(*lineAmount));
    if (internalId_) body.set(std::string(ZKP_V3_ID), base::Value(*internalId_));
    if (lineNumber_) body.set(std::string(ZKP_V3_LINE_NUMBER), base::Value(*lineNumber_));
    // The date goes out as a day string, under the key that the branch above picked for its kind
    // of detail.
    if (serviceDate_) setJSONValue(body, base::Value(v3DataServicesDayString(*serviceDate_)), serviceDateKey);
    // Without a class key the members end here.
    const auto classKey = categoryClassRef();
    if (!classKey) return;
    // A category without an id is skipped, since the class reference consists of nothing but the
    // id.
    if (category_ && category_->internalId()) setJSONValue(body, base::Value(*category_->internalId()), *classKey);
    if (descriptionText_) body.set(std::string(ZKP_V3_DESCRIPTION_TEXT), base::Value(*descriptionText_));
    body.set(std::string(ZKP_V3_DETAIL_TYPE), base::Value(detailType));
}

base::Dictionary ZKPTransactionLineItemBase::toV3Dictionary() const {
    base::Dictionary body;
    body.reserve(6);  // the members of a line body
    toV3Map(body);
    return body;
}

// ---- v2 record

void ZKPTransactionLineItemBase::toNvsV2Dto(ZKPNvsTxnLineItem& record) const {
    record.setDescriptionText(descriptionText_);
    record.setIsGroupMember(isGroupMember_);
    record.setAmount(amount());
    record.setIsTaxable(isTaxable());
    if (const auto sold = vItem()) {
        if (sold->isDiscount()) {
            record.setDiscountId(nvsId(sold->internalId()));
            record.setDiscountName(sold->name());
            if (isPercentLineItem()) {
                // The record takes a discount as a magnitude: a percent of -10 is written as 10.
                // Reading through the optional requires that isPercentLineItem() holds only when
                // ratePercent() has a value.
                record.setDiscountRatePercent(abs(*ratePercent()));
            } else if (const auto rate = userRate()) {
                // userRate() follows the tax mode: in ZKPTransactionLineItem it is the gross rate
                // when amounts include tax and the unit price otherwise. The sign is dropped as
                // for the percent, and without a rate neither discount figure is set.
                record.setDiscountAmount(abs(*rate));
            }
        } else {
            record.setItemId(nvsId(sold->internalId()));
            record.setItemName(sold->name());
            record.setItemType(sold->type());
            record.setQuantity(quantity());
            // The record gets either the percent or the unit price, never both from here.
            if (isPercentLineItem())
                record.setRatePercent(ratePercent());
            else
                record.setUnitPrice(unitPrice());
        }
    }
    // Without a code both tax code members of the record are left as they were.
    if (const auto code = salesTaxCode()) {
        record.setSalesTaxCodeId(nvsId(code->internalId()));
        record.setSalesTaxCodeName(code->name());
    }
}

std::shared_ptr<ZKPNvsTxnLineItem> ZKPTransactionLineItemBase::nvsLineItem() const {
    auto record = std::make_shared<ZKPNvsTxnLineItem>();
    toNvsV2Dto(*record);
    return record;
}

// ---- Archiving and descriptions

void ZKPTransactionLineItemBase::encodeWithCoder(base::Coder& coder) const {
    // Most values are archived as the getters report them, so a derived value, such as a default
    // quantity, becomes a stored one after decoding. The keys must stay equal to those in
    // initWithCoder.
    coder.encodeObject(zkpOptionalValue(internalId_), "internalId");
    coder.encodeObject(zkpOptionalValue(txnId_), "txnId");
    coder.encodeObject(zkpOptionalValue(lineNumber_), "lineNumber");
    coder.encodeObject(zkpOptionalValue(serviceDate_), "serviceDate");
    coder.encodeObject(objectValue(category_), "category");
    coder.encodeObject(objectValue(item()), "item");
    coder.encodeObject(objectValue(discount()), "discount");
    coder.encodeObject(zkpOptionalValue(descriptionText_), "descriptionText");
    coder.encodeObject(zkpOptionalValue(quantity()), "quantity");
    coder.encodeObject(zkpOptionalValue(userAmount()), "userAmount");
    coder.encodeObject(zkpOptionalValue(amount()), "amount");
    coder.encodeObject(zkpOptionalValue(grossAmount()), "grossAmount");
    coder.encodeObject(zkpOptionalValue(taxAmount_), "taxAmount");
    coder.encodeObject(zkpOptionalValue(userRate()), "userRate");
    coder.encodeObject(zkpOptionalValue(unitPrice()), "unitPrice");
    coder.encodeObject(zkpOptionalValue(ratePercent()), "ratePercent");
    coder.encodeObject(zkpOptionalValue(grossRate()), "grossRate");
    coder.encodeObject(objectValue(salesTaxCode()), "salesTaxCode");
    coder.encodeBool(isTaxable(), "isTaxable");
    coder.encodeBool(isGroupMember_, "isGroupMember");
    coder.encodeInt64(numGroupElements_, "numGroupElements");
    coder.encodeBool(editing_, "isEditing");
    coder.encodeInt32(static_cast<std::int32_t>(amountTaxInclusionType()), "amountTaxInclusionType");
    coder.encodeObject(zkpOptionalValue(linkedTransactionId_), "linkedTransactionId");
    coder.encodeObject(zkpOptionalValue(linkedTransactionLineId_), "linkedTransactionLineId");
    coder.encodeObject(zkpOptionalValue(linkedTransactionType_), "linkedTransactionType");
    coder.encodeObject(objectValue(overrideItemAccount_), "overrideItemAccount");
}

// Restores the line through its setters, so the order of the calls matters: values that are
// derived from others or would trigger recalculation are placed accordingly. The fields are filled
// even when the result is false.
bool ZKPTransactionLineItemBase::initWithCoder(base::Coder& coder) {
    setInternalId(zkpDecodeText(coder, "internalId"));
    setTxnId(zkpDecodeText(coder, "txnId"));
    const base::Value number = coder.decodeObjectForKey("lineNumber");
    // Anything that is not a number, including a missing entry, leaves the line without a line
    // number.
    setLineNumber(number.isNumber() ? std::optional<std::int64_t>(number.integerValue()) : std::nullopt);
    setServiceDate(zkpDecodeDate(coder, "serviceDate"));
    setCategory(coder.decodeObjectOfClass<ZKPClass>("category"));
    setItem(coder.decodeObjectOfClass<ZKPItem>("item"));
    setDiscount(coder.decodeObjectOfClass<ZKPItem>("discount"));
    setDescriptionText(zkpDecodeText(coder, "descriptionText"));
    setQuantity(zkpDecodeDecimal(coder, "quantity"));
    // In ZKPTransactionLineItem this setter stores into the amount or the gross amount, depending
    // on the tax mode, which is restored only further down. The next two calls overwrite both with
    // their archived values, so it must stay ahead of them.
    setUserAmount(zkpDecodeDecimal(coder, "userAmount"));
    setAmount(zkpDecodeDecimal(coder, "amount"));
    setGrossAmount(zkpDecodeDecimal(coder, "grossAmount"));
    setTaxAmount(zkpDecodeDecimal(coder, "taxAmount"));
    // The same holds for the rate: it lands in the unit price or the gross rate, and both are set
    // from the archive afterwards.
    setUserRate(zkpDecodeDecimal(coder, "userRate"));
    setUnitPrice(zkpDecodeDecimal(coder, "unitPrice"));
    setRatePercent(zkpDecodeDecimal(coder, "ratePercent"));
    setGrossRate(zkpDecodeDecimal(coder, "grossRate"));
    setSalesTaxCode(coder.decodeObjectOfClass<ZKPSalesTaxCode>("salesTaxCode"));
    setIsTaxable(coder.decodeBoolForKey("isTaxable"));
    setIsGroupMember(coder.decodeBoolForKey("isGroupMember"));
    setNumGroupElements(coder.decodeInt64ForKey("numGroupElements"));
    // Restored after the quantities, rates, amounts and tax code, because the setters of
    // ZKPTransactionLineItem normalise and call the tax scheme while the line is editing. Set
    // earlier, it would let decoding recalculate the archived figures.
    setEditing(coder.decodeBoolForKey("isEditing"));
    setAmountTaxInclusionType(coder.decodeInt32ForKey("amountTaxInclusionType"));
    setLinkedTransactionId(zkpDecodeText(coder, "linkedTransactionId"));
    setLinkedTransactionLineId(zkpDecodeText(coder, "linkedTransactionLineId"));
    setLinkedTransactionType(zkpDecodeText(coder, "linkedTransactionType"));
    setOverrideItemAccount(coder.decodeObjectOfClass<ZKPOverrideItemAccount>("overrideItemAccount"));
    return !coder.error();
}

// Builds the text for both descriptions; the debug form also prints the tax item summaries and
// asks the nested objects for their debug text.
std::string ZKPTransactionLineItemBase::describe(bool debug) const {
    std::string summaries;
    if (debug) {
        summaries = "taxItemSummaries=(";
        for (std::size_t i = 0; i < taxItemSummaries_.size(); ++i) {
            // The separator precedes every entry but the first, so two summaries print as (a, b).
            summaries += i ? ", " : "";
            summaries += objectText(taxItemSummaries_[i], true);
        }
        summaries += "); ";
    }
    // The arguments fill the placeholders by position, so a new field must be added at the same
    // place in both. The summaries have no label in the format: their text brings its own name and
    // closing separator, and is empty in the plain form.
    return base::format(
        "#ZKPTransactionLineItemBase: [internalId=%@; txnId=%@; lineNumber=%@; referenceNumber=%@; item=%@; "
        "discount=%@; descriptionText=%@; quantity=%@; userAmount=%@; amount=%@; grossAmount=%@; taxAmount=%@; "
        "userRate=%@; unitPrice=%@; ratePercent=%@; salesTaxCode=%@; %@isTaxable=%@; isGroupMember=%@; "
        "isGroupHeader=%@; numGroupElements=%@; overrideItemAccount=%@; category=%@]",
        internalId_, txnId_, zkpOptionalValue(lineNumber_), referenceNumber_, objectText(item(), debug),
        objectText(discount(), debug), descriptionText_, zkpOptionalValue(quantity()), zkpOptionalValue(userAmount()),
        zkpOptionalValue(amount()), zkpOptionalValue(grossAmount()), zkpOptionalValue(taxAmount_),
        zkpOptionalValue(userRate()), zkpOptionalValue(unitPrice()), zkpOptionalValue(ratePercent()),
        objectText(salesTaxCode(), debug), summaries, zkpYesNo(isTaxable()), zkpYesNo(isGroupMember_),
        zkpYesNo(isGroupHeader()), base::Value(numGroupElements_), objectText(overrideItemAccount_, debug),
        objectText(category_, debug));
}

std::string ZKPTransactionLineItemBase::description() const { return describe(false); }

std::string ZKPTransactionLineItemBase::debugDescription() const { return describe(true); }
