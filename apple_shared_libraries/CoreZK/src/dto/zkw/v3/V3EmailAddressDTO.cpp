#include "dto/zkw/v3/V3EmailAddressDTO.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

const base::Class& V3EmailAddressDTO::runtimeClass =
    base::ClassBuilder<V3EmailAddressDTO, V3EntityBaseDTO>::lazy(
        "V3EmailAddressDTO", [](base::ClassBuilder<V3EmailAddressDTO, V3EntityBaseDTO>& c) {
            c.property("address", &V3EmailAddressDTO::address);
        });

namespace {
[[maybe_unused]] const bool kMapping = registerV3XMLMapping(
    "V3EmailAddressDTO", "EmailAddress",
    [](XMLComplexElementMetaData& node) { node.addSimpleChildElement("Address", "address"); });
}  // namespace

std::string V3EmailAddressDTO::description() const {
    return base::format("<V3EmailAddressDTO: id=%@; address=%@>", id, address);
}
