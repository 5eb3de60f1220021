/*
 * Defines the validator's runtime class under its name, with an empty builder because it adds no
 * properties.
 */
#include "model/accounting/ZKPPhoneNumberValidator.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPPhoneNumberValidator::runtimeClass =
    base::ClassBuilder<ZKPPhoneNumberValidator, ZKPConfiguredClass>::lazy("ZKPPhoneNumberValidator",
                                                                          [](auto&) {});
