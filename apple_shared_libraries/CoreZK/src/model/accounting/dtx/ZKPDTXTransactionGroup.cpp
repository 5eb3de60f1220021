/*
 * Makes a list of bank transactions answer as one record: amounts are summed over the members,
 * while the description and ledger account id come from the first. The group shares ownership of
 * its members, and those it takes in point back weakly, so no ownership cycle forms. Adding and
 * removing build a new list before replacing the old one. Null members are tolerated throughout.
 */
#include "model/accounting/dtx/ZKPDTXTransactionGroup.h"

#include <algorithm>

#include "base/ClassBuilder.h"
#include "base/Format.h"

using Group = ZKPDTXTransactionGroup;

const base::Class& ZKPDTXTransactionGroup::runtimeClass =
    base::ClassBuilder<Group, ZKPDTXTransaction>::lazy("ZKPDTXTransactionGroup", [](auto& c) {
        c.property("transactions", &Group::transactions_)
            .property("isExpanded", &Group::isExpanded_)
            .property("hasTransfer", &Group::hasTransfer_);
    });

namespace {

std::string membersText(const Group::TransactionList& list, bool debug) {
    std::string text = "(";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) text += ", ";
        text += list[i] ? (debug ? list[i]->debugDescription() : list[i]->description()) : std::string("(null)");
    }
    return text + ")";
}

}  // namespace

std::shared_ptr<ZKPDTXTransactionGroup> ZKPDTXTransactionGroup::initWithTransactions(TransactionList transactions) {
    auto group = std::make_shared<Group>();
    group->transactions_ = std::move(transactions);
    // The back reference needs a shared pointer to the group, so members are linked here, after
    // the group exists, and not in a constructor.
    for (const auto& member : group->transactions_)
        if (member) member->setParentTransactionGroup(group);
    return group;
}

// The base class supplies shared_from_this, hence the cast; the group must already be held by a
// shared pointer.
std::shared_ptr<ZKPDTXTransactionGroup> ZKPDTXTransactionGroup::self() {
    return std::static_pointer_cast<Group>(shared_from_this());
}

std::shared_ptr<ZKPDTXTransaction> ZKPDTXTransactionGroup::transactionAtIndex(std::uint64_t index) const {
    return index < transactions_.size() ? transactions_[index] : nullptr;
}

// Signed sum: members of 30 and -12 give 18.
base::Decimal ZKPDTXTransactionGroup::amount() const {
    base::Decimal sum;
    for (const auto& member : transactions_)
        if (member) sum = sum + member->amount();
    return sum;
}

base::Decimal ZKPDTXTransactionGroup::openBalance() const {
    base::Decimal sum;
    for (const auto& member : transactions_)
        if (member) sum = sum + member->openBalance();
    return sum;
}

std::string ZKPDTXTransactionGroup::txnDescription() const {
    return !transactions_.empty() && transactions_.front() ? transactions_.front()->txnDescription() : std::string();
}

ZKPDTXTransaction::OptionalString ZKPDTXTransactionGroup::zkwAccountId() const {
    return !transactions_.empty() && transactions_.front() ? transactions_.front()->zkwAccountId() : std::nullopt;
}

// The sign comes from the first member's open balance, not from the group's sum. A first member at
// -12.50 described as "Coffee" gives "-Coffee"; a zero balance counts as "+", and an empty group
// gives just "+".
std::string ZKPDTXTransactionGroup::uniqueIdentifier() const {
    const auto& first = transactions_.empty() ? nullptr : transactions_.front();
    const bool moneyOut = first && first->openBalance().isNegative();
    return base::format("%@%@", std::string(moneyOut ? "-" : "+"), txnDescription());
}

// Reads the first member's date without comparing, as latestDate reads the last one's, so both
// rely on the members being in date order.
std::optional<base::Date> ZKPDTXTransactionGroup::earliestDate() const {
    return !transactions_.empty() && transactions_.front() ? transactions_.front()->txnDate() : std::nullopt;
}

std::optional<base::Date> ZKPDTXTransactionGroup::latestDate() const {
    return !transactions_.empty() && transactions_.back() ? transactions_.back()->txnDate() : std::nullopt;
}

bool ZKPDTXTransactionGroup::hasError() const {
    return std::any_of(transactions_.begin(), transactions_.end(), [](const auto& m) { return m && m->hasError(); });
}

bool ZKPDTXTransactionGroup::validateAndSetError() {
    bool valid = true;
    // No early exit: a later member must still get its own error set or cleared after an earlier
    // one fails.
    for (const auto& member : transactions_)
        if (member && !member->validateAndSetError()) valid = false;
    return valid;
}

std::uint64_t ZKPDTXTransactionGroup::numTransfersTransactions() const {
    return static_cast<std::uint64_t>(std::count_if(transactions_.begin(), transactions_.end(), [](const auto& m) {
        return m && m->acceptAction() == ZKPDTXTransaction::Transfer;
    }));
}

// A recognized member passes without a category; otherwise its first add line must have one. A
// null member makes the answer false, while an empty group gives true.
bool ZKPDTXTransactionGroup::allTransactionsHaveRules() const {
    return std::all_of(transactions_.begin(), transactions_.end(), [](const auto& m) {
        return m && m->isCategorySourceRule() && (m->isRecognized() || m->category() != nullptr);
    });
}

// Unlike the single record, which makes a new group, this extends the same group and returns it.
// The new member goes to the end, and null changes nothing.
std::shared_ptr<ZKPDTXTransactionGroup> ZKPDTXTransactionGroup::groupByAddingTransaction(std::shared_ptr<ZKPDTXTransaction> other) {
    auto group = self();
    if (!other) return group;
    other->setParentTransactionGroup(group);
    TransactionList next = transactions_;
    next.push_back(std::move(other));
    transactions_ = std::move(next);
    return group;
}

void ZKPDTXTransactionGroup::removeTransaction(const std::shared_ptr<ZKPDTXTransaction>& transaction) {
    if (!transaction) return;
    TransactionList next;
    // Drops every member that is the same object or equal by class and identifier, not just the
    // first; null entries stay.
    for (const auto& member : transactions_)
        if (!(member && (member == transaction || member->isEqual(*transaction)))) next.push_back(member);
    transactions_ = std::move(next);
}

std::shared_ptr<base::Object> ZKPDTXTransactionGroup::copy() const {
    auto made = std::make_shared<Group>();
    TransactionList members;
    members.reserve(transactions_.size());
    for (const auto& member : transactions_) {
        auto copied = member ? std::dynamic_pointer_cast<ZKPDTXTransaction>(member->copy()) : nullptr;
        // A copied record keeps the group of its source, so it must be pointed to the new group
        // here.
        if (copied) copied->setParentTransactionGroup(made);
        members.push_back(std::move(copied));
    }
    made->transactions_ = std::move(members);
    made->isExpanded_ = isExpanded_;
    return made;
}

// The group's own part is followed by the text for the inherited record fields.
std::string ZKPDTXTransactionGroup::description() const {
    return base::format("#ZKPDTXTransactionGroup: [transactions=%@; isExpanded=%@]:%@", membersText(transactions_, false),
                        std::string(isExpanded_ ? "YES" : "NO"), describe(false));
}

std::string ZKPDTXTransactionGroup::debugDescription() const {
    return base::format("#ZKPDTXTransactionGroup: [transactions=%@; isExpanded=%@]:%@", membersText(transactions_, true),
                        std::string(isExpanded_ ? "YES" : "NO"), describe(true));
}
