/*
 * Describes the response error types to the runtime class system and the XML mapper, and turns a
 * response error into the ZKPError that callers work with. Errors of the two mapped classes have
 * their layout described for XML, while errorWithResponseHeaders builds a service-unavailable one
 * from reply headers. That factory fills either the detailed error object or the bare errorCode,
 * and clientError later checks for the object first and falls back on the code. The two functions
 * must therefore agree on which field carries the result.
 */
#include "error_handling/ZKPResponseErrorBase.h"

#include "base/ClassBuilder.h"
#include "error_handling/ZKPError.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPResponseSourceError::runtimeClass = base::ClassBuilder<ZKPResponseSourceError>::lazy(
    "ZKPResponseSourceError", [](base::ClassBuilder<ZKPResponseSourceError>& c) {
        c.property("errorCode", &ZKPResponseSourceError::errorCode)
            .property("subErrorCode", &ZKPResponseSourceError::subErrorCode)
            .property("errorMessage", &ZKPResponseSourceError::errorMessage);
    });

const base::Class& ZKPResponseErrorBase::runtimeClass = base::ClassBuilder<ZKPResponseErrorBase>::lazy(
    "ZKPResponseErrorBase", [](base::ClassBuilder<ZKPResponseErrorBase>& c) {
        c.property("errorCode", &ZKPResponseErrorBase::errorCode)
            .property("errorMessage", &ZKPResponseErrorBase::errorMessage)
            .property("sourceError", &ZKPResponseErrorBase::sourceError)
            .property("httpResultCode", &ZKPResponseErrorBase::httpResultCode);
    });

// The builder function is empty because no further property is registered for the subclass;
// serviceUnavailableError is reached through the C++ field.
const base::Class& ZKPServiceUnavailableResponseError::runtimeClass =
    base::ClassBuilder<ZKPServiceUnavailableResponseError, ZKPResponseErrorBase>::lazy(
        "ZKPServiceUnavailableResponseError", [](auto&) {});

namespace {

// The array exists for its initializer: registerXMLMapping runs for both classes while the
// namespace-scope objects are initialized.
const bool kMappings[] = {
    registerXMLMapping("ZKPResponseSourceError", {.fillXMLMetaData =
                                                      [](XMLComplexElementMetaData& node) {
                                                          node.addAttribute("errorCode");
                                                          node.addAttribute("subErrorCode");
                                                          node.addSimpleChildElement("errorMessage");
                                                      }}),
    registerXMLMapping("ZKPResponseErrorBase", {.fillXMLMetaData =
                                                    [](XMLComplexElementMetaData& node) {
                                                        node.addAttribute("errorCode");
                                                        node.addSimpleChildElement("errorMessage");
                                                        // Added as a full child element, unlike
                                                        // errorMessage, since the source error is an object
                                                        // with the attributes and child listed in the first
                                                        // mapping.
                                                        node.addChildElement("sourceError");
                                                    }}),
};

}  // namespace

// The cast to void merely counts as a use of kMappings, so that the compiler does not report it as
// unused; the registration is the initializer's work.
std::shared_ptr<ZKPError> ZKPResponseErrorBase::clientError() const {
    (void)kMappings;
    return nullptr;
}

std::shared_ptr<ZKPServiceUnavailableResponseError> ZKPServiceUnavailableResponseError::errorWithResponseHeaders(
    const std::optional<base::Dictionary>& headers) {
    auto out = std::make_shared<ZKPServiceUnavailableResponseError>();
    // Absent headers give two null pointers, and so the same outcome as a reply that has neither
    // header.
    const base::Value* retryAfter = headers ? headers->find("Retry-After") : nullptr;
    const base::Value* location = headers ? headers->find("Location") : nullptr;
    std::int64_t code = 0;
    // The test for both headers has to come first: after either single test, a reply with both
    // would get code 24 or 25 instead of 26.
    if (retryAfter && location)
        code = ZKPServiceUnavailableError::kRetryAfterAndLocation;
    else if (retryAfter)
        code = ZKPServiceUnavailableError::kRetryAfter;
    else if (location)
        code = ZKPServiceUnavailableError::kLocation;
    // 0 means that no branch matched. The object then leaves with errorCode 23 and a null
    // serviceUnavailableError, which sends clientError to its fallback.
    if (code == 0) {
        out->errorCode = static_cast<std::int32_t>(ZKPServiceUnavailableError::kNoHeaders);
        return out;
    }
    // On this path errorCode keeps its default 0; the code is held by the nested error.
    out->serviceUnavailableError = ZKPServiceUnavailableError::errorWithCode(code);
    if (retryAfter) out->serviceUnavailableError->setRetryAfter(retryAfter->stringValue());
    if (location) out->serviceUnavailableError->setLocation(location->stringValue());
    return out;
}

std::shared_ptr<ZKPError> ZKPServiceUnavailableResponseError::clientError() const {
    // The pointer shares ownership with this object, so a change made through it is seen here too.
    if (serviceUnavailableError) return serviceUnavailableError;
    return ZKPError::errorWithCode(errorCode);
}
