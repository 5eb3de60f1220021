/*
 * Drives the accept, undo, quick undo, exclude and match-search actions of the helper against a
 * scripted bank feed service, and checks the notifications, the requests sent, the cache refreshes
 * and the log. A test usually seeds account a1 with stateWith, sets the reply for a resource,
 * starts the action on the processing queue and then waits for a known number of notifications. An
 * action that sends its request posts twice, once when it starts with its transactions pending and
 * once with the answer, so received[0] is the start and received[1] the result. Replies are set
 * before the action starts, so that the answer is there when the request goes out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/BankFeedTestSupport.h"
#include "data_provider/data_accessor/ZKPDTXDataProcessorHelper.h"
#include "data_transfer/ZKPServiceProxy.h"
#include "error_handling/ZKPError.h"
#include "model/accounting/dtx/ZKPDTXTransactionError.h"
#include "utilities/TAVRGroupedArray/TAVRGroupedArray.h"

namespace {

using bankfeedtest::BankFeedTest;
using Helper = ZKPDTXDataProcessorHelper;
using Paths = std::vector<base::IndexPath>;
using zktest::BankFeedService;

// Both strings are members without enclosing braces, to be spliced into a success entry after its
// vavTxnId. The accept replies use the added list and the undo replies the deleted one. A success
// entry with neither leaves its transaction pending, as
// ASuccessWithoutImpactLeavesTheTransactionPendingWithItsErrorCleared shows.
constexpr const char* kAdded = R"("addedZkwTxns":[{"txnId":"90","txnType":"Purchase"}])";
constexpr const char* kDeleted = R"("deletedZkwTxns":[{"txnId":"90","txnType":"Purchase"}])";

class DTXReviewActionsTest : public BankFeedTest {
protected:
    // The account is fixed to a1, so the transactions must have been seeded there by stateWith.
    void accept(const TransactionList& list) {
        onQueue([&] { Helper::sharedInstance()->acceptDTXTransactions(list, std::string("a1")); });
    }
};

// One answer splits the request: 11 moves on to accepted, 12 returns to the for-review list, and
// both results share the second notification instead of getting one each.
TEST_F(DTXReviewActionsTest, OneAcceptedAndOneRefusedEndInOneNotificationWithOneErrorRecord) {
    auto state = stateWith({txn("11"), txn("12")});
    ASSERT_TRUE(state);
    bankFeed->setReply("olbtransactions/accept",
                       BankFeedService::json(std::string(R"({"success":[{"vavTxnId":"11",)") + kAdded +
                                             R"(}],"failure":[{"vavTxnId":"12","errorCode":"ZKW-13002","errorMsg":"No"}]})"));
    accept({txn("11"), txn("12")});
    waitForNotifications(2);

    ASSERT_EQ(received.size(), 2u);
    EXPECT_TRUE(received[0]->asyncServiceOperationInitiated());
    EXPECT_EQ(ids(received[0]->state()->pendingTransactions()), (std::vector<std::string>{"11", "12"}));
    const auto& result = received[1];
    EXPECT_TRUE(result->asyncServiceOperationComplete());
    EXPECT_EQ(result->notificationState(), static_cast<std::uint64_t>(ZKPDTXNotificationStateDefault));
    EXPECT_EQ(ids(result->state()->acceptedTransactions()), std::vector<std::string>{"11"});
    EXPECT_EQ(ids(result->state()->unacceptedTransactions()), std::vector<std::string>{"12"});
    EXPECT_TRUE(result->state()->pendingTransactions().empty());
    const auto& back = result->state()->unacceptedTransactions()[0];
    ASSERT_TRUE(back->error());
    // The returned transaction shows the client code 9550, while the record checked below also
    // keeps the server's own number, taken from the text after the dash: "ZKW-13002" gives 13002.
    EXPECT_EQ(back->error()->code(), 9550);
    ASSERT_TRUE(result->state()->transactionErrors());
    ASSERT_EQ(result->state()->transactionErrors()->size(), 1u);
    const auto& record = result->state()->transactionErrors()->front();
    EXPECT_EQ(record->vavTxnId(), std::optional<std::string>("12"));
    // Origin and destination differ although 12 is back in the list it started from, because the
    // record describes the move that was tried and not where the transaction ended.
    EXPECT_EQ(record->originState(), 0u);
    EXPECT_EQ(record->destinationState(), 1u);
    EXPECT_EQ(record->error()->serverCode(), 13002);
    // The row is counted in the list as it stands after the answer. 12 is then the only
    // transaction for review, so its path is {0, 0}, although it was seeded second.
    EXPECT_EQ(result->indexPathsOfTransactionsMovedToUnaccepted(), std::optional<Paths>(Paths{base::IndexPath{0, 0}}));
    // The order is part of the check: the matches of both transactions are taken when the accept
    // starts, and only the answer clears those of 11 and makes those of 12 available again.
    EXPECT_EQ(state->matchCalls, (std::vector<std::string>{"taken 11,12", "cleared 11", "available 12"}));
    EXPECT_EQ(model->updates, std::vector<std::string>{"accept 11"});
    EXPECT_EQ(refreshes.size(), 1u) << "an accept answered without an error refreshes the cache";
}

// An empty object names no transaction as success or failure, so the whole request counts as
// failed and the list returns in its old order with one error record for each transaction.
TEST_F(DTXReviewActionsTest, AnAnswerWithoutDataBringsEveryTransactionBackWithCode8) {
    stateWith({txn("11"), txn("12"), txn("13")});
    bankFeed->setReply("olbtransactions/accept", BankFeedService::json("{}"));
    zktest::LogCapture log;
    accept({txn("11"), txn("12"), txn("13")});
    waitForNotifications(2);

    const auto& result = received.at(1);
    // The last notification of a failed accept does not carry the complete flag, so a client that
    // waits for that flag alone would wait forever.
    EXPECT_FALSE(result->asyncServiceOperationComplete());
    EXPECT_EQ(ids(result->state()->unacceptedTransactions()), (std::vector<std::string>{"11", "12", "13"}));
    ASSERT_TRUE(result->state()->transactionErrors());
    ASSERT_EQ(result->state()->transactionErrors()->size(), 3u);
    for (const auto& record : *result->state()->transactionErrors()) EXPECT_EQ(record->error()->code(), 8);
    // Both path lists are present but empty here, unlike after a partial refusal, where they name
    // rows. Code that reads them can't take a set value to mean that there is a row.
    EXPECT_EQ(result->indexPathsOfTransactionsMovedToUnaccepted(), std::optional<Paths>(Paths{}));
    EXPECT_EQ(result->indexPathsOfSubgroupTransactionsMovedToUnaccepted(), std::optional<Paths>(Paths{}));
    EXPECT_TRUE(refreshes.empty()) << "no refresh after an accept that failed";
    EXPECT_NE(log.text().find("DTX operation resulted in a network/communication error"), std::string::npos);
}

TEST_F(DTXReviewActionsTest, ASuccessWithoutImpactLeavesTheTransactionPendingWithItsErrorCleared) {
    auto state = stateWith({txn("11")});
    // The error is planted before the accept, so that its absence from the pending transaction
    // below proves that the answer cleared it.
    onQueue([&] { state->unacceptedTransactions()[0]->setClientError(ZKPError::errorWithCode(5)); });
    bankFeed->setReply("olbtransactions/accept", BankFeedService::json(R"({"success":[{"vavTxnId":"11"}]})"));
    zktest::LogCapture log;
    accept({txn("11")});
    waitForNotifications(2);

    const auto& result = received.at(1);
    // The operation counts as complete although 11 is still pending, so the flag says that the
    // server answered and not that every transaction has moved.
    EXPECT_TRUE(result->asyncServiceOperationComplete());
    ASSERT_EQ(ids(result->state()->pendingTransactions()), std::vector<std::string>{"11"});
    EXPECT_FALSE(result->state()->pendingTransactions()[0]->error());
    EXPECT_TRUE(result->state()->acceptedTransactions().empty());
    EXPECT_NE(log.text().find("Received an action success with no impact:  11"), std::string::npos);
}

// 11 is only for review, so neither kind of undo finds anything to act on. Each still posts one
// notification, with state 2 for the plain undo and 1 for the quick one, so that a caller gets an
// answer.
TEST_F(DTXReviewActionsTest, AnUndoWithNothingAcceptedOrPendingPostsItsStateWithoutARequest) {
    struct Case {
        bool quick;
        std::uint64_t state;
    };
    for (const Case c : {Case{false, 2}, Case{true, 1}}) {
        SCOPED_TRACE(c.quick);
        // Seeding again in each round has to leave received empty, since both rounds expect
        // exactly one notification.
        stateWith({txn("11")});
        onQueue([&] {
            if (c.quick)
                Helper::sharedInstance()->quickUndoDTXTransactions({txn("11")}, std::string("a1"));
            else
                Helper::sharedInstance()->undoDTXTransactions({txn("11")}, std::string("a1"));
        });
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0]->notificationState(), c.state);
        EXPECT_FALSE(received[0]->asyncServiceOperationInitiated());
    }
    EXPECT_TRUE(bankFeedRequests().empty());
}

// The undo comes while 11 is still pending, so the helper remembers it and sends it after the
// accept's answer. Four notifications follow in a fixed order: accept started, accept answered,
// undo started, undo answered.
TEST_F(DTXReviewActionsTest, AQuickUndoDuringAnAcceptIsSentAfterTheAcceptsAnswer) {
    auto state = stateWith({txn("11")});
    bankFeed->setReply("olbtransactions/accept",
                       BankFeedService::json(std::string(R"({"success":[{"vavTxnId":"11",)") + kAdded + "}]}"));
    bankFeed->setReply("olbtransactions/undo",
                       BankFeedService::json(std::string(R"({"success":[{"vavTxnId":"11",)") + kDeleted + "}]}"));
    // Both run before the main queue can deliver the accept's answer.
    Helper::processingQueue()->sync([] {
        Helper::sharedInstance()->acceptDTXTransactions({txn("11")}, std::string("a1"));
        Helper::sharedInstance()->quickUndoDTXTransactions({txn("11")}, std::string("a1"));
    });
    waitForNotifications(4);

    ASSERT_EQ(received.size(), 4u);
    EXPECT_TRUE(received[0]->asyncServiceOperationInitiated());
    EXPECT_EQ(received[1]->notificationState(), 0u);
    // The accept's result is still posted with 11 as accepted before the undo takes it back.
    EXPECT_EQ(ids(received[1]->state()->acceptedTransactions()), std::vector<std::string>{"11"});
    EXPECT_TRUE(received[2]->asyncServiceOperationInitiated());
    EXPECT_EQ(received[3]->notificationState(), static_cast<std::uint64_t>(ZKPDTXNotificationStateQuickUndoProcessed));
    EXPECT_EQ(ids(received[3]->state()->unacceptedTransactions()), std::vector<std::string>{"11"});
    EXPECT_EQ(requestedResources(), (std::vector<std::string>{"olbtransactions/accept", "olbtransactions/undo"}));
    EXPECT_FALSE(received[3]->state()->hasTransactionsPendingToUndo());
    EXPECT_EQ(refreshes.size(), 2u) << "after the accept and after the undo";
}

// The refused accept puts 11 back for review, which leaves the remembered undo with nothing to do.
// It posts its quick-undo notification without a request, and must then be dropped.
TEST_F(DTXReviewActionsTest, ARememberedUndoWhoseTransactionsCameBackIsForgottenOnceAnswered) {
    auto state = stateWith({txn("11")});
    bankFeed->setReply("olbtransactions/accept", BankFeedService::json(R"({"failure":[{"vavTxnId":"11"}]})"));
    Helper::processingQueue()->sync([] {
        Helper::sharedInstance()->acceptDTXTransactions({txn("11")}, std::string("a1"));
        Helper::sharedInstance()->quickUndoDTXTransactions({txn("11")}, std::string("a1"));
    });
    waitForNotifications(3);
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[2]->notificationState(), static_cast<std::uint64_t>(ZKPDTXNotificationStateQuickUndoProcessed));
    // This is the helper's live state, not a copy from a notification, so it is read on the
    // processing queue.
    Helper::processingQueue()->sync([&] { EXPECT_FALSE(state->hasTransactionsPendingToUndo()); });

    received.clear();
    // The later action needs an answer for the same transaction, since it is the handling of an
    // answer that looks for a remembered undo. Had the undo been kept, a third notification would
    // follow.
    bankFeed->setReply("olbtransactions/exclude", BankFeedService::json(R"({"success":[{"vavTxnId":"11"}]})"));
    onQueue([] { Helper::sharedInstance()->excludeDTXTransactions({txn("11")}, std::string("a1")); });
    waitForNotifications(2);
    EXPECT_EQ(received.size(), 2u) << "the later answer posts no second nothing-to-undo";
    EXPECT_EQ(requestedResources(), (std::vector<std::string>{"olbtransactions/accept", "olbtransactions/exclude"}));
}

TEST_F(DTXReviewActionsTest, SubgroupRowsOnlyWhenEveryMovedTransactionIsInOneVisibleGroup) {
    // The top-level rows are 0 for the group of 1, 2 and 3, 1 for the single transaction 4, and 2
    // for the group of 5 and 6.
    const auto grouped = TAVRGroupedArray::groupedArrayWithArray(base::Array{
        base::Value(std::static_pointer_cast<base::Object>(ZKPDTXTransactionGroup::initWithTransactions(TransactionList{txn("1"), txn("2"), txn("3")}))),
        base::Value(std::static_pointer_cast<base::Object>(txn("4"))),
        base::Value(std::static_pointer_cast<base::Object>(ZKPDTXTransactionGroup::initWithTransactions(TransactionList{txn("5"), txn("6")}))),
    });
    // No value in subgroupRows means that member rows can't be given at all, which differs from an
    // empty list.
    struct Case {
        std::vector<std::string> moved;
        std::vector<base::IndexPath> rows;
        std::optional<std::vector<base::IndexPath>> subgroupRows;
    };
    // For 2 and 3 both ids fall on row 0, so the row set has one entry, and their places within
    // the group give {0, 1} and {0, 2}. 2 with 4 or 5 touches two rows, 4 is no group, and 9 is
    // not found, so none of these has member rows.
    const Case cases[] = {
        {{"2", "3"}, {{0, 0}}, std::vector<base::IndexPath>{{0, 1}, {0, 2}}},
        {{"2", "4"}, {{0, 0}, {0, 1}}, std::nullopt},
        {{"2", "5"}, {{0, 0}, {0, 2}}, std::nullopt},
        {{"4"}, {{0, 1}}, std::nullopt},
        {{"9"}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved.front() + (c.moved.size() > 1 ? "," + c.moved.back() : ""));
        const auto rows = Helper::indexPathsOfTransactionsWithIds(c.moved, *grouped);
        EXPECT_EQ(rows, Helper::IndexPathSet(c.rows.begin(), c.rows.end()));
        const auto members = Helper::indexPathsOfSubgroupTransactionsFromIndexPaths(rows, c.moved, *grouped);
        // This has to be an ASSERT: the expected rows are dereferenced below whenever members has
        // a value.
        ASSERT_EQ(members.has_value(), c.subgroupRows.has_value());
        if (members) {
            EXPECT_EQ(*members, Helper::IndexPathSet(c.subgroupRows->begin(), c.subgroupRows->end()));
        }
    }
}

TEST_F(DTXReviewActionsTest, AFailedMoveBackIntoAGroupReportsItsMemberRows) {
    auto state = stateWith({txn("11"), txn("12"), txn("13")});
    onQueue([&] {
        // By description, 11 and 12 (no description, money out) share a group.
        state->unacceptedTransactions()[2]->setTxnDescription(std::string("Other"));
        // Sorting comes after the description change because the groups are formed from the
        // descriptions. 13 then stays outside the group of 11 and 12.
        state->applyUnacceptedTransactionsSortingMethod(3);
    });
    bankFeed->setReply("olbtransactions/exclude", BankFeedService::json(R"({"failure":[{"vavTxnId":"12"}]})"));
    onQueue([] { Helper::sharedInstance()->excludeDTXTransactions({txn("12")}, std::string("a1")); });
    waitForNotifications(2);
    const auto& result = received.at(1);
    EXPECT_EQ(result->indexPathsOfTransactionsMovedToUnaccepted(), std::optional<Paths>(Paths{base::IndexPath{0, 0}}));
    // The first path names the group's row and the second the member within it: 12 comes after 11,
    // so it is member 1.
    EXPECT_EQ(result->indexPathsOfSubgroupTransactionsMovedToUnaccepted(), std::optional<Paths>(Paths{base::IndexPath{0, 1}}));
    // The failure entry has no errorCode, and the record then gets code 8, as after an answer
    // without data.
    EXPECT_EQ(result->state()->transactionErrors()->front()->error()->code(), 8);
}

TEST_F(DTXReviewActionsTest, AMatchSearchCallsItsBlockOnlyWhileStillSignedIn) {
    bankFeed->setReply("olbtransactions/*/matchingtransactions",
                       BankFeedService::json(R"({"homeCurrencyMatches":[],"foreignCurrencyMatches":[]})"));
    // The signed-out round has to come first. refreshes is not cleared between the rounds, so in
    // the other order that round would find 1 where it expects 0.
    for (const bool signOut : {true, false}) {
        SCOPED_TRACE(signOut);
        // The block may outlive this round: it counts into storage it shares.
        auto calls = std::make_shared<int>(0);
        // Both counts are taken before the search starts, since the requests of the first round
        // are still in the list during the second.
        const std::size_t requests = bankFeedRequests().size();
        const std::size_t running = ZKPServiceProxy::registeredRequestCount();
        Helper::processingQueue()->sync([&] {
            Helper::sharedInstance()->findMatchesForDTXTransaction(txn("11"), std::nullopt, std::nullopt, false,
                                                                   [calls](ZKPServiceResult) { ++*calls; });
        });
        // The status changes after the search has started but before this thread pumps its queue,
        // so the answer is handled under the new status.
        ZKPAppContext::sharedInstance()->setLoginStatus(signOut ? 0 : 1);
        ASSERT_TRUE(zktest::pumpUntil([&] { return bankFeedRequests().size() > requests; }));
        // Its proxy lets go of the request once the answer was handled, told to the block or not.
        ASSERT_TRUE(zktest::pumpUntil([&] { return ZKPServiceProxy::registeredRequestCount() == running; }));
        if (!signOut) {
            ASSERT_TRUE(zktest::pumpUntil([&] { return *calls == 1 && !refreshes.empty(); }));
        }
        // One more pump lets a late or second call of the block show up before the count is
        // checked.
        zktest::pumpPending();
        EXPECT_EQ(*calls, signOut ? 0 : 1);
        EXPECT_EQ(refreshes.size(), signOut ? 0u : 1u);
        ZKPAppContext::sharedInstance()->setLoginStatus(1);
    }
    EXPECT_TRUE(received.empty());
}

