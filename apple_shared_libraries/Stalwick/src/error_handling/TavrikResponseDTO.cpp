/*
 * Maps the XML error envelope of a service reply onto three nested objects and renders them as
 * text. Each class registers its properties by name, and the XML mappings refer to those same
 * names, so a renamed property must change in both places. Parsing starts from the class of the
 * outermost object and reaches the fault and its errors through the mappings. The descriptions
 * nest the same way, from the response down.
 */
#include "error_handling/TavrikResponseDTO.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/XMLParserDelegate.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ErrorDTO::runtimeClass =
    base::ClassBuilder<ErrorDTO>::lazy("ErrorDTO", [](base::ClassBuilder<ErrorDTO>& c) {
        c.property("code", &ErrorDTO::code)
            .property("element", &ErrorDTO::element)
            .property("message", &ErrorDTO::message)
            .property("detail", &ErrorDTO::detail);
    });

const base::Class& FaultDTO::runtimeClass =
    base::ClassBuilder<FaultDTO>::lazy("FaultDTO", [](base::ClassBuilder<FaultDTO>& c) {
        c.property("type", &FaultDTO::type).property("errors", &FaultDTO::errors);
    });

const base::Class& TavrikResponseDTO::runtimeClass = base::ClassBuilder<TavrikResponseDTO>::lazy(
    "TavrikResponseDTO", [](base::ClassBuilder<TavrikResponseDTO>& c) {
        c.property("requestId", &TavrikResponseDTO::requestId)
            .property("time", &TavrikResponseDTO::time)
            .property("status", &TavrikResponseDTO::status)
            .property("fault", &TavrikResponseDTO::fault);
    });

namespace {

// An absent value prints as "(null)" while a present but empty one prints as nothing, so the two
// can be told apart in a description.
std::string text(const std::optional<std::string>& s) { return s ? *s : std::string("(null)"); }

// The array exists for its initialisers: building it is what registers the three mappings. The
// stored results are not examined.
const bool kMappings[] = {
    registerXMLMapping("ErrorDTO", {.getXMLElementName = [](const base::Class&) { return std::string("Error"); },
                                    .fillXMLMetaData =
                                        [](XMLComplexElementMetaData& node) {
                                            // One name serves as both XML attribute and property
                                            // here, whereas the child elements below pass the two
                                            // separately because they differ in case.
                                            node.addAttributes({"code", "element"});
                                            node.addSimpleChildElement("Message", "message");
                                            node.addSimpleChildElement("Detail", "detail");
                                        }}),
    registerXMLMapping("FaultDTO", {.getXMLElementName = [](const base::Class&) { return std::string("Fault"); },
                                    .fillXMLMetaData =
                                        [](XMLComplexElementMetaData& node) {
                                            node.addAttribute("type");
                                            // No element name is passed here; "Error" comes from
                                            // the mapping of ErrorDTO above.
                                            node.addChildElementOfType(&ErrorDTO::runtimeClass, "errors");
                                        }}),
    registerXMLMapping("TavrikResponseDTO",
                       {.getXMLElementName = [](const base::Class&) { return std::string("TavrikResponse"); },
                        .fillXMLMetaData =
                            [](XMLComplexElementMetaData& node) {
                                node.addAttributes({"requestId", "time", "status"});
                                node.addChildElement("Fault", "fault");
                            }}),
};

}  // namespace

std::string ErrorDTO::description() const {
    return base::format("<#ErrorDTO code=%@; element=%@; message=%@; detail=%@", text(code), text(element),
                        text(message), text(detail));
}

std::string FaultDTO::description() const {
    // The errors go into a base::Array so that base::Value formats the list; an empty vector takes
    // the same path.
    base::Array list;
    for (const auto& e : errors) list.emplace_back(e);
    return base::format("<#FaultDTO type=%@; errors=%@", text(type), base::Value(std::move(list)).description());
}

std::string TavrikResponseDTO::description() const {
    return base::format("<#TavrikResponseDTO requestId=%@; time=%@; status=%@; fault=%@;", text(requestId),
                        time ? base::Value(*time).description() : std::string("(null)"), text(status),
                        fault ? fault->description() : std::string("(null)"));
}

// Answers null both when the reader yields nothing and when the object it yields is not a
// TavrikResponseDTO, so callers need one check.
std::shared_ptr<TavrikResponseDTO> TavrikResponseDTO::parseSerializedTavrikResponse(std::string_view data) {
    (void)kMappings;
    XMLParserDelegate reader;
    return std::dynamic_pointer_cast<TavrikResponseDTO>(reader.parseXML(data, &runtimeClass));
}
