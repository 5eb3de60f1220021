#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "model/accounting/ZKPConfiguredClass.h"

// The department name limits; lengths in UTF-16 units (the name limit holds for the fully qualified name too).
class ZKPDepartmentValidator : public ZKPConfiguredClass {
public:
    virtual std::int64_t maxNameLength() const { return 100; }
    virtual std::int64_t maxSubDepartmentLevels() const { return 4; }

    // Empty 6650, longer than maxNameLength 6651, a colon or a double quote 6655.
    [[nodiscard]] virtual ZKPValidationResult validateDepartmentName(std::string_view name) const;

    static std::shared_ptr<ZKPDepartmentValidator> sharedInstance() { return zkpSharedInstanceOf<ZKPDepartmentValidator>(); }

    static const base::Class& runtimeClass;
};
