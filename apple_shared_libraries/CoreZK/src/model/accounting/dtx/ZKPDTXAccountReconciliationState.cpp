/*
 * Holds the bank-feed transactions of one account in unaccepted, pending, accepted and excluded
 * lists and moves them between these. A move always goes through pending: the first step takes
 * records out of their list and notes origin and destination on them, the second puts them into
 * the final list. The unaccepted list also has a filtered, sorted view, built when a filter or
 * sort is applied or records return to the list, and trimmed when records leave. The flags dirty_
 * and viewHoldsListRecords_ tell how far view and list agree, so code that changes the list must
 * keep them, the recognized count and the account's unmatched count in step.
 */
#include "model/accounting/dtx/ZKPDTXAccountReconciliationState.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/Format.h"
#include "base/Strings.h"
#include "base/Value.h"
#include "model/accounting/dtx/ZKPDTXAccount.h"
#include "model/accounting/dtx/ZKPDTXLinkedTransactionRef.h"
#include "model/accounting/dtx/ZKPDTXReviewModel.h"
#include "model/accounting/dtx/ZKPDTXTransaction.h"
#include "model/accounting/dtx/ZKPDTXTransactionError.h"
#include "model/accounting/dtx/ZKPDTXTransactionGroup.h"
#include "utilities/TAVRGroupedArray/TAVRGroupedArray.h"
#include "utilities/TAVRGroupedArray/TAVRMutableGroupedArray.h"
#include "utilities/TAVRGroupedArray/TAVRMutableGroupedArraySectionContainer.h"

using State = ZKPDTXAccountReconciliationState;
using Txn = ZKPDTXTransaction;
using Group = ZKPDTXTransactionGroup;
using TransactionPtr = State::TransactionPtr;
using TransactionList = State::TransactionList;
using Refs = Txn::Refs;

