#include "dto/zkw/v3/V3QueryDTO.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

const base::Class& V3QueryDTO::runtimeClass = base::ClassBuilder<V3QueryDTO>::lazy(
    "V3QueryDTO", [](base::ClassBuilder<V3QueryDTO>& c) { c.property("query", &V3QueryDTO::query); });

namespace {
[[maybe_unused]] const bool kMapping = registerV3XMLMapping(
    "V3QueryDTO", "Query", [](XMLComplexElementMetaData& node) { node.addAttribute("query"); });
}  // namespace

std::string V3QueryDTO::description() const { return base::format("<V3QueryDTO: query=%@>", query); }
