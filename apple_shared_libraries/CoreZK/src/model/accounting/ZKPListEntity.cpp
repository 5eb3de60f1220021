/*
 * Carries a name and an active flag through the XML mapping, the service body, copying and the
 * coder. The body, copy and coder methods call ZKPEntityBase first and then handle the values held
 * here, of which the body gets just the flag. The coder pair shares the keys "name" and
 * "isActive", so both sides must change together.
 */
#include "model/accounting/ZKPListEntity.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPV3Constants.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPListEntity::runtimeClass = base::ClassBuilder<ZKPListEntity, ZKPEntityBase>::lazy(
    "ZKPListEntity", [](base::ClassBuilder<ZKPListEntity, ZKPEntityBase>& c) {
        c.property("name", &ZKPListEntity::name_).property("isActive", &ZKPListEntity::isActive_);
    });

namespace {

[[maybe_unused]] const bool kMapping = registerXMLMapping("ZKPListEntity", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                                             node.addAttribute("active", "isActive");
                                             node.addSimpleChildElement("name");
                                         }});

}  // namespace

ZKPEntityBase::OptionalString ZKPListEntity::localizedNameForEntityName(const OptionalString& name) const {
    return name;
}

void ZKPListEntity::toV3Map(base::Dictionary& body) const {
    ZKPEntityBase::toV3Map(body);
    setJSONValue(body, base::Value(isActive_), ZKP_V3_ACTIVE);
}

// The cast is unchecked and relies on the base copy making a ZKPListEntity. The order tag, linked
// entry and linked reference are not carried over here, so a subclass that uses them has to set
// them on the copy.
std::shared_ptr<base::Object> ZKPListEntity::copy() const {
    auto made = std::static_pointer_cast<ZKPListEntity>(ZKPEntityBase::copy());
    made->name_ = name_;
    made->isActive_ = isActive_;
    return made;
}

void ZKPListEntity::encodeWithCoder(base::Coder& coder) const {
    ZKPEntityBase::encodeWithCoder(coder);
    coder.encodeObject(name_ ? base::Value(*name_) : base::Value(), "name");
    coder.encodeBool(isActive_, "isActive");
}

bool ZKPListEntity::initWithCoder(base::Coder& coder) {
    if (!ZKPEntityBase::initWithCoder(coder)) return false;
    const base::Value name = coder.decodeObjectOfClass(base::Class::kString, "name");
    // A value that is not text leaves the entry without a name; this alone does not fail the
    // decoding.
    name_ = name.asString() ? OptionalString(*name.asString()) : std::nullopt;
    isActive_ = coder.decodeBoolForKey("isActive");
    return !coder.error();
}

std::string ZKPListEntity::debugDescription() const {
    return base::format("#ZKPListEntity: [name=%@; isActive=%@]:%@", name_, isActive_ ? "YES" : "NO",
                        ZKPEntityBase::debugDescription());
}
