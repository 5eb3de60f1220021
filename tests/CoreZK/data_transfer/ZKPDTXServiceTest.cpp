/*
 * Pins the exact JSON that ZKPDTXService builds for accepting, matching, transferring, excluding
 * and undoing bank transactions, along with its match queries and state labels. Small builders
 * make the model objects, the service turns them into a base::Dictionary, and json() writes that
 * out for comparison with a literal. Since most checks compare whole strings, key order and number
 * format count as part of the result. The tests share no fixture or mutable state, so their order
 * doesn't matter.
 */
#include "data_transfer/ZKPDTXService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "base/JSON.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPDepartment.h"
#include "model/accounting/ZKPVendor.h"
#include "model/accounting/dtx/ZKPDTXLinkedTransactionRef.h"
#include "model/accounting/dtx/ZKPDTXTransaction.h"
#include "model/accounting/dtx/ZKPDTXTransactionLineItem.h"

namespace {

using Lines = ZKPDTXService::Lines;

// Goes through the service's own serialiser, so the expected strings also pin the key order it
// writes.
std::string json(const base::Dictionary& object) { return ZKPDTXService::jsonStringForObj(base::Value(object)); }

// Sets nothing but the internal id, which the expected bodies show again as nameId, categoryId or
// departmentId, depending on where the entity was attached.
template <class T>
std::shared_ptr<T> entity(const std::string& id) {
    auto made = std::make_shared<T>();
    made->setInternalId(id);
    return made;
}

// A null payee, the default, shows up in the body as a line with neither nameId nor
// nameTypeFdmName.
std::shared_ptr<ZKPDTXTransactionLineItem> line(const std::string& amount, const std::string& category,
                                                std::shared_ptr<ZKPContact> payee = nullptr) {
    auto made = ZKPDTXTransactionLineItem::emptyLineItem();
    made->setAmount(base::Decimal::fromString(amount));
    made->setCategory(entity<ZKPAccount>(category));
    made->setPayee(std::move(payee));
    return made;
}

// 2015-03-04 12:00 UTC.
constexpr double kMarch4Noon = 1425470400.0;

// Description and account id are the same for every transaction, which is why "Coffee" and "35"
// recur in the expected bodies. The action is a plain integer, so a test can also pass bare
// numbers such as 0 or 5.
std::shared_ptr<ZKPDTXTransaction> transaction(const std::string& id, const std::string& balance,
                                               std::uint64_t action) {
    auto made = std::make_shared<ZKPDTXTransaction>();
    made->setEntityId(id);
    made->setOpenBalance(base::Decimal::fromString(balance));
    made->setTxnDate(base::Date(kMarch4Noon));
    made->setTxnDescription(std::string("Coffee"));
    made->setZkwAccountId(std::string("35"));
    made->setAcceptAction(action);
    return made;
}

// The type 3 comes back as txnTypeId, while the open balance appears in no expected body. No sync
// token is set here; a test that wants txnSyncToken must add one.
std::shared_ptr<ZKPDTXLinkedTransactionRef> matched(const std::string& id, std::uint64_t sequence) {
    auto ref = std::make_shared<ZKPDTXLinkedTransactionRef>();
    ref->setEntityId(id);
    ref->setSequenceNumber(sequence);
    ref->setTransactionType(3);
    ref->setOpenBalance(base::Decimal::fromString("5"));
    return ref;
}

// Four transactions go in and two come out, in input order: the one with action 5 and the match
// without content are dropped. The add has no lines of its own, so the service writes one detail
// from the balance with its sign turned: -12.5 outside becomes 12.5 inside. A match object carries
// no description and no amount.
TEST(ZKPDTXServiceTest, AcceptBodyKeepsAddAndMatchObjectsInOrder) {
    auto add = transaction("1", "-12.5", ZKPDTXTransaction::Add);
    add->setPlainPayee(entity<ZKPVendor>("v1"));
    auto other = transaction("2", "-3", 5);
    auto match = transaction("3", "-5", ZKPDTXTransaction::Match);
    match->setMatchedTransactions({matched("88", 2)});
    // An empty remainder counts as none: selectedMatches then holds matchedTxns alone, without
    // addAsZkwTxn.
    match->setRemainderZkwTxnLineItems({});
    auto empty = transaction("4", "-5", ZKPDTXTransaction::Match);
    empty->setRemainderZkwTxnLineItems({});

    EXPECT_EQ(json(ZKPDTXService::payloadForAcceptingTransactions({add, other, match, empty})),
              R"({"vavTxns":[{"vavTxnId":"1","vavTxnDate":"2015-03-04T12:00:00.000Z","description":"Coffee",)"
              R"("acceptType":"ADD","amount":-12.5,"addAsZkwTxn":{"details":[{"amount":12.5}],)"
              R"("nameId":"v1","nameTypeFdmName":"Vendor"},"zkwAccountId":"35"},)"
              R"({"vavTxnId":"3","vavTxnDate":"2015-03-04T12:00:00.000Z","acceptType":"MATCH","zkwAccountId":"35",)"
              R"("selectedMatches":{"matchedTxns":[{"zkwTxnId":"88","zkwTxnSeqId":2,"txnTypeId":3}]}}]})");
    // A match with neither matches nor remainder is left out.
    EXPECT_EQ(json(ZKPDTXService::payloadForAcceptingTransactions({empty})), R"({"vavTxns":[]})");
}

// The date and department of the remainder line move up to the addAsZkwTxn object, while category,
// amount and payee stay in its details entry. The date is written as a day only here, unlike
// vavTxnDate, which has a time.
TEST(ZKPDTXServiceTest, MatchWithRemainderSendsBoth) {
    auto match = transaction("3", "20", ZKPDTXTransaction::Match);
    auto ref = matched("88", 1);
    // Adds the txnSyncToken key, which is missing from the body of a match whose token was never
    // set.
    ref->setSyncToken(std::string("4"));
    match->setMatchedTransactions({ref});
    auto remainder = line("15", "60", entity<ZKPCustomer>("c1"));
    remainder->setTxnDate(base::Date(kMarch4Noon));
    remainder->setLocation(entity<ZKPDepartment>("d2"));
    // No remainder list has been set before this call, so index 0 also covers placing the first
    // line.
    match->updateRemainderZkwTxnLineItemAtIndex(0, remainder);
    const auto object = ZKPDTXService::payloadForMatchTransaction(*match);
    ASSERT_TRUE(object);
    EXPECT_EQ(json(*object->get("selectedMatches").asDictionary()),
              R"({"matchedTxns":[{"zkwTxnId":"88","zkwTxnSeqId":1,"txnTypeId":3,"txnSyncToken":"4"}],)"
              R"("addAsZkwTxn":{"details":[{"categoryId":"60","amount":15,"nameId":"c1","nameTypeFdmName":"Customer"}],)"
              R"("txnDate":"2015-03-04","departmentId":"d2"}})");
}

// Where the transaction's payee c9 ends up depends on the split flag and the number of lines.
// Split with one line puts it in that line. Split with two lines leaves it out altogether, so the
// line of 6 has no name at all. Not split puts it beside details, and the lines keep their own
// payees.
TEST(ZKPDTXServiceTest, PayeesOfAddLines) {
    const auto customer = entity<ZKPCustomer>("c9");
    struct Case {
        const char* name;
        bool split;
        Lines lines;
        const char* body;
    };
    const Case cases[] = {
        {"split, one line: the transaction's payee", true, {line("10", "60")},
         R"({"details":[{"categoryId":"60","amount":10,"nameId":"c9","nameTypeFdmName":"Customer"}]})"},
        {"split, two lines: each its own", true, {line("4", "60", entity<ZKPVendor>("v1")), line("6", "61")},
         R"({"details":[{"categoryId":"60","amount":4,"nameId":"v1","nameTypeFdmName":"Vendor"},)"
         R"({"categoryId":"61","amount":6}]})"},
        {"not split: the payee on top, lines their own", false,
         {line("4", "60", entity<ZKPVendor>("v1")), line("6", "61")},
         R"({"details":[{"categoryId":"60","amount":4,"nameId":"v1","nameTypeFdmName":"Vendor"},)"
         R"({"categoryId":"61","amount":6}],"nameId":"c9","nameTypeFdmName":"Customer"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(json(ZKPDTXService::payloadForAddAsZkwTxnWithPayeeEntityId(customer->entityId(), "Customer", c.lines,
                                                                             std::nullopt, std::nullopt, c.split)),
                  c.body);
    }
}

