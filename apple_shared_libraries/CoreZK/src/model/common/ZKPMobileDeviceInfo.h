/*
 * A plain holder of optional device facts: setters store what they are given without checking it,
 * and a value never set stays none, which differs from empty text.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Object.h"
#include "model/accounting/ZKPGeoLocation.h"

// Facts about the device that takes a card payment: XML attributes "deviceId", "phoneNumber", "ipAddress",
// "deviceType", "userAgent" and the child "geoLocation".
class ZKPMobileDeviceInfo : public base::Object {
public:
    using OptionalString = std::optional<std::string>;

    // The text getters return references to the fields, so a kept reference shows later changes
    // and must not outlive the object.
    const OptionalString& deviceId() const { return deviceId_; }
    void setDeviceId(OptionalString v) { deviceId_ = std::move(v); }
    const OptionalString& phoneNumber() const { return phoneNumber_; }
    void setPhoneNumber(OptionalString v) { phoneNumber_ = std::move(v); }
    const OptionalString& ipAddress() const { return ipAddress_; }
    void setIpAddress(OptionalString v) { ipAddress_ = std::move(v); }
    const OptionalString& deviceType() const { return deviceType_; }
    void setDeviceType(OptionalString v) { deviceType_ = std::move(v); }
    const OptionalString& userAgent() const { return userAgent_; }
    void setUserAgent(OptionalString v) { userAgent_ = std::move(v); }
    const std::shared_ptr<ZKPGeoLocation>& geoLocation() const { return geoLocation_; }
    // Shares the location with the caller instead of cloning it; null clears it.
    void setGeoLocation(std::shared_ptr<ZKPGeoLocation> v) { geoLocation_ = std::move(v); }

    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    // A new field also needs its entry in the property list, the XML mapping and description().
    OptionalString deviceId_;
    OptionalString phoneNumber_;
    OptionalString ipAddress_;
    OptionalString deviceType_;
    OptionalString userAgent_;
    std::shared_ptr<ZKPGeoLocation> geoLocation_;
};
