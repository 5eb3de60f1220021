/*
 * Feeds a location manager by hand through its provider, on a virtual clock, and checks which
 * fixes it keeps, when it posts and which map links it builds. The fixture's observer counts posts
 * of ZKPN_GEOLOCATION_UPDATED; a test delivers fixes, failures or authorization changes to the
 * provider and then reads the manager back. Demo mode and the location services switch are shared
 * by the whole process, so TearDown puts both back. The geocoding test uses another fixture, in
 * which requests are recorded and the test answers them itself.
 */
#include "utilities/ZKPLocationManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Stalwick/utilities/LogCapture.h"
#include "app/ZKPAppContext.h"
#include "base/Clock.h"
#include "base/NotificationCenter.h"
#include "CoreZK/support/RecordingDataFetcher.h"
#include "support/RunLoopPump.h"
#include "sys/LocationProvider.h"

namespace {

class ZKPLocationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = ZKPLocationManager::make(provider);
        // The callback writes to a member through this, so the token is held by the fixture and
        // not by a local of SetUp.
        token = base::NotificationCenter::defaultCenter().addObserver(ZKPN_GEOLOCATION_UPDATED, nullptr,
                                                                      [this](const base::Notification&) { ++posts; });
    }
    void TearDown() override {
        ZKPAppContext::sharedInstance()->setIsRunningDemo(false);
        sys::LocationProvider::setLocationServicesEnabled(false);
    }
    // The time is the virtual now minus age, so a negative age gives a fix from the future: age
    // -301 is stamped 301 seconds ahead. The defaults make a fix that is brand new and accurate.
    sys::Location fix(double latitude, double longitude, double age = 0, double accuracy = 10) const {
        return sys::Location{latitude, longitude, accuracy, base::Clock::now().addingTimeInterval(-age)};
    }

    // Declared first, so virtual time is in force before the provider and manager are built and
    // until after they are destroyed.
    base::Clock::VirtualScope clock;
    std::shared_ptr<sys::LocationProvider> provider = std::make_shared<sys::LocationProvider>();
    std::shared_ptr<ZKPLocationManager> manager;
    base::ObserverToken token;
    int posts = 0;
};

// Updates are started on the provider, not on the manager, so best accuracy is not requested and
// the stricter filter of the next test does not apply. Every fix is then taken in, and
// currentLocation() decides.
TEST_F(ZKPLocationManagerTest, AHeldLocationIsReadOnlyWhileFreshAndOffTheOrigin) {
    // Accepted with any accuracy other than best, then judged on reading.
    struct Case {
        double latitude, longitude, age;
        bool kept;
    } cases[] = {
        {0, 0, 0, false}, {0, 0.5, 0, true}, {37.5, -122.25, 299, true}, {37.5, -122.25, 301, false},
        {37.5, -122.25, -301, false},
    };
    provider->startUpdatingLocation();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        provider->deliverLocations({fix(c.latitude, c.longitude, c.age)});
        EXPECT_EQ(manager->currentLocation().has_value(), c.kept);
    }
    // A dropped location stays dropped when time goes back.
    provider->deliverLocations({fix(1, 1)});
    base::Clock::advance(301);
    // This first read finds the fix 301 seconds old and has to erase it. After the clock goes back
    // the same fix would be 0 seconds old, so a second empty answer proves that it was erased and
    // not merely hidden.
    EXPECT_FALSE(manager->currentLocation());
    base::Clock::advance(-301);
    EXPECT_FALSE(manager->currentLocation());
}

