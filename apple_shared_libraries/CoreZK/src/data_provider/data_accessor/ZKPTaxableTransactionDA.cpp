/*
 * Stores the tax lines of a batch of transactions after the base's child rows, and derives tax
 * values from a transaction's V3 dictionary. The batch write goes through the base first and hands
 * the same batch, with this accessor's entity type, to the tax detail accessor. The remaining
 * methods are static and depend only on the dictionary or text passed in, so they need neither
 * database nor accessor state.
 */
#include "data_provider/data_accessor/ZKPTaxableTransactionDA.h"

#include <array>
#include <utility>

#include "base/ClassBuilder.h"
#include "data_provider/data_accessor/ZKPTaxCodeDA.h"
#include "data_provider/data_accessor/ZKPTransactionTaxDetailDA.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPSalesTaxCode.h"

namespace {

// Yields a null value when the path leads nowhere, so callers can test the type with asString or
// asArray without checking for absence first.
base::Value at(const base::Dictionary& dictionary, std::string_view keyPath) {
    auto found = jsonValueForKeyPath(dictionary, keyPath);
    return found ? std::move(*found) : base::Value();
}

constexpr std::array<std::pair<std::string_view, std::int64_t>, 3> kGlobalTaxCalculations{
    {{"TaxExcluded", 0}, {"TaxInclusive", 1}, {"NotApplicable", 2}}};

}  // namespace

bool ZKPTaxableTransactionDA::updateContainedEntities(const ZKPV3Batch& entities) {
    if (!ZKPTransactionDA::updateContainedEntities(entities)) return false;
    if (entities.empty()) return true;
    auto details = ZKPTransactionTaxDetailDA::accessor();
    return details && details->updateTaxDetailsForTransactions(entities, v3EntityType());
}

base::Dictionary ZKPTaxableTransactionDA::getCalculatedValues(const base::Dictionary& entity) {
    base::Value rate;
    const base::Value code = at(entity, "TxnTaxDetail.TxnTaxCodeRef.value");
    // Only the custom code takes a rate from the lines, and only from the first: lines at 5 and 7
    // percent give 5. With any other code, or an empty line list, the rate stays null.
    if (const auto* text = code.asString(); text && *text == ZKP_V3_PSUEDO_CUSTOM_SALES_TAX_CODE_ID) {
        const base::Value lines = at(entity, "TxnTaxDetail.TaxLine");
        const auto* list = lines.asArray();
        const auto* first = list && !list->empty() ? list->front().asDictionary() : nullptr;
        if (first) rate = at(*first, "TaxLineDetail.TaxPercent");
    }
    base::Dictionary values;
    values.set(std::string(ZKP_V3_CALCULATED_TAX_RATE), std::move(rate));
    values.set(std::string(ZKP_V3_CALCULATED_TAX_AMOUNT), at(entity, "TxnTaxDetail.TotalTax"));
    return values;
}

std::int64_t ZKPTaxableTransactionDA::globalTaxCalculationFromString(const std::optional<std::string>& text) {
    if (!text) return 0;
    // The match is exact and case-sensitive, so "taxinclusive" falls through to 0, the same mode
    // as "TaxExcluded".
    for (const auto& [name, mode] : kGlobalTaxCalculations)
        if (*text == name) return mode;
    return 0;
}

base::Value ZKPTaxableTransactionDA::globalTaxCalculationValue(const base::Dictionary& entity) {
    const auto* gtc = entity.find("GlobalTaxCalculation");
    // A value that is not text counts as missing and so becomes 0.
    const auto* text = gtc ? gtc->asString() : nullptr;
    return base::Value(globalTaxCalculationFromString(text ? std::optional<std::string>(*text) : std::nullopt));
}

namespace {
const auto registration = [] {
    base::ClassBuilder<ZKPTaxableTransactionDA, ZKPTransactionDA>::lazy("ZKPTaxableTransactionDA",
                                                                        [](auto&) {});
    return true;
}();
}  // namespace
