/*
 * Checks how deposit lines are stored and read back, driving them through the deposit accessor:
 * JSON batches go in with the fixture's write(), and the tests then look at raw table rows, at
 * deposits read through da, at captured log text or at traced SQL. The line accessor is addressed
 * directly only to fill its memory cache; there the write comes before the trace, so that the
 * traced statements belong to the cache fill alone.
 */
#include "data_provider/data_accessor/ZKPDepositLineItemDA.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/DepositAccessorTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "model/accounting/ZKPDeposit.h"
#include "model/accounting/ZKPDepositLineItem.h"

using deposittest::json;

namespace {
// The line accessor's tests share the deposit accessor's fixture: lines are written through its batch.
class DepositLineItemDATest : public deposittest::DepositDATest {};
}  // namespace

TEST_F(DepositLineItemDATest, LinesWithoutLinkedTxnLeaveNoLinkRowsEvenWhenTheDepositHasOne) {
    write(R"([{"Id":"dep2","LinkedTxn":[{"TxnId":"own","TxnType":"Payment"}],
               "Line":[{"Amount":5,"DepositLineDetail":{"AccountRef":{"value":"sales"}}}]}])");
    EXPECT_EQ(lineRows("dep2"), std::vector<std::string>{"1|-|-|-"});
    // The link was sent on the deposit and not on its line, and such a link is expected neither in
    // the table nor on the deposit read back.
    EXPECT_TRUE(linkRows("dep2").empty());
    auto d = da->getDepositById("dep2");
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->linkedTransactions().empty());
}

TEST_F(DepositLineItemDATest, TheReceivedFromTypeIsStoredInItsOwnSpellingOrAsSent) {
    // The three known types match without regard to case; an unknown type or a near miss such as
    // customers is stored unchanged.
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

TEST_F(DepositLineItemDATest, ALineFromAnEmployeeReadsWithoutAContact) {
    write(R"([{"Id":"dep4","Line":[{"Amount":1,"DepositLineDetail":{"Entity":{"value":"e1","type":"employee"}}}]}])");
    // Capturing starts after the write, so the text checked below comes from the read.
    zktest::LogCapture log;
    auto d = da->getDepositById("dep4");
    ASSERT_TRUE(d);
    ASSERT_EQ(d->lineItems().size(), 1u);
    auto line = std::dynamic_pointer_cast<ZKPDepositLineItem>(d->lineItems()[0]);
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->receivedFromContact());
    EXPECT_EQ(line->receivedFromType(), "Employee");
    EXPECT_NE(log.text().find("Unsupported nameTypeFMDName Employee"), std::string::npos) << log.text();
}

TEST_F(DepositLineItemDATest, TheLineCacheIsFilledByOneOrderedQuery) {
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
    // Line numbers start at 1, so the second line of deposit b has number 2.
    EXPECT_EQ(cachedB->lines[1]->lineNumber(), 2);
    // Emptied so that the loop below sees just the statements of the deposit read; none may name
    // the line table, as the line of deposit a comes from the cache.
    statements.clear();
    auto a = da->getDepositById("a");
    ASSERT_TRUE(a);
    ASSERT_EQ(a->lineItems().size(), 1u);
    EXPECT_EQ(a->lineItems()[0]->amount(), base::Decimal::fromString("3"));
    for (const auto& sql : statements) EXPECT_EQ(sql.find("deposit_lineitemtable_v3"), std::string::npos) << sql;
}
