/*
 * Registers the class with the runtime and the XML mapping, and implements its copying, coding and
 * text form. Reads and writes of the external id pass through one switch, usingV3, which picks the
 * field behind it at each call. The copy, the archive and the description therefore use the id as
 * it reads at that moment, not the raw externalId_ field.
 */
#include "model/accounting/ZKPListEntityRef.h"

#include "app/ZKPAppContext.h"
#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPListEntityRef::runtimeClass = base::ClassBuilder<ZKPListEntityRef>::lazy(
    "ZKPListEntityRef", [](base::ClassBuilder<ZKPListEntityRef>& c) {
        c.property("internalId", &ZKPListEntityRef::internalId, &ZKPListEntityRef::setInternalId)
            .property("externalId", &ZKPListEntityRef::externalId, &ZKPListEntityRef::setExternalId)
            .property("name", &ZKPListEntityRef::name, &ZKPListEntityRef::setName)
            .protocol("Copying")
            .protocol("Coding");
    });

namespace {

// The initializer does the registering; the constant itself is never read. The ids travel as
// attributes, the name as a child element.
[[maybe_unused]] const bool kMapping = registerXMLMapping("ZKPListEntityRef", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                                             node.addAttribute("internalId");
                                             node.addAttribute("externalId");
                                             node.addSimpleChildElement("name");
                                         }});

bool usingV3() { return ZKPAppContext::sharedInstance()->usingV3DataServices(); }

base::Value optionalValue(const std::optional<std::string>& text) { return text ? base::Value(*text) : base::Value(); }

// A missing or non-string value becomes absent, while an empty string stays present.
std::optional<std::string> decodeText(base::Coder& coder, std::string_view key) {
    const base::Value v = coder.decodeObjectOfClass(base::Class::kString, key);
    return v.asString() ? std::optional<std::string>(*v.asString()) : std::nullopt;
}

}  // namespace

ZKPListEntityRef::OptionalString ZKPListEntityRef::externalId() const {
    return usingV3() ? internalId_ : externalId_;
}

// Under V3 this overwrites the internal id and leaves externalId_ untouched.
void ZKPListEntityRef::setExternalId(OptionalString id) {
    if (usingV3())
        internalId_ = std::move(id);
    else
        externalId_ = std::move(id);
}

std::shared_ptr<base::Object> ZKPListEntityRef::copy() const {
    auto made = std::make_shared<ZKPListEntityRef>();
    made->setInternalId(internalId_);
    // Under V3 this writes internalId_ a second time with the same value.
    made->setExternalId(externalId());
    made->setName(name_);
    return made;
}

void ZKPListEntityRef::encodeWithCoder(base::Coder& coder) const {
    coder.encodeObject(optionalValue(internalId_), "internalId");
    coder.encodeObject(optionalValue(externalId()), "externalId");
    coder.encodeObject(optionalValue(name_), "name");
}

bool ZKPListEntityRef::initWithCoder(base::Coder& coder) {
    setInternalId(decodeText(coder, "internalId"));
    // Under V3 both setters write internalId_, so the later one decides. An archive written under
    // V3 holds one id under both keys.
    setExternalId(decodeText(coder, "externalId"));
    setName(decodeText(coder, "name"));
    return !coder.error();
}

std::string ZKPListEntityRef::description() const {
    return base::format("<#ZKPListEntityRef internalId=%@; externalId=%@; name=%@>", internalId_, externalId(), name_);
}
