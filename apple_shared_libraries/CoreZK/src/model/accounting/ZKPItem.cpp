/*
 * Gives an accounting item its type rules, signed prices, place in a parent hierarchy, validation,
 * server body, copy and archive form. A table keyed by the type text decides whether an item takes
 * a quantity, may be a percentage or must not be positive. The price and rate setters consult that
 * table, so the type has to be in place before the amounts; copying and decoding both follow this
 * order. A parent is held by id only and fetched through the item accessor, so walks up the tree
 * load one item per step and rely on a guard to end on a loop. Taxability is computed from the tax
 * codes or the stored flag, as the configuration says, and the computed answer is what the body,
 * the copy and the archive receive.
 */
#include "model/accounting/ZKPItem.h"

#include <array>

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfiguration.h"
#include "data_provider/data_accessor/ZKPItemDA.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "framework_extensions/DecimalNumber+ZKPExtensions.h"
#include "framework_extensions/String+YVExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCodingValues.h"
#include "model/accounting/ZKPEnablingInformant.h"
#include "model/accounting/ZKPItemValidator.h"
#include "model/accounting/ZKPParentChainGuard.h"
#include "model/accounting/ZKPV3Constants.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPItem::runtimeClass = base::ClassBuilder<ZKPItem, ZKPListEntity>::lazy(
    "ZKPItem", [](base::ClassBuilder<ZKPItem, ZKPListEntity>& c) {
        // These names are the keys by which the fields are reached at run time. The flag is
        // "taxable" here and in the XML mapping but "isTaxable" in the archive, so a rename has to
        // look at each form separately.
        c.property("type", &ZKPItem::type_)
            .property("unitPrice", &ZKPItem::unitPrice_)
            .property("ratePercent", &ZKPItem::ratePercent_)
            .property("taxable", &ZKPItem::taxable_)
            .property("descriptionText", &ZKPItem::descriptionText_)
            .property("salesTaxCode", &ZKPItem::salesTaxCode_)
            .property("purchaseTaxCode", &ZKPItem::purchaseTaxCode_)
            .property("quantity", &ZKPItem::quantity_)
            .property("qtyOnHand", &ZKPItem::qtyOnHand_)
            .property("invStartDate", &ZKPItem::invStartDate_)
            .property("isGroupMember", &ZKPItem::isGroupMember_)
            .property("isSubItem", &ZKPItem::isSubItem_)
            .property("trackQtyOnHand", &ZKPItem::trackQtyOnHand_)
            .property("isParentItem", &ZKPItem::isParentItem_)
            .property("parentItemRef", &ZKPItem::parentItemRef_)
            .property("incomeAccount", &ZKPItem::incomeAccount_)
            .property("assetAccount", &ZKPItem::assetAccount_)
            .property("expenseAccount", &ZKPItem::expenseAccount_)
            .property("purchaseCost", &ZKPItem::purchaseCost_)
            .property("purchaseDescription", &ZKPItem::purchaseDescription_)
            .property("priceIncludesTax", &ZKPItem::priceIncludesTax_)
            .property("priceIncludesPurchaseTax", &ZKPItem::priceIncludesPurchaseTax_)
            .protocol("Copying")
            .protocol("Coding");
    });

namespace {

// Plain values travel as attributes of the element, while the two tax codes are objects of their
// own and so become child elements.
[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPItem", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
        node.addAttributes({"type", "taxable", "unitPrice", "descriptionText", "quantity", "ratePercent"});
        node.addChildElement("salesTaxCode");
        node.addChildElement("purchaseTaxCode");
    }});

// What an item type permits. The type text is the key and is compared exactly, case included.
struct TypeRule {
    std::string_view type;
    bool supportsQuantity;
    bool mayBePercentage;
    bool nonPositive;
};

// The columns after the type are quantity, percentage and non-positive. A discount, for example,
// takes no quantity, may be a percentage and has its amounts kept at or below zero. A type without
// a row gets false for all three questions and counts as not writable, so a new type needs a row
// here.
constexpr std::array<TypeRule, 9> kTypeRules = {{
    {ZKP_ITEM_TYPE_SERVICE, true, true, false},
    {ZKP_ITEM_TYPE_INVENTORY, true, false, false},
    {ZKP_ITEM_TYPE_NON_INVENTORY, true, true, false},
    {ZKP_ITEM_TYPE_ASSEMBLY, true, false, false},
    {ZKP_ITEM_TYPE_GROUP, false, false, false},
    {ZKP_ITEM_TYPE_SUBTOTAL, false, false, false},
    {ZKP_ITEM_TYPE_OTHER_CHARGE, true, true, false},
    {ZKP_ITEM_TYPE_DISCOUNT, false, true, true},
    {ZKP_ITEM_TYPE_PAYMENT, false, true, true},
}};

