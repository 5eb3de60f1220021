/*
 * Ties the v2 replies to XML through two sets of tables: the runtime classes, which publish C++
 * fields as named properties, and the XML mappings, which link element and attribute names to
 * those properties. A parsed "Error" hangs from the common reply base, and the modify and read
 * replies add their own success part beside it. From there responseError() converts the service's
 * error into the general ZKPResponseError, and the description() methods call one another to build
 * the text. A property name appears in both tables as a plain string, so the two have to be
 * renamed together.
 */
#include "model/protocol/ZKPNvsOperationResponse.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "dto/ZKPNvsEstimate.h"
#include "dto/ZKPNvsInvoice.h"
#include "dto/ZKPNvsSalesReceipt.h"
#include "model/accounting/ZKPCodingValues.h"
#include "model/protocol/ZKPResponseError.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPNvsError::runtimeClass =
    base::ClassBuilder<ZKPNvsError>::lazy("ZKPNvsError", [](base::ClassBuilder<ZKPNvsError>& c) {
        // The member pointers name private fields. That compiles because the initializer of a
        // static member has the access of its class; the same table moved to a free function would
        // not.
        c.property("requestId", &ZKPNvsError::requestId_)
            .property("requestName", &ZKPNvsError::requestName_)
            .property("processedTime", &ZKPNvsError::processedTime_)
            .property("errorCode", &ZKPNvsError::errorCode_)
            .property("errorMessage", &ZKPNvsError::errorMessage_);
    });

const base::Class& ZKPNvsOperationResponse::runtimeClass = base::ClassBuilder<ZKPNvsOperationResponse>::lazy(
    "ZKPNvsOperationResponse", [](base::ClassBuilder<ZKPNvsOperationResponse>& c) {
        // Declared once here for the modify and read replies, which name this class as their base
        // in the builder and so list just their own property.
        c.property("error", &ZKPNvsOperationResponse::error_);
    });

const base::Class& ZKPNvsModResponseObject::runtimeClass = base::ClassBuilder<ZKPNvsModResponseObject>::lazy(
    "ZKPNvsModResponseObject", [](base::ClassBuilder<ZKPNvsModResponseObject>& c) {
        // "id" holds an object (ZKPNvsId) while the other two are simple values, which is why the
        // mapping below adds it with addChildElement and them with addSimpleChildElement.
        c.property("id", &ZKPNvsModResponseObject::id_)
            .property("syncToken", &ZKPNvsModResponseObject::syncToken_)
            .property("lastUpdatedTime", &ZKPNvsModResponseObject::lastUpdatedTime_);
    });

const base::Class& ZKPNvsModResponseEntities::runtimeClass =
    base::ClassBuilder<ZKPNvsModResponseEntities>::lazy(
        "ZKPNvsModResponseEntities", [](base::ClassBuilder<ZKPNvsModResponseEntities>& c) {
            c.property("operationId", &ZKPNvsModResponseEntities::operationId_)
                .property("responseObject", &ZKPNvsModResponseEntities::responseObject_)
                .property("requestName", &ZKPNvsModResponseEntities::requestName_)
                .property("processedTime", &ZKPNvsModResponseEntities::processedTime_);
        });

const base::Class& ZKPNvsModOperationResult::runtimeClass =
    base::ClassBuilder<ZKPNvsModOperationResult, ZKPNvsOperationResponse>::lazy(
        "ZKPNvsModOperationResult",
        [](base::ClassBuilder<ZKPNvsModOperationResult, ZKPNvsOperationResponse>& c) {
            // A single object under the name "entities"; the read reply uses the same property
            // name for a list.
            c.property("entities", &ZKPNvsModOperationResult::entities_);
        });

const base::Class& ZKPNvsTxnReadOperationResponse::runtimeClass =
    base::ClassBuilder<ZKPNvsTxnReadOperationResponse, ZKPNvsOperationResponse>::lazy(
        "ZKPNvsTxnReadOperationResponse",
        [](base::ClassBuilder<ZKPNvsTxnReadOperationResponse, ZKPNvsOperationResponse>& c) {
            // The three subclasses reuse this property, so code that handles a read reply needs no
            // knowledge of which kind of transaction was asked for.
            c.property("entities", &ZKPNvsTxnReadOperationResponse::entities_);
        });

