/*
 * Registers the customer message class at static initialization, with its runtime class built
 * lazily and its entity type "customer_msg".
 */
#include "model/accounting/ZKPCustomerMsg.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPCustomerMsg::runtimeClass =
    base::ClassBuilder<ZKPCustomerMsg, ZKPListEntity>::lazy("ZKPCustomerMsg", [](auto&) {});

namespace {

[[maybe_unused]] const bool kNames = ZKPEntityBase::registerEntityClassNames("ZKPCustomerMsg", {.entityType = "customer_msg"});

}  // namespace
