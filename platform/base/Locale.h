#pragma once

#include <cstdint>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// Posted on the default notification center, with no sender, after the process's current locale changed.
inline constexpr std::string_view kCurrentLocaleDidChangeNotification = "CurrentLocaleDidChangeNotification";

// A locale by its identifier ("en_US", "fr_CA", "en_US_POSIX"). A plain value; safe to use from any thread.
class Locale {
public:
    // Reads an environment variable; absent when it is unset.
    using Environment = std::function<std::optional<std::string>(std::string_view name)>;

    // The POSIX locale "en_US_POSIX".
    Locale() : Locale("en_US_POSIX") {}
    explicit Locale(std::string identifier) : identifier_(std::move(identifier)) {}

    const std::string& identifier() const { return identifier_; }
    // "en" for "en_US_POSIX"; "" when the identifier has none.
    std::string languageCode() const;
    // "US" for "en_US_POSIX"; "" when the identifier has none.
    std::string countryCode() const;
    // ISO 4217 code of the locale's country ("USD" for "en_US"); "" when it has none.
    std::string currencyCode() const;
    // The symbol this locale writes for a currency code ("$" for "USD" in "en_US", "US$" in "en_CA").
    std::string currencySymbolForCode(std::string_view currencyCode) const;

    // The user's locale: the testing override when set, else currentLocaleFromEnvironment(getenv).
    static Locale currentLocale();
    // Changes whenever the testing override is set or reset, so that what is made from the current locale
    // can be kept until then (the environment's locale is taken as fixed for the process).
    static std::uint64_t currentGeneration();
    // Language tags, most preferred first ("fr-CA", "en"): the testing override when set, else
    // preferredLanguagesFromEnvironment(getenv).
    static std::vector<std::string> preferredLanguages();

    // The locale named by the first non-empty of LC_ALL, LC_MESSAGES and LANG, without its code set and
    // modifier ("fr_CA.UTF-8" is "fr_CA"); "C", "POSIX" or nothing give "en_US_POSIX".
    static Locale currentLocaleFromEnvironment(const Environment& environment);
    // As the C library's message catalogues choose: the colon list of LANGUAGE when it is set and the
    // locale above is not "C" or "POSIX", else the locale's own language; tags are written with "-"
    // ("fr_CA.UTF-8" gives "fr-CA"), duplicates dropped. Never empty: "en" when nothing else is left.
    static std::vector<std::string> preferredLanguagesFromEnvironment(const Environment& environment);

    // Override the answers of currentLocale() and preferredLanguages() until reset with std::nullopt.
    // Setting or resetting the current locale posts kCurrentLocaleDidChangeNotification on the calling thread.
    static void setCurrentForTesting(std::optional<Locale> locale);
    static void setPreferredLanguagesForTesting(std::optional<std::vector<std::string>> languages);

    bool operator==(const Locale& other) const { return identifier_ == other.identifier_; }

private:
    std::string identifier_;
};

}  // namespace base
