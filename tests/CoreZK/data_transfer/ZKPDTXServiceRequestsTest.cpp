/*
 * Sends the bank feed requests of the service to a local test server and checks both directions:
 * the method, path, query and body that arrive there, and the objects or errors made from the
 * replies. A test sets a reply for a resource, calls the service with collect() as the block,
 * waits for the results and then looks up the recorded request. Replies of an unexpected shape
 * must end in an error of code 8.
 */
#include "data_transfer/ZKPDTXService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "CoreZK/data_transfer/BankFeedTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "data_transfer/ZKPDTXServiceFindMatchTransactionRef.h"
#include "data_transfer/ZKPDTXServiceFindMatchesTransactionRefResult.h"
#include "data_transfer/ZKPDTXTransactionActionResponseList.h"
#include "model/accounting/dtx/ZKPDTXAccount.h"
#include "model/accounting/dtx/ZKPDTXTransaction.h"

namespace {

using zktest::BankFeedService;

class ZKPDTXServiceRequestsTest : public bankfeedtest::ServiceTest {
protected:
    // The id is given as text, although the exclude body writes ids as numbers, so tests of that
    // request need ids made of digits. The balance of -4 is a default that a test may replace.
    std::shared_ptr<ZKPDTXTransaction> transaction(const std::string& id) {
        auto made = std::make_shared<ZKPDTXTransaction>();
        made->setEntityId(id);
        made->setOpenBalance(base::Decimal::fromString("-4"));
        return made;
    }
};

TEST_F(ZKPDTXServiceRequestsTest, AccountsReplies) {
    struct Case {
        const char* name;
        const char* body;
        std::optional<std::size_t> accounts;  // none: an error of code 8
    };
    // The line runs between a missing or wrongly typed list, which is an error, and an empty one,
    // which is a success with 0 accounts.
    const Case cases[] = {
        {"no list", R"({"other":[]})", std::nullopt},
        {"not a list", R"({"vavAccounts":{"fiId":"1"}})", std::nullopt},
        {"empty list", R"({"vavAccounts":[]})", 0},
        {"two accounts", R"({"vavAccounts":[{"fiId":"1","zkwAccountId":"35","numTxnToReview":7},{"fiId":"2"}]})", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // waitForResults looks at the total number collected, so results left from the previous
        // case would end the wait at once.
        results.clear();
        bankFeed->setReply("olbaccounts", BankFeedService::json(c.body));
        ZKPDTXService::getDTXAccountsUsingBlock(collect());
        waitForResults();
        ASSERT_EQ(results.size(), 1u);
        if (!c.accounts) {
            ASSERT_TRUE(results[0].error);
            EXPECT_EQ(results[0].error->code(), 8);
            // An error case has no data to look at, so the checks below are skipped.
            continue;
        }
        ASSERT_FALSE(results[0].error);
        ASSERT_TRUE(results[0].data.isArray());
        EXPECT_EQ(results[0].data.asArray()->size(), *c.accounts);
        // The fields are checked for the one reply that fills them in: zkwAccountId stays text,
        // and numTxnToReview becomes the unmatched count of 7.
        if (*c.accounts == 2) {
            const auto first = std::dynamic_pointer_cast<ZKPDTXAccount>(results[0].data.asArray()->front().asObject());
            ASSERT_TRUE(first);
            EXPECT_EQ(first->zkwAccountId(), std::optional<std::string>("35"));
            EXPECT_EQ(first->unmatchedCount(), 7);
        }
    }
    const auto request = service.lastRequest(bankFeed->companyPath() + "/olbaccounts");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GET");
    EXPECT_EQ(request->queryValue("includePartners"), std::optional<std::string>("true"));
}

TEST_F(ZKPDTXServiceRequestsTest, TransactionListsAndTheirQueries) {
    // One reply serves both calls below, since they use the same resource and differ in their
    // query.
    bankFeed->setReply("olbtransactions", BankFeedService::json(R"({"vavTxns":[{"vavTxnId":"12","amount":-42.5,)"
                                                                R"("openBalance":-42.5,"vavTxnDate":"2015-03-02T10:00:00.000Z"}]})"));
    ZKPDTXService::getUnacceptedDTXTransactionsUsingBlock(collect());
    ZKPDTXAccount account;
    account.setZkwAccountId(std::string("35"));
    ZKPDTXService::getAcceptedDTXTransactionsForAccount(account, collect());
    // Both requests are under way together, so the results may come in either order; the loop
    // therefore expects the same of both.
    waitForResults(2);
    for (const auto& result : results) {
        ASSERT_TRUE(result.data.isArray());
        ASSERT_EQ(result.data.asArray()->size(), 1u);
        const auto txn = std::dynamic_pointer_cast<ZKPDTXTransaction>(result.data.asArray()->front().asObject());
        ASSERT_TRUE(txn);
        EXPECT_EQ(txn->entityId(), std::optional<std::string>("12"));
        // The reply has -42.5, and the absolute balance drops the sign.
        EXPECT_EQ(txn->absOpenBalance(), base::Decimal::fromString("42.5"));
        EXPECT_EQ(ZKPNextGenService::dateOnlyStringFromDate(*txn->txnDate()), "2015-03-02");
    }
    const auto requests = bankFeedRequests();
    ASSERT_EQ(requests.size(), 2u);
    // The requests may also arrive in either order, so the accepted one is recognised by its
    // reviewState. Without this flag the loop would pass even if neither request had one.
    bool sawAccepted = false;
    for (const auto& request : requests) {
        if (!request.queryValue("reviewState")) continue;
        sawAccepted = true;
        EXPECT_EQ(request.queryValue("reviewState"), std::optional<std::string>("ACCEPTED"));
        EXPECT_EQ(request.queryValue("zkwAccountId"), std::optional<std::string>("35"));
        // The request for accepted transactions asks for up to 300 entries.
        EXPECT_EQ(request.queryValue("count"), std::optional<std::string>("300"));
    }
    EXPECT_TRUE(sawAccepted);

    results.clear();
    // A single object where a list belongs is refused and not read as a list of one.
    bankFeed->setReply("olbtransactions", BankFeedService::json(R"({"vavTxns":{"vavTxnId":"12"}})"));
    ZKPDTXService::getUnacceptedDTXTransactionsUsingBlock(collect());
    waitForResults();
    ASSERT_TRUE(results[0].error);
    EXPECT_EQ(results[0].error->code(), 8);
}

TEST_F(ZKPDTXServiceRequestsTest, AcceptPostsItsBodyAndReadsTheList) {
    bankFeed->setReply("olbtransactions/accept",
                       BankFeedService::json(R"({"success":[{"vavTxnId":"5"}],"vavTxns":[]})"));
    auto transfer = transaction("5");
    // The action has to be set before the call, because the payload is built from it.
    transfer->setAcceptAction(ZKPDTXTransaction::Transfer);
    ZKPDTXService::acceptZKTransactionWithDTXTransactions({transfer}, collect());
    waitForResults();
    const auto list = std::dynamic_pointer_cast<ZKPDTXTransactionActionResponseList>(results[0].data.asObject());
    ASSERT_TRUE(list && list->successes());
    EXPECT_EQ(list->successes()->size(), 1u);
    const auto request = service.lastRequest(bankFeed->companyPath() + "/olbtransactions/accept");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->header("Content-Type"), std::optional<std::string>("application/json"));
    // The expected body is built by the service's own functions from the same transaction. This
    // proves that the payload is sent unaltered, but says nothing about its layout, and the
    // transaction must not change in between.
    EXPECT_EQ(request->body, ZKPDTXService::jsonStringForObj(
                                 base::Value(ZKPDTXService::payloadForAcceptingTransactions({transfer}))));
}

TEST_F(ZKPDTXServiceRequestsTest, UnreadableActionRepliesFailWithCode8AndLogTheShapeOnly) {
    // The memo stands for bank data that must not reach the log; it is searched for further down.
    bankFeed->setReply("olbtransactions/exclude", BankFeedService::json(R"({"vavTxns":[{"fiMemo":"PIN 4711"}]})"));
    bankFeed->setReply("olbtransactions/undo", BankFeedService::json(R"({"result":"ok"})"));
    // Declared outside the block because the capture ends with it, while the text is checked
    // afterwards.
    std::string text;
    {
        zktest::LogCapture log;
        ZKPDTXService::excludeDTXTransactions({transaction("17"), transaction("42")}, collect());
        ZKPDTXService::undoDTXTransactions({transaction("42")}, collect());
        // The wait belongs inside the capture, as the messages are logged while the replies are
        // processed.
        waitForResults(2);
        text = log.text();
    }
    for (const auto& result : results) {
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->code(), 8);
    }
    // The message lists the top-level keys of the reply and no values: {vavTxns} here, {result}
    // for undo.
    EXPECT_NE(text.find("Unable to deserialize transaction exclude response:\n{vavTxns}"), std::string::npos) << text;
    EXPECT_NE(text.find("Unable to deserialize transaction undo response:\n{result}"), std::string::npos) << text;
    EXPECT_EQ(text.find("4711"), std::string::npos);
    const auto exclude = service.lastRequest(bankFeed->companyPath() + "/olbtransactions/exclude");
    ASSERT_TRUE(exclude);
    // The ids "17" and "42" are sent as JSON numbers, in the order in which the transactions were
    // passed.
    EXPECT_EQ(exclude->body, R"({"vavTxnIds":[17,42]})");
    const auto undo = service.lastRequest(bankFeed->companyPath() + "/olbtransactions/undo");
    ASSERT_TRUE(undo);
    EXPECT_EQ(undo->queryValue("operation"), std::optional<std::string>("readVavTxns"));
}

