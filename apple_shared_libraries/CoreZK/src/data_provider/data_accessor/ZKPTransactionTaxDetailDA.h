#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data_provider/data_accessor/ZKPDataAccessor.h"

class ZKPSalesTax;
class ZKPTaxItemSummary;
class ZKPTaxableTransaction;
struct ZKPTaxFillSettings;

// The pseudo tax-rate id of a sales transaction that carries its own rate (custom sales tax); the same text
// as the pseudo tax-code id.
inline constexpr std::string_view ZKP_V3_PSUEDO_CUSTOM_SALES_TAX_RATE_ID = "CustomSalesTax";

// The tax lines of cached taxable transactions ("TxnTaxDetail" → "TaxLine"), table tax_detail_line_table_v3,
// one row per line numbered from 0, and their reading back as the transaction's per-rate summaries. The rows
// of a transaction (its id and V3 type) are replaced as a whole whenever its batch is written.
class ZKPTransactionTaxDetailDA : public ZKPDataAccessor {
public:
    using SummaryList = std::vector<std::shared_ptr<ZKPTaxItemSummary>>;
    using SummariesByTransaction = std::unordered_map<std::string, SummaryList>;

    std::string className() const override { return "ZKPTransactionTaxDetailDA"; }
    static std::shared_ptr<ZKPTransactionTaxDetailDA> accessor() {
        return ZKPDataAccessor::accessor<ZKPTransactionTaxDetailDA>();
    }

    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    // The summary of a row: the subtotal, percent and amount, a tax rate holding only the row's rate id (none
    // for NULL) and, while the informant allows tax deltas, the delta.
    std::shared_ptr<ZKPTaxItemSummary> summaryFromResult(const sql::ResultSet& resultSet) const;
    // Replaces the summary's rate by the cached rate of its id (none when the cache has no such rate).
    void readDependentsForSummary(const std::shared_ptr<ZKPTaxItemSummary>& summary);
    // The summaries of a transaction's rows in line order, each with its rate resolved.
    SummaryList readTaxItemSummaries(const std::string& transactionId, const std::string& txnType);
    // The summaries of every transaction of type `txnType` in one query, by transaction id in line order,
    // each distinct rate read once.
    SummariesByTransaction readTaxItemSummariesOfType(const std::string& txnType);

    // Fills the transaction's tax summaries from its rows (keyed by rate id; rows without a cached rate are
    // dropped, a non-empty result replaces the summaries it had) and completes its tax fields while it is
    // marked loading. A sales transaction (a kind of the runtime class "ZKPSalesTransaction") whose tax code
    // is the custom-tax code gets a copy of that code whose one sales usage is a custom tax carrying the
    // transaction's rate, or, without a rate, is marked to back-calculate it; the custom tax also stands in
    // for the rows without a rate. Always YES.
    bool readTaxDetailsForTransaction(const std::shared_ptr<ZKPTaxableTransaction>& transaction);
    // The same with the transaction's summaries already read (readTaxItemSummaries).
    bool readTaxDetailsForTransaction(const std::shared_ptr<ZKPTaxableTransaction>& transaction,
                                      const SummaryList& summaries);
    // The same with the configuration's settings already read, for a list of transactions.
    bool readTaxDetailsForTransaction(const std::shared_ptr<ZKPTaxableTransaction>& transaction,
                                      const SummaryList& summaries, const ZKPTaxFillSettings& settings);

    // Deletes the rows of every transaction of the batch of type `txnType`, in groups of at most 100 ids, then
    // adds each dictionary's tax lines, deletion stubs included (they carry none).
    bool updateTaxDetailsForTransactions(const ZKPV3Batch& entities, const std::string& txnType);
    bool deleteTaxDetailsForTransactions(const ZKPV3Batch& entities, const std::string& txnType);
    bool addTaxDetailsForTransaction(const base::Dictionary& entity, const std::string& txnType);
    // The line's "TaxLineDetail" → "TaxRateRef" → "value"; without one, the custom-tax rate id when the
    // transaction's tax code reference is the custom-tax code, else none.
    static base::Value getTaxRateIdForTransaction(const base::Dictionary& entity, const base::Dictionary& taxLine);

    static constexpr std::size_t kDeleteBatchSize = 100;
};
