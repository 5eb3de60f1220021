/*
 * Drives the shared data manager with hand-operated cache refreshes and prepared service replies,
 * and checks the notifications that come back. A full refresh has two stages: a test ends the
 * cache refresh through the fetcher's delegate, and only after success does the manager request
 * accounts and transactions, while a failure goes straight to the waiting requestors. Answers
 * arrive asynchronously, so a test waits with waitForNotifications or pumpUntil before it looks at
 * received. The manager is a singleton that remembers its fetch time, its waiting requestors and
 * the account states from one call to the next.
 */
#include "data_provider/data_accessor/ZKPDTXDataManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/BankFeedTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "base/Clock.h"
#include "base/TimeZone.h"
#include "data_transfer/ZKPServiceProxy.h"
#include "error_handling/ZKPError.h"

namespace {

using bankfeedtest::BankFeedTest;
using Manager = ZKPDTXDataManager;
using zktest::BankFeedService;

class DTXDataManagerTest : public BankFeedTest {
protected:
    // Asks on the processing queue, behind work already queued there. sync returns only when the
    // block has run, so capturing the local by reference is fine.
    bool stale() {
        bool answer = false;
        Helper::processingQueue()->sync([&] { answer = Manager::sharedInstance()->isFetchedDataStale(); });
        return answer;
    }
    // Ends the running cache refresh the way the data manager reports it.
    void endRefresh(bool ok, std::size_t index = 0) {
        // index picks which of the started refreshes to end, the first by default. The check
        // returns before the list is read out of range.
        ASSERT_LT(index, refreshes.size());
        const auto& fetcher = refreshes[index];
        if (ok)
            fetcher->delegate->fetcherCompletedDataTransfer(fetcher);
        else
            fetcher->delegate->fetcherDataTransferFailed(fetcher, base::Error(ZKPError(1180)), false);
    }
};

TEST_F(DTXDataManagerTest, StalenessFollowsTheFetchTimeAndTheStates) {
    base::Clock::VirtualScope clock;
    auto manager = Manager::sharedInstance();
    EXPECT_FALSE(stale()) << "a new manager";

    bankFeed->setReply("olbaccounts", BankFeedService::json(R"({"vavAccounts":[]})"));
    bankFeed->setReply("olbtransactions", BankFeedService::json(R"({"vavTxns":[]})"));
    manager->asyncRefreshAllDTXAccountsAndUnacceptedTransactions(std::string("r1"));
    ASSERT_EQ(refreshes.size(), 1u);
    endRefresh(true);
    waitForNotifications(1);
    EXPECT_EQ(received[0]->notificationState(), static_cast<std::uint64_t>(ZKPDTXNotificationStateTransactionsFetched));
    EXPECT_EQ(received[0]->requestorId(), std::optional<std::string>("r1"));
    EXPECT_EQ(requestedResources(), (std::vector<std::string>{"olbaccounts", "olbtransactions"}));
    EXPECT_TRUE(stale()) << "no account found: stale at once";

    // Dropping the first notification makes the next wait count only the one that belongs to this
    // fetch.
    received.clear();
    // Naming an account makes the difference: the fetch time now counts, and the data stays fresh
    // for a while.
    manager->internalFetchAllUnacceptedDTXTransactionsForAccounts({account("a1")}, std::nullopt);
    waitForNotifications(1);
    EXPECT_FALSE(stale());
    // The limit is 300 seconds and includes its end: at 299 the data is still fresh, and one
    // second later it is stale.
    base::Clock::advance(299);
    EXPECT_FALSE(stale());
    base::Clock::advance(1);
    EXPECT_TRUE(stale());

    std::vector<bool> answers;
    manager->asyncIsDataRefreshNecessary(nullptr);
    manager->asyncIsDataRefreshNecessary([&](bool answer) { answers.push_back(answer); });
    ASSERT_TRUE(zktest::pumpUntil([&] { return !answers.empty(); }));
    // Keeps the loop running a little longer, so that a second, unwanted answer would have time to
    // show up.
    zktest::pumpPending(0.05);
    EXPECT_EQ(answers, std::vector<bool>{true}) << "the nil block is never called nor queued";
}

TEST_F(DTXDataManagerTest, TwoRefreshesRequestedTogetherAreBothAnswered) {
    auto manager = Manager::sharedInstance();
    manager->asyncRefreshAllDTXAccountsAndUnacceptedTransactions(std::string("r1"));
    manager->asyncRefreshAllDTXAccountsAndUnacceptedTransactions(std::string("r2"));
    EXPECT_TRUE(manager->isRefreshingV3Data());
    ASSERT_EQ(refreshes.size(), 1u) << "the second joins the running refresh";
    endRefresh(false);
    waitForNotifications(2);
    ASSERT_EQ(received.size(), 2u);
    // Each requestor gets a notification of its own, in the order of the requests, and both carry
    // the error of the one refresh they shared.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(received[i]->requestorId(), std::optional<std::string>(i ? "r2" : "r1"));
        ASSERT_TRUE(received[i]->error());
        EXPECT_EQ(received[i]->error()->code(), 1180);
    }
    EXPECT_FALSE(manager->isRefreshingV3Data());
    EXPECT_EQ(manager->refreshWaiterCount(), 0u);
}

