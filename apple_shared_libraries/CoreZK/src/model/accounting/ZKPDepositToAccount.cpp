/*
 * Registers the deposit account class with the runtime, adding no properties to the base entity,
 * and gives it the name "depositToAccount" both as local entity type and as XML element.
 */
#include "model/accounting/ZKPDepositToAccount.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPDepositToAccount::runtimeClass =
    base::ClassBuilder<ZKPDepositToAccount, ZKPEntityBase>::lazy("ZKPDepositToAccount", [](auto&) {});

namespace {

// No V3 name is given, so v3EntityType looks further up the class chain.
[[maybe_unused]] const bool kNames =
    ZKPEntityBase::registerEntityClassNames("ZKPDepositToAccount", {.entityType = "depositToAccount"});
[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPDepositToAccount", {.getXMLElementName = [](const base::Class&) { return std::string("depositToAccount"); }});

}  // namespace

std::string ZKPDepositToAccount::description() const {
    return base::format("<#ZKPDepositToAccount %@; >", ZKPEntityBase::description());
}