namespace {

// Hash sets over the objects' own equality and hash.
template <class T>
struct ObjectHash {
    // Null hashes to 0, in line with ObjectEqual, which takes two nulls as equal.
    std::size_t operator()(const std::shared_ptr<T>& object) const { return object ? object->hash() : 0; }
};
template <class T>
struct ObjectEqual {
    // Identity is tested first, which also settles two nulls; one null against an object is
    // unequal and nothing is dereferenced.
    bool operator()(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) const {
        return a == b || (a && b && a->isEqual(*b));
    }
};
template <class T>
using ObjectSet = std::unordered_set<std::shared_ptr<T>, ObjectHash<T>, ObjectEqual<T>>;

// The records' own equality and hash (same class and unique identifier), read without copying the
// identifier of a plain record (the group is the one kind of record besides the plain one).
bool plainRecord(const Txn& t) { return !t.isGroup(); }
struct RecordHash {
    std::size_t operator()(const TransactionPtr& t) const {
        if (!t) return 0;
        if (!plainRecord(*t)) return t->hash();
        // A missing identifier hashes like an empty one because RecordEqual compares it that way.
        // Change both together, or equal records land in different buckets and lookups miss them.
        const auto& id = t->entityId();
        return std::hash<std::string_view>{}(id ? std::string_view(*id) : std::string_view());
    }
};
struct RecordEqual {
    bool operator()(const TransactionPtr& a, const TransactionPtr& b) const {
        if (a == b) return true;
        if (!a || !b) return false;
        // The identifier alone decides only between two plain records; with a group on either side
        // the class matters too, so isEqual is asked.
        if (plainRecord(*a) && plainRecord(*b)) {
            const auto& x = a->entityId();
            const auto& y = b->entityId();
            // Two plain records that both lack an identifier compare equal, so a set keeps just
            // one of them.
            return (x ? std::string_view(*x) : std::string_view()) ==
                   (y ? std::string_view(*y) : std::string_view());
        }
        return a->isEqual(*b);
    }
};
using RecordSet = std::unordered_set<TransactionPtr, RecordHash, RecordEqual>;

// A set of object addresses, open addressing: the view pass looks up every entry of the view.
class AddressSet {
public:
    // The capacity is a power of two, so that the mask can stand in for a modulo, and at least
    // twice the expected count. For 20 expected addresses it doubles 16 to 32 to 64, and the mask
    // is 63.
    explicit AddressSet(std::size_t expected) {
        std::size_t capacity = 16;
        while (capacity < expected * 2) capacity *= 2;
        slots_.assign(capacity, nullptr);
        mask_ = capacity - 1;
    }
    // Linear probing: starts at the address's own slot and steps on, wrapping at the end, until it
    // meets the address or a free slot. Null is refused because it marks a free slot.
    void insert(const void* address) {
        if (!address) return;
        for (std::size_t i = slot(address);; i = (i + 1) & mask_) {
            if (slots_[i] == address) return;
            if (!slots_[i]) {
                slots_[i] = address;
                ++count_;
                break;
            }
        }
        // Keeps at most half of the slots in use, so a probe always meets a free one and ends.
        // With 16 slots the ninth address triggers growth, as 18 > 16.
        if (count_ * 2 > slots_.size()) grow();
    }
    // May stop at the first free slot because addresses are never removed singly; a removal would
    // leave gaps that cut off later entries.
    bool contains(const void* address) const {
        if (!address) return false;
        for (std::size_t i = slot(address);; i = (i + 1) & mask_) {
            if (slots_[i] == address) return true;
            if (!slots_[i]) return false;
        }
    }

private:
    // The lowest four bits are dropped since they hardly differ between aligned objects. The
    // multiplication carries differences into higher bits, and the second shift brings those down
    // to where the mask reads them.
    std::size_t slot(const void* address) const {
        return static_cast<std::size_t>(
                   (reinterpret_cast<std::uintptr_t>(address) >> 4) * 0x9E3779B97F4A7C15ull >> 20) &
               mask_;
    }
    // Each address is inserted anew, since a wider mask changes its home slot. The count restarts
    // at 0 because insert counts again. Nine addresses in 32 slots stay below half, so insert does
    // not call back into grow here.
    void grow() {
        std::vector<const void*> old = std::move(slots_);
        // The size comes from `old`, as slots_ has just been moved from.
        slots_.assign(old.size() * 2, nullptr);
        mask_ = slots_.size() - 1;
        count_ = 0;
        for (const void* address : old)
            if (address) insert(address);
    }
    // A null slot is free.
    std::vector<const void*> slots_;
    // Number of slots minus one; must be set anew whenever slots_ changes size.
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
};

// Nulls are left out, and of equal records the first one stays.
RecordSet setOf(const TransactionList& list) {
    RecordSet set;
    set.reserve(list.size());
    for (const auto& t : list)
        if (t) set.insert(t);
    return set;
}

// The records of the origin equal to a requested one (the state's own records, in origin order), the part
// of them the destination lacks, and what the origin keeps.
struct Movable {
    TransactionList moving;
    TransactionList joining;
    // Null entries of the origin end up here as well, in their old order.
    TransactionList kept;
};

// The origin is taken over: its records move into the two parts. Of equal origin records only the first
// may join the destination.
Movable movableSet(const TransactionList& requested, TransactionList origin,
                   const TransactionList& destination) {
    Movable made;
    // With nothing requested the origin is handed back whole, nulls included, and no set is built.
    if (requested.empty()) {
        made.kept = std::move(origin);
        return made;
    }
    std::unordered_map<TransactionPtr, bool, RecordHash, RecordEqual> wanted;  // record -> one has moved
    wanted.reserve(requested.size());
    for (const auto& t : requested)
        if (t) wanted.emplace(t, false);
    // Lookup is by equality, so a destination holding another object for the same record still
    // counts as having it.
    const RecordSet there = setOf(destination);
    made.kept.reserve(origin.size());
    for (auto& record : origin) {
        const auto found = record ? wanted.find(record) : wanted.end();
        if (found == wanted.end()) {
            made.kept.push_back(std::move(record));
            continue;
        }
        // The flag is set by the first equal record even if the destination already has it.
        // Example: the origin holds a1 and a2, equal, and the destination neither. Then a1 goes to
        // moving and joining, while a2 goes to moving only and so enters no new list. The copy
        // into joining must precede the move on the next line.
        if (!std::exchange(found->second, true) && !there.contains(record)) made.joining.push_back(record);
        made.moving.push_back(std::move(record));
    }
    return made;
}

// Nulls count as not recognized.
std::uint64_t recognizedIn(const TransactionList& list) {
    return static_cast<std::uint64_t>(
        std::count_if(list.begin(), list.end(), [](const auto& t) { return t && t->isRecognized(); }));
}

// The two lists must be different objects, since a vector may not insert a range of itself.
void append(TransactionList& list, const TransactionList& more) {
    list.insert(list.end(), more.begin(), more.end());
}

// The match accepts of the list.
TransactionList matchAccepts(const TransactionList& list) {
    // Groups and plain records are judged alike, by their own accept action, and nulls drop out.
    TransactionList out;
    for (const auto& t : list)
        if (t && t->acceptAction() == Txn::Match) out.push_back(t);
    return out;
}

// The ledger transactions matched by the records, duplicates removed, in first-seen order.
Refs matchedOf(const TransactionList& list) {
    Refs out;
    ObjectSet<ZKPDTXLinkedTransactionRef> seen;
    seen.reserve(list.size());
    // Records are dereferenced without a check, so the list must be free of nulls; the callers
    // pass lists that come from matchAccepts.
    for (const auto& t : list)
        for (const auto& ref : t->matchedTransactions())
            if (ref && seen.insert(ref).second) out.push_back(ref);
    return out;
}

// Descending date (no date last), then ascending entityId.
bool dateOrder(const TransactionPtr& a, const TransactionPtr& b) {
    const double da = a->txnDate() ? a->txnDate()->timeIntervalSince1970() : -1e300;
    const double db = b->txnDate() ? b->txnDate()->timeIntervalSince1970() : -1e300;
    if (da != db) return da > db;
    // A record without an identifier compares as empty text and so comes first among those of its
    // date.
    return a->entityId().value_or(std::string()) < b->entityId().value_or(std::string());
}

// Drops nulls, which is why the sorts and comparisons that work on its result may dereference
// records unchecked.
TransactionList byDate(const TransactionList& list) {
    TransactionList sorted;
    sorted.reserve(list.size());
    for (const auto& t : list)
        if (t) sorted.push_back(t);
    // Stable, so records with the same date and identifier keep the order of the list.
    std::stable_sort(sorted.begin(), sorted.end(), dateOrder);
    return sorted;
}

// An empty list adds no section at all. A view can therefore consist of section value 1 alone, so
// read the value and do not infer it from the position.
void addSection(TAVRMutableGroupedArray& array, const TransactionList& entries, std::int64_t section) {
    if (entries.empty()) return;
    base::Array objects;
    objects.reserve(entries.size());
    for (const auto& t : entries) objects.emplace_back(std::static_pointer_cast<base::Object>(t));
    array.addObjectsFromArray(objects, base::Value(section));
}

std::string listText(const TransactionList& list, bool debug) {
    std::string text = "(";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) text += ", ";
        text +=
            list[i] ? (debug ? list[i]->debugDescription() : list[i]->description()) : std::string("(null)");
    }
    return text + ")";
}

}  // namespace

