#include "model/protocol/ZKPOperationResult.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPOperationResult::runtimeClass = base::ClassBuilder<ZKPOperationResult>::lazy(
    "ZKPOperationResult", [](base::ClassBuilder<ZKPOperationResult>& c) {
        c.property("operationId", &ZKPOperationResult::operationId);
    });

namespace {

[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPOperationResult", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) { node.addAttribute("operationId"); }});

}  // namespace

std::string ZKPOperationResult::description() const {
    return base::format("<#%@ operationId=%@>", className(), operationId);
}
