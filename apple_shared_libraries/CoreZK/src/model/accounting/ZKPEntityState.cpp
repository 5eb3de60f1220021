/*
 * Registers the sync state's properties under their names, maps them to v2 XML and archives them
 * through a keyed coder. The property names tie the parts together: the XML mapping reads them to
 * find the fields, and the archive uses the same words as its keys. Renaming a field therefore
 * touches the registration, the mapping, both coder methods and the description.
 */
#include "model/accounting/ZKPEntityState.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPEntityState::runtimeClass =
    base::ClassBuilder<ZKPEntityState>::lazy("ZKPEntityState", [](base::ClassBuilder<ZKPEntityState>& c) {
        c.property("messageCode", &ZKPEntityState::messageCode_)
            .property("messageDescription", &ZKPEntityState::messageDescription_)
            .property("stateCode", &ZKPEntityState::stateCode_)
            .property("stateDescription", &ZKPEntityState::stateDescription_)
            .property("isError", &ZKPEntityState::isError_)
            .property("syncDate", &ZKPEntityState::syncDate_)
            .protocol("Coding");
    });

namespace {

// The constant exists for its initialiser: building it at static initialisation runs the
// registration, and the value itself is not read here.
[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPEntityState", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
        node.addAttribute("messageCode");
        node.addAttribute("stateCode");
        node.addAttribute("isError");
        // Both texts have a shorter attribute name in the XML than their property name, which
        // follows as the second argument.
        node.addAttribute("messageDesc", "messageDescription");
        node.addAttribute("stateDesc", "stateDescription");
        node.addSimpleChildElement("syncDate");
    }});

// An absent text becomes a null Value, not an empty string.
base::Value optionalValue(const std::optional<std::string>& text) { return text ? base::Value(*text) : base::Value(); }

}  // namespace

void ZKPEntityState::encodeWithCoder(base::Coder& coder) const {
    coder.encodeInt32(messageCode_, "messageCode");
    coder.encodeObject(optionalValue(messageDescription_), "messageDescription");
    coder.encodeInt32(stateCode_, "stateCode");
    coder.encodeObject(optionalValue(stateDescription_), "stateDescription");
    coder.encodeBool(isError_, "isError");
    coder.encodeObject(syncDate_ ? base::Value(*syncDate_) : base::Value(), "syncDate");
}

// Overwrites all six fields, then answers by the coder's error state. After a false result the
// object may therefore hold a mixture of decoded and default values.
bool ZKPEntityState::initWithCoder(base::Coder& coder) {
    messageCode_ = coder.decodeInt32ForKey("messageCode");
    auto text = [&](std::string_view key) -> std::optional<std::string> {
        // A decoded value that is not a string leaves the text absent.
        const base::Value v = coder.decodeObjectOfClass(base::Class::kString, key);
        return v.asString() ? std::optional<std::string>(*v.asString()) : std::nullopt;
    };
    messageDescription_ = text("messageDescription");
    stateCode_ = coder.decodeInt32ForKey("stateCode");
    stateDescription_ = text("stateDescription");
    isError_ = coder.decodeBoolForKey("isError");
    syncDate_ = coder.decodeObjectOfClass(base::Class::kDate, "syncDate").asDate();
    return !coder.error();
}

std::string ZKPEntityState::description() const {
    const base::Value date = syncDate_ ? base::Value(*syncDate_) : base::Value();
    return base::format("<#ZKPEntityState messageCode=%d; messageDescription=%@; stateCode=%d; "
                        "stateDescription=%@; isError=%d; syncDate=%@>",
                        messageCode_, messageDescription_, stateCode_, stateDescription_, isError_, date);
}
