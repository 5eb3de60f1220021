#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data_provider/data_accessor/ZKPDataAccessor.h"

// The cached tax rates ("TaxRate"), table salestax_table_v3, with their dated values in
// tax_rate_effective_dates_table_v3 (newest effective date first on reading).
class ZKPSalesTaxDA : public ZKPListEntitiesDA {
public:
    std::string className() const override { return "ZKPSalesTaxDA"; }
    static std::shared_ptr<ZKPSalesTaxDA> accessor() { return ZKPDataAccessor::accessor<ZKPSalesTaxDA>(); }

    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    // Always a new rate, which replaces any cached one of its id.
    ZKPEntityPtr entityFromResult(const sql::ResultSet& resultSet) override;
    // The dated values of a rate without a fixed value.
    void readDependentsForEntity(const ZKPEntityPtr& entity) override;
    // Deletes the dated values of every rate of the batch at once, then inserts each occurrence's values.
    bool updateContainedEntities(const ZKPV3Batch& entities) override;
    bool updateOneEntity(const base::Value& entity) override;

    // "ZERO_RATE" 1, "FOREIGN_TAX" 2, "REVERSE_CHARGE" 3, "ADJUSTMENT_RATE" 4, else (none included) 0.
    static std::int64_t specialTaxTypeFromString(const std::optional<std::string>& text);
    // "ReadOnly" 1, "HideInTransactionForms" 2, "HideInPrintedForms" 3, "HideInAll" 4, else 0.
    static std::int64_t taxRateDisplayTypeFromString(const std::optional<std::string>& text);

    // The active live read-only rates by name; none when there is none.
    ZKPOptionalEntityList getAllSalesTaxComponents();
};
