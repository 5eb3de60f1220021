#pragma once

#include <memory>

#include "AdvancedReports/ZKPAdvancedReportResult.h"
#include "db/ZKPAdvancedReportHierarchyElement.h"

// The shared account hierarchy: every active account of the cache by id, as ZKPAccountHierarchyObjects.
class ZKPAccountHierarchyResult : public ZKPAdvancedReportResult {
public:
    std::string className() const override { return "ZKPAccountHierarchyResult"; }

    const std::shared_ptr<const ZKPHierarchy>& accountDictionary() const { return accountDictionary_; }
    void setAccountDictionary(std::shared_ptr<const ZKPHierarchy> dictionary) {
        accountDictionary_ = std::move(dictionary);
    }
    // Takes the dictionary by reference.
    void shallowImmutableCopyValueFrom(const ZKPAdvancedReportResult& other) override;

protected:
    std::shared_ptr<ZKPAdvancedReportResult> newInstance() const override;

private:
    std::shared_ptr<const ZKPHierarchy> accountDictionary_;
};
