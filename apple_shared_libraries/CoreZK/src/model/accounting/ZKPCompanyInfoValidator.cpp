/*
 * Defines the runtime class of the limits holder, registering no properties in its builder
 * callback.
 */
#include "model/accounting/ZKPCompanyInfoValidator.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPCompanyInfoValidator::runtimeClass =
    base::ClassBuilder<ZKPCompanyInfoValidator, ZKPConfiguredClass>::lazy("ZKPCompanyInfoValidator",
                                                                          [](auto&) {});
