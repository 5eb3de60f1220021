/*
 * Feeds deposits in as JSON through the fixture, then checks the stored line and link rows and the
 * objects that the deposit accessor builds from them. A deposit that is read back brings together
 * its own fields, its lines, its linked transactions and its cash back. Several tests write the
 * same id more than once, so the order of writes and reads matters: it shows when a cached object
 * is answered again and when a rewrite has to replace it. Others separate an unknown id, which is
 * an error, from no id at all, which is not.
 */
#include "data_provider/data_accessor/ZKPDepositDA.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/DepositAccessorTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "data_provider/data_accessor/ZKPDepositLineItemDA.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPCashBack.h"
#include "model/accounting/ZKPClass.h"
#include "model/accounting/ZKPDepartment.h"
#include "model/accounting/ZKPDeposit.h"
#include "model/accounting/ZKPDepositLineItem.h"
#include "model/accounting/ZKPPaymentMethod.h"

using deposittest::DepositDATest;
using deposittest::json;
using deposittest::kDeposit;

TEST_F(DepositDATest, ADepositReadsBackWithItsLinesLinksAndCashBack) {
    write(kDeposit);
    // Each entry shows line number, description, contact id and contact type, with "-" for none.
    // The gap between 1 and 3 is kept, and pay7 is found among the link rows, not here.
    EXPECT_EQ(lineRows("dep1"), (std::vector<std::string>{"1|Cash sale|c1|Customer", "3|Refund|-|-"}));
    EXPECT_EQ(linkRows("dep1"), std::vector<std::string>{"Deposit|Payment|pay7"});
    std::shared_ptr<ZKPError> error;
    auto d = da->getDepositDetail("dep1", &error);
    ASSERT_TRUE(d);
    EXPECT_FALSE(error);
    EXPECT_EQ(d->syncToken(), "1");
    EXPECT_EQ(d->note(), "Week");
    EXPECT_EQ(d->currency(), "USD");
    EXPECT_EQ(d->txnDate(), parseV3DataServicesTxnDate("2026-06-01"));
    EXPECT_EQ(d->lastUpdateTime(), parseRFC3339DateTime("2026-06-02T09:00:00Z"));
    EXPECT_EQ(d->totalAmount(), base::Decimal::fromString("90"));
    ASSERT_TRUE(d->depositToAccount());
    EXPECT_EQ(d->depositToAccount()->name(), "Checking");
    ASSERT_TRUE(d->department());
    EXPECT_EQ(d->department()->name(), "East");
    ASSERT_TRUE(d->cashBack());
    ASSERT_TRUE(d->cashBack()->cashBackAccount());
    EXPECT_EQ(d->cashBack()->cashBackAccount()->name(), "Petty cash");
    EXPECT_EQ(d->cashBack()->note(), "Float");
    EXPECT_EQ(d->cashBack()->totalAmount(), base::Decimal::fromString("10"));
    ASSERT_EQ(d->linkedTransactions().size(), 1u);
    EXPECT_EQ(d->linkedTransactions()[0]->linkedTxnId(), "pay7");

    ASSERT_EQ(d->lineItems().size(), 2u);
    // The list holds a base type, so the fields special to a deposit line need this cast.
    auto first = std::dynamic_pointer_cast<ZKPDepositLineItem>(d->lineItems()[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->lineNumber(), 1);
    EXPECT_EQ(first->txnId(), "dep1");
    EXPECT_EQ(first->descriptionText(), "Cash sale");
    EXPECT_EQ(first->amount(), base::Decimal::fromString("40"));
    ASSERT_TRUE(first->receivedFromContact());
    EXPECT_EQ(first->receivedFromContact()->internalId(), "c1");
    EXPECT_EQ(first->receivedFromType(), "Customer");
    ASSERT_TRUE(first->category());
    EXPECT_EQ(first->category()->name(), "Retail");
    ASSERT_TRUE(first->account());
    EXPECT_EQ(first->account()->name(), "Sales");
    ASSERT_TRUE(first->paymentMethod());
    EXPECT_EQ(first->paymentMethod()->name(), "Check");
    EXPECT_EQ(first->referenceNumber(), "501");
    // The line refers back to the very deposit object that holds it, not to a second copy.
    EXPECT_EQ(first->transaction(), d);
    auto third = std::dynamic_pointer_cast<ZKPDepositLineItem>(d->lineItems()[1]);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->lineNumber(), 3);
    EXPECT_FALSE(third->receivedFromContact());
    EXPECT_FALSE(third->receivedFromType());
    EXPECT_EQ(ZKPDataAccessor::accessorForV3EntityType("Deposit"), da);
}

TEST_F(DepositDATest, ADepositWithoutCashBackReadsWithAnEmptyCashBack) {
    write(R"([{"Id":"dep5","TotalAmt":3}])");
    auto d = da->getDepositById("dep5");
    ASSERT_TRUE(d);
    // The cash back object exists even when the deposit came without one, so hasContent, not a
    // null check, tells whether there is anything in it.
    ASSERT_TRUE(d->cashBack());
    EXPECT_FALSE(d->cashBack()->hasContent());
    EXPECT_FALSE(d->cashBack()->cashBackAccount());
    EXPECT_TRUE(d->lineItems().empty());
}

