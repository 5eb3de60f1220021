/*
 * Checks how the helper merges fetched accounts and transactions into one state per account,
 * applies edits to those states and tells observers about them, along with its queue and its
 * static utilities. The fixture installs a fake review model, stores the ledger accounts a1 and
 * a2, and collects the posted notifications. A test runs helper calls on the processing queue with
 * onQueue, which also delivers the notifications, then reads them with take and the live state
 * with internal. The helper and the review model are shared by the whole process, so the fixture
 * resets both before and after each of its tests.
 */
#include "data_provider/data_accessor/ZKPDTXDataProcessorHelper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "CoreZK/model/accounting/dtx/ZKPDTXReviewModelFake.h"
#include "Stalwick/utilities/LogCapture.h"
#include "base/DispatchQueue.h"
#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "data_provider/data_accessor/ZKPDTXDataManagerNotification.h"
#include "error_handling/ZKPError.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPContact.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/dtx/ZKPDTXLinkedTransactionRef.h"
#include "model/accounting/dtx/ZKPDTXTransactionGroup.h"
#include "model/accounting/dtx/ZKPDTXTransactionLineItem.h"
#include "support/RunLoopPump.h"

namespace {

using accessortest::json;
using dtxfake::FakeState;
using Helper = ZKPDTXDataProcessorHelper;
using NotificationPtr = std::shared_ptr<ZKPDTXDataManagerNotification>;
using TransactionList = Helper::TransactionList;

// Makes an account as a fetch delivers it. A merge keeps it only if a ledger account with the same
// id was stored in SetUp; otherwise the name turns up in the log line about the account.
std::shared_ptr<ZKPDTXAccount> account(const std::string& id, const std::string& name = "Checking") {
    auto made = std::make_shared<ZKPDTXAccount>();
    made->setZkwAccountId(id);
    made->setName(name);
    return made;
}

// Each call makes a new object, so two transactions with the same id are equal by id but not by
// pointer, which the tests use to tell copies from originals. The direction lies only in the sign
// of the open balance: 10 for money in, -10 for money out.
std::shared_ptr<ZKPDTXTransaction> txn(const std::string& id, const std::string& accountId,
                                       const std::string& description = "Coffee", bool moneyIn = false) {
    auto made = std::make_shared<ZKPDTXTransaction>();
    made->setEntityId(id);
    made->setZkwAccountId(accountId);
    made->setTxnDescription(description);
    made->setOpenBalance(base::Decimal::fromString(moneyIn ? "10" : "-10"));
    return made;
}

// A null entry becomes "null" and a missing id "?", so a broken list shows up in the comparison
// and does not crash the test.
std::vector<std::string> ids(const TransactionList& list) {
    std::vector<std::string> out;
    for (const auto& t : list) out.push_back(t ? t->entityId().value_or("?") : "null");
    return out;
}

// The category lives on the first added line item and not on the transaction, so one without line
// items counts as having no category.
std::shared_ptr<ZKPAccount> categoryOf(const std::shared_ptr<ZKPDTXTransaction>& t) {
    return t->addZkwTxnLineItems().empty() ? nullptr : t->addZkwTxnLineItems().front()->category();
}

// Gives each test a new helper, a fake review model and the ledger accounts that decide which
// fetched accounts a merge accepts.
class DTXDataProcessorHelperTest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        model = std::make_shared<dtxfake::FakeReviewModel>();
        ZKPDTXReviewModel::install(model);
        // Drops a helper left by an earlier test, so that the first use in this test starts
        // without states.
        Helper::cleanup();
        auto accounts = ZKPAccountDA::accessor();
        ASSERT_TRUE(accounts);
        // a1 and a2 stand behind the fetched accounts of the same ids, and x1 serves as the
        // category in the edits. An id outside this list, such as "gone", is treated as a deleted
        // account.
        for (const char* text : {R"({"Id":"a1","Name":"Checking","Active":true,"AccountType":"Bank"})",
                                 R"({"Id":"a2","Name":"Savings","Active":true,"AccountType":"Bank"})",
                                 R"({"Id":"x1","Name":"Meals","Active":true,"AccountType":"Expense"})"})
            ASSERT_TRUE(accounts->updateOneEntity(json(text)));
        category = std::dynamic_pointer_cast<ZKPAccount>(*accounts->getDetailById(std::string("x1")));
        ASSERT_TRUE(category);
        // The block captures this, so the token has to be released before the fixture goes away,
        // which TearDown does first.
        token = base::NotificationCenter::defaultCenter().addObserver(
            ZKPN_DTX_RECONCILIATION_STATE_CHANGED, nullptr, [this](const base::Notification& n) {
                // Checked for each notification in each test, so a post from the processing queue
                // fails wherever it happens.
                EXPECT_TRUE(base::DispatchQueue::main()->isCurrent());
                received.push_back(n.objectAs<ZKPDTXDataManagerNotification>());
            });
    }
    void TearDown() override {
        token = {};
        Helper::cleanup();
        ZKPDTXReviewModel::install(nullptr);
        AccessorTest::TearDown();
    }
    // Runs the block on the processing queue, then delivers what it posted.
    template <class F>
    void onQueue(F block) {
        // The order matters: the block only queues its notifications for the main queue, and
        // pumping before it has ended could miss them.
        Helper::processingQueue()->sync(block);
        zktest::pumpPending();
    }
    // Returns what has arrived and starts over. Tests also call it without using the result, to
    // drop the notification of a preparing merge. The explicit clear is needed because a
    // moved-from vector has no guaranteed content.
    std::vector<NotificationPtr> take() {
        auto out = std::move(received);
        received.clear();
        return out;
    }
    // The merge posts a notification of its own, which stays in received until take is called.
    void mergeForReview(const Helper::AccountList& accounts, const TransactionList& transactions,
                        std::optional<std::string> requestor = std::nullopt) {
        onQueue([&] { Helper::sharedInstance()->processFetchAllUnacceptedDTXTransactionsForAccounts(accounts, transactions, requestor); });
    }
    // Gives the helper's own state and not a copy, so a kept pointer shows later edits. The lookup
    // must run on the processing queue; reading the result here works because the tests wait for
    // their blocks first. It is null for an unknown account.
    std::shared_ptr<FakeState> internal(const std::string& accountId) {
        std::shared_ptr<FakeState> state;
        Helper::processingQueue()->sync(
            [&] { state = std::dynamic_pointer_cast<FakeState>(Helper::sharedInstance()->getInternalAccountWithId(accountId)); });
        return state;
    }
    // Goes through the queue because the helper checks that it is called there; a direct call ends
    // the process in builds with checks on.
    std::uint64_t numAccounts() {
        std::uint64_t n = 0;
        Helper::processingQueue()->sync([&] { n = Helper::sharedInstance()->getNumDTXAccounts(); });
        return n;
    }

    std::shared_ptr<dtxfake::FakeReviewModel> model;
    std::shared_ptr<ZKPAccount> category;
    base::ObserverToken token;
    // Filled in order of arrival by the observer on the main thread.
    std::vector<NotificationPtr> received;
};

