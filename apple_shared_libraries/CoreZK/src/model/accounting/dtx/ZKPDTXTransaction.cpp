/*
 * Models one bank-feed transaction under review, which ends as an add, a match or a transfer. The
 * open balance is the amount to explain; category lines, matched references and remainder lines
 * each hold a way of explaining it, and recalculate turns them into three cached totals that the
 * validators compare with the balance. Editing methods change a list and then recalculate, and
 * they keep a lone line equal to the amount still to cover. Suggested matches move between the
 * suggested, removed and matched lists as other records claim or release them. Service responses
 * finally replace the matches with the resulting ledger transactions.
 */
#include "model/accounting/dtx/ZKPDTXTransaction.h"

#include <algorithm>
#include <functional>

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPClassDA.h"
#include "data_provider/data_accessor/ZKPDepartmentDA.h"
#include "data_provider/data_accessor/ZKPPreferencesDA.h"
#include "data_transfer/ZKPDTXTransactionActionResponse.h"
#include "data_transfer/ZKWV4Error.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPClass.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/ZKPContact.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPDepartment.h"
#include "model/accounting/dtx/ZKPDTXTransactionGroup.h"
#include "utilities/ZKPLogger.h"

using Txn = ZKPDTXTransaction;

// Property names are bound to the stored fields rather than to setters, so the extra work in
// setOpenBalance, such as refreshing the absolute balance and the line amounts, is not part of
// these bindings.
const base::Class& ZKPDTXTransaction::runtimeClass =
    base::ClassBuilder<Txn>::lazy("ZKPDTXTransaction", [](auto& c) {
        c.property("entityId", &Txn::entityId_)
            .property("amount", &Txn::amount_)
            .property("absAmount", &Txn::absAmount_)
            .property("openBalance", &Txn::openBalance_)
            .property("absOpenBalance", &Txn::absOpenBalance_)
            .property("txnDate", &Txn::txnDate_)
            .property("txnDescription", &Txn::txnDescription_)
            .property("origDescription", &Txn::origDescription_)
            .property("txnDetail", &Txn::txnDetail_)
            .property("zkwAccountId", &Txn::zkwAccountId_)
            .property("memo", &Txn::memo_)
            .property("acceptAction", &Txn::acceptAction_)
            .protocol("Copying")
            .protocol("ZKPEntityBaseProtocol")
            .protocol("ZKPDTXTransactionProtocol");
    });

namespace {

// Account types: accounts receivable and credit card.
constexpr ZKPAccount::Enum kAccountsReceivableAccountType = 1;
// A credit card account keeps its payee on the record even for money in; see isPayeeSplit.
constexpr ZKPAccount::Enum kCreditCardAccountType = 6;

// Validation codes.
constexpr std::int64_t kNoLedgerAccountError = 9551;
// The add lines do not sum to the absolute open balance.
constexpr std::int64_t kUnsplitAmountError = 9556;
constexpr std::int64_t kNoBankTransactionError = 9557;
// Matched references plus remainder lines do not sum to the absolute open balance.
constexpr std::int64_t kUnmatchedAmountError = 9558;
constexpr std::int64_t kNoTransferAccountError = 9901;
// Raised for money out only, where the payee is held by the record and not by the lines.
constexpr std::int64_t kReceivableWithoutCustomerError = 10000;

base::Decimal absoluteOf(const base::Decimal& value) { return value.isNegative() ? value.negated() : value; }

// Null lines and lines without an amount count as nothing, so a half-filled split can still be
// totalled.
base::Decimal sumOf(const Txn::Lines& lines) {
    base::Decimal sum;
    for (const auto& line : lines)
        if (line && line->amount()) sum = sum + *line->amount();
    return sum;
}

// Membership goes by isEqual and not by pointer, so a reference from a response or a copied record
// can be found in this record's lists. A null reference is never found, which means without keeps
// null entries and among drops them.
bool containsRef(const Txn::Refs& refs, const Txn::RefPtr& ref) {
    return ref && std::any_of(refs.begin(), refs.end(), [&](const auto& r) { return r && r->isEqual(*ref); });
}

// The references of `from` that are not in `taken`.
Txn::Refs without(const Txn::Refs& from, const Txn::Refs& taken) {
    Txn::Refs kept;
    for (const auto& ref : from)
        if (!containsRef(taken, ref)) kept.push_back(ref);
    return kept;
}

// The references of `from` that are in `among`.
Txn::Refs among(const Txn::Refs& from, const Txn::Refs& in) {
    Txn::Refs found;
    for (const auto& ref : from)
        if (containsRef(in, ref)) found.push_back(ref);
    return found;
}

// Clones through the object's own copy method and casts the result back to T. A null pointer stays
// null.
template <class T>
std::shared_ptr<T> copyOf(const std::shared_ptr<T>& object) {
    return object ? std::dynamic_pointer_cast<T>(object->copy()) : nullptr;
}

// Null entries are kept as null, so positions in the copy match those in the source list.
template <class T>
std::vector<std::shared_ptr<T>> copiesOf(const std::vector<std::shared_ptr<T>>& list) {
    std::vector<std::shared_ptr<T>> made;
    made.reserve(list.size());
    for (const auto& item : list) made.push_back(copyOf(item));
    return made;
}

// Two missing accounts do not count as the same, so two uncategorized records are not treated as
// alike.
bool sameObject(const std::shared_ptr<ZKPAccount>& a, const std::shared_ptr<ZKPAccount>& b) {
    return a && b && (a == b || a->isEqual(*b));
}

// The cached entity of an accessor by id; none for an unknown id or a failed read.
template <class T, class DA>
std::shared_ptr<T> cached(const std::shared_ptr<DA>& accessor, const std::string& id) {
    if (!accessor) return nullptr;
    auto found = accessor->getDetailById(id);
    // An entity that is not a T also comes back as null.
    return found ? std::dynamic_pointer_cast<T>(*found) : nullptr;
}

// The company's uncategorized income (money in) or expense account, when the preferences name one.
std::shared_ptr<ZKPAccount> uncategorizedAccount(bool moneyIn) {
    const auto accessor = ZKPDataAccessor::accessor<ZKPPreferencesDA>();
    const auto preferences = accessor ? accessor->companyPreferences() : nullptr;
    if (!preferences) return nullptr;
    return moneyIn ? preferences->uncategorizedIncomeAccount() : preferences->uncategorizedExpenseAccount();
}

ZKPValidationResult failure(std::int64_t code) { return std::unexpected(ZKPError(code)); }

std::string nameOf(const std::shared_ptr<ZKPListEntity>& entity) {
    return entity && entity->name() ? *entity->name() : std::string("(null)");
}

// The requires test lets types without a debugDescription use this template; they fall back to
// description even when debug is set.
template <class T>
std::string textOf(const std::shared_ptr<T>& object, bool debug) {
    if (!object) return "(null)";
    if constexpr (requires { object->debugDescription(); })
        if (debug) return object->debugDescription();
    return object->description();
}

template <class T>
std::string listText(const std::vector<std::shared_ptr<T>>& list, bool debug) {
    std::string text = "(";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) text += ", ";
        text += textOf(list[i], debug);
    }
    return text + ")";
}

