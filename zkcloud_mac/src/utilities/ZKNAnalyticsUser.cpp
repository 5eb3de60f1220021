/*
 * Builds the record of the tracked user and turns it into a log text or a dictionary. Unset fields
 * read "(null)" in the text and are missing from the dictionary, where some keys differ from the
 * field names.
 */
#include "utilities/ZKNAnalyticsUser.h"

#include "base/Clock.h"
#include "base/DateFormatter.h"
#include "base/Format.h"
#include "utilities/ZKPUtilities.h"

namespace {
constexpr std::string_view kClusterNumberKey = "KEY_clusterNumber";
std::string orNull(const std::optional<std::string>& text) { return text ? *text : std::string("(null)"); }
}  // namespace

std::string ZKNAnalyticsUser::description() const {
    return base::format(
        "Analytics user name='%@' email='%@' authId='%@' realmId='%@' companyName='%@' lastLoginTimestamp='%@' clusterID=%@",
        orNull(name), orNull(email), orNull(authId), orNull(realmId), orNull(companyName), orNull(lastLoginTimestamp),
        orNull(clusterID));
}

// The styles follow the user's locale, so the text is for display and cannot be relied on to parse
// or sort.
std::string ZKNAnalyticsUser::lastLoginTimestampNow() {
    base::DateFormatter formatter;
    formatter.setDateStyle(base::DateFormatter::Style::Short);
    formatter.setTimeStyle(base::DateFormatter::Style::Full);
    return formatter.stringFromDate(base::Clock::now());
}

std::string ZKNAnalyticsUser::persistedClusterID() {
    // A stored cluster number of 12 gives "c12".
    return base::format("c%ld", ZKPUtilities::getPersistentLongWithKey(kClusterNumberKey));
}

std::shared_ptr<ZKNAnalyticsUser> ZKNAnalyticsUser::anonymousUser() {
    auto user = std::make_shared<ZKNAnalyticsUser>();
    user->distinctID = "unknown-user";
    // The chain gives each field its own copy of the text. The cluster id stays unset, so an
    // anonymous record has no "clusterID" key.
    user->name = user->email = user->realmId = user->authId = user->companyName = std::string("unknown");
    user->lastLoginTimestamp = lastLoginTimestampNow();
    return user;
}

base::Dictionary ZKNAnalyticsUser::getDictionary() const {
    base::Dictionary dictionary;
    // realmId goes out as "company_id" and authId as "user_id"; renaming a key here changes what
    // the receiver gets.
    const std::pair<const char*, const Text*> fields[] = {
        {"distinct_id", &distinctID}, {"name", &name},       {"email", &email},
        {"company_id", &realmId},     {"user_id", &authId},  {"company", &companyName},
        {"lastLogin", &lastLoginTimestamp}, {"clusterID", &clusterID},
    };
    for (const auto& [key, field] : fields) {
        if (*field) dictionary.set(key, **field);
    }
    return dictionary;
}
