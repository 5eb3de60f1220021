#pragma once

#include <memory>
#include <string>

#include "AdvancedReports/ZKPHierarchyResult.h"

// The shared customer hierarchy: every customer of the cache by id, as ZKPCustomerHierarchyObjects.
class ZKPCustomerHierarchyResult : public ZKPHierarchyResult<ZKPCustomerHierarchyResult> {
public:
    std::string className() const override { return "ZKPCustomerHierarchyResult"; }

    const std::shared_ptr<const ZKPHierarchy>& customerDictionary() const { return dictionary_; }
    void setCustomerDictionary(std::shared_ptr<const ZKPHierarchy> dictionary) { dictionary_ = std::move(dictionary); }
};
