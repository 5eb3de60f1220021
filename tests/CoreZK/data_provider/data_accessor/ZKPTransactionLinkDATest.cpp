/*
 * Checks the table of links between transactions, where rows belong to a pair of source type and
 * source id. Batch rewrites, single rewrites and deletes all keep to that pair, because two types
 * can use the same id. Reading takes the type and id from a transaction object, and the same links
 * then appear in that transaction's V3 body.
 */
#include "data_provider/data_accessor/ZKPTransactionLinkDA.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/TransactionAccessorTestSupport.h"
#include "model/accounting/ZKPTransactionLink.h"

using accessortest::batch;
using txnaccessortest::AccessorTestTxn;

namespace {

class TransactionLinkDATest : public txnaccessortest::TransactionAccessorTest {
protected:
    void SetUp() override {
        TransactionAccessorTest::SetUp();
        da = ZKPTransactionLinkDA::accessor();
        ASSERT_TRUE(da);
    }
    // The row id is left out because it is made anew for every row, and the sorting makes the
    // result independent of insertion order.
    std::vector<std::string> links() {
        return rows("SELECT sourceTxnType, sourceTxnId, linkedTxnId, linkedTxnType, linkedTxnLineId "
                    "FROM transaction_link_table_v3 ORDER BY sourceTxnType, sourceTxnId, linkedTxnId");
    }
    std::shared_ptr<ZKPTransactionLinkDA> da;
};

}  // namespace

TEST_F(TransactionLinkDATest, EntriesWithoutIdOrTypeAreSkippedAndEveryRowHasAFreshId) {
    // The second entry lacks a type and the fourth lacks an id. Both are skipped without failing
    // the call, so I1 and I3 remain, the latter with its line id 7.
    ASSERT_TRUE(da->updateLinksForTransactions(batch(R"([{"Id":"P1","LinkedTxn":[
        {"TxnId":"I1","TxnType":"Invoice"},
        {"TxnId":"I2"},
        {"TxnId":"I3","TxnType":"Invoice","TxnLineId":"7"},
        {"TxnType":"Invoice"}]}])"),
                                               "Payment"));
    EXPECT_EQ(links(), (std::vector<std::string>{"Payment|P1|I1|Invoice|-", "Payment|P1|I3|Invoice|7"}));
    const auto ids = rows("SELECT id FROM transaction_link_table_v3");
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(ids[0], ids[1]);
    for (const auto& id : ids) {
        // An id is 32 uppercase hexadecimal digits without hyphens.
        EXPECT_EQ(id.size(), 32u) << id;
        EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos) << id;
    }
}

TEST_F(TransactionLinkDATest, ARewriteLeavesOnlyTheNewLinksOfItsType) {
    ASSERT_TRUE(da->updateLinksForTransactions(
        batch(R"([{"Id":"1","LinkedTxn":[{"TxnId":"A","TxnType":"Invoice"},{"TxnId":"B","TxnType":"Invoice"}]},
                  {"Id":"2","LinkedTxn":[{"TxnId":"C","TxnType":"Invoice"}]}])"),
        "Payment"));
    ASSERT_TRUE(da->updateLinksForTransactions(batch(R"([{"Id":"1","LinkedTxn":[{"TxnId":"X","TxnType":"Bill"}]}])"),
                                               "Deposit"));
    // The second Payment batch replaces A and B with D, and the stub takes C away. The Deposit
    // link X has the same source id 1 but another type, so it must survive.
    ASSERT_TRUE(da->updateLinksForTransactions(
        batch(R"([{"Id":"1","LinkedTxn":[{"TxnId":"D","TxnType":"Invoice"}]},{"Id":"2","status":"Deleted"}])"),
        "Payment"));
    EXPECT_EQ(links(), (std::vector<std::string>{"Deposit|1|X|Bill|-", "Payment|1|D|Invoice|-"}));
    // One transaction alone: delete, then add.
    ASSERT_TRUE(
        da->updateLinks(accessortest::json(R"([{"TxnId":"E","TxnType":"Estimate"}])"), base::Value("1"), "Payment"));
    EXPECT_EQ(links(), (std::vector<std::string>{"Deposit|1|X|Bill|-", "Payment|1|E|Estimate|-"}));
    EXPECT_TRUE(da->deleteLinksForTransactionWithId(base::Value("1"), "Deposit"));
    EXPECT_EQ(links(), (std::vector<std::string>{"Payment|1|E|Estimate|-"}));
}

TEST_F(TransactionLinkDATest, LinksOfATransactionAreReadByItsTypeAndIdAndBlankIdsAskNothing) {
    // Taken from the object and not written out, since reading looks for rows under the
    // transaction's own type.
    const std::string type = AccessorTestTxn().v3EntityType();
    ASSERT_TRUE(da->updateLinksForTransactions(
        batch(R"([{"Id":"42","LinkedTxn":[{"TxnId":"E1","TxnType":"Estimate"},{"TxnId":"E2","TxnType":"Estimate"}]},
                  {"Id":"43","LinkedTxn":[{"TxnId":"Y","TxnType":"Estimate"}]}])"),
        type));
    // The same id under another type: link O must not appear among the links read for 42.
    ASSERT_TRUE(da->updateLinksForTransactions(batch(R"([{"Id":"42","LinkedTxn":[{"TxnId":"O","TxnType":"Bill"}]}])"),
                                               "Other"));
    AccessorTestTxn txn;
    txn.setInternalId("42");
    auto found = da->getAllLinksForTransaction(&txn);
    // A set, so the test does not rely on the order in which links are read.
    std::set<std::string> linked;
    for (const auto& link : found) {
        EXPECT_EQ(link->sourceTxnType(), type);
        EXPECT_EQ(link->sourceTxnId(), "42");
        EXPECT_EQ(link->internalId()->size(), 32u);
        linked.insert(link->linkedTxnId().value_or(""));
    }
    EXPECT_EQ(linked, (std::set<std::string>{"E1", "E2"}));
    // The transaction's body carries its stored links.
    const auto body = txn.toV3Dictionary();
    const auto* list = body.find("LinkedTxn");
    ASSERT_TRUE(list && list->asArray());
    EXPECT_EQ(list->asArray()->size(), 2u);

    // An empty id and one made of spaces are both answered without a query. The body then leaves
    // LinkedTxn out instead of carrying an empty list.
    for (const char* blank : {"", "   "}) {
        txn.setInternalId(std::string(blank));
        auto& statements = trace();
        EXPECT_TRUE(da->getAllLinksForTransaction(&txn).empty());
        EXPECT_FALSE(txn.toV3Dictionary().contains("LinkedTxn"));
        EXPECT_TRUE(statements.empty()) << '"' << blank << '"';
    }
    EXPECT_TRUE(da->getAllLinksForTransaction(nullptr).empty());
    // A usable id that has no rows ends the same way: no links and no key in the body.
    txn.setInternalId("none");
    EXPECT_TRUE(da->getAllLinksForTransaction(&txn).empty());
    EXPECT_FALSE(txn.toV3Dictionary().contains("LinkedTxn"));
}
