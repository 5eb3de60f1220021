/*
 * Carries a deposit's cash back through its V3 body, archives and descriptions. The amount and
 * memo are held by the base class, so only the account and the transaction id are stored here.
 * Archives include the base's state, while the V3 body is built without it.
 */
#include "model/accounting/ZKPCashBack.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCodingValues.h"

const base::Class& ZKPCashBack::runtimeClass = base::ClassBuilder<ZKPCashBack, ZKPTransaction>::lazy(
    "ZKPCashBack", [](base::ClassBuilder<ZKPCashBack, ZKPTransaction>& c) {
        c.property("cashBackAccount", &ZKPCashBack::cashBackAccount_)
            .property("transactionId", &ZKPCashBack::transactionId_);
    });

namespace {

[[maybe_unused]] const bool kNames = ZKPEntityBase::registerEntityClassNames(
    "ZKPCashBack", {.entityType = "CashBack", .v3EntityType = "CashBack"});

}  // namespace

bool ZKPCashBack::hasContent() const {
    // Tests presence, not value: a stored amount of 0 or an empty memo counts as content, while a
    // transaction id alone does not.
    return cashBackAccount_ || note() || ZKPTransaction::storedTotalAmount();
}

void ZKPCashBack::toV3Map(base::Dictionary& body) const {
    // The base's toV3Map is not called, because the deposit's nested object takes just these three
    // members. An account without an id is left out like a missing account.
    setJSONKeyValuePairs(body,
                         {
                             {"AccountRef.value",
                              cashBackAccount_ ? zkpBodyValue(cashBackAccount_->internalId()) : std::nullopt},
                             {"Memo", zkpBodyValue(note())},
                             {"Amount", zkpBodyValue(storedTotalAmount())},
                         });
}

void ZKPCashBack::encodeWithCoder(base::Coder& coder) const {
    ZKPTransaction::encodeWithCoder(coder);
    coder.encodeObject(cashBackAccount_
                           ? base::Value(std::static_pointer_cast<base::Object>(cashBackAccount_))
                           : base::Value(),
                       "cashBackAccount");
    coder.encodeObject(zkpOptionalValue(transactionId_), "transactionId");
}

bool ZKPCashBack::initWithCoder(base::Coder& coder) {
    if (!ZKPTransaction::initWithCoder(coder)) return false;
    // The keys here must match those in encodeWithCoder. The fields are read only after the base
    // has decoded its own part.
    cashBackAccount_ = coder.decodeObjectOfClass<ZKPAccount>("cashBackAccount");
    transactionId_ = zkpDecodeText(coder, "transactionId");
    return !coder.error();
}

std::string ZKPCashBack::description() const {
    return base::format("#ZKPCashBack: [cashBackAccount=%@; transactionId=%@]: %@", cashBackAccount_,
                        transactionId_, ZKPTransaction::description());
}

std::string ZKPCashBack::debugDescription() const {
    return base::format("#ZKPCashBack: [cashBackAccount=%@; transactionId=%@]: %@", cashBackAccount_,
                        transactionId_, ZKPTransaction::debugDescription());
}
