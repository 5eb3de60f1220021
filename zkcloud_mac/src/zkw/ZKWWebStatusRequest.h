#pragma once

#include <string>

#include "base/Value.h"
#include "web/server/ZKNWebRequest.h"

// The bridge request "status" and the object of the "ZKW Status Notification": {"message": name,
// "properties": {...}}. Its data is read once, when it is made; the accessors only read, so observers on
// any thread may ask.
class ZKWWebStatusRequest : public ZKNWebRequest {
public:
    explicit ZKWWebStatusRequest(const ZKNWebRequest& request);
    // A status call of version 1 carrying the message and properties, as a page would send it.
    explicit ZKWWebStatusRequest(const std::string& message, const base::Dictionary& properties = {});
    std::string className() const override { return "ZKWWebStatusRequest"; }

    // "" when the data has no message (or is not JSON): no observer acts on it.
    const std::string& getMessage() const { return message_; }
    const base::Dictionary& getProperties() const { return properties_; }

private:
    void read();

    std::string message_;
    base::Dictionary properties_;
};
