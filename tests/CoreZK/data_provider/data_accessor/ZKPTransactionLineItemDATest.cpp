/*
 * Checks how line items are read into a transaction object and how a batch replaces them in the
 * table. Reading picks the rows of one transaction, orders them by line number and ties them to
 * their owner. Writing deletes the old lines of the batch's transactions, drops those transactions
 * from the memory cache, and inserts new lines except for deletion stubs.
 */
#include "data_provider/data_accessor/ZKPTransactionLineItemDA.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/TransactionAccessorTestSupport.h"
#include "model/accounting/ZKPTransactionLineItem.h"

using accessortest::batch;
using txnaccessortest::AccessorTestTxn;
using txnaccessortest::TestLineDA;

namespace {

class TransactionLineItemDATest : public txnaccessortest::TransactionAccessorTest {
protected:
    void SetUp() override {
        TransactionAccessorTest::SetUp();
        da = ZKPDataAccessor::accessor<TestLineDA>();
        ASSERT_TRUE(da);
    }
    std::shared_ptr<TestLineDA> da;
};

}  // namespace

TEST_F(TransactionLineItemDATest, LinesReadBackInLineOrderPointingAtTheirTransactionWithItsMode) {
    // Rows go in as c, a, x, b, so neither insertion order nor a missing filter on the transaction
    // could give first, second, third.
    ASSERT_TRUE(manager->executeSQLUpdate("INSERT INTO test_txn_line_table VALUES ('c', '1', 2, 'third'), "
                                          "('a', '1', 0, 'first'), ('x', '2', 0, 'other'), ('b', '1', 1, 'second')"));
    auto txn = std::make_shared<AccessorTestTxn>();
    txn->setInternalId("1");
    // The mode is not among the inserted values, so the lines can get it from the transaction
    // alone.
    txn->setRawAmountTaxInclusionType(ZKPTransactionLineItemBase::kAmountTaxInclusive);
    EXPECT_TRUE(da->readLineItemsForTransaction(txn));
    ASSERT_EQ(txn->lineItems().size(), 3u);
    const char* expected[] = {"first", "second", "third"};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto line = std::dynamic_pointer_cast<ZKPTransactionLineItem>(txn->lineItems()[i]);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->descriptionText(), expected[i]);
        EXPECT_EQ(line->lineNumber(), static_cast<std::int64_t>(i));
        EXPECT_EQ(line->transaction(), txn);
        EXPECT_EQ(line->amountTaxInclusionType(), ZKPTransactionLineItemBase::kAmountTaxInclusive);
    }
    // A transaction without rows is a success with an empty list.
    auto empty = std::make_shared<AccessorTestTxn>();
    empty->setInternalId("none");
    EXPECT_TRUE(da->readLineItemsForTransaction(empty));
    EXPECT_TRUE(empty->lineItems().empty());
}

TEST_F(TransactionLineItemDATest, DeletedLinesLeaveTheMemoryCacheAndStubsGetNoneBack) {
    // The cache key is the transaction's id, not a line's. Entry 1 is in the batch and must go;
    // entry 3 is not and must stay.
    auto marker = std::make_shared<AccessorTestTxn>();
    da->memCache().addObject(marker, "1");
    da->memCache().addObject(marker, "3");
    ASSERT_TRUE(da->updateLineItemsForTransactions(
        batch(R"([{"Id":"1","Line":[{"Id":"a"},{"Id":"b"}]},{"Id":"2","Line":[{"Id":"c"}]}])")));
    EXPECT_FALSE(da->memCache().getObject(std::string("1")));
    EXPECT_TRUE(da->memCache().getObject(std::string("3")));
    EXPECT_EQ(rows("SELECT transactionId, id, lineNumber FROM test_txn_line_table ORDER BY id"),
              (std::vector<std::string>{"1|a|0", "1|b|1", "2|c|0"}));
    // The stub carries line z on purpose: its old lines a and b go, and z must not be written.
    ASSERT_TRUE(da->updateLineItemsForTransactions(
        batch(R"([{"Id":"1","status":"Deleted","Line":[{"Id":"z"}]},{"Id":"2","Line":[{"Id":"d"}]}])")));
    EXPECT_EQ(rows("SELECT transactionId, id FROM test_txn_line_table ORDER BY id"),
              (std::vector<std::string>{"2|d"}));
    EXPECT_TRUE(da->updateLineItemsForTransactions({}));
}

TEST_F(TransactionLineItemDATest, TheBaseWritesNoLinesAndFailsEveryLiveTransaction) {
    auto base = ZKPDataAccessor::accessor<ZKPTransactionLineItemDA>();
    ASSERT_TRUE(base);
    // Without a subclass to write the lines, the answer is false and not a silent success.
    EXPECT_FALSE(base->addLineItemsForTransaction(base::Dictionary()));
}
