/*
 * Adds a transfer's two accounts to what the base transaction writes, archives, decodes and
 * describes. The body and the archive take the base part first and the accounts after it. A V3
 * body reduces each account to its id, while the archive is given the account object itself.
 */
#include "model/accounting/ZKPTransfer.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCodingValues.h"
#include "model/accounting/ZKPV3TransactionConstants.h"

const base::Class& ZKPTransfer::runtimeClass = base::ClassBuilder<ZKPTransfer, ZKPTransaction>::lazy(
    "ZKPTransfer", [](base::ClassBuilder<ZKPTransfer, ZKPTransaction>& c) {
        c.property("fromAccount", &ZKPTransfer::fromAccount_).property("toAccount", &ZKPTransfer::toAccount_);
    });

namespace {

// Nothing reads this constant: it exists for its initialiser, which registers the entity names as
// a side effect.
[[maybe_unused]] const bool kNames = ZKPEntityBase::registerEntityClassNames(
    "ZKPTransfer", {.entityType = "Transfer", .v3EntityType = "Transfer"});

// A missing account gives no value, so its reference is left out of the body.
std::optional<base::Value> accountId(const std::shared_ptr<ZKPAccount>& account) {
    return account ? zkpBodyValue(account->internalId()) : std::nullopt;
}

// A missing account becomes an empty Value, so both archive keys are passed to the coder in either
// case.
base::Value objectValue(const std::shared_ptr<ZKPAccount>& account) {
    return account ? base::Value(std::static_pointer_cast<base::Object>(account)) : base::Value();
}

}  // namespace

void ZKPTransfer::toV3Map(base::Dictionary& body) const {
    ZKPTransaction::toV3Map(body);
    setJSONKeyValuePairs(body, {
                                   {"FromAccountRef.value", accountId(fromAccount_)},
                                   {"ToAccountRef.value", accountId(toAccount_)},
                                   {ZKP_V3_AMOUNT, zkpBodyValue(storedTotalAmount())},
                               });
}

void ZKPTransfer::encodeWithCoder(base::Coder& coder) const {
    ZKPTransaction::encodeWithCoder(coder);
    coder.encodeObject(objectValue(fromAccount_), "fromAccount");
    coder.encodeObject(objectValue(toAccount_), "toAccount");
}

bool ZKPTransfer::initWithCoder(base::Coder& coder) {
    // When the base part fails, the accounts are not read and keep their earlier values.
    if (!ZKPTransaction::initWithCoder(coder)) return false;
    fromAccount_ = coder.decodeObjectOfClass<ZKPAccount>("fromAccount");
    toAccount_ = coder.decodeObjectOfClass<ZKPAccount>("toAccount");
    // Success depends on the coder's error state; a null account is not tested for here.
    return !coder.error();
}

std::string ZKPTransfer::description() const {
    return base::format("#ZKPTransfer: [fromAccount=%@; toAccount=%@]: %@", fromAccount_, toAccount_,
                        ZKPTransaction::description());
}

std::string ZKPTransfer::debugDescription() const {
    return base::format("#ZKPTransfer: [fromAccount=%@; toAccount=%@]: %@", fromAccount_, toAccount_,
                        ZKPTransaction::debugDescription());
}
