/*
 * Converts a sales transaction to its outside forms: an XML mapping, the V3 body, the v2 record
 * and the coder archive, which is also read back here. The V3 body and the archive begin with the
 * taxable transaction's share and add the sales fields. The v2 record is updated in place: its
 * header, addresses and matching lines are reused, and what the model no longer has is dropped
 * from the line lists. Archive keys are plain strings, so encodeWithCoder and initWithCoder have
 * to change together.
 */
#include <algorithm>

#include "base/Coder.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfiguration.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "dto/ZKPNvsTransaction.h"
#include "dto/ZKPNvsTxnAddress.h"
#include "dto/ZKPNvsTxnTemplate.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCodingValues.h"
#include "model/accounting/ZKPEmailAndPrintStatus.h"
#include "model/accounting/ZKPEnablingInformant.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPSalesTransaction.h"
#include "model/accounting/ZKPTransactionLineItem.h"
#include "model/accounting/ZKPV3TransactionConstants.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace {

// The registration is a side effect of initializing this constant, whose value is not read; hence
// maybe_unused.
[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPSalesTransaction", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           node.addAttribute("taxBeforeDiscount");
                           node.addAttribute("customerTaxable", "isTaxable");
                           node.addAttribute("billingAddressFromCustomer", "isCustomerBillingAddress");
                           node.addAttribute("shippingAddressFromCustomer", "isCustomerShippingAddress");
                           node.addAttribute("taxRate");
                           node.addChildElement("salesTax");
                           node.addChildElement("customer");
                           node.addChildElement("billingAddress", "customBillingAddress");
                           node.addChildElement("shippingAddress", "customShippingAddress");
                       }});

constexpr std::string_view kUSTaxModel2012Key = "zkwUSTaxModel2012";

bool isGlobalConfiguration() {
    const auto path = ZKPAppConfig::sharedInstance()->configurationPath();
    // A missing path counts as not global.
    return path && path->isGlobal();
}

template <class T>
base::Value objectValue(const std::shared_ptr<T>& object) {
    // A null pointer becomes an empty value, so the archive methods can pass optional objects
    // without testing them first.
    return object ? base::Value(std::static_pointer_cast<base::Object>(object)) : base::Value();
}

template <class T>
std::optional<base::Value> idOf(const std::shared_ptr<T>& entity) {
    return entity ? zkpBodyValue(entity->internalId()) : std::nullopt;
}

std::optional<base::Value> dayValue(const std::optional<base::Date>& day) {
    return day ? std::optional<base::Value>(v3DataServicesDayString(*day)) : std::nullopt;
}

std::shared_ptr<ZKPNvsId> nvsId(const std::optional<std::string>& id) {
    // The result is never null: an absent id gives an id object built without a value. In the
    // record header a null customer id therefore means no customer, while a customer without an
    // external id still gets an object.
    return std::make_shared<ZKPNvsId>(id ? std::optional<std::string_view>(*id) : std::nullopt);
}

// The address of the tag in the header: none without an address, else the existing one (or a new one with
// the tag) filled from it.
std::shared_ptr<ZKPNvsTxnAddress> headerAddress(const std::shared_ptr<ZKPAddress>& address,
                                                std::shared_ptr<ZKPNvsTxnAddress> existing, std::string_view tag) {
    if (!address) return nullptr;
    // Only a new address gets the tag; an existing one keeps the tag it came with.
    if (!existing) {
        existing = std::make_shared<ZKPNvsTxnAddress>();
        existing->setTag(std::string(tag));
    }
    address->toNvsV2Dto(*existing);
    return existing;
}

}  // namespace

// ---- V3 body

