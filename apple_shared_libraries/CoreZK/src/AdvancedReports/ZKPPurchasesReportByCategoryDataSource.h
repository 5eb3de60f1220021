#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AdvancedReports/ZKPPurchasesReportBySectionDataSource.h"

// Purchases by the top-level expense account of their lines; a purchase is listed under each of its lines'
// top-level accounts.
class ZKPPurchasesReportByCategoryDataSource : public ZKPPurchasesReportBySectionDataSource {
public:
    std::string className() const override { return "ZKPPurchasesReportByCategoryDataSource"; }

    using SectionLookup = std::map<std::string, std::int64_t, std::less<>>;
    // Top-level account id to section index.
    const std::shared_ptr<const SectionLookup>& sectionLookupDictionary() const { return sectionLookupDictionary_; }
    void setSectionLookupDictionary(std::shared_ptr<const SectionLookup> lookup) {
        sectionLookupDictionary_ = std::move(lookup);
    }

    std::string_view indexTableBaseName() const override;
    std::string_view sectionTableBaseName() const override;
    std::vector<std::string> sectionColumns() const override;
    std::vector<std::string> sectionFields() const override;

private:
    std::shared_ptr<const SectionLookup> sectionLookupDictionary_;
};
