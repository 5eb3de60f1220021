#include "data_provider/data_accessor/ZKPDepositDA.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "CoreZK/support/FakeFinancialDataProvider.h"
#include "Stalwick/utilities/LogCapture.h"
#include "base/Format.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPClassDA.h"
#include "data_provider/data_accessor/ZKPDepartmentDA.h"
#include "data_provider/data_accessor/ZKPDepositLineItemDA.h"
#include "data_provider/data_accessor/ZKPPaymentMethodDA.h"
#include "error_handling/ZKPError.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPCashBack.h"
#include "model/accounting/ZKPClass.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPDepartment.h"
#include "model/accounting/ZKPDeposit.h"
#include "model/accounting/ZKPDepositLineItem.h"
#include "model/accounting/ZKPPaymentMethod.h"

using accessortest::json;
using accountingtest::FakeFinancialDataProvider;

namespace {

class DepositDATest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        da = ZKPDepositDA::accessor();
        ASSERT_TRUE(da);
        for (const char* text : {R"({"Id":"bank","Name":"Checking","Active":true})",
                                 R"({"Id":"sales","Name":"Sales","Active":true})",
                                 R"({"Id":"petty","Name":"Petty cash","Active":true})"})
            ASSERT_TRUE(ZKPAccountDA::accessor()->updateOneEntity(json(text)));
        ASSERT_TRUE(ZKPDepartmentDA::accessor()->updateOneEntity(
            json(R"({"Id":"d1","Name":"East","Active":true,"SubDepartment":false,"FullyQualifiedName":"East"})")));
        ASSERT_TRUE(ZKPDataAccessor::accessor<ZKPClassDA>()->updateOneEntity(
            json(R"({"Id":"k1","Name":"Retail","Active":true,"SubClass":false,"FullyQualifiedName":"Retail"})")));
        ASSERT_TRUE(ZKPDataAccessor::accessor<ZKPPaymentMethodDA>()->updateOneEntity(
            json(R"({"Id":"pm1","Name":"Check","Active":true})")));
        customer = std::make_shared<ZKPCustomer>();
        customer->setInternalId("c1");
        provider->contacts[{"Customer", "c1"}] = customer;
    }
    void write(const std::string& jsonArray) {
        std::uint64_t count = 0;
        std::shared_ptr<ZKPError> error;
        ASSERT_TRUE(da->updateEntities(accessortest::batch(jsonArray), base::Date(0), &count, nullptr, &error))
            << jsonArray;
        ASSERT_FALSE(error);
    }
    std::vector<std::string> lineRows(const char* id) {
        return rows(base::format("SELECT lineNumber, description, receivedFrom, receivedFromType FROM "
                                 "deposit_lineitemtable_v3 WHERE transactionId='%@' ORDER BY lineNumber",
                                 std::string(id)));
    }
    std::vector<std::string> linkRows(const char* id) {
        return rows(base::format("SELECT sourceTxnType, linkedTxnType, linkedTxnId FROM transaction_link_table_v3"
                                 " WHERE sourceTxnId='%@'",
                                 std::string(id)));
    }
    FakeFinancialDataProvider::Installed provider = FakeFinancialDataProvider::install();
    std::shared_ptr<ZKPCustomer> customer;
    std::shared_ptr<ZKPDepositDA> da;
};

constexpr const char* kDeposit = R"([{"Id":"dep1","SyncToken":"1","TxnDate":"2026-06-01","PrivateNote":"Week",
    "CurrencyRef":{"value":"USD"},"DepositToAccountRef":{"value":"bank"},"TotalAmt":90,"DepartmentRef":{"value":"d1"},
    "CashBack":{"AccountRef":{"value":"petty"},"Memo":"Float","Amount":10},
    "MetaData":{"CreateTime":"2026-06-01T08:00:00Z","LastUpdatedTime":"2026-06-02T09:00:00Z"},
    "LinkedTxn":[{"TxnId":"own","TxnType":"Payment"}],
    "Line":[{"Description":"Cash sale","Amount":40,"DepositLineDetail":{"Entity":{"value":"c1","type":"CUSTOMER"},
               "ClassRef":{"value":"k1"},"AccountRef":{"value":"sales"},"PaymentMethodRef":{"value":"pm1"},
               "CheckNum":"501"}},
            {"Amount":30,"LinkedTxn":[{"TxnId":"pay7","TxnType":"Payment"},{"TxnId":"pay8","TxnType":"Payment"}]},
            {"Description":"Refund","Amount":30,"DepositLineDetail":{"AccountRef":{"value":"sales"}}}]}])";

}  // namespace

