/*
 * Turns a service map into a light reference, finds its payee through the shared financial data
 * provider, and loads the full transaction through ZKWTxnTypeMap when asked. Parsing stores the id
 * and numeric type that the later lookup depends on, so readTransactionFromLocalDBWithError is
 * useful after entityFromNextGenMap or the matching setters have run. The id, type and sequence
 * number form the identity that isEqual and hash share.
 */
#include "model/accounting/dtx/ZKPDTXLinkedTransactionRef.h"

#include <functional>

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_transfer/ZKPNextGenService.h"
#include "framework_extensions/DecimalNumber+ZKPExtensions.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPTransaction.h"
#include "model/accounting/ZKWTxnTypeMap.h"
#include "model/accounting/dtx/ZKPDTXJSONValues.h"
#include "utilities/ZKPLogger.h"

using Ref = ZKPDTXLinkedTransactionRef;

// The numeric type and the sequence number are not among the registered properties; copy() carries
// them over through their setters. The factory needs the class to stay default-constructible.
const base::Class& ZKPDTXLinkedTransactionRef::runtimeClass =
    base::ClassBuilder<Ref>::lazy("ZKPDTXLinkedTransactionRef", [](base::ClassBuilder<Ref>& c) {
        c.property("entityId", &Ref::entityId_)
            .property("transactionFDMName", &Ref::transactionFDMName_)
            .property("namedEntity", &Ref::namedEntity_)
            .property("namedEntityFDMName", &Ref::namedEntityFDMName_)
            .property("namedEntityId", &Ref::namedEntityId_)
            .property("txnDate", &Ref::txnDate_)
            .property("totalAmount", &Ref::totalAmount_)
            .property("openBalance", &Ref::openBalance_)
            .property("refNumber", &Ref::refNumber_)
            .property("syncToken", &Ref::syncToken_)
            .protocol("Copying")
            .protocol("ZKPEntityBaseProtocol")
            .factory([] { return std::make_shared<Ref>(); });
    });

namespace {

using ZKPDTXJSONValues::amountOf;
using ZKPDTXJSONValues::textOf;

// The 0 for a missing key matters for the type: readTransactionFromLocalDBWithError looks up types
// above 0 and skips the rest.
std::int64_t integerOf(const base::Dictionary& map, std::string_view key) {
    const base::Value* value = map.find(key);
    return value ? value->integerValue() : 0;
}

}  // namespace

void ZKPDTXLinkedTransactionRef::entityFromNextGenMap(const base::Dictionary& map) {
    entityId_ = textOf(map, ZKP_NG_DTX_ZKW_TXN_ID);
    transactionType_ = integerOf(map, ZKP_NG_DTX_TXN_TYPE_ID);
    transactionFDMName_ = textOf(map, ZKP_NG_DTX_TXN_FDM_NAME);
    namedEntityId_ = textOf(map, ZKP_NG_DTX_NAME_ID);
    // A payee id without a type name stays stored, but no contact is looked up, and parsing goes
    // on after the log line.
    if (namedEntityId_) {
        namedEntityFDMName_ = textOf(map, ZKP_NG_DTX_NAME_TYPE_FDM_NAME);
        if (namedEntityFDMName_)
            updateNamedEntityWithId(namedEntityId_, namedEntityFDMName_);
        else
            ZKP_LOG_ERROR(std::string("nameTypeFdmName must not be nil."));
    }
    // A missing date is passed over silently; a text that cannot be read as a day leaves txnDate_
    // empty and is logged.
    if (const auto date = textOf(map, ZKP_NG_DTX_TXN_DATE)) {
        txnDate_ = ZKPNextGenService::dateOnlyDateFromDateString(date);
        if (!txnDate_) logInvalidDateInField(ZKP_NG_DTX_TXN_DATE);
    }
    totalAmount_ = amountOf(map, ZKP_NG_DTX_AMOUNT);
    openBalance_ = amountOf(map, ZKP_NG_DTX_OPEN_BALANCE);
    // Must follow the reading of the amount, which it copies: amount 120.50 without an open
    // balance gives 120.50 for both. An open balance read as 0 counts as present and stays 0.
    if (!openBalance_) openBalance_ = totalAmount_;
    refNumber_ = textOf(map, ZKP_NG_DTX_REFERENCE_NUMBER);
    sequenceNumber_ = static_cast<std::uint64_t>(integerOf(map, ZKP_NG_DTX_ZKW_TXN_SEQ_ID));
    syncToken_ = textOf(map, ZKP_NG_DTX_EDIT_SEQUENCE);
}

