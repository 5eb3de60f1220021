/*
 * Turns the two texts of a user alert into typed fields and picks the one alert to show out of
 * many. applyAlertText reads a JSON object into what is displayed and where;
 * applyAlertOtherFilters reads a delimited filter text into version ranges, language, devices,
 * priority and frequency. filterUnapplicableAlerts looks only at the resulting fields, the dates
 * and the shown flag, so both texts have to be applied to an alert before it takes part in the
 * selection. Malformed JSON members are logged and replaced by defaults, so parsing reports no
 * failure to the caller.
 */
#include "model/accounting/ZKPUserAlert.h"

#include <algorithm>
#include <map>

#include "base/Ascii.h"
#include "base/Class.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "config/ZKPAppConfig.h"
#include "framework_extensions/String+YVExtensions.h"
#include "utilities/ZKPLogger.h"

const base::Class& ZKPUserAlert::runtimeClass = base::ClassBuilder<ZKPUserAlert, ZKPEntityBase>::lazy(
    "ZKPUserAlert", [](base::ClassBuilder<ZKPUserAlert, ZKPEntityBase>& c) {
        // localeIdentifier is registered through its accessors instead of its field, so that a
        // value set by property name also passes through the setter's change of separators.
        c.property("alertId", &ZKPUserAlert::alertId_)
            .property("activeDate", &ZKPUserAlert::activeDate_)
            .property("expiredDate", &ZKPUserAlert::expiredDate_)
            .property("hasBeenShown", &ZKPUserAlert::hasBeenShown_)
            .property("alertText", &ZKPUserAlert::alertText_)
            .property("otherFilters", &ZKPUserAlert::otherFilters_)
            .property("title", &ZKPUserAlert::title_)
            .property("message", &ZKPUserAlert::message_)
            .property("type", &ZKPUserAlert::type_)
            .property("location", &ZKPUserAlert::location_)
            .property("priority", &ZKPUserAlert::priority_)
            .property("frequency", &ZKPUserAlert::frequency_)
            .property("localeIdentifier", &ZKPUserAlert::localeIdentifier, &ZKPUserAlert::setLocaleIdentifier)
            .property("isMobileOnly", &ZKPUserAlert::isMobileOnly_)
            .property("isMobileIncluded", &ZKPUserAlert::isMobileIncluded_)
            .property("minOSRange", &ZKPUserAlert::minOSRange_)
            .property("maxOSRange", &ZKPUserAlert::maxOSRange_)
            .property("minAppRange", &ZKPUserAlert::minAppRange_)
            .property("maxAppRange", &ZKPUserAlert::maxAppRange_)
            .property("platform", &ZKPUserAlert::platform_)
            .property("actions", &ZKPUserAlert::actions_);
    });