// The result points into the constant table, so it stays valid and must not be freed. It is null
// for a missing type as well as for one the table does not list, and callers test for that before
// reading a rule.
const TypeRule* ruleFor(const ZKPEntityBase::OptionalString& type) {
    if (!type) return nullptr;
    for (const TypeRule& rule : kTypeRules)
        if (rule.type == *type) return &rule;
    return nullptr;
}

// Turns a positive amount negative for the types that need it: 25 becomes -25, while -25 and 0
// pass unchanged. An absent value stays absent, and NaN is sorted out before the comparison
// because it has no meaningful order against zero.
std::optional<base::Decimal> signed_(const std::optional<base::Decimal>& value, bool nonPositive) {
    if (nonPositive && value && !value->isNaN() && *value > base::Decimal()) return value->negated();
    return value;
}

// Counts UTF-16 units, not bytes or visible characters: an accented "é" as one code point counts
// 1, an emoji outside the basic plane counts 2. Missing text has length 0 and so passes a
// maximum-length check.
std::size_t lengthOf(const ZKPEntityBase::OptionalString& text) {
    return text ? base::utf16Length(*text) : 0;
}

// Copies through the object's own copy method and keeps null as null. The static cast is
// unchecked, so it depends on copy returning an object of the same class.
template <class T>
std::shared_ptr<T> copyOf(const std::shared_ptr<T>& object) {
    return object ? std::static_pointer_cast<T>(object->copy()) : nullptr;
}

// A missing entity gives no value at all, which lets the body code pass unset accounts and tax
// codes without testing each one.
std::optional<base::Value> idOf(const std::shared_ptr<ZKPEntityBase>& entity) {
    return entity ? zkpBodyValue(entity->internalId()) : std::nullopt;
}

std::string debugTextOf(const std::shared_ptr<ZKPEntityBase>& entity) {
    return entity ? entity->debugDescription() : std::string("(null)");
}

// A missing or empty id is answered without asking the accessor. Null therefore means no id, no
// accessor or no such item, and the hierarchy code treats the three alike, as the end of the
// chain.
std::shared_ptr<ZKPItem> itemFromAccessor(const ZKPEntityBase::OptionalString& id) {
    if (!id || id->empty()) return nullptr;
    const auto accessor = ZKPItemDA::accessor();
    return accessor ? accessor->getItemById(id) : nullptr;
}

}  // namespace

// ---- Factories

std::shared_ptr<ZKPItem> ZKPItem::itemWithDefaultServiceType() {
    return itemWithType(std::string(ZKP_ITEM_TYPE_SERVICE));
}

std::shared_ptr<ZKPItem> ZKPItem::itemWithType(const OptionalString& type) {
    return itemWithTypeWithParentRef(type, std::nullopt);
}

// The reference is stored as given, but only a non-empty one makes a sub-item: "12" gives a
// sub-item of 12, while an empty text is kept as the reference and leaves the flag false.
std::shared_ptr<ZKPItem> ZKPItem::itemWithTypeWithParentRef(const OptionalString& type,
                                                            const OptionalString& parentRef) {
    auto item = std::make_shared<ZKPItem>();
    item->setType(type);
    item->setIsDeleted(false);
    item->parentItemRef_ = parentRef;
    item->isSubItem_ = parentRef && !parentRef->empty();
    return item;
}

std::shared_ptr<ZKPItem> ZKPItem::shippingItem() {
    auto item = std::make_shared<ZKPItem>();
    item->setInternalId(std::string(ZKP_ITEM_SHIPPING_LINE_ID));
    return item;
}

std::shared_ptr<ZKPItem> ZKPItem::depositItem() {
    auto item = std::make_shared<ZKPItem>();
    item->setInternalId(std::string(ZKP_ITEM_DEPOSIT_LINE_ID));
    return item;
}

