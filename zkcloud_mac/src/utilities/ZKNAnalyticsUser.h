#pragma once

#include <optional>
#include <string>

#include "base/Object.h"
#include "base/Value.h"

// The tracked user as the analytics page receives it. A plain record of texts.
class ZKNAnalyticsUser : public base::Object {
public:
    using Text = std::optional<std::string>;

    std::string className() const override { return "ZKNAnalyticsUser"; }
    std::string description() const override;

    // "unknown-user" / "unknown" for every field, last login now; no cluster id.
    static std::shared_ptr<ZKNAnalyticsUser> anonymousUser();
    // Now in the localized short date and full time styles.
    static std::string lastLoginTimestampNow();
    // "c%ld" of the persisted cluster number.
    static std::string persistedClusterID();

    Text distinctID, name, email, realmId, authId, companyName, lastLoginTimestamp, clusterID;

    // "distinct_id", "name", "email", "company_id", "user_id", "company", "lastLogin", "clusterID": each only
    // when its field is set.
    base::Dictionary getDictionary() const;
};
