#include "data_provider/data_accessor/ZKPNameEntityDA.h"

#include "base/ClassBuilder.h"

namespace {
const auto registration = [] {
    base::ClassBuilder<ZKPNameEntityDA, ZKPDataAccessor>::lazy("ZKPNameEntityDA", [](auto&) {});
    return true;
}();
}  // namespace
