/*
 * Converts, checks, serialises, copies and archives one line of a purchase. The setters for
 * amount, gross amount and tax code share one path: convert a description-only line under edit,
 * store through the inherited setter, then run the change callback, through which
 * ZKPPurchaseTransaction recalculates. Changing the account converts too but runs no callback.
 * Decoding fills the fields directly and so takes no part in this. The kind of the line steers the
 * rest: it selects the checks in validate() and the detail object that toV3Map() fills.
 */
#include "model/accounting/ZKPPurchaseLineItem.h"

#include <array>
#include <utility>

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfiguration.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCodingValues.h"
#include "model/accounting/ZKPEnablingInformant.h"
#include "model/accounting/ZKPV3Constants.h"
#include "model/accounting/ZKPV3TransactionConstants.h"

using PurchaseLine = ZKPPurchaseLineItem;

const base::Class& ZKPPurchaseLineItem::runtimeClass =
    base::ClassBuilder<PurchaseLine, ZKPTransactionLineItem>::lazy(
        "ZKPPurchaseLineItem", [](base::ClassBuilder<PurchaseLine, ZKPTransactionLineItem>& c) {
            // These are pointers to the fields themselves, so a write through a property does not
            // pass through setPurchaseAccount() and its conversion.
            c.property("purchaseLineItemType", &PurchaseLine::purchaseLineItemType_)
                .property("billableStatus", &PurchaseLine::billableStatus_)
                .property("billedCustomer", &PurchaseLine::billedCustomer_)
                .property("purchaseAccount", &PurchaseLine::purchaseAccount_)
                .factory([] { return std::make_shared<PurchaseLine>(); });
        });

namespace {

// Counted in UTF-16 units, not bytes or visible characters: 4000 units pass, 4001 fail, and a
// character outside the basic plane takes two.
constexpr std::size_t kMaximumDescriptionLength = 4000;
constexpr ZKPAccount::Enum kAccountsReceivable = 1;
constexpr ZKPAccount::Enum kExpense = 12;

constexpr std::string_view kAccountDetail = "AccountBasedExpenseLineDetail";
constexpr std::string_view kItemDetail = "ItemBasedExpenseLineDetail";

// The two detail names serve twice, as the kind's text and as the first part of the JSON keys.
// kTypeNone has no entry, so it turns into an empty text.
constexpr std::array<std::pair<std::int32_t, std::string_view>, 3> kTypeTexts{{
    {PurchaseLine::kTypeDescriptionOnly, "DescriptionOnly"},
    {PurchaseLine::kTypeAccountBased, kAccountDetail},
    {PurchaseLine::kTypeItemBased, kItemDetail},
}};
// The order matters: billableStatusType texts fall back to the first entry, so "NotBillable" has
// to stay in front.
constexpr std::array<std::pair<std::int32_t, std::string_view>, 3> kStatusTexts{{
    {PurchaseLine::kNotBillable, "NotBillable"},
    {PurchaseLine::kBillable, "Billable"},
    {PurchaseLine::kHasBeenBilled, "HasBeenBilled"},
}};

bool isGlobalConfiguration() {
    const auto path = ZKPAppConfig::sharedInstance()->configurationPath();
    return path && path->isGlobal();
}

// An absent id and an empty one both count as missing.
bool hasId(const std::optional<std::string>& id) { return id && !id->empty(); }

// A null pointer becomes an empty value, not a value that wraps a null object.
template <class T>
base::Value objectValue(const std::shared_ptr<T>& object) {
    return object ? base::Value(std::static_pointer_cast<base::Object>(object)) : base::Value();
}

template <class T>
std::string nameText(const std::shared_ptr<T>& object) {
    return object && object->name() ? *object->name() : std::string("(null)");
}

// Builds a dotted path, such as "AccountBasedExpenseLineDetail" and "BillableStatus" giving
// "AccountBasedExpenseLineDetail.BillableStatus".
std::string key(std::string_view detail, std::string_view leaf) {
    return std::string(detail) + "." + std::string(leaf);
}

}  // namespace