// Only stores its arguments: the recognized count, the account's unmatched count and the view are
// not derived here.
ZKPDTXAccountReconciliationState::ZKPDTXAccountReconciliationState(AccountPtr account,
                                                                   TransactionList unacceptedTransactions,
                                                                   TransactionList acceptedTransactions)
    : account_(std::move(account)),
      unacceptedTransactions_(std::move(unacceptedTransactions)),
      acceptedTransactions_(std::move(acceptedTransactions)) {}

State::StatePtr State::initWithAccount(AccountPtr account, TransactionList unacceptedTransactions,
                                       TransactionList acceptedTransactions) {
    // The shared review model makes the state, so creation can be controlled there; the function
    // below forwards to it in the same way.
    return ZKPDTXReviewModel::shared()->initWithAccount(std::move(account), std::move(unacceptedTransactions),
                                                        std::move(acceptedTransactions));
}

State::StateList State::versionedMutableStatesFromExistingStates(const StateList& states) {
    return ZKPDTXReviewModel::shared()->versionedMutableStatesFromExistingStates(states);
}

TransactionList State::getRecognizedTransactionsFromTransactions(const TransactionList& transactions) {
    TransactionList out;
    for (const auto& t : transactions)
        if (t && t->isRecognized()) out.push_back(t);
    return out;
}

// Merges records of the same direction and description into one entry, placed where the first of
// them stood. Example: outgoing Coffee, Tea, Coffee gives a Coffee group followed by Tea. The keys
// are "-Coffee" at 0 and "-Tea" at 1, and the third record finds position 0.
TransactionList State::groupTransactionsFromArray(const TransactionList& transactions) {
    TransactionList result;
    result.reserve(transactions.size());
    std::unordered_map<std::string, std::size_t> positions;
    for (const auto& t : transactions) {
        if (!t) continue;
        // A record with a suggested match stays an entry of its own. It is not entered in
        // positions either, so later records with the same text do not join it.
        const bool matched = t->bestSuggestedTransactionMatch() != nullptr;
        // The sign keeps money in and money out apart even when the descriptions are the same.
        const std::string key = (t->isMoneyIn() ? "+" : "-") + t->txnDescription();
        if (!matched) {
            if (const auto found = positions.find(key); found != positions.end()) {
                // The returned object replaces the entry, because the first merge turns a plain
                // record into a group.
                result[found->second] = result[found->second]->groupByAddingTransaction(t);
                continue;
            }
            // The position stays valid because result only grows at its end and entries are
            // replaced in place.
            positions.emplace(key, result.size());
        }
        result.push_back(t);
    }
    return result;
}

std::shared_ptr<TAVRMutableGroupedArray> State::getTransactionsSortedByDate(
    const TransactionList& transactions, bool grouped) {
    auto array = TAVRMutableGroupedArray::groupedArray();
    const TransactionList sorted = byDate(transactions);
    // Grouping runs on the sorted list, so a group takes the place of its newest record.
    addSection(*array, grouped ? groupTransactionsFromArray(sorted) : sorted, 0);
    return array;
}

std::shared_ptr<TAVRMutableGroupedArray> State::getTransactionsSortedByAmount(
    const TransactionList& transactions, bool grouped) {
    auto array = TAVRMutableGroupedArray::groupedArray();
    TransactionList sorted = byDate(transactions);
    // Grouping comes before the amount sort here, so that a group is placed by its own amount and
    // not by that of its first record.
    if (grouped) sorted = groupTransactionsFromArray(sorted);
    // Ascending, and stable on top of the date sort: records with equal amounts stay newest first.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->amount() < b->amount(); });
    addSection(*array, sorted, 0);
    return array;
}

