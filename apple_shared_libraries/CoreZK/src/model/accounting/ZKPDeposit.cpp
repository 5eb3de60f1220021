/*
 * Adds an account, a cash back and transaction links to a taxable transaction, and writes them to
 * the service body, the archive and the log text. Validation and the body go straight to
 * ZKPTransaction, passing over the taxable layer, while archiving and descriptions go through it.
 * In the body the links become extra entries of the line list.
 */
#include "model/accounting/ZKPDeposit.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCodingValues.h"
#include "model/accounting/ZKPV3TransactionConstants.h"

const base::Class& ZKPDeposit::runtimeClass = base::ClassBuilder<ZKPDeposit, ZKPTaxableTransaction>::lazy(
    "ZKPDeposit", [](base::ClassBuilder<ZKPDeposit, ZKPTaxableTransaction>& c) {
        // The links are not registered as a property here; the two coder methods carry them by
        // hand.
        c.property("depositToAccount", &ZKPDeposit::depositToAccount_)
            .property("cashBack", &ZKPDeposit::cashBack_);
    });

namespace {

[[maybe_unused]] const bool kNames = ZKPEntityBase::registerEntityClassNames(
    "ZKPDeposit", {.entityType = "Deposit", .v3EntityType = "Deposit"});

template <class T>
base::Value objectValue(const std::shared_ptr<T>& object) {
    // A null pointer becomes an empty value, not a value that wraps a null object.
    return object ? base::Value(std::static_pointer_cast<base::Object>(object)) : base::Value();
}

}  // namespace

// An absent cash back counts as zero; an amount of -5 counts as non-zero.
bool ZKPDeposit::hasNonZeroCashBack() const { return cashBack_ && !cashBack_->totalAmount().isZero(); }

ZKPValidationResult ZKPDeposit::validate() const { return ZKPTransaction::validate(); }

void ZKPDeposit::toV3Map(base::Dictionary& body) const {
    ZKPTransaction::toV3Map(body);
    if (depositToAccount_)
        setJSONValue(body, zkpBodyValue(depositToAccount_->internalId()), "DepositToAccountRef.value");
    // This asks for any content, not for an amount, so it is a different test from
    // hasNonZeroCashBack().
    if (cashBack_ && cashBack_->hasContent()) {
        base::Dictionary member;
        cashBack_->toV3Map(member);
        body.set("CashBack", base::Value(std::move(member)));
    }
    // Link lines are appended after the deposit's own lines: two line items and three non-null
    // links add three entries behind those the items gave.
    base::Array lines = getLineItemsV3Map();
    for (const auto& link : linkedTransactions_) {
        if (!link) continue;
        base::Dictionary line;
        // Each link gets a line of its own, with a one-element array, even when several links
        // could share one.
        line.set(std::string(ZKP_V3_LINKED_TXN_LIST), base::Value(base::Array{base::Value(link->toV3Dictionary())}));
        lines.emplace_back(std::move(line));
    }
    // Set after the base body has been written, so this combined list is the one that stands under
    // the line key.
    body.set(std::string(ZKP_V3_LINE), base::Value(std::move(lines)));
}

void ZKPDeposit::addTxnLinksToMap(base::Dictionary&) const {}

void ZKPDeposit::encodeWithCoder(base::Coder& coder) const {
    ZKPTaxableTransaction::encodeWithCoder(coder);
    coder.encodeObject(objectValue(depositToAccount_), "depositToAccount");
    coder.encodeObject(objectValue(cashBack_), "cashBack");
    base::Array links;
    // A null link is archived as an empty value, which decoding skips, so the restored list can be
    // shorter than the archived one.
    for (const auto& link : linkedTransactions_) links.push_back(objectValue(link));
    coder.encodeObject(base::Value(std::move(links)), "linkedTransactions");
}

bool ZKPDeposit::initWithCoder(base::Coder& coder) {
    if (!ZKPTaxableTransaction::initWithCoder(coder)) return false;
    depositToAccount_ = coder.decodeObjectOfClass<ZKPAccount>("depositToAccount");
    cashBack_ = coder.decodeObjectOfClass<ZKPCashBack>("cashBack");
    // Emptied first, so decoding into a deposit that already has links replaces them instead of
    // adding to them.
    linkedTransactions_.clear();
    const base::Value values = coder.decodeObjectOfClass(base::Class::kArray, "linkedTransactions");
    // A missing or non-array value leaves the list empty and is not by itself a failure; the
    // coder's error decides at the end.
    if (const auto* list = values.asArray())
        for (const auto& entry : *list)
            if (auto link = entry.asObjectOf<ZKPTransactionLink>())
                linkedTransactions_.push_back(std::move(link));
    return !coder.error();
}

// Builds both texts; the flag changes just the inherited part, and links use description() either
// way.
std::string ZKPDeposit::describe(bool debug) const {
    std::string links = "(";
    for (std::size_t i = 0; i < linkedTransactions_.size(); ++i) {
        if (i) links += ", ";
        links += linkedTransactions_[i] ? linkedTransactions_[i]->description() : std::string("(null)");
    }
    links += ")";
    return base::format(
        "#ZKPDeposit: [depositToAccount=%@; cashBack=%@; linkedTransactions=%@;]: %@", depositToAccount_,
        cashBack_, links,
        debug ? ZKPTaxableTransaction::debugDescription() : ZKPTaxableTransaction::description());
}

std::string ZKPDeposit::description() const { return describe(false); }

std::string ZKPDeposit::debugDescription() const { return describe(true); }