ZKPPurchaseLineItem::ZKPPurchaseLineItem() : ZKPTransactionLineItem(Internal{}) {
    // The qualified call stores 0 without the conversion and callback of this class's own
    // setAmount(). With an amount present, a new line does not fail validation with
    // kErrorNoAmount.
    ZKPTransactionLineItem::setAmount(base::Decimal());
}

// ---- Texts

std::string ZKPPurchaseLineItem::purchaseLineItemTypeToString(std::int32_t type) {
    for (const auto& [code, text] : kTypeTexts)
        if (code == type) return std::string(text);
    return {};
}

// The match is exact, including case; other text gives kTypeNone, which validate() does not
// accept.
std::int32_t ZKPPurchaseLineItem::stringToPurchaseLineItemType(std::string_view text) {
    for (const auto& [code, known] : kTypeTexts)
        if (known == text) return code;
    return kTypeNone;
}

std::string ZKPPurchaseLineItem::stringFromBillableStatusType(std::int32_t status) {
    for (const auto& [code, text] : kStatusTexts)
        if (code == status) return std::string(text);
    // An unknown code, say 7, reads as "NotBillable", matching billableStatusTypeFromString(),
    // which returns kNotBillable for unknown text.
    return std::string(kStatusTexts[0].second);
}

std::int32_t ZKPPurchaseLineItem::billableStatusTypeFromString(std::string_view text) {
    for (const auto& [code, known] : kStatusTexts)
        if (known == text) return code;
    return kNotBillable;
}

// ---- Edits

void ZKPPurchaseLineItem::changeLineItemTypeFromDescriptionToAccountBasedIfRequired() {
    // A line that is not being edited keeps its kind, so filling one with stored values does not
    // convert it.
    if (!isEditing() || purchaseLineItemType_ != kTypeDescriptionOnly) return;
    // The kind changes before the amounts are touched, so a nested call of this method would end
    // at the guard above.
    purchaseLineItemType_ = kTypeAccountBased;
    const auto purchase = transaction();
    if (purchase && purchase->lineItems().size() == 1) {
        // For a purchase of 50 with this one line, the raw gross amount becomes 50. The raw store
        // runs no callback; the setter that asked for the conversion does that once it has stored
        // its own value.
        setRawGrossAmount(purchase->totalAmount());
    } else if (!userAmount()) {
        setUserAmount(base::Decimal());
    }
}

void ZKPPurchaseLineItem::setPurchaseAccount(std::shared_ptr<ZKPAccount> v) {
    // The conversion depends on the call, not on the value: passing a null account turns a
    // description-only line into an account-based one as well.
    changeLineItemTypeFromDescriptionToAccountBasedIfRequired();
    purchaseAccount_ = std::move(v);
}

void ZKPPurchaseLineItem::setAmount(OptionalDecimal v) {
    changeLineItemTypeFromDescriptionToAccountBasedIfRequired();
    ZKPTransactionLineItem::setAmount(std::move(v));
    notifyChange();
}

void ZKPPurchaseLineItem::setGrossAmount(OptionalDecimal v) {
    // Converting has to come first, because it may store the purchase total as the gross amount.
    // With a total of 50 and an entry of 20, the line ends at 20; in the reverse order the 50
    // would replace the entry.
    changeLineItemTypeFromDescriptionToAccountBasedIfRequired();
    ZKPTransactionLineItem::setGrossAmount(std::move(v));
    // Runs after the store, so that a recalculation started by the callback reads the new value.
    notifyChange();
}

void ZKPPurchaseLineItem::setSalesTaxCode(std::shared_ptr<ZKPSalesTaxCode> v) {
    changeLineItemTypeFromDescriptionToAccountBasedIfRequired();
    ZKPTransactionLineItem::setSalesTaxCode(std::move(v));
    notifyChange();
}

