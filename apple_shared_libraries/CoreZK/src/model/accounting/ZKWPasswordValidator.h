#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "model/accounting/ZKPConfiguredClass.h"

// The rules of a new password; lengths in UTF-16 units.
class ZKWPasswordValidator : public ZKPConfiguredClass {
public:
    virtual std::int64_t maxPasswordLength() const { return 32; }
    virtual std::int64_t minPasswordLength() const { return 7; }

    // The first failing rule: shorter than the minimum 14, longer than the maximum 34, white space or a
    // line break 35, no letter 36, no decimal digit 37.
    [[nodiscard]] virtual ZKPValidationResult validatePassword(std::string_view password) const;
    // Then, with a user name: the password holds it 48, it holds the password 49 (case-sensitive).
    [[nodiscard]] ZKPValidationResult validatePassword(std::string_view password, std::string_view userName) const;

    static std::shared_ptr<ZKWPasswordValidator> sharedInstance() { return zkpSharedInstanceOf<ZKWPasswordValidator>(); }

    static const base::Class& runtimeClass;
};
