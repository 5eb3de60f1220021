#pragma once

#include <memory>
#include <optional>
#include <string>

#include "data_provider/data_accessor/ZKPTaxCodeDA.h"

// The codes as sales transactions, customers and preferences use them ("TaxCode" of the V3 type map).
class ZKPSalesTaxCodeDataAccessor : public ZKPTaxCodeDA {
public:
    std::string className() const override { return "ZKPSalesTaxCodeDataAccessor"; }
    static std::shared_ptr<ZKPSalesTaxCodeDataAccessor> accessor() {
        return ZKPDataAccessor::accessor<ZKPSalesTaxCodeDataAccessor>();
    }
    std::optional<std::string> tableName() const override { return "sales_tax_taxcode_association_table_v3"; }
};