TEST_F(ZKPLocationManagerTest, WithBestAccuracyStaleOrVagueUpdatesAreIgnoredSilently) {
    // Starting through the manager is what sets the provider to best accuracy, and with it the
    // filter on age and accuracy at delivery.
    manager->startUpdatingLocation();
    EXPECT_EQ(provider->desiredAccuracy(), sys::LocationAccuracy::Best);
    // The first row fails on age alone, the next two on accuracy alone. 200 is already refused and
    // 199 passes, so that bound is exclusive. The accepted row must stay last: its location
    // remains held and would make has_value() true for any refused row after it.
    struct Case {
        double age, accuracy;
        bool accepted;
    } cases[] = {{31, 10, false}, {10, 200, false}, {10, 250, false}, {29, 199, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age + c.accuracy);
        posts = 0;
        // The first fix of the pair is fresh and accurate and would pass by itself. That a refused
        // row still holds nothing shows that the manager judges the last fix and does not fall
        // back to an earlier one.
        provider->deliverLocations({fix(50, 8, 0, 5), fix(10, 20, c.age, c.accuracy)});
        EXPECT_EQ(posts, c.accepted ? 1 : 0);
        auto held = manager->currentLocation();
        EXPECT_EQ(held.has_value(), c.accepted);
        if (held) {
            EXPECT_EQ(held->latitude, 10);  // the newest fix of the update
        }
    }
    manager->stopUpdatingLocation();
    // The accepted row left the count at 1, so it is cleared to count what arrives after the stop.
    posts = 0;
    provider->deliverLocations({fix(11, 21)});
    EXPECT_EQ(posts, 0);
}

TEST_F(ZKPLocationManagerTest, FailuresAndRefusalsMarkTheServiceUnavailable) {
    sys::LocationProvider::setLocationServicesEnabled(true);
    manager->startUpdatingLocation();
    EXPECT_TRUE(manager->locationServiceAvailable());
    {
        // The capture lives in its own block, so it ends before the later steps add to the log.
        zktest::LogCapture log;
        provider->deliverFailure(base::Error("Location", 1, {{"NSLocalizedDescription", base::Value("no fix")}}));
        EXPECT_NE(log.text().find("Location Update Error: no fix"), std::string::npos) << log.text();
    }
    // A failure posts the same notification as a new location. An observer cannot tell them apart
    // by name and has to ask the manager.
    EXPECT_EQ(posts, 1);
    EXPECT_FALSE(provider->isUpdating());
    EXPECT_FALSE(manager->locationServiceAvailable());

    // The failure stopped the provider, so updates must be started again before the next fix can
    // arrive.
    manager->startUpdatingLocation();
    provider->deliverLocations({fix(1, 1, 40)});  // ignored, but clears the failure
    EXPECT_TRUE(manager->locationServiceAvailable());

    // Nothing resets the manager between rows, and the two refusals come last so that the rows
    // expecting updateFailed() to be false run before a refusal has set it.
    const std::pair<sys::LocationAuthorizationStatus, bool> statuses[] = {
        {sys::LocationAuthorizationStatus::Authorized, false},
        {sys::LocationAuthorizationStatus::NotDetermined, false},
        {sys::LocationAuthorizationStatus::Restricted, true},
        {sys::LocationAuthorizationStatus::Denied, true}};
    for (const auto& [status, refused] : statuses) {
        posts = 0;
        provider->deliverAuthorizationChange(status);
        EXPECT_EQ(posts, refused ? 1 : 0);
        EXPECT_EQ(manager->updateFailed(), refused);
    }
    // This build has no location source: services are off by default.
    sys::LocationProvider::setLocationServicesEnabled(false);
    // The old manager has just been refused and would answer false for that reason. A new one
    // carries no failure, so its answer depends on the switch.
    EXPECT_FALSE(ZKPLocationManager::make()->locationServiceAvailable());
}

TEST_F(ZKPLocationManagerTest, UpdatesFromAnotherThreadArriveOnTheMainThread) {
    provider->startUpdatingLocation();
    std::thread other([&] { provider->deliverLocations({fix(3, 4)}); });
    other.join();
    // The join guarantees that the delivery call has returned, yet nothing has been posted: the
    // update waits for the main run loop. The plain int counter relies on this, as it is touched
    // on the main thread alone.
    EXPECT_EQ(posts, 0);
    EXPECT_TRUE(zktest::pumpUntil([&] { return posts == 1; }));
    EXPECT_TRUE(manager->currentLocation());
}