// The static forms build a throwaway item of the type and ask it, so that the answer for a bare
// type and for a real item come from the same rule.
bool ZKPItem::canBePercentage(const OptionalString& type) { return itemWithType(type)->canBePercentage(); }

bool ZKPItem::mustBeNonPositive(const OptionalString& type) {
    return itemWithType(type)->mustBeNonPositive();
}

bool ZKPItem::supportsQuantity(const OptionalString& type) { return itemWithType(type)->supportsQuantity(); }

ZKPEntityBase::OptionalString ZKPItem::getLabelForItemType(const OptionalString& type) {
    // The text passed in serves twice: as the default handed to the lookup and as the fallback
    // when the lookup returns nothing, so a label is always produced.
    const auto label = [](std::string_view key, std::string_view value) {
        return ZKPAppConfig::sharedInstance()
            ->localizedStringForKey(std::string(key), std::string(value), std::nullopt)
            .value_or(std::string(value));
    };
    if (type && *type == ZKP_ITEM_TYPE_INVENTORY) return label("ITEM.TYPE.INVENTORYPART", "Stock Part");
    if (type && *type == ZKP_ITEM_TYPE_NON_INVENTORY)
        return label("ITEM.TYPE.NONINVENTORYPART", "Non-Stock Part");
    // Other types serve as their own label, untranslated; a missing type stays missing.
    return type;
}

// ---- Prices and tax

void ZKPItem::setUnitPrice(std::optional<base::Decimal> v) { unitPrice_ = signed_(v, mustBeNonPositive()); }

// The sign is settled by the type held at the moment of the call, as with the unit price. For a
// discount, a rate of 10 is stored as -10, but only if the type was set first.
void ZKPItem::setRatePercent(std::optional<base::Decimal> v) {
    ratePercent_ = signed_(v, mustBeNonPositive());
}

bool ZKPItem::isTaxable() const {
    const auto configuration = ZKPAppConfig::configuration();
    // With tax codes on items, one taxable code, for sales or for purchase, is enough, and an item
    // without codes is not taxable whatever its stored flag says. The flag counts only when the
    // setting is off or there is no configuration.
    if (configuration && configuration->objectForKey("hasTaxCodesOnItems").boolValue())
        return (salesTaxCode_ && salesTaxCode_->isTaxable()) ||
               (purchaseTaxCode_ && purchaseTaxCode_->isTaxable());
    return taxable_;
}

// ---- Predicates

bool ZKPItem::isService() const { return hasType(ZKP_ITEM_TYPE_SERVICE); }
bool ZKPItem::isInventoryPart() const { return hasType(ZKP_ITEM_TYPE_INVENTORY); }
bool ZKPItem::isNonInventoryPart() const { return hasType(ZKP_ITEM_TYPE_NON_INVENTORY); }
bool ZKPItem::isAssembly() const { return hasType(ZKP_ITEM_TYPE_ASSEMBLY); }
bool ZKPItem::isGroup() const { return hasType(ZKP_ITEM_TYPE_GROUP); }
bool ZKPItem::isSubtotal() const { return hasType(ZKP_ITEM_TYPE_SUBTOTAL); }
bool ZKPItem::isOtherCharge() const { return hasType(ZKP_ITEM_TYPE_OTHER_CHARGE); }
bool ZKPItem::isDiscount() const { return hasType(ZKP_ITEM_TYPE_DISCOUNT); }
bool ZKPItem::isPayment() const { return hasType(ZKP_ITEM_TYPE_PAYMENT); }

// Recognised by external id, not by type. Two ids are accepted, the line id used by the shipping
// factory and the one from the V3 constants.
bool ZKPItem::isShippingCharge() const {
    const auto& id = externalId();
    return id && (*id == ZKP_ITEM_SHIPPING_LINE_ID || *id == ZKP_V3_SHIPPING_ITEM_ID);
}

bool ZKPItem::isDeposit() const { return externalId() && *externalId() == ZKP_ITEM_DEPOSIT_LINE_ID; }

// Writable means no more than that the type has a row in the rule table; the item's contents are
// judged by validateItem.
bool ZKPItem::isWritable() const { return ruleFor(type_) != nullptr; }

