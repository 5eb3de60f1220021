/*
 * Makes the record's two timestamps reachable by property name, maps them to XML children of
 * "MetaData", and prints them for diagnostics. The XML mapping finds each value through the
 * property name, so a name in the mapping has to match one registered with the class builder.
 */
#include "dto/ZKPNvsMetaData.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "model/accounting/ZKPCodingValues.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPNvsMetaData::runtimeClass =
    base::ClassBuilder<ZKPNvsMetaData>::lazy("ZKPNvsMetaData", [](base::ClassBuilder<ZKPNvsMetaData>& c) {
        c.property("createTime", &ZKPNvsMetaData::createTime_)
            .property("lastUpdatedTime", &ZKPNvsMetaData::lastUpdatedTime_);
    });

namespace {

// Unordered: the children come out in declaration order.
[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPNvsMetaData", {.getXMLElementName = [](const base::Class&) { return std::string("MetaData"); },
                       .fillXMLMetaData =
                           [](XMLComplexElementMetaData& node) {
                               // The element starts with a capital, the property does not:
                               // "CreateTime" is filled from "createTime".
                               node.addSimpleChildElement("CreateTime", "createTime");
                               node.addSimpleChildElement("LastUpdatedTime", "lastUpdatedTime");
                           }});

}  // namespace

std::string ZKPNvsMetaData::description() const {
    return base::format("<#ZKPNvsMetaData createTime=%@; lastUpdatedTime=%@>", zkpOptionalValue(createTime_),
                        zkpOptionalValue(lastUpdatedTime_));
}
