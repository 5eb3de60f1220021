/*
 * Runs the class builder for this accessor during static initialisation, with ZKPTaxCodeDA as its
 * base and an empty setup callback.
 */
#include "data_provider/data_accessor/ZKPSalesTaxCodeDataAccessor.h"

#include "base/ClassBuilder.h"

namespace {
const auto registration = [] {
    base::ClassBuilder<ZKPSalesTaxCodeDataAccessor, ZKPTaxCodeDA>::lazy("ZKPSalesTaxCodeDataAccessor",
                                                                        [](auto&) {});
    return true;
}();
}  // namespace
