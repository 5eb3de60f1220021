/*
 * Stores the tax lines of taxable transactions as numbered rows and turns those rows back into tax
 * summaries on the model. Writing deletes a batch's old rows, then walks each dictionary's tax
 * lines and binds one row per line. Reading goes from rows to summaries whose rate holds just an
 * id, then swaps that rate for the cached one, and last hands the summaries to the transaction,
 * keyed by rate id, before its missing tax fields are filled. Custom sales tax crosses both paths:
 * a pseudo rate id is written for it, and a rate object built from the transaction takes its place
 * on reading.
 */
#include "data_provider/data_accessor/ZKPTransactionTaxDetailDA.h"

#include <algorithm>
#include <utility>

#include "base/ClassBuilder.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPSalesTaxDA.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPSalesTransaction.h"
#include "model/accounting/ZKPEnablingInformant.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTaxItemSummary.h"
#include "model/accounting/ZKPTaxableTransaction.h"

namespace {

constexpr std::string_view kTable = "tax_detail_line_table_v3";

// The value at a dot-separated path of the dictionary; null when it reaches nothing.
base::Value at(const base::Dictionary& dictionary, std::string_view keyPath) {
    auto found = jsonValueForKeyPath(dictionary, keyPath);
    return found ? std::move(*found) : base::Value();
}

// A null value or one of another type compares as false, so callers need no check of their own.
bool isText(const base::Value& value, std::string_view text) {
    const auto* held = value.asString();
    return held && *held == text;
}

}  // namespace

void ZKPTransactionTaxDetailDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPSalesTax::runtimeClass;
    metaData.tableName = std::string(kTable);
    // addTaxDetailsForTransaction binds its nine values in this order; the two lists have to stay
    // in step.
    metaData.fieldNames = {"transactionId", "transactionType", "lineNumber", "netTaxableAmount", "taxRateId",
                           "percentBased",  "taxPercent",      "taxAmount",  "taxDelta"};
}

std::shared_ptr<ZKPTaxItemSummary> ZKPTransactionTaxDetailDA::summaryFromResult(const sql::ResultSet& rs) const {
    auto summary = std::make_shared<ZKPTaxItemSummary>();
    summary->setDisplayedTaxableNetSubtotal(decimalNumberForColumn(rs, "netTaxableAmount"));
    // A row without a rate id leaves the summary with no tax item, and a null tax item is what
    // lets the custom tax step in later.
    if (auto rateId = rs.stringForColumn("taxRateId")) {
        auto rate = std::make_shared<ZKPSalesTax>();
        rate->setInternalId(std::move(rateId));
        summary->setTaxItem(std::move(rate));
    }
    summary->setTaxPercent(decimalNumberForColumn(rs, "taxPercent"));
    summary->setTaxAmount(decimalNumberForColumn(rs, "taxAmount"));
    if (ZKPEnablingInformant::configured()->isTaxDeltaEnabled())
        summary->setTaxDelta(decimalNumberForColumn(rs, "taxDelta"));
    return summary;
}

void ZKPTransactionTaxDetailDA::readDependentsForSummary(const std::shared_ptr<ZKPTaxItemSummary>& summary) {
    if (!summary) return;
    const auto& rate = summary->taxItem();
    const auto id = rate ? rate->internalId() : std::nullopt;
    auto accessor = ZKPSalesTaxDA::accessor();
    auto found = accessor ? accessor->getDetailById(id) : ZKPEntityResult(ZKPEntityPtr());
    // A failed lookup, a null entity and an entity of another class all end the same way, with no
    // tax item on the summary.
    summary->setTaxItem(found ? std::dynamic_pointer_cast<ZKPSalesTax>(*found) : nullptr);
}

ZKPTransactionTaxDetailDA::SummaryList ZKPTransactionTaxDetailDA::readTaxItemSummaries(const std::string& transactionId,
                                                                                      const std::string& txnType) {
    SummaryList summaries;
    auto resultSet = executeQuery(
        "SELECT * FROM " + std::string(kTable) + " WHERE transactionId=? AND transactionType=? ORDER BY lineNumber ASC",
        {base::Value(transactionId), base::Value(txnType)});
    if (!resultSet) return summaries;
    while (resultSet->next()) summaries.push_back(summaryFromResult(*resultSet));
    // The rows are read out and the result set closed before the rates are resolved, so the rate
    // lookups do not run while this query is still open.
    resultSet->close();
    for (const auto& summary : summaries) readDependentsForSummary(summary);
    return summaries;
}

