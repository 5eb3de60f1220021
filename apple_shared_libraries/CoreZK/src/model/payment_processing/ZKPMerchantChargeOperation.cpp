/*
 * Describes the charge, receipt, signature and card void operations and three operation results to
 * the runtime class system and to the XML layer, and builds their description text. A class
 * appears here under one name string in two places: its runtimeClass definition ties property
 * names to members, and its entry in kMappings sorts those same names into attributes and child
 * elements. The mappings refer to members by string alone, so the compiler does not notice when
 * the two lists drift apart. A new field therefore needs a member, a property and a mapping entry,
 * plus a decision on whether its value may appear in the description.
 */
#include "model/payment_processing/ZKPMerchantChargeOperation.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

// Names ZKPOperation as the parent, so only the members this class adds are listed. The class name
// string is the one used again in kMappings; a rename has to change both.
const base::Class& ZKPMerchantChargeOperation::runtimeClass =
    base::ClassBuilder<ZKPMerchantChargeOperation, ZKPOperation>::lazy(
        "ZKPMerchantChargeOperation", [](base::ClassBuilder<ZKPMerchantChargeOperation, ZKPOperation>& c) {
            // The member pointers carry the types: amount is a decimal, mobileDeviceInfo a shared
            // object and the others optional strings. That is why the XML lists below get by with
            // names.
            c.property("amount", &ZKPMerchantChargeOperation::amount)
                .property("creditCardToken", &ZKPMerchantChargeOperation::creditCardToken)
                .property("expirationDate", &ZKPMerchantChargeOperation::expirationDate)
                .property("billingZip", &ZKPMerchantChargeOperation::billingZip)
                .property("cardHolderName", &ZKPMerchantChargeOperation::cardHolderName)
                .property("securityCode", &ZKPMerchantChargeOperation::securityCode)
                .property("memo", &ZKPMerchantChargeOperation::memo)
                .property("mobileDeviceInfo", &ZKPMerchantChargeOperation::mobileDeviceInfo);
        });

const base::Class& ZKPMerchantReceiptOperation::runtimeClass =
    base::ClassBuilder<ZKPMerchantReceiptOperation, ZKPOperation>::lazy(
        "ZKPMerchantReceiptOperation", [](base::ClassBuilder<ZKPMerchantReceiptOperation, ZKPOperation>& c) {
            c.property("transactionId", &ZKPMerchantReceiptOperation::transactionId);
        });

// The caller has to set encoding and imageType to fit the text in encodedData; the three are
// independent optional strings, with no link between them in the class.
const base::Class& ZKPMerchantSignatureOperation::runtimeClass =
    base::ClassBuilder<ZKPMerchantSignatureOperation, ZKPOperation>::lazy(
        "ZKPMerchantSignatureOperation",
        [](base::ClassBuilder<ZKPMerchantSignatureOperation, ZKPOperation>& c) {
            c.property("encoding", &ZKPMerchantSignatureOperation::encoding)
                .property("imageType", &ZKPMerchantSignatureOperation::imageType)
                .property("transactionId", &ZKPMerchantSignatureOperation::transactionId)
                .property("encodedData", &ZKPMerchantSignatureOperation::encodedData);
        });

// Called a request, yet its parent is ZKPOperation and not ZKPOperationRequest, so it is handled
// as an operation like the classes above and its description starts with the operation's text.
const base::Class& ZKPVoidCCPaymentRequest::runtimeClass =
    base::ClassBuilder<ZKPVoidCCPaymentRequest, ZKPOperation>::lazy(
        "ZKPVoidCCPaymentRequest", [](base::ClassBuilder<ZKPVoidCCPaymentRequest, ZKPOperation>& c) {
            // The capitals are part of the name: member, property and XML attribute are all
            // "SWID", while ZKPPaymentOperationResponse spells its own property "swId".
            c.property("SWID", &ZKPVoidCCPaymentRequest::SWID);
        });