void ZKPSalesTransaction::toV3Map(base::Dictionary& body) const {
    ZKPTaxableTransaction::toV3Map(body);
    const auto& customer = privateCustomer_;
    std::optional<base::Value> balanceValue = zkpBodyValue(balance());
    // The tax order flag is the inverse of the model's: taxBeforeDiscount true goes out as false
    // under the "after discount" key. References to the customer and the payment method use
    // internal ids, unlike the v2 record, which identifies the customer by external id.
    setJSONKeyValuePairs(
        body, {{ZKP_V3_CUSTOMER_REF_VALUE, idOf(customer)},
               {ZKP_V3_APPLY_TAX_AFTER_DISCOUNT, base::Value(!taxBeforeDiscount())},
               {ZKP_V3_TRACKING_NUMBER, zkpBodyValue(trackingNumber_)},
               {ZKP_V3_PAYMENT_METHOD_REF_VALUE, idOf(paymentMethod_)},
               {ZKP_V3_PAYMENT_REF_NUM, zkpBodyValue(checkNumber_)},
               {ZKP_V3_SHIP_DATE, dayValue(shipDate_)},
               {ZKP_V3_SHIPPING_METHOD_REF_VALUE, zkpBodyValue(shippingMethodId_)},
               {ZKP_V3_TRANSACTION_EMAIL_ADDRESS, zkpBodyValue(transactionEmailAddress_)},
               // Any code but 1 and 2 is sent as "NotSet".
               {ZKP_V3_EMAIL_STATUS, base::Value(stringFromEmailStatus(emailStatus_))},
               {ZKP_V3_CUSTOM_FIELD_ARRAY, base::Value(getV3CustomFields())},
               {ZKP_V3_DUE_DATE, dayValue(dueDate())},
               {ZKP_V3_BALANCE, std::move(balanceValue)}});
}

base::Array ZKPSalesTransaction::getLineItemsV3Map() const {
    base::Array lines = ZKPTaxableTransaction::getLineItemsV3Map();
    // The model holds discount and shipping as amounts of the transaction, not as lines, so they
    // are added as extra lines here, after the base's own and in this order. Either is left out
    // when its method returns none.
    if (auto discountLine = getDiscountLineItemsV3Map()) lines.emplace_back(std::move(*discountLine));
    if (auto shipping = getShippingLineItemsV3Map()) lines.emplace_back(std::move(*shipping));
    return lines;
}

std::optional<base::Dictionary> ZKPSalesTransaction::getDiscountLineItemsV3Map() const {
    const base::Decimal stored = discount();
    // The amount decides, not the rate: a 10 percent rate that comes to a discount of 0 sends no
    // line.
    if (stored.isZero()) return std::nullopt;
    base::Dictionary line;
    // The sign flips between model and body: a stored -15 is sent as 15.
    setJSONValue(line, base::Value(stored.negated()), ZKP_V3_AMOUNT);
    setJSONValue(line, base::Value(std::string(ZKP_V3_DISCOUNT_LINE_DETAIL)), ZKP_V3_DETAIL_TYPE);
    // The decimal rate itself is compared: a single-precision reading would call a tiny rate 0.
    const auto& rate = discountRate();
    // Only a rate above 0 makes the line percent based. With a missing, zero or negative rate it
    // goes out as a fixed amount, and the percent key is not written.
    const bool percentBased = rate && !rate->isNegative() && !rate->isZero();
    setJSONValue(line, base::Value(percentBased), ZKP_V3_DISCOUNT_LINE_DETAIL_PERCENT_BASED);
    if (percentBased) setJSONValue(line, base::Value(*rate), ZKP_V3_DISCOUNT_LINE_DETAIL_PERCENT);
    return line;
}

std::optional<base::Dictionary> ZKPSalesTransaction::getShippingLineItemsV3Map() const {
    const base::Decimal amount = shippingAmount().value_or(base::Decimal());
    const auto code = shippingTaxCode();
    const auto codeId = code ? code->internalId() : std::nullopt;
    // A shipping amount of 0 still sends a line when the tax code has an internal id, so the
    // chosen code reaches the body. A code without an internal id counts as no code here.
    if (amount.isZero() && !codeId) return std::nullopt;
    base::Dictionary line;
    setJSONKeyValuePairs(line, {{ZKP_V3_AMOUNT, base::Value(amount)},
                                {ZKP_V3_DETAIL_TYPE, base::Value(std::string(ZKP_V3_SALES_ITEM_LINE_DETAIL))},
                                {ZKP_V3_SALES_ITEM_LINE_DETAIL_ITEMREF, base::Value(std::string(ZKP_V3_SHIPPING_ITEM_ID))},
                                {ZKP_V3_SALES_ITEM_LINE_DETAIL_TAX_CODE_REF, zkpBodyValue(codeId)}});
    // The tax-inclusive amount is an addition: the plain amount above is sent in either case. It
    // needs both the informant's gross amount setting and a global configuration, and a missing
    // informant counts as off.
    const auto informant = ZKPEnablingInformant::configured();
    if (informant && informant->isGrossAmountEnabled() && isGlobalConfiguration())
        setJSONValue(line, base::Value(shippingGrossAmount()), ZKP_V3_SALES_ITEM_LINE_DETAIL_TAX_INCLUSIVE_AMT);
    return line;
}

