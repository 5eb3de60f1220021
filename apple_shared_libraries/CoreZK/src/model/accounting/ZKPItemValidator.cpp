/*
 * Rejects item names that hold a forbidden character and reads the highest unit price from the
 * platform configuration on each call.
 */
#include "model/accounting/ZKPItemValidator.h"

#include "base/ClassBuilder.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfiguration.h"
#include "model/accounting/ZKPNameRules.h"

const base::Class& ZKPItemValidator::runtimeClass =
    base::ClassBuilder<ZKPItemValidator, ZKPConfiguredClass>::lazy("ZKPItemValidator", [](auto&) {});

std::optional<base::Decimal> ZKPItemValidator::maxItemUnitPrice() const {
    return ZKPAppConfig::configuration()->decimalNumberForKey("maximumUnitPrice");
}

ZKPValidationResult ZKPItemValidator::validateItemName(std::string_view name) const {
    // An empty name passes; "Bolt:M4" fails, since item paths join their names with a colon.
    if (zkpContainsAnyCharacter(name, ":\"")) return zkpValidationFailure(810);
    return {};
}
