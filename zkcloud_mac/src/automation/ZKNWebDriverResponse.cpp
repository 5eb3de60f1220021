#include "automation/ZKNWebDriverResponse.h"

#include "base/Format.h"
#include "base/JSON.h"
#include "net/HTTPURLResponse.h"

namespace {

// A number, or a text read for its leading digits; anything else is 0 (success).
std::int64_t envelopeStatus(const base::Value& status) {
    if (status.isNumber() || status.isString()) return status.integerValue();
    return 0;
}

}  // namespace

ZKNWebDriverResponse::ZKNWebDriverResponse(const std::shared_ptr<net::HTTPURLResponse>& response,
                                           std::optional<base::Error> connectionError,
                                           const std::optional<base::Data>& responseData)
    : connectionError_(std::move(connectionError)) {
    if (!response) return;
    status_ = response->statusCode();
    if (status_ != 200) return;
    auto parsed = base::JSON::read(responseData ? responseData->view() : std::string_view());
    if (!parsed) return;
    const base::Dictionary* envelope = parsed->asDictionary();
    if (!envelope) return;
    if (const std::string* session = envelope->get("sessionId").asString()) sessionId_ = *session;
    status_ = envelopeStatus(envelope->get("status"));
    jsonValue_ = envelope->get("value");
}

std::string ZKNWebDriverResponse::description() const {
    const std::string error = connectionError_ ? connectionError_->description() : std::string("(null)");
    const std::string session = sessionId_.value_or("");
    return "\n" + base::format("%@ <%p> sessionId:%@ status:%ld jsonValue:%@ connectionError:%@", className(), this,
                               session, status_, jsonValue_, error);
}
