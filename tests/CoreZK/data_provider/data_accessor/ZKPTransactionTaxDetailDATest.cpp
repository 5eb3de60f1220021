/*
 * Checks how the tax lines of a transaction's JSON are stored in tax_detail_line_table_v3 and read
 * back as tax item summaries. Rows belong to a transaction type and id and are numbered from 0.
 * Reading joins a row to its tax through the rate id, so the rates in salestax_table_v3 decide
 * which summaries have a tax item. Reading into a transaction object then keys the summaries by
 * that tax. Custom tax takes a path of its own, where a made-up rate id stands in for a stored
 * rate.
 */
#include "data_provider/data_accessor/ZKPTransactionTaxDetailDA.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/TransactionAccessorTestSupport.h"
#include "CoreZK/support/AccountingTestConfiguration.h"
#include "base/ClassBuilder.h"
#include "model/accounting/ZKPSalesTransaction.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTaxableTransaction.h"
#include "model/accounting/ZKPTaxItemSummary.h"

using accessortest::batch;
using accessortest::json;

namespace {

class TransactionTaxDetailDATest : public txnaccessortest::TransactionAccessorTest {
protected:
    void SetUp() override {
        TransactionAccessorTest::SetUp();
        da = ZKPTransactionTaxDetailDA::accessor();
        ASSERT_TRUE(da);
    }
    // Columns come out as type, id, line number, net amount, rate id, percent based, percent,
    // amount and delta, with "-" for a null. The first row of kInvoice is
    // "Invoice|9|0|10|7|1|15|1.5|-" while deltas are off.
    std::vector<std::string> lines() {
        return rows("SELECT transactionType, transactionId, lineNumber, netTaxableAmount, taxRateId, percentBased, "
                    "taxPercent, taxAmount, taxDelta FROM tax_detail_line_table_v3 "
                    "ORDER BY transactionType, transactionId, lineNumber");
    }
    std::shared_ptr<ZKPTransactionTaxDetailDA> da;
};

// Three lines with different gaps: rate 7 has a delta, rate 3 has none, and rate 5 is not percent
// based and has no percent. The amounts are 15 percent of 10 and 10 percent of 20, so 1.5 + 2 + 0
// gives the total of 3.5.
constexpr std::string_view kInvoice = R"({"Id":"9","TxnTaxDetail":{"TotalTax":3.5,"TaxLine":[
    {"Amount":1.5,"TaxLineDetail":{"TaxRateRef":{"value":"7"},"PercentBased":true,"TaxPercent":15,
     "NetAmountTaxable":10,"TaxDelta":0.01}},
    {"Amount":2,"TaxLineDetail":{"TaxRateRef":{"value":"3"},"PercentBased":true,"TaxPercent":10,"NetAmountTaxable":20}},
    {"Amount":0,"TaxLineDetail":{"TaxRateRef":{"value":"5"},"PercentBased":false,"NetAmountTaxable":0}}]}})";

// A taxable kind of the tests' own.
class TaxableTxn : public ZKPTaxableTransaction {
public:
    static const base::Class& runtimeClass;
};
const base::Class& TaxableTxn::runtimeClass =
    base::ClassBuilder<TaxableTxn, ZKPTaxableTransaction>("ZKPAccessorTestTaxableTxn");

}  // namespace

