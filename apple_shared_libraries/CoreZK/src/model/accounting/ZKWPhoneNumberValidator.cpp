/*
 * Registers the class under its name with ZKPPhoneNumberValidator as its parent, adding no
 * properties of its own.
 */
#include "model/accounting/ZKWPhoneNumberValidator.h"

#include "base/ClassBuilder.h"

const base::Class& ZKWPhoneNumberValidator::runtimeClass =
    base::ClassBuilder<ZKWPhoneNumberValidator, ZKPPhoneNumberValidator>::lazy("ZKWPhoneNumberValidator",
                                                                               [](auto&) {});
