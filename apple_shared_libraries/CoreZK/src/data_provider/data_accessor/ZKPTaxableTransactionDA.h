#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data_provider/data_accessor/ZKPTransactionDA.h"

class ZKPTaxCodeDA;

// Keys of the calculated-values map of the sales header writers; each text equals its name.
inline constexpr std::string_view ZKP_V3_CALCULATED_TAX_RATE = "ZKP_V3_CALCULATED_TAX_RATE";
inline constexpr std::string_view ZKP_V3_CALCULATED_TAX_AMOUNT = "ZKP_V3_CALCULATED_TAX_AMOUNT";

// The base of the accessors of taxable transactions: the transaction base's child rows, then the tax lines;
// the service's computed tax values and the tax inclusion mode for the header writers. The tax-code accessor
// is set by the subclasses that resolve tax codes while reading.
class ZKPTaxableTransactionDA : public ZKPTransactionDA {
public:
    std::string className() const override { return "ZKPTaxableTransactionDA"; }

    // The transaction base's write, then, after a YES, the tax lines of the whole batch.
    bool updateContainedEntities(const ZKPV3Batch& entities) override;

    // ZKP_V3_CALCULATED_TAX_RATE: the first tax line's "TaxLineDetail" → "TaxPercent" when the tax code
    // reference is the custom-tax code; ZKP_V3_CALCULATED_TAX_AMOUNT: "TxnTaxDetail" → "TotalTax". Null
    // under a key that has no value.
    static base::Dictionary getCalculatedValues(const base::Dictionary& entity);
    // "TaxExcluded" 0, "TaxInclusive" 1, "NotApplicable" 2, anything else (none included) 0.
    static std::int64_t globalTaxCalculationFromString(const std::optional<std::string>& text);
    // "GlobalTaxCalculation" as its stored number.
    static base::Value globalTaxCalculationValue(const base::Dictionary& entity);

    const std::shared_ptr<ZKPTaxCodeDA>& taxCodeDA() const { return taxCodeDA_; }
    void setTaxCodeDA(std::shared_ptr<ZKPTaxCodeDA> v) { taxCodeDA_ = std::move(v); }

private:
    std::shared_ptr<ZKPTaxCodeDA> taxCodeDA_;
};
