#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "base/Data.h"
#include "base/Error.h"
#include "base/Object.h"

// Settings (Info.plist) naming the production and pre-production pass-through hosts.
inline constexpr std::string_view kZKPV2PassThroughURLKey = "ZKPV2PassThroughURL";
inline constexpr std::string_view kZKPV2TestPassThroughURLKey = "ZKPV2TestPassThroughURL";
// A reply outside 200–299: the code is the HTTP status.
inline constexpr std::string_view kZKPV2PassThroughErrorDomain = "ZKPV2PassThroughErrorDomain";

// One synchronous, signed GET to the older protocol's pass-through endpoint for the current company.
class ZKPV2PassThrough : public base::Object {
public:
    static constexpr std::int64_t kTimeout = 240;
    static constexpr std::string_view kRealmIdHeader = "Tavrik-RealmId";

    std::string className() const override { return "ZKPV2PassThrough"; }

    // The reply body of a 2xx answer. Blocks the calling thread for up to 240 s; the sign-in manager is
    // asked on the main thread.
    [[nodiscard]] static std::expected<base::Data, base::Error> callZKWV2PassthroughWithEndpoint(
        std::string_view endpoint);
};
