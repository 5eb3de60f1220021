#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "error_handling/ZKPResponseErrorBase.h"

// The service's error record of the older XML protocol, with its mapping to the client's error codes.
class ZKPResponseError : public ZKPResponseErrorBase {
public:
    // The server code behind error 299: the source error's sub-code.
    static constexpr std::int32_t kWrappedErrorCode = 299;

    // The entity type the error is about: none here (subclasses may name one).
    virtual std::optional<std::string> entityType() const;

    // The client error of the record's code (the source error's sub-code for 299): a table row gives its
    // client code; a pass-through code gives the record's own code (code 8 keeps the code as server code);
    // any other code gives code 8 with that code as server code.
    std::shared_ptr<ZKPError> clientError() const override;

    // The client code of a server code; none for a code outside the table.
    static std::optional<std::int64_t> clientCodeForServerCode(std::int64_t serverCode);

    std::string description() const override;

    static const base::Class& runtimeClass;
};
