#pragma once

#include <string>

#include "base/Object.h"
#include "base/Value.h"

// The object of the page status notification "ZKW Status Notification": the message ("page-ready", "embedded-controller-did-
// initialize", ...) and its properties.
class ZKWWebStatusRequest : public base::Object {
public:
    ZKWWebStatusRequest(std::string message, base::Dictionary properties = {})
        : message_(std::move(message)), properties_(std::move(properties)) {}
    std::string className() const override { return "ZKWWebStatusRequest"; }
    const std::string& getMessage() const { return message_; }
    const base::Dictionary& getProperties() const { return properties_; }

private:
    std::string message_;
    base::Dictionary properties_;
};