ZKPTransactionTaxDetailDA::SummariesByTransaction ZKPTransactionTaxDetailDA::readTaxItemSummariesOfType(
    const std::string& txnType) {
    SummariesByTransaction byTransaction;
    // Sorting by transaction id first puts the rows of one transaction next to each other, which
    // the grouping below uses; line order then holds within each group.
    auto resultSet = executeQuery("SELECT * FROM " + std::string(kTable) +
                                      " WHERE transactionType=? ORDER BY transactionId, lineNumber ASC",
                                  {base::Value(txnType)});
    if (!resultSet) return byTransaction;
    SummaryList* current = nullptr;
    std::optional<std::string> currentId;
    while (resultSet->next()) {
        auto id = resultSet->stringForColumn("transactionId");
        if (!id) continue;  // matches no transaction id
        // The map is consulted just when the id changes: rows A/0, A/1, B/0 cause two lookups, and
        // A/1 goes straight to the list already at hand.
        if (!current || id != currentId) {
            // The pointer stays valid while further ids are inserted, because an unordered_map
            // does not move its elements when it rehashes.
            current = &byTransaction[*id];
            currentId = std::move(id);
        }
        current->push_back(summaryFromResult(*resultSet));
    }
    resultSet->close();
    auto accessor = ZKPSalesTaxDA::accessor();
    std::unordered_map<std::string, std::shared_ptr<ZKPSalesTax>> rates;
    for (auto& [id, summaries] : byTransaction) {
        for (const auto& summary : summaries) {
            const auto& rate = summary->taxItem();
            // The id is copied, not referenced, since readDependentsForSummary replaces the rate
            // it came from and the id is still needed afterwards as the map key.
            const auto rateId = rate ? rate->internalId() : std::nullopt;
            if (!rateId) {
                readDependentsForSummary(summary);
                continue;
            }
            auto found = rates.find(*rateId);
            if (found == rates.end()) {
                readDependentsForSummary(summary);
                // The outcome is remembered even when it is null, so a rate that the cache lacks
                // is not looked up again for later rows.
                found = rates.emplace(*rateId, summary->taxItem()).first;
            }
            // Summaries with the same rate id share one rate object, also across transactions, so
            // a change to it shows in all of them.
            summary->setTaxItem(found->second);
        }
    }
    return byTransaction;
}

namespace {

// The custom tax of a sales transaction whose tax code is the custom-tax code, after giving it a copy of the
// code whose only sales usage applies that tax to the net amount; null for any other transaction.
std::shared_ptr<ZKPSalesTax> installCustomSalesTax(ZKPTaxableTransaction& transaction) {
    auto* sales = dynamic_cast<ZKPSalesTransaction*>(&transaction);
    if (!sales) return nullptr;
    const auto& code = sales->salesTaxCode();
    if (!code || code->externalId() != ZKP_V3_PSUEDO_CUSTOM_SALES_TAX_CODE_ID) return nullptr;
    // The usages are replaced on a copy, so other holders of the original code object keep the
    // list it has.
    auto copied = std::dynamic_pointer_cast<ZKPSalesTaxCode>(code->copy());
    if (!copied) return nullptr;
    auto tax = std::make_shared<ZKPSalesTax>();
    tax->setInternalId(std::string(ZKP_V3_PSUEDO_CUSTOM_SALES_TAX_RATE_ID));
    if (const auto& rate = sales->taxRate()) tax->setTaxRate(*rate);
    else sales->setBackCalculateTaxRate(true);
    auto usage = std::make_shared<ZKPSalesTaxUsage>();
    usage->setApplicability(0);
    // The usage and the returned tax are the same object; the caller can put it into summaries and
    // the tax code will refer to that very instance.
    usage->setSalesTax(tax);
    copied->setSalesTaxUsages(ZKPSalesTaxCode::UsageList{usage});
    sales->setSalesTaxCode(std::move(copied));
    return tax;
}

}  // namespace

bool ZKPTransactionTaxDetailDA::readTaxDetailsForTransaction(const std::shared_ptr<ZKPTaxableTransaction>& transaction) {
    if (!transaction) return true;
    const auto& id = transaction->internalId();
    return readTaxDetailsForTransaction(transaction, readTaxItemSummaries(id.value_or(""), transaction->v3EntityType()));
}

bool ZKPTransactionTaxDetailDA::readTaxDetailsForTransaction(const std::shared_ptr<ZKPTaxableTransaction>& transaction,
                                                             const SummaryList& summaries) {
    if (!transaction) return true;
    return readTaxDetailsForTransaction(transaction, summaries, ZKPTaxFillSettings::current());
}