base::Array ZKPSalesTransaction::getV3CustomFields() const {
    base::Array fields;
    // Without custom fields the result is an empty array, not an absent value, so toV3Map passes
    // an array in both cases.
    if (!customFields_) return fields;
    fields.reserve(customFields_->size());
    for (const auto& field : *customFields_)
        if (field) fields.emplace_back(field->toJSON());
    return fields;
}

std::optional<base::Dictionary> ZKPSalesTransaction::getTaxDetailV3Map() const {
    const bool model2012 = ZKPAppConfig::configuration()->objectForKey(kUSTaxModel2012Key).boolValue();
    // The base's tax detail is preferred when there are summaries and the 2012 model is off. If
    // the base returns none, control falls through to the detail built below.
    if (!taxItemSummaries().empty() && !model2012) {
        if (auto layered = ZKPTaxableTransaction::getTaxDetailV3Map()) return layered;
    }
    base::Dictionary detail;
    setJSONKeyValuePairs(detail, {{ZKP_V3_TXN_TAX_CODE_REF_VALUE, idOf(salesTaxCode_)}});
    // The order of these cases matters. Without summaries the total is 0, even if custom tax
    // amounts are set; with summaries a typed tax wins over the tax code and is sent without tax
    // lines. Tax lines go out only for the one special external id. In the remaining case the
    // detail has just the tax code reference, with neither total nor lines.
    if (taxItemSummaries().empty()) {
        setJSONValue(detail, base::Value(base::Decimal()), ZKP_V3_TOTAL_TAX);
    } else if (hasCustomTaxAmounts()) {
        setJSONKeyValuePairs(detail, {{ZKP_V3_TOTAL_TAX, zkpBodyValue(taxAmount())}});
    } else if (salesTaxCode_ && salesTaxCode_->externalId() == std::string(ZKP_V3_PSUEDO_CUSTOM_SALES_TAX_CODE_ID)) {
        base::Array taxLines;
        taxLines.reserve(taxItemSummaries().size());
        for (const auto& [id, summary] : taxItemSummaries())
            if (summary) taxLines.emplace_back(summary->toV3Dictionary());
        // Total and lines come from the same summaries here, not from taxAmount(), which serves
        // the typed tax above.
        setJSONValue(detail, base::Value(calculateTotalTaxFromTaxItemSummaries()), ZKP_V3_TOTAL_TAX);
        setJSONValue(detail, base::Value(std::move(taxLines)), ZKP_V3_TAX_LINE);
    }
    return detail;
}

// ---- v2 record

void ZKPSalesTransaction::toNvsV2Dto(base::Object& dto) const {
    auto* record = dynamic_cast<ZKPNvsTransaction*>(&dto);
    // An object of another type is left untouched, and the caller gets no sign of it.
    if (!record) return;
    record->setInternalId(nvsId(internalId()));
    record->setSyncToken(syncToken());
    record->setExternalId(nvsId(externalId()));
    record->setTxnTemplate(getTemplate() ? getTemplate()->nvsTemplate() : nullptr);
    // Metadata already on the record is dropped, not carried over from the model.
    record->setMetaData(nullptr);
    // An existing header is kept because its addresses are reused further down; a new one is made
    // only so that the reference below has an object to bind to.
    if (!record->header()) record->setHeader(std::make_shared<ZKPNvsTxnHeader>());
    ZKPNvsTxnHeader& header = *record->header();
    header.setTxnDate(txnDate());
    header.setMsg(msg());
    // The service refuses an empty note.
    header.setNote(note() && !note()->empty() ? *note() : std::string(" "));
    header.setStatus(status());
    header.setCustomerId(privateCustomer_ ? nvsId(privateCustomer_->externalId()) : nullptr);
    header.setCustomerName(privateCustomer_ ? privateCustomer_->name() : std::nullopt);
    header.setSubTotal(subTotal());
    header.setTaxRate(taxRate_);
    header.setTaxAmount(taxAmount());
    header.setTotalAmount(totalAmount());
    header.setBillAddr(headerAddress(billingAddress(), header.billAddr(), "Billing"));
    header.setShipAddr(headerAddress(shippingAddress(), header.shipAddr(), "Shipping"));
    record->setLineItems(updateDtoLineItems(record->lineItems()));
    if (!salesTax_) {
        record->setTaxLines({});
        return;
    }
    const auto& sold = record->taxLines();
    std::shared_ptr<ZKPNvsTxnTaxLineItem> taxLine;
    // Reusing the record's line for the same tax keeps the fields that are not set here. A sales
    // tax without an external id matches nothing and gets a new line.
    const auto found = std::find_if(sold.begin(), sold.end(), [&](const auto& line) {
        return line && line->taxId() && salesTax_->externalId() && line->taxId()->zkpId() == *salesTax_->externalId();
    });
    // The pointer is copied out of the list before setTaxLines replaces that list below.
    if (found != sold.end()) taxLine = *found;
    if (!taxLine) taxLine = std::make_shared<ZKPNvsTxnTaxLineItem>();
    // The tax line and the header share this one id object, so changing it through one shows in
    // the other.
    const auto taxId = nvsId(salesTax_->externalId());
    taxLine->setTaxId(taxId);
    header.setTaxId(taxId);
    taxLine->setTaxName(salesTax_->name());
    header.setTaxName(salesTax_->name());
    taxLine->setAmount(taxAmount());
    // The record ends with exactly one tax line, which carries the whole tax; lines for other
    // taxes are dropped.
    record->setTaxLines(ZKPNvsTransaction::TaxLineList{std::move(taxLine)});
}

