#include "model/accounting/ZKPCompanyPreferencesValidator.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPCompanyPreferencesValidator::runtimeClass =
    base::ClassBuilder<ZKPCompanyPreferencesValidator, ZKPConfiguredClass>::lazy(
        "ZKPCompanyPreferencesValidator", [](auto&) {});