// The parser passes this object's own id and type name by reference, so in that case the last two
// assignments change nothing. When there is no provider or no contact is found, the payee becomes
// null while the id and type name are still kept.
void ZKPDTXLinkedTransactionRef::updateNamedEntityWithId(const OptionalString& entityId,
                                                         const OptionalString& fdmName) {
    if (!entityId && !fdmName) return;
    const auto provider = ZKPFinancialDataProvider::sharedInstance();
    namedEntity_ = provider ? provider->getContactDetailById(entityId, fdmName) : nullptr;
    namedEntityId_ = entityId;
    namedEntityFDMName_ = fdmName;
}

std::expected<std::shared_ptr<ZKPTransaction>, ZKPError>
ZKPDTXLinkedTransactionRef::readTransactionFromLocalDBWithError() const {
    // Starts as a success holding null, so a skipped lookup and one that finds nothing both end in
    // the shared log line below.
    std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> found = std::shared_ptr<ZKPTransaction>();
    if (entityId_ && transactionType_ > 0) {
        found = ZKWTxnTypeMap::getDetailByType(transactionType_, entityId_);
        // The first test rules out an error, the second a null transaction. Callers need both
        // tests too, since "not found" comes back as a success with a null pointer.
        if (found && *found) return found;
    } else {
        ZKP_LOG_WARNING(
            base::format("[WARN_PREFIX]Attempted to access transaction from ref with entityId %@ and "
                         "transactionType %lu!",
                         entityId_, static_cast<std::uint64_t>(transactionType_)));
    }
    ZKP_LOG_ERROR(base::format("No transaction found matching transaction type %d for entityID %@.",
                               transactionType_, entityId_));
    if (!found) return found;
    return std::shared_ptr<ZKPTransaction>();
}

// The instance comes from the object's runtime class, so a subclass can be copied as its own type;
// a plain reference is used when there is no class or its instance is of another type. A new field
// has to be added here by hand.
std::shared_ptr<base::Object> ZKPDTXLinkedTransactionRef::copy() const {
    const base::Class* cls = objectClass();
    auto made = cls ? std::dynamic_pointer_cast<Ref>(cls->makeInstance()) : nullptr;
    if (!made) made = std::make_shared<Ref>();
    made->setEntityId(entityId_);
    made->setTransactionType(transactionType_);
    made->setTransactionFDMName(transactionFDMName_);
    made->setNamedEntityId(namedEntityId_);
    made->setNamedEntityFDMName(namedEntityFDMName_);
    made->setNamedEntity(namedEntity_ ? std::dynamic_pointer_cast<ZKPContact>(namedEntity_->copy())
                                      : nullptr);
    made->setTxnDate(txnDate_);
    made->setTotalAmount(totalAmount_);
    made->setOpenBalance(openBalance_);
    made->setRefNumber(refNumber_);
    made->setSequenceNumber(sequenceNumber_);
    made->setSyncToken(syncToken_);
    return made;
}

// Two distinct references without ids are never equal, even if all else agrees. Amounts, dates and
// sync tokens are ignored, so an older and a newer reading of the same transaction compare equal.
bool ZKPDTXLinkedTransactionRef::isEqual(const base::Object& other) const {
    if (this == &other) return true;
    const auto* ref = dynamic_cast<const Ref*>(&other);
    return ref && entityId_ && ref->entityId_ && *entityId_ == *ref->entityId_ &&
           transactionType_ == ref->transactionType_ && sequenceNumber_ == ref->sequenceNumber_;
}

// Uses the same three fields as isEqual and must change along with it. Without an id, type 2 and
// sequence number 5 give (31 + 0) * 31 = 961, then (961 + 2) * 31 = 29853, then 29858. The
// arithmetic is unsigned, so overflow wraps harmlessly.
std::size_t ZKPDTXLinkedTransactionRef::hash() const {
    const std::uint64_t idHash = entityId_ ? std::hash<std::string>()(*entityId_) : 0;
    std::uint64_t result = (kZKP_BASIC_HASH_PRIME + idHash) * kZKP_BASIC_HASH_PRIME;
    result = (result + static_cast<std::uint64_t>(transactionType_)) * kZKP_BASIC_HASH_PRIME;
    return static_cast<std::size_t>(result + sequenceNumber_);
}

// The payee appears by name, and the date is wrapped in a base::Value so that a missing one can be
// passed as an empty value.
std::string ZKPDTXLinkedTransactionRef::description() const {
    return base::format(
        "#ZKPTransactionRef: [entityId=%@; transactionType=%lu; transactionFDMName=%@; namedEntity=%@; "
        "txnDate=%@; "
        "totalAmount=%@; openBalance=%@; refNumber=%@; sequenceNumber=%lu; syncToken=%@]",
        entityId_, static_cast<std::uint64_t>(transactionType_), transactionFDMName_,
        namedEntity_ ? namedEntity_->name() : std::nullopt, txnDate_ ? base::Value(*txnDate_) : base::Value(),
        totalAmount_, openBalance_, refNumber_, sequenceNumber_, syncToken_);
}
