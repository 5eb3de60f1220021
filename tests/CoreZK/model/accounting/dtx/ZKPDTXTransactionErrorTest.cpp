/*
 * Checks the error that reports a transaction's move between two states together with its cause.
 * It is made from a transaction, which supplies the id and both states, and from an underlying
 * error; the tests then follow these values into a copy and into the printed text.
 */
#include "model/accounting/dtx/ZKPDTXTransactionError.h"

#include <gtest/gtest.h>

#include "model/accounting/dtx/ZKPDTXTransaction.h"

namespace {

TEST(ZKPDTXTransactionErrorTest, MadeFromAMovingTransaction) {
    ZKPDTXTransaction txn;
    txn.setEntityId("501");
    txn.setOriginState(ZKPDTXTransaction::Unaccepted);
    txn.setDestinationState(ZKPDTXTransaction::Accepted);
    const auto error = ZKPError::errorWithCode(9556);
    const auto moveError = ZKPDTXTransactionError::transactionErrorWithTxn(txn, error);
    EXPECT_EQ(moveError->vavTxnId(), std::optional<std::string>("501"));
    EXPECT_EQ(moveError->error(), error);
    EXPECT_EQ(moveError->originState(), 0u);
    EXPECT_EQ(moveError->destinationState(), 1u);

    const auto copy = std::dynamic_pointer_cast<ZKPDTXTransactionError>(moveError->copy());
    ASSERT_TRUE(copy);
    // The pointers differ, so copy() made a new object, while the cause it carries still compares
    // equal to the original one.
    EXPECT_NE(copy, moveError);
    EXPECT_EQ(copy->error(), error);
    EXPECT_EQ(copy->vavTxnId(), std::optional<std::string>("501"));
    // A copy reports the same move.
    EXPECT_EQ(copy->originState(), 0u);
    EXPECT_EQ(copy->destinationState(), 1u);
    EXPECT_EQ(copy->description(), moveError->description());
}

TEST(ZKPDTXTransactionErrorTest, Description) {
    ZKPDTXTransactionError moveError;
    // With nothing set, both fields print as (null), and the states are not part of the text.
    EXPECT_EQ(moveError.description(), "#ZKPDTXTransactionError: [error=(null); vavTxnId=(null)]");
    moveError.setVavTxnId("7");
    moveError.setError(ZKPError::errorWithCode(9557));
    EXPECT_EQ(moveError.description(),
              "#ZKPDTXTransactionError: [error=" + moveError.error()->description() + "; vavTxnId=7]");
    EXPECT_EQ(moveError.debugDescription(), moveError.description());
}

}  // namespace