TEST_F(DTXDataProcessorHelperTest, NoStateBeforeTheFirstMergeAndAfterCleanup) {
    EXPECT_EQ(numAccounts(), 0u);
    // None at all, as distinct from the empty list that a fetch without usable accounts leaves
    // behind. The account count is 0 in both cases.
    Helper::processingQueue()->sync([] { EXPECT_FALSE(Helper::sharedInstance()->states()); });
    mergeForReview({account("a1")}, {});
    EXPECT_EQ(numAccounts(), 1u);
    Helper::cleanup();
    EXPECT_EQ(numAccounts(), 0u);
}

// A request for a state is answered even if the account is unknown, with a notification that has
// no state. Edits behave differently: for an unknown account they post nothing.
TEST_F(DTXDataProcessorHelperTest, AStateRequestForAnUnknownAccountPostsOneNotificationWithoutAState) {
    onQueue([] { Helper::sharedInstance()->getReconcilationStateForAccountWithId(std::string("nope")); });
    auto posted = take();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_FALSE(posted[0]->state());
    EXPECT_EQ(posted[0]->notificationState(), 0u);

    mergeForReview({account("a1")}, {txn("t1", "a1")});
    take();
    onQueue([] { Helper::sharedInstance()->getReconcilationStateForAccountWithId(std::string("a1")); });
    posted = take();
    ASSERT_EQ(posted.size(), 1u);
    auto copy = std::dynamic_pointer_cast<FakeState>(posted[0]->state());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isCopy) << "observers get a copy, never the helper's own state";
    EXPECT_NE(copy, internal("a1"));
    EXPECT_EQ(ids(copy->unacceptedTransactions()), (std::vector<std::string>{"t1"}));
}

