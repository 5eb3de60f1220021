#include "net/URLRequest.h"

namespace net {

void URLRequest::setValue(std::optional<std::string> value, std::string_view field) {
    if (value) headers_.set(field, std::move(*value));
    else headers_.remove(field);
}

void URLRequest::setHTTPBody(std::optional<base::Data> body) {
    body_ = std::move(body);
    if (body_) bodyStream_.reset();
}

void URLRequest::setHTTPBodyStream(std::shared_ptr<BodyStream> stream) {
    bodyStream_ = std::move(stream);
    if (bodyStream_) body_.reset();
}

}  // namespace net
