#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "base/RegularExpression.h"
#include "model/accounting/ZKPConfiguredClass.h"

// The e-mail limit and format of the base edition (key "emailAddressValidator"). The pattern is the text of
// the resource "EmailValidationREGEX.txt", matched against the whole lower-cased address; it is loaded once,
// on first use, by the class's shared instance.
class ZKPEmailAddressValidator : public ZKPConfiguredClass {
public:
    ZKPEmailAddressValidator() = default;
    explicit ZKPEmailAddressValidator(StandIn standIn) : ZKPConfiguredClass(std::move(standIn)) {}

    virtual std::int64_t maxEmailLength() const { return limit(256); }

    // Each comma-separated part, trimmed of white space and line breaks, is empty or matches the pattern
    // (507). Without a readable pattern every non-empty part fails with 507.
    [[nodiscard]] ZKPValidationResult validateEmailFormat(std::string_view text) const;

    static std::shared_ptr<ZKPEmailAddressValidator> sharedInstance() {
        return zkpSharedInstanceOf<ZKPEmailAddressValidator>();
    }

    static const base::Class& runtimeClass;

protected:
    // The test of one trimmed, non-empty part before the pattern; none passes it on.
    virtual std::optional<std::int64_t> partFailureBeforePattern(std::string_view part) const;

private:
    bool matchesPattern(std::string_view lowerCased) const;

    mutable std::once_flag loadOnce_;
    mutable std::optional<base::RegularExpression> pattern_;
};