bool ZKPItem::canBePercentage() const {
    const TypeRule* rule = ruleFor(type_);
    // Both must agree: the type's rule and the app-wide switch. The switch is asked last, so it is
    // not consulted for types that can't be a percentage anyway.
    return rule && rule->mayBePercentage && ZKPEnablingInformant::configured()->isPercentageItemEnabled();
}

bool ZKPItem::mustBeNonPositive() const {
    const TypeRule* rule = ruleFor(type_);
    return rule && rule->nonPositive;
}

bool ZKPItem::supportsQuantity() const {
    const TypeRule* rule = ruleFor(type_);
    return rule && rule->supportsQuantity;
}

// ---- Hierarchy

std::shared_ptr<ZKPItem> ZKPItem::parentItem() const { return itemFromAccessor(parentItemRef_); }

void ZKPItem::setParentItem(const std::shared_ptr<ZKPItem>& parent) {
    // The reference and the flag are set together so that they agree. Passing null detaches the
    // item, and a parent that has no id yet also leaves it outside the hierarchy.
    parentItemRef_ = parent ? parent->internalId() : std::nullopt;
    isSubItem_ = parentItemRef_ && !parentItemRef_->empty();
}

bool ZKPItem::isParentOfItem(const ZKPItem& other) const {
    // The reference must be present before it is compared: two empty optionals are equal, so
    // without that test an item lacking an id would count as the parent of a sub-item lacking a
    // reference.
    return other.isSubItem() && other.parentItemRef() && other.parentItemRef() == internalId();
}

// Depth below the top: 0 for an item that is not a sub-item. For A > B > C, asked of C, the count
// starts at 1, B is itself a sub-item and makes it 2, and A ends the walk, giving 2. A sub-item
// whose parent can't be loaded still counts 1.
std::uint64_t ZKPItem::level() const {
    if (!isSubItem_) return 0;
    ZKPParentChainGuard guard("level");
    (void)guard.firstMeeting(this);  // the start is met for the first time
    std::uint64_t count = 1;
    // The guard's test ends the loop when a chain leads back to an item already met; without it a
    // circular parent reference would never finish. Each step may go to the accessor, so this is
    // costlier than reading a field.
    for (auto current = parentItem(); current && guard.firstMeeting(current.get()) && current->isSubItem();
         current = current->parentItem())
        ++count;
    return count;
}

// Names from the top down, joined by colons: for A > B > C the path grows from "C" to "B:C" to
// "A:B:C". Unlike level, it takes in the top item, which is not a sub-item itself.
std::string ZKPItem::fullPathName() const {
    // A level of 0 is an item that is not a sub-item, so the walk goes on while the node is one.
    std::string path = name().value_or("");
    if (!isSubItem_) return path;
    ZKPParentChainGuard guard("fullPathName");
    (void)guard.firstMeeting(this);  // the start is met for the first time
    // The walk uses a raw pointer because it begins at this object, for which no shared pointer is
    // at hand; the loaded parents need an owner, and held is that owner.
    const ZKPItem* node = this;
    std::shared_ptr<ZKPItem> held;
    while (node->isSubItem() && node->parentItemRef()) {
        auto parent = itemFromAccessor(node->parentItemRef());
        // A parent that can't be found or was already met ends the walk, and the path built so far
        // is returned rather than an error.
        if (!parent || !guard.firstMeeting(parent.get())) break;
        path = parent->name().value_or("") + ":" + path;
        // Moving into held releases the previous parent, which node may still point to, so node
        // must be moved on at once and not read in between. The name has to be taken before the
        // move empties parent.
        held = std::move(parent);
        node = held.get();
    }
    return path;
}

// An account on the object settles the answer without a lookup. Otherwise the store is asked by
// item id, since the object may be held without its account loaded. With no accessor, or a missing
// or empty account id, the item counts as purchase-only.
bool ZKPItem::isPurchaseOnlyItem() const {
    if (incomeAccount_) return false;
    const auto accessor = ZKPItemDA::accessor();
    const auto id = accessor ? accessor->incomeAccountIdForItemId(internalId()) : std::nullopt;
    return !id || id->empty();
}

std::string ZKPItem::searchableUnitPrice() const {
    return searchableSevenDecimals(unitPrice_);
}

// ---- Validation