std::shared_ptr<TAVRMutableGroupedArray> State::getTransactionsSortedByDescription(
    const TransactionList& transactions, bool grouped) {
    auto array = TAVRMutableGroupedArray::groupedArray();
    TransactionList sorted = byDate(transactions);
    // Stable, so records with the same text stay newest first. Case is ignored for the order but
    // not for grouping: "Coffee" and "COFFEE" stand side by side yet form two groups.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return base::compareCaseInsensitive(a->txnDescription(), b->txnDescription()) < 0;
    });
    addSection(*array, grouped ? groupTransactionsFromArray(sorted) : sorted, 0);
    return array;
}

std::shared_ptr<TAVRMutableGroupedArray> State::getTransactionsSortedBySpentReceived(
    const TransactionList& transactions, bool grouped) {
    auto array = TAVRMutableGroupedArray::groupedArray();
    TransactionList in, out;
    // Splitting the sorted list keeps the date order within both parts. Money in becomes section 0
    // and money out section 1.
    for (const auto& t : byDate(transactions)) (t->isMoneyIn() ? in : out).push_back(t);
    addSection(*array, grouped ? groupTransactionsFromArray(in) : in, 0);
    addSection(*array, grouped ? groupTransactionsFromArray(out) : out, 1);
    return array;
}

// Dropping the view also drops which groups were expanded, since a rebuild reads that from the
// previous view. With dirty_ set, the next apply call rebuilds even for unchanged methods.
void State::resetCalculatedState() {
    view_.reset();
    dirty_ = true;
    transactionErrors_.reset();
}

// The account carries the size of the unaccepted list as its unmatched count. Call this after each
// change to the list; a state without an account skips it.
void State::followUnmatchedCount() {
    if (account_) account_->setUnmatchedCount(static_cast<std::int64_t>(unacceptedTransactions_.size()));
}

void State::setUnacceptedTransactions(TransactionList transactions) {
    // Compares the pointers one by one: the same objects in the same order change nothing, while
    // equal records held in other objects do replace the list.
    if (transactions == unacceptedTransactions_) return;
    unacceptedTransactions_ = std::move(transactions);
    recognizedTransactionCount_ = recognizedIn(unacceptedTransactions_);
    // The view still shows records of the old list. It is rebuilt on the next apply call, and
    // until then a move must find its entries by equality.
    dirty_ = true;
    viewHoldsListRecords_ = false;
    followUnmatchedCount();
}

// Counts records, not view entries, so a group of three counts as three. It needs no view, because
// the recognized count is maintained with the list.
std::uint64_t State::filteredUnacceptedTransactionCount() const {
    return filteringMethod_ == kFilterRecognized ? recognizedTransactionCount_
                                                 : unacceptedTransactions_.size();
}

void State::applyUnacceptedTransactionsFilteringMethod(std::int64_t filteringMethod) {
    // A value of 0 means that no filter has been applied yet. Repeating the current filter costs
    // nothing unless the list has changed since.
    if (filteringMethod_ != 0 && filteringMethod_ == filteringMethod && !dirty_) return;
    // Must be stored before the sort call, which reads both methods from the fields.
    filteringMethod_ = filteringMethod;
    dirty_ = false;
    sortUnacceptedTransactions();
}

void State::applyUnacceptedTransactionsSortingMethod(std::int64_t sortingMethod) {
    // Same shortcut as for the filter, with 0 again meaning that nothing was applied yet.
    if (sortingMethod_ != 0 && sortingMethod_ == sortingMethod && !dirty_) return;
    sortingMethod_ = sortingMethod;
    dirty_ = false;
    sortUnacceptedTransactions();
}

void State::applyUnacceptedTransactionsFilteringMethod(std::int64_t filteringMethod,
                                                       std::int64_t sortingMethod) {
    if (filteringMethod_ != 0 && sortingMethod_ != 0 && filteringMethod_ == filteringMethod &&
        sortingMethod_ == sortingMethod && !dirty_)
        return;
    // Setting both methods before one sort call builds the view once, where two separate calls
    // could build it twice.
    filteringMethod_ = filteringMethod;
    sortingMethod_ = sortingMethod;
    dirty_ = false;
    sortUnacceptedTransactions();
}

void State::sortUnacceptedTransactions() {
    // The new view is complete before the old one is let go, because the expanded groups are read
    // from the old one below.
    auto built = getUnacceptedTransactionsFilteredBy(filteringMethod_, sortingMethod_);
    if (view_) {
        view_->enumerateObjectsUsingBlock([&](const base::Value& object, const base::IndexPath&, bool&) {
            const auto group = object.asObjectOf<Group>();
            if (!group || !group->isExpanded()) return;
            // A rebuilt group can be another object, so its counterpart is looked up in the new
            // view. A group that no longer exists there loses its expanded state.
            const auto path = built->indexPathOfObject(object);
            if (!path) return;
            if (const auto same = built->objectAtIndexPath(path).asObjectOf<Group>())
                same->setIsExpanded(true);
        });
    }
    view_ = built;
    // From here on the entries are the list's own records or groups made of them, so a move may
    // find them by address.
    viewHoldsListRecords_ = true;
}

