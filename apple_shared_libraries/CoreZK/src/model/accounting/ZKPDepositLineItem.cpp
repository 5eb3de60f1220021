/*
 * Describes one line of a deposit: the account, the contact the money came from with its type, and
 * the payment method. The service body is written in two steps, the common line members at the top
 * and the deposit details under the key kDetailType. Copying, archiving and descriptions combine
 * these fields with what the base line item provides.
 */
#include "model/accounting/ZKPDepositLineItem.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCodingValues.h"
#include "model/accounting/ZKPV3Constants.h"
#include "model/accounting/ZKPV3TransactionConstants.h"

using DepositLine = ZKPDepositLineItem;

const base::Class& ZKPDepositLineItem::runtimeClass =
    base::ClassBuilder<DepositLine, ZKPTransactionLineItem>::lazy(
        "ZKPDepositLineItem", [](base::ClassBuilder<DepositLine, ZKPTransactionLineItem>& c) {
            // These four names are also the archive keys used by the coder methods below.
            c.property("account", &DepositLine::account_)
                .property("receivedFromContact", &DepositLine::receivedFromContact_)
                .property("receivedFromType", &DepositLine::receivedFromType_)
                .property("paymentMethod", &DepositLine::paymentMethod_)
                .factory([] { return std::make_shared<DepositLine>(); });
        });

namespace {

template <class T>
base::Value objectValue(const std::shared_ptr<T>& object) {
    // Null becomes an empty value, so an unset field still has its key encoded.
    return object ? base::Value(std::static_pointer_cast<base::Object>(object)) : base::Value();
}

template <class T>
std::optional<base::Value> idValue(const std::shared_ptr<T>& entity) {
    // Gives no value for a missing entity, so the callers below need no null checks of their own.
    return entity ? zkpBodyValue(entity->internalId()) : std::nullopt;
}

// Joins the detail key and a member with a dot: key("CheckNum") gives the text of kDetailType
// followed by ".CheckNum". The dot places the member inside the detail object.
std::string key(std::string_view member) { return base::format("%@.%@", DepositLine::kDetailType, member); }

}  // namespace

void ZKPDepositLineItem::toV3Map(base::Dictionary& body) const {
    // The base line's toV3Map is not called, so a member added there does not reach a deposit line
    // unless it is added here too.
    setJSONKeyValuePairs(body, {
                                   {ZKP_V3_ID, zkpBodyValue(internalId())},
                                   {ZKP_V3_DESCRIPTION_TEXT, zkpBodyValue(descriptionText())},
                                   {ZKP_V3_AMOUNT, zkpBodyValue(amount())},
                                   {ZKP_V3_DETAIL_TYPE, base::Value(std::string(kDetailType))},
                               });
    // Must come before the check for kDetailType below, which adds an empty object when none of
    // these pairs has created one. The type is sent just with a contact: a receivedFromType_ left
    // over without one is dropped from the body.
    setJSONKeyValuePairs(
        body, {
                  {key("Entity.value"), idValue(receivedFromContact_)},
                  {key("Entity.type"), receivedFromContact_ ? zkpBodyValue(receivedFromType_) : std::nullopt},
                  {key("ClassRef.value"), idValue(category())},
                  {key("AccountRef.value"), idValue(account_)},
                  {key("PaymentMethodRef.value"), idValue(paymentMethod_)},
                  {key("CheckNum"), zkpBodyValue(referenceNumber())},
              });
    // An empty detail object still tells the service the line's kind.
    if (!body.find(kDetailType)) body.set(std::string(kDetailType), base::Value(base::Dictionary()));
}

// Builds a new line but passes on the same account, contact and payment method pointers, so a
// change to one of those objects shows in both lines. The result is a plain ZKPDepositLineItem, so
// a derived class with fields of its own needs its own copy.
std::shared_ptr<base::Object> ZKPDepositLineItem::copy() const {
    auto made = std::make_shared<DepositLine>();
    copyLineValuesTo(*made);
    // Set separately from the shared line values; a field added to this class likewise needs its
    // own line here and in both coder methods.
    made->setReferenceNumber(referenceNumber());
    made->setAccount(account_);
    made->setReceivedFromContact(receivedFromContact_);
    made->setReceivedFromType(receivedFromType_);
    made->setPaymentMethod(paymentMethod_);
    return made;
}

// The base fields go first, the order in which initWithCoder reads them back.
void ZKPDepositLineItem::encodeWithCoder(base::Coder& coder) const {
    ZKPTransactionLineItem::encodeWithCoder(coder);
    coder.encodeObject(objectValue(account_), "account");
    coder.encodeObject(objectValue(receivedFromContact_), "receivedFromContact");
    coder.encodeObject(zkpOptionalValue(receivedFromType_), "receivedFromType");
    coder.encodeObject(objectValue(paymentMethod_), "paymentMethod");
}

bool ZKPDepositLineItem::initWithCoder(base::Coder& coder) {
    // A base failure stops here, before this class's fields are touched.
    if (!ZKPTransactionLineItem::initWithCoder(coder)) return false;
    account_ = coder.decodeObjectOfClass<ZKPAccount>("account");
    receivedFromContact_ = coder.decodeObjectOfClass<ZKPContact>("receivedFromContact");
    receivedFromType_ = zkpDecodeText(coder, "receivedFromType");
    paymentMethod_ = coder.decodeObjectOfClass<ZKPPaymentMethod>("paymentMethod");
    // One check covers the decodes above, so on false some fields may already have been replaced
    // and the object should be discarded.
    return !coder.error();
}

// receivedFromType_ does not appear in either text, so a wrong type has to be looked up in the
// field itself.
std::string ZKPDepositLineItem::description() const {
    return base::format("#ZKPDepositLineItem: [account=%@; receivedFromContact=%@; paymentMethod=%@]: %@",
                        account_, receivedFromContact_, paymentMethod_,
                        ZKPTransactionLineItem::description());
}

std::string ZKPDepositLineItem::debugDescription() const {
    // Differs from description() in the inherited part alone, so a change to the format belongs in
    // both.
    return base::format("#ZKPDepositLineItem: [account=%@; receivedFromContact=%@; paymentMethod=%@]: %@",
                        account_, receivedFromContact_, paymentMethod_,
                        ZKPTransactionLineItem::debugDescription());
}
