#include "dto/ZKPNvsTxnTemplate.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPNvsTxnTemplate::runtimeClass =
    base::ClassBuilder<ZKPNvsTxnTemplate, ZKPNvsCustomField>::lazy(
        "ZKPNvsTxnTemplate", [](base::ClassBuilder<ZKPNvsTxnTemplate, ZKPNvsCustomField>& c) {
            c.property("templateId", &ZKPNvsTxnTemplate::templateId_)
                .property("templateName", &ZKPNvsTxnTemplate::templateName_);
        });

namespace {

// After the inherited "xsi:type" and "DefinitionId" (the copy of the custom field's mapping).
[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPNvsTxnTemplate", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           node.addChildElement("TemplateId", "templateId");
                           node.addSimpleChildElement("TemplateName", "templateName");
                       }});

}  // namespace

ZKPNvsTxnTemplate::ZKPNvsTxnTemplate() {
    setDefinitionId(std::string("0"));
    setXmlNs1(std::string("TemplateRef"));
}

std::shared_ptr<ZKPNvsCustomField> ZKPNvsTxnTemplate::copy() const {
    auto made = std::make_shared<ZKPNvsTxnTemplate>();
    made->setXmlNs1(xmlNs1());
    made->setDefinitionId(definitionId());
    made->templateId_ = zkpCopyOf(templateId_);
    made->templateName_ = templateName_;
    return made;
}

std::string ZKPNvsTxnTemplate::description() const {
    return base::format("<#ZKPNvsTxnTemplate xsi:type=%@; definitionId=%@; templateId=%@; templateName=%@>",
                        xmlNs1(), definitionId(), templateId_ ? templateId_->zkpId() : std::string("(null)"),
                        templateName_);
}
