/*
 * Turns an error code into the texts and alerts shown to the user. A key is built from the text
 * type and the code, then looked up, with the suffixed variant first. A lookup that answers its
 * own key counts as missing, and each text method chooses its own fallback for that case. The
 * alert methods combine these texts and pass them to ZKPUtilities. The table and suffix are shared
 * by all error objects, so changing one affects later lookups on existing errors too.
 */
#include "error_handling/ZKPError.h"

#include <cmath>
#include <mutex>

#include "base/Bundle.h"
#include "base/Clock.h"
#include "base/DateFormatter.h"
#include "base/Format.h"
#include "base/SequenceChecker.h"
#include "config/ZKPAppConfig.h"
#include "utilities/ZKPUtilities.h"

namespace {

// The mutex guards both strings. The accessors hand out copies made under the lock, so no caller
// keeps a reference that a setter could change.
struct ClassSettings {
    base::Mutex mutex;
    std::optional<std::string> table;
    std::optional<std::string> suffix;
};

// Built on first use, so the accessors work even when called during static initialisation.
ClassSettings& settings() {
    static ClassSettings s;
    return s;
}

// Passes no fallback text, because the caller recognises a missing entry by an empty result or by
// getting the key back.
std::optional<std::string> lookup(const std::string& key, const std::optional<std::string>& table,
                                  const std::shared_ptr<const base::Bundle>& bundle) {
    return ZKPAppConfig::sharedInstance()->localizedStringForKey(key, std::nullopt, table, bundle);
}

// For fixed interface texts: it names no table, so the errorCodesTable setting has no effect here,
// and the fallback also covers an empty result.
std::string localized(const std::string& key, const std::string& fallback) {
    return ZKPAppConfig::sharedInstance()->localizedStringForKey(key, fallback, std::nullopt).value_or(fallback);
}

}  // namespace

ZKPError::ZKPError(std::int64_t code, std::int64_t serverCode)
    : base::Error(zkpErrorDomain(), code), serverCode_(serverCode) {}

const std::string& ZKPError::zkpErrorDomain() {
    static const std::string domain = "com.zelkara.stalwick.error";
    return domain;
}

std::optional<std::string> ZKPError::errorCodesTable() {
    std::lock_guard lock(settings().mutex);
    return settings().table;
}

void ZKPError::setErrorCodesTable(std::optional<std::string> table) {
    std::lock_guard lock(settings().mutex);
    settings().table = std::move(table);
}

std::optional<std::string> ZKPError::errorKeySuffix() {
    std::lock_guard lock(settings().mutex);
    return settings().suffix;
}

void ZKPError::setErrorKeySuffix(std::optional<std::string> suffix) {
    std::lock_guard lock(settings().mutex);
    settings().suffix = std::move(suffix);
}

// Code 8 with type "REASON" gives "ZKP.ERROR.REASON.8"; without a type it gives "ZKP.ERROR.8".
std::string ZKPError::getErrorKeyWithType(const std::optional<std::string_view>& type) const {
    if (type) return base::format("%@%@.%ld", "ZKP.ERROR.", *type, code());
    return base::format("%@%ld", "ZKP.ERROR.", code());
}

std::optional<std::string> ZKPError::getErrorStringWithType(const std::optional<std::string_view>& type,
                                                            bool* isEqualToKey) const {
    return getErrorStringWithType(type, errorCodesTable(), nullptr, isEqualToKey);
}

std::optional<std::string> ZKPError::getErrorStringWithType(const std::optional<std::string_view>& type,
                                                            const std::optional<std::string>& table,
                                                            std::shared_ptr<const base::Bundle> bundle,
                                                            bool* isEqualToKey) const {
    const std::string key = getErrorKeyWithType(type);
    // Tracks which key the result belongs to, since the missing test at the end must compare
    // against the key that was really used.
    std::string lastKey = key;
    std::optional<std::string> result;
    const std::optional<std::string> suffix = errorKeySuffix();
    // An empty suffix counts as none; otherwise the key would end in a bare dot.
    if (suffix && !suffix->empty()) {
        const std::string suffixed = base::format("%@.%@", key, *suffix);
        result = lookup(suffixed, table, bundle);
        lastKey = suffixed;
        if (!result || *result == suffixed) {
            std::optional<std::string> plain = lookup(key, table, bundle);
            // The plain text replaces the suffixed result only when it is a real text. With suffix
            // "X" and neither entry present, the result for code 8 stays what "ZKP.ERROR.8.X"
            // answered, and lastKey still matches it.
            if (plain && *plain != key) {
                result = std::move(plain);
                lastKey = key;
            }
        }
    } else {
        result = lookup(key, table, bundle);
    }
    // An empty result sets the flag to false, not true, so callers have to test the result as well
    // as the flag.
    if (isEqualToKey) *isEqualToKey = result && *result == lastKey;
    return result;
}

std::string ZKPError::localizedDescription() const {
    bool missing = false;
    auto text = getErrorStringWithType(std::nullopt, &missing);
    if (!text || missing) return localized("ALERT.TITLE.ERROR", "Error");
    return *text;
}

std::string ZKPError::localizedFailureReason() const {
    // Unlike the other texts, a missing reason is not replaced: the user sees the key, which still
    // carries the code.
    std::string reason = getErrorStringWithType(kReason).value_or(getErrorKeyWithType(kReason));
    // A server code of 0 means none. Code 9605 with server code 17 appends " (17)".
    if (code() >= 9600 && code() <= 9613 && serverCode_ != 0) reason += base::format(" (%ld)", serverCode_);
    return reason;
}