TEST_F(DepositDATest, ADepositReadsBackWithItsLinesLinksAndCashBack) {
    write(kDeposit);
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
    auto first = std::dynamic_pointer_cast<ZKPDepositLineItem>(d->lineItems()[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->lineNumber(), 1);
    EXPECT_EQ(first->txnId(), "dep1");
    EXPECT_EQ(first->descriptionText(), "Cash sale");
    EXPECT_EQ(first->amount(), base::Decimal::fromString("40"));
    EXPECT_EQ(first->receivedFromContact(), customer);
    EXPECT_EQ(first->receivedFromType(), "Customer");
    ASSERT_TRUE(first->category());
    EXPECT_EQ(first->category()->name(), "Retail");
    ASSERT_TRUE(first->account());
    EXPECT_EQ(first->account()->name(), "Sales");
    ASSERT_TRUE(first->paymentMethod());
    EXPECT_EQ(first->paymentMethod()->name(), "Check");
    EXPECT_EQ(first->referenceNumber(), "501");
    EXPECT_EQ(first->transaction(), d);
    auto third = std::dynamic_pointer_cast<ZKPDepositLineItem>(d->lineItems()[1]);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->lineNumber(), 3);
    EXPECT_FALSE(third->receivedFromContact());
    EXPECT_FALSE(third->receivedFromType());
    EXPECT_EQ(ZKPDataAccessor::accessorForV3EntityType("Deposit"), da);
}

TEST_F(DepositDATest, LinesWithoutLinkedTxnLeaveNoLinkRowsEvenWhenTheDepositHasOne) {
    write(R"([{"Id":"dep2","LinkedTxn":[{"TxnId":"own","TxnType":"Payment"}],
               "Line":[{"Amount":5,"DepositLineDetail":{"AccountRef":{"value":"sales"}}}]}])");
    EXPECT_EQ(lineRows("dep2"), std::vector<std::string>{"1|-|-|-"});
    EXPECT_TRUE(linkRows("dep2").empty());
    auto d = da->getDepositById("dep2");
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->linkedTransactions().empty());
}

TEST_F(DepositDATest, TheReceivedFromTypeIsStoredInItsOwnSpellingOrAsSent) {
    const struct {
        const char* sent;
        const char* stored;
    } cases[] = {{"customer", "Customer"}, {"vEnDoR", "Vendor"}, {"EMPLOYEE", "Employee"},
                 {"Customer", "Customer"}, {"Contractor", "Contractor"}, {"customers", "customers"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        write(base::format(R"([{"Id":"dep3","Line":[{"Amount":1,"DepositLineDetail":{"Entity":{"value":"p1","type":"%@"}}}]}])",
                           std::string(c.sent)));
        EXPECT_EQ(lineRows("dep3"), std::vector<std::string>{base::format("1|-|p1|%@", std::string(c.stored))});
    }
}

TEST_F(DepositDATest, ALineFromAnEmployeeReadsWithoutAContact) {
    write(R"([{"Id":"dep4","Line":[{"Amount":1,"DepositLineDetail":{"Entity":{"value":"e1","type":"employee"}}}]}])");
    auto d = da->getDepositById("dep4");
    ASSERT_TRUE(d);
    ASSERT_EQ(d->lineItems().size(), 1u);
    auto line = std::dynamic_pointer_cast<ZKPDepositLineItem>(d->lineItems()[0]);
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->receivedFromContact());
    EXPECT_EQ(line->receivedFromType(), "Employee");
    ASSERT_EQ(provider->contactQueries.size(), 1u);
    EXPECT_EQ(provider->contactQueries[0],
              (std::pair<std::optional<std::string>, std::optional<std::string>>{"e1", "Employee"}));
}

