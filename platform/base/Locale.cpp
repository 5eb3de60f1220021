/*
 * Answers which locale and which languages are in effect, and looks up language, country and
 * currency details through ICU. An override set by the testing setters comes first; without one,
 * the POSIX locale variables are read afresh on each call. The two FromEnvironment functions take
 * the variable lookup as a parameter, so the same parsing runs on the process environment or on a
 * supplied one. Both overrides share one mutex, and an atomic counter lets callers notice a
 * changed locale override without taking it.
 */
#include "base/Locale.h"
#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"

#include <unicode/ucurr.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>

namespace base {

namespace {

// Guards both optionals below. The generation counter is atomic, so it can be read without this
// lock.
base::Mutex gOverrideMutex;
std::optional<Locale> gCurrentOverride;
std::atomic<std::uint64_t> gCurrentGeneration{0};
std::optional<std::vector<std::string>> gLanguagesOverride;

// ICU reads "_" as the separator; identifiers written with "-" mean the same.
std::string icuIdentifier(const std::string& identifier) {
    std::string id = identifier;
    std::replace(id.begin(), id.end(), '-', '_');
    return id;
}

// getenv needs a terminated string, which a string_view does not promise, hence the copy. A
// variable that is set but empty comes back as "", not nullopt.
std::optional<std::string> systemEnvironment(std::string_view name) {
    if (const char* value = std::getenv(std::string(name).c_str())) return std::string(value);
    return std::nullopt;
}

// "fr_CA.UTF-8@euro" -> "fr_CA".
std::string withoutCodesetAndModifier(std::string_view value) {
    auto end = value.find_first_of(".@");
    return std::string(value.substr(0, end));
}

bool isPosixLocaleName(std::string_view name) { return name == "C" || name == "POSIX"; }

// The first non-empty of LC_ALL, LC_MESSAGES, LANG, without code set and modifier; "" when none.
std::string localeVariable(const Locale::Environment& environment) {
    for (std::string_view name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        auto value = environment(name);
        if (value && !value->empty()) return withoutCodesetAndModifier(*value);
    }
    return {};
}

std::string languageTag(std::string name) {
    std::replace(name.begin(), name.end(), '_', '-');
    return name;
}

}  // namespace

std::string Locale::languageCode() const {
    char buffer[ULOC_LANG_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_getLanguage(icuIdentifier(identifier_).c_str(), buffer, sizeof buffer, &status);
    return U_SUCCESS(status) ? std::string(buffer) : std::string();
}

std::string Locale::countryCode() const {
    char buffer[ULOC_COUNTRY_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_getCountry(icuIdentifier(identifier_).c_str(), buffer, sizeof buffer, &status);
    return U_SUCCESS(status) ? std::string(buffer) : std::string();
}

std::string Locale::currencyCode() const {
    // A locale without a country has no currency here: "fr" gives "", while "fr_CA" goes on to
    // ICU.
    if (countryCode().empty()) return {};
    UChar buffer[4] = {};
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = ucurr_forLocale(icuIdentifier(identifier_).c_str(), buffer, 4, &status);
    if (U_FAILURE(status) || length != 3) return {};
    return std::string{static_cast<char>(buffer[0]), static_cast<char>(buffer[1]), static_cast<char>(buffer[2])};
}

std::string Locale::currencySymbolForCode(std::string_view currencyCode) const {
    // Besides passing other text through unchanged, this keeps the three index reads below in
    // range.
    if (currencyCode.size() != 3) return std::string(currencyCode);
    UChar code[4] = {static_cast<UChar>(currencyCode[0]), static_cast<UChar>(currencyCode[1]),
                     static_cast<UChar>(currencyCode[2]), 0};
    UBool isChoiceFormat = false;
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    const UChar* name = ucurr_getName(code, icuIdentifier(identifier_).c_str(), UCURR_SYMBOL_NAME, &isChoiceFormat,
                                      &length, &status);
    if (U_FAILURE(status) || !name) return std::string(currencyCode);
    // One UTF-16 unit needs at most three UTF-8 bytes, plus one for the terminator. A one-unit "€"
    // gets 4 bytes, fills 3 and is then cut to 3.
    std::string out(static_cast<std::size_t>(length) * 3 + 1, '\0');
    int32_t written = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &written, name, length, &status);
    if (U_FAILURE(status)) return std::string(currencyCode);
    out.resize(static_cast<std::size_t>(written));
    return out;
}

Locale Locale::currentLocaleFromEnvironment(const Environment& environment) {
    std::string name = localeVariable(environment);
    // LC_ALL=C yields en_US_POSIX even when LANG names a real locale, because the first non-empty
    // variable decides.
    if (name.empty() || isPosixLocaleName(name)) return Locale("en_US_POSIX");
    return Locale(name);
}

std::vector<std::string> Locale::preferredLanguagesFromEnvironment(const Environment& environment) {
    std::string locale = localeVariable(environment);
    bool posix = locale.empty() || isPosixLocaleName(locale);
    std::vector<std::string> languages;
    // Duplicates are compared after normalizing, and the first position wins:
    // "fr_CA.UTF-8:fr-CA:C:en" becomes "fr-CA", "en".
    auto add = [&](std::string_view entry) {
        std::string name = withoutCodesetAndModifier(entry);
        if (name.empty() || isPosixLocaleName(name)) return;
        std::string tag = languageTag(std::move(name));
        if (std::find(languages.begin(), languages.end(), tag) == languages.end()) languages.push_back(std::move(tag));
    };
    // Under a C, POSIX or unset locale LANGUAGE is ignored, and the result is just "en".
    if (!posix) {
        if (auto list = environment("LANGUAGE")) {
            std::string_view rest = *list;
            while (!rest.empty()) {
                auto colon = rest.find(':');
                add(rest.substr(0, colon));
                rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
            }
        }
        // The locale itself counts only when LANGUAGE contributed nothing; it is not appended to a
        // list that has entries.
        if (languages.empty()) add(locale);
    }
    if (languages.empty()) languages.emplace_back("en");
    return languages;
}

Locale Locale::currentLocale() {
    {
        std::lock_guard lock(gOverrideMutex);
        // The copy is made while the lock is still held, so a concurrent setter cannot change it
        // midway.
        if (gCurrentOverride) return *gCurrentOverride;
    }
    return currentLocaleFromEnvironment(systemEnvironment);
}

std::vector<std::string> Locale::preferredLanguages() {
    {
        std::lock_guard lock(gOverrideMutex);
        if (gLanguagesOverride) return *gLanguagesOverride;
    }
    return preferredLanguagesFromEnvironment(systemEnvironment);
}

// Passing nullopt removes the override, and the environment decides again. That also counts as a
// change and is posted.
void Locale::setCurrentForTesting(std::optional<Locale> locale) {
    {
        std::lock_guard lock(gOverrideMutex);
        gCurrentOverride = std::move(locale);
        gCurrentGeneration.fetch_add(1, std::memory_order_release);
    }
    // Outside the lock: observers read the new locale.
    NotificationCenter::defaultCenter().post(kCurrentLocaleDidChangeNotification);
}

// A cache should read this before fetching the locale. If a change falls in between, the stored
// number is merely old and causes one extra refresh; in the opposite order a stale locale could
// look current.
std::uint64_t Locale::currentGeneration() { return gCurrentGeneration.load(std::memory_order_acquire); }

// Unlike the locale setter, this neither advances the generation nor posts a notification, so
// callers see the new list only when they ask again.
void Locale::setPreferredLanguagesForTesting(std::optional<std::vector<std::string>> languages) {
    std::lock_guard lock(gOverrideMutex);
    gLanguagesOverride = std::move(languages);
}

}  // namespace base
