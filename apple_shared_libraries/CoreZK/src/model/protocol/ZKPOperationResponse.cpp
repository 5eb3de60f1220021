/*
 * Holds the reply to a batch: a general error, the server's request id and a list of results of
 * several kinds. The XML mapping names the result classes the list may contain. Callers then go
 * from an operation they sent to its result by comparing operation ids, or ask whether any result
 * brought data.
 */
#include "model/protocol/ZKPOperationResponse.h"

#include <algorithm>

#include "base/Class.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPOperationResponse::runtimeClass = base::ClassBuilder<ZKPOperationResponse>::lazy(
    "ZKPOperationResponse", [](base::ClassBuilder<ZKPOperationResponse>& c) {
        // These fields are public, unlike those of the v2 replies, so callers read and write them
        // directly.
        c.property("error", &ZKPOperationResponse::error)
            .property("serverRequestId", &ZKPOperationResponse::serverRequestId)
            .property("operationResults", &ZKPOperationResponse::operationResults);
    });

namespace {

// The result classes are found by name: a kind that is not part of the program is not accepted.
[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPOperationResponse", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           node.addChildElement("error");
                           node.addAttribute("serverRequestId");
                           // A new kind of result has to be added to this list as well as defined,
                           // or the mapping will not know it.
                           node.addArrayWithName("operationResults",
                                                 {base::Class::named("ZKPZKOperationResult"),
                                                  base::Class::named("ZKPMerchantChargeOperationResult"),
                                                  base::Class::named("ZKPMerchantSignatureOperationResult"),
                                                  base::Class::named("ZKPPaymentReceiptResult"),
                                                  base::Class::named("ZKPGeocodeOperationResult"),
                                                  base::Class::named("ZKPFeedbackOperationResult"),
                                                  base::Class::named("ZKPNetPromoterSurveyEligibilityOperationResult"),
                                                  base::Class::named("ZKPNetPromoterSurveyOperationResult")});
                       }});

}  // namespace

std::shared_ptr<ZKPOperationResult> ZKPOperationResponse::getResultFor(const ZKPOperation& operation) const {
    for (const auto& result : operationResults)
        if (result && result->operationId && result->operationId == operation.operationId()) return result;
    // Null means that no result carries this operation's id; the general error is not consulted
    // here.
    return nullptr;
}

bool ZKPOperationResponse::hasData() const {
    // Null entries are skipped, and an empty list gives false. A reply with an error still counts
    // as having data if one of its results does.
    return std::ranges::any_of(operationResults, [](const auto& result) { return result && result->hasData(); });
}

std::string ZKPOperationResponse::description() const {
    return base::format("<#ZKPOperationResponse serverRequestId=%@; error=%@; operationResults=%lu>", serverRequestId,
                        error ? error->description() : std::string("(null)"), operationResults.size());
}
