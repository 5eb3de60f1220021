#pragma once

#include <memory>

#include "AdvancedReports/ZKPAdvancedReportResult.h"
#include "db/ZKPAdvancedReportHierarchyElement.h"

// The shared customer hierarchy: every customer of the cache by id, as ZKPCustomerHierarchyObjects.
class ZKPCustomerHierarchyResult : public ZKPAdvancedReportResult {
public:
    std::string className() const override { return "ZKPCustomerHierarchyResult"; }

    const std::shared_ptr<const ZKPHierarchy>& customerDictionary() const { return customerDictionary_; }
    void setCustomerDictionary(std::shared_ptr<const ZKPHierarchy> dictionary) {
        customerDictionary_ = std::move(dictionary);
    }
    // Takes the dictionary by reference.
    void shallowImmutableCopyValueFrom(const ZKPAdvancedReportResult& other) override;

protected:
    std::shared_ptr<ZKPAdvancedReportResult> newInstance() const override;

private:
    std::shared_ptr<const ZKPHierarchy> customerDictionary_;
};
