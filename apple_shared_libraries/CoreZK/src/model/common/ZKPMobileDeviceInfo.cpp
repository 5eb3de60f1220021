/*
 * Describes the device-info class to the runtime and to the XML mapping, and prints it for logs.
 * The property list gives access to the fields by name, and the mapping decides which of those
 * names become attributes and which a child element.
 */
#include "model/common/ZKPMobileDeviceInfo.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPMobileDeviceInfo::runtimeClass = base::ClassBuilder<ZKPMobileDeviceInfo>::lazy(
    "ZKPMobileDeviceInfo", [](base::ClassBuilder<ZKPMobileDeviceInfo>& c) {
        c.property("deviceId", &ZKPMobileDeviceInfo::deviceId_)
            .property("phoneNumber", &ZKPMobileDeviceInfo::phoneNumber_)
            .property("ipAddress", &ZKPMobileDeviceInfo::ipAddress_)
            .property("deviceType", &ZKPMobileDeviceInfo::deviceType_)
            .property("userAgent", &ZKPMobileDeviceInfo::userAgent_)
            .property("geoLocation", &ZKPMobileDeviceInfo::geoLocation_);
    });

namespace {

[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPMobileDeviceInfo", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           // The names repeat the property names registered above; keep the two
                           // lists in step when renaming one.
                           node.addAttributes({"deviceId", "phoneNumber", "ipAddress", "deviceType", "userAgent"});
                           // The location is an object with its own fields, so it is a child
                           // element, not an attribute.
                           node.addChildElement("geoLocation");
                       }});

}  // namespace

std::string ZKPMobileDeviceInfo::description() const {
    // The location is tested before its description is taken, since it may be null.
    return base::format(
        "<#ZKPMobileDeviceInfo deviceId=%@; phoneNumber=%@; ipAddress=%@; deviceType=%@; userAgent=%@; geoLocation=%@>",
        deviceId_, phoneNumber_, ipAddress_, deviceType_, userAgent_,
        geoLocation_ ? geoLocation_->description() : std::string("(null)"));
}
