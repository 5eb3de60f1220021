#include "model/protocol/ZKPGeocodeOperation.h"

#include "base/Class.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPGeocodeOperation::runtimeClass =
    base::ClassBuilder<ZKPGeocodeOperation, ZKPOperation>::lazy(
        "ZKPGeocodeOperation", [](base::ClassBuilder<ZKPGeocodeOperation, ZKPOperation>& c) {
            c.property("channel", &ZKPGeocodeOperation::channel)
                .property("address", &ZKPGeocodeOperation::address);
        });

const base::Class& ZKPGeocodeOperationResult::runtimeClass =
    base::ClassBuilder<ZKPGeocodeOperationResult, ZKPOperationResult>::lazy(
        "ZKPGeocodeOperationResult",
        [](base::ClassBuilder<ZKPGeocodeOperationResult, ZKPOperationResult>& c) {
            c.property("geocode", &ZKPGeocodeOperationResult::geocode);
        });

namespace {

[[maybe_unused]] const bool kMappings[] = {
    registerXMLMapping("ZKPGeocodeOperation", {.fillXMLMetaData =
                                                   [](XMLComplexElementMetaData& node) {
                                                       node.addAttribute("channel");
                                                       node.addChildElement("address");
                                                   }}),
    registerXMLMapping("ZKPGeocodeOperationResult",
                       {.getXMLElementName = [](const base::Class&) { return std::string("geocodeResult"); },
                        .fillXMLMetaData = [](XMLComplexElementMetaData& node) { node.addChildElement("geocode"); }}),
};

}  // namespace

std::string ZKPGeocodeOperation::description() const {
    return base::format("%@; channel=%@; address=%@", ZKPOperation::description(), channel,
                        address ? address->description() : std::string("(null)"));
}

std::string ZKPGeocodeOperationResult::entityTypeForChangeNotifications(const base::Class& cls) { return cls.name(); }

std::string ZKPGeocodeOperationResult::entityTypeForChangeNotifications() const {
    return entityTypeForChangeNotifications(*objectClass());
}

std::string ZKPGeocodeOperationResult::description() const {
    return base::format("%@; geocode=%@", ZKPOperationResult::description(),
                        geocode ? geocode->description() : std::string("(null)"));
}