void ZKPPurchaseLineItem::notifyChange() const {
    // A copy: the callback may replace the lines and with them this observer.
    if (const auto observer = changeObserver_) observer();
}

// ---- Derived

ZKPSalesTaxCode::UsageList ZKPPurchaseLineItem::taxUsages() const {
    const auto code = salesTaxCode();
    if (!code || !code->purchaseTaxUsages()) return {};
    return *code->purchaseTaxUsages();
}

std::optional<std::string> ZKPPurchaseLineItem::categoryClassRef() const {
    // Only the account-based kind gets the account path; the others, description-only included,
    // get the item path.
    return key(purchaseLineItemType_ == kTypeAccountBased ? kAccountDetail : kItemDetail, ZKP_V3_CLASS_REF_VALUE);
}

// ---- Validation

ZKPValidationResult ZKPPurchaseLineItem::validate() const {
    const auto& text = descriptionText();
    if (text && base::utf16Length(*text) > kMaximumDescriptionLength)
        return zkpValidationFailure(kErrorDescriptionTooLong);
    if (!amount()) return zkpValidationFailure(kErrorNoAmount);
    const auto type = purchaseLineItemType_;
    // Description-only lines need no account. A line of kTypeNone is caught here first, so without
    // an account it reports 1185 and only with one 5507. The cases below rely on this check when
    // they dereference purchaseAccount_.
    if (type != kTypeDescriptionOnly && (!purchaseAccount_ || !hasId(purchaseAccount_->externalId())))
        return zkpValidationFailure(kErrorNoAccount);
    switch (type) {
        case kTypeAccountBased:
            if (item()) return zkpValidationFailure(kErrorAccountLineWithItem);
            // The presence of a customer is enough here; an id is demanded only by the billable
            // check at the end.
            if (purchaseAccount_->accountType() == kAccountsReceivable && !billedCustomer_)
                return zkpValidationFailure(kErrorReceivableWithoutCustomer);
            break;
        case kTypeItemBased: {
            const auto bought = item();
            if (!bought || !hasId(bought->externalId())) return zkpValidationFailure(kErrorNoItem);
            if (purchaseAccount_->accountType() != kExpense) return zkpValidationFailure(kErrorItemLineNotOnExpense);
            break;
        }
        case kTypeDescriptionOnly:
            break;
        default:
            return zkpValidationFailure(kErrorInvalidType);
    }
    // Applies to all valid kinds, description-only too. A line that is not billable may carry a
    // customer without an id.
    if ((billableStatus_ == kBillable || billableStatus_ == kHasBeenBilled) &&
        (!billedCustomer_ || !hasId(billedCustomer_->externalId())))
        return zkpValidationFailure(kErrorBillableWithoutCustomer);
    return {};
}

// ---- V3 body

