#include "model/accounting/dtx/ZKPDTXTransaction.h"

#include <functional>

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "framework_extensions/DecimalNumber+ZKPExtensions.h"
#include "data_transfer/ZKPNextGenService.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPClass.h"
#include "model/accounting/ZKPContact.h"
#include "model/accounting/ZKPDepartment.h"

using Txn = ZKPDTXTransaction;

const base::Class& ZKPDTXTransaction::runtimeClass =
    base::ClassBuilder<Txn>("ZKPDTXTransaction")
        .property("entityId", &Txn::entityId_)
        .property("txnDate", &Txn::txnDate_)
        .property("txnDetail", &Txn::txnDetail_)
        .property("zkwAccountId", &Txn::zkwAccountId_)
        .property("memo", &Txn::memo_)
        .protocol("Copying")
        .protocol("ZKPEntityBaseProtocol");

namespace {

// The account type of a credit card.
constexpr ZKPAccount::Enum kCreditCardAccountType = 6;

std::optional<std::string> textOf(const base::Dictionary& map, std::string_view key) {
    const base::Value* value = map.find(key);
    return value && value->asString() ? std::optional<std::string>(*value->asString()) : std::nullopt;
}

std::optional<base::Decimal> amountOf(const base::Dictionary& map, std::string_view key) {
    const base::Value* value = map.find(key);
    return value ? decimalNumberFromZKWAmountOrQty(*value) : std::nullopt;
}

base::Decimal sumOf(const ZKPDTXTransaction::Lines& lines) {
    base::Decimal sum;
    for (const auto& line : lines)
        if (line && line->amount()) sum = sum + *line->amount();
    return sum;
}

}  // namespace

ZKPDTXTransaction::ZKPDTXTransaction() {
    addZkwTxnLineItems_.push_back(ZKPDTXTransactionLineItem::emptyLineItem());
    remainderZkwTxnLineItems_.push_back(ZKPDTXTransactionLineItem::emptyLineItem());
}

void ZKPDTXTransaction::setOpenBalance(base::Decimal v) {
    openBalance_ = std::move(v);
    absOpenBalance_ = openBalance_ < base::Decimal() ? openBalance_.negated() : openBalance_;
    if (addZkwTxnLineItems_.size() == 1 && addZkwTxnLineItems_.front())
        addZkwTxnLineItems_.front()->setAmount(absOpenBalance_);
    recalculate();
}

bool ZKPDTXTransaction::isMoneyIn() const { return !(openBalance_ < base::Decimal()); }

bool ZKPDTXTransaction::isPayeeSplit() const {
    if (zkwAccount_ && zkwAccount_->accountType() == kCreditCardAccountType) return false;
    return isMoneyIn();
}

std::optional<base::Decimal>
ZKPDTXTransaction::linkedTransactionRefOpenBalance(const ZKPDTXLinkedTransactionRef& ref) const {
    if (!ref.openBalance()) return std::nullopt;
    return isMoneyIn() ? *ref.openBalance() : ref.openBalance()->negated();
}

void ZKPDTXTransaction::recalculate() {
    splitAmount_ = sumOf(addZkwTxnLineItems_);
    base::Decimal matched;
    for (const auto& ref : matchedTransactions_)
        if (ref)
            if (const auto balance = linkedTransactionRefOpenBalance(*ref)) matched = matched + *balance;
    matchedAmount_ = matched;
    remainderAmount_ = sumOf(remainderZkwTxnLineItems_);
}

void ZKPDTXTransaction::entityFromNextGenMap(const base::Dictionary& map) {
    entityId_ = textOf(map, "vavTxnId");
    if (const auto amount = amountOf(map, "amount")) {
        amount_ = *amount;
        absAmount_ = amount_ < base::Decimal() ? amount_.negated() : amount_;
    }
    if (const auto balance = amountOf(map, "openBalance")) setOpenBalance(*balance);
    if (const auto date = textOf(map, "vavTxnDate")) txnDate_ = ZKPNextGenService::dateOnlyDateFromDateString(date);
    txnDescription_ = textOf(map, "description");
    txnDetail_ = textOf(map, "fiMemo");
    zkwAccountId_ = textOf(map, "zkwAccountId");
}

std::shared_ptr<base::Object> ZKPDTXTransaction::copy() const {
    auto made = std::make_shared<Txn>(*this);
    Lines lines;
    for (const auto& line : addZkwTxnLineItems_)
        lines.push_back(line ? std::dynamic_pointer_cast<ZKPDTXTransactionLineItem>(line->copy()) : nullptr);
    made->addZkwTxnLineItems_ = std::move(lines);
    Lines remainder;
    for (const auto& line : remainderZkwTxnLineItems_)
        remainder.push_back(line ? std::dynamic_pointer_cast<ZKPDTXTransactionLineItem>(line->copy()) : nullptr);
    made->remainderZkwTxnLineItems_ = std::move(remainder);
    Refs refs;
    for (const auto& ref : matchedTransactions_)
        refs.push_back(ref ? std::dynamic_pointer_cast<ZKPDTXLinkedTransactionRef>(ref->copy()) : nullptr);
    made->matchedTransactions_ = std::move(refs);
    return made;
}

bool ZKPDTXTransaction::isEqual(const base::Object& other) const {
    if (&other == this) return true;
    if (other.className() != className()) return false;
    const auto* txn = dynamic_cast<const Txn*>(&other);
    return txn && txn->entityId_ == entityId_;
}

std::size_t ZKPDTXTransaction::hash() const { return std::hash<std::string>{}(entityId_.value_or(std::string())); }

std::string ZKPDTXTransaction::description() const {
    return base::format(
        "#ZKPDTXTransaction: [entityId=%@; amount=%@; openBalance=%@; txnDate=%@; txnDescription=%@; "
        "zkwAccountId=%@; acceptAction=%lu; origin=%lu; destination=%lu]",
        entityId_, base::Value(amount_), base::Value(openBalance_),
        txnDate_ ? base::Value(*txnDate_) : base::Value(), txnDescription(), zkwAccountId_, acceptAction_,
        originState_, destinationState_);
}