// The transfer account's id becomes the categoryId of a single detail that has no amount; the
// signed balance of -40 appears only in the outer amount.
TEST(ZKPDTXServiceTest, TransferBody) {
    auto transfer = transaction("7", "-40", ZKPDTXTransaction::Transfer);
    transfer->setTransferAccount(entity<ZKPAccount>("12"));
    transfer->setMemo(std::string(""));
    const std::string withoutMemo =
        R"({"vavTxnId":"7","vavTxnDate":"2015-03-04T12:00:00.000Z","description":"Coffee","amount":-40,)"
        R"("acceptType":"TRANSFER","addAsZkwTxn":{"details":[{"categoryId":"12"}]},"zkwAccountId":"35"})";
    EXPECT_EQ(json(*ZKPDTXService::payloadForTransferTransaction(*transfer)), withoutMemo);
    transfer->setMemo(std::string("rent"));
    // Searches for the pair alone, so the position of txnMemo within the body is not pinned.
    EXPECT_NE(json(*ZKPDTXService::payloadForTransferTransaction(*transfer)).find(R"("txnMemo":"rent")"),
              std::string::npos);
    // An account without an id still yields one detail, written as an empty object, so details
    // never becomes an empty array here.
    transfer->setTransferAccount(std::make_shared<ZKPAccount>());
    EXPECT_NE(json(*ZKPDTXService::payloadForTransferTransaction(*transfer)).find(R"("details":[{}])"),
              std::string::npos);
}