std::optional<std::string> ZKPError::localizedRecoverySuggestion() const {
    bool missing = false;
    auto text = getErrorStringWithType(kSuggestion, &missing);
    if (!text || missing) return std::nullopt;
    return text;
}

std::vector<std::string> ZKPError::localizedRecoveryOptions() const {
    bool missing = false;
    auto text = getErrorStringWithType(kOptions, &missing);
    if (!text || missing) return {localized("ALERT.OK", "OK")};
    std::vector<std::string> out;
    std::size_t start = 0;
    // Each pass adds one piece, so the list is never empty. "Yes;No" gives two options, and "Yes;"
    // gives "Yes" and an empty one.
    while (true) {
        const auto semicolon = text->find(';', start);
        out.push_back(text->substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start));
        if (semicolon == std::string::npos) return out;
        start = semicolon + 1;
    }
}

std::string ZKPError::shortDescription() const {
    bool missing = false;
    auto text = getErrorStringWithType(kShort, &missing);
    // Without a SHORT text, code 8 with server code 17 reads "8 (17)".
    std::string out = (!text || missing) ? base::format("%ld", code()) : *text;
    if (code() == kServerErrorCode && serverCode_ != 0) out += base::format(" (%ld)", serverCode_);
    return out;
}

std::shared_ptr<ui::Alert> ZKPError::showAlert() const {
    return showAlertWithTitle(localized("ALERT.TITLE.ERROR", "Error"));
}

std::shared_ptr<ui::Alert> ZKPError::showAlertWithTitle(const std::string& title) const {
    return ZKPUtilities::showInfoAlertWithTitle(title, localizedDescription(), localized("ALERT.OK", "OK"), {}, nullptr);
}

std::shared_ptr<ui::Alert> ZKPError::showAlertWithDelegate(const std::shared_ptr<void>& delegate,
                                                           const std::string& cancelButtonTitle,
                                                           const std::optional<std::string>& otherButtonTitle) const {
    std::vector<std::string> others;
    if (otherButtonTitle) others.push_back(*otherButtonTitle);
    // Here the description becomes the title and the reason the message, whereas the title-only
    // overload uses the description as message.
    return showAlertWithTitle(localizedDescription(), localizedFailureReason(), delegate, cancelButtonTitle, others);
}

std::shared_ptr<ui::Alert> ZKPError::showAlertWithTitle(const std::string& title, const std::string& message,
                                                        const std::shared_ptr<void>& delegate,
                                                        const std::string& cancelButtonTitle,
                                                        const std::vector<std::string>& otherButtonTitles) const {
    return ZKPUtilities::showInfoAlertWithTitle(title, message, cancelButtonTitle, otherButtonTitles, delegate);
}

std::string ZKPError::autoAlertMessage() const {
    const std::string reason = localizedFailureReason();
    const std::optional<std::string> suggestion = localizedRecoverySuggestion();
    // The suggestion is itself a format that receives the server code, because
    // localizedFailureReason does not append it for this code. A missing suggestion leaves the
    // second line empty.
    if (code() == kServerErrorCode && serverCode_ != 0)
        return base::format("%@\n%@", reason, base::format(suggestion.value_or(""), serverCode_));
    if (!reason.empty() && suggestion) return base::format("%@\n\n%@", reason, *suggestion);
    return reason;
}

std::shared_ptr<ui::Alert> ZKPError::autoShowAlertWithDelegate(const std::shared_ptr<void>& delegate) const {
    // The cancel title is empty because the recovery options supply the buttons; there is at least
    // one, the localized OK.
    return ZKPUtilities::showInfoAlertWithTitle(localizedDescription(), autoAlertMessage(), std::string(),
                                                localizedRecoveryOptions(), delegate);
}

std::optional<std::int64_t> ZKPServiceUnavailableError::retryHours() const {
    if (retryAfter_.empty()) return std::nullopt;
    const auto date = ZKPUtilities::serviceUnavailableFormatter()->dateFromString(retryAfter_);
    if (!date) return std::nullopt;
    const double seconds = date->timeIntervalSince(base::Clock::now());
    // Leftover seconds are dropped before rounding up to hours: 3630 seconds are 60 minutes and
    // give 1, while 3660 seconds are 61 minutes and give 2.
    const auto minutes = static_cast<std::int64_t>(std::trunc(seconds / 60.0));
    const std::int64_t hours = minutes / 60;
    return hours + (minutes % 60 > 0 ? 1 : 0);
}

// Being virtual, this also changes the message that autoAlertMessage builds. It looks in its own
// fixed table instead of the class-wide one, though the key suffix still applies.
std::string ZKPServiceUnavailableError::localizedFailureReason() const {
    const std::string key = getErrorKeyWithType(kReason);
    const std::string reason =
        getErrorStringWithType(kReason, std::string(kTable), nullptr).value_or(key);
    if (retryAfter_.empty()) return reason;
    // A Retry-After that is no HTTP date (a number of seconds) leaves the reason unfilled.
    const std::optional<std::int64_t> hours = retryHours();
    if (!hours) return reason;
    // Only exactly 1 takes the singular; 0 takes the plural.
    const std::string hourFormat = *hours == 1
                                       ? localized("SERVICEUNAVAILABLE.HOURS.FORMAT.SINGULAR", "%@ hour")
                                       : localized("SERVICEUNAVAILABLE.HOURS.FORMAT.PLURAL", "%@ hours");
    // Filled in two steps: with the fallback format, 2 becomes "2 hours", and that phrase then
    // goes into the reason's placeholder.
    return base::format(reason, base::format(hourFormat, *hours));
}
