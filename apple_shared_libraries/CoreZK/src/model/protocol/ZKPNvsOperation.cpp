#include "model/protocol/ZKPNvsOperation.h"

#include "app/ZKPAppContext.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfiguration.h"
#include "model/protocol/ZKPNvsOperationResponse.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPNvsOperation::runtimeClass = base::ClassBuilder<ZKPNvsOperation, ZKPOperation>::lazy(
    "ZKPNvsOperation", [](base::ClassBuilder<ZKPNvsOperation, ZKPOperation>& c) {
        c.property("xmlNsXsi", &ZKPNvsOperation::xmlNsXsi_)
            .property("xmlNsXsd", &ZKPNvsOperation::xmlNsXsd_)
            .property("xmlNs", &ZKPNvsOperation::xmlNs_);
    });

const base::Class& ZKPNvsTxnModOperation::runtimeClass =
    base::ClassBuilder<ZKPNvsTxnModOperation, ZKPNvsOperation>::lazy(
        "ZKPNvsTxnModOperation", [](base::ClassBuilder<ZKPNvsTxnModOperation, ZKPNvsOperation>& c) {
            c.property("realmId", &ZKPNvsTxnModOperation::realmId_)
                .property("transaction", &ZKPNvsTxnModOperation::transaction_);
        });

const base::Class& ZKPNvsTxnReadOperation::runtimeClass =
    base::ClassBuilder<ZKPNvsTxnReadOperation, ZKPNvsOperation>::lazy(
        "ZKPNvsTxnReadOperation", [](base::ClassBuilder<ZKPNvsTxnReadOperation, ZKPNvsOperation>& c) {
            c.property("transactionIdSet", &ZKPNvsTxnReadOperation::transactionIdSet_)
                .property("templateRefMapEnable", &ZKPNvsTxnReadOperation::templateRefMapEnable_)
                .property("includeDiscountLineDetails", &ZKPNvsTxnReadOperation::includeDiscountLineDetails_)
                .property("includeGroupMemberFlag", &ZKPNvsTxnReadOperation::includeGroupMemberFlag_);
        });

namespace {

// A v2 operation starts from a mapping of its own rather than the older protocol's (whose "operationId"
// attribute and dependency list are no part of v2); its subclasses extend their superclass's as usual.
std::shared_ptr<XMLSimpleElementMetaData> allocNvsMetaData(const base::Class& cls) {
    const base::Class* super = cls.superclass();
    if (super && super != &ZKPOperation::runtimeClass)
        if (auto inherited = getXMLMetaData(*super))
            return inherited->copyMetaData(getXMLElementName(cls), &cls);
    return std::make_shared<XMLComplexElementMetaData>(getXMLElementName(cls), &cls);
}

[[maybe_unused]] const bool kMappings[] = {
    registerXMLMapping("ZKPNvsOperation", {.allocXMLMetaData = allocNvsMetaData,
                                           .fillXMLMetaData =
                                               [](XMLComplexElementMetaData& node) {
                                                   node.addAttribute("xmlns:xsi", "xmlNsXsi");
                                                   node.addAttribute("xmlns:xsd", "xmlNsXsd");
                                                   node.addAttribute("xmlns", "xmlNs");
                                               }}),
    registerXMLMapping("ZKPNvsTxnModOperation",
                       {.getXMLElementName = [](const base::Class&) { return std::string("Mod"); },
                        .fillXMLMetaData =
                            [](XMLComplexElementMetaData& node) {
                                node.addAttribute("RequestId", "operationId");
                                node.setIsOrdered(true);
                                node.addSimpleChildElement("ExternalRealmId", "realmId");
                            }}),
    registerXMLMapping(
        "ZKPNvsTxnReadOperation",
        {.fillXMLMetaData =
             [](XMLComplexElementMetaData& node) {
                 node.addAttribute("IncludeGroupMemberFlag", "includeGroupMemberFlag");
                 node.setIsOrdered(true);
                 node.addArrayWithName("TransactionIdSet", "transactionIdSet", {&ZKPNvsId::runtimeClass});
                 node.addSimpleChildElement("TemplateRefMapEnable", "templateRefMapEnable");
                 node.addSimpleChildElement("IncludeDiscountLineDetails", "includeDiscountLineDetails");
             }}),
};

}  // namespace

ZKPNvsOperation::ZKPNvsOperation()
    : xmlNsXsi_(std::string(ZKP_XML_SCHEMA_INSTANCE_NAMESPACE)),
      xmlNsXsd_(std::string(ZKP_XML_SCHEMA_NAMESPACE)),
      xmlNs_(dataServicesNamespace()) {}

std::string ZKPNvsOperation::dataServicesNamespace() {
    const auto configuration = ZKPAppConfig::configuration();
    const base::Value configured =
        configuration ? configuration->objectForKey(ZKP_NVS_NAMESPACE_KEY) : base::Value();
    const std::string* text = configured.asString();
    return text && !text->empty() ? *text : std::string(ZKP_NVS_DEFAULT_NAMESPACE);
}

std::string ZKPNvsOperation::description() const {
    return base::format("<#%@ type=%@; requestId=%@>", className(), type(), operationId());
}

ZKPNvsTxnModOperation::ZKPNvsTxnModOperation() {
    if (const auto context = ZKPAppContext::sharedInstance()) realmId_ = context->currentRealmId();
}

const base::Class* ZKPNvsTxnModOperation::responseKlass() const {
    return &ZKPNvsModOperationResult::runtimeClass;
}

std::string ZKPNvsTxnModOperation::description() const {
    return base::format("<#%@ type=%@; requestId=%@; realmId=%@; transaction=%@>", className(), type(),
                        operationId(), realmId_,
                        transaction_ ? transaction_->description() : std::string("(null)"));
}

ZKPNvsTxnReadOperation::ZKPNvsTxnReadOperation() { setOperationId(std::nullopt); }

std::string ZKPNvsTxnReadOperation::description() const {
    std::string ids;
    for (const auto& id : transactionIdSet_) {
        if (!ids.empty()) ids += ", ";
        ids += id ? id->zkpId() : std::string("(null)");
    }
    return base::format("<#%@ type=%@; ids=[%@]>", className(), type(), ids);
}