const char* yesNo(bool value) { return value ? "YES" : "NO"; }

// An unlisted source gives an empty text rather than failing, as this is used only for printing.
const char* categorySourceText(std::int64_t source) {
    switch (source) {
        case Txn::Uncategorized: return "Uncategorized";
        case Txn::CategorizationEngine: return "CategorizationEngine";
        case Txn::PayeeMatch: return "PayeeMatch";
        case Txn::Autorecall: return "Autorecall";
        case Txn::Rule: return "Rule";
        default: return "";
    }
}

base::Value dateValue(const std::optional<base::Date>& date) { return date ? base::Value(*date) : base::Value(); }

}  // namespace

// Both line lists start with one empty line, and the remove methods put one back when a list runs
// empty, so editing starts from an existing line.
ZKPDTXTransaction::ZKPDTXTransaction() {
    addZkwTxnLineItem(ZKPDTXTransactionLineItem::emptyLineItem());
    addRemainderZkwTxnLineItem(ZKPDTXTransactionLineItem::emptyLineItem());
}

// ---- Fields

void ZKPDTXTransaction::setOpenBalance(base::Decimal v) {
    openBalance_ = std::move(v);
    absOpenBalance_ = absoluteOf(openBalance_);
    // A lone line stands for the whole transaction, so it follows the balance: a balance of -80
    // gives it 80. With several lines the amounts are left alone, and any difference shows up in
    // unsplitAmount.
    if (addZkwTxnLineItems_.size() == 1 && addZkwTxnLineItems_.front())
        addZkwTxnLineItems_.front()->setAmount(absOpenBalance_);
    recalculate();
}

// A service error also becomes the record's general error. Passing null clears only the service
// error and leaves the general one standing.
void ZKPDTXTransaction::setV4Error(std::shared_ptr<ZKWV4Error> v) {
    v4Error_ = std::move(v);
    if (v4Error_) error_ = ZKPError::errorWithCode(v4Error_->getClientErrorCode(), v4Error_->code());
}

// ---- Identity and grouping

std::shared_ptr<ZKPDTXTransactionGroup> ZKPDTXTransaction::groupByAddingTransaction(std::shared_ptr<ZKPDTXTransaction> other) {
    // The record must already be owned by a shared_ptr, since the group shares ownership of it.
    // With a null other, the group has this record as its single member.
    TransactionList members{shared_from_this()};
    if (other) members.push_back(std::move(other));
    return ZKPDTXTransactionGroup::initWithTransactions(std::move(members));
}

// ---- Derived values

bool ZKPDTXTransaction::isMoneyIn() const { return !openBalance().isNegative(); }

// Tells where the payee lives: on each add line when true, on the record itself when false. Money
// out and credit card accounts use the record's payee. With no ledger account known, only the
// direction decides.
bool ZKPDTXTransaction::isPayeeSplit() const {
    const auto account = zkwAccount();
    if (account && account->accountType() == kCreditCardAccountType) return false;
    return isMoneyIn();
}

// Speaks for the first line only; the other lines of a split may have other categories.
std::shared_ptr<ZKPAccount> ZKPDTXTransaction::category() const {
    if (addZkwTxnLineItems_.empty() || !addZkwTxnLineItems_.front()) return nullptr;
    return addZkwTxnLineItems_.front()->category();
}

// Reads the cached remainder total, so it reflects the last recalculate and not a line amount
// changed since then.
bool ZKPDTXTransaction::isMatchingWithRemainder() const {
    return !matchedTransactions_.empty() && !remainderAmount_.isZero();
}

// Lines are shared objects whose amounts can change without this record being told, so the totals
// are refreshed before subtracting. With a balance of -100 and lines of 60 and 30, the result is
// 10; a negative result means the lines exceed the balance.
base::Decimal ZKPDTXTransaction::unsplitAmount() {
    recalculate();
    return absOpenBalance_ - splitAmount_;
}

// The part of the balance that matches do not cover, and the amount a lone remainder line
// receives. A balance of 100 with a match of 60 gives 40.
base::Decimal ZKPDTXTransaction::unmatchedAmount() {
    recalculate();
    return absOpenBalance_ - matchedAmount_;
}

