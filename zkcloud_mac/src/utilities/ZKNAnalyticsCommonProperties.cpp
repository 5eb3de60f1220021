/*
 * Turns the application-wide properties into a log text and into the dictionary for the page.
 * Unset fields show as "(null)" in the text but are left out of the dictionary.
 */
#include "utilities/ZKNAnalyticsCommonProperties.h"

#include "base/Format.h"
#include "base/Locale.h"
#include "utilities/ZKPUtilities.h"

namespace {
std::string orNull(const std::optional<std::string>& text) { return text ? *text : std::string("(null)"); }
}  // namespace

std::string ZKNAnalyticsCommonProperties::description() const {
    return base::format("Analytics common properties os='%@' screenResolution='%@' appVersion='%@' appChannel='%@'",
                        orNull(os), orNull(screenResolution), orNull(appVersion), orNull(appChannel));
}

base::Dictionary ZKNAnalyticsCommonProperties::getDictionary() const {
    base::Dictionary dictionary;
    // Pairs each key with the address of its field, so a new property needs one more entry here.
    // The keys are what the receiver sees and differ from some field names.
    const std::pair<const char*, const Text*> fields[] = {
        {"os", &os}, {"screenResolution", &screenResolution}, {"app_version", &appVersion},
        {"app_channel", &appChannel}, {"tracking_id", &trackingId},
    };
    for (const auto& [key, field] : fields) {
        // Tests whether the field is set, not whether it has text: an empty string is still
        // written.
        if (*field) dictionary.set(key, **field);
    }
    if (auto version = ZKPUtilities::getZKWVersionForCurrentCompany()) dictionary.set("zkw_version", *version);
    if (auto locale = base::Locale::currentLocale().identifier(); !locale.empty()) dictionary.set("System Locale", locale);
    return dictionary;
}
