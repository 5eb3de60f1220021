/*
 * Writes a journal line to the service body and the coder, reads it back from the coder, copies it
 * and resolves the entity it names. toV3Map() puts the common members at the top level and the
 * rest under the detail object, whose paths key() builds. The coder pair and copy() carry the same
 * seven fields on top of the base line's values, so a new field has to be added to each of them.
 * entityForLine() turns the stored id and type into an object through the shared data provider.
 */
#include "model/accounting/ZKPJournalEntryLineItem.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCodingValues.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPV3Constants.h"
#include "model/accounting/ZKPV3TransactionConstants.h"
#include "model/accounting/ZKPVendor.h"

using JournalLine = ZKPJournalEntryLineItem;

const base::Class& ZKPJournalEntryLineItem::runtimeClass =
    base::ClassBuilder<JournalLine, ZKPTransactionLineItem>::lazy(
        "ZKPJournalEntryLineItem", [](base::ClassBuilder<JournalLine, ZKPTransactionLineItem>& c) {
            c.property("account", &JournalLine::account_)
                .property("postingType", &JournalLine::postingType_)
                .property("entityRef", &JournalLine::entityRef_)
                .property("detailType", &JournalLine::detailType_)
                .property("entityType", &JournalLine::entityType_)
                .property("department", &JournalLine::department_)
                .property("taxApplicableOn", &JournalLine::taxApplicableOn_)
                .factory([] { return std::make_shared<JournalLine>(); });
        });

namespace {

// Wraps the same object, not a clone, as a coder value; a null pointer becomes an empty value.
template <class T>
base::Value objectValue(const std::shared_ptr<T>& object) {
    return object ? base::Value(std::static_pointer_cast<base::Object>(object)) : base::Value();
}

// No entity gives no value, so the matching reference is left out of the body instead of being
// written without an id.
template <class T>
std::optional<base::Value> idValue(const std::shared_ptr<T>& entity) {
    return entity ? zkpBodyValue(entity->internalId()) : std::nullopt;
}

bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// Builds a dotted path into the detail object: key("AccountRef.value") gives
// "JournalEntryLineDetail.AccountRef.value".
std::string key(std::string_view member) { return base::format("%@.%@", JournalLine::kDetailType, member); }

}  // namespace

// Case matters here and an absent type is not a credit, unlike the test ZKPJournalEntry sums with:
// a line posted "credit" is false here yet counts in creditAmount().
bool ZKPJournalEntryLineItem::isCredit() const { return postingType_ && *postingType_ == kPostingTypeCredit; }

bool ZKPJournalEntryLineItem::canViewTransactionInRegister() const {
    return isComment() || account_ != nullptr;
}

std::shared_ptr<ZKPContact> ZKPJournalEntryLineItem::entityForLine() const {
    // Both texts are checked before the provider is asked for, so a line without an entity causes
    // no lookup.
    if (!hasText(entityRef_) || !hasText(entityType_)) return nullptr;
    // The match is exact: "Customer" and "Vendor" lead to a lookup, while "Employee" or "customer"
    // end with null on the next line.
    const bool customer = *entityType_ == "Customer";
    if (!customer && *entityType_ != "Vendor") return nullptr;
    const auto provider = ZKPFinancialDataProvider::sharedInstance();
    if (!provider) return nullptr;
    if (customer) return provider->getCustomerDetailById(entityRef_);
    return provider->getVendorDetailById(entityRef_);
}

void ZKPJournalEntryLineItem::toV3Map(base::Dictionary& body) const {
    // The detail type sent is the class constant; a different text in detailType_ does not reach
    // the body.
    setJSONKeyValuePairs(body, {
                                   {ZKP_V3_ID, zkpBodyValue(internalId())},
                                   {ZKP_V3_DESCRIPTION_TEXT, zkpBodyValue(descriptionText())},
                                   {ZKP_V3_AMOUNT, zkpBodyValue(amount())},
                                   {ZKP_V3_DETAIL_TYPE, base::Value(std::string(kDetailType))},
                               });
    const auto code = salesTaxCode();
    setJSONKeyValuePairs(body, {
                                   {key("PostingType"), zkpBodyValue(postingType_)},
                                   {key("AccountRef.value"), idValue(account_)},
                                   {key("Entity.EntityRef.value"), zkpBodyValue(entityRef_)},
                                   {key("Entity.Type"), zkpBodyValue(entityType_)},
                                   {key("ClassRef.value"), idValue(category())},
                                   {key("DepartmentRef.value"), idValue(department_)},
                                   {key("TaxCodeRef.value"), idValue(code)},
                                   {key("TaxApplicableOn"), zkpBodyValue(taxApplicableOn_)},
                                   {key("TaxAmount"), zkpBodyValue(taxAmount())},
                               });
    // An empty detail object still tells the service the line's kind.
    if (!body.find(kDetailType)) body.set(std::string(kDetailType), base::Value(base::Dictionary()));
}

// The account and department pointers are shared with the source, so a change to either object
// shows in both lines; setting another pointer on the copy leaves the source alone.
std::shared_ptr<base::Object> ZKPJournalEntryLineItem::copy() const {
    auto made = std::make_shared<JournalLine>();
    copyLineValuesTo(*made);
    made->setAccount(account_);
    made->setPostingType(postingType_);
    made->setEntityRef(entityRef_);
    made->setDetailType(detailType_);
    made->setEntityType(entityType_);
    made->setDepartment(department_);
    made->setTaxApplicableOn(taxApplicableOn_);
    return made;
}

void ZKPJournalEntryLineItem::encodeWithCoder(base::Coder& coder) const {
    ZKPTransactionLineItem::encodeWithCoder(coder);
    coder.encodeObject(objectValue(account_), "account");
    coder.encodeObject(zkpOptionalValue(postingType_), "postingType");
    coder.encodeObject(zkpOptionalValue(entityRef_), "entityRef");
    coder.encodeObject(zkpOptionalValue(detailType_), "detailType");
    coder.encodeObject(zkpOptionalValue(entityType_), "entityType");
    coder.encodeObject(objectValue(department_), "department");
    coder.encodeObject(zkpOptionalValue(taxApplicableOn_), "taxApplicableOn");
}

// Reads by the keys encodeWithCoder() writes. The base line goes first and its failure stops the
// rest; a later coder error returns false with the fields already assigned.
bool ZKPJournalEntryLineItem::initWithCoder(base::Coder& coder) {
    if (!ZKPTransactionLineItem::initWithCoder(coder)) return false;
    account_ = coder.decodeObjectOfClass<ZKPAccount>("account");
    postingType_ = zkpDecodeText(coder, "postingType");
    entityRef_ = zkpDecodeText(coder, "entityRef");
    detailType_ = zkpDecodeText(coder, "detailType");
    entityType_ = zkpDecodeText(coder, "entityType");
    department_ = coder.decodeObjectOfClass<ZKPDepartment>("department");
    taxApplicableOn_ = zkpDecodeText(coder, "taxApplicableOn");
    return !coder.error();
}

std::string ZKPJournalEntryLineItem::description() const {
    return base::format(
        " [ZKPJournalEntryLineItem: account=%@; postingType=%@; entityref=%@; detailType=%@; entityType=%@; "
        "department=%@; taxApplicableOn=%@; taxAmount=%@; %@; ]",
        account_, postingType_, entityRef_, detailType_, entityType_, department_, taxApplicableOn_,
        zkpOptionalValue(taxAmount()), ZKPTransactionLineItem::description());
}

std::string ZKPJournalEntryLineItem::debugDescription() const {
    return "#ZKPJournalEntryLineItem:" + description();
}