TEST_F(DepositDATest, ADepositWithoutCashBackReadsWithAnEmptyCashBack) {
    write(R"([{"Id":"dep5","TotalAmt":3}])");
    auto d = da->getDepositById("dep5");
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->cashBack());
    EXPECT_FALSE(d->cashBack()->hasContent());
    EXPECT_FALSE(d->cashBack()->cashBackAccount());
    EXPECT_TRUE(d->lineItems().empty());
}

TEST_F(DepositDATest, AllDepositsListSoftDeletedOnesWithoutLinesAndNoneForAnEmptyTable) {
    EXPECT_FALSE(da->getAllDeposits());
    write(kDeposit);
    write(R"([{"Id":"dep6","TotalAmt":1}])");
    write(R"([{"Id":"dep6","status":"Deleted"}])");
    const auto deposits = da->getAllDeposits();
    ASSERT_TRUE(deposits);
    ASSERT_EQ(deposits->size(), 2u);
    EXPECT_EQ((*deposits)[0]->internalId(), "dep1");
    EXPECT_FALSE((*deposits)[0]->isDeleted());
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
    auto viaBase = da->getDetailById("nope");
    ASSERT_FALSE(viaBase);
    EXPECT_EQ(viaBase.error()->code(), 1035);
    error.reset();
    EXPECT_FALSE(da->getDepositDetail(std::nullopt, &error));
    EXPECT_FALSE(error);
}

TEST_F(DepositDATest, ASecondReadAnswersTheSameObject) {
    write(kDeposit);
    auto first = da->getDepositById("dep1");
    ASSERT_TRUE(first);
    ASSERT_TRUE(manager->executeSQLUpdate("DELETE FROM deposit_lineitemtable_v3"));
    auto second = da->getDepositById("dep1");
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->lineItems().size(), 2u);
}

TEST_F(DepositDATest, TheLineCacheIsFilledByOneOrderedQuery) {
    write(R"([{"Id":"b","Line":[{"Amount":1,"DepositLineDetail":{}},{"Amount":2,"DepositLineDetail":{}}]},
              {"Id":"a","Line":[{"Amount":3,"DepositLineDetail":{}}]}])");
    auto lines = ZKPDepositLineItemDA::accessor();
    auto& statements = trace();
    lines->readEntitiesIntoMemCache();
    ASSERT_EQ(statements.size(), 1u);
    EXPECT_NE(statements[0].find("ORDER BY transactionId"), std::string::npos) << statements[0];
    auto cachedB = std::dynamic_pointer_cast<ZKPDepositLineItemDA::LineArray>(lines->memCache().getObject("b"));
    ASSERT_TRUE(cachedB);
    ASSERT_EQ(cachedB->lines.size(), 2u);
    EXPECT_EQ(cachedB->lines[1]->lineNumber(), 2);
    statements.clear();
    auto a = da->getDepositById("a");
    ASSERT_TRUE(a);
    ASSERT_EQ(a->lineItems().size(), 1u);
    EXPECT_EQ(a->lineItems()[0]->amount(), base::Decimal::fromString("3"));
    for (const auto& sql : statements) EXPECT_EQ(sql.find("deposit_lineitemtable_v3"), std::string::npos) << sql;
}

TEST_F(DepositDATest, ADepositRewrittenAfterItsLinesWereCachedReadsItsNewLines) {
    write(R"([{"Id":"dep7","Line":[{"Description":"old","Amount":1,"DepositLineDetail":{}}]}])");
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
    EXPECT_NE(da->getLineItemAccessor(), std::static_pointer_cast<ZKPTransactionLineItemDA>(ZKPDepositLineItemDA::accessor()));
    const auto& own = da->lineItemDA();
    EXPECT_TRUE(own->updateLineItem(base::Value(), 1, base::Dictionary()));
    EXPECT_TRUE(own->updateLineItem(json("{}"), 1, base::Dictionary()));
    EXPECT_TRUE(rows("SELECT * FROM deposit_lineitemtable_v3").empty());
}