// The builder function is empty because the subclass has no fields of its own. The class still
// needs a separate name, since the XML mapping is registered by that name and decides which list
// element is read.
const base::Class& ZKPNvsEstimateReadOperationResponse::runtimeClass =
    base::ClassBuilder<ZKPNvsEstimateReadOperationResponse, ZKPNvsTxnReadOperationResponse>::lazy(
        "ZKPNvsEstimateReadOperationResponse", [](auto&) {});

const base::Class& ZKPNvsInvoiceReadOperationResponse::runtimeClass =
    base::ClassBuilder<ZKPNvsInvoiceReadOperationResponse, ZKPNvsTxnReadOperationResponse>::lazy(
        "ZKPNvsInvoiceReadOperationResponse", [](auto&) {});

const base::Class& ZKPNvsSalesReceiptReadOperationResponse::runtimeClass =
    base::ClassBuilder<ZKPNvsSalesReceiptReadOperationResponse, ZKPNvsTxnReadOperationResponse>::lazy(
        "ZKPNvsSalesReceiptReadOperationResponse", [](auto&) {});

namespace {

// Builds the hooks for a class with a fixed element name. The name hook ignores the class it is
// given and returns the captured text; the mappings below that set fillXMLMetaData alone leave the
// name hook empty.
ZKPXMLMappingHooks named(std::string element, std::function<void(XMLComplexElementMetaData&)> fill) {
    return {.getXMLElementName = [element = std::move(element)](const base::Class&) { return element; },
            .fillXMLMetaData = std::move(fill)};
}

// The list of a read reply's subclass; the inherited "Error" stays after it.
std::function<void(XMLComplexElementMetaData&)> readList(std::string list,
                                                         const base::Class* transactionClass) {
    // The list name is moved into the closure, which therefore owns it for as long as the hook is
    // kept. The class is held as a plain pointer and must outlive the hook.
    return [list = std::move(list), transactionClass](XMLComplexElementMetaData& node) {
        // The XML name varies while the property stays "entities": with list "Invoices" the items
        // are ZKPNvsInvoice objects, with "Estimates" they are ZKPNvsEstimate objects, and both
        // end up in the same C++ vector.
        node.addArrayWithName(list, "entities", {transactionClass});
    };
}

// The array exists for the calls in its initializer, which run during static initialization; its
// values are never read, hence maybe_unused. In the calls with two names, the XML name comes first
// and the property name second.
[[maybe_unused]] const bool kMappings[] = {
    registerXMLMapping("ZKPNvsError", named("Error",
                                            [](XMLComplexElementMetaData& node) {
                                                node.addAttribute("RequestId", "requestId");
                                                // Marks the children as ordered, so the sequence of
                                                // the calls below is part of the mapping and not a
                                                // matter of style.
                                                node.setIsOrdered(true);
                                                node.addSimpleChildElement("RequestName", "requestName");
                                                node.addSimpleChildElement("ProcessedTime", "processedTime");
                                                node.addSimpleChildElement("ErrorCode", "errorCode");
                                                // The XML and C++ names differ here: the text of
                                                // "ErrorDesc" lands in errorMessage, the field that
                                                // responseError() passes on.
                                                node.addSimpleChildElement("ErrorDesc", "errorMessage");
                                            })),
    registerXMLMapping("ZKPNvsOperationResponse", named("RestResponse",
                                                        [](XMLComplexElementMetaData& node) {
                                                            node.setIsOrdered(true);
                                                            node.addChildElement("Error", "error");
                                                        })),
    registerXMLMapping("ZKPNvsModResponseObject",
                       named("ObjectRef",
                             [](XMLComplexElementMetaData& node) {
                                 node.setIsOrdered(true);
                                 node.addChildElement("Id", "id");
                                 node.addSimpleChildElement("SyncToken", "syncToken");
                                 node.addSimpleChildElement("LastUpdatedTime", "lastUpdatedTime");
                             })),
    registerXMLMapping("ZKPNvsModResponseEntities",
                       named("Success",
                             [](XMLComplexElementMetaData& node) {
                                 // The attribute is "RequestId" but the property is "operationId",
                                 // the same word ZKPOperation uses for its id, so a reply can be
                                 // matched with the operation that was sent.
                                 node.addAttribute("RequestId", "operationId");
                                 node.setIsOrdered(true);
                                 node.addChildElement("ObjectRef", "responseObject");
                                 node.addSimpleChildElement("RequestName", "requestName");
                                 node.addSimpleChildElement("ProcessedTime", "processedTime");
                             })),
    registerXMLMapping("ZKPNvsModOperationResult", {.fillXMLMetaData =
                                                        [](XMLComplexElementMetaData& node) {
                                                            // "Success" is the element of one
                                                            // ZKPNvsModResponseEntities, not a list; the "Error"
                                                            // child comes from the base class's mapping.
                                                            node.addChildElement("Success", "entities");
                                                        }}),
    registerXMLMapping("ZKPNvsTxnReadOperationResponse",
                       {.fillXMLMetaData = [](XMLComplexElementMetaData&) {}}),
    registerXMLMapping("ZKPNvsEstimateReadOperationResponse",
                       {.fillXMLMetaData = readList("Estimates", &ZKPNvsEstimate::runtimeClass)}),
    registerXMLMapping("ZKPNvsInvoiceReadOperationResponse",
                       {.fillXMLMetaData = readList("Invoices", &ZKPNvsInvoice::runtimeClass)}),
    registerXMLMapping("ZKPNvsSalesReceiptReadOperationResponse",
                       {.fillXMLMetaData = readList("SalesReceipts", &ZKPNvsSalesReceipt::runtimeClass)}),
};

// Lets a description print an object whose id was never set, instead of dereferencing a null
// pointer.
std::string idText(const std::shared_ptr<ZKPNvsId>& id) { return id ? id->zkpId() : std::string("(null)"); }

}  // namespace

