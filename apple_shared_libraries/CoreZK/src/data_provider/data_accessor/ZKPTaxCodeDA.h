#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data_provider/data_accessor/ZKPDataAccessor.h"
#include "model/accounting/ZKPSalesTaxCode.h"

// The cached tax codes, table salestaxcode_table_v3, with the rates each applies on sales and on purchases
// in sales_tax_taxcode_association_table_v3 and purchase_tax_taxcode_association_table_v3. The two
// subclasses share all of it; each of the three is a singleton with its own memory cache.
class ZKPTaxCodeDA : public ZKPListEntitiesDA {
public:
    // The association tables' kinds: "<kind>_tax_taxcode_association_table_v3".
    static constexpr std::string_view kSales = "sales";
    static constexpr std::string_view kPurchase = "purchase";

    std::string className() const override { return "ZKPTaxCodeDA"; }
    static std::shared_ptr<ZKPTaxCodeDA> accessor() { return ZKPDataAccessor::accessor<ZKPTaxCodeDA>(); }

    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    // A cached code as it is; else a new one with its usages, then cached.
    ZKPEntityPtr entityFromResult(const sql::ResultSet& resultSet) override;
    // The row, then the code's usages replaced in both association tables.
    bool updateOneEntity(const base::Value& entity) override;

    // Sets both usage lists; YES when either exists.
    bool readTaxRatesForTaxCode(ZKPSalesTaxCode& code);
    // The code's usages of the kind in tax order and tax-on-tax order, none when there is none; a usage whose
    // rate is not cached is left out.
    std::optional<ZKPSalesTaxCode::UsageList> salesTaxUsagesForTaxCode(const ZKPSalesTaxCode& code,
                                                                      std::string_view kind);
    // Both kinds are tried; NO when either delete failed. A nil id: YES.
    bool deleteTaxRatesForTaxCode(const std::optional<std::string>& taxCodeId);
    // Both kinds are done; NO when any insert failed (the rest of that kind is skipped).
    bool addTaxRatesForTaxCode(const base::Value& taxCode);
    // "TaxOnTax" 1, "TaxOnAmountPlusTax" 2, else 0.
    static std::int64_t applicabilityFromType(const std::optional<std::string>& type);

    // YES when a live code (active or not) has exactly the code's name and is not the code itself.
    bool isDuplicateTaxCodeName(const ZKPSalesTaxCode& code);
    // Any active live code.
    bool hasTaxCodes();
    // The association table of the accessor's kind; the base logs and answers none.
    virtual std::optional<std::string> tableName() const;
};