// Ids are strings in the model but leave as JSON numbers: "17" becomes 17. The query flag goes the
// other way and is sent as the text "true" or "false". A date that isn't given leaves its key out.
TEST(ZKPDTXServiceTest, IdListsAndQueries) {
    const auto a = transaction("17", "1", 0);
    const auto b = transaction("42", "1", 0);
    EXPECT_EQ(json(ZKPDTXService::payloadForExcludingTransactions({a, b})), R"({"vavTxnIds":[17,42]})");
    EXPECT_EQ(json(ZKPDTXService::payloadForUndoingTransactions({b})), R"({"vavTxnIds":[42]})");
    EXPECT_EQ(json(ZKPDTXService::queryParamsForFindingMatchesForDTXTransaction(std::nullopt, std::nullopt, false)),
              R"({"excludeAR":"false"})");
    // 86400 seconds is one day, so highDate must come out as the day after lowDate.
    EXPECT_EQ(json(ZKPDTXService::queryParamsForFindingMatchesForDTXTransaction(base::Date(kMarch4Noon),
                                                                               base::Date(kMarch4Noon + 86400), true)),
              R"({"lowDate":"2015-03-04","highDate":"2015-03-05","excludeAR":"true"})");
}

// The numbers 0 to 2 have labels; 3 is the first one past them and covers the fallback.
TEST(ZKPDTXServiceTest, StateLabels) {
    EXPECT_EQ(ZKPDTXService::stringForDTXTransactionState(0), "Unaccepted");
    EXPECT_EQ(ZKPDTXService::stringForDTXTransactionState(1), "Accepted");
    EXPECT_EQ(ZKPDTXService::stringForDTXTransactionState(2), "Excluded");
    EXPECT_EQ(ZKPDTXService::stringForDTXTransactionState(3), "");
}

}  // namespace
