/*
 * Registers the payment service's direct request classes and their response with the runtime class
 * system, maps the card charge and the response to XML, and builds their description text. The
 * card charge derives from ZKPProcessPaymentRequest, which contributes the sensitive flag, and
 * through it from ZKPOperationRequest, which supplies the list of operations. Property names
 * registered in the class definitions are repeated as strings in kMappings, so both places have to
 * change together.
 */
#include "model/payment_processing/ZKPProcessPaymentRequest.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

// The empty lambda is deliberate in effect: the class adds no properties, but needs a runtimeClass
// so that it stands in the chain between ZKPOperationRequest and the card charge.
const base::Class& ZKPProcessPaymentRequest::runtimeClass =
    base::ClassBuilder<ZKPProcessPaymentRequest, ZKPOperationRequest>::lazy("ZKPProcessPaymentRequest",
                                                                            [](auto&) {});

const base::Class& ZKPProcessCCPaymentRequest::runtimeClass =
    base::ClassBuilder<ZKPProcessCCPaymentRequest, ZKPProcessPaymentRequest>::lazy(
        "ZKPProcessCCPaymentRequest",
        [](base::ClassBuilder<ZKPProcessCCPaymentRequest, ZKPProcessPaymentRequest>& c) {
            // This request carries the card number itself, where ZKPMerchantChargeOperation
            // carries a token.
            c.property("amount", &ZKPProcessCCPaymentRequest::amount)
                .property("creditCardNumber", &ZKPProcessCCPaymentRequest::creditCardNumber)
                .property("expirationDate", &ZKPProcessCCPaymentRequest::expirationDate)
                .property("billingZip", &ZKPProcessCCPaymentRequest::billingZip)
                .property("cardholderName", &ZKPProcessCCPaymentRequest::cardholderName)
                .property("securityCode", &ZKPProcessCCPaymentRequest::securityCode)
                .property("memo", &ZKPProcessCCPaymentRequest::memo)
                .property("mobileDeviceInfo", &ZKPProcessCCPaymentRequest::mobileDeviceInfo);
        });

const base::Class& ZKPPaymentOperationResponse::runtimeClass =
    base::ClassBuilder<ZKPPaymentOperationResponse, ZKPOperationResponse>::lazy(
        "ZKPPaymentOperationResponse",
        [](base::ClassBuilder<ZKPPaymentOperationResponse, ZKPOperationResponse>& c) {
            c.property("statusCode", &ZKPPaymentOperationResponse::statusCode)
                .property("authCode", &ZKPPaymentOperationResponse::authCode)
                .property("swId", &ZKPPaymentOperationResponse::swId)
                .property("transactionId", &ZKPPaymentOperationResponse::transactionId)
                .property("timestamp", &ZKPPaymentOperationResponse::timestamp);
        });

namespace {

// Filled for the side effect of its initializers, which register the mappings during static
// initialization. The request sets its element name because "paymentCharge" bears no relation to
// the class name; the response needs no such override.
[[maybe_unused]] const bool kMappings[] = {
    registerXMLMapping("ZKPProcessCCPaymentRequest",
                       {.getXMLElementName = [](const base::Class&) { return std::string("paymentCharge"); },
                        .fillXMLMetaData =
                            [](XMLComplexElementMetaData& node) {
                                node.addAttributes({"amount", "creditCardNumber", "expirationDate", "billingZip",
                                                    "cardholderName", "securityCode", "memo"});
                                // An object with fields of its own, so it cannot join the
                                // attribute list above.
                                node.addChildElement("mobileDeviceInfo");
                            }}),
    registerXMLMapping("ZKPPaymentOperationResponse", {.fillXMLMetaData =
                                                           [](XMLComplexElementMetaData& node) {
                                                               node.addAttributes({"statusCode", "authCode", "swId",
                                                                                   "transactionId", "timestamp"});
                                                           }}),
};

}  // namespace

// Does not call the parent's description. Only the number of operations is printed, so nothing
// from the operations themselves gets into the text; a request with two of them shows
// "operations=2".
std::string ZKPProcessCCPaymentRequest::description() const {
    return base::format("<#ZKPProcessCCPaymentRequest amount=%@; billingZip=%@; cardholderName=%@; memo=%@; "
                        "operations=%lu>",
                        amount ? amount->toString() : std::string("(null)"), billingZip, cardholderName, memo,
                        operations().size());
}

// Unlike the request, this starts with the parent's text and then adds its own fields, leaving out
// timestamp.
std::string ZKPPaymentOperationResponse::description() const {
    return base::format("%@; statusCode=%@; authCode=%@; swId=%@; transactionId=%@", ZKPOperationResponse::description(),
                        statusCode, authCode, swId, transactionId);
}