TEST_F(DTXDataManagerTest, ARefreshWithoutAFetcherFailsAndTheNextOneRuns) {
    auto manager = Manager::sharedInstance();
    // The factory hands out an empty fetcher, so the refresh can't start and no delegate call will
    // ever end it. The manager has to report the failure and clear its refreshing mark and waiter
    // itself, or r2 would join a refresh that never finishes.
    ZKPDataManager::setFetcherFactory([](std::string_view) { return ZKPDataManager::Fetcher(); }, false);
    manager->asyncRefreshAllDTXAccountsAndUnacceptedTransactions(std::string("r1"));
    waitForNotifications(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]->requestorId(), std::optional<std::string>("r1"));
    ASSERT_TRUE(received[0]->error());
    EXPECT_EQ(received[0]->error()->code(), ZKPError::kServerErrorCode);
    EXPECT_FALSE(manager->isRefreshingV3Data());
    EXPECT_EQ(manager->refreshWaiterCount(), 0u);

    // Goes back to a factory that records its fetchers. r1 never added one, so the single entry
    // counted below belongs to r2.
    ZKPDataManager::setFetcherFactory([this](std::string_view) -> ZKPDataManager::Fetcher {
        auto fetcher = std::make_shared<bankfeedtest::RefreshFetcher>();
        refreshes.push_back(fetcher);
        return fetcher;
    });
    manager->asyncRefreshAllDTXAccountsAndUnacceptedTransactions(std::string("r2"));
    EXPECT_EQ(refreshes.size(), 1u) << "the next refresh is not left waiting for the first";
    EXPECT_TRUE(manager->isRefreshingV3Data());
}

TEST_F(DTXDataManagerTest, AReportWithoutARefreshIsLoggedAndRunsNothing) {
    zktest::LogCapture log;
    auto manager = Manager::sharedInstance();
    // Both reports arrive while no refresh is running and nobody is waiting, so there is nothing
    // to continue and nobody to notify.
    manager->dataTransferComplete();
    manager->dataTransferFailed(std::nullopt, false);
    // Gives a request or notification started by mistake the time to appear before the checks for
    // none.
    zktest::pumpPending(0.05);
    EXPECT_TRUE(bankFeedRequests().empty());
    EXPECT_TRUE(received.empty());
    const std::string text = log.text();
    EXPECT_NE(text.find("Unexpected dataTransferComplete call"), std::string::npos);
    EXPECT_NE(text.find("Unexpected dataTransferFailed call"), std::string::npos);
}

TEST_F(DTXDataManagerTest, FetchesAnsweredAfterSignOutAreDropped) {
    auto manager = Manager::sharedInstance();
    bankFeed->setReply("olbtransactions", BankFeedService::json(R"({"vavTxns":[]})"));
    // Taken before the two fetches, so that waiting for this count again means both of their
    // requests have been released.
    const std::size_t running = ZKPServiceProxy::registeredRequestCount();
    manager->internalFetchAllUnacceptedDTXTransactionsForAccounts({account("a1")}, std::string("r1"));
    manager->asyncRefreshDTXAcceptedTransactionsForAccount(account("a1"), std::string("r2"));
    // Signs out after both fetches were started and before their answers are handled.
    ZKPAppContext::sharedInstance()->setLoginStatus(0);
    ASSERT_TRUE(zktest::pumpUntil([&] { return bankFeedRequests().size() == 2; }));
    // Both answers have been handled once their proxies let go of the requests.
    ASSERT_TRUE(zktest::pumpUntil([&] { return ZKPServiceProxy::registeredRequestCount() == running; }));
    // The empty block returns once earlier work on the processing queue is through; the pumping
    // then delivers whatever that work may have posted.
    Helper::processingQueue()->sync([] {});
    zktest::pumpPending(0.05);
    EXPECT_TRUE(received.empty());
    EXPECT_FALSE(internal("a1"));
}

