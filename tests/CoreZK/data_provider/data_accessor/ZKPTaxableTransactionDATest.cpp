/*
 * Checks how the tax detail of a transaction's JSON becomes a calculated rate, a calculated amount
 * and tax line rows. The first two tests call static functions on plain values. The last one
 * writes a batch through an accessor and reads the trace of SQL statements to show that links go
 * first, then lines, then tax lines.
 */
#include "data_provider/data_accessor/ZKPTaxableTransactionDA.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/TransactionAccessorTestSupport.h"

using accessortest::json;
using txnaccessortest::TestTaxableTxnDA;

namespace {

class TaxableTransactionDATest : public txnaccessortest::TransactionAccessorTest {};

base::Value rate(const base::Dictionary& values) { return values.get(std::string(ZKP_V3_CALCULATED_TAX_RATE)); }
base::Value amount(const base::Dictionary& values) { return values.get(std::string(ZKP_V3_CALCULATED_TAX_AMOUNT)); }

}  // namespace

TEST_F(TaxableTransactionDATest, GlobalTaxCalculationModes) {
    // Matching is exact and minds case: "TaxInclusive" gives 1 but "taxinclusive" gives 0.
    // Missing, empty and unknown texts fall back to 0, the same mode as "TaxExcluded".
    const std::pair<std::optional<std::string>, std::int64_t> cases[] = {
        {"TaxExcluded", 0}, {"TaxInclusive", 1}, {"NotApplicable", 2}, {std::nullopt, 0},
        {"taxinclusive", 0}, {"Other", 0},     {"", 0}};
    for (const auto& [text, mode] : cases)
        EXPECT_EQ(ZKPTaxableTransactionDA::globalTaxCalculationFromString(text), mode) << text.value_or("(none)");
}

TEST_F(TaxableTransactionDATest, CalculatedValuesTakeTheRateOnlyOfACustomTaxTransaction) {
    const auto none = ZKPTaxableTransactionDA::getCalculatedValues(*json(R"({"Id":"1"})").asDictionary());
    // Presence is asserted apart from nullness: without a tax detail both keys must still be
    // there, holding null.
    ASSERT_TRUE(none.contains(std::string(ZKP_V3_CALCULATED_TAX_RATE)));
    ASSERT_TRUE(none.contains(std::string(ZKP_V3_CALCULATED_TAX_AMOUNT)));
    EXPECT_TRUE(rate(none).isNull());
    EXPECT_TRUE(amount(none).isNull());

    // With lines of 8.25 and 3 percent the rate is 8.25, so it is the first line's and not the sum
    // of 11.25. The amount is TotalTax.
    const auto custom = ZKPTaxableTransactionDA::getCalculatedValues(*json(R"({"TxnTaxDetail":{
        "TxnTaxCodeRef":{"value":"CustomSalesTax"},"TotalTax":1.25,
        "TaxLine":[{"TaxLineDetail":{"TaxPercent":8.25}},{"TaxLineDetail":{"TaxPercent":3}}]}})")
                                                                             .asDictionary());
    EXPECT_EQ(rate(custom).decimalValue(), base::Decimal::fromString("8.25"));
    EXPECT_EQ(amount(custom).decimalValue(), base::Decimal::fromString("1.25"));

    // The code is not the custom one, so the line's 8 percent is ignored, while TotalTax still
    // gives the amount.
    const auto coded = ZKPTaxableTransactionDA::getCalculatedValues(*json(R"({"TxnTaxDetail":{
        "TxnTaxCodeRef":{"value":"TAX"},"TotalTax":2,"TaxLine":[{"TaxLineDetail":{"TaxPercent":8}}]}})")
                                                                            .asDictionary());
    EXPECT_TRUE(rate(coded).isNull());
    EXPECT_EQ(amount(coded).decimalValue(), base::Decimal::fromString("2"));

    // A custom code with no tax lines has no rate to take and must answer null.
    const auto noLines = ZKPTaxableTransactionDA::getCalculatedValues(
        *json(R"({"TxnTaxDetail":{"TxnTaxCodeRef":{"value":"CustomSalesTax"}}})").asDictionary());
    EXPECT_TRUE(rate(noLines).isNull());
}

TEST_F(TaxableTransactionDATest, TaxLinesAreWrittenAfterLinksAndLines) {
    auto da = ZKPDataAccessor::accessor<TestTaxableTxnDA>();
    ASSERT_TRUE(da);
    EXPECT_FALSE(da->taxCodeDA());
    // Fetched before the write, so that the write's statements are in it.
    auto& statements = trace();
    ASSERT_EQ(write(*da, R"([{"Id":"1","LinkedTxn":[{"TxnId":"E","TxnType":"Estimate"}],
        "Line":[{"Id":"a","Description":"d"}],"TxnTaxDetail":{"TaxLine":[{"Amount":1},{"Amount":2}]}},
        {"Id":"2","status":"Deleted"}])"),
              2u);
    // Neighbouring statements on one table count once, so a return to an earlier table would add a
    // fourth entry and fail the comparison.
    std::vector<std::string> order;
    for (const auto& sql : statements) {
        for (const char* table : {"transaction_link_table_v3", "test_txn_line_table", "tax_detail_line_table_v3"}) {
            if (sql.find(table) != std::string::npos && (order.empty() || order.back() != table)) order.push_back(table);
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"transaction_link_table_v3", "test_txn_line_table",
                                               "tax_detail_line_table_v3"}));
    EXPECT_EQ(rows("SELECT transactionType, transactionId, lineNumber, taxAmount FROM tax_detail_line_table_v3 "
                   "ORDER BY lineNumber"),
              (std::vector<std::string>{"AccessorTestTxn|1|0|1", "AccessorTestTxn|1|1|2"}));
    EXPECT_TRUE(da->updateContainedEntities({}));
}
