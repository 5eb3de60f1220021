#include "net/ZKPIPGeoService.h"

#include <mutex>

#include "base/Ascii.h"
#include "base/Format.h"
#include "base/JSON.h"
#include "base/SequenceChecker.h"
#include "net/ZKPHTTPConnection.h"
#include "net/WQQueryString.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

namespace {

constexpr std::string_view kServiceURLKey = "ZKPIPGeoServiceURL";
constexpr std::string_view kOfferingIdKey = "ZKPIPGeoOfferingId";
constexpr std::string_view kAppIdKey = "ZKPIPGeoAppId";

base::Mutex gSharedLock;
std::shared_ptr<ZKPIPGeoService> gShared;

std::string setting(std::string_view key) {
    const base::Value value = ZKPUtilities::getValueFromProperties(key);
    const std::string* text = value.asString();
    return text ? *text : std::string();
}

// "<service>/v1/ipgeocode/<address>.json/?tavrik_offeringid=…&tavrik_appid=…"
std::string lookupURL(const std::string& address) {
    base::Dictionary query;
    query.set("tavrik_offeringid", base::Value(setting(kOfferingIdKey)));
    query.set("tavrik_appid", base::Value(setting(kAppIdKey)));
    return setting(kServiceURLKey) + base::format("/v1/ipgeocode/%@.json/", address) + "?" +
           WQQueryStringFromParametersWithEncoding(query);
}

}  // namespace

std::shared_ptr<ZKPIPGeoService> ZKPIPGeoService::sharedInstance() {
    std::shared_ptr<ZKPIPGeoService> created;
    {
        std::lock_guard lock(gSharedLock);
        if (gShared) return gShared;
        gShared = created = std::make_shared<ZKPIPGeoService>();
    }
    created->fetchCountryCode();
    return created;
}

void ZKPIPGeoService::cleanup() {
    std::lock_guard lock(gSharedLock);
    gShared.reset();
}

void ZKPIPGeoService::fetchCountryCode() {
    if (countryCode()) return;
    auto connection = ZKPHTTPConnection::make();
    connection->setConnectionUrl(lookupURL(ZKPUtilities::getIPAddress()));
    // The running call keeps the connection alive until it ends.
    connection->asynchCallWithTimeout(kTimeoutSeconds, shared_from_this());
}

std::optional<std::string> ZKPIPGeoService::countryCode() {
    const base::Value value = ZKPUtilities::getPersistentDataWithKey(KEY_IPGeoCountryCode);
    if (const std::string* code = value.asString()) return *code;
    return std::nullopt;
}

void ZKPIPGeoService::flushCountryCode() { ZKPUtilities::removePersistentDataWithKey(KEY_IPGeoCountryCode); }

void ZKPIPGeoService::notifyConnectionDone(base::Data body, const std::string&) {
    auto json = base::JSON::read(body.view());
    const base::Value code = json ? base::valueForKeyPath(*json, "normalizedAddress.countryShort") : base::Value();
    if (const std::string* text = code.asString()) {
        ZKPUtilities::addPersistentDataWithKey(KEY_IPGeoCountryCode, base::Value(base::asciiLowercased(*text)));
        return;
    }
    ZKPLogError("Encountered error while getting country code via IPGeo.", __func__);
}

void ZKPIPGeoService::notifyConnectionError(int code, const std::optional<net::HTTPHeaders>&) {
    ZKPLogError(base::format("Encountered errorCode %d while getting country code via IPGeo.", code), __func__);
}
