/*
 * Sends purchases and bills as JSON through their line accessors, then checks the outcome twice,
 * as raw table rows and as line objects read back onto a transaction. The fixture's write and
 * linesOf helpers carry these two directions, so storage and model can fail separately. A read
 * fills the lines of the transaction it is given, found by that transaction's internal id. One
 * test switches on a configuration that changes what is stored for gross amounts, and another
 * expects lines loaded into memory to be served without SQL.
 */
#include "data_provider/data_accessor/ZKPPurchaseLineItemDA.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "CoreZK/support/AccountingTestConfiguration.h"
#include "model/accounting/ZKPBill.h"
#include "model/accounting/ZKPBillLineItem.h"
#include "model/accounting/ZKPPurchase.h"
#include "model/accounting/ZKPPurchaseLineItem.h"

using accessortest::json;

namespace {

// A purchase with a description-only, an account-based and an item-based line.
constexpr std::string_view kThreeLines = R"({"Id":"p1","Credit":true,"Line":[
  {"Id":"1","DetailType":"DescriptionOnly","Description":"note"},
  {"Id":"2","DetailType":"AccountBasedExpenseLineDetail","Amount":12.5,"AccountBasedExpenseLineDetail":{
     "AccountRef":{"value":"a1"},"BillableStatus":"HasBeenBilled","CustomerRef":{"value":"c1"},
     "TaxCodeRef":{"value":"t1"},"ClassRef":{"value":"k1"},"TaxInclusiveAmt":13.75}},
  {"Id":"3","DetailType":"ItemBasedExpenseLineDetail","Amount":20,"ItemBasedExpenseLineDetail":{
     "ItemRef":{"value":"i1"},"Qty":2,"UnitPrice":10,"GrossRate":11,"TaxInclusiveAmt":22,
     "BillableStatus":"Billable"}}]})";

class PurchaseLineItemDATest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        da = ZKPPurchaseLineItemDA::accessor();
        // A fatal failure in SetUp keeps the test body from running, so the tests can dereference
        // da without checking it again.
        ASSERT_TRUE(da);
    }
    void write(ZKPPurchaseLineItemDA& accessor, std::string_view text) {
        const auto entity = json(text);
        // ASSERT_TRUE returns from this helper alone; the calling test carries on, so a failed
        // write may be followed by failures in its later checks.
        ASSERT_TRUE(accessor.addLineItemsForTransaction(*entity.asDictionary()));
    }
    // Casts each line that was read to Line. A line of another class becomes a null entry instead
    // of being dropped, so the size still counts what was read, and a caller asking for a derived
    // type should check the pointer before using it.
    template <class Line = ZKPPurchaseLineItem>
    std::vector<std::shared_ptr<Line>> linesOf(ZKPPurchaseLineItemDA& accessor, std::shared_ptr<ZKPTransaction> txn) {
        // EXPECT rather than ASSERT, because the fatal form returns without a value and does not
        // compile in a function that returns a vector.
        EXPECT_TRUE(accessor.readLineItemsForTransaction(txn));
        std::vector<std::shared_ptr<Line>> out;
        for (const auto& line : txn->lineItems()) out.push_back(std::dynamic_pointer_cast<Line>(line));
        return out;
    }
    static std::shared_ptr<ZKPPurchase> purchase(const std::string& id) {
        auto p = std::make_shared<ZKPPurchase>();
        p->setInternalId(id);
        return p;
    }
    std::shared_ptr<ZKPPurchaseLineItemDA> da;
};

TEST_F(PurchaseLineItemDATest, ThreeKindsOfLineStoreTheirColumnsInLineOrder) {
    write(*da, kThreeLines);
    // Columns: number, type, item, account, description, billable, customer, amount, tax code, qty, price,
    // class, line id, gross rate, gross amount, credit.
    EXPECT_EQ(rows("SELECT lineNumber, lineItemType, itemId, accountId, descriptionText, billableStatus, customerId,"
                   " amount, taxCodeId, quantity, unitPrice, classId, lineId, grossRate, grossAmount, isCredit"
                   " FROM purchase_lineitemtable_v3 ORDER BY lineNumber"),
              (std::vector<std::string>{
                  "1|DescriptionOnly|-|-|note|0|-|-|-|-|-|-|1|-|-|1",
                  "2|AccountBasedExpenseLineDetail|-|a1|-|2|c1|12.5|t1|-|-|k1|2|-|-|1",
                  "3|ItemBasedExpenseLineDetail|i1|-|-|1|-|20|-|2|10|-|3|-|-|1",
              }));
}

