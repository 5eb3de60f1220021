#pragma once

#include <memory>

#include "AdvancedReports/ZKPAdvancedReportResult.h"
#include "db/ZKPAdvancedReportHierarchyElement.h"

// A result that is a shared hierarchy (its nodes by id); a copy takes the hierarchy by reference.
template <class Self>
class ZKPHierarchyResult : public ZKPAdvancedReportResult {
public:
    void shallowImmutableCopyValueFrom(const ZKPAdvancedReportResult& other) override {
        ZKPAdvancedReportResult::shallowImmutableCopyValueFrom(other);
        if (auto value = dynamic_cast<const Self*>(&other))
            dictionary_ = static_cast<const ZKPHierarchyResult&>(*value).dictionary_;
    }

protected:
    std::shared_ptr<ZKPAdvancedReportResult> newInstance() const override { return std::make_shared<Self>(); }

    std::shared_ptr<const ZKPHierarchy> dictionary_;
};
