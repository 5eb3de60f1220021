/*
 * Writes transfers as JSON batches through the accessor and checks what comes back, either as
 * objects or as raw table rows. A transfer's JSON names its accounts by id only, so the fixture
 * stores two accounts first and the reads take the names from there. Later tests cover the
 * statements a batch issues, soft deletion, unknown and nil ids, and the memory cache. That cache
 * outlives a write, so a test that wants to see the table clears it first.
 */
#include "data_provider/data_accessor/ZKPTransferDA.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "error_handling/ZKPError.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPTransfer.h"

using accessortest::json;

namespace {

class TransferDATest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        da = ZKPTransferDA::accessor();
        ASSERT_TRUE(da);
        // The ids bank and save are the ones kTransfer refers to; without these rows the account
        // names could not be read back.
        for (const char* text : {R"({"Id":"bank","Name":"Checking","Active":true})",
                                 R"({"Id":"save","Name":"Savings","Active":true})"})
            ASSERT_TRUE(ZKPAccountDA::accessor()->updateOneEntity(json(text)));
    }
    // An ASSERT that fails here ends only this helper, and the calling test runs on.
    void write(const std::string& jsonArray) {
        std::uint64_t count = 0;
        std::shared_ptr<ZKPError> error;
        ASSERT_TRUE(da->updateEntities(accessortest::batch(jsonArray), base::Date(0), &count, nullptr, &error))
            << jsonArray;
        ASSERT_FALSE(error);
    }
    std::shared_ptr<ZKPTransferDA> da;
};

constexpr const char* kTransfer = R"([{"Id":"t1","SyncToken":"3","TxnDate":"2026-05-06","PrivateNote":"Move",
    "FromAccountRef":{"value":"bank"},"ToAccountRef":{"value":"save"},"Amount":120.5,"CurrencyRef":{"value":"USD"},
    "MetaData":{"CreateTime":"2026-05-06T08:00:00Z","LastUpdatedTime":"2026-05-07T09:00:00Z"},
    "LinkedTxn":[{"TxnId":"x1","TxnType":"Deposit"}]}])";

}  // namespace

TEST_F(TransferDATest, ATransferReadsBackWithItsAccounts) {
    write(kTransfer);
    std::shared_ptr<ZKPError> error;
    auto t = da->getTransferDetail("t1", &error);
    ASSERT_TRUE(t);
    EXPECT_FALSE(error);
    EXPECT_EQ(t->syncToken(), "3");
    EXPECT_EQ(t->note(), "Move");
    // TxnDate is a bare day and the metadata times are full RFC 3339 stamps, so each is compared
    // through its own parser.
    EXPECT_EQ(t->txnDate(), parseV3DataServicesTxnDate("2026-05-06"));
    EXPECT_EQ(t->createTime(), parseRFC3339DateTime("2026-05-06T08:00:00Z"));
    EXPECT_EQ(t->lastUpdateTime(), parseRFC3339DateTime("2026-05-07T09:00:00Z"));
    EXPECT_EQ(t->totalAmount(), base::Decimal::fromString("120.5"));
    EXPECT_EQ(t->currency(), "USD");
    EXPECT_FALSE(t->isDeleted());
    ASSERT_TRUE(t->fromAccount());
    EXPECT_EQ(t->fromAccount()->name(), "Checking");
    ASSERT_TRUE(t->toAccount());
    EXPECT_EQ(t->toAccount()->name(), "Savings");
    // The look-up by entity type has to yield this same shared instance, not a second accessor.
    EXPECT_EQ(ZKPDataAccessor::accessorForV3EntityType("Transfer"), da);
}

TEST_F(TransferDATest, ABatchRewritesTheLinksAndTouchesNoLineTable) {
    write(kTransfer);
    // Taken by reference because the list goes on growing while the next batch runs; a copy would
    // stay empty.
    auto& statements = trace();
    write(R"([{"Id":"t1","SyncToken":"4","LinkedTxn":[{"TxnId":"x2","TxnType":"Deposit"}]}])");
    // Only x2 is left: the batch replaces the links of t1 and does not merge them with x1.
    EXPECT_EQ(rows("SELECT sourceTxnType, linkedTxnId FROM transaction_link_table_v3 WHERE sourceTxnId='t1'"),
              std::vector<std::string>{"Transfer|x2"});
    bool deletedLinks = false;
    for (const auto& sql : statements) {
        EXPECT_EQ(sql.find("lineitem"), std::string::npos) << sql;
        if (sql.starts_with("DELETE FROM transaction_link_table_v3")) deletedLinks = true;
    }
    EXPECT_TRUE(deletedLinks);
}

TEST_F(TransferDATest, AllTransfersListSoftDeletedOnesAndNoneForAnEmptyTable) {
    // An empty table answers no list at all, which differs from a list of size 0.
    EXPECT_FALSE(da->getAllTransfers());
    write(R"([{"Id":"t1","Amount":1},{"Id":"t2","Amount":2}])");
    // This batch carries just the id and the status. The row of t2 stays and is marked, so the
    // list below still has two entries.
    write(R"([{"Id":"t2","status":"Deleted"}])");
    da->clearMemCache();
    const auto transfers = da->getAllTransfers();
    ASSERT_TRUE(transfers);
    ASSERT_EQ(transfers->size(), 2u);
    EXPECT_FALSE((*transfers)[0]->isDeleted());
    EXPECT_EQ((*transfers)[1]->internalId(), "t2");
    EXPECT_TRUE((*transfers)[1]->isDeleted());
}

TEST_F(TransferDATest, AMissingIdAnswersNilWith1035AndANilIdNilWithoutAnError) {
    std::shared_ptr<ZKPError> error;
    EXPECT_FALSE(da->getTransferDetail("nope", &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), 1035);
    // The base class read reports the same code inside its result, without an out parameter.
    auto viaBase = da->getDetailById("nope");
    ASSERT_FALSE(viaBase);
    EXPECT_EQ(viaBase.error()->code(), 1035);
    // Cleared first, or the 1035 from the call above would still be there and fail the check
    // below.
    error.reset();
    EXPECT_FALSE(da->getTransferDetail(std::nullopt, &error));
    EXPECT_FALSE(error);
    EXPECT_FALSE(da->getTransferDetailById("nope"));
}

TEST_F(TransferDATest, ASecondReadAnswersTheSameObject) {
    write(kTransfer);
    auto first = da->getTransferDetailById("t1");
    ASSERT_TRUE(first);
    // Changes the row behind the accessor's back. A second read that went to the table would
    // return the note "changed".
    ASSERT_TRUE(manager->executeSQLUpdate("UPDATE transfer_table_v3 SET privateNote='changed' WHERE id='t1'"));
    auto second = da->getTransferDetailById("t1");
    // Compares the pointers, so an equal copy would not pass.
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->note(), "Move");
}