std::shared_ptr<TAVRMutableGroupedArray> State::getUnacceptedTransactionsFilteredBy(
    std::int64_t filteringMethod, std::int64_t sortingMethod) {
    // Links from an earlier grouping are cleared first; otherwise a record now shown on its own
    // would still name its former group.
    for (const auto& t : unacceptedTransactions_)
        if (t) t->setParentTransactionGroup(nullptr);
    const TransactionList list = filteringMethod == kFilterRecognized
                                     ? getRecognizedTransactionsFromTransactions(unacceptedTransactions_)
                                     : unacceptedTransactions_;
    // Only the description sort groups records. A value without a case of its own sorts by date.
    switch (sortingMethod) {
        case kSortByAmount:
            return getTransactionsSortedByAmount(list, false);
        case kSortByDescription:
            return getTransactionsSortedByDescription(list, true);
        case kSortBySpentReceived:
            return getTransactionsSortedBySpentReceived(list, false);
        default:
            return getTransactionsSortedByDate(list, false);
    }
}

std::shared_ptr<TAVRMutableGroupedArray> State::getAcceptedTransactionsSortedBy(
    std::int64_t sortingMethod) const {
    // Unlike the unaccepted view, a value without a case sorts by amount here.
    switch (sortingMethod) {
        case kSortByDate:
            return getTransactionsSortedByDate(acceptedTransactions_, false);
        case kSortByDescription:
            return getTransactionsSortedByDescription(acceptedTransactions_, true);
        case kSortBySpentReceived:
            return getTransactionsSortedBySpentReceived(acceptedTransactions_, false);
        default:
            return getTransactionsSortedByAmount(acceptedTransactions_, false);
    }
}

void State::toggleGroupIsExpanded(const std::shared_ptr<Group>& group) {
    if (!view_ || !group) return;
    const base::Value wanted(std::static_pointer_cast<base::Object>(group));
    // The caller's group may come from an earlier view, so the flag is flipped on the entry found
    // in the current view, not on the argument.
    const auto path = view_->indexPathOfObject(wanted);
    if (!path) return;
    if (const auto entry = view_->objectAtIndexPath(path).asObjectOf<Group>())
        entry->setIsExpanded(!entry->isExpanded());
}

// A group is returned as one entry, not as its records; without a view the result is empty.
TransactionList State::viewEntries() const {
    TransactionList entries;
    if (!view_) return entries;
    view_->enumerateObjectsUsingBlock([&](const base::Value& object, const base::IndexPath&, bool&) {
        if (auto t = object.asObjectOf<Txn>()) entries.push_back(std::move(t));
    });
    return entries;
}

// Finds the record that follows the moved one in display order, with groups opened up. Example:
// for a, group(b, c), d and a moved b, the walk passes a at 0 and b at 1, then returns c with
// index 2. The index counts positions before the removal.
void State::computeNextTransaction(const TransactionPtr& moved) {
    // Reset first, so that a moved record that is last or not in the view leaves no next
    // transaction.
    nextTransaction_.reset();
    nextTransactionIndex_ = kNoNextTransaction;
    bool passed = false;
    std::uint64_t visited = 0;
    const ObjectEqual<Txn> equal;
    for (const auto& entry : viewEntries()) {
        const auto group = std::dynamic_pointer_cast<Group>(entry);
        for (const auto& t : group ? group->transactions() : TransactionList{entry}) {
            if (passed) {
                nextTransaction_ = t;
                nextTransactionIndex_ = visited;
                return;
            }
            passed = equal(t, moved);
            ++visited;
        }
    }
}