// An error notification leaves the states unset, so observers can't mistake it for a fetch that
// found no accounts.
TEST_F(DTXDataProcessorHelperTest, AnErrorNotificationCarriesTheRequestorIdOnlyWhenGiven) {
    onQueue([] {
        Helper::sharedInstance()->dispatchError(ZKPError::errorWithCode(8), std::nullopt);
        Helper::sharedInstance()->dispatchError(ZKPError::errorWithCode(8), std::string("req-1"));
    });
    auto posted = take();
    ASSERT_EQ(posted.size(), 2u);
    ASSERT_TRUE(posted[0]->error());
    EXPECT_EQ(posted[0]->error()->code(), 8);
    EXPECT_FALSE(posted[0]->requestorId());
    EXPECT_EQ(posted[1]->requestorId(), std::optional<std::string>("req-1"));
    EXPECT_FALSE(posted[1]->states());
}

TEST_F(DTXDataProcessorHelperTest, AFetchWhoseAccountsAllLackALedgerAccountGivesAnEmptyListAndOneLineEach) {
    zktest::LogCapture log;
    // Neither id has a ledger account, so both accounts are skipped and t1 is dropped along with
    // gone1. The fetch still counts as done and is reported with its requestor.
    mergeForReview({account("gone1", "Old Bank"), account("gone2", "Closed Card")}, {txn("t1", "gone1")},
                   std::string("req-2"));
    Helper::processingQueue()->sync([] {
        const auto& states = Helper::sharedInstance()->states();
        ASSERT_TRUE(states) << "an empty list, not none";
        EXPECT_TRUE(states->empty());
    });
    auto posted = take();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]->notificationState(), static_cast<std::uint64_t>(ZKPDTXNotificationStateTransactionsFetched));
    ASSERT_TRUE(posted[0]->states());
    EXPECT_TRUE(posted[0]->states()->empty());
    EXPECT_EQ(posted[0]->requestorId(), std::optional<std::string>("req-2"));
    const std::string text = log.text();
    EXPECT_NE(text.find("DTX : Could not find account gone1 (Old Bank) - perhaps it's been deleted?"), std::string::npos)
        << text;
    EXPECT_NE(text.find("DTX : Could not find account gone2 (Closed Card) - perhaps it's been deleted?"),
              std::string::npos);
}

// The accounts of the fetch decide which states exist, and the ledger decides which accounts are
// kept. Each transaction then goes to the state of its own account, in the order it was sent.
TEST_F(DTXDataProcessorHelperTest, TheMergeBucketsTransactionsByAccountAndKeepsStatesInPlace) {
    mergeForReview({account("a1"), account("gone"), account("a2")},
                   {txn("t1", "a1"), txn("t2", "a2"), txn("t3", "gone"), txn("t4", "a1")});
    auto posted = take();
    ASSERT_EQ(posted.size(), 1u);
    ASSERT_TRUE(posted[0]->states());
    // Three accounts give two states, because "gone" is skipped together with its t3. a1 collects
    // t1 and t4, which were not next to each other in the input.
    ASSERT_EQ(posted[0]->states()->size(), 2u);
    EXPECT_EQ(ids((*posted[0]->states())[0]->unacceptedTransactions()), (std::vector<std::string>{"t1", "t4"}));
    EXPECT_EQ(ids((*posted[0]->states())[1]->unacceptedTransactions()), (std::vector<std::string>{"t2"}));
    EXPECT_FALSE(posted[0]->requestorId());

    // A valid account without transactions gets an empty for-review list, not a missing one.
    auto a1 = internal("a1");
    // The accounts come in reverse order and a1 has no transactions this time. Its state keeps the
    // first place, but its former t1 and t4 are replaced by an empty list.
    mergeForReview({account("a2"), account("a1")}, {txn("t2", "a2")});
    ASSERT_EQ(internal("a1"), a1) << "the same state object keeps its place";
    EXPECT_TRUE(a1->hasUnaccepted);
    EXPECT_TRUE(a1->unacceptedTransactions().empty());
    posted = take();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ((*posted[0]->states())[0]->account()->zkwAccountId(), std::optional<std::string>("a1"));
}