namespace {

constexpr std::string_view kFilterMobileOnly = "isMobileOnly";
constexpr std::string_view kFilterMobileIncluded = "isMobileIncluded";
constexpr std::string_view kFilterOSRange = "isMobileOSRange";
constexpr std::string_view kFilterAppRange = "isMobileAppRange";
constexpr std::string_view kFilterLanguage = "isMobileLanguage";
constexpr std::string_view kFilterDevice = "isVariableDevice";
constexpr std::string_view kFilterClient = "isVariableClientFilter";

constexpr std::string_view kClientPriority = "priority";
constexpr std::string_view kClientFrequency = "frequency";
constexpr std::string_view kClientPlatform = "platform";
constexpr std::string_view kRepeatingWord = "repeating";

// A bound with this text leaves its side of a version range open, just as a missing bound does.
constexpr std::string_view kNoBound = "-1";

// A null pointer is named as the class of an empty Value, so the error logs can treat an absent
// member like one of the wrong type.
const std::string& valueClassName(const base::Value* value) {
    static const base::Value kMissing;
    return base::Class::forValue(value ? *value : kMissing).name();
}

std::string replacingAll(std::string text, char from, char to) {
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

using FilterTable = std::map<std::string, std::vector<std::string>, std::less<>>;

// Items are separated by "&&", and within an item the name comes first, followed by its values,
// separated by commas. "isMobileOnly&&isMobileOSRange,9.0,-1" gives isMobileOnly with no values
// and isMobileOSRange with "9.0" and "-1". When a name occurs twice, the later item replaces the
// earlier one. Nothing is trimmed here.
FilterTable filterTable(std::string_view text) {
    FilterTable table;
    // Without this return an empty text would go on to be split as though it held an item.
    if (text.empty()) return table;
    for (std::string_view item : base::split(text, "&&")) {
        const auto parts = base::split(item, ',');
        table.insert_or_assign(std::string(parts.front()), std::vector<std::string>(parts.begin() + 1, parts.end()));
    }
    return table;
}

// The value is no bound, or not on the wrong side of the version.
bool withinLowerBound(const std::optional<std::string>& bound, std::string_view version) {
    return !bound || *bound == kNoBound || compareToVersionString(*bound, version) != std::weak_ordering::greater;
}

// Both ends of a range are inclusive: a maximum of 12.0 still admits version 12.0, because only a
// bound that compares less than the version excludes it.
bool withinUpperBound(const std::optional<std::string>& bound, std::string_view version) {
    return !bound || *bound == kNoBound || compareToVersionString(*bound, version) != std::weak_ordering::less;
}

// Without a list of names every machine fits, even an unknown one; with a list an unknown machine
// does not. The comma separates values in the filter text, so a machine name containing one has to
// be written with a plus there: "iPhone10,3" is matched by the entry "iPhone10+3".
bool fitsMachine(const std::optional<std::vector<std::string>>& names, const std::optional<std::string>& machine) {
    if (!names || names->empty()) return true;
    if (!machine) return false;
    const std::string written = replacingAll(*machine, ',', '+');
    return std::ranges::find(*names, *machine) != names->end() || std::ranges::find(*names, written) != names->end();
}

// Every condition has to hold. Both dates are inclusive, and a missing date leaves its side open.
// A shown alert is ruled out only when its frequency is once. The locale identifier has to be
// present because filterUnapplicableAlerts dereferences it for each candidate without a further
// check.
bool isCandidate(const ZKPUserAlert& alert, base::Date date, std::int64_t location, std::string_view osVersion,
                 std::string_view appVersion, const std::optional<std::string>& machineName) {
    return (alert.isMobileOnly() || alert.isMobileIncluded()) && (!alert.activeDate() || date >= *alert.activeDate()) &&
           (!alert.expiredDate() || date <= *alert.expiredDate()) && alert.location() == location &&
           (alert.frequency() != ZKPUserAlert::kFrequencyOnce || !alert.hasBeenShown()) &&
           withinLowerBound(alert.minOSRange(), osVersion) && withinUpperBound(alert.maxOSRange(), osVersion) &&
           withinLowerBound(alert.minAppRange(), appVersion) && withinUpperBound(alert.maxAppRange(), appVersion) &&
           fitsMachine(alert.machineNames(), machineName) && alert.localeIdentifier().has_value();
}

}  // namespace

// "en_US" is stored as "en-US", so that alerts written with either separator count as the same
// language when they are compared.
void ZKPUserAlert::setLocaleIdentifier(OptionalString identifier) {
    localeIdentifier_ = identifier ? OptionalString(replacingAll(std::move(*identifier), '_', '-')) : std::nullopt;
}

void ZKPUserAlert::applyAlertText(const OptionalString& text) {
    const auto parsed = parseJSONStringWithError(text.value_or(""));
    // Valid JSON that is not an object takes the same path as text that fails to parse: the raw
    // text becomes the message, without a title or actions.
    const base::Dictionary* members = parsed ? parsed->asDictionary() : nullptr;
    if (!members) {
        // parsed.error() may be read only after a failed parse, so for JSON of another kind a
        // missing value is logged in its place.
        ZKP_LOG_ERROR(base::format("Encountered JSON parsing error when applying alert message: %@",
                                   parsed ? std::optional<std::string>() : parsed.error().description()));
        title_.reset();
        type_ = kTypeAlert;
        location_ = kLocationLogin;
        message_ = text;
        actions_.clear();
        return;
    }
    // Each member is converted on its own, so a bad one falls back to its default without
    // affecting the others.
    title_ = alertTitleForValue(members->find("title"));
    type_ = alertTypeForValue(members->find("type"));
    location_ = alertLocationForValue(members->find("location"));
    message_ = alertMessageForValue(members->find("message"));
    actions_ = alertActionsForValue(members->find("actions"));
}

// A title is optional: its absence is not logged, only a value that is not a string.
ZKPUserAlert::OptionalString ZKPUserAlert::alertTitleForValue(const base::Value* value) {
    if (!value) return std::nullopt;
    if (value->isString()) return *value->asString();
    ZKP_LOG_ERROR(base::format("Encountered invalid alert title class %@!", valueClassName(value)));
    return std::nullopt;
}

// The checks serve the log alone; an absent, mistyped or unknown type still yields kTypeAlert.
std::int64_t ZKPUserAlert::alertTypeForValue(const base::Value* value) {
    if (!value || !value->isString())
        ZKP_LOG_ERROR(base::format("Encountered invalid alert type class %@!", valueClassName(value)));
    else if (*value->asString() != "alert")
        ZKP_LOG_ERROR(base::format("Encountered invalid alert type %@!", *value->asString()));
    return kTypeAlert;
}

// The words are matched exactly, including case: "Login" is logged as invalid and gets the login
// location through the fallback.
std::int64_t ZKPUserAlert::alertLocationForValue(const base::Value* value) {
    if (!value || !value->isString()) {
        ZKP_LOG_ERROR(base::format("Encountered invalid alert location class %@!", valueClassName(value)));
        return kLocationLogin;
    }
    const std::string& word = *value->asString();
    if (word == "login") return kLocationLogin;
    if (word == "foregroundLoginRequired") return kLocationForegroundLoginRequired;
    if (word == "foregroundLoginNotRequired") return kLocationForegroundLoginNotRequired;
    ZKP_LOG_ERROR(base::format("Encountered invalid alert location %@!", word));
    return kLocationLogin;
}

// Unlike a title, a missing message is logged as an error.
ZKPUserAlert::OptionalString ZKPUserAlert::alertMessageForValue(const base::Value* value) {
    if (value && value->isString()) return *value->asString();
    ZKP_LOG_ERROR(base::format("Encountered invalid alert message class %@!", valueClassName(value)));
    return std::nullopt;
}

// The list is taken whole or not at all: if the second of three elements is invalid, the first is
// dropped too and a single OK action is returned. An absent or non-array value gives the same OK
// action, while an empty array gives an empty list.
ZKPUserAlert::Actions ZKPUserAlert::alertActionsForValue(const base::Value* value) {
    const base::Array* elements = value ? value->asArray() : nullptr;
    if (!elements) return {ZKPUserAlertAction::okAction()};
    Actions actions;
    for (const base::Value& element : *elements) {
        auto action = ZKPUserAlertAction::alertActionForValue(element);
        if (!action) {
            ZKP_LOG_ERROR("Encountered invalid alert action while processing actions.");
            return {ZKPUserAlertAction::okAction()};
        }
        actions.push_back(std::move(action));
    }
    return actions;
}

// A missing text counts as an empty one, which clears the mobile flags and both ranges and
// restores the default language, priority and frequency.
void ZKPUserAlert::applyAlertOtherFilters(const OptionalString& text) {
    const FilterTable filters = filterTable(text.value_or(""));
    // The pointers returned lead into filters, which is const and lives until the end of the
    // method.
    auto find = [&](std::string_view name) -> const std::vector<std::string>* {
        auto it = filters.find(name);
        return it == filters.end() ? nullptr : &it->second;
    };

    // For the two flags the name alone counts; any values after it are ignored.
    isMobileOnly_ = find(kFilterMobileOnly) != nullptr;
    isMobileIncluded_ = find(kFilterMobileIncluded) != nullptr;

    // A range counts only with exactly two values. "isMobileOSRange,9.0" has one, so both bounds
    // are cleared and the range admits every version.
    auto range = [&](std::string_view name, OptionalString& lower, OptionalString& upper) {
        const auto* values = find(name);
        const bool two = values && values->size() == 2;
        lower = two ? OptionalString((*values)[0]) : std::nullopt;
        upper = two ? OptionalString((*values)[1]) : std::nullopt;
    };
    range(kFilterOSRange, minOSRange_, maxOSRange_);
    range(kFilterAppRange, minAppRange_, maxAppRange_);

    if (const auto* languages = find(kFilterLanguage)) {
        if (!languages->empty()) setLocaleIdentifier(languages->front());
    } else {
        // isCandidate rejects an alert without a locale identifier, so one that names no language
        // gets the default to remain selectable.
        setLocaleIdentifier(std::string(DEFAULT_LANGUAGE));
    }

    if (const auto* devices = find(kFilterDevice); devices && !devices->empty()) machineNames_ = *devices;

    // The defaults are set before the client entries are read, so that the early return below and
    // any entry that is not accepted leave them in force.
    priority_ = kDefaultPriority;
    frequency_ = kFrequencyOnce;
    platform_.reset();
    const auto* entries = find(kFilterClient);
    if (!entries || entries->empty()) return;
    std::map<std::string, std::string, std::less<>> client;
    // Entries have the form "priority=2". One that does not split into exactly two parts is
    // skipped, and a repeated key keeps its last value.
    for (const std::string& entry : *entries) {
        const auto parts = base::split(entry, '=');
        if (parts.size() == 2) client.insert_or_assign(std::string(parts[0]), std::string(parts[1]));
    }
    // Only a single digit is accepted: "3" gives 3, while "10" and "-1" keep the default priority.
    if (auto it = client.find(kClientPriority);
        it != client.end() && it->second.size() == 1 && base::isAsciiDigit(it->second[0]))
        priority_ = it->second[0] - '0';
    // Any other word, including one in different case, leaves the frequency at once.
    if (auto it = client.find(kClientFrequency); it != client.end() && it->second == kRepeatingWord)
        frequency_ = kFrequencyRepeating;
    if (auto it = client.find(kClientPlatform); it != client.end() && !it->second.empty())
        platform_ = base::asciiLowercased(it->second);
}

// Works in two passes. The first collects the candidates and their languages; the app
// configuration then chooses one of these for the user's locale, and the second pass takes the
// lowest priority number within that language. Language therefore outranks priority: a candidate
// in another language is dropped however low its number. Null means that nothing qualifies, and a
// result is the same object as in the list, not a copy.
std::shared_ptr<ZKPUserAlert> ZKPUserAlert::filterUnapplicableAlerts(
    const std::vector<std::shared_ptr<ZKPUserAlert>>& alerts, base::Date date, std::int64_t location,
    const OptionalString& locale, const OptionalString& osVersion, const OptionalString& appVersion,
    const OptionalString& machineName, const OptionalString& /*platform: carried by alerts, not compared*/) {
    if (alerts.empty()) return nullptr;
    // The comparison relies on kLocationForegroundLoginNotRequired being the highest location
    // value.
    if (location > kLocationForegroundLoginNotRequired) {
        ZKP_LOG_ERROR(base::format("%@ invoked with invalid location %ld!",
                                   "filterUnapplicableAlerts:date:location:locale:osVersion:appVersion:machineName:"
                                   "platform:",
                                   location));
        return nullptr;
    }
    std::vector<std::shared_ptr<ZKPUserAlert>> candidates;
    std::vector<std::string> languages;
    for (const auto& alert : alerts) {
        // Null entries are skipped. A missing OS or app version is compared as an empty string, so
        // the bounds still apply to it.
        if (!alert || !isCandidate(*alert, date, location, osVersion.value_or(""), appVersion.value_or(""), machineName))
            continue;
        candidates.push_back(alert);
        // Each language is passed on once, in the order in which the candidates first bring it up.
        if (std::ranges::find(languages, *alert->localeIdentifier()) == languages.end())
            languages.push_back(*alert->localeIdentifier());
    }
    if (candidates.empty()) return nullptr;
    // The chosen tag is compared as it stands: a server language of "*" or "?" is a tag like any other.
    const std::string chosen = ZKPAppConfig::sharedInstance()->supportedLanguageForLanguage(locale, languages);
    std::shared_ptr<ZKPUserAlert> best;
    for (const auto& alert : candidates) {
        if (*alert->localeIdentifier() != chosen) continue;
        // The strict comparison keeps the earlier alert on a tie: with priorities 5, 2 and 2 the
        // second alert is returned.
        if (!best || alert->priority() < best->priority()) best = alert;
    }
    return best;
}

// Sets the displayed fields directly, without parsing any text, and sets no filter fields, so it
// does not show how an alert passes the selection.
std::shared_ptr<ZKPUserAlert> ZKPUserAlert::testAlert() {
    auto alert = std::make_shared<ZKPUserAlert>();
    alert->type_ = kTypeAlert;
    alert->title_ = "Download Version 4!";
    alert->message_ =
        "We've made some great changes to Zelkara available only in our new app. Download the new version to "
        "enjoy these features!";
    alert->actions_ = {
        ZKPUserAlertAction::actionWithText("Later", ZKPUserAlertAction::kBehaviorDismiss,
                                           ZKPUserAlertAction::kTypeCancel, std::nullopt),
        ZKPUserAlertAction::actionWithText("Download", ZKPUserAlertAction::kBehaviorExternal,
                                           ZKPUserAlertAction::kTypeNormal, "https://download.zelkara-online.example/"),
        ZKPUserAlertAction::actionWithText("Save the world!", ZKPUserAlertAction::kBehaviorDismiss,
                                           ZKPUserAlertAction::kTypeConfirm, std::nullopt),
        ZKPUserAlertAction::actionWithText("Kill the app", ZKPUserAlertAction::kBehaviorExit,
                                           ZKPUserAlertAction::kTypeDestructive, std::nullopt),
    };
    return alert;
}

std::string ZKPUserAlert::description() const {
    // Dates are wrapped in a Value so that a missing one can be passed to the format as an empty
    // Value.
    auto date = [](const std::optional<base::Date>& d) { return d ? base::Value(*d) : base::Value(); };
    base::Value machines;
    if (machineNames_) machines = base::Value(base::Array(machineNames_->begin(), machineNames_->end()));
    base::Array actionList;
    for (const auto& action : actions_) actionList.emplace_back(action);
    const base::Value active = date(activeDate_);
    const base::Value expired = date(expiredDate_);
    // actionList is moved from here and must not be read afterwards.
    const base::Value actions(std::move(actionList));
    auto yesNo = [](bool b) { return b ? "YES" : "NO"; };
    return base::format(
        "<#ZKPUserAlert alertId=%@; activeDate=%@; expiredDate=%@; hasBeenShown=%@; title=%@; message=%@; type=%ld; "
        "location=%ld; priority=%ld; frequency=%ld; localeIdentifier=%@; isMobileOnly=%@; isMobileIncluded=%@; "
        "minOSRange=%@; maxOSRange=%@; minAppRange=%@; maxAppRange=%@; machineNames=%@; platform=%@; "
        "otherFilters=%@; actions=%@>",
        alertId_, active, expired, yesNo(hasBeenShown_), title_, message_, type_, location_, priority_, frequency_,
        localeIdentifier_, yesNo(isMobileOnly_), yesNo(isMobileIncluded_), minOSRange_, maxOSRange_, minAppRange_,
        maxAppRange_, machines, platform_, otherFilters_, actions);
}