// Zero here means the match is complete: for a balance of 100, a match of 60 and a remainder line
// of 40 leave nothing.
base::Decimal ZKPDTXTransaction::remainderUnsplitAndUnmatchedAmount() {
    recalculate();
    return absOpenBalance_ - (matchedAmount_ + remainderAmount_);
}

std::optional<base::Decimal>
ZKPDTXTransaction::linkedTransactionRefOpenBalance(const ZKPDTXLinkedTransactionRef& ref) const {
    // Values are turned to suit this record's direction so they can be set against the absolute
    // balance. On a money-out record a reference of -60 counts as 60, while one of 20 counts as
    // -20 and lowers the matched total.
    if (!ref.openBalance()) return std::nullopt;
    return isMoneyIn() ? *ref.openBalance() : ref.openBalance()->negated();
}

// Uses the same sign rule as the open balance above, applied to the reference's full amount.
std::optional<base::Decimal> ZKPDTXTransaction::linkedTransactionRefAmount(const ZKPDTXLinkedTransactionRef& ref) const {
    if (!ref.totalAmount()) return std::nullopt;
    return isMoneyIn() ? *ref.totalAmount() : ref.totalAmount()->negated();
}

// The best match is stored as an id and a sequence number and looked up in the current suggestions
// each time. Exactly one suggestion must fit both; none or several are logged and give null. A
// sequence of -1 means no best match is set and returns quietly.
ZKPDTXTransaction::RefPtr ZKPDTXTransaction::bestSuggestedTransactionMatch() const {
    if (!suggestedTransactionMatches_ || bestSuggestedTransactionMatchSequence_ < 0 || !bestSuggestedTransactionMatchId_)
        return nullptr;
    Refs found;
    for (const auto& ref : *suggestedTransactionMatches_)
        if (ref && ref->entityId() == bestSuggestedTransactionMatchId_ &&
            ref->sequenceNumber() == static_cast<std::uint64_t>(bestSuggestedTransactionMatchSequence_))
            found.push_back(ref);
    if (found.size() == 1) return found.front();
    ZKP_LOG_ERROR(base::format("Found incorrect number of matches for %@:\n%@", std::string(__func__),
                               listText(found, false)));
    return nullptr;
}

// Compares by the action first: if either record is a transfer, both must be, with equal transfer
// accounts. Otherwise splits are compared as sets of categories, and single lines by their
// category.
bool ZKPDTXTransaction::hasSameAccountOrCategoryAsTxn(const ZKPDTXTransaction& other) const {
    if (acceptAction_ == Transfer || other.acceptAction_ == Transfer) {
        if (acceptAction_ != other.acceptAction_) return false;
        return sameObject(transferAccount_, other.transferAccount_);
    }
    if (addZkwTxnLineItems_.size() > 1 || other.addZkwTxnLineItems_.size() > 1) {
        if (addZkwTxnLineItems_.size() != other.addZkwTxnLineItems_.size()) return false;
        // A line without a category stands as a null entry.
        std::vector<std::shared_ptr<ZKPAccount>> remaining;
        for (const auto& line : addZkwTxnLineItems_) remaining.push_back(line ? line->category() : nullptr);
        // Order does not matter, because each category of the other record strikes out every equal
        // entry here. Lines of travel and meals therefore fit lines of meals and travel. A null
        // entry is never struck out, so a split with an uncategorized line here does not fit.
        for (const auto& line : other.addZkwTxnLineItems_) {
            const auto category = line ? line->category() : nullptr;
            if (!category) continue;
            std::erase_if(remaining, [&](const auto& c) { return c && (c == category || c->isEqual(*category)); });
        }
        return remaining.empty();
    }
    return sameObject(category(), other.category());
}

// The one place where the three cached totals are rebuilt. Call it after any change to the lists,
// to a line amount or to the direction of the balance, since isMatchingWithRemainder and the
// printed or copied state rely on these fields without refreshing them.
void ZKPDTXTransaction::recalculate() {
    splitAmount_ = sumOf(addZkwTxnLineItems_);
    base::Decimal matched;
    for (const auto& ref : matchedTransactions_)
        if (ref)
            if (const auto balance = linkedTransactionRefOpenBalance(*ref)) matched = matched + *balance;
    matchedAmount_ = matched;
    remainderAmount_ = sumOf(remainderZkwTxnLineItems_);
}

// ---- Editing

void ZKPDTXTransaction::setCategory(const std::shared_ptr<ZKPAccount>& category) {
    // Every line takes the category, so on a split this overwrites the choices made line by line.
    for (const auto& line : addZkwTxnLineItems_)
        if (line) line->setCategory(category);
}

// Writes the payee where isPayeeSplit says it lives. When payees belong to the lines and there are
// several, nothing changes, since one contact cannot be assigned to a particular line.
void ZKPDTXTransaction::setPayee(const std::shared_ptr<ZKPContact>& contact) {
    const bool split = isPayeeSplit();
    if (split && addZkwTxnLineItems_.size() == 1) {
        if (addZkwTxnLineItems_.front()) addZkwTxnLineItems_.front()->setPayee(contact);
    } else if (!split) {
        payee_ = contact;
    }
}

// Unlike setPayee, this fills all the lines of a split, but only for a deposit whose category came
// from a bank rule.
void ZKPDTXTransaction::updatePayeeInfoForDepositSplitLinesWithPayee(const std::shared_ptr<ZKPContact>& contact) {
    if (categorySource_ != Rule || suggestedTransactionType_ != kDepositTransactionType) return;
    for (const auto& line : addZkwTxnLineItems_)
        if (line) line->setPayee(contact);
}

