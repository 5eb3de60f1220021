#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/SequenceChecker.h"
#include "data_provider/ZKPDataManagerDelegate.h"
#include "sys/LocationProvider.h"

// Posted synchronously, with no object, when a location was accepted or location access failed or was refused.
inline constexpr std::string_view ZKPN_GEOLOCATION_UPDATED = "ZKPN_GEOLOCATION_UPDATED";

// Settings (Info.plist) naming the maps services and the street address shown in demo mode.
inline constexpr std::string_view kZKPWebMapsHostKey = "ZKPWebMapsHost";
inline constexpr std::string_view kZKPPlatformMapsHostKey = "ZKPPlatformMapsHost";
inline constexpr std::string_view kZKPExternalMapsURLKey = "ZKPExternalMapsURL";
inline constexpr std::string_view kZKPDemoStreetAddressKey = "ZKPDemoStreetAddress";

// Receives geocoding results.
class ZKPLocationManagerDelegate {
public:
    virtual ~ZKPLocationManagerDelegate() = default;
    virtual void geolocationOperationSuccess(const std::shared_ptr<base::Object>& result) = 0;
    virtual void geolocationOperationFailed(const std::optional<base::Error>& error) = 0;
};

// The address handed to the data manager's geocoding.
class ZKPGeocodeAddress : public base::Object {
public:
    explicit ZKPGeocodeAddress(std::string address) : address_(std::move(address)) {}
    std::string className() const override { return "ZKPGeocodeAddress"; }
    const std::string& address() const { return address_; }

private:
    std::string address_;
};

// The process-wide wrapper of the location service: keeps the current location while it is fresh and
// precise, tells about changes, builds map links and geocodes addresses. Location callbacks arrive on
// the main thread.
class ZKPLocationManager : public base::Object,
                           public sys::LocationProviderDelegate,
                           public ZKPDataManagerDelegate,
                           public std::enable_shared_from_this<ZKPLocationManager> {
public:
    static constexpr double kReadAgeLimit = 300;
    static constexpr double kBestAccuracyAgeLimit = 30;
    static constexpr double kHorizontalAccuracyLimit = 200;

    // `provider`: the platform location provider; a new one when none is given.
    static std::shared_ptr<ZKPLocationManager> make(std::shared_ptr<sys::LocationProvider> provider = nullptr);
    static std::shared_ptr<ZKPLocationManager> sharedInstance();
    static void cleanup();

    std::string className() const override { return "ZKPLocationManager"; }

    // None when nothing is held, or the held fix lies at exactly 0,0 or more than 300 s from now (dropped).
    std::optional<sys::Location> currentLocation();
    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool locationServiceAvailable() const;
    bool updateFailed() const;
    bool useAppleMaps() const;
    void setUseAppleMaps(bool use);
    const std::shared_ptr<sys::LocationProvider>& locationManager() const { return provider_; }

    void getLocationFromAddress(const std::string& address, std::weak_ptr<ZKPLocationManagerDelegate> delegate);

    std::string getMapURLFromCurrentLocationTo(std::string_view address);
    std::string getMapURLForLocation(std::string_view address) const;
    std::string getGoogleMapsDirectionsURLFromCurrentLocationTo(std::string_view address) const;

    // sys::LocationProviderDelegate
    void locationProviderDidUpdateLocations(const std::vector<sys::Location>& locations) override;
    void locationProviderDidFail(const base::Error& error) override;
    void locationProviderDidChangeAuthorization(sys::LocationAuthorizationStatus status) override;

    // ZKPDataManagerDelegate
    bool dataTransferCanStart() override { return true; }
    void dataReceived(const std::shared_ptr<base::Object>& data) override;
    void dataTransferComplete() override {}
    void dataTransferFailed(const std::optional<base::Error>& error, bool wasCancelled) override;

    explicit ZKPLocationManager(std::shared_ptr<sys::LocationProvider> provider);

private:
    std::string mapsHost() const;
    std::shared_ptr<ZKPLocationManagerDelegate> heldDelegate() const;

    std::shared_ptr<sys::LocationProvider> provider_;
    mutable base::Mutex mutex_;
    bool updateFailed_ = false;
    bool useAppleMaps_ = false;
    std::weak_ptr<ZKPLocationManagerDelegate> delegate_;
    std::optional<sys::Location> currentLocation_;
};