TEST_F(DTXDataManagerTest, AnAcceptExpandsGroupsAndReturnsTheCallersStateShowingIt) {
    auto helperState = stateWith({txn("1"), txn("2"), txn("3"), txn("4"), txn("5")});
    ASSERT_TRUE(helperState);
    const auto uiState = Manager::sharedInstance()->syncGetReconcilationStateForAccountWithId(std::string("a1"));
    ASSERT_TRUE(uiState);
    // A group of three, an empty group and a single transaction expand to 3 + 0 + 1 = 4, which
    // leaves only 5 unaccepted.
    const TransactionList list{ZKPDTXTransactionGroup::initWithTransactions(TransactionList{txn("1"), txn("2"), txn("3")}),
                               ZKPDTXTransactionGroup::initWithTransactions(TransactionList{}), txn("4")};
    const auto returned = Manager::sharedInstance()->asyncAcceptDTXTransactions(list, std::string("a1"), uiState);
    EXPECT_EQ(returned.get(), uiState.get());
    // The accept shows up differently in two places. The caller's own object, changed in place,
    // already lists 1 to 4 as accepted with nothing pending, while the state in the notification
    // still has them pending.
    EXPECT_EQ(ids(returned->acceptedTransactions()), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(ids(returned->unacceptedTransactions()), std::vector<std::string>{"5"});
    EXPECT_TRUE(returned->pendingTransactions().empty());

    waitForNotifications(1);
    EXPECT_EQ(ids(received[0]->state()->pendingTransactions()), (std::vector<std::string>{"1", "2", "3", "4"}));
    ASSERT_TRUE(zktest::pumpUntil([&] { return !bankFeedRequests().empty(); }));
    EXPECT_EQ(requestedResources().front(), "olbtransactions/accept");
    const std::string body = bankFeedRequests().front().body;
    std::size_t sent = 0;
    // Counts the ids in the body, starting each search one character after the last hit, to prove
    // that the group was sent as its members.
    for (auto at = body.find("\"vavTxnId\""); at != std::string::npos; at = body.find("\"vavTxnId\"", at + 1)) ++sent;
    EXPECT_EQ(sent, 4u) << body;
    zktest::pumpPending(0.2);
}

TEST_F(DTXDataManagerTest, TheMatchWindowIsSentAsTheDaysPickedInOrder) {
    bankFeed->setReply("olbtransactions/*/matchingtransactions",
                       BankFeedService::json(R"({"homeCurrencyMatches":[],"foreignCurrencyMatches":[]})"));
    base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::withIdentifier("Pacific/Kiritimati"));
    struct Case {
        const char* name;
        std::optional<base::Date> low;
        std::optional<base::Date> high;
        std::optional<std::string> sentLow;
        std::optional<std::string> sentHigh;
        bool swapped;
    };
    // 12 May 15:30 and 10 May 09:00 on Kiritimati (UTC+14).
    const base::Date may12(1431394200);
    // In UTC this moment is still 9 May, 19:00. A day taken in UTC would go out as 2015-05-09, so
    // the case tells the local calendar from UTC.
    const base::Date may10(1431198000);
    const Case cases[] = {
        {"low only", may12, std::nullopt, "2015-05-12", std::nullopt, false},
        {"high only", std::nullopt, may10, std::nullopt, "2015-05-10", false},
        // Last: the log file of a test is kept between captures.
        {"swapped", may12, may10, "2015-05-10", "2015-05-12", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<zktest::LogCapture> log(std::in_place);
        int answers = 0;
        // Requests pile up over the cases, so each case checks for exactly one more than before.
        const std::size_t before = bankFeedRequests().size();
        Manager::sharedInstance()->asyncFindMatchesForDTXTransaction(txn("11"), c.low, c.high, true,
                                                                     [&](ZKPServiceResult result) {
                                                                         EXPECT_FALSE(result.data.isNull());
                                                                         ++answers;
                                                                     });
        const bool answered = zktest::pumpUntil([&] { return answers == 1; });
        // The log has to be read before reset ends the capture; the outcome is checked only after
        // that.
        const bool warned = log->text().find("lowDate is greater than highDate ... swapping") != std::string::npos;
        log.reset();
        ASSERT_TRUE(answered);
        EXPECT_EQ(warned, c.swapped);
        const auto requests = bankFeedRequests();
        ASSERT_EQ(requests.size(), before + 1);
        const auto& request = requests.back();
        EXPECT_EQ(request.path, bankFeed->companyPath() + "/olbtransactions/11/matchingtransactions");
        // A bound that wasn't given must be absent from the query, which the empty optional stands
        // for, and not sent as an empty value.
        EXPECT_EQ(request.queryValue("lowDate"), c.sentLow);
        EXPECT_EQ(request.queryValue("highDate"), c.sentHigh);
    }
    base::TimeZone::setSystemTimeZoneForTesting(std::nullopt);
}

TEST_F(DTXDataManagerTest, CleanupForgetsEveryStateAndTheManager) {
    stateWith({txn("1")});
    // Holding on to the old manager keeps its memory in use, so the new one can't get the same
    // address and the pointer comparison below is meaningful.
    auto before = Manager::sharedInstance();
    // Gives the old manager a fetch time, so that finding none after the cleanup proves it was
    // forgotten.
    before->updateLastFetchTimestamp();
    ZKPDataManager::sharedInstance()->closeLocalCache();
    EXPECT_NE(Manager::sharedInstance().get(), before.get());
    EXPECT_FALSE(Manager::sharedInstance()->lastDataFetchTimestamp());
    EXPECT_FALSE(Manager::sharedInstance()->syncGetReconcilationStateForAccountWithId(std::string("a1")));
}

}  // namespace
