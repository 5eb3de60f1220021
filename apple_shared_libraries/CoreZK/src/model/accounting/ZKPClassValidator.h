#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "model/accounting/ZKPConfiguredClass.h"

// The class name limits; lengths in UTF-16 units.
class ZKPClassValidator : public ZKPConfiguredClass {
public:
    virtual std::int64_t maxNameLength() const { return 100; }
    virtual std::int64_t maxSubClassLevels() const { return 4; }

    // Empty 6600, longer than maxNameLength 6601, a colon or a double quote 6605.
    [[nodiscard]] virtual ZKPValidationResult validateClassName(std::string_view name) const;

    static std::shared_ptr<ZKPClassValidator> sharedInstance() { return zkpSharedInstanceOf<ZKPClassValidator>(); }

    static const base::Class& runtimeClass;
};