TEST_F(TransactionTaxDetailDATest, TaxLinesAreNumberedFromZeroAndReadBackInThatOrder) {
    // Rate 5 gets no row on purpose, so that the third line has a rate id that leads nowhere.
    ASSERT_TRUE(manager->executeSQLUpdate(
        "INSERT INTO salestax_table_v3 (id, name, taxRate, active) VALUES ('7', 'High', 15, 1), ('3', 'Low', 10, 1)"));
    ASSERT_TRUE(da->updateTaxDetailsForTransactions(batch("[" + std::string(kInvoice) + "]"), "Invoice"));
    // The delta switch is off: no delta is stored.
    EXPECT_EQ(lines(), (std::vector<std::string>{"Invoice|9|0|10|7|1|15|1.5|-", "Invoice|9|1|20|3|1|10|2|-",
                                                 "Invoice|9|2|0|5|0|-|0|-"}));
    const auto summaries = da->readTaxItemSummaries("9", "Invoice");
    // The line with the unknown rate still yields a summary with an empty tax item. It is not
    // dropped at this level.
    ASSERT_EQ(summaries.size(), 3u);
    ASSERT_TRUE(summaries[0]->taxItem());
    EXPECT_EQ(summaries[0]->taxItem()->internalId(), "7");
    EXPECT_EQ(summaries[0]->taxItem()->name(), "High");  // the cached rate
    EXPECT_EQ(summaries[0]->taxAmount(), base::Decimal::fromString("1.5"));
    EXPECT_EQ(summaries[0]->taxPercent(), base::Decimal::fromString("15"));
    EXPECT_EQ(summaries[0]->displayedTaxableNetSubtotal(), base::Decimal::fromString("10"));
    EXPECT_FALSE(summaries[0]->taxDelta());
    ASSERT_TRUE(summaries[1]->taxItem());
    EXPECT_EQ(summaries[1]->taxItem()->name(), "Low");
    EXPECT_FALSE(summaries[2]->taxItem());  // rate 5 is not cached
    // The id matches but the type does not, so nothing is read.
    EXPECT_TRUE(da->readTaxItemSummaries("9", "Bill").empty());
}

TEST_F(TransactionTaxDetailDATest, TheDeltaIsStoredAndReadOnlyWhileTheSwitchIsOn) {
    auto configuration = accountingtest::TestEnablingInformant::install();
    accountingtest::TestEnablingInformant::sharedInstance()->taxDelta = true;
    ASSERT_TRUE(da->updateTaxDetailsForTransactions(batch("[" + std::string(kInvoice) + "]"), "Invoice"));
    EXPECT_EQ(rows("SELECT taxDelta FROM tax_detail_line_table_v3 ORDER BY lineNumber"),
              (std::vector<std::string>{"0.01", "-", "-"}));
    auto summaries = da->readTaxItemSummaries("9", "Invoice");
    ASSERT_EQ(summaries.size(), 3u);
    EXPECT_EQ(summaries[0]->taxDelta(), base::Decimal::fromString("0.01"));
    // The row still holds 0.01. An empty delta after this shows that reading asks for the switch
    // as well, and not just writing.
    accountingtest::TestEnablingInformant::sharedInstance()->taxDelta = false;
    summaries = da->readTaxItemSummaries("9", "Invoice");
    ASSERT_EQ(summaries.size(), 3u);
    EXPECT_FALSE(summaries[0]->taxDelta());
}

TEST_F(TransactionTaxDetailDATest, ADeletionStubLosesItsTaxLinesAndARewriteReplacesThem) {
    // Three lines for 9 and one for 8 make the four rows counted below.
    ASSERT_TRUE(da->updateTaxDetailsForTransactions(
        batch("[" + std::string(kInvoice) + R"(,{"Id":"8","TxnTaxDetail":{"TaxLine":[{"Amount":4}]}}])"), "Invoice"));
    ASSERT_TRUE(da->updateTaxDetailsForTransactions(batch(R"([{"Id":"9","status":"Deleted"}])"), "Bill"));
    EXPECT_EQ(lines().size(), 4u);  // another type's stub touches nothing
    // Now the stub has the right type, so the three lines of 9 go. The single line of 8 is
    // replaced by two, numbered from 0 again, with no leftover of amount 4.
    ASSERT_TRUE(da->updateTaxDetailsForTransactions(
        batch(R"([{"Id":"9","status":"Deleted"},{"Id":"8","TxnTaxDetail":{"TaxLine":[{"Amount":5},{"Amount":6}]}}])"),
        "Invoice"));
    EXPECT_EQ(lines(), (std::vector<std::string>{"Invoice|8|0|-|-|-|-|5|-", "Invoice|8|1|-|-|-|-|6|-"}));
}