void ZKPDTXTransaction::addZkwTxnLineItemsFromArray(const Lines& lines) {
    // The list is emptied first so that a single line goes through addZkwTxnLineItem as the first
    // one and receives the whole balance. Several lines are taken over as they are, with their own
    // amounts.
    addZkwTxnLineItems_ = {};
    if (lines.size() == 1) {
        addZkwTxnLineItem(lines.front());
    } else if (lines.size() > 1) {
        addZkwTxnLineItems_ = lines;
        recalculate();
    }
    // Covers an empty input as well as a single null line, which addZkwTxnLineItem ignores.
    if (addZkwTxnLineItems_.empty()) addZkwTxnLineItem(ZKPDTXTransactionLineItem::emptyLineItem());
}

void ZKPDTXTransaction::addZkwTxnLineItem(const LinePtr& line) { addZkwTxnLineItem(line, addZkwTxnLineItems_.size()); }

// Has three cases. The first line takes the full balance; the second turns the record into a
// split; later ones are inserted at the index. A null line or an index beyond the end changes
// nothing, while an index equal to the size appends.
void ZKPDTXTransaction::addZkwTxnLineItem(const LinePtr& line, std::uint64_t index) {
    if (!line || index > addZkwTxnLineItems_.size()) return;
    Lines next;
    if (addZkwTxnLineItems_.empty()) {
        line->setAmount(absOpenBalance_);
        next = {line};
    } else {
        // Any line after the first starts in the uncategorized account for its direction,
        // replacing the category it came with. If the preferences name no such account, its own
        // category stays.
        if (const auto account = uncategorizedAccount(isMoneyIn())) line->setCategory(account);
        if (addZkwTxnLineItems_.size() == 1) {
            const auto& existing = addZkwTxnLineItems_.front();
            if (existing) {
                // The first line held the whole balance, which is no longer right for a split. It
                // drops to zero: for a balance of 100, the lines become 0 and the new line's own
                // amount, and the rest shows as unsplit.
                existing->setAmount(base::Decimal());
                // Money-in splits carry payees on the lines, so the record's payee moves down to
                // the first line unless that line already has one.
                if (isMoneyIn() && !existing->payee() && payee_) existing->setPayee(payee_);
            }
            next = {existing, line};
        } else {
            next = addZkwTxnLineItems_;
            next.insert(next.begin() + static_cast<std::ptrdiff_t>(index), line);
        }
    }
    addZkwTxnLineItems_ = std::move(next);
    recalculate();
}

void ZKPDTXTransaction::updateZkwTxnLineItemAtIndex(std::uint64_t index, const LinePtr& line) {
    if (line && index < addZkwTxnLineItems_.size()) {
        Lines next = addZkwTxnLineItems_;
        next[index] = line;
        addZkwTxnLineItems_ = std::move(next);
    }
    // Runs even when nothing was replaced, so amounts edited on the existing line objects are
    // still picked up.
    recalculate();
}

void ZKPDTXTransaction::removeZkwTxnLineItemAtIndex(std::uint64_t index) {
    if (index >= addZkwTxnLineItems_.size()) return;
    Lines next = addZkwTxnLineItems_;
    next.erase(next.begin() + static_cast<std::ptrdiff_t>(index));
    addZkwTxnLineItems_ = std::move(next);
    if (addZkwTxnLineItems_.size() == 1) {
        const auto line = addZkwTxnLineItems_.front();
        if (line) {
            line->setAmount(absOpenBalance_);
            // Going through setPayee puts the payee where it belongs: for a credit card account,
            // it moves from the line to the record.
            if (isMoneyIn()) setPayee(line->payee());
            // A category without an internal id is treated like a missing one and gives way to the
            // suggestion, which may itself be null.
            if (!line->category() || !line->category()->internalId()) line->setCategory(suggestedCategory_);
        }
    } else if (addZkwTxnLineItems_.empty()) {
        auto line = ZKPDTXTransactionLineItem::emptyLineItem();
        // The replacement line gets its category here because addZkwTxnLineItem sets only the
        // amount on a first line.
        line->setCategory(suggestedCategory_);
        addZkwTxnLineItem(line);
    }
    recalculate();
}

// Takes a signed index, so a negative one such as -1 for no selection yields null instead of
// wrapping to a huge position.
Txn::LinePtr ZKPDTXTransaction::zkwTxnLineItemAtIndex(std::int64_t index) const {
    if (index < 0 || static_cast<std::uint64_t>(index) >= addZkwTxnLineItems_.size()) return nullptr;
    return addZkwTxnLineItems_[static_cast<std::size_t>(index)];
}

void ZKPDTXTransaction::addRemainderZkwTxnLineItem(const LinePtr& line) {
    addRemainderZkwTxnLineItem(line, remainderZkwTxnLineItems_.size());
}

// Works like the add lines, but shares out what the matches leave uncovered instead of the whole
// balance. It assigns no uncategorized account and moves no payee.
void ZKPDTXTransaction::addRemainderZkwTxnLineItem(const LinePtr& line, std::uint64_t index) {
    if (!line || index > remainderZkwTxnLineItems_.size()) return;
    Lines next;
    if (remainderZkwTxnLineItems_.empty()) {
        // unmatchedAmount recalculates first, so the line gets the uncovered amount for the
        // current matches: 40 for a balance of 100 with 60 matched.
        line->setAmount(unmatchedAmount());
        next = {line};
    } else if (remainderZkwTxnLineItems_.size() == 1) {
        const auto& existing = remainderZkwTxnLineItems_.front();
        // As with the add lines, the first remainder line gives up its full amount when a second
        // arrives.
        if (existing) existing->setAmount(base::Decimal());
        next = {existing, line};
    } else {
        next = remainderZkwTxnLineItems_;
        next.insert(next.begin() + static_cast<std::ptrdiff_t>(index), line);
    }
    remainderZkwTxnLineItems_ = std::move(next);
    recalculate();
}