bool ZKPTransactionTaxDetailDA::readTaxDetailsForTransaction(const std::shared_ptr<ZKPTaxableTransaction>& transaction,
                                                             const SummaryList& summaries,
                                                             const ZKPTaxFillSettings& settings) {
    if (!transaction) return true;
    // This has to come before the loop, which needs the custom tax for summaries without a rate,
    // and before the fill step, which then sees the replaced tax code.
    const auto customTax = installCustomSalesTax(*transaction);
    if (!summaries.empty()) {
        ZKPTransaction::TaxItemSummaryMap byRate;
        for (const auto& summary : summaries) {
            // A custom-tax line is stored under the pseudo rate id. When the cache holds no rate
            // of that id, resolving it gives null, and the custom tax is put in here, so the
            // summary is kept under the pseudo id instead of being dropped.
            if (customTax && !summary->taxItem()) summary->setTaxItem(customTax);
            const auto& rate = summary->taxItem();
            if (rate && rate->internalId()) byRate[*rate->internalId()] = summary;
        }
        if (!byRate.empty()) transaction->setTaxItemSummaries(std::move(byRate));
    }
    transaction->setIsLoading(true);
    // This is a copy by value, taken after the new summaries are set, so the fill step can change
    // the transaction's own map without altering the originals it is given.
    const ZKPTransaction::TaxItemSummaryMap original = transaction->taxItemSummaries();
    transaction->fillMissingTaxFieldsWithOriginalSummaries(original, settings);
    transaction->setIsLoading(false);
    return true;
}

bool ZKPTransactionTaxDetailDA::updateTaxDetailsForTransactions(const ZKPV3Batch& entities,
                                                                const std::string& txnType) {
    // Old rows go first because line numbers start again at 0 for the new ones, and a shorter list
    // would otherwise leave old lines behind.
    if (!deleteTaxDetailsForTransactions(entities, txnType)) return false;
    for (const auto& value : entities) {
        const auto* entity = value.asDictionary();
        if (entity && !addTaxDetailsForTransaction(*entity, txnType)) return false;
    }
    return true;
}

bool ZKPTransactionTaxDetailDA::deleteTaxDetailsForTransactions(const ZKPV3Batch& entities,
                                                                const std::string& txnType) {
    return deleteRowsOfTransactions(entities, txnType, kTable, "transactionId", "transactionType", kDeleteBatchSize);
}

bool ZKPTransactionTaxDetailDA::addTaxDetailsForTransaction(const base::Dictionary& entity,
                                                            const std::string& txnType) {
    const base::Value lines = at(entity, "TxnTaxDetail.TaxLine");
    const auto* list = lines.asArray();
    if (!list || list->empty()) return true;
    const base::Value transactionId = bindValue(entity, "Id");
    // The flag is read once for the whole list. When it is off, the delta is still bound, as null,
    // so the row keeps its nine values.
    const bool withDelta = ZKPEnablingInformant::configured()->isTaxDeltaEnabled();
    // Declared outside the loop because the line reference below may bind to it.
    const base::Dictionary empty;
    std::int64_t lineNumber = 0;
    for (const auto& element : *list) {
        const auto* taxLine = element.asDictionary();
        // An entry that is not a dictionary is written as a row without amounts rather than
        // skipped, so line numbers follow the positions in the list: a bad second entry of three
        // still takes number 1, and the third gets 2.
        const base::Dictionary& line = taxLine ? *taxLine : empty;
        if (!updateRow(
                {transactionId, base::Value(txnType), base::Value(lineNumber),
                 at(line, "TaxLineDetail.NetAmountTaxable"),
                 getTaxRateIdForTransaction(entity, line), at(line, "TaxLineDetail.PercentBased"),
                 at(line, "TaxLineDetail.TaxPercent"), bindValue(line, "Amount"),
                 withDelta ? at(line, "TaxLineDetail.TaxDelta") : base::Value()})) {
            return false;
        }
        ++lineNumber;
    }
    return true;
}

base::Value ZKPTransactionTaxDetailDA::getTaxRateIdForTransaction(const base::Dictionary& entity,
                                                                  const base::Dictionary& taxLine) {
    base::Value rateId = at(taxLine, "TaxLineDetail.TaxRateRef.value");
    if (!rateId.isNull()) return rateId;
    // The line's own reference has priority, so this applies to lines without one. With the
    // custom-tax code on the transaction such a line gets the pseudo rate id; with another code,
    // or none, it gets null.
    if (isText(at(entity, "TxnTaxDetail.TxnTaxCodeRef.value"),
               ZKP_V3_PSUEDO_CUSTOM_SALES_TAX_CODE_ID)) {
        return base::Value(std::string(ZKP_V3_PSUEDO_CUSTOM_SALES_TAX_RATE_ID));
    }
    return {};
}

namespace {
// The initializer runs while the program's static objects are set up, which registers the accessor
// under its name without an explicit call.
const auto registration = [] {
    base::ClassBuilder<ZKPTransactionTaxDetailDA, ZKPDataAccessor>::lazy("ZKPTransactionTaxDetailDA",
                                                                         [](auto&) {});
    return true;
}();
}  // namespace