// The account is looked up before anything else takes effect, so not even the start notification
// is posted, although 11 exists in a1. The log line is the only trace.
TEST_F(DTXReviewActionsTest, AnUnknownAccountChangesNothingAndSendsNothing) {
    stateWith({txn("11")});
    zktest::LogCapture log;
    onQueue([] { Helper::sharedInstance()->acceptDTXTransactions({txn("11")}, std::string("nope")); });
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(bankFeedRequests().empty());
    EXPECT_NE(log.text().find("Unable to find account with ID nope!"), std::string::npos);
}

}  // namespace

// The refresh is fire and forget: the helper registers itself as the client of the transfer, but
// does nothing when the end is reported.
TEST_F(DTXReviewActionsTest, TheHelpersRefreshAsksTheDataManagerOnTheMainQueueAndIgnoresItsEnd) {
    const auto helper = Helper::sharedInstance();
    helper->refreshLocalCache();
    EXPECT_TRUE(refreshes.empty()) << "queued on the main queue, not made in the call";
    ASSERT_TRUE(zktest::pumpUntil([&] { return !refreshes.empty(); }));
    ASSERT_EQ(refreshes.size(), 1u);
    const auto fetcher = refreshes[0];
    const auto tuple = ZKPDataManager::sharedInstance()->getTupleForFetcher(fetcher);
    ASSERT_TRUE(tuple);
    EXPECT_EQ(tuple->client, std::static_pointer_cast<ZKPDataManagerDelegate>(helper)) << "the helper is the client";

    // The test reports the end by hand in place of a real transfer. The data manager then forgets
    // the fetcher, which shows that the report did go through while the helper stayed silent.
    fetcher->delegate->fetcherCompletedDataTransfer(fetcher);
    zktest::pumpPending(0.05);
    EXPECT_FALSE(ZKPDataManager::sharedInstance()->getTupleForFetcher(fetcher)) << "the transfer has ended";
    EXPECT_TRUE(received.empty()) << "the helper ignores the report";
    EXPECT_TRUE(bankFeedRequests().empty());
}