ZKPNvsTransaction::LineList ZKPSalesTransaction::updateDtoLineItems(const ZKPNvsTransaction::LineList& lines) const {
    ZKPNvsTransaction::LineList merged(lines);
    const LineList mine = sLineItems();
    // Entries before this index are finished and no longer searched or removed. It is an index,
    // not an iterator, because the inserts and erases below invalidate iterators.
    std::size_t position = 0;
    const auto sameId = [](const std::shared_ptr<ZKPNvsTxnLineItem>& record, const std::string& id) {
        return record && record->id() && record->id()->zkpId() == id;
    };
    for (const auto& line : mine) {
        if (!line) continue;
        const auto& id = line->internalId();
        // A line without an internal id has no counterpart to look for, so it gets a fresh record
        // line at the current place.
        if (!id) {
            merged.insert(merged.begin() + static_cast<std::ptrdiff_t>(position++), line->nvsLineItem());
            continue;
        }
        const auto at = std::find_if(merged.begin() + static_cast<std::ptrdiff_t>(position), merged.end(),
                                     [&](const auto& record) { return sameId(record, *id); });
        if (at == merged.end()) {
            // No later record line has the id: a new record line here, the later ones kept for the lines after.
            merged.insert(merged.begin() + static_cast<std::ptrdiff_t>(position++), line->nvsLineItem());
            continue;
        }
        // The record lines before the match belong to lines deleted in the model.
        const auto kept = merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(position), at);
        line->toNvsV2Dto(**kept);
        ++position;
    }
    // Without null model lines, position equals the model's count here, and this cuts off the
    // record lines left after the last model line: 1, 2, 3 against a model with only 1 becomes 1.
    if (merged.size() > mine.size()) merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(position), merged.end());
    return merged;
}

// ---- Archiving

void ZKPSalesTransaction::encodeWithCoder(base::Coder& coder) const {
    ZKPTaxableTransaction::encodeWithCoder(coder);
    coder.encodeObject(zkpOptionalValue(customerId_), "customerId");
    coder.encodeObject(objectValue(privateCustomer_), "customer");
    coder.encodeObject(objectValue(salesTax_), "salesTax");
    coder.encodeObject(objectValue(salesTaxCode_), "salesTaxCode");
    coder.encodeBool(isTaxable_, "isTaxable");
    coder.encodeObject(zkpOptionalValue(taxRate_), "taxRate");
    coder.encodeObject(zkpOptionalValue(shippingAmount()), "shippingAmount");
    coder.encodeObject(base::Value(shippingGrossAmount()), "shippingGrossAmount");
    coder.encodeObject(base::Value(userShippingAmount()), "userShippingAmount");
    coder.encodeObject(zkpOptionalValue(shipDate_), "shipDate");
    coder.encodeObject(zkpOptionalValue(trackingNumber_), "trackingNumber");
    coder.encodeObject(zkpOptionalValue(shippingMethodId_), "shippingMethodId");
    coder.encodeObject(zkpOptionalValue(transactionEmailAddress_), "transactionEmailAddress");
    // An absent list stays an empty value while an empty list becomes an empty array, so decoding
    // can tell the two apart.
    base::Value fields;
    if (customFields_) {
        base::Array list;
        list.reserve(customFields_->size());
        for (const auto& field : *customFields_) list.push_back(objectValue(field));
        fields = base::Value(std::move(list));
    }
    coder.encodeObject(fields, "customFields");
    coder.encodeObject(objectValue(paymentMethod_), "paymentMethod");
    coder.encodeObject(zkpOptionalValue(checkNumber_), "checkNumber");
    coder.encodeObject(zkpOptionalValue(depositAmount()), "depositAmount");
    coder.encodeObject(objectValue(depositToAccount_), "depositToAccount");
    coder.encodeBool(taxBeforeDiscount(), "taxBeforeDiscount");
    coder.encodeObject(objectValue(shippingTaxCode()), "shippingTaxCode");
    // The archive keeps the raw number, so a code that the V3 body would send as "NotSet" is not
    // lost here.
    coder.encodeInt32(emailStatus_, "emailStatus");
    coder.encodeObject(zkpOptionalValue(deliveryType_), "deliveryType");
    coder.encodeObject(zkpOptionalValue(deliveryTime_), "deliveryTime");
    coder.encodeObject(zkpOptionalValue(deliveryErrorType_), "deliveryErrorType");
}

