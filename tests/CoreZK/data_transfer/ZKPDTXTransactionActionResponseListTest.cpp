/*
 * Checks how replies to bank transaction actions are parsed into results, errors and updated
 * transactions. Each test turns JSON text into a dictionary with reply() and hands it to an
 * entityFromResponse method. A member of the wrong JSON kind is read as absent rather than as
 * empty, so the optionals distinguish a list that was not usable from one that was sent with no
 * entries.
 */
#include "data_transfer/ZKPDTXTransactionActionResponseList.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Stalwick/utilities/LogCapture.h"
#include "base/JSON.h"
#include "data_transfer/ZKPDTXTransactionActionResponse.h"
#include "data_transfer/ZKWV4Error.h"
#include "model/accounting/ZKPAccountRef.h"
#include "model/accounting/dtx/ZKPDTXLinkedTransactionRef.h"
#include "model/accounting/dtx/ZKPDTXTransaction.h"

namespace {

// Broken JSON or a non-object fails the test but still returns an empty dictionary, so the caller
// runs on without dereferencing a missing value.
base::Dictionary reply(std::string_view json) {
    auto value = base::JSON::read(json);
    EXPECT_TRUE(value && value->isDictionary()) << json;
    return value && value->isDictionary() ? *value->asDictionary() : base::Dictionary{};
}

// A list is made only if success or failure is an array; vavTxns alone is not enough. An empty
// success array gives a set optional holding an empty vector, while failures stays unset.
TEST(ZKPDTXTransactionActionResponseListTest, WhichRepliesGiveAList) {
    struct Case {
        const char* json;
        bool list;
        bool successes;
        bool failures;
        bool updated;
    };
    const Case cases[] = {
        {R"({"success":[]})", true, true, false, false},
        {R"({"failure":[]})", true, false, true, false},
        {R"({"vavTxns":[{"vavTxnId":"1"}]})", false, false, false, false},
        {R"({"success":{},"failure":"no"})", false, false, false, false},
        {R"({"success":[],"vavTxns":[{"vavTxnId":"1"}]})", true, true, false, true},
        {R"({"success":[],"vavTxns":{}})", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto list = ZKPDTXTransactionActionResponseList::entityFromResponse(reply(c.json));
        ASSERT_EQ(list != nullptr, c.list);
        // Where no list is expected there is nothing further to inspect, and the lines below would
        // dereference null.
        if (!list) continue;
        EXPECT_EQ(list->successes().has_value(), c.successes);
        if (c.successes) {
            EXPECT_TRUE(list->successes()->empty());
        }
        EXPECT_EQ(list->failures().has_value(), c.failures);
        EXPECT_EQ(list->updatedUnacceptedTransactions().has_value(), c.updated);
    }
}

// An object in place of the vavTxns array doesn't spoil the list, which success already justifies.
// The problem goes to the log as key names only, {success, vavTxns}, so values such as the memo
// never reach it.
TEST(ZKPDTXTransactionActionResponseListTest, UpdatedTransactionsOfTheWrongKindAreLoggedByShape) {
    std::shared_ptr<ZKPDTXTransactionActionResponseList> list;
    // Declared outside the inner block because the text is checked after the capture has ended.
    std::string text;
    {
        zktest::LogCapture log;
        list = ZKPDTXTransactionActionResponseList::entityFromResponse(
            reply(R"({"success":[],"vavTxns":{"fiMemo":"Salary ACME 12345678"}})"));
        text = log.text();
    }
    ASSERT_TRUE(list);
    EXPECT_NE(text.find("Unable to deserialize updated transactions array from response:\n"), std::string::npos);
    EXPECT_NE(text.find("{success, vavTxns}"), std::string::npos) << text;
    EXPECT_EQ(text.find("ACME"), std::string::npos) << text;  // bank data stays out of the log
}

// The number after the prefix becomes the code, so "ZKW-10621" gives 10621, and the client error
// code is the same number negated, -10621. errorCode() keeps the text as it was sent.
TEST(ZKPDTXTransactionActionResponseListTest, FailureBecomesV4Error) {
    const auto list = ZKPDTXTransactionActionResponseList::entityFromResponse(
        reply(R"({"failure":[{"vavTxnId":"17","errorCode":"ZKW-10621","errorMsg":"Stale"}]})"));
    ASSERT_TRUE(list && list->failures());
    ASSERT_EQ(list->failures()->size(), 1u);
    const auto& failure = list->failures()->front();
    EXPECT_EQ(failure->vavTxnId(), std::optional<std::string>("17"));
    ASSERT_TRUE(failure->error());
    EXPECT_EQ(failure->error()->code(), 10621);
    EXPECT_EQ(failure->error()->message(), std::optional<std::string>("Stale"));
    EXPECT_EQ(failure->error()->getClientErrorCode(), -10621);
    EXPECT_EQ(failure->errorCode(), std::optional<std::string>("ZKW-10621"));
}

// Here zkwAccount must be a single object and otherZkwAccount an array, although both keys are
// singular. matchedZkwTxns as an object and zkwAccount as an array are therefore both read as
// absent, without affecting the members beside them.
TEST(ZKPDTXTransactionActionResponseListTest, ResultMembersOfTheRightKindOnly) {
    const auto response = ZKPDTXTransactionActionResponse::entityFromResponse(reply(
        R"({"vavTxnId":"5","addedZkwTxns":[{"zkwTxnId":"88","txnTypeId":3}],"matchedZkwTxns":{},)"
        R"("zkwAccount":[{"accountId":"1"}],"otherZkwAccount":[{"accountId":"2","accountBalance":10.5}]})"));
    ASSERT_TRUE(response->addedZkTxns());
    ASSERT_EQ(response->addedZkTxns()->size(), 1u);
    EXPECT_EQ(response->addedZkTxns()->front()->entityId(), std::optional<std::string>("88"));
    EXPECT_EQ(response->addedZkTxns()->front()->transactionType(), 3);
    EXPECT_FALSE(response->matchedZkTxns());
    // This key is not in the reply at all, and the result is the same as for a member of the wrong
    // kind.
    EXPECT_FALSE(response->deletedZkTxns());
    EXPECT_EQ(response->zkAccount(), nullptr);
    ASSERT_TRUE(response->otherZkAccounts());
    EXPECT_EQ(response->otherZkAccounts()->front()->entityId(), std::optional<std::string>("2"));
    EXPECT_EQ(response->error(), nullptr);

    // The same key with an object is read, which shows that the null above came from the kind of
    // value and not from the key.
    const auto withAccount =
        ZKPDTXTransactionActionResponse::entityFromResponse(reply(R"({"zkwAccount":{"accountId":"4"}})"));
    ASSERT_TRUE(withAccount->zkAccount());
    EXPECT_EQ(withAccount->zkAccount()->entityId(), std::optional<std::string>("4"));
}

}  // namespace
