#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Decimal.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPSalesTaxCode.h"

namespace accountingtest {

// Rates, usages and codes of the global tax model.
struct UTMTaxCodes {
    static base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

    // A rate of the percent; without an id it is a rate not saved yet.
    static std::shared_ptr<ZKPSalesTax> rate(const char* percent, std::optional<std::string> id) {
        auto made = std::make_shared<ZKPSalesTax>();
        made->setInternalId(std::move(id));
        made->setTaxRate(dec(percent));
        return made;
    }
    // Applicability 0 net, 1 tax of the usage at taxOnTaxOrder (1-based), 2 net plus that tax.
    static std::shared_ptr<ZKPSalesTaxUsage> usage(std::shared_ptr<ZKPSalesTax> rate,
                                                   std::int64_t applicability = 0,
                                                   std::int64_t taxOnTaxOrder = 0) {
        return ZKPSalesTaxUsage::taxUsageWithTaxItem(std::move(rate), applicability, 0, taxOnTaxOrder);
    }
    // A code with the usages for sales and for purchases.
    static std::shared_ptr<ZKPSalesTaxCode> code(ZKPSalesTaxCode::UsageList usages, const char* id = "C") {
        auto made = std::make_shared<ZKPSalesTaxCode>();
        made->setInternalId(std::string(id));
        made->setIsTaxable(true);
        made->setSalesTaxUsages(usages);
        made->setPurchaseTaxUsages(std::move(usages));
        return made;
    }
};

}  // namespace accountingtest
