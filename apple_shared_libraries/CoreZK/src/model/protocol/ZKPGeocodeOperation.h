#pragma once

#include <memory>
#include <optional>
#include <string>

#include "model/accounting/ZKPAddress.h"
#include "model/accounting/ZKPGeoLocation.h"
#include "model/protocol/ZKPOperation.h"
#include "model/protocol/ZKPOperationResult.h"

// The geocoding of an address: element "geocodeOperation" with the attribute "channel" ("ZKCONNECT_IPHONE"
// from creation) and the child "address".
class ZKPGeocodeOperation : public ZKPOperation {
public:
    static constexpr std::string_view kChannel = "ZKCONNECT_IPHONE";

    std::optional<std::string> channel{std::string(kChannel)};
    std::shared_ptr<ZKPAddress> address;

    std::string description() const override;

    static const base::Class& runtimeClass;
};

// The position of the address: element "geocodeResult" with the child "geocode".
class ZKPGeocodeOperationResult : public ZKPOperationResult {
public:
    std::shared_ptr<ZKPGeoLocation> geocode;

    // The name of the receiver's class, reported among the updated entity types.
    static std::string entityTypeForChangeNotifications(const base::Class& cls);
    std::string entityTypeForChangeNotifications() const;

    std::string description() const override;

    static const base::Class& runtimeClass;
};