bool ZKPSalesTransaction::initWithCoder(base::Coder& coder) {
    // If the base fails, no sales field is touched.
    if (!ZKPTaxableTransaction::initWithCoder(coder)) return false;
    // Values go back through the setters, in the order in which they were encoded. Before
    // reordering them, check whether a setter affects more than its own field.
    setCustomerId(zkpDecodeText(coder, "customerId"));
    setCustomer(coder.decodeObjectOfClass<ZKPCustomer>("customer"));
    setSalesTax(coder.decodeObjectOfClass<ZKPSalesTax>("salesTax"));
    setSalesTaxCode(coder.decodeObjectOfClass<ZKPSalesTaxCode>("salesTaxCode"));
    setIsTaxable(coder.decodeBoolForKey("isTaxable"));
    setTaxRate(zkpDecodeDecimal(coder, "taxRate"));
    setShippingAmount(zkpDecodeDecimal(coder, "shippingAmount"));
    setShippingGrossAmount(zkpDecodeDecimal(coder, "shippingGrossAmount"));
    setUserShippingAmount(zkpDecodeDecimal(coder, "userShippingAmount"));
    setShipDate(zkpDecodeDate(coder, "shipDate"));
    setTrackingNumber(zkpDecodeText(coder, "trackingNumber"));
    setShippingMethodId(zkpDecodeText(coder, "shippingMethodId"));
    setTransactionEmailAddress(zkpDecodeText(coder, "transactionEmailAddress"));
    const base::Value fieldValues = coder.decodeObjectOfClass(base::Class::kArray, "customFields");
    // Anything but an array, including the empty value written for an absent list, restores the
    // fields as absent.
    if (const auto* list = fieldValues.asArray()) {
        CustomFieldList fields;
        fields.reserve(list->size());
        // Entries that do not yield a custom field are skipped, so the restored list can be
        // shorter than the archived one.
        for (const auto& entry : *list)
            if (auto field = entry.asObjectOf<ZKPCustomField>()) fields.push_back(std::move(field));
        setCustomFields(std::move(fields));
    } else {
        setCustomFields(std::nullopt);
    }
    setPaymentMethod(coder.decodeObjectOfClass<ZKPPaymentMethod>("paymentMethod"));
    setCheckNumber(zkpDecodeText(coder, "checkNumber"));
    setDepositAmount(zkpDecodeDecimal(coder, "depositAmount"));
    setDepositToAccount(coder.decodeObjectOfClass<ZKPAccount>("depositToAccount"));
    setTaxBeforeDiscount(coder.decodeBoolForKey("taxBeforeDiscount"));
    setShippingTaxCode(coder.decodeObjectOfClass<ZKPSalesTaxCode>("shippingTaxCode"));
    setEmailStatus(coder.decodeInt32ForKey("emailStatus"));
    setDeliveryType(zkpDecodeText(coder, "deliveryType"));
    setDeliveryTime(zkpDecodeDate(coder, "deliveryTime"));
    setDeliveryErrorType(zkpDecodeText(coder, "deliveryErrorType"));
    // Decoding errors are looked at only once, after all setters have run, so a false result can
    // leave the object partly filled.
    return !coder.error();
}
