#include "dto/zkw/v3/V3FaultDTO.h"

#include "base/ClassBuilder.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

const base::Class& V3FaultDTO::runtimeClass =
    base::ClassBuilder<V3FaultDTO, FaultDTO>::lazy("V3FaultDTO", [](auto&) {});

namespace {
[[maybe_unused]] const bool kMapping = registerV3XMLMapping("V3FaultDTO", std::nullopt, nullptr);
}  // namespace
