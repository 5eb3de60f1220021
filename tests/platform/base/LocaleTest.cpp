/*
 * Checks how a locale identifier splits into language, country and currency codes, which symbol a
 * currency gets in a locale, and how the current locale and the preferred languages follow from
 * environment variables. The derivation test passes in a lookup function in place of the process
 * environment, so its results depend on its own table alone. The last two tests work on the
 * process-wide current locale through the testing overrides, and both clear these again with
 * nullopt before they end, so that later tests start from the environment.
 */
#include "base/Locale.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"

using base::Locale;
using base::Notification;
using base::NotificationCenter;
using base::kCurrentLocaleDidChangeNotification;

TEST(LocaleTest, CodesOfAnIdentifier) {
    // A missing part is expected as an empty string: "de" has no country and therefore no
    // currency. In "zh_Hant_TW" the script between language and country is skipped, and in
    // "en_US_POSIX" what follows the country is ignored.
    struct Case {
        const char* identifier;
        const char* language;
        const char* country;
        const char* currency;
    } cases[] = {
        {"en_US_POSIX", "en", "US", "USD"}, {"en_US", "en", "US", "USD"}, {"fr_CA", "fr", "CA", "CAD"},
        {"fr-CA", "fr", "CA", "CAD"},       {"de_DE", "de", "DE", "EUR"}, {"zh_Hant_TW", "zh", "TW", "TWD"},
        {"de", "de", "", ""},               {"", "", "", ""},
    };
    for (const auto& c : cases) {
        Locale locale(c.identifier);
        // The identifier comes back as given, so "fr-CA" keeps its hyphen although its codes equal
        // those of "fr_CA".
        EXPECT_EQ(locale.identifier(), c.identifier);
        EXPECT_EQ(locale.languageCode(), c.language) << c.identifier;
        EXPECT_EQ(locale.countryCode(), c.country) << c.identifier;
        EXPECT_EQ(locale.currencyCode(), c.currency) << c.identifier;
    }
}