void State::moveTransactionsFromUnacceptedToPending(const TransactionList& transactions,
                                                    bool destinationIsAccepted) {
    incrementVersionNumber();
    // The list is moved from and must not be read until the kept records are put back below.
    Movable set = movableSet(transactions, std::move(unacceptedTransactions_), pendingTransactions_);
    for (const auto& t : set.moving) {
        // The marks go on the state's own records, which may be other objects than the equal ones
        // the caller passed.
        t->indicateOriginUnaccepted();
        t->setDestinationState(destinationIsAccepted ? Txn::Accepted : Txn::Excluded);
    }
    // Has to run before the view is trimmed, since it looks for the moved record in there.
    if (set.moving.size() == 1) computeNextTransaction(set.moving.front());
    unacceptedTransactions_ = std::move(set.kept);
    const std::uint64_t leaving = recognizedIn(set.moving);
    // The count is unsigned, so it is held at 0: taking 2 from 1 would wrap round to a huge
    // number.
    recognizedTransactionCount_ =
        recognizedTransactionCount_ > leaving ? recognizedTransactionCount_ - leaving : 0;
    followUnmatchedCount();
    if (view_ && !set.moving.empty()) {
        RecordSet singles;                            // by equality, for a view that may hold stale records
        AddressSet leaving(set.moving.size());        // by identity
        std::unordered_set<const Group*> viewGroups;  // a record's link may be stale: only these count
        bool groupsLooked = false;
        for (const auto& t : set.moving) {
            const auto parent = t->parentTransactionGroup();
            // The groups of the view are gathered once, and only when some record names a parent,
            // so a view without groups is spared the walk.
            if (parent && !groupsLooked) {
                groupsLooked = true;
                view_->enumerateObjectsUsingBlock(
                    [&](const base::Value& object, const base::IndexPath&, bool&) {
                        if (const auto group = object.asObjectOf<Group>()) viewGroups.insert(group.get());
                    });
            }
            // A group, or a record not inside a group of this view, is an entry of its own and
            // leaves as such.
            if (t->isGroup() || !parent || !viewGroups.contains(parent.get())) {
                if (viewHoldsListRecords_)
                    leaving.insert(t.get());
                else
                    singles.insert(t);
                continue;
            }
            // A grouped record leaves its group, and the entry remains while records are left:
            // taking b from group(b, c) keeps the group with c.
            parent->removeTransaction(t);
            if (parent->transactions().empty())
                leaving.insert(static_cast<const base::Object*>(parent.get()));
        }
        // What leaves the view: by identity while the view holds the list's own records, else by equality;
        // emptied groups by identity.
        const auto stays = [&](const base::Value& object) {
            const base::Object* entry = object.objectPointer();
            if (leaving.contains(entry)) return false;
            if (viewHoldsListRecords_ || !entry) return true;
            const auto t = object.asObjectOf<Txn>();
            return !t || !singles.contains(t);
        };
        // In place when nobody else holds the view, else into a new one; sections left empty go.
        auto owned = std::dynamic_pointer_cast<TAVRMutableGroupedArray>(view_);
        // The two owners are view_ and the local pointer. A third one means that somebody else
        // holds the view, and its sections must then not change under them.
        if (owned && view_.use_count() == 2) {
            auto& containers = owned->mutableSectionContainers();
            for (auto& container : containers)
                std::erase_if(
                    static_cast<TAVRMutableGroupedArraySectionContainer&>(*container).mutableObjects(),
                    [&](const base::Value& object) { return !stays(object); });
            std::erase_if(containers, [](const auto& container) { return container->count() == 0; });
        } else {
            std::vector<TAVRSectionContainerRef> containers;
            for (std::uint64_t section = 0; section < view_->countAllSections(); ++section) {
                base::Array kept;
                kept.reserve(view_->countObjectsInSectionAtIndex(section));
                view_->enumerateObjectsInSectionAtIndex(
                    section, [&](const base::Value& object, const base::IndexPath&, bool&) {
                        if (stays(object)) kept.push_back(object);
                    });
                // Sections keep their values, so a view that loses all of section 0 still shows
                // the rest under value 1.
                if (!kept.empty())
                    containers.push_back(std::make_shared<TAVRMutableGroupedArraySectionContainer>(
                        view_->sectionAtIndex(section), std::move(kept)));
            }
            auto view = TAVRMutableGroupedArray::groupedArray();
            view->setMutableSectionContainers(std::move(containers));
            view_ = std::move(view);
        }
    }
    append(pendingTransactions_, set.joining);
    // The next apply call rebuilds the view even for unchanged methods. The trimmed view gained no
    // foreign entries, so viewHoldsListRecords_ keeps its value.
    dirty_ = true;
}

void State::moveTransactionsFromAcceptedToPending(const TransactionList& transactions) {
    incrementVersionNumber();
    // Neither the view nor the unmatched count is touched, because both depend on the unaccepted
    // list alone.
    Movable set = movableSet(transactions, std::move(acceptedTransactions_), pendingTransactions_);
    for (const auto& t : set.moving) {
        // Origin and destination are noted before the records wait in pending, where the list
        // itself no longer shows where they came from.
        t->indicateOriginAccepted();
        t->indicateDestinationUnaccepted();
    }
    acceptedTransactions_ = std::move(set.kept);
    append(pendingTransactions_, set.joining);
}

void State::moveTransactionsFromExcludedToPending(const TransactionList& transactions) {
    incrementVersionNumber();
    Movable set = movableSet(transactions, std::move(excludedTransactions_), pendingTransactions_);
    // All moved records are marked, also those that do not join pending because an equal one is
    // there.
    for (const auto& t : set.moving) {
        t->indicateOriginExcluded();
        t->indicateDestinationUnaccepted();
    }
    excludedTransactions_ = std::move(set.kept);
    append(pendingTransactions_, set.joining);
}

void State::moveTransactionsFromPendingToUnaccepted(const TransactionList& transactions) {
    incrementVersionNumber();
    Movable set = movableSet(transactions, std::move(pendingTransactions_), unacceptedTransactions_);
    pendingTransactions_ = std::move(set.kept);
    append(unacceptedTransactions_, set.joining);
    // Counts only the records that joined; an equal one already in the list was counted before.
    recognizedTransactionCount_ += recognizedIn(set.joining);
    viewHoldsListRecords_ = false;  // until the rebuild below
    followUnmatchedCount();
    // Rebuilds whatever dirty_ says and leaves that flag as it is. The list must be appended to
    // first, or the returned records would not show.
    sortUnacceptedTransactions();
}