ZKPValidationResult ZKPItem::validateItem() const {
    // The checks run in a fixed order and the first failure decides the code, so an item with
    // several problems reports just one. Moving a check changes which code callers see.
    const auto rules = ZKPItemValidator::sharedInstance();
    // This check also guards the later uses of the name, which dereference it without testing
    // again.
    if (!name() || isBlank(*name())) return zkpValidationFailure(810);
    if (static_cast<std::int64_t>(lengthOf(name())) > rules->maxItemNameLength())
        return zkpValidationFailure(811);
    // The validator's own error is dropped: a name it refuses reports 810, the same code as a
    // blank name.
    if (auto result = rules->validateItemName(*name()); !result) return zkpValidationFailure(810);
    if (static_cast<std::int64_t>(lengthOf(descriptionText_)) > rules->maxItemDescriptionLength())
        return zkpValidationFailure(813);
    // Only an upper bound, and an inclusive one: a price equal to the maximum passes. Without a
    // maximum or without a price the check is skipped.
    if (const auto maximum = rules->maxItemUnitPrice(); maximum && unitPrice_ && *unitPrice_ > *maximum)
        return zkpValidationFailure(812);
    if (!incomeAccount_) return zkpValidationFailure(814);
    // The limit is set on the parent's depth. A parent at level 3 is accepted and puts this item
    // at level 4; a parent at level 4 would put it at 5 and gives 818. A parent that can't be
    // loaded is not checked.
    if (const auto parent = parentItem(); parent && parent->level() >= 4) return zkpValidationFailure(818);
    // Tracking stock needs both an asset and an expense account. The asset account is tested
    // first, so when both are missing the code is 819.
    if (trackQtyOnHand_ && !assetAccount_) return zkpValidationFailure(819);
    if (trackQtyOnHand_ && !expenseAccount_) return zkpValidationFailure(820);
    return {};
}

// ---- Body, copy, archive, texts

void ZKPItem::toV3Map(base::Dictionary& body) const {
    ZKPListEntity::toV3Map(body);
    // A quantity goes into the body only for tracked items and only as a real number. Zero is
    // written, since it is a valid stock level; NaN is not.
    const bool quantityWritten = trackQtyOnHand_ && qtyOnHand_ && !qtyOnHand_->isNaN();
    // The taxable entry is the computed answer, not the stored flag. Accounts and tax codes are
    // sent by id alone, and the start date follows the same tracking condition as the quantity.
    setJSONKeyValuePairs(
        body,
        {{ZKP_V3_NAME, zkpBodyValue(name())},
         {ZKP_V3_TYPE, zkpBodyValue(type_)},
         {ZKP_V3_ITEM_UNIT_PRICE, zkpBodyValue(unitPrice_)},
         {ZKP_V3_ITEM_RATE_PERCENT, zkpBodyValue(ratePercent_)},
         {ZKP_V3_ITEM_TAXABLE, base::Value(isTaxable())},
         {ZKP_V3_DESCRIPTION_TEXT, zkpBodyValue(descriptionText_)},
         {ZKP_V3_ITEM_SUB_ITEM, base::Value(isSubItem_)},
         {ZKP_V3_ITEM_SALES_TAX_INCLUDED, base::Value(priceIncludesTax_)},
         {ZKP_V3_ITEM_PURCHASE_TAX_INCLUDED, base::Value(priceIncludesPurchaseTax_)},
         {ZKP_V3_ITEM_TRACK_QTY_ON_HAND, base::Value(trackQtyOnHand_)},
         {ZKP_V3_ITEM_INV_START_DATE, trackQtyOnHand_ && invStartDate_
                                          ? std::optional<base::Value>(rfc3339DateString(*invStartDate_))
                                          : std::nullopt},
         {ZKP_V3_ITEM_QTY_ON_HAND, quantityWritten ? zkpBodyValue(qtyOnHand_) : std::nullopt},
         {ZKP_V3_PARENT_REF_VALUE, zkpBodyValue(parentItemRef_)},
         {ZKP_V3_ITEM_SALES_TAX_CODE_REF_VALUE, idOf(salesTaxCode_)},
         {ZKP_V3_ITEM_PURCHASE_TAX_CODE_REF, idOf(purchaseTaxCode_)},
         {ZKP_V3_ITEM_INCOME_ACCOUNT_REF_VALUE, idOf(incomeAccount_)},
         {ZKP_V3_ITEM_ASSET_ACCOUNT, idOf(assetAccount_)},
         {ZKP_V3_ITEM_EXPENSE_ACCOUNT, idOf(expenseAccount_)}});
    // Purchase cost and description go along only when there is an expense account; without one
    // they stay on the item and are left out of the body.
    if (expenseAccount_)
        setJSONKeyValuePairs(body, {{ZKP_V3_ITEM_PURCHASE_COST, zkpBodyValue(purchaseCost_)},
                                    {ZKP_V3_ITEM_PURCHASE_DESC, zkpBodyValue(purchaseDescription_)}});
}

