/*
 * Follows transaction lines from JSON into the line item tables and back into model objects. The
 * write helper passes a parsed entity to an accessor, and the tests then look at the raw rows with
 * SQL or read them back through an invoice that carries just an id. The same mixed line list
 * serves most tests, so its positions and values recur in the expectations. Gross values depend on
 * the informant configured when an accessor is made, which is why that test discards the accessors
 * between its cases.
 */
#include "data_provider/data_accessor/ZKPSalesTransactionLineItemDA.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "CoreZK/support/AccountingTestConfiguration.h"
#include "data_provider/data_accessor/ZKPItemDA.h"
#include "data_provider/data_accessor/ZKPSalesTaxCodeDataAccessor.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTransactionLineItem.h"

using accessortest::json;

namespace {

// Subtotal, item, discount and description-only lines: only the item and description lines are stored,
// numbered by their places.
constexpr std::string_view kMixed = R"({"Id":"i1","Line":[
  {"DetailType":"SubTotalLineDetail","Amount":30,"SubTotalLineDetail":{}},
  {"Id":"1","DetailType":"SalesItemLineDetail","Amount":30,"Description":"Bolts","SalesItemLineDetail":{
     "ItemRef":{"value":"it1"},"Qty":3,"UnitPrice":10,"TaxCodeRef":{"value":"TAX"},"ClassRef":{"value":"k1"},
     "ServiceDate":"2024-02-29","GrossRate":11,"TaxInclusiveAmt":33}},
  {"DetailType":"DiscountLineDetail","Amount":5,"DiscountLineDetail":{"PercentBased":false}},
  {"Id":"2","DetailType":"DescriptionOnly","Description":"Thanks","DescriptionLineDetail":{
     "TaxCodeRef":{"value":"NON"},"ServiceDate":"2024-03-01"}}]})";

// The column order fixes the order of the fields in the expected row strings. The service date is
// left out here and queried separately as a date.
constexpr std::string_view kColumns =
    "SELECT transactionId, lineId, lineNumber, itemId, discountId, descriptionText, quantity, unitPrice, amount,"
    " salesTaxCodeId, classId, grossRate, grossAmount FROM invoice_lineitemtable_v3 ORDER BY lineNumber";

// Supplies the round trip: write stores the lines of one entity, and linesOf reads the lines of
// one transaction id.
class SalesTransactionLineItemDATest : public accessortest::AccessorTest {
protected:
    // Requires a yes from the accessor, which it also gives when an entity has no line worth
    // storing.
    void write(ZKPSalesTransactionLineItemDA& accessor, std::string_view text) {
        const auto entity = json(text);
        ASSERT_TRUE(accessor.addLineItemsForTransaction(*entity.asDictionary()));
    }
    std::vector<std::shared_ptr<ZKPTransactionLineItem>> linesOf(ZKPSalesTransactionLineItemDA& accessor,
                                                                 const std::string& id) {
        // The invoice is a bare holder with just its id set, so whatever lines it has afterwards
        // came from the table.
        auto invoice = std::make_shared<ZKPInvoice>();
        invoice->setInternalId(id);
        EXPECT_TRUE(accessor.readLineItemsForTransaction(invoice));
        std::vector<std::shared_ptr<ZKPTransactionLineItem>> out;
        // A line of another type would become a null entry and not be dropped, so the sizes
        // checked by the tests count every line.
        for (const auto& line : invoice->lineItems()) out.push_back(std::dynamic_pointer_cast<ZKPTransactionLineItem>(line));
        return out;
    }
    // The parse result is dereferenced unchecked, so the text must be a valid date.
    static base::Date day(const char* text) { return *parseV3DataServicesTxnDate(text); }
};

