#include "model/protocol/ZKPZKReadOperation.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "model/protocol/ZKPZKOperationResult.h"
#include "utilities/ZKPLogger.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPTransactionFilter::runtimeClass = base::ClassBuilder<ZKPTransactionFilter>::lazy(
    "ZKPTransactionFilter", [](base::ClassBuilder<ZKPTransactionFilter>& c) {
        c.property("status", &ZKPTransactionFilter::status)
            .property("dateFrom", &ZKPTransactionFilter::dateFrom)
            .property("dateTo", &ZKPTransactionFilter::dateTo);
    });

const base::Class& ZKPZKReadOperation::runtimeClass =
    base::ClassBuilder<ZKPZKReadOperation, ZKPZKEntityOperation>::lazy(
        "ZKPZKReadOperation", [](base::ClassBuilder<ZKPZKReadOperation, ZKPZKEntityOperation>& c) {
            c.property("thinObjects", &ZKPZKReadOperation::thinObjects)
                .property("updatedSince", &ZKPZKReadOperation::updatedSince)
                .property("pagingInfo", &ZKPZKReadOperation::pagingInfo)
                .property("idList", &ZKPZKReadOperation::idList)
                .property("partyReferenceIdList", &ZKPZKReadOperation::partyReferenceIdList)
                .property("transactionFilter", &ZKPZKReadOperation::transactionFilter);
        });

namespace {

[[maybe_unused]] const bool kMappings[] = {
    registerXMLMapping("ZKPTransactionFilter", {.fillXMLMetaData =
                                                    [](XMLComplexElementMetaData& node) {
                                                        node.addAttributes({"status", "dateFrom", "dateTo"});
                                                    }}),
    registerXMLMapping("ZKPZKReadOperation",
                       {.getXMLElementName = [](const base::Class&) { return std::string("zkReadOperation"); },
                        .fillXMLMetaData =
                            [](XMLComplexElementMetaData& node) {
                                node.addAttributes({"thinObjects", "updatedSince"});
                                node.addArrayWithName("partyReferenceIdList", {&ZKPId::runtimeClass});
                                node.addArrayWithName("idList", {&ZKPId::runtimeClass});
                                node.addChildElement("pagingInfo");
                                node.addChildElement("transactionFilter");
                            }}),
};

}  // namespace

std::string ZKPTransactionFilter::description() const {
    return base::format("<#ZKPTransactionFilter status=%@; dateFrom=%@; dateTo=%@>", status,
                        dateFrom ? base::Value(*dateFrom).description() : std::string("(null)"),
                        dateTo ? base::Value(*dateTo).description() : std::string("(null)"));
}

bool ZKPZKReadOperation::usesUpdateTime() const { return idList.empty(); }

bool ZKPZKReadOperation::hasMoreDataToFetch(const std::shared_ptr<ZKPOperationResult>& result) const {
    const auto entityResult = std::dynamic_pointer_cast<ZKPZKOperationResult>(result);
    if (!entityResult) {
        ZKP_LOG_ERROR("Invalid operation result passed into operation.");
        return false;
    }
    // A page of no entities is never full: asking again would repeat for ever.
    if (!pagingInfo || pagingInfo->size <= 0) return false;
    return entityResult->getNumEntities() >= static_cast<std::size_t>(pagingInfo->size);
}

std::string ZKPZKReadOperation::description() const {
    return base::format("%@; thinObjects=%@; ids=%lu; paging=%@", ZKPZKEntityOperation::description(),
                        thinObjects ? "YES" : "NO", idList.size(),
                        pagingInfo ? pagingInfo->description() : std::string("(null)"));
}
