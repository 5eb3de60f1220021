/*
 * Writes bills as JSON through the bill accessor, then checks them from two sides: the raw rows of
 * the bill and line tables, and the objects the accessor reads back. The fixture first stores the
 * accounts, vendor and terms that the bills point to, because a bill's JSON carries just their
 * ids. Its write helper ends by clearing the accessor's bill cache, so a following read has to go
 * to the tables. The cache tests rely on that order: write, read once, change the row or start the
 * trace, then read again.
 */
#include "data_provider/data_accessor/ZKPBillDA.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "base/Format.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPTermsDA.h"
#include "data_provider/data_accessor/ZKPVendorDA.h"
#include "error_handling/ZKPError.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPBill.h"
#include "model/accounting/ZKPBillLineItem.h"
#include "model/accounting/ZKPTerms.h"
#include "model/accounting/ZKPVendor.h"

using accessortest::json;

namespace {

class BillDATest : public accessortest::AccessorTest {
protected:
    // The base set-up comes first, since the accessors used here work on the database it prepares.
    // The parent rows use the ids that kFullBill refers to: "ap" and "e1" for accounts, "v1" for
    // the vendor and "t1" for the terms. Without them the bill would still read, but with null
    // references.
    void SetUp() override {
        AccessorTest::SetUp();
        da = ZKPBillDA::accessor();
        ASSERT_TRUE(da);
        ASSERT_TRUE(ZKPAccountDA::accessor()->updateOneEntity(json(R"({"Id":"ap","Name":"Payables","Active":true})")));
        ASSERT_TRUE(ZKPAccountDA::accessor()->updateOneEntity(json(R"({"Id":"e1","Name":"Travel","Active":true})")));
        ASSERT_TRUE(ZKPVendorDA::accessor()->updateOneEntity(json(R"({"Id":"v1","DisplayName":"Shop","Active":true})")));
        ASSERT_TRUE(ZKPDataAccessor::accessor<ZKPTermsDA>()->updateOneEntity(
            json(R"({"Id":"t1","Name":"Net 30","DueDays":30,"Active":true})")));
    }
    // Writes the bills through the bulk write, then forgets the cached ones.
    void write(const std::string& jsonArray) {
        std::uint64_t count = 0;
        std::shared_ptr<ZKPError> error;
        ASSERT_TRUE(da->updateEntities(accessortest::batch(jsonArray), base::Date(0), &count, nullptr, &error))
            << jsonArray;
        ASSERT_FALSE(error);
        // Without this, a later detail() could return an object cached before the write, and the
        // test would not see what was stored.
        da->clearBillsCache();
    }
    // Folds two outcomes into a null pointer: a failed lookup and a successful one that holds no
    // bill. Tests that must tell them apart call getBillDetail directly.
    std::shared_ptr<ZKPBill> detail(const std::string& id) {
        auto found = da->getBillDetail(id);
        return found ? std::dynamic_pointer_cast<ZKPBill>(*found) : nullptr;
    }
    std::shared_ptr<ZKPBillDA> da;
};

// The one line is booked to account "e1", while the bill's own payables account is "ap". The
// amounts are chosen to have exact short decimals, so 120.50 can be compared as "120.5" after
// storage.
constexpr const char* kFullBill = R"([{"Id":"b1","SyncToken":"3","DocNumber":"INV-7","PrivateNote":"rent",
    "TxnDate":"2026-03-04","DueDate":"2026-04-03","TotalAmt":120.50,"Balance":20.25,"ExchangeRate":1.5,
    "GlobalTaxCalculation":"TaxInclusive","CurrencyRef":{"value":"EUR"},
    "VendorRef":{"value":"v1"},"APAccountRef":{"value":"ap"},"SalesTermRef":{"value":"t1"},
    "MetaData":{"CreateTime":"2026-03-04T10:00:00Z","LastUpdatedTime":"2026-03-05T11:00:00Z"},
    "Line":[{"DetailType":"AccountBasedExpenseLineDetail","Amount":120.50,
             "AccountBasedExpenseLineDetail":{"AccountRef":{"value":"e1"}}}]}])";

}  // namespace

