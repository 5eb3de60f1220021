/*
 * Changes the parts of a request that affect one another: header fields, origin-bound names, and
 * the body bytes or stream.
 */
#include "net/URLRequest.h"

namespace net {

void URLRequest::setValue(std::optional<std::string> value, std::string_view field) {
    if (value) headers_.set(field, std::move(*value));
    else headers_.remove(field);
}

void URLRequest::bindHeaderFieldToOrigin(std::string_view field) {
    if (!isHeaderFieldOriginBound(field)) originBound_.emplace_back(field);
}

bool URLRequest::isHeaderFieldOriginBound(std::string_view field) const {
    for (const auto& name : originBound_)
        if (HTTPHeaders::equalNames(name, field)) return true;
    return false;
}

void URLRequest::setHTTPBody(std::optional<base::Data> body) {
    body_ = std::move(body);
    // Only a present body drops the stream: passing nothing clears the bytes and leaves a stream
    // set earlier.
    if (body_) bodyStream_.reset();
}

void URLRequest::setHTTPBodyStream(std::shared_ptr<BodyStream> stream) {
    bodyStream_ = std::move(stream);
    if (bodyStream_) body_.reset();
}

}  // namespace net