void ZKPDTXTransaction::updateRemainderZkwTxnLineItemAtIndex(std::uint64_t index, const LinePtr& line) {
    if (line && index < remainderZkwTxnLineItems_.size()) {
        Lines next = remainderZkwTxnLineItems_;
        next[index] = line;
        remainderZkwTxnLineItems_ = std::move(next);
    }
    recalculate();
}

void ZKPDTXTransaction::removeRemainderZkwTxnLineItemAtIndex(std::uint64_t index) {
    if (index >= remainderZkwTxnLineItems_.size()) return;
    Lines next = remainderZkwTxnLineItems_;
    next.erase(next.begin() + static_cast<std::ptrdiff_t>(index));
    remainderZkwTxnLineItems_ = std::move(next);
    if (remainderZkwTxnLineItems_.size() == 1) {
        if (const auto line = remainderZkwTxnLineItems_.front()) {
            // The surviving line again covers the whole uncovered amount. Its category is replaced
            // by the suggestion without looking at what it had, unlike the add lines.
            line->setAmount(unmatchedAmount());
            line->setCategory(suggestedCategory_);
        }
    } else if (remainderZkwTxnLineItems_.empty()) {
        addRemainderZkwTxnLineItem(ZKPDTXTransactionLineItem::emptyLineItem());
    }
    recalculate();
}

Txn::LinePtr ZKPDTXTransaction::remainderZkwTxnLineItemAtIndex(std::int64_t index) const {
    if (index < 0 || static_cast<std::uint64_t>(index) >= remainderZkwTxnLineItems_.size()) return nullptr;
    return remainderZkwTxnLineItems_[static_cast<std::size_t>(index)];
}

void ZKPDTXTransaction::addMatchedTransactionRef(const RefPtr& ref) { addMatchedTransactionRef(ref, matchedTransactions_.size()); }

// Only the matched total changes; remainder lines keep their amounts. After adding a match,
// remainderUnsplitAndUnmatchedAmount can therefore be negative until they are adjusted.
void ZKPDTXTransaction::addMatchedTransactionRef(const RefPtr& ref, std::uint64_t index) {
    if (!ref || index > matchedTransactions_.size()) return;
    Refs next = matchedTransactions_;
    next.insert(next.begin() + static_cast<std::ptrdiff_t>(index), ref);
    matchedTransactions_ = std::move(next);
    recalculate();
}

void ZKPDTXTransaction::updateMatchedTransactionRefAtIndex(std::uint64_t index, const RefPtr& ref) {
    if (ref && index < matchedTransactions_.size()) {
        Refs next = matchedTransactions_;
        next[index] = ref;
        matchedTransactions_ = std::move(next);
    }
    recalculate();
}

void ZKPDTXTransaction::removeMatchedTransactionRefAtIndex(std::uint64_t index) {
    if (index < matchedTransactions_.size()) {
        Refs next = matchedTransactions_;
        next.erase(next.begin() + static_cast<std::ptrdiff_t>(index));
        matchedTransactions_ = std::move(next);
    }
    recalculate();
}

// Removes every reference equal to the given one, not just the first.
void ZKPDTXTransaction::removeMatchedTransactionRef(const RefPtr& ref) {
    if (ref) matchedTransactions_ = without(matchedTransactions_, {ref});
    recalculate();
}

Txn::RefPtr ZKPDTXTransaction::matchedTransactionRefAtIndex(std::int64_t index) const {
    if (index < 0 || static_cast<std::uint64_t>(index) >= matchedTransactions_.size()) return nullptr;
    return matchedTransactions_[static_cast<std::size_t>(index)];
}

// ---- Suggestions

void ZKPDTXTransaction::updateSuggestedCategoryWithId(const OptionalString& entityId) {
    // A missing id leaves the current suggestion in place. A known id whose entity cannot be found
    // clears the suggested account but keeps the id, so a later
    // refreshLinkedEntitiesForDTXTransaction can look it up again.
    if (!entityId) return;
    suggestedCategory_ = cached<ZKPAccount>(ZKPAccountDA::accessor(), *entityId);
    suggestedCategoryId_ = entityId;
}

void ZKPDTXTransaction::updateSuggestedDepartmentWithId(const OptionalString& entityId) {
    if (!entityId) return;
    suggestedDepartment_ = cached<ZKPDepartment>(ZKPDepartmentDA::accessor(), *entityId);
    suggestedDepartmentId_ = entityId;
}

void ZKPDTXTransaction::updateSuggestedTxnClassWithId(const OptionalString& entityId) {
    if (!entityId) return;
    suggestedTxnClass_ = cached<ZKPClass>(ZKPClassDA::accessor(), *entityId);
    suggestedTxnClassId_ = entityId;
}

void ZKPDTXTransaction::updateSuggestedPayeeWithId(const OptionalString& entityId, const OptionalString& fdmName) {
    // Either the id or the name is enough for the lookup, and both are stored so that a refresh
    // can repeat it.
    if (!entityId && !fdmName) return;
    const auto provider = ZKPFinancialDataProvider::sharedInstance();
    suggestedPayee_ = provider ? provider->getContactDetailById(entityId, fdmName) : nullptr;
    suggestedPayeeId_ = entityId;
    suggestedPayeeFdmName_ = fdmName;
}

