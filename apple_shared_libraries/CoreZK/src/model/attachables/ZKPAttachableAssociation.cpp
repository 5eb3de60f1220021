/*
 * Registers the association class with the runtime, the entity-name table and the XML mapping, and
 * writes it to V3 bodies and archives. The linked id and type have no fields of their own:
 * setters, getters, XML and archive all go through one V3ReferenceTypeDTO, which is made on the
 * first write and may be shared between associations.
 */
#include "model/attachables/ZKPAttachableAssociation.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"
#include "json/ZKPJSONWrapper.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

// The initialiser of a static member counts as class scope, so the lambda may name private fields.
// linkedEntityId and linkedEntityType are bound to accessors instead, so setting either by name
// also makes the reference when there is none.
const base::Class& ZKPAttachableAssociation::runtimeClass =
    base::ClassBuilder<ZKPAttachableAssociation, ZKPEntityBase>::lazy(
        "ZKPAttachableAssociation", [](base::ClassBuilder<ZKPAttachableAssociation, ZKPEntityBase>& c) {
            c.property("attachableId", &ZKPAttachableAssociation::attachableId_)
                .property("linkedEntityId", &ZKPAttachableAssociation::linkedEntityId,
                          &ZKPAttachableAssociation::setLinkedEntityId)
                .dynamic()
                .property("linkedEntityType", &ZKPAttachableAssociation::linkedEntityType,
                          &ZKPAttachableAssociation::setLinkedEntityType)
                .dynamic()
                .property("linkedEntity", &ZKPAttachableAssociation::linkedEntity_)
                .property("includeOnSend", &ZKPAttachableAssociation::includeOnSend_);
        });

namespace {

// The constant exists for its initialiser, which runs the registration during static
// initialisation; kMapping below works the same way.
[[maybe_unused]] const bool kNames = ZKPEntityBase::registerEntityClassNames(
    "ZKPAttachableAssociation", {.entityType = "attachableRef", .v3EntityType = "AttachableRef"});

[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPAttachableAssociation",
    {.getXMLElementName = [](const base::Class&) { return std::string("AttachableRef"); },
     .fillXMLMetaData =
         [](XMLComplexElementMetaData& node) {
             node.removeAttribute("deleted");
             // "EntityRef" made from the reference's own element: the id as its text, the type as its
             // attribute, so that reading fills both.
             addV3ChildElement(node, "EntityRef", "linkedEntity", V3ReferenceTypeDTO::runtimeClass);
         }});

// Both helpers carry a missing text, in different shapes: here it becomes an empty Value for the
// coder, while optionalText gives nullopt for the key-value list of toV3Map.
base::Value textValue(const std::optional<std::string>& text) {
    return text ? base::Value(*text) : base::Value();
}

std::optional<base::Value> optionalText(const std::optional<std::string>& text) {
    return text ? std::optional<base::Value>(*text) : std::nullopt;
}

}  // namespace

// Even a none value makes the reference, so afterwards linkedEntity() is non-null with an empty
// id. The write shows in every association holding the same object: if a copy of a link to "12" is
// set to "15", the source reads "15" too. Use setLinkedEntity with a new object to change one
// alone.
void ZKPAttachableAssociation::setLinkedEntityId(OptionalString v) {
    if (!linkedEntity_) linkedEntity_ = std::make_shared<V3ReferenceTypeDTO>();
    linkedEntity_->id = std::move(v);
}

void ZKPAttachableAssociation::setLinkedEntityType(OptionalString v) {
    if (!linkedEntity_) linkedEntity_ = std::make_shared<V3ReferenceTypeDTO>();
    linkedEntity_->type = std::move(v);
}

// The base class's map is not called, so the common entity members stay out of the nested element;
// attachableId is not written either. The flag is passed even when false.
void ZKPAttachableAssociation::toV3Map(base::Dictionary& body) const {
    setJSONKeyValuePairs(body, {{ZKP_V3_LINKED_ENTITY_TYPE, optionalText(linkedEntityType())},
                                {ZKP_V3_LINKED_ENTITY_ID, optionalText(linkedEntityId())},
                                {ZKP_V3_INCLUDE_ON_SEND, base::Value(includeOnSend_)}});
}

std::shared_ptr<base::Object> ZKPAttachableAssociation::copy() const {
    auto made = std::make_shared<ZKPAttachableAssociation>();
    made->attachableId_ = attachableId_;
    made->linkedEntity_ = linkedEntity_;
    made->includeOnSend_ = includeOnSend_;
    return made;
}

void ZKPAttachableAssociation::encodeWithCoder(base::Coder& coder) const {
    ZKPEntityBase::encodeWithCoder(coder);
    coder.encodeObject(textValue(attachableId_), "attachableId");
    // A null reference is encoded as an empty Value, so the key is written in both cases.
    coder.encodeObject(linkedEntity_ ? base::Value(linkedEntity_) : base::Value(), "linkedEntity");
    coder.encodeBool(includeOnSend_, "includeOnSend");
}

bool ZKPAttachableAssociation::initWithCoder(base::Coder& coder) {
    // The base part is read first, as it was written; if it fails, the association's own fields
    // keep their values.
    if (!ZKPEntityBase::initWithCoder(coder)) return false;
    const base::Value id = coder.decodeObjectOfClass(base::Class::kString, "attachableId");
    attachableId_ = id.asString() ? std::optional<std::string>(*id.asString()) : std::nullopt;
    linkedEntity_ = coder.decodeObjectOfClass<V3ReferenceTypeDTO>("linkedEntity");
    includeOnSend_ = coder.decodeBoolForKey("includeOnSend");
    // The check comes after the assignments, so an object for which this answers false may be
    // partly filled and should be dropped.
    return !coder.error();
}

std::string ZKPAttachableAssociation::description() const {
    return base::format(
        "<#ZKPAttachableAssociation %@; attachableId=%@; linkedEntityId=%@; linkedEntityType=%@ "
        "includeOnSend=%ld>",
        ZKPEntityBase::description(), attachableId_, linkedEntityId(), linkedEntityType(),
        static_cast<std::int64_t>(includeOnSend_ ? 1 : 0));
}
