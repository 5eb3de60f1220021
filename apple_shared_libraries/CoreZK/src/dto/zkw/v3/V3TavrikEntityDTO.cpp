#include "dto/zkw/v3/V3TavrikEntityDTO.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "dto/zkw/v3/V3ModificationMetaDataDTO.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

const base::Class& V3TavrikEntityDTO::runtimeClass =
    base::ClassBuilder<V3TavrikEntityDTO, V3EntityBaseDTO>::lazy(
        "V3TavrikEntityDTO", [](base::ClassBuilder<V3TavrikEntityDTO, V3EntityBaseDTO>& c) {
            c.property("domain", &V3TavrikEntityDTO::domain)
                .property("status", &V3TavrikEntityDTO::status)
                .property("sparse", &V3TavrikEntityDTO::sparse)
                .getter("isSparse")
                .property("externalKey", &V3TavrikEntityDTO::externalKey)
                .property("syncToken", &V3TavrikEntityDTO::syncToken)
                .property("metaData", &V3TavrikEntityDTO::metaData);
        });

namespace {
[[maybe_unused]] const bool kMapping =
    registerV3XMLMapping("V3TavrikEntityDTO", "TavrikEntity", [](XMLComplexElementMetaData& node) {
        node.addAttributes({"domain", "status", "sparse"});
        node.addSimpleChildElement("ExternalKey", "externalKey");
        node.addSimpleChildElement("SyncToken", "syncToken");
        addV3ChildElement(node, "MetaData", "metaData", V3ModificationMetaDataDTO::runtimeClass);
    });
}  // namespace

bool V3TavrikEntityDTO::isDeleted() const { return status == "Deleted"; }

std::string V3TavrikEntityDTO::description() const {
    return base::format("<%@: id=%@; status=%@; sparse=%d; syncToken=%@>", className(), id, status, sparse,
                        syncToken);
}
