#include "dto/zkw/v3/V3ModificationMetaDataDTO.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/Value.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

const base::Class& V3ModificationMetaDataDTO::runtimeClass =
    base::ClassBuilder<V3ModificationMetaDataDTO>::lazy(
        "V3ModificationMetaDataDTO", [](base::ClassBuilder<V3ModificationMetaDataDTO>& c) {
            c.property("createTime", &V3ModificationMetaDataDTO::createTime)
                .property("lastUpdatedTime", &V3ModificationMetaDataDTO::lastUpdatedTime)
                .property("serverLastUpdatedTime", &V3ModificationMetaDataDTO::serverLastUpdatedTime)
                .property("synchronized", &V3ModificationMetaDataDTO::synchronized);
        });

namespace {
[[maybe_unused]] const bool kMapping = registerV3XMLMapping(
    "V3ModificationMetaDataDTO", "ModificationMetaData", [](XMLComplexElementMetaData& node) {
        node.addSimpleChildElement("CreateTime", "createTime");
        node.addSimpleChildElement("LastUpdatedTime", "lastUpdatedTime");
        node.addSimpleChildElement("ServerLastUpdatedTime", "serverLastUpdatedTime");
        node.addSimpleChildElement("Synchronized", "synchronized");
    });
}  // namespace

std::string V3ModificationMetaDataDTO::description() const {
    const base::Value updated = lastUpdatedTime ? base::Value(*lastUpdatedTime) : base::Value();
    return base::format("<V3ModificationMetaDataDTO: lastUpdatedTime=%@; synchronized=%d>", updated,
                        synchronized);
}