TEST_F(DepositDATest, AllDepositsListSoftDeletedOnesWithoutLinesAndNoneForAnEmptyTable) {
    EXPECT_FALSE(da->getAllDeposits());
    write(kDeposit);
    write(R"([{"Id":"dep6","TotalAmt":1}])");
    // This second write only marks dep6 as deleted: its row stays, and the list still returns it
    // with isDeleted set.
    write(R"([{"Id":"dep6","status":"Deleted"}])");
    const auto deposits = da->getAllDeposits();
    ASSERT_TRUE(deposits);
    ASSERT_EQ(deposits->size(), 2u);
    EXPECT_EQ((*deposits)[0]->internalId(), "dep1");
    EXPECT_FALSE((*deposits)[0]->isDeleted());
    // dep1 has stored lines, but the list does not load them; an empty list here does not mean a
    // deposit without lines.
    EXPECT_TRUE((*deposits)[0]->lineItems().empty());
    EXPECT_EQ((*deposits)[1]->internalId(), "dep6");
    EXPECT_TRUE((*deposits)[1]->isDeleted());
}

TEST_F(DepositDATest, AMissingIdAnswersNilWith1035AndANilIdNilWithoutAnError) {
    zktest::LogCapture log;
    std::shared_ptr<ZKPError> error;
    EXPECT_FALSE(da->getDepositDetail("nope", &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), 1035);
    EXPECT_NE(log.text().find("there was an error"), std::string::npos) << log.text();
    // The generic read reports the same code inside its result, where getDepositDetail uses the
    // out parameter and a null pointer.
    auto viaBase = da->getDetailById("nope");
    ASSERT_FALSE(viaBase);
    EXPECT_EQ(viaBase.error()->code(), 1035);
    // Clears the error of the first call, which would otherwise still be set when the call without
    // an id is checked.
    error.reset();
    EXPECT_FALSE(da->getDepositDetail(std::nullopt, &error));
    EXPECT_FALSE(error);
}

TEST_F(DepositDATest, ADepositsBodyWritesBackItsLinesAndItsLineLinks) {
    write(kDeposit);
    auto read = da->getDepositDetail("dep1", nullptr);
    ASSERT_TRUE(read);
    base::Dictionary body;
    read->toV3Map(body);
    // A new id makes the body a second deposit, so the rows checked below can come only from this
    // write and not from dep1.
    body.set("Id", base::Value("dep2"));
    write("[" + *base::JSON::write(base::Value(body)) + "]");
    EXPECT_EQ(lineRows("dep2"), (std::vector<std::string>{"1|Cash sale|c1|Customer", "2|Refund|-|-"}));
    EXPECT_EQ(linkRows("dep2"), std::vector<std::string>{"Deposit|Payment|pay7"});
}

TEST_F(DepositDATest, ASecondReadAnswersTheSameObject) {
    write(kDeposit);
    auto first = da->getDepositById("dep1");
    ASSERT_TRUE(first);
    // Removes the lines behind the accessor's back. A read that went to the table would find none,
    // so the two lines below prove that the cached deposit was answered.
    ASSERT_TRUE(manager->executeSQLUpdate("DELETE FROM deposit_lineitemtable_v3"));
    auto second = da->getDepositById("dep1");
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->lineItems().size(), 2u);
}

TEST_F(DepositDATest, ADepositRewrittenAfterItsLinesWereCachedReadsItsNewLines) {
    write(R"([{"Id":"dep7","Line":[{"Description":"old","Amount":1,"DepositLineDetail":{}}]}])");
    // Puts the old line into the cache of the shared line accessor, and the next read does the
    // same for the deposit. After the rewrite neither may supply "old" again: one line has to turn
    // into two new ones.
    ZKPDepositLineItemDA::accessor()->readEntitiesIntoMemCache();
    auto before = da->getDepositById("dep7");
    ASSERT_TRUE(before);
    ASSERT_EQ(before->lineItems().size(), 1u);
    write(R"([{"Id":"dep7","SyncToken":"2","Line":[{"Description":"new","Amount":2,"DepositLineDetail":{}},
              {"Description":"newer","Amount":3,"DepositLineDetail":{}}]}])");
    auto after = da->getDepositById("dep7");
    ASSERT_TRUE(after);
    ASSERT_EQ(after->lineItems().size(), 2u);
    EXPECT_EQ(after->lineItems()[0]->descriptionText(), "new");
    EXPECT_EQ(after->lineItems()[1]->descriptionText(), "newer");
}

TEST_F(DepositDATest, TheWritePathUsesTheAccessorsOwnLineAccessor) {
    EXPECT_TRUE(da->getLineItemAccessor());
    EXPECT_EQ(da->getLineItemAccessor(), da->getLineItemAccessor());
    // The deposit accessor keeps a line accessor of its own, apart from the registered instance,
    // so the two do not share one object's state. The cast only brings both pointers to the same
    // type.
    EXPECT_NE(da->getLineItemAccessor(), std::static_pointer_cast<ZKPTransactionLineItemDA>(ZKPDepositLineItemDA::accessor()));
    const auto& own = da->lineItemDA();
    // A null value and an empty object both count as success, yet neither leaves a row in the line
    // table.
    EXPECT_TRUE(own->updateLineItem(base::Value(), 1, base::Dictionary()));
    EXPECT_TRUE(own->updateLineItem(json("{}"), 1, base::Dictionary()));
    EXPECT_TRUE(rows("SELECT * FROM deposit_lineitemtable_v3").empty());
}
