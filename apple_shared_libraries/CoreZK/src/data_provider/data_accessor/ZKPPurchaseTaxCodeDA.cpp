/*
 * Registers the accessor class by name during static initialisation, with a callback that adds
 * nothing.
 */
#include "data_provider/data_accessor/ZKPPurchaseTaxCodeDA.h"

#include "base/ClassBuilder.h"

namespace {
const auto registration = [] {
    base::ClassBuilder<ZKPPurchaseTaxCodeDA, ZKPTaxCodeDA>::lazy("ZKPPurchaseTaxCodeDA", [](auto&) {});
    return true;
}();
}  // namespace
