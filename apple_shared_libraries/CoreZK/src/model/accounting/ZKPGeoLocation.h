#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Class.h"
#include "base/Coding.h"
#include "base/Copying.h"
#include "base/Object.h"
#include "base/Value.h"

// A latitude and a longitude. A coordinate equal to kInvalidCoordinate marks the location invalid; a new
// location (0, 0) is valid. XML: simple children "latitude" and "longitude"; archive keys the same.
class ZKPGeoLocation : public base::Object, public base::Coding, public base::Copying {
public:
    // Degrees, latitude first.
    struct Coordinate {
        double latitude = 0;
        double longitude = 0;
        bool operator==(const Coordinate&) const = default;
    };

    // Geocoding failed.
    static constexpr double kInvalidCoordinate = 1000;
    // In stored coordinates: no location was ever determined.
    static constexpr double kUndeterminedCoordinate = 10000;

    ZKPGeoLocation() = default;
    ZKPGeoLocation(double latitude, double longitude) : coordinate_{latitude, longitude} {}

    // The stored number of a coordinate text: none or empty gives the whole number 10000, "INVALID" the
    // whole number 1000, any other text its leading double (0 when it does not start with a number).
    static base::Value geoCoordinateValueFromString(const std::optional<std::string>& text);

    const Coordinate& coordinate() const { return coordinate_; }
    void setCoordinate(Coordinate coordinate) { coordinate_ = coordinate; }
    double latitude() const { return coordinate_.latitude; }
    void setLatitude(double latitude) { coordinate_.latitude = latitude; }
    double longitude() const { return coordinate_.longitude; }
    void setLongitude(double longitude) { coordinate_.longitude = longitude; }

    bool isValid() const {
        return coordinate_.latitude != kInvalidCoordinate && coordinate_.longitude != kInvalidCoordinate;
    }
    // NO sets both coordinates to the invalid marker; YES changes nothing.
    void setIsValid(bool valid);

    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    // "<#ZKPGeoLocation latitude=%g; longitude=%g>", or "<#ZKPGeoLocation invalid>".
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    Coordinate coordinate_;
};
