#include "model/accounting/ZKPAddressValidator.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPAddressValidator::runtimeClass =
    base::ClassBuilder<ZKPAddressValidator, ZKPConfiguredClass>::lazy("ZKPAddressValidator", [](auto&) {});

base::CharacterSet ZKPAddressValidator::allowedZipCharset() const {
    if (isStandIn()) return base::CharacterSet();
    return base::CharacterSet::characterSetWithCharactersInString(
        " ()-0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
}
