/*
 * Adds an optional type string to a list entity, carries it through property and XML registration,
 * copying, archiving and descriptions, and turns the entity into a v2 template reference.
 * nvsTemplate makes an empty reference and lets the virtual toNvsV2Dto fill it. The type is not
 * part of that reference, which receives the id and the name.
 */
#include "model/accounting/ZKPTemplate.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "dto/ZKPNvsTxnTemplate.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPTemplate::runtimeClass = base::ClassBuilder<ZKPTemplate, ZKPListEntity>::lazy(
    "ZKPTemplate",
    [](base::ClassBuilder<ZKPTemplate, ZKPListEntity>& c) { c.property("type", &ZKPTemplate::type_); });

namespace {

// Initialising the constant is what makes the registration call; the flag itself is not read here.
[[maybe_unused]] const bool kNames = ZKPEntityBase::registerEntityClassNames("ZKPTemplate", {.entityType = "template"});

[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPTemplate", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) { node.addAttribute("type"); }});

}  // namespace

std::shared_ptr<ZKPNvsTxnTemplate> ZKPTemplate::nvsTemplate() const {
    auto reference = std::make_shared<ZKPNvsTxnTemplate>();
    toNvsV2Dto(*reference);
    return reference;
}

void ZKPTemplate::toNvsV2Dto(base::Object& dto) const {
    auto* reference = dynamic_cast<ZKPNvsTxnTemplate*>(&dto);
    if (!reference) return;
    const OptionalString& id = externalId();
    // Without an external id the reference still gets an id object, built from nullopt.
    reference->setTemplateId(std::make_shared<ZKPNvsId>(id ? std::optional<std::string_view>(*id) : std::nullopt));
    reference->setTemplateName(name());
}

std::shared_ptr<base::Object> ZKPTemplate::copy() const {
    // The cast is unchecked, so the base copy must return a ZKPTemplate.
    auto made = std::static_pointer_cast<ZKPTemplate>(ZKPListEntity::copy());
    made->type_ = type_;
    return made;
}

void ZKPTemplate::encodeWithCoder(base::Coder& coder) const {
    ZKPListEntity::encodeWithCoder(coder);
    coder.encodeObject(type_ ? base::Value(*type_) : base::Value(), "type");
}

bool ZKPTemplate::initWithCoder(base::Coder& coder) {
    if (!ZKPListEntity::initWithCoder(coder)) return false;
    const base::Value type = coder.decodeObjectOfClass(base::Class::kString, "type");
    // A value that is not a string leaves the type empty instead of failing the decode.
    type_ = type.asString() ? OptionalString(*type.asString()) : std::nullopt;
    return !coder.error();
}

std::string ZKPTemplate::description() const {
    return base::format("#ZKPTemplate: [type=%@]:%@", type_, ZKPListEntity::description());
}

std::string ZKPTemplate::debugDescription() const {
    return base::format("#ZKPTemplate: [type=%@]:%@", type_, ZKPListEntity::debugDescription());
}