// A merge replaces only the lists of the accounts it names. a2 is missing from the second one, so
// it keeps t2, yet its version still rises by one and it is reset once.
TEST_F(DTXDataProcessorHelperTest, ASecondMergeWithoutAnAccountKeepsItsStateAtAHigherVersion) {
    mergeForReview({account("a1"), account("a2")}, {txn("t1", "a1"), txn("t2", "a2")});
    const auto before = internal("a2")->version();
    mergeForReview({account("a1")}, {txn("t3", "a1")});
    // Fetched again for the ASSERT below, because a merge that dropped unnamed accounts would give
    // null here.
    auto a2 = internal("a2");
    ASSERT_TRUE(a2);
    EXPECT_EQ(a2->version(), before + 1);
    EXPECT_EQ(a2->resets, 1);
    EXPECT_EQ(ids(a2->unacceptedTransactions()), (std::vector<std::string>{"t2"}));
    EXPECT_EQ(numAccounts(), 2u);
}

// Covers two effects of the accepted merge: the versions of all states rise although only a2 is
// named, and linked references that carry just an id and a type are completed from stored data.
TEST_F(DTXDataProcessorHelperTest, AnAcceptedMergeRaisesEveryVersionAndCompletesTheLinkedReferences) {
    // The reference names only the invoice inv1. Its row supplies the number INV-7 and the
    // customer id c1, and c1 has to be stored as well for the named entity to be found.
    ASSERT_TRUE(manager->executeSQLUpdate(
        "INSERT INTO invoice_table_v3 (id, customerId, invoiceNumber) VALUES ('inv1', 'c1', 'INV-7')"));
    ASSERT_TRUE(ZKPCustomerDataAccessor::accessor()->updateOneEntity(
        json(R"({"Id":"c1","DisplayName":"Acme","Active":true})")));
    mergeForReview({account("a1"), account("a2")}, {txn("t1", "a1"), txn("t2", "a2")});
    // Both versions are read after the first merge, since that merge sets them too; the check is
    // on the rise by one and not on a fixed value.
    const auto v1 = internal("a1")->version();
    const auto v2 = internal("a2")->version();
    take();

    auto accepted = txn("t9", "a2");
    auto reference = std::make_shared<ZKPDTXLinkedTransactionRef>();
    reference->setEntityId(std::string("inv1"));
    reference->setTransactionFDMName(std::string("Invoice"));
    auto untyped = std::make_shared<ZKPDTXLinkedTransactionRef>();  // no accessor of the type: left as sent
    untyped->setEntityId(std::string("x"));
    untyped->setTransactionFDMName(std::string("NoSuchType"));
    // A number of its own makes it visible if the helper were to overwrite or clear a reference it
    // can't resolve.
    untyped->setRefNumber(std::string("R-1"));
    accepted->setMatchedTransactions({reference, untyped});
    onQueue([&] {
        Helper::sharedInstance()->processFetchAllAcceptedDTXTransactionsForAccounts({account("a2")}, {accepted},
                                                                                   std::string("r"));
    });
    EXPECT_EQ(internal("a1")->version(), v1 + 1);
    EXPECT_EQ(internal("a2")->version(), v2 + 1);
    EXPECT_FALSE(internal("a1")->hasAccepted) << "other states' lists are left alone";
    EXPECT_EQ(ids(internal("a1")->unacceptedTransactions()), (std::vector<std::string>{"t1"}));
    EXPECT_EQ(ids(internal("a2")->acceptedTransactions()), (std::vector<std::string>{"t9"}));
    EXPECT_EQ(ids(internal("a2")->unacceptedTransactions()), (std::vector<std::string>{"t2"}));
    // The reference is completed in place: this is the object handed in with the transaction.
    ASSERT_TRUE(reference->namedEntity());
    EXPECT_EQ(reference->namedEntity()->internalId(), std::optional<std::string>("c1"));
    EXPECT_EQ(reference->refNumber(), std::optional<std::string>("INV-7"));
    EXPECT_EQ(untyped->refNumber(), std::optional<std::string>("R-1"));
    auto posted = take();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]->notificationState(), 3u);
    EXPECT_EQ(posted[0]->states()->size(), 2u);
}

