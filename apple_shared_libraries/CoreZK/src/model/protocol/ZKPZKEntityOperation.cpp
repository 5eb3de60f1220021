#include "model/protocol/ZKPZKEntityOperation.h"

#include "base/Class.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPZKEntityOperation::runtimeClass =
    base::ClassBuilder<ZKPZKEntityOperation, ZKPOperation>::lazy(
        "ZKPZKEntityOperation", [](base::ClassBuilder<ZKPZKEntityOperation, ZKPOperation>& c) {
            c.property("type", &ZKPZKEntityOperation::type);
        });

const base::Class& ZKPZKWriteOperation::runtimeClass =
    base::ClassBuilder<ZKPZKWriteOperation, ZKPZKEntityOperation>::lazy(
        "ZKPZKWriteOperation", [](base::ClassBuilder<ZKPZKWriteOperation, ZKPZKEntityOperation>& c) {
            c.property("entities", &ZKPZKWriteOperation::entities);
        });

const base::Class& ZKPZKDeleteOperation::runtimeClass =
    base::ClassBuilder<ZKPZKDeleteOperation, ZKPZKEntityOperation>::lazy(
        "ZKPZKDeleteOperation", [](base::ClassBuilder<ZKPZKDeleteOperation, ZKPZKEntityOperation>& c) {
            c.property("entities", &ZKPZKDeleteOperation::entities);
        });

namespace {

// Entity classes are found by name: a kind that is not part of the program is not accepted.
[[maybe_unused]] const bool kMappings[] = {
    registerXMLMapping("ZKPZKEntityOperation",
                       {.getXMLElementName = [](const base::Class&) { return std::string("zkEntityOperation"); },
                        .fillXMLMetaData = [](XMLComplexElementMetaData& node) { node.addAttribute("type"); }}),
    registerXMLMapping("ZKPZKWriteOperation",
                       {.getXMLElementName = [](const base::Class&) { return std::string("zkWriteOperation"); },
                        .fillXMLMetaData =
                            [](XMLComplexElementMetaData& node) {
                                node.addArrayWithName("entities", {base::Class::named("ZKPInvoice"),
                                                                   base::Class::named("ZKPCustomer"),
                                                                   base::Class::named("ZKPSalesReceipt"),
                                                                   base::Class::named("ZKPNote"),
                                                                   base::Class::named("ZKPReceivePayment")});
                            }}),
    registerXMLMapping("ZKPZKDeleteOperation",
                       {.getXMLElementName = [](const base::Class&) { return std::string("zkDeleteOperation"); },
                        .fillXMLMetaData =
                            [](XMLComplexElementMetaData& node) {
                                node.addArrayWithName("entities", {base::Class::named("ZKPEstimate"),
                                                                   base::Class::named("ZKPInvoice"),
                                                                   base::Class::named("ZKPSalesReceipt")});
                            }}),
};

}  // namespace

std::string ZKPZKEntityOperation::description() const {
    return base::format("%@; type=%@", ZKPOperation::description(), type);
}
