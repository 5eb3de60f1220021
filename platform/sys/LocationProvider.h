#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "base/Date.h"
#include "base/Error.h"
#include "base/SequenceChecker.h"

namespace sys {

// One fix of the device's position.
struct Location {
    double latitude = 0;
    double longitude = 0;
    // Radius of uncertainty in metres; negative when the fix is invalid.
    double horizontalAccuracy = 0;
    base::Date timestamp;
};

enum class LocationAccuracy { Best, NearestTenMeters, HundredMeters, Kilometer, ThreeKilometers };

// The values the system uses: 1 restricted, 2 denied.
enum class LocationAuthorizationStatus : int { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

// Told by a provider about its updates; always called on the main thread.
class LocationProviderDelegate {
public:
    virtual ~LocationProviderDelegate() = default;
    // Oldest first, at least one.
    virtual void locationProviderDidUpdateLocations(const std::vector<Location>& locations) = 0;
    virtual void locationProviderDidFail(const base::Error& error) = 0;
    virtual void locationProviderDidChangeAuthorization(LocationAuthorizationStatus status) = 0;
};

// The device's location service. This build has no location source: location services report off and a
// started provider delivers nothing until something (a test) scripts a fix, a failure or an authorization
// change with the deliver operations; those reach the delegate on the main thread (at once when called
// there, else through the main queue).
class LocationProvider : public std::enable_shared_from_this<LocationProvider> {
public:
    // Whether the system's location services are switched on; off here unless scripted.
    static bool locationServicesEnabled();
    static void setLocationServicesEnabled(bool enabled);

    void setDelegate(std::weak_ptr<LocationProviderDelegate> delegate);
    LocationAccuracy desiredAccuracy() const;
    void setDesiredAccuracy(LocationAccuracy accuracy);
    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdating() const;

    // Scripted events. Fixes reach the delegate only while updating; failures and authorization changes
    // always.
    void deliverLocations(std::vector<Location> locations);
    void deliverFailure(base::Error error);
    void deliverAuthorizationChange(LocationAuthorizationStatus status);

private:
    void onMain(std::function<void(LocationProviderDelegate&)> call, bool onlyWhileUpdating);
    std::shared_ptr<LocationProviderDelegate> heldDelegate() const;

    mutable base::Mutex mutex_;
    std::weak_ptr<LocationProviderDelegate> delegate_;
    LocationAccuracy desiredAccuracy_ = LocationAccuracy::ThreeKilometers;
    bool updating_ = false;
};

}  // namespace sys