// Places are counted from 1 over the full list, including lines that are not stored: subtotal 1,
// item 2, discount 3, description 4. The two rows therefore carry the numbers 2 and 4, not 1 and
// 2.
TEST_F(SalesTransactionLineItemDATest, OnlyItemAndDescriptionLinesBecomeRowsNumberedByTheirPlace) {
    auto da = ZKPInvoiceLineItemDA::accessor();
    write(*da, kMixed);
    // The description-only line keeps its own tax code and service date; item, quantity, price and class are
    // NULL. Without an informant the gross values are NULL.
    EXPECT_EQ(rows(kColumns), (std::vector<std::string>{"i1|1|2|it1|-|Bolts|3|10|30|TAX|k1|-|-",
                                                        "i1|2|4|-|-|Thanks|-|-|-|NON|-|-|-"}));
    // Both stored lines have a date, one taken from the sales item detail and one from the
    // description detail.
    EXPECT_EQ(manager->queryForDatesUsingSQL("SELECT serviceDate FROM invoice_lineitemtable_v3 ORDER BY lineNumber"),
              (std::vector<base::Date>{day("2024-02-29"), day("2024-03-01")}));
}

// The four accessors share one column list and differ in the table name. A new column needs a
// change in the expected text at both its name and its placeholder, which number 14 each.
TEST_F(SalesTransactionLineItemDATest, EveryTableSubclassNamesItsTableAndKeepsTheColumns) {
    struct Case {
        std::shared_ptr<ZKPSalesTransactionLineItemDA> da;
        const char* table;
    } cases[] = {{ZKPInvoiceLineItemDA::accessor(), "invoice_lineitemtable_v3"},
                 {ZKPEstimateLineItemDA::accessor(), "estimate_lineitemtable_v3"},
                 {ZKPRefundReceiptLineItemDA::accessor(), "refundreceipt_lineitemtable_v3"},
                 {ZKPSalesReceiptLineItemDA::accessor(), "salesreceipt_lineitemtable_v3"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(c.da) << c.table;
        EXPECT_EQ(c.da->queryMetaData().tableName, c.table);
        // With INSERT OR REPLACE, SQLite removes a row that collides on a unique key before it
        // inserts the new one, so a repeated write of such a row does not fail.
        EXPECT_EQ(c.da->getUpdateSQL(),
                  std::string("INSERT OR REPLACE INTO ") + c.table +
                      " (transactionId,lineId,lineNumber,serviceDate,itemId,discountId,descriptionText,quantity,"
                      "unitPrice,amount,salesTaxCodeId,classId,grossRate,grossAmount) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    }
}

TEST_F(SalesTransactionLineItemDATest, TheInformantDecidesTheGrossValuesOnceAtConstruction) {
    struct Case {
        const char* informant;
        const char* stored;
        bool grossAmountRead;
    } cases[] = {{"ZKWEnablingInformant", "-|33", true},  // online edition: gross amount, no gross rate
                 {"ZKPEnablingInformant", "-|-", false}};  // base edition: neither
    for (const auto& c : cases) {
        // Without this the second case could be handed the accessor made in the first, which still
        // holds the earlier informant. The rows are deleted as well, so that each case sees only
        // what it wrote.
        ZKPDataAccessor::cleanUpAccessors();
        ASSERT_TRUE(manager->executeSQLUpdate("DELETE FROM invoice_lineitemtable_v3"));
        std::shared_ptr<ZKPInvoiceLineItemDA> da;
        {
            // Lives only until the closing brace, so the accessor must be created inside this
            // block to pick up the informant.
            accountingtest::TestPlatformConfiguration configuration{base::Dictionary{{"enablingInformant", c.informant}}};
            da = ZKPInvoiceLineItemDA::accessor();
        }
        // The configuration is gone again; the accessor keeps the informant it was made with.
        write(*da, kMixed);
        EXPECT_EQ(rows("SELECT grossRate, grossAmount FROM invoice_lineitemtable_v3 WHERE lineNumber=2"),
                  (std::vector<std::string>{c.stored}))
            << c.informant;
        // Both columns are filled by hand so that reading is tested apart from writing. The write
        // left grossRate NULL in both cases, and an absent rate after reading would prove nothing
        // unless the row really held one.
        ASSERT_TRUE(manager->executeSQLUpdate("UPDATE invoice_lineitemtable_v3 SET grossRate=11, grossAmount=33"));
        const auto lines = linesOf(*da, "i1");
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_FALSE(lines[0]->rawGrossRate()) << c.informant;
        // The row holds 33 in both cases, so whether the amount appears depends on the accessor's
        // informant and not on the data.
        EXPECT_EQ(lines[0]->rawGrossAmount().has_value(), c.grossAmountRead) << c.informant;
    }
}

TEST_F(SalesTransactionLineItemDATest, RowsReadBackWithDefaultsAndTheirReferences) {
    // The item and the tax code are cached first so that the references it1 and TAX can be
    // resolved. Class k1 and code NON are left uncached on purpose, to show what an unresolved
    // reference gives.
    ASSERT_TRUE(ZKPItemDA::accessor()->updateOneEntity(json(R"({"Id":"it1","Name":"Bolt","Type":"Service","Active":true})")));
    ASSERT_TRUE(ZKPSalesTaxCodeDataAccessor::accessor()->updateOneEntity(
        json(R"({"Id":"TAX","Name":"Tax","Active":true,"Taxable":true})")));
    auto da = ZKPInvoiceLineItemDA::accessor();
    write(*da, kMixed);
    // This line has no quantity and no unit price, and its item is not cached, so it exercises the
    // defaults: quantity 1 and unit price 12.5, equal to the amount.
    write(*da, R"({"Id":"i2","Line":[{"Id":"7","DetailType":"SalesItemLineDetail","Amount":12.5,
        "SalesItemLineDetail":{"ItemRef":{"value":"gone"}}}]})");
    const auto lines = linesOf(*da, "i1");
    ASSERT_EQ(lines.size(), 2u);
    // The number read back is the stored place in the JSON list, not the index in the result:
    // index 0 has number 2 and index 1 has number 4.
    EXPECT_EQ(lines[0]->lineNumber(), 2);
    EXPECT_EQ(lines[0]->internalId(), "1");
    EXPECT_EQ(lines[0]->txnId(), "i1");
    EXPECT_EQ(lines[0]->serviceDate(), day("2024-02-29"));
    ASSERT_TRUE(lines[0]->ZKPTransactionLineItemBase::item());
    EXPECT_EQ(lines[0]->ZKPTransactionLineItemBase::item()->name(), "Bolt");
    EXPECT_EQ(lines[0]->ZKPTransactionLineItemBase::quantity(), base::Decimal::fromString("3"));
    EXPECT_EQ(lines[0]->rawUnitPrice(), base::Decimal::fromString("10"));
    EXPECT_FALSE(lines[0]->category()) << "no cached class k1";
    ASSERT_TRUE(lines[0]->rawSalesTaxCode());
    EXPECT_EQ(lines[0]->rawSalesTaxCode()->name(), "Tax");
    EXPECT_TRUE(lines[0]->ZKPTransactionLineItemBase::isTaxable());
    EXPECT_FALSE(lines[1]->rawSalesTaxCode()) << "no cached code NON";
    // The row does name a tax code, but as it cannot be resolved the line counts as not taxable.
    EXPECT_FALSE(lines[1]->ZKPTransactionLineItemBase::isTaxable());
    EXPECT_EQ(lines[1]->lineNumber(), 4);
    EXPECT_EQ(lines[1]->descriptionText(), "Thanks");
    // NULL quantity reads as 1, NULL unit price as the amount; a missing item is none.
    const auto other = linesOf(*da, "i2");
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0]->ZKPTransactionLineItemBase::quantity(), base::Decimal::fromString("1"));
    EXPECT_EQ(other[0]->rawUnitPrice(), base::Decimal::fromString("12.5"));
    EXPECT_FALSE(other[0]->ZKPTransactionLineItemBase::item());
    // A transaction without rows is a successful read with an empty list, since linesOf also
    // expects the accessor to answer yes.
    EXPECT_TRUE(linesOf(*da, "none").empty());
}

TEST_F(SalesTransactionLineItemDATest, EmptyMissingOrNullLinesWriteNothing) {
    auto da = ZKPInvoiceLineItemDA::accessor();
    // The four inputs are an empty list, no list, a list whose entries are not objects, and a list
    // with only a subtotal line. Each must be accepted by write, so having nothing to store is not
    // a failure.
    for (const char* text : {R"({"Id":"a","Line":[]})", R"({"Id":"b"})", R"({"Id":"c","Line":[null,7]})",
                             R"({"Id":"d","Line":[{"DetailType":"SubTotalLineDetail","Amount":1}]})"})
        write(*da, text);
    EXPECT_TRUE(rows("SELECT * FROM invoice_lineitemtable_v3").empty());
}

}  // namespace
