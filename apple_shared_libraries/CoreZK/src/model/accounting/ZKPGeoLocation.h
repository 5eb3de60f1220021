#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Class.h"
#include "base/Coding.h"
#include "base/Copying.h"
#include "base/Object.h"

// A latitude and a longitude. A coordinate equal to kInvalidCoordinate marks the location invalid; a new
// location (0, 0) is valid.
class ZKPGeoLocation : public base::Object, public base::Coding, public base::Copying {
public:
    static constexpr double kInvalidCoordinate = 1000;
    // A stored coordinate that was never geocoded.
    static constexpr double kNotGeocodedCoordinate = 10000;

    // A coordinate text as the cache stores it: kNotGeocodedCoordinate for a missing or empty text,
    // kInvalidCoordinate for "INVALID", else the text's double value.
    static double geoCoordinateValueFromString(const std::optional<std::string>& text);

    ZKPGeoLocation() = default;
    ZKPGeoLocation(double latitude, double longitude) : latitude_(latitude), longitude_(longitude) {}

    double latitude() const { return latitude_; }
    void setLatitude(double latitude) { latitude_ = latitude; }
    double longitude() const { return longitude_; }
    void setLongitude(double longitude) { longitude_ = longitude; }

    bool isValid() const { return latitude_ != kInvalidCoordinate && longitude_ != kInvalidCoordinate; }
    // NO sets both coordinates to the invalid marker; YES changes nothing.
    void setIsValid(bool valid);

    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    double latitude_ = 0;
    double longitude_ = 0;
};
