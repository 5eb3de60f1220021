/*
 * Registers the validator's runtime class under its base; the empty lambda adds no properties.
 */
#include "model/accounting/ZKWAddressValidator.h"

#include "base/ClassBuilder.h"

const base::Class& ZKWAddressValidator::runtimeClass =
    base::ClassBuilder<ZKWAddressValidator, ZKPAddressValidator>::lazy("ZKWAddressValidator", [](auto&) {});