void State::moveTransactionsFromPendingToAccepted(const TransactionList& transactions) {
    incrementVersionNumber();
    // The version number has already gone up at this point, also for an empty request.
    if (transactions.empty()) return;
    Movable set = movableSet(transactions, std::move(pendingTransactions_), acceptedTransactions_);
    pendingTransactions_ = std::move(set.kept);
    // Only records found in pending arrive here; a requested one that is not pending is ignored.
    append(acceptedTransactions_, set.joining);
}

void State::moveTransactionsFromPendingToExcluded(const TransactionList& transactions) {
    incrementVersionNumber();
    // As with accepting, an empty request raises the version number and changes no list.
    if (transactions.empty()) return;
    Movable set = movableSet(transactions, std::move(pendingTransactions_), excludedTransactions_);
    pendingTransactions_ = std::move(set.kept);
    append(excludedTransactions_, set.joining);
}

// One pending record among those passed is enough for true. Empty lists return early, before a set
// is built.
bool State::transactionsArePending(const TransactionList& transactions) const {
    if (transactions.empty() || pendingTransactions_.empty()) return false;
    const RecordSet pending = setOf(pendingTransactions_);
    return std::any_of(transactions.begin(), transactions.end(),
                       [&](const auto& t) { return t && pending.contains(t); });
}

TransactionList State::undoableTransactionsFromTransactions(const TransactionList& transactions) const {
    const RecordSet accepted = setOf(acceptedTransactions_);
    TransactionList out;
    // Returns the caller's objects in the caller's order, not the equal ones held in the accepted
    // list.
    for (const auto& t : transactions)
        if (t && accepted.contains(t)) out.push_back(t);
    return out;
}

void State::suggestedTransactionMatchesTaken(const TransactionList& transactions) {
    const TransactionList accepts = matchAccepts(transactions);
    const Refs taken = matchedOf(accepts);
    // The accepting records get the flag true and everyone else false through the calls below,
    // which skip these records.
    for (const auto& t : accepts) t->markSuggestedTransactionMatchesUnavailable(taken, true);
    suggestedZKTransactionMatches(taken, accepts, unacceptedTransactions_);
    // The view is handled besides the list because it can hold groups, or records of an earlier
    // list.
    suggestedZKTransactionMatches(taken, accepts, viewEntries());
}

void State::suggestedZKTransactionMatches(const Refs& matches, const TransactionList& takenFrom,
                                          const TransactionList& within) {
    // Membership is by equality, so another object for an accepting record is skipped as well.
    const RecordSet taking = setOf(takenFrom);
    for (const auto& t : within)
        if (t && !taking.contains(t)) t->markSuggestedTransactionMatchesUnavailable(matches, false);
}

void State::failedSuggestedTransactionMatchesAvailable(const TransactionList& transactions) {
    TransactionList alreadyAccepted, others;
    for (const auto& t : matchAccepts(transactions)) {
        // Only match accepts that started out unaccepted and failed give their ledger transactions
        // back.
        if (t->originState() != Txn::Unaccepted || !t->hasError()) continue;
        // Failures because the match was already accepted are kept apart, since their ledger
        // transactions are passed on with the flag true and the others with false.
        const bool taken = t->error() && t->error()->code() == kMatchAlreadyAcceptedErrorCode;
        (taken ? alreadyAccepted : others).push_back(t);
    }
    const Refs freedAsAccepted = matchedOf(alreadyAccepted);
    const Refs freed = matchedOf(others);
    // A record can appear more than once in this joined list, through the list and through the
    // view, and is then handled again.
    TransactionList targets = unacceptedTransactions_;
    append(targets, viewEntries());
    append(targets, pendingTransactions_);
    for (const auto& t : targets) {
        if (!t) continue;
        t->markFailedSuggestedTransactionMatchesAvailable(freedAsAccepted, true);
        t->markFailedSuggestedTransactionMatchesAvailable(freed, false);
    }
}

void State::successfulTransactionMatchesCleared(const TransactionList& transactions) {
    // Only the ledger transactions of match accepts count; other accept actions clear nothing.
    const Refs cleared = matchedOf(matchAccepts(transactions));
    TransactionList targets = unacceptedTransactions_;
    append(targets, viewEntries());
    append(targets, pendingTransactions_);
    for (const auto& t : targets)
        if (t) t->clearSuccessfulTransactionMatches(cleared);
}

std::shared_ptr<base::Object> State::copy() const {
    auto made = std::make_shared<State>();
    // copyInto does the work on a state that already exists, so a caller can also supply the
    // target.
    copyInto(*made);
    return made;
}

