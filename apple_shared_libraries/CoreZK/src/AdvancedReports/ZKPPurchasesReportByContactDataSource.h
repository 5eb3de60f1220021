#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "AdvancedReports/ZKPPurchasesReportBySectionDataSource.h"

// Purchases by vendor or by top-level customer (entityType "Vendor" or "Customer"; another type names no
// tables), purchases without a payee last.
class ZKPPurchasesReportByContactDataSource : public ZKPPurchasesReportBySectionDataSource {
public:
    std::string className() const override { return "ZKPPurchasesReportByContactDataSource"; }

    const std::string& entityType() const { return entityType_; }
    void setEntityType(std::string type) { entityType_ = std::move(type); }

    std::string_view indexTableBaseName() const override;
    std::string_view sectionTableBaseName() const override;
    std::vector<std::string> sectionColumns() const override;
    std::vector<std::string> sectionFields() const override;

private:
    std::string entityType_;
};
