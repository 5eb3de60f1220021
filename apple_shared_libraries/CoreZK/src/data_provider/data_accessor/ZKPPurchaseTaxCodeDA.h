/*
 * Reuses the tax code accessor of its base class for a different table: the overrides change just
 * the class name and the table name.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "data_provider/data_accessor/ZKPTaxCodeDA.h"

// The codes as bills and purchases use them.
class ZKPPurchaseTaxCodeDA : public ZKPTaxCodeDA {
public:
    std::string className() const override { return "ZKPPurchaseTaxCodeDA"; }
    static std::shared_ptr<ZKPPurchaseTaxCodeDA> accessor() { return ZKPDataAccessor::accessor<ZKPPurchaseTaxCodeDA>(); }
    std::optional<std::string> tableName() const override { return "purchase_tax_taxcode_association_table_v3"; }
};