void State::copyInto(State& target) const {
    State* const made = &target;
    made->versionNumber_ = versionNumber_;
    // The account is copied too, so a changed unmatched count in the copy does not reach the
    // original's account.
    made->account_ = account_ ? std::dynamic_pointer_cast<ZKPDTXAccount>(account_->copy()) : nullptr;

    // One copy per record: the copied view and the copied lists hold the same copied objects, and a copied
    // record's group is the copied group holding it (none outside the view).
    std::unordered_map<const Txn*, TransactionPtr> copies;
    // Keyed by the address of the original, so a record found in several lists is copied once.
    // Null stays null.
    const auto copyOf = [&copies](const TransactionPtr& t) -> TransactionPtr {
        if (!t) return nullptr;
        if (const auto found = copies.find(t.get()); found != copies.end()) return found->second;
        auto copied = std::dynamic_pointer_cast<Txn>(t->copy());
        // The copy must not point at a group of the original view.
        if (copied) copied->setParentTransactionGroup(nullptr);
        copies.emplace(t.get(), copied);
        return copied;
    };
    // The view has to come before the lists: copying a group also copies its records, and these
    // must be known before the lists ask for them, or the lists would get second copies.
    if (view_) {
        auto view = TAVRMutableGroupedArray::groupedArray();
        for (std::uint64_t s = 0; s < view_->countAllSections(); ++s) {
            base::Array objects;
            for (const auto& object : view_->objectsInSectionAtIndex(s)) {
                const auto t = object.asObjectOf<Txn>();
                if (const auto group = std::dynamic_pointer_cast<Group>(t)) {
                    auto copied = std::dynamic_pointer_cast<Group>(group->copy());
                    copied->setHasTransfer(group->hasTransfer());
                    // Records are paired by position, so a group's copy has to keep their number
                    // and order.
                    for (std::size_t i = 0; i < group->transactions().size(); ++i)
                        if (group->transactions()[i])
                            copies.emplace(group->transactions()[i].get(), copied->transactions()[i]);
                    objects.emplace_back(std::static_pointer_cast<base::Object>(copied));
                } else if (t) {
                    objects.emplace_back(std::static_pointer_cast<base::Object>(copyOf(t)));
                } else {
                    // An entry that is no transaction is shared between both views.
                    objects.push_back(object);
                }
            }
            if (!objects.empty()) view->addObjectsFromArray(objects, view_->sectionAtIndex(s));
        }
        made->view_ = std::move(view);
    }
    const auto copyList = [&copyOf](const TransactionList& list) {
        TransactionList out;
        out.reserve(list.size());
        for (const auto& t : list) out.push_back(copyOf(t));
        return out;
    };
    // The setter also updates the copied account's unmatched count, but it changes dirty_, the
    // recognized count and viewHoldsListRecords_ as well. The assignments of these below must
    // therefore come after it.
    made->setUnacceptedTransactions(copyList(unacceptedTransactions_));
    made->acceptedTransactions_ = copyList(acceptedTransactions_);
    made->pendingTransactions_ = copyList(pendingTransactions_);
    made->toUndo_ = copyList(toUndo_);
    // The error objects are shared with the original, not copied.
    made->transactionErrors_ = transactionErrors_;
    made->filteringMethod_ = filteringMethod_;
    made->sortingMethod_ = sortingMethod_;
    made->dirty_ = dirty_;
    made->recognizedTransactionCount_ = recognizedTransactionCount_;
    made->viewHoldsListRecords_ = viewHoldsListRecords_;
}

std::string State::description() const {
    // Absent errors print as (null), an empty list of them as ().
    std::string errors = "(null)";
    if (transactionErrors_) {
        errors = "(";
        for (std::size_t i = 0; i < transactionErrors_->size(); ++i)
            errors += (i ? ", " : "") +
                      ((*transactionErrors_)[i] ? (*transactionErrors_)[i]->description() : "(null)");
        errors += ")";
    }
    return base::format(
        "#ZKPDTXAccountReconciliationState: [account=%@; unacceptedTransactions=%@; "
        "acceptedTransactions=%@; transactionErrors=%@]",
        account_ ? account_->description() : std::string("(null)"), listText(unacceptedTransactions_, false),
        listText(acceptedTransactions_, false), errors);
}

// Built like description, but asks the account, the records and the errors for their debug text; a
// change of format belongs in both.
std::string State::debugDescription() const {
    std::string errors = "(null)";
    if (transactionErrors_) {
        errors = "(";
        for (std::size_t i = 0; i < transactionErrors_->size(); ++i)
            errors += (i ? ", " : "") +
                      ((*transactionErrors_)[i] ? (*transactionErrors_)[i]->debugDescription() : "(null)");
        errors += ")";
    }
    return base::format(
        "#ZKPDTXAccountReconciliationState: [account=%@; unacceptedTransactions=%@; "
        "acceptedTransactions=%@; transactionErrors=%@]",
        account_ ? account_->debugDescription() : std::string("(null)"),
        listText(unacceptedTransactions_, true), listText(acceptedTransactions_, true), errors);
}