TEST_F(TransactionTaxDetailDATest, ALineWithoutARateOfACustomTaxTransactionGetsTheCustomRateId) {
    struct Case {
        const char* transaction;
        const char* line;
        base::Value rateId;
    };
    // The custom rate id fills in just when both conditions hold: the transaction has the custom
    // code and the line names no rate. A line with rate 4 keeps it, and a line without a rate
    // under code TAX, or under no code, stays null.
    const Case cases[] = {
        {R"({"TxnTaxDetail":{"TxnTaxCodeRef":{"value":"CustomSalesTax"}}})", R"({"Amount":1})",
         base::Value("CustomSalesTax")},
        {R"({"TxnTaxDetail":{"TxnTaxCodeRef":{"value":"CustomSalesTax"}}})",
         R"({"TaxLineDetail":{"TaxRateRef":{"value":"4"}}})", base::Value("4")},
        {R"({"TxnTaxDetail":{"TxnTaxCodeRef":{"value":"TAX"}}})", R"({"Amount":1})", base::Value()},
        {R"({})", R"({"TaxLineDetail":{}})", base::Value()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZKPTransactionTaxDetailDA::getTaxRateIdForTransaction(*json(c.transaction).asDictionary(),
                                                                        *json(c.line).asDictionary()),
                  c.rateId)
            << c.transaction << " " << c.line;
    }
    // The same rule seen through the write: the line names no rate, yet its row holds
    // CustomSalesTax as the rate id, beside 8 percent of 10 as 0.8.
    ASSERT_TRUE(da->updateTaxDetailsForTransactions(
        batch(R"([{"Id":"5","TxnTaxDetail":{"TxnTaxCodeRef":{"value":"CustomSalesTax"},"TotalTax":0.8,
                  "TaxLine":[{"Amount":0.8,"TaxLineDetail":{"PercentBased":true,"TaxPercent":8,
                                                            "NetAmountTaxable":10}}]}}])"),
        "Invoice"));
    EXPECT_EQ(lines(), (std::vector<std::string>{"Invoice|5|0|10|CustomSalesTax|1|8|0.8|-"}));
}

TEST_F(TransactionTaxDetailDATest, SummariesAreKeyedByTheirCachedRateAndNoRowsKeepThoseHeld) {
    ASSERT_TRUE(manager->executeSQLUpdate(
        "INSERT INTO salestax_table_v3 (id, name, taxRate, active) VALUES ('7', 'High', 15, 1), ('3', 'Low', 10, 1)"));
    auto txn = std::make_shared<TaxableTxn>();
    // The rows are stored under the object's own type because that is the type reading will ask
    // for.
    const std::string type = txn->v3EntityType();
    std::string entity(kInvoice);
    ASSERT_TRUE(da->updateTaxDetailsForTransactions(batch("[" + entity + "]"), type));
    txn->setInternalId("9");
    EXPECT_TRUE(da->readTaxDetailsForTransaction(txn));
    // The loading state must be off again once the read is over.
    EXPECT_FALSE(txn->isLoading());
    // The map needs a tax to key by, so the line with rate 5 has no entry here, although
    // readTaxItemSummaries lists it with an empty tax item.
    ASSERT_EQ(txn->taxItemSummaries().size(), 2u);  // rate 5 is not cached
    EXPECT_EQ(txn->taxItemSummaries().at("7")->taxAmount(), base::Decimal::fromString("1.5"));
    EXPECT_EQ(txn->taxItemSummaries().at("3")->taxItem()->name(), "Low");

    auto held = std::make_shared<TaxableTxn>();
    held->setInternalId("none");
    auto summary = std::make_shared<ZKPTaxItemSummary>();
    // An entry that does not come from the table. With no rows found, the read succeeds and must
    // leave this map as it is, so clearing it before the query would break the test.
    held->setTaxItemSummaries({{"x", summary}});
    EXPECT_TRUE(da->readTaxDetailsForTransaction(held));
    ASSERT_EQ(held->taxItemSummaries().size(), 1u);
    EXPECT_EQ(held->taxItemSummaries().at("x"), summary);
}

