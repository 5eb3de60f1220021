/*
 * Checks the review model that shared() returns when no other has been installed, by letting it
 * apply service answers to a transaction. One transaction goes through an accept and then an undo,
 * and the second step depends on the match left by the first.
 */
#include "model/accounting/dtx/ZKPDTXReviewModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "base/JSON.h"
#include "data_transfer/ZKPDTXTransactionActionResponse.h"
#include "model/accounting/dtx/ZKPDTXLinkedTransactionRef.h"
#include "model/accounting/dtx/ZKPDTXTransaction.h"

namespace {

// Text that is not a JSON object fails the test but is replaced by an empty dictionary, so nothing
// null is dereferenced.
std::shared_ptr<ZKPDTXTransactionActionResponse> response(std::string_view text) {
    const auto value = base::JSON::read(text);
    EXPECT_TRUE(value && value->asDictionary()) << text;
    return ZKPDTXTransactionActionResponse::entityFromResponse(value && value->asDictionary() ? *value->asDictionary()
                                                                                              : base::Dictionary());
}

class DTXReviewModelTest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        // Clears any installed model, so that shared() falls back to the default one. It runs
        // after the base class has done its own set-up.
        ZKPDTXReviewModel::install(nullptr);
    }
};

}  // namespace

TEST_F(DTXReviewModelTest, WithoutAnInstalledModelAnAnswerUpdatesTheRecordItself) {
    const auto model = ZKPDTXReviewModel::shared();
    ASSERT_TRUE(model);
    ZKPDTXTransaction transaction;
    transaction.setEntityId(std::string("t1"));
    transaction.setZkwAccountId(std::string("a1"));
    transaction.setOpenBalance(base::Decimal::fromString("-10"));

    // The open balance of -10 meets an added transaction of 10, so nothing stays open and that
    // transaction becomes the match.
    model->updateTransactionBasedOnAcceptResponse(
        transaction, *response(R"({"vavTxnId":"t1","addedZkwTxns":[{"zkwTxnId":"90","txnTypeId":1,"openBalance":10}]})"));
    EXPECT_TRUE(transaction.openBalance().isZero());
    ASSERT_EQ(transaction.matchedTransactions().size(), 1u);
    EXPECT_EQ(transaction.matchedTransactions()[0]->entityId(), "90");

    // This answer names no added transactions. The match from the accept step has to go, so the
    // empty list below shows a real removal.
    model->updateTransactionBasedOnUndoResponse(transaction, *response(R"({"vavTxnId":"t1"})"));
    EXPECT_TRUE(transaction.matchedTransactions().empty());
}