// Without an earlier fetch the accepted merge creates the state itself. An empty accepted list
// counts as fetched, while the for-review list stays marked as not there yet.
TEST_F(DTXDataProcessorHelperTest, AnAcceptedMergeOnANewHelperMakesOnlyThatAccountsState) {
    onQueue([] {
        Helper::sharedInstance()->processFetchAllAcceptedDTXTransactionsForAccounts({account("a1")}, {}, std::nullopt);
    });
    EXPECT_EQ(numAccounts(), 1u);
    EXPECT_TRUE(internal("a1")->hasAccepted);
    EXPECT_FALSE(internal("a1")->hasUnaccepted);
}

// Look-alikes share the exact description and the direction of the money. A category also passes
// over those categorized by a rule, except the given transaction itself; a payee has no such
// exception.
TEST_F(DTXDataProcessorHelperTest, CategoryAndPayeeForLookAlikes) {
    // T: the given one (money out, category set by a rule); A same description, out, no rule; B money in;
    // C a description differing in case; D same description, out, set by a rule.
    auto ruled = [](std::shared_ptr<ZKPDTXTransaction> t) {
        t->setCategorySource(ZKPDTXTransaction::Rule);
        return t;
    };
    mergeForReview({account("a1")}, {ruled(txn("T", "a1", "Coffee")), txn("A", "a1", "Coffee"),
                                     txn("B", "a1", "Coffee", true), txn("C", "a1", "coffee"),
                                     ruled(txn("D", "a1", "Coffee"))});
    take();
    // A second object with the id and description of T, so the helper has to find its own T in the
    // state and can't just edit the argument.
    auto given = txn("T", "a1", "Coffee");
    onQueue([&] {
        Helper::sharedInstance()->applyCategoryToTransactionsWithSameDescriptionAsTransaction(category, given,
                                                                                             std::string("a1"));
    });
    auto state = internal("a1");
    std::vector<std::string> withCategory;
    for (const auto& t : state->unacceptedTransactions())
        if (categoryOf(t) == category) withCategory.push_back(*t->entityId());
    // T is chosen despite its rule because it is the given one, and A because it matches with no
    // rule. B fails on direction, C on the case of its first letter, and D on its rule.
    EXPECT_EQ(withCategory, (std::vector<std::string>{"T", "A"}));
    EXPECT_FALSE(categoryOf(given)) << "the caller's transaction is not the state's";
    auto posted = take();
    ASSERT_EQ(posted.size(), 1u);
    ASSERT_TRUE(posted[0]->txnWhoseCategoriesChanged());
    EXPECT_EQ(ids(*posted[0]->txnWhoseCategoriesChanged()), (std::vector<std::string>{"T", "A"}));
    EXPECT_NE((*posted[0]->txnWhoseCategoriesChanged())[0], state->unacceptedTransactions()[0]) << "copies";

    auto payee = std::make_shared<ZKPCustomer>();
    onQueue([&] {
        Helper::sharedInstance()->applyPayeeToTransactionsWithSameDescriptionAsTransaction(payee, given,
                                                                                          std::string("a1"));
    });
    std::vector<std::string> withPayee;
    for (const auto& t : state->unacceptedTransactions())
        if (t->payee() == payee) withPayee.push_back(*t->entityId());
    // D is added to the list because a rule guards only the category. B and C are still out, as
    // they are not look-alikes at all.
    EXPECT_EQ(withPayee, (std::vector<std::string>{"T", "A", "D"}));
    posted = take();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_TRUE(posted[0]->payeeChanged());
    EXPECT_FALSE(posted[0]->txnWhoseCategoriesChanged());

    // Nothing alike: no list, no payee change.
    auto stranger = txn("Z", "a1", "Rent");
    // Both calls still post although nothing changed. The category notification then has no list,
    // where a list of named transactions that are gone gives an empty one.
    onQueue([&] {
        Helper::sharedInstance()->applyCategoryToTransactionsWithSameDescriptionAsTransaction(category, stranger,
                                                                                             std::string("a1"));
        Helper::sharedInstance()->applyPayeeToTransactionsWithSameDescriptionAsTransaction(payee, stranger,
                                                                                          std::string("a1"));
    });
    posted = take();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_FALSE(posted[0]->txnWhoseCategoriesChanged());
    EXPECT_FALSE(posted[1]->payeeChanged());
}