TEST_F(PurchaseLineItemDATest, LinesReadBackWithTheirKindsStatusesAndReferences) {
    write(*da, kThreeLines);
    const auto lines = linesOf(*da, purchase("p1"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->purchaseLineItemType(), ZKPPurchaseLineItem::kTypeDescriptionOnly);
    EXPECT_EQ(lines[0]->billableStatus(), 0);
    EXPECT_FALSE(lines[0]->purchaseAccount());
    EXPECT_EQ(lines[1]->purchaseLineItemType(), ZKPPurchaseLineItem::kTypeAccountBased);
    EXPECT_EQ(lines[1]->billableStatus(), ZKPPurchaseLineItem::kHasBeenBilled);
    EXPECT_EQ(lines[1]->amount(), base::Decimal::fromString("12.5"));
    EXPECT_EQ(lines[2]->purchaseLineItemType(), ZKPPurchaseLineItem::kTypeItemBased);
    EXPECT_EQ(lines[2]->quantity(), base::Decimal::fromString("2"));
    EXPECT_EQ(lines[2]->unitPrice(), base::Decimal::fromString("10"));
    // Line numbers start at 1, so the line at index i must carry i + 1.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]->lineNumber(), static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(lines[i]->txnId(), "p1");
        EXPECT_FALSE(lines[i]->grossAmount()) << "no informant, no gross values";
    }
}

TEST_F(PurchaseLineItemDATest, TheOnlineInformantWritesAndReadsTheGrossAmountOnly) {
    // Set up before the write, since the choice is already made when the row is stored: the same
    // JSON leaves the gross amount empty without it. The named local also lasts through the read
    // below.
    accountingtest::TestPlatformConfiguration configuration{base::Dictionary{{"enablingInformant", "ZKWEnablingInformant"}}};
    write(*da, kThreeLines);
    EXPECT_EQ(rows("SELECT grossRate, grossAmount FROM purchase_lineitemtable_v3 ORDER BY lineNumber"),
              (std::vector<std::string>{"-|-", "-|13.75", "-|22"}));
    const auto lines = linesOf(*da, purchase("p1"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2]->grossAmount(), base::Decimal::fromString("22"));
}

TEST_F(PurchaseLineItemDATest, CachedLinesAnswerWithoutAQuery) {
    write(*da, kThreeLines);
    // A second purchase in the cache shows that lines are kept apart by transaction.
    write(*da, R"({"Id":"p2","Line":[{"Id":"9","DetailType":"DescriptionOnly"}]})");
    // Loading comes before trace(), because the check below expects an empty list and nothing run
    // by the load may appear in it.
    da->readEntitiesIntoMemCache();
    auto& statements = trace();
    const auto first = linesOf(*da, purchase("p1"));
    const auto again = linesOf(*da, purchase("p1"));
    // The message is built only when the check fails, which means the list has an entry, so
    // front() is never called on an empty one.
    EXPECT_TRUE(statements.empty()) << statements.front();
    ASSERT_EQ(first.size(), 3u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        // This compares pointers, not values: both reads hand out the same line objects, so a
        // change made through one transaction shows in the other.
        EXPECT_EQ(first[i], again[i]);
        EXPECT_EQ(first[i]->lineNumber(), static_cast<std::int64_t>(i + 1));
    }
    EXPECT_EQ(linesOf(*da, purchase("p2")).size(), 1u);
    // An unknown id is not a failure. linesOf expects the read to return true, and the list is
    // simply empty.
    EXPECT_TRUE(linesOf(*da, purchase("none")).empty());
}

// write expects success for all three payloads, so a missing Line counts as no lines, and a null
// element is skipped without making a row.
TEST_F(PurchaseLineItemDATest, EmptyOrMissingLinesWriteNothing) {
    write(*da, R"({"Id":"p1","Line":[]})");
    write(*da, R"({"Id":"p2"})");
    write(*da, R"({"Id":"p3","Line":[null]})");
    EXPECT_TRUE(rows("SELECT * FROM purchase_lineitemtable_v3").empty());
}

TEST_F(PurchaseLineItemDATest, BillLinesKeepTheirMarkup) {
    auto bills = ZKPBillLineItemDA::accessor();
    ASSERT_TRUE(bills);
    write(*bills, R"({"Id":"b1","Line":[{"Id":"1","DetailType":"AccountBasedExpenseLineDetail","Amount":5,
        "AccountBasedExpenseLineDetail":{"AccountRef":{"value":"a1"},"MarkupInfo":{"Percent":10}}},
        {"Id":"2","DetailType":"DescriptionOnly"}]})");
    EXPECT_EQ(rows("SELECT lineNumber, markup FROM bill_lineitemtable_v3 ORDER BY lineNumber"),
              (std::vector<std::string>{"1|10", "2|-"}));
    auto bill = std::make_shared<ZKPBill>();
    bill->setInternalId(std::string("b1"));
    const auto lines = linesOf<ZKPBillLineItem>(*bills, bill);
    ASSERT_EQ(lines.size(), 2u);
    // Guards the cast in linesOf: a null here would mean the accessor built lines of a class other
    // than ZKPBillLineItem.
    ASSERT_TRUE(lines[0]);
    EXPECT_EQ(lines[0]->markup(), base::Decimal::fromString("10"));
    // Bill lines go to their own table; none may end up among the purchase lines.
    EXPECT_TRUE(rows("SELECT * FROM purchase_lineitemtable_v3").empty());
}

}  // namespace