TEST_F(ZKPDTXServiceRequestsTest, FindMatchesSendsItsQueryAndSortsCandidates) {
    // The asterisk takes the place of the transaction id, so the reply also serves the path with
    // 77 that is looked up below.
    bankFeed->setReply("olbtransactions/*/matchingtransactions",
                       BankFeedService::json(R"({"homeCurrencyMatchingTxns":[{"zkwTxnId":"a","openBalance":50},)"
                                             R"({"zkwTxnId":"b","openBalance":120}]})"));
    auto bankTxn = transaction("77");
    // Replaces the helper's -4 with a positive balance, so larger candidates come first: 120
    // before 50. With -4 the order would be a, b.
    bankTxn->setOpenBalance(base::Decimal::fromString("100"));
    ZKPDTXService::findMatchesForDTXTransaction(bankTxn, std::nullopt, std::nullopt, false, collect());
    waitForResults();
    const auto result =
        std::dynamic_pointer_cast<ZKPDTXServiceFindMatchesTransactionRefResult>(results[0].data.asObject());
    ASSERT_TRUE(result && result->homeCurrencyMatches());
    ASSERT_EQ(result->homeCurrencyMatches()->size(), 2u);
    EXPECT_EQ(result->homeCurrencyMatches()->front()->entityId(), std::optional<std::string>("b"));
    const auto request = service.lastRequest(bankFeed->companyPath() + "/olbtransactions/77/matchingtransactions");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GET");
    // The flag is written out as "false" and not left off, whereas the missing date gives no
    // lowDate at all.
    EXPECT_EQ(request->queryValue("excludeAR"), std::optional<std::string>("false"));
    EXPECT_FALSE(request->queryValue("lowDate"));
}

}  // namespace