// Each call makes a new object, so changing the result leaves this error as it was. Request id,
// request name and processed time are not carried over.
std::shared_ptr<ZKPResponseError> ZKPNvsError::responseError() const {
    auto error = std::make_shared<ZKPResponseError>();
    // Narrows from 64 to 32 bits and keeps the low half: 500 stays 500, while 4294967297 (2^32 +
    // 1) becomes 1.
    error->errorCode = static_cast<std::int32_t>(errorCode_);
    error->errorMessage = errorMessage_;
    return error;
}

std::string ZKPNvsError::description() const {
    return base::format(
        "<#ZKPNvsError requestId=%@; requestName=%@; processedTime=%@; errorCode=%ld; errorMessage=%@>",
        requestId_, requestName_, zkpOptionalValue(processedTime_), errorCode_, errorMessage_);
}

// Prints className() instead of a fixed name, so a subclass without its own description() still
// shows its own class.
std::string ZKPNvsOperationResponse::description() const {
    return base::format("<#%@ error=%@>", className(),
                        error_ ? error_->description() : std::string("(null)"));
}

std::string ZKPNvsModResponseObject::description() const {
    return base::format("<#ZKPNvsModResponseObject id=%@; syncToken=%@; lastUpdatedTime=%@>", idText(id_),
                        syncToken_, zkpOptionalValue(lastUpdatedTime_));
}

std::string ZKPNvsModResponseEntities::description() const {
    // The text labels the value "requestId", after the XML attribute, although the field is
    // operationId_.
    return base::format(
        "<#ZKPNvsModResponseEntities requestId=%@; object=%@; requestName=%@; processedTime=%@>",
        operationId_, responseObject_ ? responseObject_->description() : std::string("(null)"), requestName_,
        zkpOptionalValue(processedTime_));
}

// Replaces the base text to add the success part. The error is reached through error() because the
// field is private to the base; both parts are printed even when one or both are null.
std::string ZKPNvsModOperationResult::description() const {
    return base::format("<#%@ success=%@; error=%@>", className(),
                        entities_ ? entities_->description() : std::string("(null)"),
                        error() ? error()->description() : std::string("(null)"));
}

std::string ZKPNvsTxnReadOperationResponse::description() const {
    // Gives the number of transactions, not their contents, so the text stays short for a long
    // list; an empty list prints entities=0.
    return base::format("<#%@ entities=%lu; error=%@>", className(), entities_.size(),
                        error() ? error()->description() : std::string("(null)"));
}
