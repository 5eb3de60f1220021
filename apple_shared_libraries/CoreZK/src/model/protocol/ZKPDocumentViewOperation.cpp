#include "model/protocol/ZKPDocumentViewOperation.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPDocumentViewOperation::runtimeClass =
    base::ClassBuilder<ZKPDocumentViewOperation, ZKPOperation>::lazy(
        "ZKPDocumentViewOperation", [](base::ClassBuilder<ZKPDocumentViewOperation, ZKPOperation>& c) {
            c.property("appInstanceId", &ZKPDocumentViewOperation::appInstanceId)
                .property("entity", &ZKPDocumentViewOperation::entity)
                .property("template", &ZKPDocumentViewOperation::templateEntity);
        });

const base::Class& ZKWDocumentViewOperation::runtimeClass =
    base::ClassBuilder<ZKWDocumentViewOperation, ZKPOperation>::lazy(
        "ZKWDocumentViewOperation", [](base::ClassBuilder<ZKWDocumentViewOperation, ZKPOperation>& c) {
            c.property("entity", &ZKWDocumentViewOperation::entity)
                .property("documentType", &ZKWDocumentViewOperation::documentType);
        });

namespace {

[[maybe_unused]] const bool kMappings[] = {
    registerXMLMapping("ZKPDocumentViewOperation", {.fillXMLMetaData =
                                                        [](XMLComplexElementMetaData& node) {
                                                            node.addAttribute("appInstanceId");
                                                            node.addChildElement("template");
                                                            node.addChildElement("entity");
                                                        }}),
    registerXMLMapping("ZKWDocumentViewOperation", {.fillXMLMetaData =
                                                        [](XMLComplexElementMetaData& node) {
                                                            node.addAttribute("documentType");
                                                            node.addChildElement("entity");
                                                        }}),
};

}  // namespace

std::string ZKPDocumentViewOperation::description() const {
    return base::format("%@; appInstanceId=%@; entity=%@", ZKPOperation::description(), appInstanceId,
                        entity ? entity->description() : std::string("(null)"));
}

std::string ZKWDocumentViewOperation::description() const {
    return base::format("%@; documentType=%@; entity=%@", ZKPOperation::description(), documentType,
                        entity ? entity->description() : std::string("(null)"));
}
