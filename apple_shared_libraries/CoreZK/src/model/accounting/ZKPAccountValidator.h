#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "model/accounting/ZKPConfiguredClass.h"

// The account limits; lengths in UTF-16 units.
class ZKPAccountValidator : public ZKPConfiguredClass {
public:
    virtual std::int64_t maxAccountNameLength() const { return 100; }
    virtual std::int64_t maxAccountDescriptionLength() const { return 100; }
    virtual std::int64_t maxAccountNumberLength() const { return 7; }

    // Neither a colon nor a double quote (6002).
    [[nodiscard]] virtual ZKPValidationResult validateAccountName(std::string_view name) const;

    static std::shared_ptr<ZKPAccountValidator> sharedInstance() { return zkpSharedInstanceOf<ZKPAccountValidator>(); }

    static const base::Class& runtimeClass;
};
