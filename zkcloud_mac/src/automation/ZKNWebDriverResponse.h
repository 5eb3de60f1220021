#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Data.h"
#include "base/Error.h"
#include "base/Object.h"
#include "base/Value.h"

namespace net {
class HTTPURLResponse;
}

// The result of one WebDriver exchange: the server's envelope {"sessionId", "status", "value"} of a 200
// reply, the HTTP status of any other reply, or the wire protocol's unknown-error status 13 when no reply
// came, with the transport or encoding error. Read-only after creation.
class ZKNWebDriverResponse : public base::Object {
public:
    // The wire protocol's "unknown error".
    static constexpr std::int64_t kUnknownErrorStatus = 13;

    // initWithNSHTTPURLResponse:connectionError:responseData:
    ZKNWebDriverResponse(const std::shared_ptr<net::HTTPURLResponse>& response, std::optional<base::Error> connectionError,
                         const std::optional<base::Data>& responseData);
    std::string className() const override { return "ZKNWebDriverResponse"; }

    const std::optional<std::string>& sessionId() const { return sessionId_; }
    std::int64_t status() const { return status_; }
    // The envelope's "value"; null when none.
    const base::Value& jsonValue() const { return jsonValue_; }
    const std::optional<base::Error>& connectionError() const { return connectionError_; }

    std::string description() const override;

private:
    std::optional<std::string> sessionId_;
    std::int64_t status_ = kUnknownErrorStatus;
    base::Value jsonValue_;
    std::optional<base::Error> connectionError_;
};
