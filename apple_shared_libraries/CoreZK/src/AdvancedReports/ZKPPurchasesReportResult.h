#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "AdvancedReports/ZKPAdvancedReportResultGroupedArray.h"

// A purchases list; the by-category list also maps each top-level account id to its section's index.
class ZKPPurchasesReportResult : public ZKPAdvancedReportResultGroupedArray {
public:
    using SectionLookup = std::map<std::string, std::int64_t, std::less<>>;

    std::string className() const override { return "ZKPPurchasesReportResult"; }

    const std::shared_ptr<const SectionLookup>& sectionLookupDictionary() const { return sectionLookupDictionary_; }
    void setSectionLookupDictionary(std::shared_ptr<const SectionLookup> lookup) {
        sectionLookupDictionary_ = std::move(lookup);
    }
    // The grouped array and the lookup, by reference.
    void shallowImmutableCopyValueFrom(const ZKPAdvancedReportResult& other) override;

protected:
    std::shared_ptr<ZKPAdvancedReportResult> newInstance() const override;

private:
    std::shared_ptr<const SectionLookup> sectionLookupDictionary_;
};