TEST_F(BillDATest, ABillReadsBackWithItsReferencesLinesAndDays) {
    write(kFullBill);
    // The deleted column prints as "-" for a bill that was never deleted, and as 1 once a deletion
    // stub has arrived. The tax text "TaxInclusive" is stored as the number 1, which
    // amountTaxInclusionType() returns below.
    EXPECT_EQ(rows("SELECT id, purchaseNumber, note, vendorRef, apAccountRef, totalAmount, termsRef, deleted, "
                   "balance, globalTaxCalculation, exchangeRate, currencyCode FROM bill_table_v3"),
              (std::vector<std::string>{"b1|INV-7|rent|v1|ap|120.5|t1|-|20.25|1|1.5|EUR"}));
    auto bill = detail("b1");
    ASSERT_TRUE(bill);
    EXPECT_EQ(bill->syncToken(), "3");
    EXPECT_EQ(bill->purchaseNumber(), "INV-7");
    EXPECT_EQ(bill->note(), "rent");
    EXPECT_EQ(bill->txnDate(), parseV3DataServicesTxnDate("2026-03-04"));
    EXPECT_EQ(bill->dueDate(), parseV3DataServicesTxnDate("2026-04-03"));
    EXPECT_EQ(bill->createTime(), parseRFC3339DateTime("2026-03-04T10:00:00Z"));
    EXPECT_EQ(bill->totalAmount(), base::Decimal::fromString("120.5"));
    EXPECT_EQ(bill->balance(), base::Decimal::fromString("20.25"));
    EXPECT_EQ(bill->exchangeRate(), base::Decimal::fromString("1.5"));
    EXPECT_EQ(bill->amountTaxInclusionType(), 1);
    EXPECT_EQ(bill->currency(), "EUR");
    EXPECT_FALSE(bill->isDeleted());
    // The names prove that the references were resolved: the bill's JSON holds just "v1", "ap" and
    // "t1", so "Shop", "Payables" and "Net 30" can come only from the rows written in SetUp.
    ASSERT_TRUE(bill->vendorRef());
    EXPECT_EQ(bill->vendorRef()->name(), "Shop");
    ASSERT_TRUE(bill->accountRef());
    EXPECT_EQ(bill->accountRef()->name(), "Payables");
    ASSERT_TRUE(bill->terms());
    EXPECT_EQ(bill->terms()->name(), "Net 30");
    EXPECT_FALSE(bill->category());
    ASSERT_EQ(bill->lineItems().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZKPBillLineItem>(bill->lineItems().front()));
    // An unknown id yields an empty string in its own place, so the result lines up with the ids
    // passed in.
    EXPECT_EQ(da->getTransactionReferenceNumbersFromTxnIds({"b1", "none"}), (std::vector<std::string>{"INV-7", ""}));
}

// A batch's rows, made on other threads while it writes, are those of each bill written alone: lines
// numbered by their place (a line that is no object counts), item lines with their markup.
TEST_F(BillDATest, ABatchWritesTheRowsThatEachBillWrittenAloneDoes) {
    std::vector<std::string> bills;
    for (int i = 0; i < 60; ++i) {
        std::string lines;
        // Bill i gets i % 4 lines, with even n giving an account line and odd n an item line. Bill
        // 7 has three: an account line of 7, an item line of 7.5 with 5 percent markup, and
        // another account line of 7. Each piece ends in a comma, which the null in the bill's text
        // below completes into a valid array.
        for (int n = 0; n < i % 4; ++n)
            lines += n % 2 ? base::format(R"({"Id":"%@","DetailType":"ItemBasedExpenseLineDetail","Amount":%@.5,)"
                                          R"("ItemBasedExpenseLineDetail":{"ItemRef":{"value":"it%@"},"Qty":2,)"
                                          R"("UnitPrice":1.25,"MarkupInfo":{"Percent":%@}}},)", n + 1, i, n, n * 5)
                           : base::format(R"({"Id":"%@","DetailType":"AccountBasedExpenseLineDetail","Amount":%@,)"
                                          R"("AccountBasedExpenseLineDetail":{"AccountRef":{"value":"e1"}}},)", n + 1, i);
        // The day is 1 + i % 9, so it stays between 1 and 9 and fits after the literal 0. The
        // closing null is the line that is no object; it also makes the array valid for bills with
        // no lines.
        bills.push_back(base::format(
            R"({"Id":"b%@","SyncToken":"%@","TotalAmt":%@.25,"VendorRef":{"value":"v1"},"TxnDate":"2026-03-04",)"
            R"("MetaData":{"LastUpdatedTime":"2026-03-0%@T11:00:00Z"},"Line":[%@null]})",
            i, i % 3, i, 1 + i % 9, lines));
    }
    std::string all = "[";
    // The text starts as "[", so its size is 1 only before the first bill, which is the one that
    // gets no comma.
    for (const auto& one : bills) all += (all.size() > 1 ? "," : "") + one;
    all += "]";
    // Both queries sort by key, so the comparison does not depend on the order in which the rows
    // were inserted.
    const char* headers = "SELECT * FROM bill_table_v3 ORDER BY id";
    const char* lines = "SELECT * FROM bill_lineitemtable_v3 ORDER BY transactionId, lineNumber";
    write(all);
    const auto batchHeaders = rows(headers), batchLines = rows(lines);
    EXPECT_EQ(batchHeaders.size(), bills.size());
    // Each group of four bills has 0 + 1 + 2 + 3 = 6 lines, and 60 bills make 15 groups, hence 90
    // rows. The null entries add none.
    EXPECT_EQ(batchLines.size(), 90u);
    // Both tables are emptied so that the second comparison sees just the rows of the single
    // writes, not those left by the batch.
    ASSERT_TRUE(manager->executeSQLUpdate("DELETE FROM bill_table_v3"));
    ASSERT_TRUE(manager->executeSQLUpdate("DELETE FROM bill_lineitemtable_v3"));
    for (const auto& one : bills) write("[" + one + "]");
    EXPECT_EQ(rows(headers), batchHeaders);
    EXPECT_EQ(rows(lines), batchLines);
}

