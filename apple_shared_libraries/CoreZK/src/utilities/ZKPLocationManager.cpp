/*
 * Keeps one recent location from the platform provider, builds map links from it and from
 * addresses, and passes geocoding requests to the data manager. Provider callbacks fill
 * currentLocation_ or set updateFailed_, then post ZKPN_GEOLOCATION_UPDATED, and observers read
 * the state back through the getters. mutex_ guards the changing fields and is released before a
 * notification or delegate call, so receivers can call back in. Obtain instances from make() or
 * sharedInstance(), which register them with the provider.
 */
#include "utilities/ZKPLocationManager.h"

#include <cmath>

#include "app/ZKPAppContext.h"
#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "base/PercentEncoding.h"
#include "data_provider/ZKPDataManager.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPNotificationHelper.h"
#include "utilities/ZKPUtilities.h"

namespace {

const base::Class& kClass = base::ClassBuilder<ZKPLocationManager>::lazy("ZKPLocationManager", [](auto&) {});
const base::Class& kAddressClass = base::ClassBuilder<ZKPGeocodeAddress>::lazy("ZKPGeocodeAddress", [](auto&) {});

std::mutex gSharedMutex;
std::shared_ptr<ZKPLocationManager> gShared;

std::string setting(std::string_view key) {
    const base::Value value = ZKPUtilities::getValueFromProperties(key);
    const std::string* text = value.asString();
    return text ? *text : std::string();
}

// A query value: everything but the unreserved characters escaped as UTF-8, so that an address cannot
// end the value or add parameters. `keep` stays as it is.
std::string queryValue(std::string_view text, std::string_view keep = {}) {
    return base::percentEncode(text, base::AllowedCharacters::unreserved().with(keep));
}

// The address a link shows: the fixed demo address while the demo company runs.
std::string linkAddress(std::string_view address) {
    if (ZKPAppContext::sharedInstance()->isRunningDemo()) return setting(kZKPDemoStreetAddressKey);
    return std::string(address);
}

// Call it with mutex_ released: observers run inside this call and may use getters that lock
// mutex_.
void postUpdated() { ZKPNotificationHelper::post(ZKPN_GEOLOCATION_UPDATED, nullptr); }

}  // namespace

ZKPLocationManager::ZKPLocationManager(std::shared_ptr<sys::LocationProvider> provider)
    : provider_(provider ? std::move(provider) : std::make_shared<sys::LocationProvider>()) {
    (void)kClass;
    (void)kAddressClass;
}

std::shared_ptr<ZKPLocationManager> ZKPLocationManager::make(std::shared_ptr<sys::LocationProvider> provider) {
    auto manager = std::make_shared<ZKPLocationManager>(std::move(provider));
    // Set here and not in the constructor, because no shared_ptr owns the object until make_shared
    // returns.
    manager->provider_->setDelegate(manager);
    return manager;
}

std::shared_ptr<ZKPLocationManager> ZKPLocationManager::sharedInstance() {
    std::lock_guard lock(gSharedMutex);
    if (!gShared) gShared = make();
    return gShared;
}

void ZKPLocationManager::cleanup() {
    // Declared before the lock and so destroyed after it: if this is the last reference, the
    // manager's destructor runs with gSharedMutex already free. The next sharedInstance() builds a
    // new manager.
    std::shared_ptr<ZKPLocationManager> released;
    std::lock_guard lock(gSharedMutex);
    released = std::move(gShared);
}

std::optional<sys::Location> ZKPLocationManager::currentLocation() {
    std::lock_guard lock(mutex_);
    if (currentLocation_) {
        const bool atOrigin = currentLocation_->latitude == 0 && currentLocation_->longitude == 0;
        // fabs makes a timestamp ahead of the clock count like one behind it. An age of exactly
        // 300 s is kept and 301 s is dropped; dropping clears the field, so later calls answer
        // none until a new fix is accepted.
        const double age = std::fabs(base::Clock::now().timeIntervalSince(currentLocation_->timestamp));
        if (atOrigin || age > kReadAgeLimit) currentLocation_.reset();
    }
    return currentLocation_;
}

void ZKPLocationManager::startUpdatingLocation() {
    provider_->setDesiredAccuracy(sys::LocationAccuracy::Best);
    provider_->startUpdatingLocation();
}

void ZKPLocationManager::stopUpdatingLocation() { provider_->stopUpdatingLocation(); }

bool ZKPLocationManager::locationServiceAvailable() const {
    return sys::LocationProvider::locationServicesEnabled() && !updateFailed();
}

bool ZKPLocationManager::updateFailed() const {
    std::lock_guard lock(mutex_);
    return updateFailed_;
}

