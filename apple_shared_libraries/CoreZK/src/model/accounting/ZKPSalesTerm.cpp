/*
 * Sets up the runtime class of sales terms, registers their "term" entity type during static
 * initialization and wraps the list entity's debug text in the class name.
 */
#include "model/accounting/ZKPSalesTerm.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"

const base::Class& ZKPSalesTerm::runtimeClass =
    base::ClassBuilder<ZKPSalesTerm, ZKPListEntity>::lazy("ZKPSalesTerm", [](auto&) {});

namespace {

[[maybe_unused]] const bool kNames = ZKPEntityBase::registerEntityClassNames("ZKPSalesTerm", {.entityType = "term"});

}  // namespace

std::string ZKPSalesTerm::debugDescription() const {
    return base::format("#ZKPSalesTerm: [%@]", ZKPListEntity::debugDescription());
}
