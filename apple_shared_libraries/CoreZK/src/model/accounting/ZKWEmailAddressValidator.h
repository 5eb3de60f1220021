#pragma once

#include <cstdint>
#include <memory>

#include "model/accounting/ZKPEmailAddressValidator.h"

// The e-mail limit and format of the online edition: a part that still holds a space or a tab after
// trimming fails with 46 before the pattern is tried. Its shared instance loads the pattern of its own.
class ZKWEmailAddressValidator : public ZKPEmailAddressValidator {
public:
    std::int64_t maxEmailLength() const override { return 100; }

    static std::shared_ptr<ZKWEmailAddressValidator> sharedInstance() {
        return zkpSharedInstanceOf<ZKWEmailAddressValidator>();
    }

    static const base::Class& runtimeClass;

protected:
    std::optional<std::int64_t> partFailureBeforePattern(std::string_view part) const override;
};