TEST_F(ZKPLocationManagerTest, MapLinksAreHttpsWithEscapedValues) {
    // With no location held the start address is written as zeros, not left out. Coordinates have
    // six decimals, and the space, comma and ampersand of the address become %20, %2C and %26.
    EXPECT_EQ(manager->getMapURLFromCurrentLocationTo("1 Main St, Springfield & co"),
              "https://maps.zelkara-online.example/maps?z=14&saddr=0.000000,0.000000"
              "&daddr=1%20Main%20St%2C%20Springfield%20%26%20co");
    provider->startUpdatingLocation();
    provider->deliverLocations({fix(37.5, -122.25)});
    EXPECT_EQ(manager->getMapURLFromCurrentLocationTo("x"),
              "https://maps.zelkara-online.example/maps?z=14&saddr=37.500000,-122.250000&daddr=x");
    // The ampersand and equals sign inside the value are escaped too, so "a&z=1" stays one value
    // of q and the link's own z=15 is the sole zoom.
    EXPECT_EQ(manager->getMapURLForLocation("a&z=1"), "https://maps.zelkara-online.example/maps?q=a%26z%3D1&z=15");
    manager->setUseAppleMaps(true);
    EXPECT_EQ(manager->getMapURLForLocation("a"), "https://maps.desktop-platform.example/?q=a&z=15");
    // This link has no start address of its own; the "&saddr=" typed into the destination must
    // come out as %26saddr%3D, part of daddr.
    EXPECT_EQ(manager->getGoogleMapsDirectionsURLFromCurrentLocationTo("1 Main St, Springfield&saddr=evil"),
              "zkmaps://?daddr=1%20Main%20St%2C%20Springfield%26saddr%3Devil&zoom=14&directionsmode=driving");
}

TEST_F(ZKPLocationManagerTest, DemoModeShowsTheDemoAddressInEveryLink) {
    ZKPAppContext::sharedInstance()->setIsRunningDemo(true);
    const std::string demo = "100%20Harbor%20Way%2C%20Springfield%2C%20CA%2094000";
    const std::string links[] = {manager->getMapURLFromCurrentLocationTo("1 Main St"),
                                 manager->getMapURLForLocation("1 Main St"),
                                 manager->getGoogleMapsDirectionsURLFromCurrentLocationTo("1 Main St")};
    for (const std::string& link : links) {
        EXPECT_NE(link.find(demo), std::string::npos) << link;
        // Finding the demo address is not enough: a link that carried both addresses would pass
        // the first check, so the typed street must also be absent.
        EXPECT_EQ(link.find("Main"), std::string::npos) << link;
    }
}

class GeocodeDelegate : public ZKPLocationManagerDelegate {
public:
    // Both callbacks append, so the tests can check the number of calls as well as their content.
    void geolocationOperationSuccess(const std::shared_ptr<base::Object>& result) override { results.push_back(result); }
    void geolocationOperationFailed(const std::optional<base::Error>& error) override { errors.push_back(error); }
    std::vector<std::shared_ptr<base::Object>> results;
    std::vector<std::optional<base::Error>> errors;
};

using ZKPLocationManagerGeocodingTest = datatransfertest::DataManagerTest;

TEST_F(ZKPLocationManagerGeocodingTest, GeocodingGoesThroughTheDataManager) {
    auto manager = ZKPLocationManager::make();
    auto geocode = std::make_shared<GeocodeDelegate>();
    manager->getLocationFromAddress("1 Main St", geocode);
    // The fixture records the request under its operation name, and nothing reaches the delegate
    // until answerLast or failLast completes the latest one.
    ASSERT_EQ(operations(), std::vector<std::string>{"fetchGeolocationWithAddress"});
    auto address = std::dynamic_pointer_cast<ZKPGeocodeAddress>(requests.back().entity);
    ASSERT_TRUE(address);
    EXPECT_EQ(address->address(), "1 Main St");
    auto result = std::make_shared<ZKPGeocodeAddress>("37.5,-122.25");
    answerLast(result);
    ASSERT_EQ(geocode->results.size(), 1u);
    // Shared pointers compare by address, so the delegate must get the very object of the answer,
    // not an equal one.
    EXPECT_EQ(geocode->results[0], result);
    manager->getLocationFromAddress("x", geocode);
    failLast(base::Error("ZKPErrorDomain", 3));
    ASSERT_EQ(geocode->errors.size(), 1u);
    EXPECT_EQ(geocode->errors[0]->code(), 3);
}

}  // namespace