void ZKPPurchaseLineItem::toV3Map(base::Dictionary& body) const {
    setJSONKeyValuePairs(body, {
                                   {ZKP_V3_ID, zkpBodyValue(internalId())},
                                   {ZKP_V3_DETAIL_TYPE, base::Value(purchaseLineItemTypeToString(purchaseLineItemType_))},
                                   {ZKP_V3_DESCRIPTION_TEXT, zkpBodyValue(descriptionText())},
                                   {ZKP_V3_AMOUNT, zkpBodyValue(amount())},
                               });
    // Description-only lines and unknown kinds end here, with the common keys and no detail
    // object.
    if (purchaseLineItemType_ != kTypeAccountBased && purchaseLineItemType_ != kTypeItemBased) return;

    std::optional<base::Value> taxCode;
    // Under this setting the line's taxable flag alone picks one of two fixed codes and its own
    // tax code is ignored. Otherwise the id of the tax code is used, and a line without one leaves
    // taxCode empty.
    if (ZKPAppConfig::configuration()->objectForKey("zkwUSTaxModel2012").boolValue()) {
        taxCode = base::Value(std::string(isTaxable() ? ZKP_V3_PSUEDO_TAXABLE_CODE_ID : ZKP_V3_PSUEDO_NON_TAXABLE_CODE_ID));
    } else if (const auto code = salesTaxCode()) {
        taxCode = zkpBodyValue(code->internalId());
    }
    const bool global = isGlobalConfiguration();
    const auto informant = ZKPEnablingInformant::configured();
    const std::string_view detail = purchaseLineItemType_ == kTypeAccountBased ? kAccountDetail : kItemDetail;

    if (purchaseLineItemType_ == kTypeAccountBased)
        setJSONValue(body, purchaseAccount_ ? zkpBodyValue(purchaseAccount_->internalId()) : std::nullopt,
                     key(detail, "AccountRef.value"));
    if (billedCustomer_) setJSONValue(body, zkpBodyValue(billedCustomer_->internalId()), key(detail, "CustomerRef.value"));
    setJSONValue(body, base::Value(stringFromBillableStatusType(billableStatus_)), key(detail, "BillableStatus"));
    if (purchaseLineItemType_ == kTypeItemBased) {
        const auto bought = item();
        setJSONValue(body, bought ? zkpBodyValue(bought->internalId()) : std::nullopt, key(detail, "ItemRef.value"));
    }
    setJSONValue(body, taxCode, key(detail, "TaxCodeRef.value"));
    const auto& cls = category();
    // A line without a class, or whose class has no id, passes an empty ClassRef dictionary
    // instead of leaving the key out.
    if (cls && cls->internalId())
        setJSONValue(body, base::Value(*cls->internalId()), key(detail, ZKP_V3_CLASS_REF_VALUE));
    else
        setJSONValue(body, base::Value(base::Dictionary()), key(detail, "ClassRef"));
    if (purchaseLineItemType_ == kTypeItemBased) {
        setJSONValue(body, zkpBodyValue(quantity()), key(detail, "Qty"));
        setJSONValue(body, zkpBodyValue(unitPrice()), key(detail, "UnitPrice"));
    }
    // Both conditions must hold: the informant enables gross amounts and the configuration is
    // global. The gross rate below needs an item-based line as well.
    if (informant->isGrossAmountEnabled() && global)
        setJSONValue(body, zkpBodyValue(grossAmount()), key(detail, "TaxInclusiveAmt"));
    if (purchaseLineItemType_ == kTypeItemBased && informant->isGrossRateEnabled() && global)
        setJSONValue(body, zkpBodyValue(grossRate()), key(detail, "GrossRate"));
}

// ---- Copying

void ZKPPurchaseLineItem::copyValuesTo(ZKPPurchaseLineItem& made) const {
    // The change observer is not among the values handed over, so on a newly made copy these
    // setters find no callback to run.
    made.setInternalId(internalId());
    made.setTxnId(txnId());
    // The class is duplicated, whereas customer, account, item and tax code are passed as the same
    // shared objects.
    made.setCategory(category() ? std::dynamic_pointer_cast<ZKPClass>(category()->copy()) : nullptr);
    made.setLineNumber(lineNumber());
    made.setServiceDate(serviceDate());
    made.setDescriptionText(descriptionText());
    made.setQuantity(quantity());
    made.setAmount(amount());
    made.setGrossAmount(grossAmount());
    made.setTaxAmount(taxAmount());
    made.setUnitPrice(unitPrice());
    made.setRatePercent(ratePercent());
    made.setGrossRate(grossRate());
    made.setSalesTaxCode(salesTaxCode());
    made.setIsTaxable(isTaxable());
    made.setIsGroupMember(isGroupMember());
    made.setNumGroupElements(numGroupElements());
    made.setEditing(isEditing());
    made.setOverrideItemAccount(overrideItemAccount());
    made.setAmountTaxInclusionType(amountTaxInclusionType());
    made.setBillableStatus(billableStatus_);
    made.setPurchaseLineItemType(purchaseLineItemType_);
    made.setBilledCustomer(billedCustomer_);
    // The editing flag and the kind are already in place, so this call is where an editing
    // description-only source makes the copy account-based. The source's transaction is handed
    // over only further down.
    made.setPurchaseAccount(purchaseAccount_);
    made.setItemPurchased(itemPurchased());
    made.setSalesTaxCode(salesTaxCode());
    made.setQuantity(quantity());
    made.setUnitPrice(unitPrice());
    made.setTransaction(transaction());
    std::vector<std::shared_ptr<ZKPTaxItemSummary>> summaries;
    // Null entries are dropped and the others duplicated, so the copy does not share summary
    // objects with its source.
    for (const auto& summary : taxItemSummaries())
        if (summary) summaries.push_back(std::dynamic_pointer_cast<ZKPTaxItemSummary>(summary->copy()));
    made.setTaxItemSummaries(std::move(summaries));
}