TEST(LocaleTest, CurrencySymbols) {
    // The symbol depends on the locale as well as the code: USD is "$" in en_US but "US$" in
    // en_CA. A code without a symbol, such as XYZ, comes back unchanged.
    struct Case {
        const char* locale;
        const char* code;
        const char* symbol;
    } cases[] = {
        {"en_US", "USD", "$"}, {"en_CA", "USD", "US$"}, {"en_US", "EUR", "€"},
        {"fr_FR", "EUR", "€"}, {"fr_CA", "CAD", "$"},   {"en_US", "XYZ", "XYZ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Locale(c.locale).currencySymbolForCode(c.code), c.symbol) << c.locale << " " << c.code;
}

TEST(LocaleTest, DerivedFromTheEnvironment) {
    using Env = std::map<std::string, std::string>;
    // LC_ALL goes before LC_MESSAGES, and that before LANG. An empty variable counts as unset, so
    // an empty LC_ALL lets "ja_JP.eucJP" in LANG through. The encoding after the dot and the
    // modifier after the @ are dropped.
    struct Case {
        Env env;
        const char* locale;
        // LANGUAGE is a list that replaces the language of the locale, but it is ignored when the
        // locale is C or unset. From "sr@latin:C:fr_CA:fr_CA.UTF-8" come sr without its modifier
        // and one fr-CA, as C is skipped and the duplicate dropped.
        std::vector<std::string> languages;
    } cases[] = {
        {{{"LANG", "fr_CA.UTF-8"}}, "fr_CA", {"fr-CA"}},
        {{{"LC_ALL", "de_DE.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}, {"LANG", "fr_CA.UTF-8"}}, "de_DE", {"de-DE"}},
        {{{"LC_MESSAGES", "es_MX"}, {"LANG", "fr_CA.UTF-8"}}, "es_MX", {"es-MX"}},
        {{{"LC_ALL", ""}, {"LANG", "ja_JP.eucJP"}}, "ja_JP", {"ja-JP"}},
        {{{"LANG", "de_DE@euro"}}, "de_DE", {"de-DE"}},
        {{{"LANGUAGE", "fr_CA:fr:en"}, {"LANG", "en_US.UTF-8"}}, "en_US", {"fr-CA", "fr", "en"}},
        {{{"LANGUAGE", "sr@latin:C:fr_CA:fr_CA.UTF-8"}, {"LANG", "en_GB.UTF-8"}}, "en_GB", {"sr", "fr-CA"}},
        {{{"LANGUAGE", ""}, {"LANG", "pt_BR.UTF-8"}}, "pt_BR", {"pt-BR"}},
        {{{"LANGUAGE", "fr"}, {"LANG", "C"}}, "en_US_POSIX", {"en"}},
        {{{"LANGUAGE", "fr"}}, "en_US_POSIX", {"en"}},
        {{{"LANG", "POSIX"}}, "en_US_POSIX", {"en"}},
        {{{"LC_ALL", "C.UTF-8"}, {"LANG", "fr_CA.UTF-8"}}, "en_US_POSIX", {"en"}},
        {{{"LANG", ""}}, "en_US_POSIX", {"en"}},
        {{}, "en_US_POSIX", {"en"}},
    };
    for (const auto& c : cases) {
        // A name missing from the map gives nullopt and one set to nothing gives an empty string,
        // so the two stay distinct inputs.
        Locale::Environment env = [&](std::string_view name) -> std::optional<std::string> {
            auto it = c.env.find(std::string(name));
            if (it == c.env.end()) return std::nullopt;
            return it->second;
        };
        std::string label;
        for (const auto& [k, v] : c.env) label += k + "=" + v + " ";
        EXPECT_EQ(Locale::currentLocaleFromEnvironment(env).identifier(), c.locale) << label;
        EXPECT_EQ(Locale::preferredLanguagesFromEnvironment(env), c.languages) << label;
    }

    Locale::Environment canadian = [](std::string_view name) -> std::optional<std::string> {
        if (name == "LANG") return "fr_CA.UTF-8";
        return std::nullopt;
    };
    auto locale = Locale::currentLocaleFromEnvironment(canadian);
    EXPECT_EQ(locale.languageCode(), "fr");
    EXPECT_EQ(locale.countryCode(), "CA");
}

TEST(LocaleTest, ChangingTheCurrentLocalePostsAfterTheChange) {
    std::vector<std::string> seen;
    // The observer reads the locale back when called, so a post made before the change would
    // record the old identifier. The token keeps it registered through the calls below.
    auto token = NotificationCenter::defaultCenter().addObserver(
        kCurrentLocaleDidChangeNotification, nullptr,
        [&](const Notification&) { seen.push_back(Locale::currentLocale().identifier()); });
    Locale::setCurrentForTesting(Locale("fr_CA"));
    Locale::setCurrentForTesting(Locale("de_DE"));
    // Changes to the preferred languages must not post: five calls leave three entries, one for
    // each change of the locale.
    Locale::setPreferredLanguagesForTesting(std::vector<std::string>{"de"});
    Locale::setPreferredLanguagesForTesting(std::nullopt);
    Locale::setCurrentForTesting(std::nullopt);
    EXPECT_EQ(seen, (std::vector<std::string>{"fr_CA", "de_DE", Locale::currentLocale().identifier()}));
    EXPECT_EQ(kCurrentLocaleDidChangeNotification, "CurrentLocaleDidChangeNotification");
}

TEST(LocaleTest, TestingOverrides) {
    Locale::setCurrentForTesting(Locale("fr_CA"));
    Locale::setPreferredLanguagesForTesting(std::vector<std::string>{"fr-CA", "en"});
    EXPECT_EQ(Locale::currentLocale().identifier(), "fr_CA");
    EXPECT_EQ(Locale::preferredLanguages(), (std::vector<std::string>{"fr-CA", "en"}));

    Locale::setCurrentForTesting(std::nullopt);
    Locale::setPreferredLanguagesForTesting(std::nullopt);
    auto system = [](std::string_view name) -> std::optional<std::string> {
        // The null check must come first, as a string cannot be built from the null pointer getenv
        // returns for an unset variable.
        if (const char* v = std::getenv(std::string(name).c_str())) return std::string(v);
        return std::nullopt;
    };
    EXPECT_EQ(Locale::currentLocale(), Locale::currentLocaleFromEnvironment(system));
    EXPECT_EQ(Locale::preferredLanguages(), Locale::preferredLanguagesFromEnvironment(system));
}
