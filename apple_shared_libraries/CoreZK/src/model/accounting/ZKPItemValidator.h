#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <optional>

#include "base/Decimal.h"
#include "model/accounting/ZKPConfiguredClass.h"

// The item limits; lengths in UTF-16 units.
class ZKPItemValidator : public ZKPConfiguredClass {
public:
    virtual std::int64_t maxItemNameLength() const { return 100; }
    virtual std::int64_t maxItemDescriptionLength() const { return 4000; }
    // The decimal of the platform configuration key "maximumUnitPrice"; none without one.
    virtual std::optional<base::Decimal> maxItemUnitPrice() const;

    // Neither a colon nor a double quote (810).
    [[nodiscard]] virtual ZKPValidationResult validateItemName(std::string_view name) const;

    static std::shared_ptr<ZKPItemValidator> sharedInstance() { return zkpSharedInstanceOf<ZKPItemValidator>(); }

    static const base::Class& runtimeClass;
};