std::shared_ptr<base::Object> ZKPPurchaseLineItem::copy() const {
    // Creating the instance from the runtime class lets a subclass line copy to its own class; a
    // plain purchase line is the fallback when there is no class or the instance is of another
    // type.
    const base::Class* cls = objectClass();
    auto made = cls ? std::dynamic_pointer_cast<ZKPPurchaseLineItem>(cls->makeInstance()) : nullptr;
    if (!made) made = std::make_shared<ZKPPurchaseLineItem>();
    copyValuesTo(*made);
    return made;
}

// ---- Archiving and descriptions

void ZKPPurchaseLineItem::encodeWithCoder(base::Coder& coder) const {
    // The inherited values go first, and initWithCoder() reads in the same order. The key strings
    // must stay equal in both methods, as values are looked up by them.
    ZKPTransactionLineItem::encodeWithCoder(coder);
    coder.encodeInt32(billableStatus_, "billableStatus");
    coder.encodeInt32(purchaseLineItemType_, "purchaseLineItemType");
    coder.encodeObject(objectValue(billedCustomer_), "billedCustomer");
    coder.encodeObject(objectValue(purchaseAccount_), "purchaseAccount");
    coder.encodeObject(objectValue(itemPurchased()), "itemPurchased");
}

bool ZKPPurchaseLineItem::initWithCoder(base::Coder& coder) {
    if (!ZKPTransactionLineItem::initWithCoder(coder)) return false;
    // The fields are assigned directly: setPurchaseAccount() could convert the line if the
    // inherited part had restored it as editing.
    billableStatus_ = coder.decodeInt32ForKey("billableStatus");
    purchaseLineItemType_ = coder.decodeInt32ForKey("purchaseLineItemType");
    billedCustomer_ = coder.decodeObjectOfClass<ZKPCustomer>("billedCustomer");
    purchaseAccount_ = coder.decodeObjectOfClass<ZKPAccount>("purchaseAccount");
    // The qualified name reaches the base store without running an override of setItem().
    ZKPTransactionLineItemBase::setItem(coder.decodeObjectOfClass<ZKPItem>("itemPurchased"));
    // The coder's error state is checked once, after all reads, so on false the fields may already
    // be partly overwritten.
    return !coder.error();
}

std::string ZKPPurchaseLineItem::debugDescription() const {
    const auto& cls = category();
    return base::format(
        "#ZKPPurchaseLineItem: [purchaseLineItemType=%@; billableStatus=%@; billedCustomer.name=%@; "
        "itemPurchased=%@; purchaseAccount=%@; category=%@; quantity=%@; unitPrice=%@]:%@",
        purchaseLineItemTypeToString(purchaseLineItemType_), stringFromBillableStatusType(billableStatus_),
        nameText(billedCustomer_), nameText(itemPurchased()), nameText(purchaseAccount_),
        cls ? cls->description() : std::string("(null)"), zkpOptionalValue(quantity()),
        zkpOptionalValue(unitPrice()), ZKPTransactionLineItem::debugDescription());
}
