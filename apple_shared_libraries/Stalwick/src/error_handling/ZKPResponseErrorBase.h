#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Object.h"
#include "base/Value.h"

class ZKPError;
class ZKPServiceUnavailableError;

// The source error inside a response error: <responseSourceError errorCode=".." subErrorCode="..">
// with an "errorMessage" child (inside a response error the element is "sourceError").
class ZKPResponseSourceError : public base::Object {
public:
    std::optional<std::string> errorCode;
    std::int64_t subErrorCode = 0;
    std::optional<std::string> errorMessage;

    static const base::Class& runtimeClass;
};

// The response error of the older XML operations: attribute "errorCode", children "errorMessage" and
// "sourceError". httpResultCode is set by the code that builds the error.
class ZKPResponseErrorBase : public base::Object {
public:
    std::int32_t errorCode = 0;
    std::optional<std::string> errorMessage;
    std::shared_ptr<ZKPResponseSourceError> sourceError;
    std::optional<std::int64_t> httpResultCode;

    // The error that stands for this response error; none in the base class.
    virtual std::shared_ptr<ZKPError> clientError() const;

    static const base::Class& runtimeClass;
};

// The response error of a refused request (HTTP 503, or 404 without headers).
class ZKPServiceUnavailableResponseError : public ZKPResponseErrorBase {
public:
    std::shared_ptr<ZKPServiceUnavailableError> serviceUnavailableError;

    // From the reply's "Retry-After" and "Location" headers: codes 26 (both), 24 (Retry-After), 25
    // (Location); with neither, no service-unavailable error and errorCode 23.
    static std::shared_ptr<ZKPServiceUnavailableResponseError> errorWithResponseHeaders(
        const std::optional<base::Dictionary>& headers);
    // The service-unavailable error, else an error with errorCode.
    std::shared_ptr<ZKPError> clientError() const override;

    static const base::Class& runtimeClass;
};