std::shared_ptr<base::Object> ZKPItem::copy() const {
    // The cast is unchecked, so the base copy has to create an object of this object's own class,
    // not a plain list entity.
    auto made = std::static_pointer_cast<ZKPItem>(ZKPListEntity::copy());
    // The type goes first because the rate and price setters below take their sign rule from it.
    made->setType(type_);
    made->setRatePercent(ratePercent_);
    made->descriptionText_ = descriptionText_;
    made->setUnitPrice(unitPrice_);
    made->priceIncludesTax_ = priceIncludesTax_;
    // The copy's stored flag receives the computed answer. If tax codes make the original taxable
    // while its own flag is false, the copy's flag is true, and it holds even where the codes are
    // not consulted.
    made->taxable_ = isTaxable();
    made->parentItemRef_ = parentItemRef_;
    made->isSubItem_ = isSubItem_;
    // Accounts and tax codes are duplicated through copyOf instead of sharing the pointer. The
    // parent needs no such step, being held as an id.
    made->incomeAccount_ = copyOf(incomeAccount_);
    made->expenseAccount_ = copyOf(expenseAccount_);
    made->assetAccount_ = copyOf(assetAccount_);
    made->salesTaxCode_ = copyOf(salesTaxCode_);
    made->quantity_ = quantity_;
    made->qtyOnHand_ = qtyOnHand_;
    made->invStartDate_ = invStartDate_;
    made->isGroupMember_ = isGroupMember_;
    made->trackQtyOnHand_ = trackQtyOnHand_;
    made->purchaseCost_ = purchaseCost_;
    made->purchaseDescription_ = purchaseDescription_;
    made->purchaseTaxCode_ = copyOf(purchaseTaxCode_);
    made->priceIncludesPurchaseTax_ = priceIncludesPurchaseTax_;
    return made;
}

void ZKPItem::encodeWithCoder(base::Coder& coder) const {
    ZKPListEntity::encodeWithCoder(coder);
    // A missing object is encoded as an empty value, so its key is still passed to the coder.
    const auto object = [](const std::shared_ptr<ZKPEntityBase>& entity) {
        return entity ? base::Value(std::static_pointer_cast<base::Object>(entity)) : base::Value();
    };
    coder.encodeObject(zkpOptionalValue(type_), "type");
    coder.encodeObject(zkpOptionalValue(unitPrice_), "unitPrice");
    coder.encodeObject(zkpOptionalValue(ratePercent_), "ratePercent");
    // Stores the computed answer, as copy does. The configuration in force when archiving
    // therefore decides the flag that a later reader gets back.
    coder.encodeBool(isTaxable(), "isTaxable");
    coder.encodeObject(zkpOptionalValue(descriptionText_), "descriptionText");
    coder.encodeObject(object(salesTaxCode_), "salesTaxCode");
    coder.encodeObject(zkpOptionalValue(quantity_), "quantity");
    coder.encodeBool(isGroupMember_, "isGroupMember");
    coder.encodeBool(isSubItem_, "isSubItem");
    coder.encodeObject(zkpOptionalValue(parentItemRef_), "parentItemRef");
    coder.encodeObject(object(incomeAccount_), "incomeAccount");
    coder.encodeObject(object(expenseAccount_), "expenseAccount");
    coder.encodeObject(zkpOptionalValue(purchaseCost_), "purchaseCost");
    coder.encodeObject(zkpOptionalValue(purchaseDescription_), "purchaseDescription");
    coder.encodeBool(priceIncludesTax_, "priceIncludesTax");
    coder.encodeObject(object(purchaseTaxCode_), "purchaseTaxCode");
    coder.encodeObject(zkpOptionalValue(qtyOnHand_), "qtyOnHand");
    coder.encodeBool(trackQtyOnHand_, "trackQtyOnHand");
    coder.encodeObject(object(assetAccount_), "assetAccount");
    coder.encodeObject(zkpOptionalValue(invStartDate_), "invStartDate");
}