const base::Class& ZKPMerchantChargeOperationResult::runtimeClass =
    base::ClassBuilder<ZKPMerchantChargeOperationResult, ZKPOperationResult>::lazy(
        "ZKPMerchantChargeOperationResult",
        [](base::ClassBuilder<ZKPMerchantChargeOperationResult, ZKPOperationResult>& c) {
            // timestamp is the one date among these properties; the other four are optional
            // strings.
            c.property("status", &ZKPMerchantChargeOperationResult::status)
                .property("authCode", &ZKPMerchantChargeOperationResult::authCode)
                .property("transactionId", &ZKPMerchantChargeOperationResult::transactionId)
                .property("timestamp", &ZKPMerchantChargeOperationResult::timestamp)
                .property("statusMsg", &ZKPMerchantChargeOperationResult::statusMsg);
        });

const base::Class& ZKPMerchantSignatureOperationResult::runtimeClass =
    base::ClassBuilder<ZKPMerchantSignatureOperationResult, ZKPOperationResult>::lazy(
        "ZKPMerchantSignatureOperationResult",
        [](base::ClassBuilder<ZKPMerchantSignatureOperationResult, ZKPOperationResult>& c) {
            c.property("status", &ZKPMerchantSignatureOperationResult::status)
                .property("transactionId", &ZKPMerchantSignatureOperationResult::transactionId)
                .property("statusMsg", &ZKPMerchantSignatureOperationResult::statusMsg);
        });

const base::Class& ZKPPaymentReceiptResult::runtimeClass =
    base::ClassBuilder<ZKPPaymentReceiptResult, ZKPOperationResult>::lazy(
        "ZKPPaymentReceiptResult", [](base::ClassBuilder<ZKPPaymentReceiptResult, ZKPOperationResult>& c) {
            // Shares status, transactionId and statusMsg with the signature result, but through
            // members of its own: the two classes are siblings, so a change to one does not reach
            // the other.
            c.property("status", &ZKPPaymentReceiptResult::status)
                .property("transactionId", &ZKPPaymentReceiptResult::transactionId)
                .property("statusMsg", &ZKPPaymentReceiptResult::statusMsg)
                .property("encodedData", &ZKPPaymentReceiptResult::encodedData);
        });

