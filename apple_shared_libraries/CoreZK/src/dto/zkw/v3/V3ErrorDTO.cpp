#include "dto/zkw/v3/V3ErrorDTO.h"

#include "base/ClassBuilder.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

const base::Class& V3ErrorDTO::runtimeClass =
    base::ClassBuilder<V3ErrorDTO, ErrorDTO>::lazy("V3ErrorDTO", [](auto&) {});

namespace {
[[maybe_unused]] const bool kMapping = registerV3XMLMapping("V3ErrorDTO", std::nullopt, nullptr);
}  // namespace