// Reads the keys written by encodeWithCoder, so a key or value kind changed in one must change in
// the other. The base part comes first, and its failure ends the decoding before any item field is
// read.
bool ZKPItem::initWithCoder(base::Coder& coder) {
    if (!ZKPListEntity::initWithCoder(coder)) return false;
    // Decoded before the price and rate, whose setters need the type for their sign: a discount
    // archived at -5 or 5 comes back as -5.
    setType(zkpDecodeText(coder, "type"));
    setUnitPrice(zkpDecodeDecimal(coder, "unitPrice"));
    setRatePercent(zkpDecodeDecimal(coder, "ratePercent"));
    setTaxable(coder.decodeBoolForKey("isTaxable"));
    setDescriptionText(zkpDecodeText(coder, "descriptionText"));
    setSalesTaxCode(coder.decodeObjectOfClass<ZKPSalesTaxCode>("salesTaxCode"));
    setQuantity(zkpDecodeDecimal(coder, "quantity"));
    setIsGroupMember(coder.decodeBoolForKey("isGroupMember"));
    // The flag is read from its own key rather than worked out from the parent reference, so an
    // archived pair is restored as it was written.
    setIsSubItem(coder.decodeBoolForKey("isSubItem"));
    setParentItemRef(zkpDecodeText(coder, "parentItemRef"));
    setIncomeAccount(coder.decodeObjectOfClass<ZKPAccount>("incomeAccount"));
    setExpenseAccount(coder.decodeObjectOfClass<ZKPAccount>("expenseAccount"));
    setPurchaseCost(zkpDecodeDecimal(coder, "purchaseCost"));
    setPurchaseDescription(zkpDecodeText(coder, "purchaseDescription"));
    setPriceIncludesTax(coder.decodeBoolForKey("priceIncludesTax"));
    setPurchaseTaxCode(coder.decodeObjectOfClass<ZKPSalesTaxCode>("purchaseTaxCode"));
    setQtyOnHand(zkpDecodeDecimal(coder, "qtyOnHand"));
    setTrackQtyOnHand(coder.decodeBoolForKey("trackQtyOnHand"));
    setAssetAccount(coder.decodeObjectOfClass<ZKPAccount>("assetAccount"));
    setInvStartDate(zkpDecodeDate(coder, "invStartDate"));
    // The archive has no key for this flag, so it is reset here; otherwise decoding into an item
    // already in use would leave its old value.
    priceIncludesPurchaseTax_ = false;
    // Errors are checked once, after the last field. On false the item may already be partly
    // filled, so the caller should discard it.
    return !coder.error();
}

std::string ZKPItem::debugDescription() const {
    // Arguments are matched to the placeholders by position, so a field added to the text needs
    // its argument at the same place. Tax code and accounts print their own debug text, or
    // "(null)" when missing, and the base class's text closes the line.
    return base::format(
        "#ZKPItem: [type=%@; unitPrice=%@; ratePercent=%@; isTaxable=%@; descriptionText=%@; "
        "salesTaxCode=%@; "
        "quantity=%@; isGroupMember:%@; isSubItem:%@; parentItemRef=%@; incomeAccount=%@; expenseAccount=%@; "
        "purchaseCost=%@; purchaseDesc=%@; priceIncludesTax=%@;priceIncludesPurchaseTax=%@]:%@",
        type_, zkpOptionalValue(unitPrice_), zkpOptionalValue(ratePercent_), zkpYesNo(isTaxable()),
        descriptionText_, debugTextOf(salesTaxCode_), zkpOptionalValue(quantity_), zkpYesNo(isGroupMember_),
        zkpYesNo(isSubItem_), parentItemRef_, debugTextOf(incomeAccount_), debugTextOf(expenseAccount_),
        zkpOptionalValue(purchaseCost_), purchaseDescription_, zkpYesNo(priceIncludesTax_),
        zkpYesNo(priceIncludesPurchaseTax_), ZKPListEntity::debugDescription());
}