bool ZKPLocationManager::useAppleMaps() const {
    std::lock_guard lock(mutex_);
    return useAppleMaps_;
}

void ZKPLocationManager::setUseAppleMaps(bool use) {
    std::lock_guard lock(mutex_);
    useAppleMaps_ = use;
}

// Returns a strong reference taken under the lock, so the delegate stays alive during the
// callback, which then runs without mutex_.
std::shared_ptr<ZKPLocationManagerDelegate> ZKPLocationManager::heldDelegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

void ZKPLocationManager::getLocationFromAddress(const std::string& address,
                                                std::weak_ptr<ZKPLocationManagerDelegate> delegate) {
    {
        std::lock_guard lock(mutex_);
        // Stored before the request starts, as the answer goes to whichever delegate is held when
        // it arrives; a later call replaces this one.
        delegate_ = std::move(delegate);
    }
    ZKPDataManager::sharedInstance()->fetchGeolocationWithAddress(std::make_shared<ZKPGeocodeAddress>(address),
                                                                  shared_from_this());
}

std::string ZKPLocationManager::mapsHost() const {
    return setting(useAppleMaps() ? kZKPPlatformMapsHostKey : kZKPWebMapsHostKey);
}

std::string ZKPLocationManager::getMapURLFromCurrentLocationTo(std::string_view address) {
    const std::optional<sys::Location> location = currentLocation();
    const std::string from =
        base::format("%f,%f", location ? location->latitude : 0.0, location ? location->longitude : 0.0);
    // The comma stays unescaped because it separates latitude from longitude in saddr; with no
    // usable location both are written as zero.
    return base::format("https://%@?z=14&saddr=%@&daddr=%@", mapsHost(), queryValue(from, ","),
                        queryValue(linkAddress(address)));
}

std::string ZKPLocationManager::getMapURLForLocation(std::string_view address) const {
    return base::format("https://%@?q=%@&z=15", mapsHost(), queryValue(linkAddress(address)));
}

std::string ZKPLocationManager::getGoogleMapsDirectionsURLFromCurrentLocationTo(std::string_view address) const {
    return setting(kZKPExternalMapsURLKey) +
           base::format("?daddr=%@&zoom=14&directionsmode=driving", queryValue(linkAddress(address)));
}

void ZKPLocationManager::locationProviderDidUpdateLocations(const std::vector<sys::Location>& locations) {
    if (locations.empty()) return;
    const sys::Location& newest = locations.back();
    {
        std::lock_guard lock(mutex_);
        // A non-empty delivery clears the failure mark even when its fix is turned down below.
        updateFailed_ = false;
        if (provider_->desiredAccuracy() == sys::LocationAccuracy::Best) {
            const double age = std::fabs(base::Clock::now().timeIntervalSince(newest.timestamp));
            // Under best accuracy a fix 10 s old and precise to 65 m passes, while one at exactly
            // 30 s or 200 m does not, since both comparisons are strict. A rejected fix leaves the
            // previous location in place and posts nothing. Other accuracy settings skip this
            // test.
            if (!(age < kBestAccuracyAgeLimit && newest.horizontalAccuracy < kHorizontalAccuracyLimit)) return;
        }
        currentLocation_ = newest;
    }
    postUpdated();
}

void ZKPLocationManager::locationProviderDidFail(const base::Error& error) {
    // Updates stay off after an error until startUpdatingLocation() is called again; the held
    // location is not cleared.
    provider_->stopUpdatingLocation();
    ZKP_LOG_ERROR(base::format("Location Update Error: %@", error.localizedDescription()));
    {
        std::lock_guard lock(mutex_);
        updateFailed_ = true;
    }
    postUpdated();
}

void ZKPLocationManager::locationProviderDidChangeAuthorization(sys::LocationAuthorizationStatus status) {
    // Other statuses leave updateFailed_ as it was, so a grant alone does not clear an earlier
    // failure.
    if (status != sys::LocationAuthorizationStatus::Restricted && status != sys::LocationAuthorizationStatus::Denied)
        return;
    {
        std::lock_guard lock(mutex_);
        updateFailed_ = true;
    }
    postUpdated();
}

void ZKPLocationManager::dataReceived(const std::shared_ptr<base::Object>& data) {
    if (auto delegate = heldDelegate()) delegate->geolocationOperationSuccess(data);
}

void ZKPLocationManager::dataTransferFailed(const std::optional<base::Error>& error, bool wasCancelled) {
    (void)wasCancelled;
    // The delegate interface has no cancel flag, so a cancelled request is reported as a failure
    // like the others.
    if (auto delegate = heldDelegate()) delegate->geolocationOperationFailed(error);
}