TEST_F(TransactionTaxDetailDATest, ACustomTaxInvoiceReadsOneSummaryUnderTheCustomTaxWithItsRate) {
    // Builds an invoice with the custom tax code, with or without a rate of its own. The optional
    // rate is the one difference between the two cases below.
    auto make = [](std::optional<base::Decimal> rate) {
        auto txn = std::make_shared<ZKPSalesTransaction>();
        txn->setInternalId("5");
        auto code = std::make_shared<ZKPSalesTaxCode>();
        code->setInternalId(std::string(ZKP_V3_PSUEDO_CUSTOM_SALES_TAX_CODE_ID));
        code->setName("Custom");
        txn->setSalesTaxCode(code);
        txn->setTaxRate(std::move(rate));
        return txn;
    };
    // A throwaway object, made just to learn the type under which the rows must be stored.
    const std::string type = make(std::nullopt)->v3EntityType();
    ASSERT_TRUE(da->updateTaxDetailsForTransactions(
        batch(R"([{"Id":"5","TxnTaxDetail":{"TxnTaxCodeRef":{"value":"CustomSalesTax"},"TotalTax":0.8,
                  "TaxLine":[{"Amount":0.8,"TaxLineDetail":{"PercentBased":true,"TaxPercent":8,
                                                            "NetAmountTaxable":10}}]}}])"),
        type));

    auto rated = make(base::Decimal::fromString("8"));
    // Kept so that the code can be compared by pointer after the read.
    const auto original = rated->salesTaxCode();
    EXPECT_TRUE(da->readTaxDetailsForTransaction(rated));
    ASSERT_EQ(rated->taxItemSummaries().size(), 1u);
    // No row was put into salestax_table_v3, so this tax item is not a cached rate. It is made for
    // the custom tax and takes its 8 percent from the transaction.
    const auto& summary = rated->taxItemSummaries().at("CustomSalesTax");
    ASSERT_TRUE(summary->taxItem());
    EXPECT_EQ(summary->taxItem()->taxRate(), base::Decimal::fromString("8"));
    EXPECT_EQ(summary->taxAmount(), base::Decimal::fromString("0.8"));
    // The transaction brings its own rate, so there is nothing to work back from the amounts.
    EXPECT_FALSE(rated->backCalculateTaxRate());
    ASSERT_TRUE(rated->salesTaxCode());
    EXPECT_NE(rated->salesTaxCode(), original);  // a copy
    // The copy keeps the name and gains one usage, while whoever still holds the original code
    // keeps their own object.
    EXPECT_EQ(rated->salesTaxCode()->name(), "Custom");
    ASSERT_TRUE(rated->salesTaxCode()->salesTaxUsages());
    ASSERT_EQ(rated->salesTaxCode()->salesTaxUsages()->size(), 1u);
    const auto& usage = rated->salesTaxCode()->salesTaxUsages()->front();
    EXPECT_EQ(usage->applicability(), 0);
    // Compared by pointer: the usage and the summary share one tax object, so a change to it is
    // seen through both.
    EXPECT_EQ(usage->salesTax(), summary->taxItem());

    // The stored line still says 8 percent, yet the tax ends up without a rate. This shows that
    // the rate comes from the transaction and not from the row, and that its absence is what turns
    // back calculation on.
    auto unrated = make(std::nullopt);
    EXPECT_TRUE(da->readTaxDetailsForTransaction(unrated));
    EXPECT_TRUE(unrated->backCalculateTaxRate());
    ASSERT_EQ(unrated->taxItemSummaries().size(), 1u);
    ASSERT_TRUE(unrated->taxItemSummaries().at("CustomSalesTax")->taxItem());
    EXPECT_FALSE(unrated->taxItemSummaries().at("CustomSalesTax")->taxItem()->taxRate());
}