TEST_F(DTXDataProcessorHelperTest, AListedCategoryReachesAGroupsMembersAsTheStateHoldsThem) {
    mergeForReview({account("a1")}, {txn("t1", "a1"), txn("t2", "a1"), txn("t3", "a1")});
    take();
    // The group is built from new objects with the ids t1 and t3. The helper takes it apart and
    // looks up each member by id in the state, so t2, which has the same description, is left out.
    auto group = ZKPDTXTransactionGroup::initWithTransactions(TransactionList{txn("t1", "a1"), txn("t3", "a1")});
    onQueue([&] {
        Helper::sharedInstance()->applyCategoryToTransactions(category, {group}, std::string("a1"));
    });
    auto state = internal("a1");
    EXPECT_EQ(categoryOf(state->unacceptedTransactions()[0]), category);
    EXPECT_FALSE(categoryOf(state->unacceptedTransactions()[1]));
    EXPECT_EQ(categoryOf(state->unacceptedTransactions()[2]), category);
    EXPECT_FALSE(categoryOf(group->transactions()[0])) << "the given objects are not changed";
    auto posted = take();
    ASSERT_EQ(posted.size(), 1u);
    ASSERT_TRUE(posted[0]->txnWhoseCategoriesChanged());
    EXPECT_EQ(ids(*posted[0]->txnWhoseCategoriesChanged()), (std::vector<std::string>{"t1", "t3"}));

    // A listed transaction no longer for review changes nothing; the list is still there, empty. An empty
    // request carries none.
    onQueue([&] {
        Helper::sharedInstance()->applyCategoryToTransactions(category, {txn("gone", "a1")}, std::string("a1"));
        Helper::sharedInstance()->applyCategoryToTransactions(category, {}, std::string("a1"));
        // The transfer edit uses the same lookup, but sets the transfer account and reports its
        // transactions in a list of its own.
        Helper::sharedInstance()->applyAccountToTransferTransactions(category, {txn("t2", "a1")}, std::string("a1"));
    });
    posted = take();
    ASSERT_EQ(posted.size(), 3u);
    ASSERT_TRUE(posted[0]->txnWhoseCategoriesChanged());
    EXPECT_TRUE(posted[0]->txnWhoseCategoriesChanged()->empty());
    EXPECT_FALSE(posted[1]->txnWhoseCategoriesChanged());
    ASSERT_TRUE(posted[2]->txnWhoseTransferAccountsChanged());
    EXPECT_EQ(ids(*posted[2]->txnWhoseTransferAccountsChanged()), (std::vector<std::string>{"t2"}));
    EXPECT_EQ(state->unacceptedTransactions()[1]->transferAccount(), category);
}

TEST_F(DTXDataProcessorHelperTest, FilteringWithTheMethodInForceStillPosts) {
    mergeForReview({account("a1")}, {txn("t1", "a1")});
    take();
    onQueue([] {
        Helper::sharedInstance()->applyUnacceptedTransactionsFilteringMethod(1, std::string("a1"));
        Helper::sharedInstance()->applyUnacceptedTransactionsSortingMethod(2, std::string("a1"));
        // This overload takes the filtering method first, so 3 replaces the 1 set above. It
        // changes the state in one step and posts once, which keeps the total at three.
        Helper::sharedInstance()->applyUnacceptedTransactionsFilteringMethod(3, 2, std::string("a1"));
    });
    auto state = internal("a1");
    // The state alone decides to sort again: the merged list is new (dirty), then each call changes a method.
    EXPECT_EQ(state->regroupings, 3);
    EXPECT_EQ(state->unacceptedTransactionsFilteringMethod(), 3);
    auto posted = take();
    ASSERT_EQ(posted.size(), 3u);
    for (const auto& n : posted) {
        EXPECT_TRUE(n->filteringAndSortingPerformed());
        EXPECT_TRUE(n->state());
    }
}

// Unlike states and transactions, the group in the notification is the caller's own object,
// checked by pointer. The state records the toggle separately.
TEST_F(DTXDataProcessorHelperTest, AGroupToggleCarriesTheCallersGroup) {
    mergeForReview({account("a1")}, {txn("t1", "a1")});
    take();
    auto group = ZKPDTXTransactionGroup::initWithTransactions(TransactionList{txn("t1", "a1")});
    onQueue([&] { Helper::sharedInstance()->toggleGroupIsExpanded(group, std::string("a1")); });
    ASSERT_EQ(internal("a1")->toggled.size(), 1u);
    auto posted = take();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]->toggleExpandGroup(), group);
}

