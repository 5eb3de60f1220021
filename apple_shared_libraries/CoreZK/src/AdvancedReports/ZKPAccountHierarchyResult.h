#pragma once

#include <memory>
#include <string>

#include "AdvancedReports/ZKPHierarchyResult.h"

// The shared account hierarchy: every active account of the cache by id, as ZKPAccountHierarchyObjects.
class ZKPAccountHierarchyResult : public ZKPHierarchyResult<ZKPAccountHierarchyResult> {
public:
    std::string className() const override { return "ZKPAccountHierarchyResult"; }

    const std::shared_ptr<const ZKPHierarchy>& accountDictionary() const { return dictionary_; }
    void setAccountDictionary(std::shared_ptr<const ZKPHierarchy> dictionary) { dictionary_ = std::move(dictionary); }
};