// Resolves the stored ids again, which brings in entities that were absent or have changed since
// the last lookup. The named entity of each suggested match is refreshed too; the user's own
// payee, department and lines are untouched.
void ZKPDTXTransaction::refreshLinkedEntitiesForDTXTransaction() {
    updateSuggestedDepartmentWithId(suggestedDepartmentId_);
    updateSuggestedTxnClassWithId(suggestedTxnClassId_);
    updateSuggestedCategoryWithId(suggestedCategoryId_);
    updateSuggestedPayeeWithId(suggestedPayeeId_, suggestedPayeeFdmName_);
    if (!suggestedTransactionMatches_) return;
    for (const auto& ref : *suggestedTransactionMatches_)
        if (ref) ref->updateNamedEntityWithId(ref->namedEntityId(), ref->namedEntityFDMName());
}

// ---- Match bookkeeping

void ZKPDTXTransaction::markSuggestedTransactionMatchesUnavailable(const Refs& taken, bool isMatchingAgainst) {
    // Withdraws suggestions that are taken elsewhere. They are remembered in the removed list so
    // that markFailedSuggestedTransactionMatchesAvailable can bring them back.
    if (taken.empty() || !suggestedTransactionMatches_ || suggestedTransactionMatches_->empty()) return;
    const Refs withdrawn = among(taken, *suggestedTransactionMatches_);
    addToRemovedMatches(withdrawn);
    // This check must come before the suggestions are trimmed, as the best match is found by
    // searching them. Trimmed first, the lookup would log an error and return null, leaving a
    // stale id behind.
    if (const auto best = bestSuggestedTransactionMatch(); best && containsRef(withdrawn, best))
        clearBestSuggestedTransactionMatch();
    suggestedTransactionMatches_ = without(*suggestedTransactionMatches_, taken);
    // When set, the suggestions are withdrawn but the record keeps its own matched references and
    // its accept action.
    if (isMatchingAgainst) return;
    const auto before = matchedTransactions_.size();
    matchedTransactions_ = without(matchedTransactions_, taken);
    recalculate();
    // A replacement is picked only if this call took away the last match; a record that had none
    // before stays without one.
    if (matchedTransactions_.size() != before && !suggestedTransactionMatches_->empty() && matchedTransactions_.empty())
        assignBestSuggestedTransactionMatch(suggestedTransactionMatches_->front());
    // With no suggestion left, matching gives way to adding the transaction.
    if (suggestedTransactionMatches_->empty() && acceptAction_ == Match) acceptAction_ = Add;
}

// Settles references whose claim failed. If they were not already accepted, those this record had
// removed return to the end of its suggestions. If they were, they leave both the removed list and
// the matches for good.
void ZKPDTXTransaction::markFailedSuggestedTransactionMatchesAvailable(const Refs& references, bool alreadyAccepted) {
    if (references.empty()) return;
    const Refs returned = removedMatches_ ? among(references, *removedMatches_) : Refs{};
    removeFromRemovedMatches(returned);
    if (!alreadyAccepted) {
        // Only references this record removed itself are given back, so unrelated ones never
        // become suggestions.
        if (returned.empty()) return;
        if (!suggestedTransactionMatches_) suggestedTransactionMatches_ = Refs{};
        Refs next = *suggestedTransactionMatches_;
        next.insert(next.end(), returned.begin(), returned.end());
        suggestedTransactionMatches_ = std::move(next);
        return;
    }
    const auto before = matchedTransactions_.size();
    matchedTransactions_ = without(matchedTransactions_, references);
    recalculate();
    const bool noSuggestion = !suggestedTransactionMatches_ || suggestedTransactionMatches_->empty();
    // The suggestions are not trimmed in this branch, so the action changes only when both the
    // matches and the suggestions are empty.
    if (matchedTransactions_.empty() && noSuggestion && acceptAction_ == Match) acceptAction_ = Add;
    if (matchedTransactions_.size() != before && !noSuggestion && matchedTransactions_.empty())
        assignBestSuggestedTransactionMatch(suggestedTransactionMatches_->front());
}

// Once a claim has succeeded, its references are forgotten here, so a later failure call has
// nothing to give back for them.
void ZKPDTXTransaction::clearSuccessfulTransactionMatches(const Refs& references) {
    if (!removedMatches_) return;
    removeFromRemovedMatches(among(references, *removedMatches_));
}

// Stores the id and sequence, then checks them by looking the match up. When exactly one
// suggestion fits, it replaces all current matches; otherwise the marker is cleared and the
// matches stay as they were.
void ZKPDTXTransaction::assignBestSuggestedTransactionMatch(const RefPtr& ref) {
    if (!ref) return;
    bestSuggestedTransactionMatchId_ = ref->entityId();
    bestSuggestedTransactionMatchSequence_ = static_cast<std::int64_t>(ref->sequenceNumber());
    if (const auto best = bestSuggestedTransactionMatch()) {
        matchedTransactions_ = {best};
        recalculate();
    } else {
        clearBestSuggestedTransactionMatch();
    }
}

void ZKPDTXTransaction::clearBestSuggestedTransactionMatch() {
    bestSuggestedTransactionMatchId_.reset();
    bestSuggestedTransactionMatchSequence_ = -1;
}

// Creates the list on first use and adds no reference twice, so repeated withdrawals leave a
// single entry to return.
void ZKPDTXTransaction::addToRemovedMatches(const Refs& references) {
    if (!removedMatches_) removedMatches_ = Refs{};
    for (const auto& ref : references)
        if (ref && !containsRef(*removedMatches_, ref)) removedMatches_->push_back(ref);
}

void ZKPDTXTransaction::removeFromRemovedMatches(const Refs& references) {
    if (removedMatches_) removedMatches_ = without(*removedMatches_, references);
}

// ---- Validation

