#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "net/ZKPHTTPConnectionDelegate.h"

// The persisted country code (lower case) of the machine's network address.
inline constexpr std::string_view KEY_IPGeoCountryCode = "KEY_IPGeoCountryCode";

// Finds the country of the machine's IPv4 address once through the IP geolocation service and keeps its
// two-letter code among the persisted values, so that later launches need no network call. The service's
// base URL and the client's two identifiers are settings of the bundle's Info.plist:
// "ZKPIPGeoServiceURL", "ZKPIPGeoOfferingId" and "ZKPIPGeoAppId". The lookup runs on the run loop of the
// thread that creates the service.
class ZKPIPGeoService : public base::Object,
                        public ZKPHTTPConnectionDelegate,
                        public std::enable_shared_from_this<ZKPIPGeoService> {
public:
    static constexpr std::int64_t kTimeoutSeconds = 5;

    // Created once; creating it fetches the country code.
    static std::shared_ptr<ZKPIPGeoService> sharedInstance();
    // Forgets the service; the next sharedInstance() makes a new one (a new launch, for tests).
    static void cleanup();

    std::string className() const override { return "ZKPIPGeoService"; }

    // Starts a lookup unless a country code is persisted.
    void fetchCountryCode();
    static std::optional<std::string> countryCode();
    static void flushCountryCode();

    void notifyConnectionDone(base::Data body, const std::string& contentType) override;
    void notifyConnectionError(int code, const std::optional<net::HTTPHeaders>& headers) override;
};
