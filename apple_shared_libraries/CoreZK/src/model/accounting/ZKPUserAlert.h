#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/Value.h"
#include "model/accounting/ZKPEntityBase.h"
#include "model/accounting/ZKPUserAlertAction.h"

// The language of an alert whose filter names none.
inline constexpr std::string_view DEFAULT_LANGUAGE = "en";

// A message the service addresses to its clients (V3 "UserAlert"): a title, a message and a row of
// buttons, read from the alert text (a JSON object), with the targeting rules of its filter text. The
// cache accessor fills an alert once: identity, period, shown flag and raw texts, then applyAlertText,
// then applyAlertOtherFilters. filterUnapplicableAlerts picks the one alert this client shows now.
//
// The filter text: items separated by "&&", each a name and its values separated by ","; a later item of a
// name replaces an earlier one; nothing is trimmed. A device model name holding "," is written with "+".
class ZKPUserAlert : public ZKPEntityBase {
public:
    using OptionalString = std::optional<std::string>;
    using Actions = std::vector<std::shared_ptr<ZKPUserAlertAction>>;

    // The alert type: always "alert".
    static constexpr std::int64_t kTypeAlert = 0;
    // Where the alert may appear.
    static constexpr std::int64_t kLocationLogin = 0;
    static constexpr std::int64_t kLocationForegroundLoginRequired = 1;
    static constexpr std::int64_t kLocationForegroundLoginNotRequired = 2;
    // The priority of an alert whose client filter gives none; the smaller number wins.
    static constexpr std::int64_t kDefaultPriority = 3;
    static constexpr std::int64_t kFrequencyOnce = 0;
    static constexpr std::int64_t kFrequencyRepeating = 1;

    ZKPUserAlert() = default;

    const OptionalString& alertId() const { return alertId_; }
    void setAlertId(OptionalString id) { alertId_ = std::move(id); }
    const std::optional<base::Date>& activeDate() const { return activeDate_; }
    void setActiveDate(std::optional<base::Date> date) { activeDate_ = date; }
    const std::optional<base::Date>& expiredDate() const { return expiredDate_; }
    void setExpiredDate(std::optional<base::Date> date) { expiredDate_ = date; }
    bool hasBeenShown() const { return hasBeenShown_; }
    void setHasBeenShown(bool shown) { hasBeenShown_ = shown; }
    const OptionalString& alertText() const { return alertText_; }
    void setAlertText(OptionalString text) { alertText_ = std::move(text); }
    const OptionalString& otherFilters() const { return otherFilters_; }
    void setOtherFilters(OptionalString filters) { otherFilters_ = std::move(filters); }

    const OptionalString& title() const { return title_; }
    void setTitle(OptionalString title) { title_ = std::move(title); }
    const OptionalString& message() const { return message_; }
    void setMessage(OptionalString message) { message_ = std::move(message); }
    std::int64_t type() const { return type_; }
    void setType(std::int64_t type) { type_ = type; }
    std::int64_t location() const { return location_; }
    void setLocation(std::int64_t location) { location_ = location; }
    const Actions& actions() const { return actions_; }
    void setActions(Actions actions) { actions_ = std::move(actions); }

    std::int64_t priority() const { return priority_; }
    void setPriority(std::int64_t priority) { priority_ = priority; }
    std::int64_t frequency() const { return frequency_; }
    void setFrequency(std::int64_t frequency) { frequency_ = frequency; }
    // Stored with every "_" written "-".
    const OptionalString& localeIdentifier() const { return localeIdentifier_; }
    void setLocaleIdentifier(OptionalString identifier);
    bool isMobileOnly() const { return isMobileOnly_; }
    void setIsMobileOnly(bool only) { isMobileOnly_ = only; }
    bool isMobileIncluded() const { return isMobileIncluded_; }
    void setIsMobileIncluded(bool included) { isMobileIncluded_ = included; }
    // Version bounds; "-1" is no bound.
    const OptionalString& minOSRange() const { return minOSRange_; }
    void setMinOSRange(OptionalString version) { minOSRange_ = std::move(version); }
    const OptionalString& maxOSRange() const { return maxOSRange_; }
    void setMaxOSRange(OptionalString version) { maxOSRange_ = std::move(version); }
    const OptionalString& minAppRange() const { return minAppRange_; }
    void setMinAppRange(OptionalString version) { minAppRange_ = std::move(version); }
    const OptionalString& maxAppRange() const { return maxAppRange_; }
    void setMaxAppRange(OptionalString version) { maxAppRange_ = std::move(version); }
    const std::optional<std::vector<std::string>>& machineNames() const { return machineNames_; }
    void setMachineNames(std::optional<std::vector<std::string>> names) { machineNames_ = std::move(names); }
    // Lower case; kept, not compared by the choice.
    const OptionalString& platform() const { return platform_; }
    void setPlatform(OptionalString platform) { platform_ = std::move(platform); }

    // Fills title, type, location, message and actions from the alert text. Text that is not a JSON
    // object is logged and becomes the message, with no title and no actions.
    void applyAlertText(const OptionalString& text);
    // Fills the filter fields from the filter text.
    void applyAlertOtherFilters(const OptionalString& text);

    // Readers of the alert text's members; a null pointer is a missing member. Wrong kinds and unknown
    // words are logged and give the default.
    static OptionalString alertTitleForValue(const base::Value* value);
    static std::int64_t alertTypeForValue(const base::Value* value);
    static std::int64_t alertLocationForValue(const base::Value* value);
    static OptionalString alertMessageForValue(const base::Value* value);
    // One OK action when the member is no list or one element fails; none for an empty list.
    static Actions alertActionsForValue(const base::Value* value);

    // The one alert to show at `location` (0 to 2) now, for this client's language, versions and device
    // model: of the alerts that pass every filter and carry the language chosen among theirs, the one of
    // the smallest priority, the first in the list among equals. None when nothing applies.
    static std::shared_ptr<ZKPUserAlert> filterUnapplicableAlerts(
        const std::vector<std::shared_ptr<ZKPUserAlert>>& alerts, base::Date date, std::int64_t location,
        const OptionalString& locale, const OptionalString& osVersion, const OptionalString& appVersion,
        const OptionalString& machineName, const OptionalString& platform);

    // A sample alert with four buttons.
    static std::shared_ptr<ZKPUserAlert> testAlert();

    std::string description() const override;
    std::string debugDescription() const override { return description(); }

    static const base::Class& runtimeClass;

private:
    OptionalString alertId_;
    std::optional<base::Date> activeDate_;
    std::optional<base::Date> expiredDate_;
    bool hasBeenShown_ = false;
    OptionalString alertText_;
    OptionalString otherFilters_;
    OptionalString title_;
    OptionalString message_;
    std::int64_t type_ = kTypeAlert;
    std::int64_t location_ = kLocationLogin;
    std::int64_t priority_ = kDefaultPriority;
    std::int64_t frequency_ = kFrequencyOnce;
    OptionalString localeIdentifier_;
    bool isMobileOnly_ = false;
    bool isMobileIncluded_ = false;
    OptionalString minOSRange_;
    OptionalString maxOSRange_;
    OptionalString minAppRange_;
    OptionalString maxAppRange_;
    std::optional<std::vector<std::string>> machineNames_;
    OptionalString platform_;
    Actions actions_;
};
