/*
 * Carries the tag that contact details share, and moves it through the property table, XML, V3
 * bodies and the coder. Lookups on a contact's lists select entries by this tag.
 */
#include "model/accounting/ZKPContactInfo.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Error.h"
#include "base/Format.h"
#include "json/ZKPJSONWrapper.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPContactInfo::runtimeClass =
    base::ClassBuilder<ZKPContactInfo>::lazy("ZKPContactInfo", [](base::ClassBuilder<ZKPContactInfo>& c) {
        c.property("type", &ZKPContactInfo::type_).protocol("Copying").protocol("Coding");
    });

namespace {

[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPContactInfo", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) { node.addAttribute("type"); }});

}  // namespace

// Writes only the tag, under ZKP_V3_TAG.
void ZKPContactInfo::toV3Map(base::Dictionary& body) const { setJSONKeyValuePairs(body, {{ZKP_V3_TAG, member(type_)}}); }

base::Dictionary ZKPContactInfo::toV3Dictionary() const {
    base::Dictionary body;
    toV3Map(body);
    return body;
}

// Creates the instance from the object's runtime class, so a registered subclass yields its own
// type. Only the tag is carried over here; fields a subclass adds are not. Throws when there is no
// class or the new instance is not a ZKPContactInfo.
std::shared_ptr<base::Object> ZKPContactInfo::copy() const {
    const base::Class* cls = objectClass();
    auto made = cls ? std::dynamic_pointer_cast<ZKPContactInfo>(cls->makeInstance()) : nullptr;
    if (!made) throw base::InternalInconsistency("A contact detail class must be registered with the runtime");
    made->type_ = type_;
    return made;
}

void ZKPContactInfo::encodeWithCoder(base::Coder& coder) const { coder.encodeObject(optionalValue(type_), "type"); }

// A missing tag is no failure by itself; only a coder error gives false.
bool ZKPContactInfo::initWithCoder(base::Coder& coder) {
    type_ = decodeText(coder, "type");
    return !coder.error();
}

std::string ZKPContactInfo::description() const { return base::format("<#ZKPContactInfo type=%@>", type_); }

// Anything other than a string reads as absent.
ZKPContactInfo::OptionalString ZKPContactInfo::decodeText(base::Coder& coder, std::string_view key) {
    const base::Value v = coder.decodeObjectOfClass(base::Class::kString, key);
    return v.asString() ? OptionalString(*v.asString()) : std::nullopt;
}