Txn::ValidationResult ZKPDTXTransaction::validate() {
    ZKPValidationResult result;
    switch (acceptAction_) {
        case Add: result = validateAdd(); break;
        case Match: result = validateMatch(); break;
        case Transfer: result = validateTransfer(); break;
        default:
            ZKP_LOG_WARNING(base::format("Unknown acceptType %ld", static_cast<std::int64_t>(acceptAction_)));
            return std::unexpected(std::optional<ZKPError>());
    }
    if (!result) return std::unexpected(std::optional<ZKPError>(result.error()));
    return {};
}

ZKPValidationResult ZKPDTXTransaction::validateAdd() {
    // The amount is checked first, so an unbalanced split is reported before missing ids or
    // problems in its lines.
    if (!unsplitAmount().isZero()) return failure(kUnsplitAmountError);
    if (!entityId_) return failure(kNoBankTransactionError);
    if (!zkwAccountId()) return failure(kNoLedgerAccountError);
    return validateLineItems(addZkwTxnLineItems_);
}

// Stops at the first line that fails, using the line's own check for the direction of the money.
// Null lines are skipped.
ZKPValidationResult ZKPDTXTransaction::validateLineItems(const Lines& lines) const {
    const bool moneyIn = isMoneyIn();
    bool receivable = false;
    for (const auto& line : lines) {
        if (!line) continue;
        if (auto checked = moneyIn ? line->validate() : line->validateAsMoneyOut(); !checked) return checked;
        if (line->category() && line->category()->accountType() == kAccountsReceivableAccountType) receivable = true;
    }
    // On money out the payee belongs to the record, so a receivable line needs a saved customer
    // there, meaning one with an internal id. For money in, this record-level check does not
    // apply.
    if (!moneyIn && receivable &&
        (!payee_ || !payee_->internalId() || !std::dynamic_pointer_cast<ZKPCustomer>(payee_)))
        return failure(kReceivableWithoutCustomerError);
    return {};
}

ZKPValidationResult ZKPDTXTransaction::validateMatch() {
    if (!remainderUnsplitAndUnmatchedAmount().isZero()) return failure(kUnmatchedAmountError);
    if (!entityId_) return failure(kNoBankTransactionError);
    if (!zkwAccountId()) return failure(kNoLedgerAccountError);
    // When the matches cover the whole balance, the remainder lines are not checked, so the empty
    // placeholder line does not block a full match.
    if (unmatchedAmount().isZero()) return {};
    for (const auto& line : remainderZkwTxnLineItems_)
        if (line)
            if (auto checked = line->validate(); !checked) return checked;
    return {};
}

// A transfer moves the whole transaction to one account, so no amounts are compared.
ZKPValidationResult ZKPDTXTransaction::validateTransfer() {
    if (!transferAccount_ || !transferAccount_->entityId()) return failure(kNoTransferAccountError);
    if (!entityId_) return failure(kNoBankTransactionError);
    if (!zkwAccountId()) return failure(kNoLedgerAccountError);
    return {};
}

bool ZKPDTXTransaction::validateAndSetError() {
    const auto result = validate();
    // Replaces any earlier error: success clears it, and so does a failure without an error. The
    // return value, not the stored error, tells whether validation passed.
    error_ = !result && result.error() ? std::make_shared<ZKPError>(*result.error()) : nullptr;
    return result.has_value();
}

// ---- Results of service actions

void ZKPDTXTransaction::updateTransactionBasedOnAcceptResponse(const ZKPDTXTransactionActionResponse& response) {
    // Must be read before the matches are replaced below, because it depends on the list the user
    // had chosen.
    const bool withRemainder = isMatchingWithRemainder();
    // The balance is now fully accounted for. A lone add line drops to zero with it.
    setOpenBalance(base::Decimal());
    Refs matched = response.addedZkTxns().value_or(Refs{});
    // Added transactions come first, and the matched ones join when nothing was added or when a
    // remainder was booked beside the match. With one added and two matched, a match with
    // remainder stores three references and a plain add stores one.
    if ((matched.empty() || withRemainder) && response.matchedZkTxns())
        matched.insert(matched.end(), response.matchedZkTxns()->begin(), response.matchedZkTxns()->end());
    matchedTransactions_ = std::move(matched);
    recalculate();
}

void ZKPDTXTransaction::updateTransactionBasedOnUndoResponse(const ZKPDTXTransactionActionResponse& response) {
    (void)response;  // the undo's result carries nothing the record keeps
    // Only the matches are dropped, which brings the matched total to zero; the balance, lines and
    // accept action are not touched here.
    matchedTransactions_ = {};
    recalculate();
}

// ---- Object

std::shared_ptr<base::Object> ZKPDTXTransaction::copy() const {
    // The constructor gives the new record its starting empty lines, which copyFieldsInto then
    // replaces.
    auto made = std::make_shared<Txn>();
    copyFieldsInto(*made);
    return made;
}