TEST_F(BillDATest, AllBillsListSoftDeletedOnesAndNoneForAnEmptyTable) {
    // An empty table gives no list at all, not a list of size zero, so callers must test the
    // result before using it.
    EXPECT_FALSE(da->getAllBills());
    write(R"([{"Id":"b1","TotalAmt":1},{"Id":"b2","TotalAmt":2}])");
    ASSERT_TRUE(da->markEntityAsDeleted(json(R"({"Id":"b2"})")));
    da->clearBillsCache();
    const auto bills = da->getAllBills();
    ASSERT_TRUE(bills);
    ASSERT_EQ(bills->size(), 2u);
    EXPECT_EQ((*bills)[0]->internalId(), "b1");
    EXPECT_FALSE((*bills)[0]->isDeleted());
    EXPECT_EQ((*bills)[1]->internalId(), "b2");
    EXPECT_TRUE((*bills)[1]->isDeleted());
}

TEST_F(BillDATest, ACachedBillIsAnsweredWithoutAQueryUntilTheCacheIsCleared) {
    write(kFullBill);
    auto first = detail("b1");
    ASSERT_TRUE(first);
    // Plain SQL goes around the accessor, so its cache cannot learn of the change. The trace
    // starts after this statement and therefore does not record it.
    ASSERT_TRUE(manager->executeSQLUpdate("UPDATE bill_table_v3 SET note='changed' WHERE id='b1'"));
    auto& statements = trace();
    // This compares pointers: a cache hit hands out the same object, not an equal copy.
    EXPECT_EQ(detail("b1"), first);
    EXPECT_EQ(first->note(), "rent");
    // The streamed message is evaluated only when the check fails, which is when the list has a
    // first element to show.
    EXPECT_TRUE(statements.empty()) << statements.front();
    da->clearBillsCache();
    auto again = detail("b1");
    ASSERT_TRUE(again);
    EXPECT_NE(again, first);
    EXPECT_EQ(again->note(), "changed");
    EXPECT_FALSE(statements.empty());
}

TEST_F(BillDATest, MissingVendorAccountOrTermsReadAsNilReferences) {
    write(R"([{"Id":"b1","VendorRef":{"value":"gone"},"APAccountRef":{"value":"gone"},"SalesTermRef":{"value":"gone"}},
              {"Id":"b2"}])");
    // "b1" names parents that have no rows and "b2" names none; both must read as a bill with null
    // references, not as a failure.
    for (const char* id : {"b1", "b2"}) {
        SCOPED_TRACE(id);
        auto bill = detail(id);
        ASSERT_TRUE(bill);
        EXPECT_FALSE(bill->vendorRef());
        EXPECT_FALSE(bill->accountRef());
        EXPECT_FALSE(bill->terms());
    }
}

TEST_F(BillDATest, DetailWithoutIdIsNilAndWithoutRowIsNotFound) {
    // A missing id is a success that holds a null bill, so the outer result is tested before the
    // inner pointer. An unknown id is a failure with an error code.
    const auto none = da->getBillDetail(std::nullopt);
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
    const auto missing = da->getBillDetail(std::string("nope"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error()->code(), kZKPErrorEntityNotFound);
    EXPECT_FALSE(da->getBillDetailById(std::string("nope")));
}

TEST_F(BillDATest, ADeletionStubSoftDeletesTheRowAndDropsItsLines) {
    write(kFullBill);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM bill_lineitemtable_v3"), std::vector<std::string>{"1"});
    write(R"([{"Id":"b1","status":"Deleted"}])");
    EXPECT_EQ(rows("SELECT deleted FROM bill_table_v3 WHERE id='b1'"), std::vector<std::string>{"1"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM bill_lineitemtable_v3"), std::vector<std::string>{"0"});
}

TEST_F(BillDATest, CachedSubObjectsResolveReferencesAndLinesWithoutTheirTables) {
    write(kFullBill);
    da->cacheSubObjects();
    // The trace starts after cacheSubObjects(), whose own reads of these tables would otherwise be
    // recorded. Queries on the bill table remain allowed, as write() has dropped the cached bill.
    auto& statements = trace();
    auto bill = detail("b1");
    ASSERT_TRUE(bill);
    ASSERT_TRUE(bill->vendorRef());
    ASSERT_TRUE(bill->accountRef());
    ASSERT_TRUE(bill->terms());
    ASSERT_EQ(bill->lineItems().size(), 1u);
    for (const auto& statement : statements)
        for (const char* table : {"vendor_table_v3", "account_table_v3", "terms_table_v3", "bill_lineitemtable_v3"})
            EXPECT_EQ(statement.find(table), std::string::npos) << statement;
}
