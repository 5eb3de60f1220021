#pragma once

#include <memory>
#include <optional>
#include <string>

#include "error_handling/ZKPResponseErrorBase.h"

// The server response error of the data services: a response error that carries a client error code.
class ZKPResponseError : public ZKPResponseErrorBase {
public:
    // The V3 entity type the error is about; none here.
    virtual std::optional<std::string> entityType() const;
    // An error with errorCode as its client code.
    std::shared_ptr<ZKPError> clientError() const override;

    static const base::Class& runtimeClass;
};