// Each edit looks up its account first and ends there if it is missing, with a log line and no
// notification. That is why the null payee is harmless in these calls.
TEST_F(DTXDataProcessorHelperTest, AnEditForAnUnknownAccountPostsNothing) {
    zktest::LogCapture log;
    mergeForReview({account("a1")}, {txn("t1", "a1")});
    take();
    auto group = ZKPDTXTransactionGroup::initWithTransactions(TransactionList{});
    const std::optional<std::string> unknown("zz");
    onQueue([&] {
        auto helper = Helper::sharedInstance();
        helper->toggleGroupIsExpanded(group, unknown);
        helper->applyCategoryToTransactionsWithSameDescriptionAsTransaction(category, txn("t1", "a1"), unknown);
        helper->applyCategoryToTransactions(category, {txn("t1", "a1")}, unknown);
        helper->applyPayeeToTransactionsWithSameDescriptionAsTransaction(nullptr, txn("t1", "a1"), unknown);
        helper->applyPayeeToTransactions(nullptr, {txn("t1", "a1")}, unknown);
        helper->applyAccountToTransferTransactions(category, {txn("t1", "a1")}, unknown);
        helper->applyUnacceptedTransactionsFilteringMethod(2, unknown);
        helper->applyUnacceptedTransactionsSortingMethod(2, unknown);
        helper->applyUnacceptedTransactionsFilteringMethod(2, 2, unknown);
    });
    EXPECT_TRUE(take().empty());
    // t1 does exist in a1, so an edit that searched other accounts for it would show here.
    EXPECT_FALSE(categoryOf(internal("a1")->unacceptedTransactions()[0]));
    const std::string text = log.text();
    std::size_t lines = 0;
    // Counts the occurrences by searching on from one character past the last hit.
    for (std::size_t at = text.find("Unable to find account with ID zz!"); at != std::string::npos;
         at = text.find("Unable to find account with ID zz!", at + 1))
        ++lines;
    // One line for each of the nine calls above; a call added there has to raise this number.
    EXPECT_EQ(lines, 9u);
    EXPECT_NE(text.find("applyUnacceptedTransactionsSortingMethod"), std::string::npos) << "the line names the method";
}

TEST_F(DTXDataProcessorHelperTest, NotificationsArriveOnTheMainThreadInTheOrderMade) {
    // Atomic because the processing queue writes it while the main thread polls it.
    std::atomic<bool> returned = false;
    // This has to be async and not the fixture's onQueue: performSyncDispatch waits for the main
    // thread, and a main thread blocked in sync would never get to post, so both would wait
    // forever.
    Helper::processingQueue()->async([&returned] {
        Helper::performAsyncDispatch(ZKPDTXDataManagerNotification::notificationWithError(ZKPError::errorWithCode(1)));
        // The synchronous post waits behind the asynchronous one already queued, so error 1
        // arrives before error 2.
        Helper::performSyncDispatch(ZKPDTXDataManagerNotification::notificationWithError(ZKPError::errorWithCode(2)));
        returned = true;  // only after the main thread has posted it
    });
    ASSERT_TRUE(zktest::pumpUntil([&] { return returned.load(); }));
    auto posted = take();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0]->error()->code(), 1);
    EXPECT_EQ(posted[1]->error()->code(), 2);
}

// Accounts and states leave the helper as copies on both routes, by notification and by direct
// return, so that a caller's changes can't reach the internal state.
TEST_F(DTXDataProcessorHelperTest, AccountsAndSynchronousReadsAnswerCopies) {
    mergeForReview({account("a1", "Checking"), account("a2", "Savings")}, {});
    take();
    onQueue([] { Helper::sharedInstance()->getAllDTXAccounts(); });
    auto posted = take();
    ASSERT_EQ(posted.size(), 1u);
    ASSERT_TRUE(posted[0]->accounts());
    ASSERT_EQ(posted[0]->accounts()->size(), 2u);
    EXPECT_EQ((*posted[0]->accounts())[1]->name(), std::optional<std::string>("Savings"));
    // The same account by id, but not the same object as the one the state holds.
    EXPECT_NE((*posted[0]->accounts())[0], internal("a1")->account());
    // The synchronous read answers through its return value and posts nothing, as the last check
    // confirms. It has to run on the processing queue like the other reads.
    Helper::processingQueue()->sync([this] {
        auto copy = Helper::sharedInstance()->syncGetReconcilationStateForAccountWithId(std::string("a2"));
        ASSERT_TRUE(copy);
        EXPECT_NE(copy, Helper::sharedInstance()->getInternalAccountWithId(std::string("a2")));
        EXPECT_FALSE(Helper::sharedInstance()->syncGetReconcilationStateForAccountWithId(std::string("A2")))
            << "ids compare exactly";
        EXPECT_FALSE(Helper::sharedInstance()->getInternalAccountWithId(std::nullopt));
    });
    EXPECT_TRUE(take().empty());
}

