/*
 * Checks how a reply with candidate matches for a bank transaction is read and sorted. The helpers
 * turn JSON text and a balance into the two inputs of the parser, and ids() reduces the resulting
 * list to something easy to compare. The remaining tests cover replies without candidates and the
 * reading and copying of a single candidate.
 */
#include "data_transfer/ZKPDTXServiceFindMatchesTransactionRefResult.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/JSON.h"
#include "data_transfer/ZKPDTXServiceFindMatchTransactionRef.h"
#include "model/accounting/dtx/ZKPDTXTransaction.h"

namespace {

// Unreadable text fails the test but still returns a null Value, so the caller goes on without
// dereferencing nothing.
base::Value json(std::string_view text) {
    auto value = base::JSON::read(text);
    EXPECT_TRUE(value) << text;
    return value ? *value : base::Value();
}

// The open balance is the one field set, because its sign decides the direction of the sort.
ZKPDTXTransaction transactionWithBalance(std::string_view balance) {
    ZKPDTXTransaction transaction;
    transaction.setOpenBalance(base::Decimal::fromString(balance));
    return transaction;
}

// Keeps the order of the candidates, which is what the tests compare; one without an id shows as
// "-".
std::vector<std::string> ids(const ZKPDTXServiceFindMatchesTransactionRefResult::Candidates& candidates) {
    std::vector<std::string> out;
    for (const auto& candidate : candidates) out.push_back(candidate->entityId().value_or("-"));
    return out;
}

TEST(ZKPDTXServiceFindMatchesTransactionRefResultTest, CandidatesSortedBySignedBalanceThenLaterDay) {
    struct Case {
        const char* name;
        const char* direction;
        const char* reply;
        std::vector<std::string> order;
    };
    // The sort is descending on the balance, with its sign turned for money out. For 10 the values
    // 50 and 120 put b first; for -10 they count as -50 and -120, so a comes first. In the last
    // case both are 50 and the day decides: 9 March goes before 1 March, the reverse of the order
    // in the reply.
    const Case cases[] = {
        {"money in, larger first", "10",
         R"({"homeCurrencyMatchingTxns":[{"zkwTxnId":"a","openBalance":50},{"zkwTxnId":"b","openBalance":120}]})",
         {"b", "a"}},
        {"money out, negated", "-10",
         R"({"homeCurrencyMatchingTxns":[{"zkwTxnId":"a","openBalance":50},{"zkwTxnId":"b","openBalance":120}]})",
         {"a", "b"}},
        {"equal balances, later day first", "10",
         R"({"homeCurrencyMatchingTxns":[{"zkwTxnId":"a","openBalance":50,"txnDate":"2015-03-01"},)"
         R"({"zkwTxnId":"b","openBalance":50,"txnDate":"2015-03-09"}]})",
         {"b", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto transaction = transactionWithBalance(c.direction);
        const auto result = ZKPDTXServiceFindMatchesTransactionRefResult::findMatchesTransactionRefResultFromResponse(
            json(c.reply), transaction);
        // Stops here if there is no result or no list, as the next line dereferences both.
        ASSERT_TRUE(result && result->homeCurrencyMatches());
        EXPECT_EQ(ids(*result->homeCurrencyMatches()), c.order);
        // The reply has no list of foreign matches, which must read as none.
        EXPECT_FALSE(result->foreignCurrencyMatches());
    }
}

TEST(ZKPDTXServiceFindMatchesTransactionRefResultTest, RepliesWithoutCandidates) {
    const auto transaction = transactionWithBalance("1");
    // A reply that isn't an object gives no result at all, unlike an object without candidates,
    // which gives a result with nothing in it.
    EXPECT_EQ(ZKPDTXServiceFindMatchesTransactionRefResult::findMatchesTransactionRefResultFromResponse(
                  json(R"([1,2])"), transaction),
              nullptr);
    const auto empty = ZKPDTXServiceFindMatchesTransactionRefResult::findMatchesTransactionRefResultFromResponse(
        json(R"({"homeCurrencyMatchingTxns":[]})"), transaction);
    ASSERT_TRUE(empty);
    // An empty list reads as none, so callers have one case to handle instead of two.
    EXPECT_FALSE(empty->homeCurrencyMatches());
    EXPECT_FALSE(empty->foreignCurrencyMatches());
}

TEST(ZKPDTXServiceFindMatchesTransactionRefResultTest, CandidateFieldsAndCopy) {
    ZKPDTXServiceFindMatchTransactionRef candidate;
    // The dictionary belongs to a temporary Value that lives until the end of this statement.
    candidate.entityFromNextGenMap(*json(R"({"zkwTxnId":"9","currencyType":{"isoCode":"EUR"},"exchangeRate":1.25,)"
                                         R"("homeAmount":"12","isAPPaid":true})")
                                        .asDictionary());
    EXPECT_EQ(candidate.entityId(), std::optional<std::string>("9"));
    // The code is taken from inside currencyType; the check on topLevelCode below shows that an
    // isoCode at the top level is ignored.
    EXPECT_EQ(candidate.currency(), std::optional<std::string>("EUR"));
    EXPECT_EQ(candidate.exchangeRate(), std::optional<base::Decimal>(base::Decimal::fromString("1.25")));
    EXPECT_EQ(candidate.homeAmount(), std::nullopt);  // not a JSON number
    EXPECT_TRUE(candidate.isAPPaid());
    // The field is absent from the JSON, and absent reads as false.
    EXPECT_FALSE(candidate.isARPaid());

    ZKPDTXServiceFindMatchTransactionRef topLevelCode;
    topLevelCode.entityFromNextGenMap(*json(R"({"isoCode":"EUR"})").asDictionary());
    EXPECT_EQ(topLevelCode.currency(), std::nullopt);

    // copy() returns a more general type, so the cast also proves that the copy has the class of
    // the original.
    const auto copy = std::dynamic_pointer_cast<ZKPDTXServiceFindMatchTransactionRef>(candidate.copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->entityId(), std::optional<std::string>("9"));
    EXPECT_EQ(copy->currency(), std::optional<std::string>("EUR"));
    EXPECT_EQ(copy->exchangeRate(), candidate.exchangeRate());
    EXPECT_TRUE(copy->isAPPaid());
}

}  // namespace
