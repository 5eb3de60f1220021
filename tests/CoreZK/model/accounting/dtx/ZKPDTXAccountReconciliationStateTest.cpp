/*
 * Drives an account's reconciliation state through its life: transactions for review move from
 * unaccepted to pending, on to accepted, and back again. Small helpers build the records and turn
 * the sorted, filtered and grouped view into text, so that a whole view is compared in one line.
 * Beside the lists the state keeps a version number, a dirty mark and that view, and the tests pin
 * down which operation changes which. Moves find records by equality, so callers may pass records
 * of their own. The view exists only after one of the apply methods has built it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/Value.h"
#include "error_handling/ZKPError.h"
#include "model/accounting/dtx/ZKPDTXAccount.h"
#include "model/accounting/dtx/ZKPDTXAccountReconciliationState.h"
#include "model/accounting/dtx/ZKPDTXLinkedTransactionRef.h"
#include "model/accounting/dtx/ZKPDTXTransaction.h"
#include "model/accounting/dtx/ZKPDTXTransactionError.h"
#include "model/accounting/dtx/ZKPDTXTransactionGroup.h"
#include "utilities/TAVRGroupedArray/TAVRGroupedArray.h"
#include "utilities/TAVRGroupedArray/TAVRMutableGroupedArray.h"

namespace {

using State = ZKPDTXAccountReconciliationState;
using Txn = ZKPDTXTransaction;
using Group = ZKPDTXTransactionGroup;
using TransactionList = State::TransactionList;

constexpr double kDay = 86400.0;

// A for-review transaction of account a1 on day `day` (12:00 UTC).
std::shared_ptr<Txn> txn(const std::string& id, const char* amount = "-10", int day = 20000,
                         const std::string& description = "", bool recognized = false) {
    auto made = std::make_shared<Txn>();
    made->setEntityId(id);
    made->setZkwAccountId(std::string("a1"));
    made->setOpenBalance(base::Decimal::fromString(amount));
    made->setAmount(base::Decimal::fromString(amount));
    made->setTxnDate(base::Date(kDay * day + 43200));
    // The fallback text contains the id, so transactions without a given description differ from
    // each other and are not grouped by accident.
    made->setTxnDescription(description.empty() ? "d" + id : description);
    // This confidence is what the state counts as recognized and what filtering method 2 lets
    // through.
    if (recognized) made->setSuggestionConfidence(Txn::ReadyToGo);
    return made;
}

std::shared_ptr<ZKPDTXLinkedTransactionRef> ref(const std::string& id) {
    auto made = std::make_shared<ZKPDTXLinkedTransactionRef>();
    made->setEntityId(id);
    made->setTransactionType(1);
    return made;
}

// The list goes in through the setter, not the constructor, because the setter marks the view
// dirty. The next apply then builds the view even for method 1, which is already the current one.
// The version number stays at 1.
std::shared_ptr<State> stateWith(TransactionList unaccepted, TransactionList accepted = {}) {
    auto account = std::make_shared<ZKPDTXAccount>();
    account->setZkwAccountId(std::string("a1"));
    auto state = std::make_shared<State>(account, TransactionList{}, std::move(accepted));
    state->setUnacceptedTransactions(std::move(unaccepted));
    return state;
}

// Each entry of a grouped array as text: an id, or "[id id]" for a group; sections joined by " | ".
std::string text(const std::shared_ptr<TAVRGroupedArray>& array) {
    // "nil" means that no view has been built; a view without sections gives an empty text
    // instead.
    if (!array) return "nil";
    std::string out;
    for (std::uint64_t s = 0; s < array->countAllSections(); ++s) {
        if (s) out += " | ";
        out += std::to_string(array->sectionAtIndex(s).integerValue()) + ":";
        for (const auto& object : array->objectsInSectionAtIndex(s)) {
            const auto t = object.asObjectOf<Txn>();
            out += " ";
            // A group is itself a transaction, so every entry reads as one and the cast has to be
            // tried before the entry's own id is printed.
            if (const auto group = std::dynamic_pointer_cast<Group>(t)) {
                out += "[";
                for (std::size_t i = 0; i < group->transactions().size(); ++i)
                    out += (i ? " " : "") + group->transactions()[i]->entityId().value_or("?");
                out += "]";
            } else {
                out += t->entityId().value_or("?");
            }
        }
    }
    return out;
}

// Sorted, so comparisons check which transactions a list holds and not their order.
std::vector<std::string> ids(const TransactionList& list) {
    std::vector<std::string> out;
    for (const auto& t : list) out.push_back(t->entityId().value_or("?"));
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// A list passed to the constructor does not make the view dirty, so applying the current method 1
// builds nothing. Method 2 is a change and builds a view with just the recognized transaction.
TEST(DTXAccountReconciliationStateTest, AFreshStateBuildsItsViewOnlyWhenAMethodChanges) {
    // A state also works without an account.
    State state(nullptr, {txn("1"), txn("2", "-5", 20000, "", true)}, {});
    EXPECT_EQ(state.versionNumber(), 1u);
    EXPECT_EQ(state.unacceptedTransactionsFilteringMethod(), 1);
    EXPECT_EQ(state.unacceptedTransactionsSortingMethod(), 1);
    EXPECT_EQ(state.filteredUnacceptedTransactionCount(), 2u);
    EXPECT_EQ(state.nextTransactionIndex(), 0u);

    state.applyUnacceptedTransactionsFilteringMethod(1);
    EXPECT_EQ(state.unacceptedGroupedTransactions(), nullptr) << "same method, not dirty";
    state.applyUnacceptedTransactionsFilteringMethod(2);
    EXPECT_EQ(text(state.unacceptedGroupedTransactions()), "0: 2");

    // A new list marks the view dirty: the same methods rebuild it.
    state.setUnacceptedTransactions({txn("3", "-1", 20000, "", true), txn("4")});
    EXPECT_TRUE(state.unacceptedTransactionsIsDirty());
    // Both counts follow the new list at once, before the view is rebuilt: one of the two new
    // transactions is recognized, and method 2 is still in force.
    EXPECT_EQ(state.recognizedTransactionCount(), 1u);
    EXPECT_EQ(state.filteredUnacceptedTransactionCount(), 1u);
    state.applyUnacceptedTransactionsFilteringMethod(2, 1);
    EXPECT_FALSE(state.unacceptedTransactionsIsDirty());
    EXPECT_EQ(text(state.unacceptedGroupedTransactions()), "0: 3");
}

// One list of four goes through each method. Method 3 keeps a apart from b and d although the
// descriptions match, because a is money out, while the zero amount of d counts as money in like
// b's 5.
TEST(DTXAccountReconciliationStateTest, TheFourSorts) {
    // A lambda, so each state gets records of its own and no case can affect another.
    const auto list = [] {
        return TransactionList{txn("b", "5", 20000, "Shop"), txn("a", "-3", 20000, "shop"),
                               txn("c", "-3", 20001, "Rent"), txn("d", "0", 19999, "Shop")};
    };
    struct Case {
        std::int64_t method;
        const char* view;
    } cases[] = {
        {1, "0: c a b d"},       // date descending, same day by id
        {2, "0: c a d b"},       // amount, equal amounts keep the date order
        {3, "0: c a [b d]"},     // description ignoring case; same text and direction grouped
        {4, "0: b d | 1: c a"},  // money in (zero counts as in), then money out
        {7, "0: c a b d"},       // anything else: by date
    };
    for (const auto& c : cases) {
        auto state = stateWith(list());
        state->applyUnacceptedTransactionsSortingMethod(c.method);
        EXPECT_EQ(text(state->unacceptedGroupedTransactions()), c.view) << "method " << c.method;
    }
    // A section is made just for a direction that occurs: one expense gives section 1 alone, and
    // an empty list gives no section at all.
    EXPECT_EQ(text(State::getTransactionsSortedBySpentReceived({txn("x", "-1")}, false)), "1: x");
    EXPECT_EQ(State::getTransactionsSortedBySpentReceived({}, false)->countAllSections(), 0u);
    // An unknown method falls back differently here: the accepted list goes by amount, whereas the
    // unaccepted one above goes by date.
    auto accepted = stateWith({}, list());
    EXPECT_EQ(text(accepted->getAcceptedTransactionsSortedBy(9)), "0: c a d b") << "accepted list: as amount";
}

// Members need not be neighbours: 1 and 3 join across 2, and the group takes the place of its
// first member. A transaction that matches no other stays a plain entry.
TEST(DTXAccountReconciliationStateTest, GroupingJoinsOneDescriptionAndDirection) {
    // A transaction with a best suggested match stays out of a group, even though its description
    // and direction equal those of the other two.
    auto matched = txn("m", "5", 20000, "A");
    matched->setSuggestedTransactionMatches(Txn::Refs{ref("L1")});
    matched->setBestSuggestedTransactionMatchId(std::string("L1"));
    matched->setBestSuggestedTransactionMatchSequence(0);
    struct Case {
        TransactionList list;
        std::string grouped;
    } cases[] = {
        {{txn("1", "5", 20000, "A"), txn("2", "5", 20000, "B"), txn("3", "5", 20000, "A")}, "0: [1 3] 2"},
        {{matched, txn("1", "5", 20000, "A"), txn("2", "5", 20000, "A")}, "0: m [1 2]"},
        {{txn("1", "5", 20000, "A"), txn("2", "-5", 20000, "A")}, "0: 1 2"},
    };
    for (const auto& c : cases) {
        // The grouping returns a plain list; it is put into section 0 of a grouped array so that
        // text() can print it.
        auto array = TAVRMutableGroupedArray::groupedArray();
        base::Array objects;
        for (const auto& t : State::groupTransactionsFromArray(c.list))
            objects.emplace_back(std::static_pointer_cast<base::Object>(t));
        array->addObjectsFromArray(objects, base::Value(std::int64_t(0)));
        EXPECT_EQ(text(array), c.grouped);
    }
}

// Transaction 9 is in no list, so nothing moves, yet the version goes up and the view is marked
// dirty again after the apply had cleared it.
TEST(DTXAccountReconciliationStateTest, MovingAnUnlistedTransactionRaisesTheVersionOnly) {
    auto state = stateWith({txn("1"), txn("2")});
    state->applyUnacceptedTransactionsSortingMethod(2);
    state->moveTransactionsFromUnacceptedToPending({txn("9")}, true);
    EXPECT_EQ(state->versionNumber(), 2u);
    EXPECT_TRUE(state->unacceptedTransactionsIsDirty());
    EXPECT_EQ(ids(state->unacceptedTransactions()), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(state->pendingTransactions().empty());
    EXPECT_EQ(text(state->unacceptedGroupedTransactions()), "0: 1 2");
    // These five moves share one signature, which lets a single list hold their member pointers.
    // The move from unaccepted to pending takes an extra flag and is called on its own above. Five
    // empty moves take the version from 2 to 7.
    for (const auto& move :
         {&State::moveTransactionsFromPendingToAccepted, &State::moveTransactionsFromPendingToExcluded,
          &State::moveTransactionsFromAcceptedToPending, &State::moveTransactionsFromExcludedToPending,
          &State::moveTransactionsFromPendingToUnaccepted})
        ((*state).*move)({});
    EXPECT_EQ(state->versionNumber(), 7u) << "every move counts, also an empty one";
}

// Takes transactions to pending, accepted and back. Each of the five moves raises the version by
// one, from 1 to 6, and the account's unmatched count follows the size of the unaccepted list
// after each move that changes it.
TEST(DTXAccountReconciliationStateTest, AReviewRoundTrip) {
    auto account = std::make_shared<ZKPDTXAccount>();
    State state(account, {}, {});
    state.setUnacceptedTransactions({txn("1", "-1", 20000, "", true), txn("2"), txn("3")});
    state.applyUnacceptedTransactionsSortingMethod(1);
    // The caller's own records (equal ones) stand for the state's.
    state.moveTransactionsFromUnacceptedToPending({txn("1"), txn("3")}, true);
    EXPECT_EQ(ids(state.pendingTransactions()), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(ids(state.unacceptedTransactions()), (std::vector<std::string>{"2"}));
    // The recognized one left the unaccepted list, so the count falls to 0 although the record
    // itself still exists in pending.
    EXPECT_EQ(state.recognizedTransactionCount(), 0u);
    EXPECT_EQ(account->unmatchedCount(), 1);
    EXPECT_EQ(text(state.unacceptedGroupedTransactions()), "0: 2");
    // Every pending transaction remembers where it came from and where it is going. Undoing an
    // accept later sets the same two fields the other way round.
    for (const auto& t : state.pendingTransactions()) {
        EXPECT_EQ(t->originState(), Txn::Unaccepted);
        EXPECT_EQ(t->destinationState(), Txn::Accepted);
    }
    state.moveTransactionsFromPendingToAccepted({txn("1")});
    state.moveTransactionsFromPendingToUnaccepted({txn("3")});
    EXPECT_EQ(ids(state.acceptedTransactions()), (std::vector<std::string>{"1"}));
    EXPECT_EQ(text(state.unacceptedGroupedTransactions()), "0: 2 3") << "the view is rebuilt";
    EXPECT_EQ(account->unmatchedCount(), 2);
    // Undo of the accept.
    EXPECT_EQ(ids(state.undoableTransactionsFromTransactions({txn("1"), txn("2")})),
              (std::vector<std::string>{"1"}));
    state.moveTransactionsFromAcceptedToPending({txn("1")});
    EXPECT_EQ(state.pendingTransactions().front()->originState(), Txn::Accepted);
    EXPECT_EQ(state.pendingTransactions().front()->destinationState(), Txn::Unaccepted);
    state.moveTransactionsFromPendingToUnaccepted({txn("1")});
    // The count is 1 again because the state moved its own record of transaction 1. The records
    // passed in by the caller are equal to it but were never marked as recognized.
    EXPECT_EQ(state.recognizedTransactionCount(), 1u);
    EXPECT_TRUE(state.acceptedTransactions().empty() && state.pendingTransactions().empty());
    EXPECT_EQ(state.versionNumber(), 6u);
}

// After a move of one transaction the state offers the one that followed it. The index refers to
// the view before the move and counts the members of a group singly: a is 0, b1 is 1, b2 is 2 and
// c is 3.
TEST(DTXAccountReconciliationStateTest, TheNextTransactionAfterASingleMove) {
    // View by description: a, [b1 b2] (collapsed), c.
    const auto fresh = [] {
        auto state = stateWith({txn("a", "-1", 20000, "A"), txn("b1", "-1", 20001, "B"),
                                txn("b2", "-1", 20000, "B"), txn("c", "-1", 20000, "C")});
        // Sorting by description is what joins b1 and b2; b1 comes first because it is a day
        // later.
        state->applyUnacceptedTransactionsSortingMethod(3);
        return state;
    };
    auto state = fresh();
    ASSERT_EQ(text(state->unacceptedGroupedTransactions()), "0: a [b1 b2] c");
    state->moveTransactionsFromUnacceptedToPending({txn("a")}, true);
    ASSERT_TRUE(state->nextTransaction());
    EXPECT_EQ(state->nextTransaction()->entityId(), "b1") << "the first member of the collapsed group";
    EXPECT_EQ(state->nextTransactionIndex(), 1u);

    state = fresh();
    // The follower of b2 is c, and its index stays 3, although c has moved up one place once b2 is
    // gone.
    state->moveTransactionsFromUnacceptedToPending({txn("b2")}, false);
    EXPECT_EQ(state->nextTransaction()->entityId(), "c");
    EXPECT_EQ(state->nextTransactionIndex(), 3u);
    EXPECT_EQ(text(state->unacceptedGroupedTransactions()), "0: a [b1] c") << "one member left";
    state->moveTransactionsFromUnacceptedToPending({txn("b1")}, false);
    EXPECT_EQ(text(state->unacceptedGroupedTransactions()), "0: a c") << "the emptied group goes";

    // Nothing follows the last entry, so the transaction is null and the index takes its special
    // value.
    state->moveTransactionsFromUnacceptedToPending({txn("c")}, true);
    EXPECT_EQ(state->nextTransaction(), nullptr);
    EXPECT_EQ(state->nextTransactionIndex(), State::kNoNextTransaction);

    state = fresh();
    // The first move sets the values to b1 and index 1. The second takes two at once and does not
    // update them, so they still name b1 even though it has just moved to pending.
    state->moveTransactionsFromUnacceptedToPending({txn("a")}, true);
    state->moveTransactionsFromUnacceptedToPending({txn("b1"), txn("c")}, true);
    EXPECT_EQ(state->nextTransaction()->entityId(), "b1") << "two at once leave the values";
}

// Accepting a match takes it away from the suggestions of other transactions; a failure decides
// what becomes of it. Already accepted elsewhere: it is gone from both lists. Any other error,
// here 7: it is offered again. No error on the transaction: it stays withdrawn.
TEST(DTXAccountReconciliationStateTest, AFailedMatchAcceptFreesItsMatches) {
    struct Case {
        std::optional<std::int64_t> errorCode;
        bool offeredAgain;    // back among the other transaction's suggestions
        bool stillWithdrawn;  // still among its removed matches
    } cases[] = {
        {State::kMatchAlreadyAcceptedErrorCode, false, false},
        {7, true, false},
        {std::nullopt, false, true},
    };
    for (const auto& c : cases) {
        auto accepting = txn("1");
        accepting->setSuggestedTransactionMatches(Txn::Refs{ref("L")});
        accepting->setMatchedTransactions({ref("L")});
        accepting->setAcceptAction(Txn::Match);
        auto other = txn("2");
        // L is shared with the accepting transaction, while M is the other's own and shows that
        // just the taken match is withdrawn.
        other->setSuggestedTransactionMatches(Txn::Refs{ref("L"), ref("M")});
        auto state = stateWith({accepting, other});
        state->applyUnacceptedTransactionsSortingMethod(1);
        // Must come before the failure call, which can only give back what was withdrawn here. The
        // size of 1 checked next is M alone.
        state->suggestedTransactionMatchesTaken({accepting});
        ASSERT_EQ(other->suggestedTransactionMatches()->size(), 1u);
        state->moveTransactionsFromUnacceptedToPending({accepting}, true);

        // The error is read from the transaction, so it has to be set before the failure is
        // reported.
        if (c.errorCode) accepting->setError(ZKPError::errorWithCode(*c.errorCode));
        state->failedSuggestedTransactionMatchesAvailable({accepting});
        // Taken only now, since the call above may change the suggestions.
        const auto& offered = *other->suggestedTransactionMatches();
        EXPECT_EQ(
            std::any_of(offered.begin(), offered.end(), [](const auto& r) { return r->entityId() == "L"; }),
            c.offeredAgain);
        // The list of removed matches can be absent, so that is tested before it is searched.
        const bool withdrawn = other->removedMatches() &&
                               std::any_of(other->removedMatches()->begin(), other->removedMatches()->end(),
                                           [](const auto& r) { return r->entityId() == "L"; });
        EXPECT_EQ(withdrawn, c.stillWithdrawn);
    }
}

// The states are changed in place and returned, not copied, and each version rises by one from
// where it stood: 1 to 2 and 2 to 3. The view is dropped and marked dirty, so the next apply
// builds it anew.
TEST(DTXAccountReconciliationStateTest, ReversioningRaisesEveryVersionAndClearsTheErrors) {
    auto first = stateWith({txn("1")});
    auto second = stateWith({txn("2")});
    second->incrementVersionNumber();
    // Applying a method clears the dirty mark, so the last check shows that reversioning sets it
    // again.
    first->applyUnacceptedTransactionsFilteringMethod(2);
    first->setTransactionErrors(State::ErrorList{std::make_shared<ZKPDTXTransactionError>()});
    const auto states = State::versionedMutableStatesFromExistingStates({first, second});
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0], first);
    EXPECT_EQ(first->versionNumber(), 2u);
    EXPECT_EQ(second->versionNumber(), 3u);
    EXPECT_FALSE(first->transactionErrors());
    EXPECT_EQ(first->unacceptedGroupedTransactions(), nullptr);
    EXPECT_TRUE(first->unacceptedTransactionsIsDirty());
}

// A copy takes over the version, the dirty mark, the unaccepted transactions and the view, but
// starts without excluded transactions and without a next transaction. Account, groups and
// transactions are new objects, so a move in the copy cannot reach the source.
TEST(DTXAccountReconciliationStateTest, ACopySharesNoChangeableObjectWithItsSource) {
    auto source =
        stateWith({txn("a", "-1", 20000, "A"), txn("b1", "-1", 20001, "B"), txn("b2", "-1", 20000, "B")});
    source->applyUnacceptedTransactionsSortingMethod(3);
    source->setExcludedTransactions({txn("x")});
    // Gives the source a next transaction, so the null and the index 0 in the copy are a real
    // difference. It also leaves the group as the first row of the view.
    source->moveTransactionsFromUnacceptedToPending({txn("a")}, true);
    const auto sourceGroup = source->unacceptedGroupedTransactions()
                                 ->objectAtIndexPath(TAVRGroupedArray::indexPathForRow(0, 0))
                                 .asObjectOf<Group>();
    ASSERT_TRUE(sourceGroup);

    auto copy = source->copyState();
    EXPECT_EQ(copy->versionNumber(), source->versionNumber());
    // Equal versions make neither state the newer one; the move in the copy further down breaks
    // the tie.
    EXPECT_FALSE(copy->isStateNewerThanState(*source) || source->isStateNewerThanState(*copy));
    EXPECT_TRUE(copy->excludedTransactions().empty());
    EXPECT_EQ(copy->nextTransaction(), nullptr);
    EXPECT_EQ(copy->nextTransactionIndex(), 0u);
    EXPECT_EQ(copy->unacceptedTransactionsIsDirty(), source->unacceptedTransactionsIsDirty());
    EXPECT_NE(copy->account(), source->account());
    EXPECT_EQ(copy->account()->unmatchedCount(), 2);
    const auto copiedGroup = copy->unacceptedGroupedTransactions()
                                 ->objectAtIndexPath(TAVRGroupedArray::indexPathForRow(0, 0))
                                 .asObjectOf<Group>();
    ASSERT_TRUE(copiedGroup);
    EXPECT_NE(copiedGroup, sourceGroup);
    // Copying has to keep the links within the copy. Each member must point to the copied group
    // and be the very object in the copied list, otherwise the view and the list would drift
    // apart.
    for (const auto& member : copiedGroup->transactions()) {
        EXPECT_EQ(member->parentTransactionGroup(), copiedGroup);
        EXPECT_TRUE(std::any_of(copy->unacceptedTransactions().begin(), copy->unacceptedTransactions().end(),
                                [&](const auto& t) { return t == member; }))
            << "the copied list and the copied view hold the same records";
    }

    // Taking b1 out shrinks the copy's group to one member, while the source's group keeps both.
    copy->moveTransactionsFromUnacceptedToPending({txn("b1")}, true);
    EXPECT_TRUE(copy->isStateNewerThanState(*source));
    EXPECT_EQ(text(copy->unacceptedGroupedTransactions()), "0: [b2]");
    EXPECT_EQ(text(source->unacceptedGroupedTransactions()), "0: [b1 b2]")
        << "the source's group is untouched";
    EXPECT_EQ(sourceGroup->transactions().size(), 2u);
}

// One pending member is enough, wherever it stands in the list; transaction q is still unaccepted
// and does not count. An empty list is not pending.
TEST(DTXAccountReconciliationStateTest, AnyPendingTransactionMakesTheListPending) {
    auto state = stateWith({txn("p"), txn("q")}, {txn("a")});
    state->moveTransactionsFromUnacceptedToPending({txn("p")}, true);
    struct Case {
        TransactionList list;
        bool pending;
    } cases[] = {
        {{txn("p"), txn("a")}, true},
        {{txn("a"), txn("p")}, true},  // an accepted one first: the pending one still holds the undo
        {{txn("a"), txn("q")}, false},
        {{}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(state->transactionsArePending(c.list), c.pending);

    // The remembered transactions form a separate store that lasts until it is cleared.
    state->rememberTransactionsToUndo({txn("a"), txn("p")});
    EXPECT_TRUE(state->hasTransactionsPendingToUndo());
    state->clearTransactionsToUndo();
    EXPECT_FALSE(state->hasTransactionsPendingToUndo());
}

// The expanded mark has to outlive the group object, because a rebuild makes new groups.
TEST(DTXAccountReconciliationStateTest, ExpandedGroupsStayExpandedWhenTheViewIsRebuilt) {
    auto state =
        stateWith({txn("b1", "-1", 20001, "B"), txn("b2", "-1", 20000, "B"), txn("c", "-1", 20000, "C")});
    state->applyUnacceptedTransactionsSortingMethod(3);
    // The group passed in is built by the caller from equal members and is not the one in the
    // view, so the state has to recognize it by its contents.
    state->toggleGroupIsExpanded(
        Group::initWithTransactions({txn("b1", "-1", 20001, "B"), txn("b2", "-1", 20000, "B")}));
    // An empty move is enough to rebuild the view, since a move back to unaccepted rebuilds it
    // whether or not anything moved.
    state->moveTransactionsFromPendingToUnaccepted({});
    const auto group = state->unacceptedGroupedTransactions()
                           ->objectAtIndexPath(TAVRGroupedArray::indexPathForRow(0, 0))
                           .asObjectOf<Group>();
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->isExpanded());
    EXPECT_NE(state->description().find("#ZKPDTXAccountReconciliationState: [account="), std::string::npos);
}

// Moving to pending gives the state a changed view in place of the old one and leaves the old
// object alone, so a caller that still holds it can go on using its rows.
TEST(DTXAccountReconciliationStateTest, AMoveLeavesAViewHandedOutAndClearsAStaleOne) {
    auto state = stateWith({txn("a"), txn("b")});
    state->applyUnacceptedTransactionsSortingMethod(1);
    const auto held = state->unacceptedGroupedTransactions();
    state->moveTransactionsFromUnacceptedToPending({txn("a")}, true);
    EXPECT_EQ(text(held), "0: a b") << "a view already handed out does not change";
    EXPECT_EQ(text(state->unacceptedGroupedTransactions()), "0: b");

    // A new list of equal records leaves the view holding the old ones until the next apply.
    state->setUnacceptedTransactions({txn("b"), txn("c")});
    // This move takes entries out of the existing view and does not rebuild it. So the old b is
    // removed by equality, c is not shown yet although it is in the list, and the emptied section
    // disappears.
    state->moveTransactionsFromUnacceptedToPending({txn("b")}, true);
    EXPECT_EQ(state->unacceptedGroupedTransactions()->countAllSections(), 0u) << "the old b goes by equality";
    EXPECT_EQ(ids(state->unacceptedTransactions()), std::vector<std::string>{"c"});
}