// Fields are set directly so that no setter changes line amounts or totals on the way. Nothing is
// copied automatically: a new field must be added here, or copies will silently keep its default.
void ZKPDTXTransaction::copyFieldsInto(ZKPDTXTransaction& made) const {
    made.entityId_ = entityId_;
    made.amount_ = amount_;
    made.absAmount_ = absAmount_;
    made.openBalance_ = openBalance_;
    made.absOpenBalance_ = absOpenBalance_;
    made.txnDate_ = txnDate_;
    made.txnDescription_ = txnDescription_;
    made.origDescription_ = origDescription_;
    made.txnDetail_ = txnDetail_;
    made.zkwAccountId_ = zkwAccountId_;
    made.zkwAccount_ = copyOf(zkwAccount());
    made.error_ = error_ ? std::make_shared<ZKPError>(*error_) : nullptr;
    made.v4Error_ = copyOf(v4Error_);
    made.suggestedCategoryId_ = suggestedCategoryId_;
    made.suggestedTxnClassId_ = suggestedTxnClassId_;
    made.suggestedPayeeId_ = suggestedPayeeId_;
    made.suggestedPayeeFdmName_ = suggestedPayeeFdmName_;
    made.suggestedDepartmentId_ = suggestedDepartmentId_;
    made.suggestedCategory_ = copyOf(suggestedCategory_);
    made.suggestedPayee_ = copyOf(suggestedPayee_);
    made.suggestedDepartment_ = copyOf(suggestedDepartment_);
    made.suggestedTxnClass_ = copyOf(suggestedTxnClass_);
    made.suggestedTransactionType_ = suggestedTransactionType_;
    // An absent list stays absent rather than becoming empty, since the match bookkeeping tells
    // the two apart.
    if (suggestedTransactionMatches_) made.suggestedTransactionMatches_ = copiesOf(*suggestedTransactionMatches_);
    if (removedMatches_) made.removedMatches_ = copiesOf(*removedMatches_);
    made.bestSuggestedTransactionMatchId_ = bestSuggestedTransactionMatchId_;
    made.bestSuggestedTransactionMatchSequence_ = bestSuggestedTransactionMatchSequence_;
    made.categorySource_ = categorySource_;
    made.payee_ = copyOf(payee_);
    made.department_ = copyOf(department_);
    made.txnClass_ = copyOf(txnClass_);
    made.memo_ = memo_;
    made.splitAmount_ = splitAmount_;
    made.matchedAmount_ = matchedAmount_;
    made.remainderAmount_ = remainderAmount_;
    made.suggestionConfidence_ = suggestionConfidence_;
    made.addZkwTxnLineItems_ = copiesOf(addZkwTxnLineItems_);
    // Each list is copied on its own. A reference that is both suggested and matched is one object
    // in the source but two in the copy, so they must be compared with isEqual and not by pointer.
    made.matchedTransactions_ = copiesOf(matchedTransactions_);
    made.remainderZkwTxnLineItems_ = copiesOf(remainderZkwTxnLineItems_);
    made.transferAccount_ = copyOf(transferAccount_);
    // The copy refers to the same group as the original; the group itself is not cloned.
    made.parentTransactionGroup_ = parentTransactionGroup_;
    made.acceptAction_ = acceptAction_;
    made.originState_ = originState_;
    made.destinationState_ = destinationState_;
}

// Records are equal when their exact class and unique identifier agree. Amounts, lines and matches
// are not compared, so two differently edited versions of one transaction count as equal.
bool ZKPDTXTransaction::isEqual(const base::Object& other) const {
    if (&other == this) return true;
    if (typeid(other) != typeid(*this)) return false;
    const auto& txn = static_cast<const Txn&>(other);
    return txn.uniqueIdentifier() == uniqueIdentifier();
}

// Must use the same identifier as isEqual, so that equal records land in the same hash bucket.
std::size_t ZKPDTXTransaction::hash() const { return std::hash<std::string>{}(uniqueIdentifier()); }

std::string ZKPDTXTransaction::description() const { return describe(false); }

std::string ZKPDTXTransaction::debugDescription() const { return describe(true); }

std::string ZKPDTXTransaction::describe(bool debug) const {
    // This lookup can write an error to the log when the stored best match is no longer found
    // exactly once, so even printing a record may log.
    const auto best = bestSuggestedTransactionMatch();
    // Values are matched to placeholders by position, so the text and the argument list must be
    // changed together. Linked entities are mostly given by name, and the parent group only as YES
    // or NO.
    return base::format(
        "#ZKPDTXTransaction: [entityId=%@; amount=%@; absAmount=%@; openBalance=%@; absOpenBalance=%@; "
        "txnDate=%@; txnDescription=%@; txnDetail=%@; zkwAccountId=%@; isGroup=%@; numTransactionsInGroup=%lu; "
        "earliestDate=%@; latestDate=%@; suggestedCategory=%@; categorySource=%@; suggestedPayee=%@; "
        "suggestedTransactionType=%ld; suggestedDepartment=%@; suggestedTxnClass=%@; "
        "suggestedTransactionMatches=%@; bestSuggestedTransactionMatch=%@; payee=%@; department=%@; "
        "txnClass=%@; memo=%@; matchedTransactions=%@; transferAccount=%@; addZkwTxnLineItems=%@; "
        "remainderZkwTxnLineItems=%@; parentTransactionGroup=%@; acceptAction=%lu; origin=%lu; "
        "destination=%lu; error=%@; v4Error=%@]",
        entityId_, base::Value(amount()), base::Value(absAmount_), base::Value(openBalance()),
        base::Value(absOpenBalance_), dateValue(txnDate_), txnDescription(), txnDetail_, zkwAccountId(),
        std::string(yesNo(isGroup())), numTransactionsInGroup(), dateValue(earliestDate()), dateValue(latestDate()),
        nameOf(suggestedCategory_), std::string(categorySourceText(categorySource_)), nameOf(suggestedPayee_),
        suggestedTransactionType_, nameOf(suggestedDepartment_), nameOf(suggestedTxnClass_),
        suggestedTransactionMatches_ ? listText(*suggestedTransactionMatches_, debug) : std::string("(null)"),
        textOf(best, debug), nameOf(payee_), nameOf(department_), nameOf(txnClass_), memo_,
        listText(matchedTransactions_, debug), textOf(transferAccount_, debug), listText(addZkwTxnLineItems_, debug),
        listText(remainderZkwTxnLineItems_, debug), std::string(yesNo(parentTransactionGroup() != nullptr)),
        acceptAction_, originState_, destinationState_,
        error_ ? error_->description() : std::string("(null)"), textOf(v4Error_, debug));
}