namespace {

// The array exists for its initializers: building it runs the registerXMLMapping calls during
// static initialization, without any function having to call them. Its values are not read, hence
// maybe_unused. The charge result is the one entry here that also sets an element name, because
// "merchantOperationResult" cannot be derived from the class name the way
// "merchantSignatureOperationResult" can.
[[maybe_unused]] const bool kMappings[] = {
    registerXMLMapping("ZKPMerchantChargeOperation", {.fillXMLMetaData =
                                                          [](XMLComplexElementMetaData& node) {
                                                              // These strings must keep the exact property
                                                              // spelling, here "cardHolderName" with a capital H;
                                                              // the direct charge, ZKPProcessCCPaymentRequest,
                                                              // uses "cardholderName".
                                                              node.addAttributes({"amount", "creditCardToken",
                                                                                  "expirationDate", "billingZip",
                                                                                  "cardHolderName", "securityCode"});
                                                              // The memo is a text child in this operation,
                                                              // whereas ZKPProcessCCPaymentRequest lists its memo
                                                              // among the attributes. The two mappings cannot be
                                                              // swapped.
                                                              node.addSimpleChildElement("memo");
                                                              // The device info is an object and not a string, so
                                                              // it is added with addChildElement instead of the
                                                              // simple form used for memo.
                                                              node.addChildElement("mobileDeviceInfo");
                                                          }}),
    registerXMLMapping("ZKPMerchantReceiptOperation",
                       {.fillXMLMetaData = [](XMLComplexElementMetaData& node) { node.addAttribute("transactionId"); }}),
    registerXMLMapping("ZKPMerchantSignatureOperation", {.fillXMLMetaData =
                                                             [](XMLComplexElementMetaData& node) {
                                                                 node.addAttributes(
                                                                     {"encoding", "imageType", "transactionId"});
                                                                 // The encoded image is kept as element text, apart
                                                                 // from the short values that tell how to read it.
                                                                 node.addSimpleChildElement("encodedData");
                                                             }}),
    registerXMLMapping("ZKPVoidCCPaymentRequest",
                       {.fillXMLMetaData = [](XMLComplexElementMetaData& node) { node.addAttribute("SWID"); }}),
    registerXMLMapping("ZKPMerchantChargeOperationResult",
                       {.getXMLElementName = [](const base::Class&) { return std::string("merchantOperationResult"); },
                        .fillXMLMetaData =
                            [](XMLComplexElementMetaData& node) {
                                // All four are attributes, the date included; only the message
                                // below is a child with text.
                                node.addAttributes({"status", "authCode", "transactionId", "timestamp"});
                                node.addSimpleChildElement("statusMsg");
                            }}),
    registerXMLMapping("ZKPMerchantSignatureOperationResult", {.fillXMLMetaData =
                                                                   [](XMLComplexElementMetaData& node) {
                                                                       node.addAttributes({"status", "transactionId"});
                                                                       node.addSimpleChildElement("statusMsg");
                                                                   }}),
    registerXMLMapping("ZKPPaymentReceiptResult", {.fillXMLMetaData =
                                                       [](XMLComplexElementMetaData& node) {
                                                           node.addAttributes({"status", "transactionId"});
                                                           node.addSimpleChildElement("statusMsg");
                                                           // The receipt is element text like the message, so
                                                           // this result has two text children where the
                                                           // signature result has one.
                                                           node.addSimpleChildElement("encodedData");
                                                       }}),
};

}  // namespace

// Extends the parent's text, so the operation's own fields come first. The holder name, billing
// ZIP and memo do appear in the result, which matters wherever the text is written out.
std::string ZKPMerchantChargeOperation::description() const {
    // The amount and device info are tested before use, since an empty optional or null pointer
    // must not be dereferenced. With neither set, the text has "amount=(null)" and ends in
    // "mobileDeviceInfo=(null)". The optional strings go to base::format as they are.
    return base::format("%@; amount=%@; billingZip=%@; cardHolderName=%@; memo=%@; mobileDeviceInfo=%@",
                        ZKPOperation::description(), amount ? amount->toString() : std::string("(null)"), billingZip,
                        cardHolderName, memo,
                        mobileDeviceInfo ? mobileDeviceInfo->description() : std::string("(null)"));
}

std::string ZKPMerchantReceiptOperation::description() const {
    return base::format("%@; transactionId=%@", ZKPOperation::description(), transactionId);
}

std::string ZKPMerchantSignatureOperation::description() const {
    return base::format("%@; encoding=%@; imageType=%@; transactionId=%@", ZKPOperation::description(), encoding,
                        imageType, transactionId);
}

std::string ZKPVoidCCPaymentRequest::description() const {
    return base::format("%@; SWID=%@", ZKPOperation::description(), SWID);
}

// Covers the registered properties except timestamp, which has to be read from the member when it
// is needed.
std::string ZKPMerchantChargeOperationResult::description() const {
    return base::format("%@; status=%@; authCode=%@; transactionId=%@; statusMsg=%@", ZKPOperationResult::description(),
                        status, authCode, transactionId, statusMsg);
}

std::string ZKPMerchantSignatureOperationResult::description() const {
    return base::format("%@; status=%@; transactionId=%@; statusMsg=%@", ZKPOperationResult::description(), status,
                        transactionId, statusMsg);
}

std::string ZKPPaymentReceiptResult::description() const {
    return base::format("%@; status=%@; transactionId=%@; statusMsg=%@", ZKPOperationResult::description(), status,
                        transactionId, statusMsg);
}
