#include "dto/zkw/v3/V3ReferenceTypeDTO.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

const base::Class& V3ReferenceTypeDTO::runtimeClass = base::ClassBuilder<V3ReferenceTypeDTO>::lazy(
    "V3ReferenceTypeDTO", [](base::ClassBuilder<V3ReferenceTypeDTO>& c) {
        c.property("id", &V3ReferenceTypeDTO::id).property("type", &V3ReferenceTypeDTO::type);
    });

namespace {

[[maybe_unused]] const bool kMapping =
    registerV3XMLMapping("V3ReferenceTypeDTO", "EntityRef", [](XMLComplexElementMetaData& node) {
        node.addValueChildElement("id");
        node.addAttribute("type");
    });

base::Value textValue(const std::optional<std::string>& text) {
    return text ? base::Value(*text) : base::Value();
}

std::optional<std::string> decodeText(base::Coder& coder, std::string_view key) {
    const base::Value value = coder.decodeObjectForKey(key);
    if (const auto* text = value.asString()) return *text;
    return std::nullopt;
}

}  // namespace

void V3ReferenceTypeDTO::encodeWithCoder(base::Coder& coder) const {
    coder.encodeObject(textValue(id), "id");
    coder.encodeObject(textValue(type), "type");
}

bool V3ReferenceTypeDTO::initWithCoder(base::Coder& coder) {
    id = decodeText(coder, "id");
    type = decodeText(coder, "type");
    return true;
}

std::string V3ReferenceTypeDTO::description() const {
    return base::format("<V3ReferenceTypeDTO: id=%@; type=%@>", id, type);
}