// Cleanup replaces the helper but not the queue, so a queue pointer kept by a caller stays the
// right one. The queue has to be serial, because the states rely on it to run their changes one
// after another.
TEST(DTXDataProcessorHelperQueueTest, OneSerialQueueForTheProcessThatSurvivesCleanup) {
    auto queue = Helper::processingQueue();
    ASSERT_TRUE(queue);
    EXPECT_EQ(queue->kind(), base::DispatchQueue::Kind::Serial);
    EXPECT_EQ(queue->label(), Helper::kProcessingQueueLabel);
    auto first = Helper::sharedInstance();
    Helper::cleanup();
    EXPECT_EQ(Helper::processingQueue(), queue);
    EXPECT_NE(Helper::sharedInstance(), first);
    // This test has no fixture, so it removes its own helper to leave none for the next test.
    Helper::cleanup();
}

#if ZK_DCHECK_IS_ON
// Built only with checks on, because without them the call would return normally and EXPECT_DEATH
// would fail.
TEST(DTXDataProcessorHelperQueueTest, ProcessingQueueWorkOffTheQueueFailsItsCheck) {
    // In this style GoogleTest starts the test program anew for the dying statement instead of
    // only forking, which matters once queues have started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Helper::sharedInstance()->getNumDTXAccounts(), "called off the sequence");
}
#endif

TEST(DTXDataProcessorHelperUtilitiesTest, ExpandingGatheringMovingAndActionTexts) {
    auto t1 = txn("t1", "a");
    auto t2 = txn("t2", "a");
    auto t3 = txn("t3", "a");
    // The second group is empty and adds nothing. t3 appears both in a group and alone and is
    // listed twice, since expanding does not remove duplicates.
    const TransactionList list{t1, ZKPDTXTransactionGroup::initWithTransactions(TransactionList{t2, t3}),
                               ZKPDTXTransactionGroup::initWithTransactions(TransactionList{}), t3};
    EXPECT_EQ(ids(expandTransactions(list)), (std::vector<std::string>{"t1", "t2", "t3", "t3"}));

    auto r1 = std::make_shared<ZKPDTXLinkedTransactionRef>();
    auto r2 = std::make_shared<ZKPDTXLinkedTransactionRef>();
    auto r3 = std::make_shared<ZKPDTXLinkedTransactionRef>();
    t1->setMatchedTransactions({r1, r2});
    t3->setMatchedTransactions({r3});
    // The references follow the order of the transactions, and t2, which has none, leaves no gap.
    EXPECT_EQ(gatherTxnRefsFromDTXTransactions({t1, t2, t3}), (Helper::TxnRefList{r1, r2, r3}));

    // t2 leaves the source and lands in the target, which starts out empty when none is given. t9
    // is not in the source, so it is not added to the target either.
    auto [from, to] = Helper::moveTransactions({t2, txn("t9", "a")}, {t1, t2, t3}, std::nullopt);
    EXPECT_EQ(ids(from), (std::vector<std::string>{"t1", "t3"}));
    EXPECT_EQ(ids(to), (std::vector<std::string>{"t2"}));
    // With nothing to move, both lists come back as they were.
    auto [same, target] = Helper::moveTransactions({}, {t1}, TransactionList{t3});
    EXPECT_EQ(ids(same), (std::vector<std::string>{"t1"}));
    EXPECT_EQ(ids(target), (std::vector<std::string>{"t3"}));

    struct Case {
        std::uint64_t action;
        const char* text;
    };
    // 3 lies past the known actions and gives an empty text, not a failure.
    for (const Case c : {Case{0, "ADD"}, Case{1, "MATCH"}, Case{2, "TRANSFER"}, Case{3, ""}})
        EXPECT_EQ(Helper::stringFromAcceptAction(c.action), c.text);
}

}  // namespace
